# Tests of the base forms and the numeric edit.
r20_add_test(NAME tst_numedit SOURCES tst_numedit.cpp)
r20_add_test(NAME tst_global_form SOURCES tst_global_form.cpp)
r20_add_test(NAME tst_print_form SOURCES tst_print_form.cpp)

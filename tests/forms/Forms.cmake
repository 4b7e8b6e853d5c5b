# Tests of the base forms and the numeric edit.
r20_add_test(NAME tst_numedit SOURCES tst_numedit.cpp)

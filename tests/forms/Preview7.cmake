# Tests of the preview window.
r20_add_test(NAME tst_Preview7 SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_Preview7.cpp LIBS r20erp)  # the sample company's logo

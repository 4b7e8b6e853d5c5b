# Benchmark of the multi-selection dialog on a picker of 100,000 rows (./run bench).
r20_add_bench(NAME bench_search SOURCES ${CMAKE_CURRENT_LIST_DIR}/bench_search.cpp LIBS r20ui r20_bench_common)
# testsupport::ModalDriver (tests/support) answers the modal dialog.
target_include_directories(bench_search PRIVATE ${PROJECT_SOURCE_DIR}/tests)

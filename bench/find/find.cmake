# Benchmark of finding a text in a long report (./run bench).
r20_add_bench(NAME bench_find SOURCES ${CMAKE_CURRENT_LIST_DIR}/bench_find.cpp LIBS r20ui r20_bench_common)
# The in-memory R20 data sets are the tests' fixture.
target_include_directories(bench_find PRIVATE ${PROJECT_SOURCE_DIR}/tests)

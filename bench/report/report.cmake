# Benchmark of the report engine on the R20 layout (./run bench).
r20_add_bench(NAME bench_report SOURCES ${CMAKE_CURRENT_LIST_DIR}/bench_report.cpp LIBS r20ui r20_bench_common)
# The in-memory R20 data sets are the tests' fixture.
target_include_directories(bench_report PRIVATE ${PROJECT_SOURCE_DIR}/tests)

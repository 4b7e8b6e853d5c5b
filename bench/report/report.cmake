# Benchmark of the report engine on the R20 layout (./run bench runs every bench_* executable).
add_executable(bench_report ${CMAKE_CURRENT_LIST_DIR}/bench_report.cpp)
target_link_libraries(bench_report PRIVATE r20ui)
# The in-memory R20 data sets are the tests' fixture.
target_include_directories(bench_report PRIVATE ${PROJECT_SOURCE_DIR}/tests)
set_target_properties(bench_report PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bench)

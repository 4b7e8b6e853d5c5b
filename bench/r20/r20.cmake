# Benchmark of the R20 report's data on generated ERPs of 30 and 365 days (./run bench).
add_executable(bench_r20 ${CMAKE_CURRENT_LIST_DIR}/bench_r20.cpp)
target_link_libraries(bench_r20 PRIVATE r20_test_run)
target_compile_definitions(bench_r20 PRIVATE R20_DEMO_CONNECTION_FILE="${R20_DEMO_CONNECTION_FILE}")
set_target_properties(bench_r20 PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bench)

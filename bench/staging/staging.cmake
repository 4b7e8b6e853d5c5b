# Benchmark of staging a long list in ZELTA.CLAUSULA_IN on the embedded ERP (./run bench).
add_executable(bench_staging ${CMAKE_CURRENT_LIST_DIR}/bench_staging.cpp)
target_link_libraries(bench_staging PRIVATE r20core)
target_compile_definitions(bench_staging PRIVATE R20_DEMO_CONNECTION_FILE="${R20_DEMO_CONNECTION_FILE}")
set_target_properties(bench_staging PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bench)

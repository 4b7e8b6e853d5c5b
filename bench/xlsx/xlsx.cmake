# Benchmark of the R20 workbook (.xlsx) on a month of the demo plant (./run bench; --smoke: tiny).
if(COMMAND r20_add_bench)
  r20_add_bench(NAME bench_xlsx SOURCES ${CMAKE_CURRENT_LIST_DIR}/bench_xlsx.cpp LIBS r20ui r20_test_run
                DEFINITIONS R20_DEMO_CONNECTION_FILE="${R20_DEMO_CONNECTION_FILE}")
else()
  add_executable(bench_xlsx ${CMAKE_CURRENT_LIST_DIR}/bench_xlsx.cpp)
  target_link_libraries(bench_xlsx PRIVATE r20ui r20_test_run)
  target_compile_definitions(bench_xlsx PRIVATE R20_DEMO_CONNECTION_FILE="${R20_DEMO_CONNECTION_FILE}")
  set_target_properties(bench_xlsx PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bench)
endif()

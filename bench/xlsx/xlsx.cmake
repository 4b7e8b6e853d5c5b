# Benchmark of the R20 workbook (.xlsx) on a month of the demo plant (./run bench; --smoke: tiny).
r20_add_bench(NAME bench_xlsx SOURCES ${CMAKE_CURRENT_LIST_DIR}/bench_xlsx.cpp
                    ${CMAKE_CURRENT_LIST_DIR}/../common/GeneratedErp.cpp LIBS r20ui r20_test_run
              DEFINITIONS R20_DEMO_CONNECTION_FILE="${R20_DEMO_CONNECTION_FILE}")
target_include_directories(bench_xlsx PRIVATE ${CMAKE_CURRENT_LIST_DIR}/../common)

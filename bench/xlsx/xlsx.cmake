# Benchmark of the R20 workbook (.xlsx) on a month of the demo plant (./run bench; --smoke: tiny).
r20_add_bench(NAME bench_xlsx SOURCES ${CMAKE_CURRENT_LIST_DIR}/bench_xlsx.cpp LIBS r20_test_run r20_bench_common
              DEFINITIONS R20_DEMO_CONNECTION_FILE="${R20_DEMO_CONNECTION_FILE}")

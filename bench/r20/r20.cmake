# Benchmark of the R20 report's data on generated ERPs of 30 and 365 days (./run bench).
r20_add_bench(NAME bench_r20 SOURCES ${CMAKE_CURRENT_LIST_DIR}/bench_r20.cpp LIBS r20_test_run r20_bench_common
              DEFINITIONS R20_DEMO_CONNECTION_FILE="${R20_DEMO_CONNECTION_FILE}")

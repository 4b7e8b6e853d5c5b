# Benchmark of staging a long list in ZELTA.CLAUSULA_IN on the embedded ERP (./run bench).
r20_add_bench(NAME bench_staging SOURCES ${CMAKE_CURRENT_LIST_DIR}/bench_staging.cpp LIBS r20erp
              DEFINITIONS R20_DEMO_CONNECTION_FILE="${R20_DEMO_CONNECTION_FILE}")

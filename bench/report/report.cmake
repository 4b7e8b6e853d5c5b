# Benchmark of the report engine (./run bench).
r20_add_bench(NAME bench_report SOURCES ${CMAKE_CURRENT_LIST_DIR}/bench_report.cpp ${CMAKE_CURRENT_LIST_DIR}/R20LikeReport.h
              LIBS r20ui)

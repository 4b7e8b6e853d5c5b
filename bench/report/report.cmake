# Benchmark of the report engine (./run bench runs every bench_* executable).
add_executable(bench_report ${CMAKE_CURRENT_LIST_DIR}/bench_report.cpp ${CMAKE_CURRENT_LIST_DIR}/R20LikeReport.h)
target_link_libraries(bench_report PRIVATE r20ui)
set_target_properties(bench_report PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bench)

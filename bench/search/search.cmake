# Benchmark of the multi-selection dialog on a picker of 100,000 rows (./run bench).
if(COMMAND r20_add_bench)
  r20_add_bench(NAME bench_search SOURCES ${CMAKE_CURRENT_LIST_DIR}/bench_search.cpp LIBS r20ui)
else()
  add_executable(bench_search ${CMAKE_CURRENT_LIST_DIR}/bench_search.cpp)
  target_link_libraries(bench_search PRIVATE r20ui)
  set_target_properties(bench_search PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bench)
endif()
# ModalDriver answers the modal dialog.
target_include_directories(bench_search PRIVATE ${PROJECT_SOURCE_DIR}/tests)

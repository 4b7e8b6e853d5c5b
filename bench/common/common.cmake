# What several benchmarks share, built once: the generated ERPs they run on and the measuring of a
# child process.
add_library(r20_bench_common STATIC ${CMAKE_CURRENT_LIST_DIR}/GeneratedErp.h ${CMAKE_CURRENT_LIST_DIR}/GeneratedErp.cpp
                                    ${CMAKE_CURRENT_LIST_DIR}/ChildMeasure.h ${CMAKE_CURRENT_LIST_DIR}/ChildMeasure.cpp)
target_link_libraries(r20_bench_common PUBLIC r20erp)
target_include_directories(r20_bench_common PUBLIC ${CMAKE_CURRENT_LIST_DIR})

# Sources of the preview window.
target_sources(r20ui PRIVATE ${CMAKE_CURRENT_LIST_DIR}/U_Preview7.h ${CMAKE_CURRENT_LIST_DIR}/U_Preview7.cpp)

# Sources of the base forms and the numeric edit.
target_sources(r20ui PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/NumEdit.h ${CMAKE_CURRENT_LIST_DIR}/NumEdit.cpp
)

# Sources of the base forms and the numeric edit.
target_sources(r20ui PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/NumEdit.h ${CMAKE_CURRENT_LIST_DIR}/NumEdit.cpp
  ${CMAKE_CURRENT_LIST_DIR}/C_Global_Form7.h ${CMAKE_CURRENT_LIST_DIR}/C_Global_Form7.cpp
  ${CMAKE_CURRENT_LIST_DIR}/C_Print_Form7.h ${CMAKE_CURRENT_LIST_DIR}/C_Print_Form7.cpp
)

# r20_add_test(NAME <name> [CORE] SOURCES <files...> [LIBS <targets...>])
# One Qt Test executable run by CTest on the offscreen platform, linked to the static libraries: the
# UI library, or with CORE the core alone (no QtWidgets: what it tests runs without widgets).
function(r20_add_test)
  cmake_parse_arguments(T "CORE" "NAME" "SOURCES;LIBS" ${ARGN})
  add_executable(${T_NAME} ${T_SOURCES})
  if(T_CORE)
    target_link_libraries(${T_NAME} PRIVATE r20core Qt6::Test ${T_LIBS})
  else()
    target_link_libraries(${T_NAME} PRIVATE r20ui Qt6::Test ${T_LIBS})
  endif()
  target_include_directories(${T_NAME} PRIVATE ${PROJECT_SOURCE_DIR}/tests)
  add_test(NAME ${T_NAME} COMMAND ${T_NAME})
  set_tests_properties(${T_NAME} PROPERTIES
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen;R20_TEST_DATA=${CMAKE_CURRENT_SOURCE_DIR};R20_BUILD_DIR=${PROJECT_BINARY_DIR};R20_ORACLE_STATEMENTS_FILE=${R20_ORACLE_STATEMENTS_FILE}"
    FIXTURES_REQUIRED oracle_capture
    TIMEOUT 600)
  set_property(GLOBAL APPEND PROPERTY R20_TESTS ${T_NAME})
endfunction()

# Every statement the recording Oracle driver captures during the tests goes to one file; after the
# other tests, an Oracle PL/SQL grammar (tools/oracle-syntax, from the npm registry) parses each of them.
set(R20_ORACLE_STATEMENTS_FILE ${PROJECT_BINARY_DIR}/oracle-statements.txt)

function(r20_add_oracle_syntax_check)
  add_test(NAME oracle_capture_reset COMMAND ${CMAKE_COMMAND} -E rm -f ${R20_ORACLE_STATEMENTS_FILE})
  set_tests_properties(oracle_capture_reset PROPERTIES FIXTURES_SETUP oracle_capture)
  find_program(NODE_EXECUTABLE node)
  if(NOT NODE_EXECUTABLE)
    message(WARNING "node not found: the Oracle syntax check of the captured statements is left out")
    return()
  endif()
  get_property(tests GLOBAL PROPERTY R20_TESTS)
  add_test(NAME oracle_syntax
           COMMAND ${NODE_EXECUTABLE} ${PROJECT_SOURCE_DIR}/tools/oracle-syntax/check.js ${R20_ORACLE_STATEMENTS_FILE})
  set_tests_properties(oracle_syntax PROPERTIES DEPENDS "${tests}" FIXTURES_REQUIRED oracle_capture
                       ENVIRONMENT "NODE_PATH=${PROJECT_SOURCE_DIR}/tools/oracle-syntax/node_modules")
endfunction()

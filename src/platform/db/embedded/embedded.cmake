# Sources of the embedded engine.
target_sources(r20core PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/EmbeddedExtension.h
  ${CMAKE_CURRENT_LIST_DIR}/EmbeddedEngine.h ${CMAKE_CURRENT_LIST_DIR}/EmbeddedEngine.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SchemaFolder.h ${CMAKE_CURRENT_LIST_DIR}/SchemaFolder.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SqlTokenizer.h ${CMAKE_CURRENT_LIST_DIR}/SqlTokenizer.cpp
  ${CMAKE_CURRENT_LIST_DIR}/OracleRewriter.h ${CMAKE_CURRENT_LIST_DIR}/OracleRewriter.cpp
  ${CMAKE_CURRENT_LIST_DIR}/OracleRewriter_p.h ${CMAKE_CURRENT_LIST_DIR}/OracleSemiJoin.cpp
  ${CMAKE_CURRENT_LIST_DIR}/OracleFormats.h ${CMAKE_CURRENT_LIST_DIR}/OracleFormats.cpp
  ${CMAKE_CURRENT_LIST_DIR}/OracleValues.h ${CMAKE_CURRENT_LIST_DIR}/OracleValues.cpp
  ${CMAKE_CURRENT_LIST_DIR}/OracleFunctions.h ${CMAKE_CURRENT_LIST_DIR}/OracleFunctions.cpp
  ${CMAKE_CURRENT_LIST_DIR}/OracleTextFunctions.cpp
  ${CMAKE_CURRENT_LIST_DIR}/OracleNumberDateFunctions.cpp
  ${CMAKE_CURRENT_LIST_DIR}/OracleOperatorFunctions.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SqliteValues.h ${CMAKE_CURRENT_LIST_DIR}/SqliteValues.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SqliteStatement.h ${CMAKE_CURRENT_LIST_DIR}/SqliteStatement.cpp
)

# r20_add_bench(NAME <name> SOURCES <files...> [LIBS <targets...>] [DEFINITIONS <defs...>])
# One benchmark program, built into <build>/bench and run by `./run bench`. Every benchmark accepts
# `--smoke`: it then runs each of its measurements once at a tiny size, in a few seconds, judges no
# figure, and exits non-zero only when something failed (`./run bench --smoke`, run by CI after the
# tests). The target `benchmarks` builds them all; <build>/bench/benchmarks.txt lists their paths,
# one a line, for the run script.
include_guard(GLOBAL)

add_custom_target(benchmarks)

function(r20_add_bench)
  cmake_parse_arguments(B "" "NAME" "SOURCES;LIBS;DEFINITIONS" ${ARGN})
  if(NOT B_NAME MATCHES "^bench_")
    message(FATAL_ERROR "r20_add_bench: the name of a benchmark starts with bench_ (${B_NAME})")
  endif()
  add_executable(${B_NAME} ${B_SOURCES})
  target_link_libraries(${B_NAME} PRIVATE ${B_LIBS})
  if(B_DEFINITIONS)
    target_compile_definitions(${B_NAME} PRIVATE ${B_DEFINITIONS})
  endif()
  set_target_properties(${B_NAME} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/bench)
  add_dependencies(benchmarks ${B_NAME})
  set_property(GLOBAL APPEND PROPERTY R20_BENCHES ${B_NAME})
endfunction()

# Called once, when the whole project has been read: writes the list of benchmark programs, and
# refuses a program under bench/ that was not registered (it would not be run, nor smoke-tested).
function(r20_write_bench_list)
  get_property(benches GLOBAL PROPERTY R20_BENCHES)
  get_property(targets DIRECTORY ${PROJECT_SOURCE_DIR}/bench PROPERTY BUILDSYSTEM_TARGETS)
  foreach(target IN LISTS targets)
    get_target_property(type ${target} TYPE)
    if(type STREQUAL "EXECUTABLE" AND NOT target IN_LIST benches)
      message(FATAL_ERROR "bench/: the program ${target} is not registered as a benchmark; add it with "
                          "r20_add_bench() (cmake/R20Benchmarks.cmake) and give it a --smoke option")
    endif()
  endforeach()
  set(paths "")
  foreach(bench IN LISTS benches)
    string(APPEND paths "$<TARGET_FILE:${bench}>\n")
  endforeach()
  file(GENERATE OUTPUT ${PROJECT_BINARY_DIR}/bench/benchmarks.txt CONTENT "${paths}")
endfunction()
cmake_language(DEFER DIRECTORY ${PROJECT_SOURCE_DIR} CALL r20_write_bench_list)

# Shared build settings and helpers for the project's targets.

if(SANITIZE)
  add_compile_options(-fsanitize=${SANITIZE} -fno-omit-frame-pointer)
  add_link_options(-fsanitize=${SANITIZE})
endif()

# A clang build of the fuzz targets (scripts/fuzz): coverage for libFuzzer in every target.
option(ARDENIX_FUZZING "Link the targets under tests/fuzz with libFuzzer (clang)" OFF)
if(ARDENIX_FUZZING)
  add_compile_options(-fsanitize=fuzzer-no-link)
endif()

# Warnings for our own code (not for third-party headers, which come in as system includes).
function(ardenix_target_defaults target)
  target_compile_options(${target} PRIVATE -Wall -Wextra)
endfunction()

# ardenix_add_library(name SOURCES a.cpp ... [LIBS dep ...])
# A static library of one source folder.
# A folder whose sources are all headers so far becomes an interface library.
function(ardenix_add_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  list(FILTER ARG_SOURCES INCLUDE REGEX "\\.(c|cpp)$")
  if(ARG_SOURCES)
    add_library(${name} STATIC ${ARG_SOURCES})
    target_link_libraries(${name} PUBLIC ${ARG_LIBS})
    ardenix_target_defaults(${name})
  else()
    add_library(${name} INTERFACE)
    target_link_libraries(${name} INTERFACE ${ARG_LIBS})
  endif()
endfunction()

find_package(GTest REQUIRED)
include(GoogleTest)

# ardenix_add_test(name SOURCES a.cpp ... [LIBS dep ...] [ENVIRONMENT K=V ...])
# One GoogleTest program; each test case becomes a CTest test.
function(ardenix_add_test name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS;ENVIRONMENT" ${ARGN})
  if(NOT ARG_SOURCES)
    return()
  endif()
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} GTest::gmock GTest::gtest_main)
  ardenix_target_defaults(${name})
  # Environment entries reach every test through `cmake -E env`: the discovery script would
  # split a multi-entry ENVIRONMENT property into separate properties.
  set(test_env "ARDENIX_TEST_TMP=${CMAKE_BINARY_DIR}/test-tmp" ${ARG_ENVIRONMENT})
  set_target_properties(${name} PROPERTIES CROSSCOMPILING_EMULATOR "${CMAKE_COMMAND};-E;env;${test_env}")
  gtest_discover_tests(${name}
    DISCOVERY_TIMEOUT 60
    PROPERTIES TIMEOUT 300)
endfunction()

# ardenix_add_bench(name SOURCES a.cpp ... [LIBS dep ...])
# A Google Benchmark program; built, not run by the tests.
function(ardenix_add_bench name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  find_package(benchmark REQUIRED)
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} benchmark::benchmark)
  ardenix_target_defaults(${name})
endfunction()

# ardenix_embed_resources: executable resources.
include(${CMAKE_CURRENT_LIST_DIR}/ArdenixResources.cmake)

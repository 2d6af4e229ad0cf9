# Shared build settings and helpers for the project's targets.
set(ARDENIX_CMAKE_DIR ${CMAKE_CURRENT_LIST_DIR})

# Debug information as the build type gives it; OFF compiles without (scripts/test's build),
# which halves the compile time of the test programs and the size of what the linker reads.
option(ARDENIX_DEBUG_INFO "Keep the build type's debug information" ON)
if(NOT ARDENIX_DEBUG_INFO)
  add_compile_options(-g0)
endif()

# LLVM's linker where it is installed (scripts/install-deps installs it): it links the large
# test programs several times faster than the default one.
option(ARDENIX_LLD "Link with ld.lld when it is installed" ON)
find_program(ARDENIX_LLD_PROGRAM ld.lld)
if(ARDENIX_LLD AND ARDENIX_LLD_PROGRAM)
  add_link_options(-fuse-ld=lld)
endif()

# A clang build of the fuzz targets (scripts/fuzz): coverage for libFuzzer in every target.
option(ARDENIX_FUZZING "Link the targets under tests/fuzz with libFuzzer (clang)" OFF)
if(ARDENIX_FUZZING)
  add_compile_options(-fsanitize=fuzzer-no-link)
endif()

# Under the thread sanitizer, test programs with OpenMP loops run on LLVM's OpenMP runtime
# with its Archer tool, which tells the sanitizer about OpenMP's barriers; GCC's runtime
# cannot, and every parallel loop would be reported as a race.
set(ARDENIX_LLVM_OPENMP_DIR /usr/lib/llvm-14/lib)
if(SANITIZE MATCHES thread)
  foreach(runtime libomp.so libarcher.so)
    if(NOT EXISTS ${ARDENIX_LLVM_OPENMP_DIR}/${runtime})
      message(FATAL_ERROR "SANITIZE=thread needs ${ARDENIX_LLVM_OPENMP_DIR}/${runtime} "
        "(Debian package libomp-14-dev; scripts/install-deps installs it)")
    endif()
  endforeach()
endif()

# Hooks that only the project's tests may use (the updater's key file from the environment).
# Off in what ships: scripts/build leaves them off, scripts/test turns them on.
option(ARDENIX_TEST_HOOKS "Let the test runs set the updater's publisher key from the environment" OFF)

# A sanitizer folder for scripts/test's runs alone: the programs listed in
# tests/SanitizerLines.cmake are built of the test files of those runs only.
option(ARDENIX_SANITIZER_LINES "Build the listed test programs of their sanitizer runs' files only" OFF)
include(${PROJECT_SOURCE_DIR}/tests/SanitizerLines.cmake)

# A sanitizer folder compiles at -O1 whatever its build type: the reports stay exact and it
# compiles a quarter faster than at -O2.
# ARDENIX_SANITIZE_DIRS, when set, names the source folders (paths from the source root) whose
# targets are instrumented, each as "folder" (with SANITIZE) or "folder=sanitizers" (some of
# them); the others compile plain and run on the sanitizer's runtime, their own memory accesses
# unchecked. Instrumentation doubles a file's compile time under address,undefined.
set(ARDENIX_SANITIZE_DIRS "" CACHE STRING "Folders whose targets the sanitizer instruments (empty: all)")
if(ARDENIX_SANITIZER_LINES AND SANITIZE MATCHES address AND NOT ARDENIX_SANITIZE_DIRS)
  set(ARDENIX_SANITIZE_DIRS ${ARDENIX_LINE_ADDRESS_DIRS})
endif()
if(SANITIZE)
  add_compile_options(-fno-omit-frame-pointer -O1)
  if(NOT ARDENIX_SANITIZE_DIRS)
    add_compile_options(-fsanitize=${SANITIZE})
  endif()
  add_link_options(-fsanitize=${SANITIZE})
endif()

option(ARDENIX_WERROR "Treat warnings in the project's own code as errors" ON)

# Warnings for our own code (not for third-party headers, which come in as system includes).
function(ardenix_target_defaults target)
  target_compile_options(${target} PRIVATE -Wall -Wextra $<$<BOOL:${ARDENIX_WERROR}>:-Werror>)
  if(SANITIZE AND ARDENIX_SANITIZE_DIRS)
    get_target_property(dir ${target} SOURCE_DIR)
    file(RELATIVE_PATH dir ${PROJECT_SOURCE_DIR} ${dir})
    foreach(entry IN LISTS ARDENIX_SANITIZE_DIRS)
      # "folder" or "folder=sanitizers"; the first entry that holds the target's folder counts.
      string(REPLACE "=" ";" entry "${entry}")
      list(GET entry 0 listed)
      list(LENGTH entry parts)
      set(flags ${SANITIZE})
      if(parts GREATER 1)
        list(GET entry 1 flags)
      endif()
      if(dir STREQUAL listed OR dir MATCHES "^${listed}/")
        target_compile_options(${target} PRIVATE -fsanitize=${flags})
        break()
      endif()
    endforeach()
  endif()
endfunction()

# The libraries' files compiled in unity sources of ARDENIX_LIBRARY_UNITY_BATCH files: the
# headers each file includes are parsed once a batch. scripts/test turns it on in its folders,
# which are built once from scratch; off by default, so an edit recompiles only its own file.
option(ARDENIX_LIBRARY_UNITY "Compile the libraries' files in unity batches" OFF)
set(ARDENIX_LIBRARY_UNITY_BATCH 16 CACHE STRING "Library files per unity source")

# A target's files in unity batches of ${batch} files.
function(ardenix_unity target batch)
  set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE ${batch})
  # A file included into a unity source is no main file to GCC, which then warns of its types
  # in anonymous namespaces as it would of a header's.
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    target_compile_options(${target} PRIVATE -Wno-subobject-linkage)
  endif()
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
    if(ARDENIX_LIBRARY_UNITY)
      ardenix_unity(${name} ${ARDENIX_LIBRARY_UNITY_BATCH})
    endif()
  else()
    add_library(${name} INTERFACE)
    target_link_libraries(${name} INTERFACE ${ARG_LIBS})
  endif()
endfunction()

find_package(GTest REQUIRED)
include(GoogleTest)

# Headers every test program precompiles; GEOS's and the toolkit's join for the programs
# that link them (see ardenix_test_pch). GoogleMock is not among them: most test files do
# without it, and the few that use it include it.
set(ARDENIX_TEST_PCH_HEADERS
  <gtest/gtest.h>
  <algorithm> <atomic> <chrono> <cmath> <cstdlib> <filesystem> <fstream> <functional>
  <map> <memory> <set> <string> <thread> <vector>)
set(ARDENIX_TEST_PCH_GEOS_HEADERS
  <geos/geom/Geometry.h> <geos/geom/GeometryFactory.h> <geos/geom/LinearRing.h> <geos/geom/Polygon.h>)
set(ARDENIX_TEST_PCH_TOOLKIT_HEADERS
  ${PROJECT_SOURCE_DIR}/platform/ui/UIWindowImplBase.h ${PROJECT_SOURCE_DIR}/platform/ui/UITestDriver.h)

# The targets reached from ${ARGN} through their link interfaces, aliases resolved, each once
# in the order met. Names that are no target visible here (an imported target of another
# folder) are left out.
function(ardenix_link_closure out)
  set(pending ${ARGN})
  set(seen "")
  set(reached "")
  while(pending)
    list(POP_FRONT pending current)
    string(REGEX REPLACE "^\\$<LINK_ONLY:(.*)>$" "\\1" current "${current}")
    if(NOT TARGET ${current} OR current IN_LIST seen)
      continue()
    endif()
    list(APPEND seen ${current})
    get_target_property(aliased ${current} ALIASED_TARGET)
    if(aliased)
      set(current ${aliased})
    endif()
    list(APPEND reached ${current})
    get_target_property(libs ${current} INTERFACE_LINK_LIBRARIES)
    if(libs)
      list(APPEND pending ${libs})
    endif()
  endwhile()
  set(${out} ${reached} PARENT_SCOPE)
endfunction()

# Whether target ${target} reaches ${wanted} through its link interface.
function(ardenix_links_to out target wanted)
  ardenix_link_closure(reached ${target})
  if(wanted IN_LIST reached)
    set(${out} TRUE PARENT_SCOPE)
  else()
    set(${out} FALSE PARENT_SCOPE)
  endif()
endfunction()

# The target whose precompiled header a test program linking ${ARGN} reuses. The programs
# that take the same headers and the same flags from their libraries share one, compiled once
# in a library of its own instead of once per test program.
function(ardenix_test_pch out)
  set(headers ${ARDENIX_TEST_PCH_HEADERS})
  set(libs GTest::gtest)
  set(flags "")
  # The libraries reached through the link interface that bring compile flags or definitions.
  ardenix_link_closure(reached ${ARGN})
  foreach(current IN LISTS reached)
    get_target_property(options ${current} INTERFACE_COMPILE_OPTIONS)
    get_target_property(definitions ${current} INTERFACE_COMPILE_DEFINITIONS)
    if(options OR definitions)
      list(APPEND libs ${current})
      list(APPEND flags "${options}" "${definitions}")
    endif()
    get_target_property(linked ${current} INTERFACE_LINK_LIBRARIES)
    # An imported target found in another folder is not visible here: the library that
    # links it brings its flags.
    foreach(item IN LISTS linked)
      string(REGEX REPLACE "^\\$<LINK_ONLY:(.*)>$" "\\1" item "${item}")
      if(item MATCHES "::" AND NOT TARGET ${item})
        list(APPEND libs ${current})
        list(APPEND flags "${current}")
        break()
      endif()
    endforeach()
  endforeach()
  foreach(lib IN LISTS ARGN)
    ardenix_links_to(uses_geos ${lib} GEOS::geos)
    ardenix_links_to(uses_toolkit ${lib} platform_ui)
    if(uses_geos)
      list(APPEND headers ${ARDENIX_TEST_PCH_GEOS_HEADERS})
      list(APPEND libs GEOS::geos)
    endif()
    if(uses_toolkit)
      list(APPEND headers ${ARDENIX_TEST_PCH_TOOLKIT_HEADERS})
      list(APPEND libs platform_ui)
    endif()
  endforeach()
  list(REMOVE_DUPLICATES headers)
  list(REMOVE_DUPLICATES libs)
  list(REMOVE_DUPLICATES flags)
  list(SORT flags)
  string(MD5 key "${headers}|${flags}")
  string(SUBSTRING ${key} 0 8 key)
  set(donor ardenix_test_pch_${key})
  if(NOT TARGET ${donor})
    set(source "${CMAKE_BINARY_DIR}/test-pch/${donor}.cpp")
    file(CONFIGURE OUTPUT "${source}" CONTENT "// The precompiled header of test programs.\n")
    # A static library, so the programs wait for its header only, compiled as theirs are.
    add_library(${donor} STATIC EXCLUDE_FROM_ALL "${source}")
    set_target_properties(${donor} PROPERTIES POSITION_INDEPENDENT_CODE OFF)
    target_compile_options(${donor} PRIVATE -fPIE)
    target_link_libraries(${donor} PRIVATE ${libs})
    ardenix_test_flags(${donor})
    target_precompile_headers(${donor} PRIVATE ${headers})
  endif()
  set(${out} ${donor} PARENT_SCOPE)
endfunction()

# The test programs' own files: compiled in unity batches of ARDENIX_TEST_UNITY_BATCH files
# (0: the whole program in one), and with -O1 where the build type optimises (the libraries
# keep its level).
option(ARDENIX_TEST_UNITY "Compile the test programs' own files in unity batches" ON)
set(ARDENIX_TEST_UNITY_BATCH 16 CACHE STRING "Test files per unity source of a test program (0: all)")
option(ARDENIX_TEST_O1 "Compile the test programs' own files with -O1 in optimising builds" ON)

# The compile flags of a test program.
function(ardenix_test_flags target)
  ardenix_target_defaults(${target})
  if(ARDENIX_TEST_O1)
    target_compile_options(${target} PRIVATE $<$<NOT:$<CONFIG:Debug>>:-O1>)
  endif()
  # GCC 12 loses the system-header mark of precompiled headers for its middle-end warnings
  # and reports libstdc++'s own string copies as out of bounds or overlapping.
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    target_compile_options(${target} PRIVATE -Wno-array-bounds -Wno-stringop-overflow -Wno-restrict -Wno-stringop-overread)
  endif()
  # A program whose own flags make the shared precompiled header unusable compiles its headers
  # as text, slower, with the compiler's warning saying why.
  target_compile_options(${target} PRIVATE -Wno-error=invalid-pch)
endfunction()

# The sources of test program ${name} among ${ARGN} that ARDENIX_LINE_SOURCES_${name} names
# (by file name), with every header; a named file missing from the program is an error.
function(ardenix_line_sources out name)
  set(kept "")
  set(found "")
  foreach(source IN LISTS ARGN)
    get_filename_component(file ${source} NAME)
    if(file IN_LIST ARDENIX_LINE_SOURCES_${name})
      list(APPEND kept ${source})
      list(APPEND found ${file})
    elseif(source MATCHES "\\.h$")
      list(APPEND kept ${source})
    endif()
  endforeach()
  foreach(file IN LISTS ARDENIX_LINE_SOURCES_${name})
    if(NOT file IN_LIST found)
      message(FATAL_ERROR "${name} has no source ${file} (tests/SanitizerLines.cmake)")
    endif()
  endforeach()
  set(${out} ${kept} PARENT_SCOPE)
endfunction()

# ardenix_add_test(name [EACH_TEST] SOURCES a.cpp ... [LIBS dep ...] [ENVIRONMENT K=V ...])
# One GoogleTest program; each test suite becomes a CTest test "Suite.*", or with EACH_TEST
# each test case (for programs of a few long tests, which then run side by side).
function(ardenix_add_test name)
  cmake_parse_arguments(ARG "EACH_TEST" "" "SOURCES;LIBS;ENVIRONMENT" ${ARGN})
  if(NOT ARG_SOURCES)
    return()
  endif()
  if(ARDENIX_SANITIZER_LINES AND DEFINED ARDENIX_LINE_SOURCES_${name})
    ardenix_line_sources(ARG_SOURCES ${name} ${ARG_SOURCES})
  endif()
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} GTest::gmock GTest::gtest_main)
  ardenix_test_flags(${name})
  if(ARDENIX_TEST_UNITY)
    ardenix_unity(${name} ${ARDENIX_TEST_UNITY_BATCH})
  endif()
  ardenix_test_pch(pch_donor ${ARG_LIBS})
  target_precompile_headers(${name} REUSE_FROM ${pch_donor})
  if(ARG_EACH_TEST)
    # Costed as a large suite, so these long tests start first.
    gtest_discover_tests(${name}
      DISCOVERY_TIMEOUT 60
      PROPERTIES TIMEOUT 300 COST 30)
  else()
    set(suites_file "${CMAKE_CURRENT_BINARY_DIR}/${name}_suites.cmake")
    add_custom_command(TARGET ${name} POST_BUILD
      COMMAND ${CMAKE_COMMAND} -D PROGRAM=$<TARGET_FILE:${name}> -D NAME=${name}
        -D WORKING_DIRECTORY=${CMAKE_CURRENT_BINARY_DIR} -D OUTPUT=${suites_file}
        -P ${ARDENIX_CMAKE_DIR}/DiscoverTestSuites.cmake
      BYPRODUCTS ${suites_file}
      VERBATIM)
    set(include_file "${CMAKE_CURRENT_BINARY_DIR}/${name}_include.cmake")
    file(WRITE "${include_file}"
      "if(EXISTS [==[${suites_file}]==])\n"
      "  include([==[${suites_file}]==])\n"
      "else()\n"
      "  add_test(${name}_NOT_BUILT ${name}_NOT_BUILT)\n"
      "endif()\n")
    set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES "${include_file}")
  endif()
  # The discovery script would split a multi-entry ENVIRONMENT given as a property, so a
  # script that CTest reads after the discovered tests (listed in ${name}_TESTS) sets it.
  set(test_env "ARDENIX_TEST_TMP=${CMAKE_BINARY_DIR}/test-tmp" ${ARG_ENVIRONMENT})
  if(SANITIZE MATCHES thread)
    list(APPEND test_env TSAN_OPTIONS=suppressions=${PROJECT_SOURCE_DIR}/tests/tsan.supp)
    foreach(lib IN LISTS ARG_LIBS)
      ardenix_links_to(uses_openmp ${lib} OpenMP::OpenMP_CXX)
      if(uses_openmp)
        list(APPEND test_env
          LD_PRELOAD=${ARDENIX_LLVM_OPENMP_DIR}/libomp.so
          OMP_TOOL_LIBRARIES=${ARDENIX_LLVM_OPENMP_DIR}/libarcher.so)
        break()
      endif()
    endforeach()
  endif()
  set(env_script "${CMAKE_CURRENT_BINARY_DIR}/${name}_environment.cmake")
  file(WRITE "${env_script}"
    "if(${name}_TESTS)\n"
    "  set_tests_properties(\${${name}_TESTS} PROPERTIES ENVIRONMENT [==[${test_env}]==])\n"
    "endif()\n")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES "${env_script}")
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

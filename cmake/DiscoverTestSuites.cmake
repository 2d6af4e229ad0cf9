# Run after a test program is linked: lists its tests and writes one CTest test per test suite
# (named "Suite.*", run with that filter in one process), so a program's start-up (its shared
# libraries, the toolkit's resources) is paid once per suite rather than once per test.
#
#   cmake -D PROGRAM=... -D NAME=... -D WORKING_DIRECTORY=... -D OUTPUT=... -P DiscoverTestSuites.cmake
#
# The file written sets ${NAME}_TESTS to the tests it adds.
execute_process(COMMAND "${PROGRAM}" --gtest_list_tests
  WORKING_DIRECTORY "${WORKING_DIRECTORY}"
  TIMEOUT 60
  OUTPUT_VARIABLE listing
  ERROR_VARIABLE errors
  RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "${PROGRAM} --gtest_list_tests failed (${status}):\n${listing}${errors}")
endif()

string(REPLACE ";" "\\;" listing "${listing}")
string(REPLACE "\n" ";" lines "${listing}")
set(suites "")
set(suite "")
foreach(line IN LISTS lines)
  if(line MATCHES "^Running main\\(\\)" OR line STREQUAL "")
    continue()
  endif()
  if(line MATCHES "^([^ #]+)\\.")
    set(suite "${CMAKE_MATCH_1}")
    list(APPEND suites "${suite}")
    set(count_${suite} 0)
  elseif(line MATCHES "^  [^ #]" AND suite)
    math(EXPR count_${suite} "${count_${suite}} + 1")
  endif()
endforeach()
if(NOT suites)
  message(FATAL_ERROR "${PROGRAM} lists no tests")
endif()

set(content "")
set(names "")
foreach(suite IN LISTS suites)
  set(name "${suite}.*")
  list(APPEND names "${name}")
  # A test's time-out (300 s) for the suite, and more for long suites; the larger suites
  # start first.
  math(EXPR timeout "300 + 30 * ${count_${suite}}")
  string(APPEND content
    "add_test([==[${name}]==] [==[${PROGRAM}]==] [==[--gtest_filter=${suite}.*]==])\n"
    "set_tests_properties([==[${name}]==] PROPERTIES WORKING_DIRECTORY [==[${WORKING_DIRECTORY}]==]"
    " TIMEOUT ${timeout} COST ${count_${suite}})\n")
endforeach()
string(APPEND content "set(${NAME}_TESTS [==[${names}]==])\n")
file(WRITE "${OUTPUT}" "${content}")

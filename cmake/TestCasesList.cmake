# cmake -D SETUP=<file> -P TestCasesList.cmake
#
# Run after a test program is linked: lists its cases and writes the CTest
# file that registers them (see vesk_test_cases in TestCases.cmake). SETUP
# sets PROGRAM, PREFIX, ALONE, FIRST, WORKING_DIRECTORY, ENVIRONMENT, LOGS, RUNNER
# and OUTPUT.
cmake_minimum_required(VERSION 3.25)
include(${SETUP})

execute_process(COMMAND ${PROGRAM} --gtest_list_tests
  WORKING_DIRECTORY ${WORKING_DIRECTORY}
  TIMEOUT 60
  OUTPUT_VARIABLE listing
  RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "${PROGRAM} --gtest_list_tests ended with ${result}:\n${listing}")
endif()

# Each line of the listing is a suite ("Suite." or "Prefix/Suite.") or, led
# by two spaces, a case of it ("Case" or "Case/Name  # GetParam() = value").
# A case's CTest name is PREFIX, the suite, '.', the case: a parameter
# numbered by GoogleTest is shown by its value, as CTest's own GoogleTest
# discovery names it.
string(REPLACE ";" "\\;" listing "${listing}")
string(REPLACE "\n" ";" listing "${listing}")
set(suites)
foreach(line IN LISTS listing)
  if(line MATCHES "^([^ ].*)\\.$")
    set(suite ${CMAKE_MATCH_1})
    list(APPEND suites ${suite})
    set(cases_${suite})
  elseif(line MATCHES "^  ([^ ]+)")
    set(case ${CMAKE_MATCH_1})
    string(STRIP "${line}" shown)
    string(REGEX REPLACE "/[0-9]+  # GetParam\\(\\) = " "/" shown "${shown}")
    list(APPEND cases_${suite} ${case})
    set(name_${suite}.${case} "${PREFIX}${suite}.${shown}")
  endif()
endforeach()

set(script)
# A name in brackets that no name can close.
function(quoted text out)
  set(${out} "[==[${text}]==]" PARENT_SCOPE)
endfunction()

quoted("${ENVIRONMENT}" environment)
# Every entry is labelled with its program: ctest -L test_port.
get_filename_component(label ${PROGRAM} NAME)
foreach(suite IN LISTS suites)
  list(LENGTH cases_${suite} count)
  set(alone FALSE)
  if(suite MATCHES "DeathTest$" OR count EQUAL 1 OR suite IN_LIST ALONE)
    set(alone TRUE)
  endif()
  # CTest starts the entries of highest cost first: a suite costs its number
  # of cases, a FIRST suite more than any.
  set(cost ${count})
  if(suite IN_LIST FIRST)
    set(cost 1000000)
  endif()
  if(alone)
    # Each case in a process of its own, as a program's death tests and the
    # suites that need a fresh process want.
    foreach(case IN LISTS cases_${suite})
      quoted("${name_${suite}.${case}}" name)
      string(APPEND script "add_test(${name} ${PROGRAM} [==[--gtest_filter=${suite}.${case}]==] --gtest_also_run_disabled_tests)" "\n")
      string(APPEND script "set_tests_properties(${name} PROPERTIES WORKING_DIRECTORY ${WORKING_DIRECTORY}"
           " ENVIRONMENT ${environment} LABELS ${label} COST ${cost} SKIP_REGULAR_EXPRESSION [==[\\[  SKIPPED \\]]==])" "\n")
    endforeach()
    continue()
  endif()
  # The suite in one process: its entry runs every case and keeps each
  # case's output; the entry of a case shows that output and passes by the
  # case's own result. A case's entry needs its suite's, so that
  # ctest -R Suite.Case runs the suite and shows the case.
  string(REPLACE "/" "~" folder "${suite}")
  set(logs ${LOGS}/${folder})
  quoted("${PREFIX}${suite}.* in ${label}" name)
  quoted("${PROGRAM}:${suite}" fixture)
  string(APPEND script "add_test(${name} ${CMAKE_COMMAND} [==[-DPROGRAM=${PROGRAM}]==] [==[-DSUITE=${suite}]==]"
       " [==[-DLOGS=${logs}]==] -P ${RUNNER})" "\n")
  string(APPEND script "set_tests_properties(${name} PROPERTIES WORKING_DIRECTORY ${WORKING_DIRECTORY}"
       " ENVIRONMENT ${environment} LABELS ${label} FIXTURES_SETUP ${fixture} COST ${cost})" "\n")
  foreach(case IN LISTS cases_${suite})
    quoted("${name_${suite}.${case}}" name)
    string(REPLACE "/" "~" file "${suite}.${case}")
    string(APPEND script "add_test(${name} cat [==[${logs}/${file}.log]==])" "\n")
    # The case's last line is GoogleTest's verdict on it.
    string(APPEND script "set_tests_properties(${name} PROPERTIES LABELS ${label} FIXTURES_REQUIRED ${fixture}"
         [[ PASS_REGULAR_EXPRESSION "\\[       OK \\] [^\n]*\n$"]]
         [[ SKIP_REGULAR_EXPRESSION "\\[  SKIPPED \\] [^\n]*\n$")]] "\n")
  endforeach()
endforeach()
file(WRITE ${OUTPUT} "${script}")

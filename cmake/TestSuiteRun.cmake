# cmake -D PROGRAM=<test program> -D SUITE=<suite> -D LOGS=<folder> -P TestSuiteRun.cmake
#
# Runs the cases of one suite of a test program in one process, each case's
# output into LOGS/<suite>.<case>.log (the program's --vesk_case_logs). A
# case that ends the process (a crash, a sanitizer's report, an exit) keeps
# what it wrote and the rest of the suite runs in a new process. Fails only
# where no case can be blamed: the program did not run, or its process
# failed after every case had passed (a leak found at exit).
cmake_minimum_required(VERSION 3.25)
file(REMOVE_RECURSE ${LOGS})
file(MAKE_DIRECTORY ${LOGS})

set(ran)
set(failed FALSE)
set(filter "${SUITE}.*")
while(TRUE)
  execute_process(COMMAND ${PROGRAM} --gtest_filter=${filter} --gtest_also_run_disabled_tests
                          --vesk_case_logs=${LOGS}
                  RESULT_VARIABLE result)
  file(GLOB logs RELATIVE ${LOGS} ${LOGS}/*.log)
  set(unfinished)
  foreach(log IN LISTS logs)
    string(REGEX REPLACE "\\.log$" "" case "${log}")
    string(REPLACE "~" "/" case "${case}")
    if(case IN_LIST ran)
      continue()
    endif()
    list(APPEND ran ${case})
    # GoogleTest's verdict is the last line of a finished case.
    file(READ ${LOGS}/${log} text)
    if(text MATCHES "\\[  FAILED  \\] [^\n]*\n$")
      set(failed TRUE)
    elseif(NOT text MATCHES "\\[ *(OK|SKIPPED) \\] [^\n]*\n$")
      set(unfinished ${case})
    endif()
  endforeach()
  if(result EQUAL 0)
    break()
  endif()
  if(NOT unfinished)
    if(NOT failed)
      message(FATAL_ERROR "${PROGRAM} ended with ${result} after the cases of ${SUITE} had passed (its report is above)")
    endif()
    break()
  endif()
  # The cases that did not run yet go on in a new process.
  set(failed TRUE)
  message(STATUS "${unfinished} ended the process (${result}); the suite's other cases run in a new one")
  list(JOIN ran ":" done)
  set(filter "${SUITE}.*-${done}")
endwhile()

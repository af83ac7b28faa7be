# vesk_test_cases(<test program> [PREFIX <text>] [ALONE <suites>...] [FIRST <suites>...]
#                 [ENVIRONMENT <vars>...])
#
# Registers each case of a GoogleTest program with CTest under its own name
# (PREFIX, suite, '.', case), as CTest's GoogleTest discovery names it, once
# the program is linked. A suite runs in one process: its entry `Suite.*`
# runs all its cases (cmake/TestSuiteRun.cmake) and each case's entry shows
# that case's output and passes by its result, so a process's start is paid
# once a suite and `ctest -R Suite.Case` still runs (the suite and) the case.
# A case runs in a process of its own where its suite is a death test suite
# (`*DeathTest`), has one case, or is named in ALONE: a suite whose cases
# need a fresh process. The FIRST suites, the slowest, are started before
# all others, so that none of them is left running alone at a run's end.
# The cases run in the build tree, so that nothing a case writes by a
# relative path lands among the sources.
function(vesk_test_cases target)
  cmake_parse_arguments(ARG "" "PREFIX" "ALONE;FIRST;ENVIRONMENT" ${ARGN})
  set(base ${CMAKE_CURRENT_BINARY_DIR}/${target})
  set(setup ${base}_cases_setup.cmake)
  set(cases ${base}_cases.cmake)
  file(GENERATE OUTPUT ${setup} CONTENT
"set(PROGRAM [==[$<TARGET_FILE:${target}>]==])
set(PREFIX [==[${ARG_PREFIX}]==])
set(ALONE [==[${ARG_ALONE}]==])
set(FIRST [==[${ARG_FIRST}]==])
set(WORKING_DIRECTORY [==[${CMAKE_CURRENT_BINARY_DIR}]==])
set(ENVIRONMENT [==[${ARG_ENVIRONMENT}]==])
set(LOGS [==[${base}_cases]==])
set(RUNNER [==[${PROJECT_SOURCE_DIR}/cmake/TestSuiteRun.cmake]==])
set(OUTPUT [==[${cases}]==])
")
  set(list_script ${PROJECT_SOURCE_DIR}/cmake/TestCasesList.cmake)
  add_custom_command(TARGET ${target} POST_BUILD
    COMMAND ${CMAKE_COMMAND} -D SETUP=${setup} -P ${list_script}
    BYPRODUCTS ${cases}
    VERBATIM)
  # A change of the registration links the program again, which lists anew.
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${setup} ${list_script})
  # Until the program is built, CTest lists one failing entry for it.
  set(include ${base}_cases_include.cmake)
  file(WRITE ${include}
"if(EXISTS [==[${cases}]==])
  include([==[${cases}]==])
else()
  add_test(${target}_NOT_BUILT ${target}_NOT_BUILT)
endif()
")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${include})
endfunction()

# vesk_library(<name> [DETERMINISTIC] [DEPS <targets>...])
#
# Makes the static library vesk_<name> from every .cpp and .c file under the
# calling folder, but for sub-folders with a CMakeLists.txt of their own: each
# of those is a library apart. A new source file needs no edit here: CMake
# globs again when the file list changes. DETERMINISTIC marks libraries that compute game state:
# they must give the same bits on every build and machine, so no contraction
# of multiply-add and no fast-math, on SSE2 floating point.
function(vesk_library name)
  cmake_parse_arguments(ARG "DETERMINISTIC" "" "DEPS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS
       ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.c)
  file(GLOB_RECURSE own_lists CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*/CMakeLists.txt)
  foreach(own_list ${own_lists})
    get_filename_component(own_dir ${own_list} DIRECTORY)
    list(FILTER sources EXCLUDE REGEX "^${own_dir}/")
  endforeach()
  if(NOT sources)
    # A folder without sources yet still stands in the dependency graph.
    add_library(vesk_${name} INTERFACE)
    target_include_directories(vesk_${name} INTERFACE ${PROJECT_SOURCE_DIR})
    target_link_libraries(vesk_${name} INTERFACE ${ARG_DEPS})
    return()
  endif()
  add_library(vesk_${name} STATIC ${sources})
  target_include_directories(vesk_${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(vesk_${name} PUBLIC ${ARG_DEPS})
  if(ARG_DETERMINISTIC)
    vesk_deterministic(vesk_${name})
  endif()
endfunction()

function(vesk_deterministic target)
  target_compile_options(${target} PRIVATE -ffp-contract=off -fno-fast-math -msse2 -mfpmath=sse)
endfunction()

# vesk_test_compile(<target>): how test files compile: over GoogleTest and
# the standard headers, precompiled once for the target (cmake/test_headers.h:
# about two seconds of each file's compile), and at -O0: a test file only
# drives and checks, and -O1 costs it 60% more time under the sanitizers. The
# code under test (the libraries) keeps its build's level.
function(vesk_test_compile target)
  target_precompile_headers(${target} PRIVATE
    $<$<COMPILE_LANGUAGE:CXX>:${PROJECT_SOURCE_DIR}/cmake/test_headers.h>)
  target_compile_options(${target} PRIVATE -O0)
endfunction()

# vesk_tests(<folder> [NAME <name>] [PREFIX <text>] [EXCLUDE <sub-folders>...] [DEPS <targets>...]
#            [ALONE <suites>...] [FIRST <suites>...])
#
# Makes the test program test_<name> (test_<folder> without NAME) from
# tests/<folder>/*_test.cpp but those under the EXCLUDE sub-folders (with
# vesk_test_main: the sanitizer defaults of tests/sanitizer_options.cpp and
# the main of tests/test_main.cpp) and registers each of its cases with CTest
# (vesk_test_cases: a suite in one process but for the ALONE suites, the
# FIRST suites started before the others), their names led by PREFIX if
# given. The cases run with the caller's `sanitizer_environment` too.
include(${CMAKE_CURRENT_LIST_DIR}/TestCases.cmake)

function(vesk_tests folder)
  cmake_parse_arguments(ARG "" "PREFIX;NAME" "DEPS;EXCLUDE;ALONE;FIRST" ${ARGN})
  set(name ${folder})
  if(ARG_NAME)
    set(name ${ARG_NAME})
  endif()
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${folder}/*_test.cpp)
  foreach(excluded ${ARG_EXCLUDE})
    list(FILTER sources EXCLUDE REGEX "^${CMAKE_CURRENT_SOURCE_DIR}/${folder}/${excluded}/")
  endforeach()
  if(NOT sources)
    return()
  endif()
  add_executable(test_${name} ${sources})
  target_link_libraries(test_${name} PRIVATE vesk_test_main vesk_test_support ${ARG_DEPS} GTest::gtest GTest::gmock)
  vesk_test_compile(test_${name})
  vesk_test_cases(test_${name} PREFIX "${ARG_PREFIX}" ALONE ${ARG_ALONE} FIRST ${ARG_FIRST}
    ENVIRONMENT VESK_TEST_DATA=${CMAKE_CURRENT_SOURCE_DIR}/data SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy
                ${sanitizer_environment})
endfunction()

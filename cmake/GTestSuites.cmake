# CTest registration of a GoogleTest program by suite: one CTest test per test
# suite, which runs every case of the suite in one process. Starting the test
# program (JUCE, the display, the test framework) costs more than most cases
# take, so a process per case would spend most of the test phase starting up.
#
# tarqon_add_gtest_suites(<target>
#                         [TEST_PREFIX <prefix>]
#                         [TIMEOUT <seconds>]          (default: 600, more when sanitized)
#                         [DISCOVERY_TIMEOUT <seconds>]
#                         [SHARED_LIST <file>]
#                         [PART_CASES <n>]
#                         [ALONE <regex>...])
#
# The suites that SHARED_LIST names run together, one CTest test per group of
# the file ("Together.<group>"): a small suite takes less time than the
# program's start, so starting it once for each of them would cost the test
# phase more than the suites themselves.
#
# A suite of more than PART_CASES cases (that share no process) runs as
# several CTest tests of at most that many cases each ("<Suite>.Part1of3" ...),
# so that the longest suites do not hold up the end of the test phase.
#
# A case whose full name ("Suite.Case") matches one of the ALONE expressions
# runs as a CTest test of its own (named like the case) and is left out of its
# suite's test: the cases that start processes, hold locks or need the display
# to themselves.
#
# The cases are listed when CTest runs (as gtest_discover_tests' PRE_TEST
# mode does), again whenever the program is newer than the list.
#
# A failing suite prints its whole output (--output-on-failure), in which
# GoogleTest names each failing case; scripts/test lists them after CTest's
# summary.
set(TARQON_GTEST_SUITES_SCRIPT ${CMAKE_CURRENT_LIST_DIR}/GTestSuitesAdd.cmake)

function(tarqon_add_gtest_suites target)
  cmake_parse_arguments(S "" "TEST_PREFIX;TIMEOUT;DISCOVERY_TIMEOUT;SHARED_LIST;PART_CASES" "ALONE" ${ARGN})
  # A suite may take this long; the sanitizers slow everything by several
  # times (the tests stretch their waits the same way, tests/CMakeLists.txt).
  if(NOT S_TIMEOUT)
    if(TARQON_SANITIZE STREQUAL "thread")
      set(S_TIMEOUT 3600)
    elseif(TARQON_SANITIZE STREQUAL "address")
      set(S_TIMEOUT 1800)
    else()
      set(S_TIMEOUT 600)
    endif()
  endif()
  if(NOT S_DISCOVERY_TIMEOUT)
    set(S_DISCOVERY_TIMEOUT 60)
  endif()
  set(ctest_file "${CMAKE_CURRENT_BINARY_DIR}/${target}_suites.cmake")
  set(include_file "${CMAKE_CURRENT_BINARY_DIR}/${target}_suites_include.cmake")
  # The expressions go through as one bracket argument each, with ';' kept.
  set(alone_args "")
  foreach(regex IN LISTS S_ALONE)
    string(APPEND alone_args " [==[${regex}]==]")
  endforeach()
  if(S_SHARED_LIST)
    get_filename_component(S_SHARED_LIST "${S_SHARED_LIST}" ABSOLUTE)
    set(newer_list "OR
     NOT \"\${ctest_file}\" IS_NEWER_THAN [==[${S_SHARED_LIST}]==]")
  else()
    set(newer_list "")
  endif()
  file(GENERATE OUTPUT "${include_file}" CONTENT
"set(exe [==[$<TARGET_FILE:${target}>]==])
set(ctest_file [==[${ctest_file}]==])
if(EXISTS \"\${exe}\")
  if(NOT EXISTS \"\${ctest_file}\" OR
     NOT \"\${ctest_file}\" IS_NEWER_THAN \"\${exe}\" OR
     NOT \"\${ctest_file}\" IS_NEWER_THAN \"\${CMAKE_CURRENT_LIST_FILE}\" ${newer_list})
    include([==[${TARQON_GTEST_SUITES_SCRIPT}]==])
    tarqon_write_gtest_suites(
      EXECUTABLE \"\${exe}\"
      WORKING_DIR [==[${CMAKE_CURRENT_BINARY_DIR}]==]
      CTEST_FILE \"\${ctest_file}\"
      TEST_PREFIX [==[${S_TEST_PREFIX}]==]
      TIMEOUT ${S_TIMEOUT}
      DISCOVERY_TIMEOUT ${S_DISCOVERY_TIMEOUT}
      SHARED_LIST [==[${S_SHARED_LIST}]==]
      PART_CASES [==[${S_PART_CASES}]==]
      ALONE${alone_args})
  endif()
  include(\"\${ctest_file}\")
else()
  add_test(${target}_NOT_BUILT ${target}_NOT_BUILT)
endif()
")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES "${include_file}")
endfunction()

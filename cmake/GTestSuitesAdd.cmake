# Run by CTest (see GTestSuites.cmake): lists the cases of a GoogleTest
# program and writes a CTest file with one test per suite, one per group of
# the suites that share a process, and one per case that must run alone.

function(tarqon_write_gtest_suites)
  cmake_parse_arguments(A "" "EXECUTABLE;WORKING_DIR;CTEST_FILE;TEST_PREFIX;TIMEOUT;DISCOVERY_TIMEOUT;SHARED_LIST" "ALONE" ${ARGN})

  # The suites that share a process, by group: "[group]" starts a group, each
  # other line names a suite, "#" starts a comment.
  set(groups "")
  set(shared_suites "")
  set(group "")
  if(A_SHARED_LIST)
    file(STRINGS "${A_SHARED_LIST}" shared_lines)
    foreach(line IN LISTS shared_lines)
      string(REGEX REPLACE "#.*$" "" line "${line}")
      string(STRIP "${line}" line)
      if(line STREQUAL "")
        continue()
      elseif(line MATCHES "^\\[([A-Za-z0-9_]+)\\]$")
        set(group "${CMAKE_MATCH_1}")
        list(APPEND groups "${group}")
        set(group_filter_${group} "")
        set(group_excluded_${group} "")
        set(group_cost_${group} 0)
      elseif(NOT group)
        message(FATAL_ERROR "${A_SHARED_LIST}: the suite ${line} stands before the first [group]")
      else()
        set("group_of_${line}" "${group}")
        list(APPEND shared_suites "${line}")
      endif()
    endforeach()
  endif()

  execute_process(
    COMMAND "${A_EXECUTABLE}" --gtest_list_tests
    WORKING_DIRECTORY "${A_WORKING_DIR}"
    TIMEOUT ${A_DISCOVERY_TIMEOUT}
    OUTPUT_VARIABLE output
    ERROR_VARIABLE errors
    RESULT_VARIABLE result)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "Listing the tests of ${A_EXECUTABLE} failed (${result}):\n${output}\n${errors}")
  endif()

  # Parameter comments ("# GetParam() = ...") may hold any character; names
  # hold none of those that CMake's lists treat specially.
  string(REGEX REPLACE "[ ]*#[^\n]*" "" output "${output}")
  string(REPLACE ";" "" output "${output}")
  string(REPLACE "\n" ";" lines "${output}")

  set(suites "")
  set(suite "")
  foreach(line IN LISTS lines)
    if(line MATCHES "^([A-Za-z_][A-Za-z0-9_/]*)\\.$")
      set(suite "${CMAKE_MATCH_1}")
      list(APPEND suites "${suite}")
      set(cases_${suite} "")
    elseif(suite AND line MATCHES "^  ([A-Za-z_][A-Za-z0-9_/]*)$")
      list(APPEND "cases_${suite}" "${CMAKE_MATCH_1}")
    endif()
  endforeach()

  # Each test's COST is its number of cases, so that a first run (a fresh
  # build folder, before CTest has timed anything) starts the longest suites
  # first and does not end waiting on one long suite; later runs go by the
  # times CTest recorded.
  set(script "")
  macro(tarqon_add_ctest name filter cost)
    string(APPEND script
      "add_test([==[${A_TEST_PREFIX}${name}]==] [==[${A_EXECUTABLE}]==] [==[--gtest_filter=${filter}]==])\n"
      "set_tests_properties([==[${A_TEST_PREFIX}${name}]==] PROPERTIES WORKING_DIRECTORY [==[${A_WORKING_DIR}]==] TIMEOUT ${A_TIMEOUT} COST ${cost})\n")
  endmacro()

  set(count 0)
  foreach(suite IN LISTS suites)
    if(suite MATCHES "^DISABLED_")
      continue()
    endif()
    set(alone "")
    set(shared 0)
    foreach(case IN LISTS "cases_${suite}")
      set(full "${suite}.${case}")
      set(is_alone FALSE)
      foreach(regex IN LISTS A_ALONE)
        if(full MATCHES "${regex}")
          set(is_alone TRUE)
          break()
        endif()
      endforeach()
      if(case MATCHES "^DISABLED_")
        continue()
      elseif(is_alone)
        list(APPEND alone "${full}")
        tarqon_add_ctest("${full}" "${full}" 1)
        string(APPEND script "set_tests_properties([==[${A_TEST_PREFIX}${full}]==] PROPERTIES SKIP_REGULAR_EXPRESSION [==[\\[  SKIPPED \\]]==])\n")
        math(EXPR count "${count} + 1")
      else()
        math(EXPR shared "${shared} + 1")
      endif()
    endforeach()
    if(shared GREATER 0 AND DEFINED "group_of_${suite}")
      set(group "${group_of_${suite}}")
      list(APPEND "group_filter_${group}" "${suite}.*")
      list(APPEND "group_excluded_${group}" ${alone})
      math(EXPR "group_cost_${group}" "${group_cost_${group}} + ${shared}")
    elseif(shared GREATER 0)
      if(alone)
        list(JOIN alone ":" excluded)
        tarqon_add_ctest("${suite}" "${suite}.*-${excluded}" ${shared})
      else()
        tarqon_add_ctest("${suite}" "${suite}.*" ${shared})
      endif()
      math(EXPR count "${count} + 1")
    endif()
  endforeach()

  # A suite of the list that the program does not have is an error, so that
  # the list follows renames instead of silently giving a suite its own
  # process again.
  foreach(suite IN LISTS shared_suites)
    list(FIND suites "${suite}" found)
    if(found EQUAL -1)
      message(FATAL_ERROR "${A_SHARED_LIST} names the suite ${suite}, which ${A_EXECUTABLE} does not have")
    endif()
  endforeach()
  foreach(group IN LISTS groups)
    if(NOT group_filter_${group})
      continue()
    endif()
    list(JOIN "group_filter_${group}" ":" filter)
    if(group_excluded_${group})
      list(JOIN "group_excluded_${group}" ":" excluded)
      string(APPEND filter "-${excluded}")
    endif()
    tarqon_add_ctest("Together.${group}" "${filter}" ${group_cost_${group}})
  endforeach()

  file(WRITE "${A_CTEST_FILE}" "${script}")
endfunction()

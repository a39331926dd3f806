# Run by CTest (see GTestSuites.cmake): lists the cases of a GoogleTest
# program and writes a CTest file with one test per suite, one per group of
# the suites that share a process, and one per case that must run alone.

function(tarqon_write_gtest_suites)
  cmake_parse_arguments(A "" "EXECUTABLE;WORKING_DIR;CTEST_FILE;TEST_PREFIX;TIMEOUT;DISCOVERY_TIMEOUT;SHARED_LIST;PART_CASES" "ALONE" ${ARGN})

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

  # Each test's COST is what its cases are expected to take, so that a first
  # run (a fresh build folder, as in CI, before CTest has timed anything)
  # starts the longest tests first and does not end waiting on one long
  # suite; later runs go by the times CTest recorded. A case of a suite with
  # a process of its own counts as own_case_cost cases of the short suites
  # that share one: those take less than the program's start by the rule of
  # the list, while a suite that needs its own process mostly starts the
  # application and connects the simulated unit in every case (measured on
  # two cores: about 0.1 s a case in the shared groups, 1.5 to 6 s in the
  # connected suites). Counted alike, the groups' hundreds of short cases ran
  # first and the longest connected suites started last.
  set(own_case_cost 25)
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
    set(own_cases "")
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
        tarqon_add_ctest("${full}" "${full}" ${own_case_cost})
        string(APPEND script "set_tests_properties([==[${A_TEST_PREFIX}${full}]==] PROPERTIES SKIP_REGULAR_EXPRESSION [==[\\[  SKIPPED \\]]==])\n")
        math(EXPR count "${count} + 1")
      else()
        math(EXPR shared "${shared} + 1")
        list(APPEND own_cases "${full}")
      endif()
    endforeach()
    if(shared GREATER 0 AND DEFINED "group_of_${suite}")
      set(group "${group_of_${suite}}")
      list(APPEND "group_filter_${group}" "${suite}.*")
      list(APPEND "group_excluded_${group}" ${alone})
      math(EXPR "group_cost_${group}" "${group_cost_${group}} + ${shared}")
    elseif(A_PART_CASES AND shared GREATER A_PART_CASES)
      # A suite of more cases than PART_CASES runs as several tests of at
      # most that many cases each, the i-th case in part i modulo the parts
      # (a table's neighbouring rows, often alike in length, go to different
      # parts): one long suite would otherwise hold up the end of the test
      # phase with the other processors idle.
      math(EXPR parts "(${shared} + ${A_PART_CASES} - 1) / ${A_PART_CASES}")
      math(EXPR last_part "${parts} - 1")
      foreach(part RANGE ${last_part})
        set(part_filter "")
        set(part_cost 0)
        set(i 0)
        foreach(full IN LISTS own_cases)
          math(EXPR in_part "${i} % ${parts}")
          if(in_part EQUAL part)
            list(APPEND part_filter "${full}")
            math(EXPR part_cost "${part_cost} + ${own_case_cost}")
          endif()
          math(EXPR i "${i} + 1")
        endforeach()
        list(JOIN part_filter ":" part_filter)
        math(EXPR number "${part} + 1")
        tarqon_add_ctest("${suite}.Part${number}of${parts}" "${part_filter}" ${part_cost})
        math(EXPR count "${count} + 1")
      endforeach()
    elseif(shared GREATER 0)
      math(EXPR suite_cost "${shared} * ${own_case_cost}")
      if(alone)
        list(JOIN alone ":" excluded)
        tarqon_add_ctest("${suite}" "${suite}.*-${excluded}" ${suite_cost})
      else()
        tarqon_add_ctest("${suite}" "${suite}.*" ${suite_cost})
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

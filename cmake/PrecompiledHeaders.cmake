# Precompiled headers: JUCE's module headers (and, for the tests and the
# benchmarks, their framework's header) are parsed once per target instead of
# once per source file. Only headers from outside the project go in, so that
# editing one of our own headers never rebuilds a precompiled header.
#
# tarqon_precompile_headers(<target> [HEADERS <header>...])
#
# A source that sets a JUCE_ option before it includes JUCE (for example
# JUCE_GUI_BASICS_INCLUDE_XHEADERS) must see JUCE's headers under its own
# settings: such sources are found by their text when CMake configures and
# compiled without the precompiled header.
option(TARQON_PRECOMPILE_HEADERS "Precompile the JUCE and test framework headers" ON)

set(TARQON_PCH_JUCE_HEADERS
  <juce_core/juce_core.h>
  <juce_events/juce_events.h>
  <juce_data_structures/juce_data_structures.h>
  <juce_graphics/juce_graphics.h>
  <juce_gui_basics/juce_gui_basics.h>
  <juce_audio_basics/juce_audio_basics.h>)

function(tarqon_precompile_headers target)
  if(NOT TARQON_PRECOMPILE_HEADERS)
    return()
  endif()
  cmake_parse_arguments(PCH "" "" "HEADERS" ${ARGN})
  target_precompile_headers(${target} PRIVATE ${TARQON_PCH_JUCE_HEADERS} ${PCH_HEADERS})
  tarqon_write_pch_checksum(${target} "${TARQON_PCH_JUCE_HEADERS};${PCH_HEADERS}")

  get_target_property(sources ${target} SOURCES)
  get_target_property(source_dir ${target} SOURCE_DIR)
  foreach(src IN LISTS sources)
    if(NOT src MATCHES "\\.(cpp|cc|cxx)$")
      continue()
    endif()
    if(NOT IS_ABSOLUTE "${src}")
      set(src "${source_dir}/${src}")
    endif()
    file(STRINGS "${src}" own_juce_settings REGEX "^[ \t]*#[ \t]*define[ \t]+JUCE_")
    if(own_juce_settings)
      set_source_files_properties("${src}" TARGET_DIRECTORY ${target}
                                  PROPERTIES SKIP_PRECOMPILE_HEADERS ON)
    endif()
  endforeach()
endfunction()

# The compiled header records the folder it was built in, so ccache, which
# hashes it into every source that uses it, would miss for all of them in any
# other build folder (a fresh clone, a second worktree). ccache can hash a
# checksum file beside it instead (scripts/build sets CCACHE_PCH_EXTSUM): that
# file names everything the compiled header is made from, namely the compiler,
# the build type and flags, the headers it holds and the size and time of
# every header file under JUCE's modules and the test framework.
function(tarqon_write_pch_checksum target headers)
  string(TOUPPER "${CMAKE_BUILD_TYPE}" config)
  set(inputs "${CMAKE_CXX_COMPILER_ID} ${CMAKE_CXX_COMPILER_VERSION} ${CMAKE_BUILD_TYPE}"
             "${CMAKE_CXX_FLAGS} ${CMAKE_CXX_FLAGS_${config}} ${TARQON_SANITIZE}" "${headers}")
  set(header_roots "${JUCE_MODULES_DIR}")
  if(GTEST_INCLUDE_DIRS)
    list(APPEND header_roots ${GTEST_INCLUDE_DIRS})
  endif()
  get_target_property(gtest_includes GTest::gtest INTERFACE_INCLUDE_DIRECTORIES)
  if(gtest_includes)
    list(APPEND header_roots ${gtest_includes})
  endif()
  foreach(root IN LISTS header_roots)
    file(GLOB_RECURSE files LIST_DIRECTORIES false "${root}/*.h")
    list(SORT files)
    # A changed header configures again, so the checksum follows it.
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${files})
    foreach(f IN LISTS files)
      file(SIZE "${f}" size)
      file(TIMESTAMP "${f}" stamp "%s" UTC)
      list(APPEND inputs "${f} ${size} ${stamp}")
    endforeach()
  endforeach()
  string(SHA256 sum "${inputs}")
  get_target_property(binary_dir ${target} BINARY_DIR)
  file(WRITE "${binary_dir}/CMakeFiles/${target}.dir/cmake_pch.hxx.gch.sum" "${sum}\n")
endfunction()

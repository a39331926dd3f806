# Precompiled headers: JUCE's module headers (and, for the tests and the
# benchmarks, their framework's header) are parsed once per target instead of
# once per source file. Only headers from outside the project go in, so that
# editing one of our own headers never rebuilds a precompiled header.
#
# tarqon_precompile_headers(<target> [NO_GUI] [HEADERS <header>...])
# tarqon_precompile_headers(<target> REUSE_FROM <other target>)
#
# NO_GUI: JUCE's modules without windows only (the device path).
# REUSE_FROM: the target compiles with the other target's precompiled header
# instead of building the same one again (about 20 s of compiler time each).
# Both must compile with the same flags and definitions, as the layer
# libraries do, and the header must hold what the target's sources need.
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
# The modules without windows, for the device path (which may name no GUI
# module).
set(TARQON_PCH_JUCE_CORE_HEADERS
  <juce_core/juce_core.h>
  <juce_events/juce_events.h>
  <juce_data_structures/juce_data_structures.h>
  <juce_graphics/juce_graphics.h>
  <juce_audio_basics/juce_audio_basics.h>)

function(tarqon_precompile_headers target)
  if(NOT TARQON_PRECOMPILE_HEADERS)
    return()
  endif()
  cmake_parse_arguments(PCH "NO_GUI" "REUSE_FROM" "HEADERS" ${ARGN})
  if(PCH_REUSE_FROM)
    # The other target's checksum file lies beside its header, which is the
    # one the sources name.
    target_precompile_headers(${target} REUSE_FROM ${PCH_REUSE_FROM})
  else()
    if(PCH_NO_GUI)
      set(juce_headers ${TARQON_PCH_JUCE_CORE_HEADERS})
    else()
      set(juce_headers ${TARQON_PCH_JUCE_HEADERS})
    endif()
    target_precompile_headers(${target} PRIVATE ${juce_headers} ${PCH_HEADERS})
    tarqon_write_pch_checksum(${target} "${juce_headers};${PCH_HEADERS}")
  endif()

  get_target_property(sources ${target} SOURCES)
  get_target_property(source_dir ${target} SOURCE_DIR)
  foreach(src IN LISTS sources)
    if(NOT src MATCHES "\\.(cpp|cc|cxx)$")
      continue()
    endif()
    if(NOT IS_ABSOLUTE "${src}")
      set(src "${source_dir}/${src}")
    endif()
    # Sources the build generates are not there yet; they set no JUCE option.
    if(NOT EXISTS "${src}")
      continue()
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
  # The test framework's include folder is the system's (/usr/include): only
  # its own gtest/ and gmock/ folders are read, not every header beside them
  # (thousands, which made configuring take a minute on two cores).
  set(header_roots "${JUCE_MODULES_DIR}")
  set(gtest_roots "")
  if(headers MATCHES "gtest|gmock")
    set(gtest_roots ${GTEST_INCLUDE_DIRS})
    get_target_property(gtest_includes GTest::gtest INTERFACE_INCLUDE_DIRECTORIES)
    if(gtest_includes)
      list(APPEND gtest_roots ${gtest_includes})
    endif()
  endif()
  list(REMOVE_DUPLICATES gtest_roots)
  foreach(root IN LISTS gtest_roots)
    foreach(framework gtest gmock)
      if(IS_DIRECTORY "${root}/${framework}")
        list(APPEND header_roots "${root}/${framework}")
      endif()
    endforeach()
  endforeach()
  foreach(root IN LISTS header_roots)
    # Each folder is read once per configure, however many targets use it.
    string(MAKE_C_IDENTIFIER "${root}" key)
    get_property(root_sum GLOBAL PROPERTY TARQON_PCH_ROOT_SUM_${key})
    if(NOT root_sum)
      file(GLOB_RECURSE files LIST_DIRECTORIES false "${root}/*.h")
      list(SORT files)
      # A changed header configures again, so the checksum follows it.
      set_property(DIRECTORY "${CMAKE_SOURCE_DIR}" APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${files})
      set(stamps "")
      foreach(f IN LISTS files)
        file(SIZE "${f}" size)
        file(TIMESTAMP "${f}" stamp "%s" UTC)
        string(APPEND stamps ";${f} ${size} ${stamp}")
      endforeach()
      string(SHA256 root_sum "${stamps}")
      set_property(GLOBAL PROPERTY TARQON_PCH_ROOT_SUM_${key} "${root_sum}")
    endif()
    string(APPEND inputs ";${root} ${root_sum}")
  endforeach()
  string(SHA256 sum "${inputs}")
  get_target_property(binary_dir ${target} BINARY_DIR)
  file(WRITE "${binary_dir}/CMakeFiles/${target}.dir/cmake_pch.hxx.gch.sum" "${sum}\n")
endfunction()

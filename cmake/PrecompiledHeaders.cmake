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

# Unity builds grouped by folder: the sources of one folder are compiled
# together, a few at a time, so that the JUCE and project headers they share
# are read once per group instead of once per file. Groups never span two
# folders, so that a file added to one folder changes only that folder's
# groups (and the compiler cache keeps the rest).
#
# tarqon_unity_by_folder(<target> BATCH_SIZE <n> [ROOT <folder>])
#
# Sources are taken in the order of their paths; a folder's files are cut into
# groups of at most <n>. ROOT (default: the project's folder) is the folder
# the group names are made relative to. A source marked
# SKIP_UNITY_BUILD_INCLUSION, and any source that sets a JUCE_ option before
# it includes JUCE, is compiled on its own.
option(TARQON_UNITY_BUILD "Compile the sources of a folder together, in groups" ON)

function(tarqon_unity_by_folder target)
  if(NOT TARQON_UNITY_BUILD)
    return()
  endif()
  cmake_parse_arguments(U "" "BATCH_SIZE;ROOT" "" ${ARGN})
  if(NOT U_ROOT)
    set(U_ROOT "${CMAKE_SOURCE_DIR}")
  endif()
  get_target_property(sources ${target} SOURCES)
  get_target_property(source_dir ${target} SOURCE_DIR)

  set(paths "")
  foreach(src IN LISTS sources)
    if(NOT src MATCHES "\\.(cpp|cc|cxx)$")
      continue()
    endif()
    if(NOT IS_ABSOLUTE "${src}")
      set(src "${source_dir}/${src}")
    endif()
    get_source_file_property(skip "${src}" TARGET_DIRECTORY ${target} SKIP_UNITY_BUILD_INCLUSION)
    if(skip)
      continue()
    endif()
    file(STRINGS "${src}" own_juce_settings REGEX "^[ \t]*#[ \t]*define[ \t]+JUCE_")
    if(own_juce_settings)
      continue()
    endif()
    list(APPEND paths "${src}")
  endforeach()
  list(SORT paths)

  set(folder "")
  set(index 0)
  foreach(src IN LISTS paths)
    get_filename_component(dir "${src}" DIRECTORY)
    if(NOT dir STREQUAL folder)
      set(folder "${dir}")
      set(index 0)
    endif()
    math(EXPR batch "${index} / ${U_BATCH_SIZE}")
    file(RELATIVE_PATH rel "${U_ROOT}" "${dir}")
    string(MAKE_C_IDENTIFIER "${rel}_${batch}" group)
    set_source_files_properties("${src}" TARGET_DIRECTORY ${target} PROPERTIES UNITY_GROUP "${group}")
    math(EXPR index "${index} + 1")
  endforeach()

  set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_MODE GROUP)
endfunction()

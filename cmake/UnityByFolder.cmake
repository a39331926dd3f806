# Unity builds grouped by folder: the sources of one folder are compiled
# together, a few at a time, so that the JUCE and project headers they share
# are read once per group instead of once per file, and the templates they
# share are instantiated and compiled once per group. Groups never span two
# folders, so that a file added to one folder changes only that folder's
# groups (and the compiler cache keeps the rest).
#
# tarqon_unity_by_folder(<target> BATCH_SIZE <n> [ROOT <folder>] [DEPTH <d>])
#
# Sources are taken in the order of their paths. DEPTH (default: all) is how
# many levels of folders below ROOT make a group's folder: with DEPTH 2 and
# the project's folder as ROOT, tests/irnam/dsp/ and tests/irnam/nam/ are one
# folder, tests/irnam, so that small subfolders do not each make a group.
# A folder's files are cut into as few groups of at most <n> as they fill,
# of even sizes (a folder of 26 files with <n> 25 makes two of 13, not 25 and
# 1). ROOT (default: the project's folder) is the folder the group names are
# made relative to. A source marked SKIP_UNITY_BUILD_INCLUSION, and any
# source that sets a JUCE_ option before it includes JUCE, is compiled on its
# own.
option(TARQON_UNITY_BUILD "Compile the sources of a folder together, in groups" ON)

function(tarqon_unity_by_folder target)
  if(NOT TARQON_UNITY_BUILD)
    return()
  endif()
  cmake_parse_arguments(U "" "BATCH_SIZE;ROOT;DEPTH" "" ${ARGN})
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

  # Each source's group folder, and how many sources each folder has.
  set(folders "")
  foreach(src IN LISTS paths)
    get_filename_component(dir "${src}" DIRECTORY)
    file(RELATIVE_PATH rel "${U_ROOT}" "${dir}")
    if(U_DEPTH)
      string(REPLACE "/" ";" parts "${rel}")
      list(LENGTH parts depth)
      if(depth GREATER U_DEPTH)
        list(SUBLIST parts 0 ${U_DEPTH} parts)
      endif()
      list(JOIN parts "/" rel)
    endif()
    string(MAKE_C_IDENTIFIER "${rel}" key)
    list(APPEND folders "${key}")
    if(NOT DEFINED count_${key})
      set(count_${key} 0)
    endif()
    math(EXPR count_${key} "${count_${key}} + 1")
  endforeach()

  # The i-th of a folder's n sources goes to group i * groups / n, where
  # groups is the fewest that hold n sources of at most BATCH_SIZE each.
  foreach(src key IN ZIP_LISTS paths folders)
    if(NOT DEFINED index_${key})
      set(index_${key} 0)
    endif()
    math(EXPR groups "(${count_${key}} + ${U_BATCH_SIZE} - 1) / ${U_BATCH_SIZE}")
    math(EXPR batch "${index_${key}} * ${groups} / ${count_${key}}")
    set_source_files_properties("${src}" TARGET_DIRECTORY ${target} PROPERTIES UNITY_GROUP "${key}_${batch}")
    math(EXPR index_${key} "${index_${key}} + 1")
  endforeach()

  set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_MODE GROUP)
endfunction()

# The two embedded archives: resources/app and resources/updater are zipped at
# build time and linked into the program as binary data.
#
# tarqon_zip_folder(<out var> <name> <folder>
#                   [GENERATED_DIR <dir> GENERATED_FILES <file>...])
# Files made at build time (paths relative to GENERATED_DIR, each the output
# of a custom command) are packed beside the folder's own files.
function(tarqon_zip_folder out_var name folder)
  cmake_parse_arguments(ZIP "" "GENERATED_DIR" "GENERATED_FILES" ${ARGN})
  file(GLOB_RECURSE files CONFIGURE_DEPENDS RELATIVE ${folder} ${folder}/*)
  list(FILTER files EXCLUDE REGEX "(^|/)\\.")
  set(zip ${CMAKE_BINARY_DIR}/archives/${name}.zip)
  set(deps "")
  foreach(f IN LISTS files)
    list(APPEND deps ${folder}/${f})
  endforeach()

  if(ZIP_GENERATED_FILES)
    # Both sets are gathered in a staging folder, so that the archive holds
    # every file under its own relative name.
    set(staging ${CMAKE_BINARY_DIR}/archives/${name}-staging)
    set(stage_commands
      COMMAND ${CMAKE_COMMAND} -E rm -rf ${staging}
      COMMAND ${CMAKE_COMMAND} -E copy_directory ${folder} ${staging}
      COMMAND ${CMAKE_COMMAND} -E copy_directory ${ZIP_GENERATED_DIR} ${staging})
    foreach(f IN LISTS ZIP_GENERATED_FILES)
      list(APPEND deps ${ZIP_GENERATED_DIR}/${f})
    endforeach()
    list(APPEND files ${ZIP_GENERATED_FILES})
    set(work_dir ${staging})
  else()
    set(stage_commands "")
    set(work_dir ${folder})
  endif()
  list(SORT files)

  add_custom_command(
    OUTPUT ${zip}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/archives
    ${stage_commands}
    COMMAND ${CMAKE_COMMAND} -E rm -f ${zip}
    COMMAND ${CMAKE_COMMAND} -E chdir ${work_dir} ${CMAKE_COMMAND} -E tar cf ${zip} --format=zip -- ${files}
    DEPENDS ${deps}
    COMMENT "Packing ${name}.zip"
    VERBATIM)
  set(${out_var} ${zip} PARENT_SCOPE)
endfunction()

tarqon_zip_folder(TARQON_APP_ZIP app ${CMAKE_SOURCE_DIR}/resources/app
                  GENERATED_DIR ${TARQON_APP_GENERATED_DIR}
                  GENERATED_FILES ${TARQON_APP_GENERATED_FILES})
tarqon_zip_folder(TARQON_UPDATER_ZIP updater ${CMAKE_SOURCE_DIR}/resources/updater
                  GENERATED_DIR ${TARQON_UPDATER_GENERATED_DIR}
                  GENERATED_FILES ${TARQON_UPDATER_GENERATED_FILES})

# A small build-time tool turns the archives into C++ byte arrays.
#
# The header that names the arrays is written here, when CMake configures, and
# the library that includes it does not link the archives itself (only the
# programs do, through its link interface): so the library's sources compile
# while the typefaces are still being made, instead of waiting for all of
# JUCE, the typeface tool and the packing.
set(TARQON_ARCHIVE_NAMES app_zip updater_zip)
set(TARQON_ARCHIVES_DIR ${CMAKE_BINARY_DIR}/archives/generated)
set(TARQON_ARCHIVES_INCLUDE_DIR ${CMAKE_BINARY_DIR}/archives/include)
set(archives_header "#pragma once\n#include <cstddef>\n\nnamespace TarqonArchives\n{\n")
foreach(name IN LISTS TARQON_ARCHIVE_NAMES)
  string(APPEND archives_header "extern const unsigned char ${name}[];\nextern const std::size_t ${name}Size;\n")
endforeach()
string(APPEND archives_header "}\n")
file(CONFIGURE OUTPUT ${TARQON_ARCHIVES_INCLUDE_DIR}/TarqonArchives.h CONTENT "${archives_header}")

add_executable(tarqon_embed_binary ${CMAKE_SOURCE_DIR}/tools/embed_binary.cpp)
add_custom_command(
  OUTPUT ${TARQON_ARCHIVES_DIR}/TarqonArchives.cpp
  COMMAND ${CMAKE_COMMAND} -E make_directory ${TARQON_ARCHIVES_DIR}
  COMMAND tarqon_embed_binary ${TARQON_ARCHIVES_DIR}/TarqonArchives.cpp -
          TarqonArchives app_zip=${TARQON_APP_ZIP} updater_zip=${TARQON_UPDATER_ZIP}
  DEPENDS tarqon_embed_binary ${TARQON_APP_ZIP} ${TARQON_UPDATER_ZIP}
  COMMENT "Embedding the resource archives"
  VERBATIM)
add_library(tarqon_resources STATIC ${TARQON_ARCHIVES_DIR}/TarqonArchives.cpp)
target_include_directories(tarqon_resources PUBLIC ${TARQON_ARCHIVES_INCLUDE_DIR})
set_target_properties(tarqon_resources PROPERTIES POSITION_INDEPENDENT_CODE TRUE)

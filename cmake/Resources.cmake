# The two embedded archives: resources/app and resources/updater are zipped at
# build time and linked into the program as binary data.
function(tarqon_zip_folder out_var name folder)
  file(GLOB_RECURSE files CONFIGURE_DEPENDS RELATIVE ${folder} ${folder}/*)
  list(FILTER files EXCLUDE REGEX "(^|/)\\.")
  list(SORT files)
  set(zip ${CMAKE_BINARY_DIR}/archives/${name}.zip)
  set(deps "")
  foreach(f IN LISTS files)
    list(APPEND deps ${folder}/${f})
  endforeach()
  add_custom_command(
    OUTPUT ${zip}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/archives
    COMMAND ${CMAKE_COMMAND} -E rm -f ${zip}
    COMMAND ${CMAKE_COMMAND} -E tar cf ${zip} --format=zip -- ${files}
    WORKING_DIRECTORY ${folder}
    DEPENDS ${deps}
    COMMENT "Packing ${name}.zip"
    VERBATIM)
  set(${out_var} ${zip} PARENT_SCOPE)
endfunction()

tarqon_zip_folder(TARQON_APP_ZIP app ${CMAKE_SOURCE_DIR}/resources/app)
tarqon_zip_folder(TARQON_UPDATER_ZIP updater ${CMAKE_SOURCE_DIR}/resources/updater)

# A small build-time tool turns the archives into C++ byte arrays.
add_executable(tarqon_embed_binary ${CMAKE_SOURCE_DIR}/tools/embed_binary.cpp)
set(TARQON_ARCHIVES_DIR ${CMAKE_BINARY_DIR}/archives/generated)
add_custom_command(
  OUTPUT ${TARQON_ARCHIVES_DIR}/TarqonArchives.cpp ${TARQON_ARCHIVES_DIR}/TarqonArchives.h
  COMMAND ${CMAKE_COMMAND} -E make_directory ${TARQON_ARCHIVES_DIR}
  COMMAND tarqon_embed_binary ${TARQON_ARCHIVES_DIR}/TarqonArchives.cpp ${TARQON_ARCHIVES_DIR}/TarqonArchives.h
          TarqonArchives app_zip=${TARQON_APP_ZIP} updater_zip=${TARQON_UPDATER_ZIP}
  DEPENDS tarqon_embed_binary ${TARQON_APP_ZIP} ${TARQON_UPDATER_ZIP}
  COMMENT "Embedding the resource archives"
  VERBATIM)
add_library(tarqon_resources STATIC ${TARQON_ARCHIVES_DIR}/TarqonArchives.cpp)
target_include_directories(tarqon_resources PUBLIC ${TARQON_ARCHIVES_DIR})
set_target_properties(tarqon_resources PROPERTIES POSITION_INDEPENDENT_CODE TRUE)

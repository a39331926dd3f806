# The skin's typefaces, made at build time from freely licensed Debian font
# packages (fonts-roboto, fonts-dejavu-core; see scripts/setup):
#   - ".stf" custom typefaces, written by tools/make_typeface.cpp;
#   - the ".ttf" fonts the skin names under "Fonts/", copied as they are.
# Everything lands in TARQON_APP_GENERATED_DIR, which Resources.cmake packs
# into the editor's archive beside the contents of resources/app. The licence
# texts sit in resources/app/Fonts.

set(TARQON_APP_GENERATED_DIR ${CMAKE_BINARY_DIR}/archives/app-generated)
set(TARQON_APP_GENERATED_FILES "")
# The firmware updater's archive takes its typefaces from the same packages;
# its licence texts sit in resources/updater/Fonts.
set(TARQON_UPDATER_GENERATED_DIR ${CMAKE_BINARY_DIR}/archives/updater-generated)
set(TARQON_UPDATER_GENERATED_FILES "")

function(tarqon_find_font var file_name)
  find_file(${var} ${file_name}
    PATHS /usr/share/fonts/truetype
    PATH_SUFFIXES roboto/unhinted/RobotoTTF roboto/unhinted roboto/hinted roboto dejavu
    NO_DEFAULT_PATH)
  if(NOT ${var})
    message(FATAL_ERROR "Font ${file_name} not found: run scripts/setup (fonts-roboto, fonts-dejavu-core)")
  endif()
endfunction()

tarqon_find_font(TARQON_FONT_ROBOTO_REGULAR Roboto-Regular.ttf)
tarqon_find_font(TARQON_FONT_ROBOTO_MEDIUM Roboto-Medium.ttf)
tarqon_find_font(TARQON_FONT_ROBOTO_BOLD Roboto-Bold.ttf)
tarqon_find_font(TARQON_FONT_CONDENSED_REGULAR RobotoCondensed-Regular.ttf)
tarqon_find_font(TARQON_FONT_CONDENSED_MEDIUM RobotoCondensed-Medium.ttf)
tarqon_find_font(TARQON_FONT_CONDENSED_BOLD RobotoCondensed-Bold.ttf)
tarqon_find_font(TARQON_FONT_CONDENSED_ITALIC RobotoCondensed-Italic.ttf)
tarqon_find_font(TARQON_FONT_CONDENSED_BOLD_ITALIC RobotoCondensed-BoldItalic.ttf)
tarqon_find_font(TARQON_FONT_DEJAVU_SANS DejaVuSans.ttf)

add_executable(tarqon_make_typeface ${CMAKE_SOURCE_DIR}/tools/make_typeface.cpp)
target_link_libraries(tarqon_make_typeface PRIVATE tarqon_juce tarqon_warnings)

# tarqon_stf(<output name> <source font> <typeface name> [options...])
function(tarqon_stf out_name source face_name)
  set(out ${TARQON_APP_GENERATED_DIR}/${out_name})
  add_custom_command(
    OUTPUT ${out}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${TARQON_APP_GENERATED_DIR}
    COMMAND ${CMAKE_COMMAND} -E env
            "ASAN_OPTIONS=detect_leaks=0:suppressions=${CMAKE_SOURCE_DIR}/tests/sanitizers/asan.supp"
            "UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1:suppressions=${CMAKE_SOURCE_DIR}/tests/sanitizers/ubsan.supp"
            "TSAN_OPTIONS=halt_on_error=1:suppressions=${CMAKE_SOURCE_DIR}/tests/sanitizers/tsan.supp"
            $<TARGET_FILE:tarqon_make_typeface> ${source} ${out} ${face_name} ${ARGN}
    DEPENDS tarqon_make_typeface ${source}
    COMMENT "Making typeface ${out_name}"
    VERBATIM)
  set(TARQON_APP_GENERATED_FILES ${TARQON_APP_GENERATED_FILES} ${out_name} PARENT_SCOPE)
endfunction()

# tarqon_copy_font(<output name> <source font> [UPDATER])
# Into the editor's archive, or with UPDATER into the updater's.
function(tarqon_copy_font out_name source)
  cmake_parse_arguments(COPY "UPDATER" "" "" ${ARGN})
  if(COPY_UPDATER)
    set(archive UPDATER)
  else()
    set(archive APP)
  endif()
  set(dir ${TARQON_${archive}_GENERATED_DIR})
  set(out ${dir}/${out_name})
  get_filename_component(out_dir ${out} DIRECTORY)
  add_custom_command(
    OUTPUT ${out}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${out_dir}
    COMMAND ${CMAKE_COMMAND} -E copy ${source} ${out}
    DEPENDS ${source}
    COMMENT "Copying font ${out_name}"
    VERBATIM)
  set(TARQON_${archive}_GENERATED_FILES ${TARQON_${archive}_GENERATED_FILES} ${out_name} PARENT_SCOPE)
endfunction()

# Text faces: the glyph labels take their arrow from character 201.
tarqon_stf(_fdn_regular.stf ${TARQON_FONT_CONDENSED_REGULAR} "Tarqon Sans" --arrow=201)
tarqon_stf(_fdn_demi.stf ${TARQON_FONT_CONDENSED_MEDIUM} "Tarqon Sans Demi" --arrow=201)
tarqon_stf(_fdn_bold.stf ${TARQON_FONT_CONDENSED_BOLD} "Tarqon Sans Bold" --bold --arrow=201)
tarqon_stf(_fdit_italic.stf ${TARQON_FONT_CONDENSED_ITALIC} "Tarqon Sans Italic" --italic --arrow=201)
tarqon_stf(_fdit_bold.stf ${TARQON_FONT_CONDENSED_BOLD_ITALIC} "Tarqon Sans Bold Italic" --bold --italic --arrow=201)
tarqon_stf(_lug.stf ${TARQON_FONT_DEJAVU_SANS} "Tarqon UI" --arrow=201)
# The symbol face: the down arrow of the drop-downs at character 214.
tarqon_stf(_luSym.stf ${TARQON_FONT_DEJAVU_SANS} "Tarqon Symbols" --arrow=201 --arrow=214)
tarqon_stf(_missing_font.stf ${TARQON_FONT_DEJAVU_SANS} "Tarqon Fallback" --arrow=201)

tarqon_copy_font(Fonts/Roboto-Regular.ttf ${TARQON_FONT_ROBOTO_REGULAR})
tarqon_copy_font(Fonts/Roboto-Medium.ttf ${TARQON_FONT_ROBOTO_MEDIUM})
tarqon_copy_font(Fonts/Roboto-Bold.ttf ${TARQON_FONT_ROBOTO_BOLD})
tarqon_copy_font(Fonts/Geo-Bold-Tuner9.ttf ${TARQON_FONT_CONDENSED_BOLD})

# The updater's regular, medium and bold faces.
tarqon_copy_font(Fonts/Roboto-Regular.ttf ${TARQON_FONT_ROBOTO_REGULAR} UPDATER)
tarqon_copy_font(Fonts/Roboto-Medium.ttf ${TARQON_FONT_ROBOTO_MEDIUM} UPDATER)
tarqon_copy_font(Fonts/Roboto-Bold.ttf ${TARQON_FONT_ROBOTO_BOLD} UPDATER)

# The generator of the skin's block pictures and cursors. Its output is
# committed under resources/app, so it is built only on request:
#   cmake --build build/Release --target tarqon_draw_skin_art
add_executable(tarqon_draw_skin_art EXCLUDE_FROM_ALL ${CMAKE_SOURCE_DIR}/tools/draw_skin_art.cpp)
target_link_libraries(tarqon_draw_skin_art PRIVATE tarqon_juce tarqon_warnings)

# The generator of the firmware updater window's pictures; its output is
# committed under resources/updater:
#   cmake --build build/Release --target tarqon_draw_updater_art
add_executable(tarqon_draw_updater_art EXCLUDE_FROM_ALL ${CMAKE_SOURCE_DIR}/tools/draw_updater_art.cpp)
target_link_libraries(tarqon_draw_updater_art PRIVATE tarqon_juce tarqon_warnings)

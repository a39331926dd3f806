# JUCE is compiled once, into one static library that every target links.
add_library(tarqon_juce STATIC)

target_link_libraries(tarqon_juce
  PRIVATE
    juce::juce_core
    juce::juce_events
    juce::juce_data_structures
    juce::juce_graphics
    juce::juce_gui_basics
    juce::juce_gui_extra
    juce::juce_audio_basics
    juce::juce_audio_devices
    juce::juce_audio_formats
    juce::juce_cryptography
  PUBLIC
    juce::juce_recommended_config_flags
    CURL::libcurl
    juce::pkgconfig_JUCE_IMG_LINUX_DEPS)

target_compile_definitions(tarqon_juce
  PUBLIC
    JUCE_STANDALONE_APPLICATION=1
    JUCE_GLOBAL_MODULE_SETTINGS_INCLUDED=1
    JUCE_MODAL_LOOPS_PERMITTED=1
    JUCE_USE_CURL=1
    JUCE_WEB_BROWSER=0
    JUCE_USE_FLAC=0
    JUCE_USE_OGGVORBIS=0
    JUCE_USE_MP3AUDIOFORMAT=0
    JUCE_DISPLAY_SPLASH_SCREEN=0
    JUCE_STRICT_REFCOUNTEDPOINTER=1
    JUCE_APPLICATION_NAME_STRING="Tarqon-Edit III"
    JUCE_APPLICATION_VERSION_STRING="${PROJECT_VERSION}")

target_include_directories(tarqon_juce
  INTERFACE $<TARGET_PROPERTY:tarqon_juce,INCLUDE_DIRECTORIES>)
target_compile_definitions(tarqon_juce
  INTERFACE $<TARGET_PROPERTY:tarqon_juce,COMPILE_DEFINITIONS>)

set_target_properties(tarqon_juce PROPERTIES POSITION_INDEPENDENT_CODE TRUE)

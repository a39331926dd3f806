# JUCE is compiled once, into two static libraries that every target links:
# tarqon_juce_core holds the modules without windows (core, events, data
# structures, graphics, the audio modules, cryptography), tarqon_juce_gui the
# two GUI modules (gui_basics, gui_extra). The device path links the first
# only, so it links without any window; each module is compiled into exactly
# one of them. tarqon_juce names both, for the tools that draw and the
# programs.
set(TARQON_JUCE_CORE_MODULES
    juce_core juce_events juce_data_structures juce_graphics
    juce_audio_basics juce_audio_devices juce_audio_formats juce_cryptography)
set(TARQON_JUCE_GUI_MODULES juce_gui_basics juce_gui_extra)

add_library(tarqon_juce_core STATIC)
foreach(module IN LISTS TARQON_JUCE_CORE_MODULES)
  target_link_libraries(tarqon_juce_core PRIVATE juce::${module})
endforeach()
target_link_libraries(tarqon_juce_core
  PUBLIC
    juce::juce_recommended_config_flags
    juce::pkgconfig_JUCE_IMG_LINUX_DEPS)
# libcurl's headers only: JUCE and platform/CurlLibrary open the library
# when the first web request needs it (JUCE_LOAD_CURL_SYMBOLS_LAZILY), so
# that a start of a program does not load it and the libraries it needs.
target_include_directories(tarqon_juce_core
  PUBLIC $<TARGET_PROPERTY:CURL::libcurl,INTERFACE_INCLUDE_DIRECTORIES>)

# One configuration for every JUCE object and every source of ours: the same
# options, and every module named available, in both libraries (a module
# header then reads the same in each object).
set(module_available_definitions)
foreach(module IN LISTS TARQON_JUCE_CORE_MODULES TARQON_JUCE_GUI_MODULES)
  list(APPEND module_available_definitions JUCE_MODULE_AVAILABLE_${module}=1)
endforeach()
target_compile_definitions(tarqon_juce_core
  PUBLIC
    ${module_available_definitions}
    JUCE_STANDALONE_APPLICATION=1
    JUCE_GLOBAL_MODULE_SETTINGS_INCLUDED=1
    JUCE_MODAL_LOOPS_PERMITTED=1
    JUCE_USE_CURL=1
    JUCE_LOAD_CURL_SYMBOLS_LAZILY=1
    JUCE_WEB_BROWSER=0
    JUCE_USE_FLAC=0
    JUCE_USE_OGGVORBIS=0
    JUCE_USE_MP3AUDIOFORMAT=0
    JUCE_DISPLAY_SPLASH_SCREEN=0
    JUCE_STRICT_REFCOUNTEDPOINTER=1
    JUCE_APPLICATION_NAME_STRING="Tarqon-Edit III"
    JUCE_APPLICATION_VERSION_STRING="${PROJECT_VERSION}")

# The modules' include folders and definitions without their sources: a
# target that links a JUCE module target would compile the module again.
target_include_directories(tarqon_juce_core
  INTERFACE $<TARGET_PROPERTY:tarqon_juce_core,INCLUDE_DIRECTORIES>)
target_compile_definitions(tarqon_juce_core
  INTERFACE $<TARGET_PROPERTY:tarqon_juce_core,COMPILE_DEFINITIONS>)

# The GUI modules' own sources only: linking their module targets would bring
# the sources of the modules they depend on, which tarqon_juce_core holds.
set(gui_module_sources)
foreach(module IN LISTS TARQON_JUCE_GUI_MODULES)
  get_target_property(sources juce::${module} INTERFACE_JUCE_MODULE_SOURCES)
  list(APPEND gui_module_sources ${sources})
endforeach()
add_library(tarqon_juce_gui STATIC ${gui_module_sources})
target_link_libraries(tarqon_juce_gui PUBLIC tarqon_juce_core)

add_library(tarqon_juce INTERFACE)
target_link_libraries(tarqon_juce INTERFACE tarqon_juce_gui tarqon_juce_core)

set_target_properties(tarqon_juce_core tarqon_juce_gui PROPERTIES POSITION_INDEPENDENT_CODE TRUE)

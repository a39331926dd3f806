# Sanitizer builds apply to every target, JUCE included, so that
# ThreadSanitizer sees all the locks.
# UBSan's checks stay recoverable: the runtime honours its suppression file
# (tests/sanitizers/ubsan.supp) only for recoverable checks, and halts on the
# first report that is not suppressed through UBSAN_OPTIONS=halt_on_error=1
# (scripts/sanitizer-options).
if(TARQON_SANITIZE STREQUAL "address")
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined)
elseif(TARQON_SANITIZE STREQUAL "thread")
  add_compile_options(-fsanitize=thread -fno-omit-frame-pointer)
  add_link_options(-fsanitize=thread)
elseif(NOT TARQON_SANITIZE STREQUAL "")
  message(FATAL_ERROR "TARQON_SANITIZE must be empty, 'address' or 'thread'")
endif()

# The fuzz build instruments every library (JUCE included) for coverage and
# with ASan and UBSan, so that the fuzzer sees and checks the code under test;
# the fuzz targets themselves add the libFuzzer main.
if(TARQON_BUILD_FUZZ)
  add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined)
endif()

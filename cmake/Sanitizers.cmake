# Sanitizer builds apply to every target, JUCE included, so that
# ThreadSanitizer sees all the locks.
if(TARQON_SANITIZE STREQUAL "address")
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
elseif(TARQON_SANITIZE STREQUAL "thread")
  add_compile_options(-fsanitize=thread -fno-omit-frame-pointer)
  add_link_options(-fsanitize=thread)
elseif(NOT TARQON_SANITIZE STREQUAL "")
  message(FATAL_ERROR "TARQON_SANITIZE must be empty, 'address' or 'thread'")
endif()

// Found before JUCE's own header when tarqon_device's sources compile: the
// device path links without any window, so none of its files may include a
// GUI module (see CMakeLists.txt).
#error "The device path (tarqon_device) includes no JUCE GUI module."

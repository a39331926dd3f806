#pragma once

#include "app/StartupPreload.h"

#include <memory>

namespace testsupport
{
// A start-up preload for a test's application: the program's own preload
// reads the linked archive once per test process (on first use), and every
// call hands out a preload holding copies of what it read, so that each
// test's start-up takes the path the program takes without reading and
// decoding the same archive again. The copies share the decoded images
// and typefaces, which nothing changes once made.
std::unique_ptr<StartupPreload> copiedStartupPreload();
// The linked archive that preload read, opened once per test process and
// read-only: the start-ups of a process read what else they need from it.
// Null when the program has no archive.
juce::ZipFile* startupArchive();
}

#pragma once

// The one call that gives a file a second name only when that name is free
// (POSIX link()). Every such step in the program goes through it, so that the
// tests can put in one that refuses, as file systems without hard links do
// (FAT, exFAT, many network shares), and see that each caller has another
// way to take the name.
namespace filenames
{
using HardLinkCall = int (*) (const char* existing, const char* newName);

// Puts in the call; nullptr restores link(). The previous one is returned.
HardLinkCall setHardLinkCall (HardLinkCall call);

// Links `newName` to `existing` through the current call: 0 when done, else
// -1 with errno set (EEXIST when the name is taken).
int makeHardLink (const char* existing, const char* newName);
}

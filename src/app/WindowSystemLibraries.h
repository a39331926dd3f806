#pragma once

// The libraries of the window system, which the framework loads as it sets
// its window system up, loaded ahead of that. The program's entry point
// loads them before it begins its reading-ahead workers: loaded later, while
// those workers fill memory, the same loading took two to three times as
// long, on the message thread's way to the first window. Does nothing where
// the framework's window system needs no library loaded at run time.
namespace WindowSystemLibraries
{
void loadAhead();
}

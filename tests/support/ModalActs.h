#pragma once

// Acting inside a modal loop, as a test's scripted person does: a callback
// that runs from the message loop while a window, box or sheet is modal
// (the updater's window, a sheet, a notice) and is meant to answer or close
// it. A callback that fails (an ASSERT returns from it, an EXPECT fails
// before it returns) would otherwise leave the modal loop running, and the
// test would wait in it until CTest's time-out: here the modal component is
// closed then, so the loop ends and the test fails in seconds.

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace testsupport
{
// The return value a modal loop ends with when a test's callback failed
// inside it or left it open.
constexpr int modalClosedByTest = -99;

// Closes the component's modal loop, and those of any modal components
// opened over it (whose loops run inside its own).
void closeModalLoop (juce::Component& modal);

// Closes every modal loop that is open, from the top: what the test
// program does on the message thread when any failure is recorded while a
// modal component is up (support/TestMain.cpp), so that a callback that
// fails inside a loop no helper watches ends the loop all the same. Returns
// how many it closed.
int closeModalLoopsAfterFailure();

struct ModalActOptions
{
    // Whether the callback may leave the component open when it succeeds:
    // a sheet's step may type into the sheet and leave it up, or press a
    // button whose click arrives later. When not (a callback that is the
    // whole visit of a window), the component must close within
    // leftOpenMs after the callback returned, or the test fails and it is
    // closed.
    bool mayStayOpen = true;
    int leftOpenMs = 10000;
};

// Runs act on the modal component from inside its loop. The failures act
// records are seen as they happen (and reported as usual, with their files
// and lines, once act returns); if there is any, the component's loop is
// closed. Returns whether act recorded no failure.
//
// Inside act, HasFatalFailure() does not see act's own failures: write acts
// that return after a failed ASSERT, as the ASSERT macros do.
bool actInModal (juce::Component& modal, const std::function<void()>& act, ModalActOptions options = {});
}

#pragma once

#include <juce_core/juce_core.h>

#include "model/LayoutDocuments.h"

#include <future>
#include <vector>

// The layout documents, read ahead of their use at start-up. Their bytes are
// taken out of the archive on the constructing (message) thread, since an
// archive must not be read from two threads; parsing and validating them (the
// documents hold some 17,000 controls) runs on a worker thread while the
// message thread loads the skin, its images and typefaces. The message thread
// takes the result where start-up hands the documents to the layout model,
// waiting when it is not ready yet, and reports the documents that failed
// there: the messages and the window come in the same order as when each
// document was read in turn. The worker touches nothing but its own bytes and
// the trees it builds.
class StartupReading
{
public:
    explicit StartupReading (juce::ZipFile& archive);
    // Waits for a worker whose result was not taken.
    ~StartupReading();

    // The layout documents in loading order; waits for them. Once only.
    std::vector<LayoutDocuments::ReadDocument> takeLayoutDocuments();

private:
    std::future<std::vector<LayoutDocuments::ReadDocument>> layoutDocuments;

    JUCE_DECLARE_NON_COPYABLE (StartupReading)
};

#pragma once

#include <juce_core/juce_core.h>

#include "model/LayoutDocuments.h"

#include <functional>
#include <future>
#include <optional>
#include <vector>

class EffectLayoutManager;

// The layout documents, read ahead of their use at start-up. Their bytes are
// taken out of the archive on the constructing (message) thread, since an
// archive must not be read from two threads. A worker thread then parses and
// validates them and fills the layout model with the valid ones (the
// documents hold some 17,000 controls) while the message thread loads the
// skin, its images and typefaces, the look-and-feel, settings and texts.
//
// The layout model belongs to the worker from construction until
// waitForModel() or reportLayoutFailures() has waited for it: nothing on the
// message thread reads or changes the model in between, and the wait hands
// it back. The documents that failed are reported by reportLayoutFailures(),
// in loading order, as start-up reported them when it read each document in
// turn; start-up calls it before the main window is shown, so the messages
// still come before the main window.
class StartupReading
{
public:
    // Without a model nothing is read.
    StartupReading (juce::ZipFile& archive, EffectLayoutManager* layoutModel);
    // The same with documents read elsewhere (a start-up preload): the
    // worker takes them from takePrepared, then takes the content of the
    // model they were handed to, or else fills the model from them.
    StartupReading (std::function<LayoutDocuments::PreparedLayouts()> takePrepared, EffectLayoutManager* layoutModel);
    // Waits for the worker when its result was not taken.
    ~StartupReading();

    // Waits until the model is filled and hands it back, showing nothing:
    // for the first reader of the model, which may come before the report.
    void waitForModel();

    // Waits until the model is filled, then shows the message of each
    // document that failed. Once only; returns the number of documents the
    // model received.
    int reportLayoutFailures();

private:
    struct Result
    {
        int loaded = 0;
        std::vector<LayoutDocuments::ReadDocument> documents;
    };
    std::future<Result> layouts;
    // What the wait took, until it is reported.
    std::optional<Result> taken;

    JUCE_DECLARE_NON_COPYABLE (StartupReading)
};

#include <gtest/gtest.h>

#include "app/StartupPreload.h"
#include "app/StartupReading.h"
#include "model/EffectLayoutManager.h"
#include "model/K3EffectLayoutManager.h"
#include "platform/EmbeddedArchives.h"
#include "platform/UserPrompts.h"
#include "support/TestSupport.h"

// The file's names stay apart from those of the other test files that
// the unity build compiles with it.
namespace startupreadingtest
{
namespace
{
int countDocumentsValid (const std::vector<LayoutDocuments::ReadDocument>& documents)
{
    int valid = 0;
    for (const auto& document : documents)
        valid += document.valid ? 1 : 0;
    return valid;
}

// The layout documents of the embedded archive, as a preload reads them.
std::vector<LayoutDocuments::ReadDocument> archiveLayoutDocuments()
{
    auto preload = StartupPreload::beginSkinDocument (EmbeddedArchives::openAppArchive());
    if (preload == nullptr)
        return {};
    preload->beginResources();
    return preload->takeLayoutDocuments();
}
}

// The program's start fills the layout model on the preload's worker, into a
// model of its own; start-up's model takes that content over.
TEST (StartupReading, APreloadFillsTheLayoutModelAheadAndStartUpTakesItOver)
{
    auto preload = StartupPreload::beginSkinDocument (EmbeddedArchives::openAppArchive());
    ASSERT_NE (preload, nullptr);
    preload->fillLayoutModelAhead ([] { return std::make_unique<K3EffectLayoutManager>(); });
    preload->beginResources();

    // The documents went to the model made ahead: their trees are gone.
    auto prepared = preload->takePreparedLayouts();
    ASSERT_NE (prepared.model, nullptr);
    EXPECT_EQ (prepared.loaded, 5);
    EXPECT_EQ (countDocumentsValid (prepared.documents), 5);
    for (const auto& document : prepared.documents)
        EXPECT_EQ (document.root, nullptr);
    const auto* filledAhead = prepared.model.get();
    const auto layoutsAhead = filledAhead->getNumLayouts();

    K3EffectLayoutManager model;
    StartupReading reading ([&prepared] { return std::move (prepared); }, &model);
    EXPECT_EQ (reading.reportLayoutFailures(), 5);
    EXPECT_EQ (model.getNumLayouts(), layoutsAhead);

    // As filled from the documents directly.
    K3EffectLayoutManager direct;
    auto archive = EmbeddedArchives::openAppArchive();
    ASSERT_NE (archive, nullptr);
    EXPECT_EQ (LayoutDocuments::loadInto (direct, *archive), 5);
    EXPECT_GT (model.getNumLayouts(), 0);
    EXPECT_EQ (model.getNumLayouts(), direct.getNumLayouts());
    EXPECT_EQ (model.getModifierAssignments().size(), direct.getModifierAssignments().size());
    EXPECT_EQ (model.getLayoutNames().size(), direct.getLayoutNames().size());
    for (int i = 0; i < direct.getNumLayouts(); ++i)
    {
        const auto* expected = direct.getLayout (i);
        const auto* layout = model.findLayoutForType (expected->blockType);
        ASSERT_NE (layout, nullptr) << expected->name;
        EXPECT_EQ (layout->variants.size(), expected->variants.size()) << expected->name;
    }
    preload.reset();
}

// Without a model made ahead (a preload's results copied, as the tests'
// start-ups take them), start-up fills its own model from the documents.
TEST (StartupReading, DocumentsWithoutAModelFillStartUpsModel)
{
    auto documents = archiveLayoutDocuments();
    ASSERT_EQ (countDocumentsValid (documents), 5);
    auto copied = StartupPreload::fromResults (nullptr, {}, std::move (documents));

    K3EffectLayoutManager model;
    StartupReading reading ([&copied] { return copied->takePreparedLayouts(); }, &model);
    EXPECT_EQ (reading.reportLayoutFailures(), 5);
    EXPECT_GT (model.getNumLayouts(), 0);
}

// The window's first reader of the model takes it back before start-up
// reports: that wait shows nothing, and the report still shows each failed
// document once, with the number the model received.
TEST (StartupReading, WaitingForTheModelShowsNothingAndTheReportFollowsOnce)
{
    auto documents = archiveLayoutDocuments();
    ASSERT_EQ (countDocumentsValid (documents), 5);
    LayoutDocuments::ReadDocument failed;
    failed.entryName = "__broken_layout.xml";
    failed.failure = "Invalid application name.";
    documents.push_back (std::move (failed));
    auto copied = StartupPreload::fromResults (nullptr, {}, std::move (documents));

    ScriptedUserPrompts prompts;
    ScopedUserPrompts scope (prompts);
    K3EffectLayoutManager model;
    StartupReading reading ([&copied] { return copied->takePreparedLayouts(); }, &model);

    reading.waitForModel();
    EXPECT_GT (model.getNumLayouts(), 0);
    EXPECT_TRUE (prompts.getShownTexts().isEmpty());
    reading.waitForModel();

    EXPECT_EQ (reading.reportLayoutFailures(), 5);
    EXPECT_EQ (prompts.getShownTexts(), juce::StringArray ("There was an error while trying to load the effect layouts: "
                                                           "__broken_layout.xml: Invalid application name."));
    EXPECT_EQ (reading.reportLayoutFailures(), 0);
    EXPECT_EQ (prompts.getShownTexts().size(), 1);
}
}

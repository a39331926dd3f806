// The preset exchange window in the running application, connected to the
// simulated unit, searching the simulated exchange: opening through
// Tarqon-Change, searching and paging, loading into the edit buffer,
// storing to a slot, saving to a file, the refused downloads, and the
// window's life with the connection and across runs.
#include "ConnectedUnitFixture.h"

#include "app/MainContentComponent.h"
#include "device/link/PresetDumpMessages.h"
#include "model/EffectIdentifiers.h"
#include "online/TarqonChangeDetailsComponent.h"
#include "online/TarqonChangeWindow.h"
#include "sim/SimPresetExchange.h"
#include "sim/SimPresetGenerator.h"
#include "support/ActingPrompts.h"
#include "support/BoundPromptWalks.h"
#include "support/AbandonedRequestTable.h"
#include "support/Snapshot.h"
#include "widgets/PickerWindow.h"
#include "widgets/QVLPaginationComponent.h"
#include "widgets/QVLPaintedButton.h"
#include "widgets/QVLWindowSplitter.h"
#include "widgets/QvlScrollableListCtrl.h"

namespace presetexchangewindowtest
{
using apptest::ConnectedUnitFixture;
using Special = SimPresetExchange::Special;

namespace
{
class PresetExchangeWindowTest : public ConnectedUnitFixture
{
protected:
    void SetUp() override
    {
        ConnectedUnitFixture::SetUp();
        exchange = std::make_unique<SimPresetExchange>();
        PresetExchangeClient::pinBaseUrl (exchange->getBaseUrl());
    }

    void TearDown() override
    {
        ConnectedUnitFixture::TearDown();
        PresetExchangeClient::pinBaseUrl (std::nullopt);
        exchange.reset();
    }

    TarqonChangeWindow& exchangeWindow() { return *window().getContent()->getTarqonChangeWindow(); }
    TarqonChangeDlg& dialog() { return exchangeWindow().getDialog(); }

    bool waitForResults() { return testsupport::pumpUntil ([&] { return ! dialog().isSearching(); }, 20000); }

    // Every name cached, 1310, and the first page shown.
    void openWindow()
    {
        refreshNames();
        target().performFromMenu (1310);
        ASSERT_TRUE (exchangeWindow().isVisible());
        ASSERT_TRUE (waitForResults());
    }

    void searchFor (const juce::String& text, bool irs = false)
    {
        dialog().getSearchField()->setText (text, false);
        // A change of kind searches at once.
        if (irs != dialog().getIrsToggle()->getToggleState())
            (irs ? dialog().getIrsToggle() : dialog().getPresetsToggle())->triggerClick();
        else
            dialog().search (1);
        testsupport::pumpPending();
        ASSERT_TRUE (waitForResults());
    }

    // Searches the item by its name and selects it.
    void choose (const juce::String& id, bool ir = false)
    {
        searchFor (exchange->getName (id), ir);
        const auto& items = dialog().getItems();
        for (int i = 0; i < (int) items.size(); ++i)
        {
            if (items[(size_t) i].id == id)
            {
                dialog().selectItem (i);
                return;
            }
        }
        FAIL() << "item " << id << " not found";
    }

    bool waitUntilNotBusy() { return testsupport::pumpUntil ([&] { return ! dialog().isBusy(); }, 20000); }

    juce::String editBufferName()
    {
        return unit->withState ([] (SimUnitState& s) { return s.getEditBuffer().name; });
    }

    std::vector<uint16_t> storedImage (int slot)
    {
        return unit->withState ([slot] (SimUnitState& s) { return s.getStoredPreset (slot).getImage(); });
    }

    // The image the exchange's file of a plain preset holds.
    std::vector<uint16_t> generatedImage (const juce::String& id)
    {
        // Plain presets are the generator's non-empty slots from 1 on, in order.
        const SimPresetGenerator generator;
        const auto name = exchange->getName (id);
        for (int slot = 1; slot < 512; ++slot)
            if (! generator.isEmptySlot (slot) && generator.nameOf (slot) == name)
                return generator.make (slot).getImage();
        ADD_FAILURE() << "no generated preset named " << name;
        return {};
    }

    juce::StringArray warnings()
    {
        juce::StringArray texts;
        for (const auto& shown : prompts.getShown())
            if (shown.kind == ScriptedUserPrompts::Kind::messageAsync || shown.kind == ScriptedUserPrompts::Kind::message)
                texts.add (shown.text);
        return texts;
    }

    std::unique_ptr<SimPresetExchange> exchange;
};
}

//==============================================================================
TEST_F (PresetExchangeWindowTest, TarqonChangeOpensTheWindowForTheUnitAndItsSlotPickerCountsFromTheOffset)
{
    connectIdleWithDisplayOffset (1);
    prompts.clearShown();
    openWindow();

    EXPECT_FALSE (promptTexts().contains ("Coming soon."));
    EXPECT_EQ (dialog().getAcceptedModels(), juce::Array<int> ({ 16, 17, 18 }));
    EXPECT_EQ (dialog().getPresetNumberOffset(), 1);
    EXPECT_TRUE (exchangeWindow().isMarkedConnected());
    EXPECT_EQ (dialog().getItems().size(), 25u);
    EXPECT_EQ (exchangeWindow().getName(), "Tarqon-Change");

    choose (exchange->getPresetId (16));
    dialog().storeSelected();
    auto* picker = dialog().getPicker();
    ASSERT_TRUE (picker->isVisible());
    const auto* first = picker->getList()->getItemAt (0);
    const auto* sixth = picker->getList()->getItemAt (5);
    ASSERT_TRUE (first != nullptr && sixth != nullptr);
    EXPECT_EQ (first->number.trim(), "001");
    EXPECT_EQ (sixth->number.trim(), "006");
    EXPECT_EQ (sixth->name, unit->withState ([] (SimUnitState& s) { return s.getStoredPresetName (5); }));
    EXPECT_EQ (picker->getList()->getNumCellsWithText(), 512);
    testsupport::takeSnapshot (dialog(), "tarqon-change-slot-picker", testsupport::darkBackground);

    // Closed without a pick: nothing is asked, nothing downloaded.
    picker->requestClose();
    ASSERT_TRUE (testsupport::pumpUntil ([&] { return ! picker->isVisible(); }));
    EXPECT_EQ (exchange->getTotalDownloadReports(), 0);
}

TEST_F (PresetExchangeWindowTest, WithNamesMissingTheNamesAreReadFirstAndTheWindowOpensWhenTheyHaveCome)
{
    connectIdle();
    manager()->clearPresetNames();
    target().performFromMenu (1310);
    EXPECT_FALSE (exchangeWindow().isVisible());
    EXPECT_TRUE (manager()->getOperation (OperationId::refreshPresetNames).isRunning());

    ASSERT_TRUE (testsupport::pumpUntil ([&] { return exchangeWindow().isVisible(); }, 60000));
    EXPECT_EQ (cachedNameCount(), 512);
    ASSERT_TRUE (waitForResults());
    EXPECT_EQ (dialog().getItems().size(), 25u);
}

TEST_F (PresetExchangeWindowTest, SearchesCarryTheQueryAndPagesFollowTheTotal)
{
    connectIdle();
    openWindow();

    exchange->getServer().clearLog();
    searchFor ("Lead & Rhythm");
    auto log = exchange->getServer().getLog();
    ASSERT_EQ (log.size(), 1u);
    EXPECT_EQ (log[0].field ("query"), "Lead & Rhythm");
    EXPECT_EQ (log[0].field ("kind"), "preset");
    EXPECT_EQ (log[0].field ("model"), "16");
    EXPECT_EQ (log[0].field ("page"), "1");
    EXPECT_EQ (log[0].field ("page_size"), "25");

    // Every preset: 67 in pages of 25.
    searchFor ({});
    auto* bar = dialog().getPagination();
    EXPECT_TRUE (bar->isVisible());
    EXPECT_EQ (bar->getPageCount(), 3);
    EXPECT_EQ (dialog().getStatusText(), "67 presets, page 1 of 3");

    exchange->getServer().clearLog();
    bar->getNextButton()->triggerClick();
    ASSERT_TRUE (testsupport::pumpUntil ([&] { return exchange->getServer().getRequestCount() > 0 && ! dialog().isSearching(); }, 20000));
    log = exchange->getServer().getLog();
    ASSERT_EQ (log.size(), 1u);
    EXPECT_EQ (log[0].field ("page"), "2");
    EXPECT_EQ (dialog().getCurrentPage(), 2);
    EXPECT_EQ (bar->getCurrentPage(), 2);
    EXPECT_EQ (dialog().getList()->getItemAt (0)->number.trim(), "26");

    // The IRs toggle asks for IRs.
    exchange->getServer().clearLog();
    searchFor ({}, true);
    log = exchange->getServer().getLog();
    ASSERT_EQ (log.size(), 1u);
    EXPECT_EQ (log[0].field ("kind"), "ir");
    EXPECT_EQ (dialog().getItems().size(), 6u);
    EXPECT_FALSE (bar->isVisible());

    // A failing exchange and an unreachable one: the reason in the list area.
    exchange->setSearchFailing (true);
    searchFor ("anything");
    EXPECT_TRUE (dialog().getItems().empty());
    EXPECT_EQ (dialog().getListMessage(), "The preset exchange answered with HTTP status 500.");

    juce::String deadUrl;
    {
        SimWebServer gone;
        deadUrl = gone.getBaseUrl();
    }
    PresetExchangeClient::pinBaseUrl (deadUrl);
    exchangeWindow().closeButtonPressed();
    target().performFromMenu (1310);
    ASSERT_TRUE (waitForResults());
    EXPECT_TRUE (dialog().getListMessage().startsWith ("The preset exchange cannot be reached.")) << dialog().getListMessage();
}

TEST_F (PresetExchangeWindowTest, LoadSendsThePresetToTheEditBufferAndCountsTheDownloadOnce)
{
    connectIdle();
    openWindow();
    const auto id = exchange->getPresetId (16);
    choose (id);
    ASSERT_TRUE (dialog().getLoadButton()->isEnabled());

    prompts.clearShown();
    dialog().getLoadButton()->triggerClick();
    ASSERT_TRUE (testsupport::pumpUntil ([&] { return editBufferName() == exchange->getName (id); }, 30000));
    waitIdle();
    EXPECT_TRUE (warnings().isEmpty()) << warnings().joinIntoString ("\n");
    EXPECT_EQ (unit->withState ([] (SimUnitState& s) { return s.getEditBuffer().getImage(); }), generatedImage (id));
    // Counted by a request of its own, which may still be on its way.
    EXPECT_TRUE (testsupport::pumpUntil ([&] { return exchange->getDownloadReports (id) >= 1; }, 30000));
    EXPECT_EQ (exchange->getDownloadReports (id), 1);
    EXPECT_EQ (exchange->getTotalDownloadReports(), 1);
}

TEST_F (PresetExchangeWindowTest, AModel17ItemTakesTheImportPathsWay)
{
    connectIdle();
    openWindow();
    const auto id = exchange->getPresetId (17);
    choose (id);

    // With the translator: the window's Load ends as File > Import of the
    // same file ends. (The simulated exchange's sibling-model files hold the
    // simulated unit's own blocks, which the translator does not take: both
    // refuse them alike, and the edit buffer stays.)
    const auto importOutcome = [&] (const std::function<void()>& load) {
        const auto image = unit->withState ([] (SimUnitState& s) { return s.getEditBuffer().getImage(); });
        prompts.clearShown();
        load();
        EXPECT_TRUE (testsupport::pumpUntil ([&] {
            return ! warnings().isEmpty()
                   || unit->withState ([] (SimUnitState& s) { return s.getEditBuffer().getImage(); }) != image;
        }, 30000));
        waitIdle();
        return std::make_pair (warnings(), editBufferName());
    };
    const auto viaWindow = importOutcome ([&] { dialog().loadSelected(); });
    const auto file = root().getChildFile ("exchange-17.syx");
    ASSERT_TRUE (file.replaceWithData (exchange->getFile (id).getData(), exchange->getFile (id).getSize()));
    const auto viaImport = importOutcome ([&] { target().openFile (file.getFullPathName(), false); });
    EXPECT_EQ (viaWindow.first, viaImport.first);
    EXPECT_EQ (viaWindow.second, viaImport.second);

    // Without a translator the import path refuses it with its own words.
    manager()->setPresetConverter (nullptr);
    const auto before = unit->withState ([] (SimUnitState& s) { return s.getEditBuffer().getImage(); });
    unit->clearLog();
    prompts.clearShown();
    dialog().loadSelected();
    ASSERT_TRUE (testsupport::pumpUntil ([&] { return ! warnings().isEmpty(); }, 30000));
    waitIdle();
    EXPECT_EQ (warnings(), juce::StringArray ("Import Preset Error: Unable to convert preset data."));
    EXPECT_EQ (unit->countReceived (PresetDump::headerFunction), 0);
    EXPECT_EQ (unit->withState ([] (SimUnitState& s) { return s.getEditBuffer().getImage(); }), before);
}

TEST_F (PresetExchangeWindowTest, StoreToSlotAsksNamingTheSlotAndWritesItOnlyOnOk)
{
    connectIdle();
    openWindow();
    const auto id = exchange->getPresetId (16);
    const auto slotName = unit->withState ([] (SimUnitState& s) { return s.getStoredPresetName (5); });
    const auto before = storedImage (5);

    // Cancel: nothing downloaded, nothing sent.
    choose (id);
    unit->clearLog();
    prompts.clearShown();
    prompts.answerOkCancel (false);
    dialog().storeSelected();
    dialog().getPicker()->setResultPicked ({ 5 });
    ASSERT_TRUE (testsupport::pumpUntil ([&] { return prompts.getNumPendingAnswers() == 0; }));
    runTicks (5);
    ASSERT_EQ (prompts.getShown().size(), 1u);
    const auto question = prompts.getShown()[0];
    EXPECT_EQ (question.kind, ScriptedUserPrompts::Kind::okCancel);
    EXPECT_EQ (question.title, "Store to Slot");
    EXPECT_EQ (question.text, "Store \"" + exchange->getName (id) + "\" to preset 005?\n\nThe preset \"" + slotName
                                  + "\" in that slot will be replaced.");
    EXPECT_FALSE (dialog().getPicker()->isVisible());
    EXPECT_EQ (exchange->getTotalDownloadReports(), 0);
    EXPECT_EQ (unit->countReceived (PresetDump::headerFunction), 0);
    EXPECT_EQ (storedImage (5), before);

    // OK: slot 5 holds the preset, read back as it was sent.
    prompts.answerOkCancel (true);
    dialog().storeSelected();
    dialog().getPicker()->setResultPicked ({ 5 });
    ASSERT_TRUE (testsupport::pumpUntil ([&] { return storedImage (5) != before; }, 30000));
    waitIdle();
    EXPECT_EQ (storedImage (5), generatedImage (id));
    EXPECT_EQ (unit->withState ([] (SimUnitState& s) { return s.getStoredPresetName (5); }), exchange->getName (id));
    // Counted by a request of its own, which may still be on its way.
    EXPECT_TRUE (testsupport::pumpUntil ([&] { return exchange->getDownloadReports (id) >= 1; }, 30000));
    EXPECT_EQ (exchange->getDownloadReports (id), 1);
    EXPECT_TRUE (warnings().isEmpty()) << warnings().joinIntoString ("\n");
}

TEST_F (PresetExchangeWindowTest, SaveToFileWritesTheSameBytesAndAFailedWriteKeepsTheOldFile)
{
    connectIdle();
    openWindow();
    const auto id = exchange->getPresetId (18);
    choose (id);

    const auto target = root().getChildFile ("saved").getChildFile ("from exchange.syx");
    ASSERT_TRUE (target.getParentDirectory().createDirectory());
    ASSERT_TRUE (target.replaceWithText ("old bytes"));
    prompts.clearShown();
    prompts.answerFile (target);
    prompts.answerOkCancel (true); // replace it
    dialog().getSaveButton()->triggerClick();
    ASSERT_TRUE (testsupport::pumpUntil ([&] { return target.getSize() > 100; }, 30000));
    ASSERT_TRUE (waitUntilNotBusy());
    juce::MemoryBlock written;
    ASSERT_TRUE (target.loadFileAsData (written));
    EXPECT_EQ (written, exchange->getFile (id));
    // The download is counted by a request of its own, which may still be
    // on its way when the file is written.
    EXPECT_TRUE (testsupport::pumpUntil ([&] { return exchange->getDownloadReports (id) >= 1; }, 30000));
    EXPECT_EQ (exchange->getDownloadReports (id), 1);
    EXPECT_EQ (target.getParentDirectory().getNumberOfChildFiles (juce::File::findFiles), 1) << "no temporary sibling left";
    // The chooser offered the item's name in the last folder.
    ASSERT_FALSE (prompts.getShown().empty());
    EXPECT_EQ (prompts.getShown()[0].kind, ScriptedUserPrompts::Kind::saveFile);
    EXPECT_EQ (prompts.getShown()[0].initial.getFileName(), exchange->getName (id) + ".syx");

    // A file that cannot be replaced stays as it was, and the user is told.
    const juce::File blocked ("/proc/version");
    const auto old = blocked.loadFileAsString();
    prompts.clearShown();
    prompts.answerFile (blocked);
    dialog().saveSelected();
    ASSERT_TRUE (testsupport::pumpUntil ([&] { return ! warnings().isEmpty(); }, 30000));
    EXPECT_TRUE (warnings()[0].startsWith ("The file could not be written.")) << warnings()[0];
    EXPECT_EQ (blocked.loadFileAsString(), old);
}

// A save to a file needs no unit: the unit going while the chooser is open
// closes the window, and the file is saved all the same, and said so.
TEST_F (PresetExchangeWindowTest, SaveToFileGoesOnWhenTheUnitGoesDuringTheChooser)
{
    connectIdle();
    openWindow();
    const auto id = exchange->getPresetId (18);
    choose (id);

    const auto target = root().getChildFile ("saved").getChildFile ("while unplugged.syx");
    ASSERT_TRUE (target.getParentDirectory().createDirectory());
    prompts.clearShown();
    prompts.answerFile (target);
    {
        testsupport::ActingPrompts acting (prompts);
        acting.actDuringNext (ScriptedUserPrompts::Kind::saveFile, [&] {
            unit->unplug();
            EXPECT_TRUE (pollUntil ([&] { return ! window().isConnected(); }, 30000));
            EXPECT_TRUE (testsupport::pumpUntil ([&] { return ! exchangeWindow().isVisible(); }));
        });
        dialog().saveSelected();
        ASSERT_TRUE (acting.hasActed());
    }
    ASSERT_TRUE (testsupport::pumpUntil ([&] { return target.existsAsFile(); }, 30000));
    ASSERT_TRUE (waitUntilNotBusy());
    juce::MemoryBlock written;
    ASSERT_TRUE (target.loadFileAsData (written));
    EXPECT_EQ (written, exchange->getFile (id));
    ASSERT_TRUE (testsupport::pumpUntil ([&] { return prompts.getShownTexts().contains ("Saved \"while unplugged.syx\"."); }))
        << prompts.getShownTexts().joinIntoString ("|");
}

// "Store to Slot" answered after the unit moved while it asked. The slot
// is the unit's, not the preset's: after another preset, scene or channel
// the preset is stored there, and nothing is said. The unit going (or going
// and coming back, another connection) closes the window: nothing is
// stored, and the user is told so once.
struct StoreMoveCase
{
    const char* name;
    testsupport::Move move;
};

const StoreMoveCase storeMoveCases[] = {
    { "Unplug", testsupport::Move::unplug },
    { "Replug", testsupport::Move::replug },
    { "Preset", testsupport::Move::preset },
    { "PresetCopy", testsupport::Move::presetCopy },
    { "Scene", testsupport::Move::scene },
    { "Channel", testsupport::Move::channel },
};

class StoreToSlotWhileTheUnitMoves : public PresetExchangeWindowTest, public ::testing::WithParamInterface<StoreMoveCase>
{
};

TEST_P (StoreToSlotWhileTheUnitMoves, StoresToTheSlotAskedOrNothingAndSaysSo)
{
    using testsupport::Move;
    const auto& c = GetParam();
    const bool placeGone = c.move == Move::unplug || c.move == Move::replug;
    connectIdle();
    openWindow();
    const auto id = exchange->getPresetId (16);
    const auto before = storedImage (5);
    choose (id);
    prompts.clearShown();
    prompts.answerOkCancel (true);
    {
        testsupport::ActingPrompts acting (prompts);
        acting.actDuringNext (ScriptedUserPrompts::Kind::okCancel, [&] {
            unitMakes (c.move, EffectId::firstAmp);
            if (placeGone)
            {
                EXPECT_TRUE (testsupport::pumpUntil ([&] { return ! exchangeWindow().isVisible(); }));
            }
        });
        dialog().storeSelected();
        dialog().getPicker()->setResultPicked ({ 5 });
        ASSERT_TRUE (testsupport::pumpUntil ([&] { return acting.hasActed(); }));
    }
    runTicks (5);
    if (placeGone)
    {
        EXPECT_EQ (warnings(), juce::StringArray ("The unit went away while the question was open.\nNothing was stored.")) << c.name;
        EXPECT_EQ (exchange->getTotalDownloadReports(), 0) << c.name;
        EXPECT_EQ (storedImage (5), before) << c.name;
        return;
    }
    ASSERT_TRUE (testsupport::pumpUntil ([&] { return storedImage (5) != before; }, 30000)) << c.name;
    waitIdle();
    EXPECT_EQ (storedImage (5), generatedImage (id)) << c.name;
    EXPECT_TRUE (warnings().isEmpty()) << c.name << ": " << warnings().joinIntoString ("\n");
}

INSTANTIATE_TEST_SUITE_P (EveryMove, StoreToSlotWhileTheUnitMoves, ::testing::ValuesIn (storeMoveCases),
                          [] (const ::testing::TestParamInfo<StoreMoveCase>& info) { return std::string (info.param.name); });

TEST_F (PresetExchangeWindowTest, RefusedFilesReachNeitherTheUnitNorAFile)
{
    connectIdle();
    openWindow();
    const std::pair<Special, const char*> cases[] = {
        { Special::corrupt, "The file is not a preset of this unit." },
        { Special::otherMaker, "The file is not a preset of this unit." },
        { Special::wrongChecksum, "The file does not match its SHA-256 checksum." },
        { Special::oversized, "The file is larger than 1 MiB." },
    };
    const auto target = root().getChildFile ("refused.syx");
    for (const auto& [special, message] : cases)
    {
        choose (exchange->getSpecialId (special));
        unit->clearLog();

        prompts.clearShown();
        dialog().loadSelected();
        ASSERT_TRUE (testsupport::pumpUntil ([&] { return ! warnings().isEmpty(); }, 30000)) << message;
        EXPECT_EQ (warnings(), juce::StringArray (message));
        EXPECT_EQ (dialog().getMessageText(), message);

        prompts.clearShown();
        prompts.answerOkCancel (true);
        dialog().storeSelected();
        dialog().getPicker()->setResultPicked ({ 7 });
        ASSERT_TRUE (testsupport::pumpUntil ([&] { return ! warnings().isEmpty(); }, 30000)) << message;
        EXPECT_EQ (warnings(), juce::StringArray (message));

        prompts.clearShown();
        prompts.answerFile (target);
        dialog().saveSelected();
        ASSERT_TRUE (testsupport::pumpUntil ([&] { return ! warnings().isEmpty(); }, 30000)) << message;
        EXPECT_EQ (warnings(), juce::StringArray (message));

        runTicks (5);
        EXPECT_EQ (unit->countReceived (PresetDump::headerFunction), 0) << message;
        EXPECT_FALSE (target.exists()) << message;
    }
    EXPECT_EQ (exchange->getTotalDownloadReports(), 0);
}

TEST_F (PresetExchangeWindowTest, IrsOfferOnlySavingAndOtherModelsCannotBeBroughtIn)
{
    connectIdle();
    openWindow();

    choose (exchange->getIrId(), true);
    EXPECT_FALSE (dialog().getLoadButton()->isVisible());
    EXPECT_FALSE (dialog().getStoreButton()->isVisible());
    EXPECT_TRUE (dialog().getSaveButton()->isEnabled());

    choose (exchange->getSpecialId (Special::otherModel));
    EXPECT_TRUE (dialog().getLoadButton()->isVisible());
    EXPECT_FALSE (dialog().getLoadButton()->isEnabled());
    EXPECT_FALSE (dialog().getStoreButton()->isEnabled());
    EXPECT_FALSE (dialog().getSaveButton()->isEnabled());
    EXPECT_TRUE (dialog().getDetails()->getFieldText ("Note").contains ("cannot be brought into this unit"));
    dialog().loadSelected();
    dialog().storeSelected();
    runTicks (3);
    EXPECT_FALSE (dialog().getPicker()->isVisible());
    EXPECT_FALSE (dialog().isBusy());
}

TEST_F (PresetExchangeWindowTest, UnpluggingTheUnitClosesTheWindowWhosePlaceTheNextRunRestores)
{
    connectIdle();
    openWindow();
    exchangeWindow().setTopLeftPosition (137, 91);
    const auto bounds = exchangeWindow().getBounds();

    unit->unplug();
    ASSERT_TRUE (pollUntil ([&] { return ! window().isConnected(); }, 30000));
    ASSERT_TRUE (testsupport::pumpUntil ([&] { return ! exchangeWindow().isVisible(); }));
    EXPECT_FALSE (exchangeWindow().isMarkedConnected());
    EXPECT_TRUE (settings()->tarqonChangeWindowState.isNotEmpty());

    // The next run: the window is made where it was.
    app->get().shutdown();
    app.reset();
    startApplication();
    EXPECT_EQ (exchangeWindow().getBounds().getTopLeft(), bounds.getTopLeft());
    EXPECT_FALSE (exchangeWindow().isVisible());
}

// The table of the window's abandoned requests, built from the request
// groups the dialog lists, by the four ways of abandoning a request. A
// search, a page or a Load that is superseded or whose window closes ends at
// the exchange at once: the exchange sees its peer go, the next request is
// answered without waiting behind it, and nothing of it reaches the window.
// The pairs that cannot happen check why: the window has no minimise button
// (hiding it is closing it), the exchange has no sign-in (no request of the
// window carries one), a Load or a save cannot be asked for again while it
// waits, and a save to a file is the user's own and outlives the window.
TEST_F (PresetExchangeWindowTest, AnAbandonedSearchPageOrLoadEndsAtTheExchange)
{
    using testsupport::Abandon;
    connectIdle();
    openWindow();
    const auto id = exchange->getPresetId (16);
    choose (id);
    const auto filePath = "/files/" + id + ".syx";
    auto& server = exchange->getServer();

    const auto reopen = [&] {
        if (! exchangeWindow().isVisible())
        {
            target().performFromMenu (1310);
            ASSERT_TRUE (waitForResults());
        }
    };

    // Held at the exchange and abandoned.
    const auto abandonHeld = [&] (const juce::String& path, std::function<void()> start, std::function<void()> abandon) {
        reopen();
        choose (id);
        prompts.clearShown();
        server.clearLog();
        server.script ("GET", path, SimWebServer::Reply::silent());
        start();
        ASSERT_TRUE (server.waitForRequests (1, 15000));

        abandon();
        EXPECT_TRUE (testsupport::pumpUntil ([&] { return server.getPeersGone() >= 1; }, 10000));
        server.clearScripts();
        // The next request is answered at once: the window opened again, or
        // another search.
        if (! exchangeWindow().isVisible())
            reopen();
        else
            searchFor ({});
        EXPECT_FALSE (dialog().isBusy());
        EXPECT_FALSE (dialog().getItems().empty());
        EXPECT_TRUE (dialog().getListMessage().isEmpty()) << dialog().getListMessage();
        EXPECT_TRUE (warnings().isEmpty()) << warnings().joinIntoString ("\n");
        EXPECT_NE (editBufferName(), exchange->getName (id));
    };
    const auto close = [&] { exchangeWindow().closeButtonPressed(); };
    const auto search = [&] { dialog().search (1); };

    // The item's file held at the exchange until the returned gate opens.
    const auto holdFile = [&] {
        auto gate = std::make_shared<juce::WaitableEvent> (true);
        auto reply = SimWebServer::Reply::bytes (200, exchange->getFile (id), "application/octet-stream");
        reply.gate = gate;
        server.script ("GET", filePath, reply);
        return gate;
    };
    const auto saved = root().getChildFile ("saved").getChildFile ("held.syx");
    const auto startSave = [&] {
        saved.deleteFile();
        saved.getParentDirectory().createDirectory();
        prompts.answerFile (saved);
        dialog().saveSelected();
    };
    const auto filesAsked = [&] {
        int n = 0;
        for (const auto& r : server.getLog())
            n += r.path == filePath ? 1 : 0;
        return n;
    };
    // The item chosen in the open window, and the action started with its
    // file held; nullptr when the file was not asked for.
    const auto startWithFileHeld = [&] (std::function<void()> start) -> std::shared_ptr<juce::WaitableEvent> {
        reopen();
        choose (id);
        server.clearLog();
        auto gate = holdFile();
        start();
        if (testsupport::pumpUntil ([&] { return filesAsked() == 1; }, 15000))
            return gate;
        ADD_FAILURE() << "the file was not asked for";
        gate->signal();
        return nullptr;
    };
    // While the file is held, asking again sends nothing: the dialog is busy
    // and its buttons are off. (The window then closes.)
    const auto busyRefusesAnother = [&] (std::function<void()> start, std::function<void()> again) {
        const auto gate = startWithFileHeld (start);
        ASSERT_NE (gate, nullptr);
        EXPECT_TRUE (dialog().isBusy());
        EXPECT_FALSE (dialog().getLoadButton()->isEnabled());
        EXPECT_FALSE (dialog().getSaveButton()->isEnabled());
        again();
        testsupport::pumpPending();
        EXPECT_EQ (filesAsked(), 1);
        // Closed before the file comes, so that a Load brings nothing in.
        close();
        gate->signal();
        EXPECT_TRUE (server.waitForEnded (server.getRequestCount(), 15000));
        server.clearScripts();
    };
    // The window cannot be minimised: its title bar is its own and has the
    // close button only, so hiding it is closing it.
    const auto noHidingButClosing = [&] {
        reopen();
        EXPECT_FALSE (exchangeWindow().isUsingNativeTitleBar());
        EXPECT_EQ (exchangeWindow().getMinimiseButton(), nullptr);
        EXPECT_EQ (exchangeWindow().getMaximiseButton(), nullptr);
        EXPECT_NE (exchangeWindow().getCloseButton(), nullptr);
    };
    // No request of the window carries a sign-in: the exchange has none.
    const auto noSignIn = [&] (std::function<void()> start) {
        reopen();
        choose (id);
        server.clearLog();
        start();
        ASSERT_TRUE (server.waitForRequests (1, 15000));
        ASSERT_TRUE (waitUntilNotBusy());
        ASSERT_TRUE (waitForResults());
        for (const auto& r : server.getLog())
        {
            EXPECT_TRUE (r.authorization().isEmpty()) << r.path;
            EXPECT_TRUE (r.header ("Cookie").isEmpty()) << r.path;
        }
    };

    const std::vector<testsupport::AbandonRow> rows {
        { "search, page", Abandon::superseded, [&] { abandonHeld ("/api/v1/items", search, [&] { searchFor ("a"); }); } },
        { "search, page", Abandon::superseded,
          [&] { abandonHeld ("/api/v1/items", [&] { dialog().search (2); }, [&] { dialog().search (3); }); } },
        { "search, page", Abandon::closed, [&] { abandonHeld ("/api/v1/items", search, close); } },
        { "search, page", Abandon::closed, [&] { abandonHeld ("/api/v1/items", [&] { dialog().search (2); }, close); } },
        { "search, page", Abandon::hidden, noHidingButClosing },
        { "search, page", Abandon::signedOut, [&] { noSignIn ([&] { dialog().search (2); }); } },
        { "load, store", Abandon::closed, [&] { abandonHeld (filePath, [&] { dialog().loadSelected(); }, close); } },
        { "load, store", Abandon::superseded,
          [&] { busyRefusesAnother ([&] { dialog().loadSelected(); }, [&] { dialog().loadSelected(); }); } },
        { "load, store", Abandon::hidden, noHidingButClosing },
        { "load, store", Abandon::signedOut, [&] { noSignIn ([&] { dialog().loadSelected(); }); } },
        { "save to file", Abandon::superseded, [&] { busyRefusesAnother (startSave, [&] { dialog().saveSelected(); }); } },
        // A save to a file needs no unit and goes on when the window closes
        // (closing withdraws it from nothing): the file is written.
        { "save to file", Abandon::closed, [&] {
             const auto gate = startWithFileHeld (startSave);
             ASSERT_NE (gate, nullptr);
             close();
             gate->signal();
             EXPECT_TRUE (testsupport::pumpUntil ([&] { return saved.getSize() > 0; }, 15000));
             juce::MemoryBlock written;
             EXPECT_TRUE (saved.loadFileAsData (written));
             EXPECT_EQ (written, exchange->getFile (id));
             server.clearScripts();
         } },
        { "save to file", Abandon::hidden, noHidingButClosing },
        { "save to file", Abandon::signedOut, [&] { noSignIn (startSave); } },
    };
    testsupport::runAbandonTable (testsupport::kindsOf (dialog().getRequestGroups()), rows);
}

TEST_F (PresetExchangeWindowTest, SnapshotsShowTheResultsTheDetailsAndTheSplitter)
{
    connectIdle();
    openWindow();
    choose (exchange->getPresetId (16));
    searchFor ({});
    dialog().selectItem (2);
    ASSERT_TRUE (dialog().getPagination()->isVisible());
    testsupport::pumpPending();

    auto& dlg = dialog();
    for (const double scale : { 1.0, 1.5 })
    {
        dlg.setScaleFactor (scale, true);
        juce::Component holder;
        holder.setSize (juce::roundToInt (TarqonChangeDlg::designWidth * scale), juce::roundToInt (TarqonChangeDlg::designHeight * scale));
        auto* parent = dlg.getParentComponent();
        holder.addAndMakeVisible (dlg);
        const auto shot = testsupport::takeSnapshot (holder, scale == 1.0 ? "tarqon-change-1_0" : "tarqon-change-1_5",
                                                     testsupport::darkBackground);
        parent->addAndMakeVisible (dlg);

        const auto at = [scale] (int x, int y) { return juce::Point<int> (juce::roundToInt (x * scale), juce::roundToInt (y * scale)); };
        // The details panel's fill, right of its fields.
        const auto panel = at (1000, 560);
        EXPECT_TRUE (shot.hasColourAt (panel.x, panel.y, juce::Colour (0xff2a2b30))) << scale;
        // The selected row (the third) carries the accent on its left edge.
        const auto rowTop = at (20, 110 + 2 * 28);
        const juce::Rectangle<int> row (rowTop.x, rowTop.y, juce::roundToInt (40 * scale), juce::roundToInt (28 * scale));
        EXPECT_GT (shot.countPixels (row, juce::Colour (0xff4fa3ff), 12), juce::roundToInt (20 * scale)) << scale;
        // The Presets toggle is on, the IRs toggle off.
        const auto presetsOn = at (596, 90);
        const auto irsOff = at (700, 90);
        EXPECT_TRUE (shot.hasColourAt (presetsOn.x, presetsOn.y, juce::Colour (0xff2d5f94))) << scale;
        EXPECT_TRUE (shot.hasColourAt (irsOff.x, irsOff.y, juce::Colour (0xff34363c))) << scale;
        // The splitter's handle between the panes.
        auto* split = dlg.getSplitter();
        const auto handle = at (split->getBounds().getCentreX(), split->getBounds().getCentreY());
        EXPECT_FALSE (testsupport::coloursMatch (shot.pixelAt (handle.x, handle.y), juce::Colour (0xff2a2b30), 4)) << scale;
    }
    dlg.setScaleFactor (1.0, true);
    EXPECT_EQ (dlg.getDetails()->getFieldText ("Name"), dlg.getItems()[2].name);
    EXPECT_EQ (dlg.getDetails()->getFieldText ("Author"), dlg.getItems()[2].author);
}
}

// The prompts this file walks in cases of their own.
std::vector<testsupport::NamedPromptWalk> testsupport::exchangePromptWalks()
{
    std::vector<NamedPromptWalk> walks {
        { BoundPrompt::exchangeSaveChooser, Move::unplug, "PresetExchangeWindowTest.SaveToFileGoesOnWhenTheUnitGoesDuringTheChooser" },
    };
    for (const auto& c : presetexchangewindowtest::storeMoveCases)
        walks.push_back ({ BoundPrompt::exchangeStoreQuestion, c.move,
                           caseName ("EveryMove/StoreToSlotWhileTheUnitMoves.StoresToTheSlotAskedOrNothingAndSaysSo/", c.name) });
    return walks;
}

#include "widgets/PickerFixture.h"

#include "platform/EmbeddedArchives.h"
#include "skin/K3SkinManager.h"
#include "widgets/QvlLookAndFeel.h"
#include "widgets/ScrollableListCell.h"

namespace pickertest
{
bool ResultListener::waitFor (int more)
{
    const int target = seen + more;
    const bool arrived = testsupport::pumpUntil ([&] { return count >= target; });
    seen = count;
    return arrived;
}

int ResultListener::settle()
{
    for (int i = 0; i < 3; ++i)
        testsupport::pumpPending();
    const int arrived = count - seen;
    seen = count;
    return arrived;
}

PickerItemList numberedItems (int count, bool zeroBased)
{
    PickerItemList list;
    for (int i = 0; i < count; ++i)
    {
        auto* item = list.items.add (new SLC_ITEM());
        item->id = i;
        item->number = "  " + juce::String (zeroBased ? i : i + 1).paddedLeft ('0', 3) + "  ";
        item->numberJustification = juce::Justification::centred;
        item->name = "Preset " + juce::String (i + 1);
    }
    return list;
}

juce::Array<PickerBank> banksOf (int count, int size)
{
    juce::Array<PickerBank> banks;
    for (int first = 0, b = 0; first < count; first += size, ++b)
        banks.add ({ "Bank " + juce::String::charToString ((juce::juce_wchar) ('A' + b)), juce::jmin (size, count - first) });
    return banks;
}

//==============================================================================
void PickerFixture::SetUp()
{
    TempHomeTest::SetUp();
    scopedClock = std::make_unique<ScopedProgramClock> (clock);
    scopedPrompts = std::make_unique<ScopedUserPrompts> (prompts);
    app = std::make_unique<testsupport::TestApplication>();

    auto archive = EmbeddedArchives::openAppArchive();
    ASSERT_NE (archive, nullptr);
    ASSERT_TRUE (app->get().loadApplicationResources (*archive, "__components.xml", 2.0));
    auto& lookAndFeel = app->get().getQvlLookAndFeel();
    lookAndFeel.applySkin (app->get().getSkinManager());
    juce::Desktop::getInstance().setDefaultLookAndFeel (&lookAndFeel);
}

void PickerFixture::TearDown()
{
    window.reset();
    picker.reset();
    testsupport::pumpPending();
    juce::Desktop::getInstance().setDefaultLookAndFeel (nullptr);
    app.reset();
    scopedPrompts.reset();
    scopedClock.reset();
    TempHomeTest::TearDown();
}

PickerWindow& PickerFixture::makePicker (const juce::String& section, int width, int height)
{
    window.reset();
    picker = std::make_unique<PickerWindow> (width, height, section, nullptr);
    return *picker;
}

void PickerFixture::open (const PickerItemList& itemList, int currentId, bool numbered, const juce::String& search)
{
    if (picker == nullptr)
        makePicker();
    // The window holds the picker hidden, as its owners do, so that opening
    // shows it and gives its list the focus.
    if (window == nullptr)
    {
        window = std::make_unique<testsupport::WidgetWindow> (picker->getWidth() + 10, picker->getHeight() + 10);
        window->getContent().addChildComponent (*picker);
    }
    picker->openPicker (&results, itemList, currentId, numbered, search);
}

void PickerFixture::openAndWait (const PickerItemList& itemList, int currentId, bool numbered)
{
    open (itemList, currentId, numbered);
    clock.advance (PickerWindow::openGuardMs + 1);
}

int PickerFixture::cellOf (int id)
{
    for (int i = 0; i < list().getNumCells(); ++i)
        if (cell (i)->hasText() && cell (i)->getItemId() == id)
            return i;
    return -1;
}

juce::Array<int> PickerFixture::shownIds()
{
    juce::Array<int> ids;
    for (int i = 0; i < list().getNumCells(); ++i)
        if (cell (i)->hasText())
            ids.add (cell (i)->getItemId());
    return ids;
}

juce::Array<int> PickerFixture::selectedIndexes()
{
    juce::Array<int> indexes;
    for (int i = 0; i < list().getNumCells(); ++i)
        if (cell (i)->isSelected())
            indexes.add (i);
    return indexes;
}

void PickerFixture::clickCell (int index, juce::ModifierKeys mods)
{
    auto* target = cell (index);
    ASSERT_NE (target, nullptr);
    list().scrollToShowCell (target);
    window->click (*target, target->getLocalBounds().getCentre().toFloat(), mods);
    settleList();
}

void PickerFixture::settleList()
{
    for (int i = 0; i < 3; ++i)
        testsupport::pumpPending();
}

int PickerFixture::resultOf (juce::Array<int32_t>* ids)
{
    juce::Array<int32_t> picked;
    const int code = picker->getResult (picked);
    if (ids != nullptr)
        *ids = picked;
    return code;
}
}

#include <gtest/gtest.h>

#include "model/ParamUnits.h"
#include "support/Snapshot.h"
#include "support/TestSupport.h"
#include "support/WidgetWindow.h"
#include "widgets/TarqonReadout.h"
#include "widgets/WidgetSkinFixture.h"

// The file's names stay apart from those of the other test files that
// the unity build compiles with it.
namespace tarqonreadouttest
{
namespace
{
using widgettest::fixtureSkin;
using widgettest::fixtureWidget;

ReadoutProperties readFromXml (const juce::String& attributes)
{
    ReadoutProperties record;
    readTarqonReadoutProperties (&fixtureSkin(), widgettest::widgetElement (attributes).get(), record);
    return record;
}

ReadoutProperties fixtureRecord (const juce::String& name)
{
    ReadoutProperties record;
    readTarqonReadoutProperties (&fixtureSkin(), fixtureWidget ("Readouts", name), record);
    return record;
}

juce::Font skinFont (const juce::String& typeface, float height)
{
    return juce::Font (fixtureSkin().getTypeface (typeface)).withHeight (height);
}

// A readout of white text on nothing, so that the alpha it paints with can
// be read from a snapshot.
std::unique_ptr<TarqonReadout> whiteTextReadout (juce::Justification justification = juce::Justification::centredLeft)
{
    const auto font = skinFont ("_fdn_bold.stf", 24.0f);
    return std::make_unique<TarqonReadout> (0, 0, 200, 30, "readout", juce::Image(), &font, 24.0f,
                                            juce::Colours::white, justification, juce::Rectangle<int>());
}

// Records every event the readout reports, in order.
struct EventListener final : juce::ChangeListener
{
    explicit EventListener (TarqonReadout& r) : readout (r) { readout.addChangeListener (this); }
    ~EventListener() override { readout.removeChangeListener (this); }
    void changeListenerCallback (juce::ChangeBroadcaster*) override { events.add (readout.getValue()); }

    // Waits for the posted events until there are count of them.
    bool waitFor (int count)
    {
        return testsupport::pumpUntil ([&] { return events.size() >= count; });
    }

    TarqonReadout& readout;
    juce::Array<int> events;
};

// A value readout in a window, ready to be clicked and typed into.
class ReadoutInWindow : public ::testing::Test
{
protected:
    void SetUp() override
    {
        readout = createTarqonReadout (fixtureRecord ("value"));
        window = std::make_unique<testsupport::WidgetWindow> (*readout);
        listener = std::make_unique<EventListener> (*readout);
    }

    void TearDown() override
    {
        listener.reset();
        window.reset();
        readout.reset();
    }

    // Opens the editor with a click and waits for event 1.
    void clickToEdit()
    {
        const auto before = listener->events.size();
        window->click (*readout, { 20.0f, 10.0f });
        ASSERT_TRUE (readout->isEditorOpen());
        ASSERT_TRUE (listener->waitFor (before + 1));
        ASSERT_EQ (listener->events.getLast(), 1);
    }

    // Presses a key of the open editor and waits until it closed.
    void closeWith (int keyCode)
    {
        window->pressKey (juce::KeyPress (keyCode));
        ASSERT_TRUE (testsupport::pumpUntil ([&] { return ! readout->isEditorOpen(); }));
        testsupport::pumpPending();
    }

    // Types the text over the selected editor text and presses Return.
    void enter (const juce::String& typed)
    {
        readout->showEditor();
        ASSERT_TRUE (readout->isEditorOpen());
        readout->getEditor()->selectAll();
        if (typed.isEmpty())
            window->pressKey (juce::KeyPress (juce::KeyPress::backspaceKey));
        window->typeText (typed);
        closeWith (juce::KeyPress::returnKey);
    }

    std::unique_ptr<TarqonReadout> readout;
    std::unique_ptr<testsupport::WidgetWindow> window;
    std::unique_ptr<EventListener> listener;
};
}

//==============================================================================
TEST (ReadoutReader, AbsentAttributesGiveTheReaderDefaults)
{
    const auto r = readFromXml ("");
    EXPECT_EQ (r.bounds, juce::Rectangle<int>());
    EXPECT_EQ (r.backgroundColor.getARGB(), 0u);
    EXPECT_EQ (r.strokeWidth, 0.0f);
    EXPECT_EQ (r.strokeColor.getARGB(), 0u);
    EXPECT_EQ (r.strokeColorFocus.getARGB(), 0u);
    EXPECT_EQ (r.font, juce::Font());
    EXPECT_EQ (r.fontSize, 0.0f);
    EXPECT_EQ (r.textJustify, 0);
    EXPECT_EQ (r.minHorzScaling, 1.0f) << "the reader's default, not the record's 0";
    EXPECT_TRUE (r.editable);
    EXPECT_FALSE (r.useAlpha || r.useCharMask || r.hasInputLength);
    EXPECT_EQ (r.alpha, 1.0f);
    EXPECT_EQ (r.charMaskAlpha, 1.0f);
    EXPECT_EQ (r.allowedCharacters, ReadoutProperties::printableAscii());
    EXPECT_EQ (r.allowedCharacters.length(), 95);

    // Without skin or element the record is reset and nothing is read.
    auto record = fixtureRecord ("value");
    readTarqonReadoutProperties (nullptr, fixtureWidget ("Readouts", "value"), record);
    EXPECT_EQ (record.bounds, juce::Rectangle<int>());
    record = fixtureRecord ("value");
    readTarqonReadoutProperties (&fixtureSkin(), nullptr, record);
    EXPECT_EQ (record.fontColor.getARGB(), 0u);
}

TEST (ReadoutReader, EveryAttributeFillsItsField)
{
    const auto r = fixtureRecord ("value");
    EXPECT_EQ (r.bounds, juce::Rectangle<int> (10, 10, 90, 22));
    EXPECT_EQ (r.backgroundColor.getARGB(), 0xff34363cu);
    EXPECT_EQ (r.strokeWidth, 1.0f);
    EXPECT_EQ (r.strokeColor.getARGB(), 0xff4a4d55u);
    EXPECT_EQ (r.strokeColorFocus.getARGB(), 0xff4fa3ffu);
    EXPECT_EQ (r.font.getTypefacePtr(), fixtureSkin().getTypeface ("_fdn_regular.stf"));
    EXPECT_EQ (r.fontSize, 15.0f);
    EXPECT_EQ (r.fontColor.getARGB(), 0xffe4e4e4u);
    EXPECT_EQ (r.textJustify, juce::Justification::centred);
    EXPECT_EQ (r.accessibilityLabel, "Gain");
    EXPECT_EQ (r.toolTip, "Input gain");
    EXPECT_TRUE (r.useAlpha);
    EXPECT_EQ (r.alpha, 0.5f);

    const auto masked = fixtureRecord ("masked");
    EXPECT_EQ (masked.textRect, juce::Rectangle<int> (8, 0, 82, 22));
    EXPECT_TRUE (masked.useCharMask);
    EXPECT_EQ (masked.charMaskIndex, 2);
    EXPECT_FLOAT_EQ (masked.charMaskAlpha, 0.4f);

    const auto search = fixtureRecord ("search");
    EXPECT_TRUE (search.hasInputLength);
    EXPECT_EQ (search.inputRestrictionsLength, 24);

    // The focus stroke follows the plain stroke unless given; an empty one counts as absent.
    EXPECT_EQ (readFromXml ("strokeColor=\"ff112233\"").strokeColorFocus.getARGB(), 0xff112233u);
    EXPECT_EQ (readFromXml ("strokeColor=\"ff112233\" strokeColorFocus=\"\"").strokeColorFocus.getARGB(), 0xff112233u);
    EXPECT_FALSE (readFromXml ("editable=\"0\"").editable);
    EXPECT_EQ (readFromXml ("input_restrictions_length=\"\"").hasInputLength, true) << "present, though empty";
    EXPECT_EQ (readFromXml ("input_restrictions_length=\"\"").inputRestrictionsLength, 0);
}

TEST (TarqonReadout, TheFactoryAppliesTheRecord)
{
    auto record = fixtureRecord ("search");
    record.useAlpha = true;
    record.alpha = 0.3f;
    record.editable = false;
    record.accessibilityLabel = "Search";
    const auto readout = createTarqonReadout (record);

    EXPECT_EQ (readout->getBounds(), juce::Rectangle<int> (10, 70, 160, 22));
    EXPECT_TRUE (readout->getName().isEmpty());
    EXPECT_EQ (readout->getFont(), skinFont ("Fonts/Roboto-Regular.ttf", 13.0f));
    EXPECT_EQ (readout->getTextColour().getARGB(), 0xffe4e4e4u);
    EXPECT_EQ (readout->getHoverTextColour().getARGB(), 0xffe4e4e4u);
    EXPECT_EQ (readout->getBackgroundColour().getARGB(), 0xff34363cu);
    EXPECT_EQ (readout->getStrokeWidth(), 1.0f);
    EXPECT_EQ (readout->getStrokeHoverColour().getARGB(), 0xff4fa3ffu);
    EXPECT_EQ (readout->getTextRect(), juce::Rectangle<int> (6, 0, 150, 22));
    EXPECT_EQ (readout->getEditorBounds(), juce::Rectangle<int> (0, 0, 160, 22));
    EXPECT_TRUE (readout->getUseDisabledAlpha());
    EXPECT_FLOAT_EQ (readout->getDisabledAlpha(), 0.3f);
    EXPECT_FALSE (readout->isEditable());
    EXPECT_EQ (readout->getMaximumLength(), 24);
    EXPECT_EQ (readout->getAllowedCharacters(), ReadoutProperties::printableAscii());
    EXPECT_EQ (readout->getTitle(), "Search: ");
    EXPECT_TRUE (readout->getPlaceholder().isEmpty()) << "the placeholder is the editor colours' business";

    // Without a length attribute the editor is unrestricted.
    const auto value = createTarqonReadout (fixtureRecord ("value"));
    EXPECT_EQ (value->getMaximumLength(), 0);
    EXPECT_TRUE (value->getAllowedCharacters().isEmpty());
    EXPECT_EQ (value->getTooltip(), "Input gain");
    EXPECT_EQ (value->getMinimumHorizontalScale(), 1.0f);
}

TEST (TarqonReadout, ZeroSizesComeFromTheBackgroundImageAndTheReadout)
{
    const auto image = fixtureSkin().getImage (SkinManager::hashName ("blocks/bg/amp.png"));
    ASSERT_TRUE (image.isValid());
    TarqonReadout readout (5, 6, 0, 0, "name", image, nullptr, 12.0f, juce::Colours::white,
                           juce::Justification::centred, { 3, 4, 0, 0 });
    EXPECT_EQ (readout.getBounds(), juce::Rectangle<int> (5, 6, image.getWidth(), image.getHeight()));
    EXPECT_EQ (readout.getTextRect(), juce::Rectangle<int> (3, 4, image.getWidth(), image.getHeight()));
    EXPECT_EQ (readout.getName(), "name");
    EXPECT_EQ (readout.getFont(), juce::Font()) << "no font given: the default one, untouched";
}

//==============================================================================
TEST_F (ReadoutInWindow, AClickOpensTheEditorAndReturnCommitsTheTypedText)
{
    readout->setDisplayText ("4.5");
    clickToEdit();
    EXPECT_EQ (readout->getEditor()->getText(), "4.5");

    readout->getEditor()->selectAll();
    window->typeText ("7.25");
    closeWith (juce::KeyPress::returnKey);

    ASSERT_TRUE (listener->waitFor (2));
    EXPECT_EQ (listener->events, juce::Array<int> ({ 1, 10 }));
    EXPECT_EQ (readout->getDisplayText(), "7.25");
    EXPECT_EQ (readout->getEnteredText(), "7.25");
    EXPECT_FLOAT_EQ (readout->getEnteredValue(), 7.25f);
    juce::String editorText;
    readout->getEditorText (editorText);
    EXPECT_EQ (editorText, "7.25");
    EXPECT_FLOAT_EQ (readout->getNumericValue(), 7.25f);
}

TEST_F (ReadoutInWindow, ReturnWithTheTextUnchangedStillCommitsOnce)
{
    readout->setDisplayText ("Clean");
    clickToEdit();
    closeWith (juce::KeyPress::returnKey);
    ASSERT_TRUE (listener->waitFor (2));
    testsupport::pumpPending();
    EXPECT_EQ (listener->events, juce::Array<int> ({ 1, 10 }));
    EXPECT_EQ (readout->getEnteredText(), "Clean");
}

TEST_F (ReadoutInWindow, EscapeCancelsAndKeepsTheShownText)
{
    readout->setDisplayText ("Clean");
    clickToEdit();
    readout->getEditor()->selectAll();
    window->typeText ("Crunch");
    closeWith (juce::KeyPress::escapeKey);

    ASSERT_TRUE (listener->waitFor (2));
    EXPECT_EQ (listener->events, juce::Array<int> ({ 1, 0 }));
    EXPECT_EQ (readout->getDisplayText(), "Clean");
    EXPECT_TRUE (readout->getEnteredText().isEmpty());
}

TEST_F (ReadoutInWindow, ARefreshWhileTypingChangesNothing)
{
    readout->setDisplayText ("1");
    clickToEdit();
    readout->getEditor()->selectAll();
    window->typeText ("42");

    readout->setDisplayText ("2");   // the unit's value arrives meanwhile
    readout->showDeviceValue (3, 0, "3");
    EXPECT_EQ (readout->getEditor()->getText(), "42");
    EXPECT_EQ (readout->getDisplayText(), "1");

    closeWith (juce::KeyPress::returnKey);
    EXPECT_EQ (readout->getDisplayText(), "42");
    readout->showDeviceValue (5, 0, "5");
    EXPECT_EQ (readout->getDisplayText(), "5") << "closed: refreshes show again";
}

TEST_F (ReadoutInWindow, AClickOpensNothingUnlessEnabledEditableAndAllowed)
{
    const auto tryClick = [&] {
        window->click (*readout, { 20.0f, 10.0f });
        testsupport::pumpPending();
        const auto opened = readout->isEditorOpen();
        readout->hideEditor();
        testsupport::pumpPending();
        return opened;
    };

    readout->setEditable (false);
    EXPECT_FALSE (tryClick());
    readout->setEditable (true);
    readout->setEditAllowed (false);
    EXPECT_FALSE (tryClick());
    readout->setEditAllowed (true);
    window->getContent().setEnabled (false);
    EXPECT_FALSE (tryClick()) << "a disabled parent";
    EXPECT_TRUE (listener->events.isEmpty());

    window->getContent().setEnabled (true);
    EXPECT_TRUE (tryClick());
    EXPECT_EQ (listener->events, juce::Array<int> ({ 1, 10 })) << "opened, then closed unchanged";
}

TEST_F (ReadoutInWindow, HidingTheEditorDropsAChangedTextAndCommitsAnUnchangedOne)
{
    readout->setDisplayText ("Clean");
    readout->showEditor();
    testsupport::pumpPending();
    EXPECT_TRUE (listener->events.isEmpty()) << "opening by program sends nothing";
    EXPECT_TRUE (readout->isValueEditorOpen());

    readout->getEditor()->selectAll();
    window->typeText ("Crunch");
    readout->closeValueEditor();
    EXPECT_FALSE (readout->isEditorOpen());
    testsupport::pumpPending();
    EXPECT_TRUE (listener->events.isEmpty());
    EXPECT_EQ (readout->getDisplayText(), "Clean");

    readout->showEditor();
    readout->hideEditor();
    ASSERT_TRUE (listener->waitFor (1));
    EXPECT_EQ (listener->events, juce::Array<int> ({ 10 }));

    // Hide-on-close hides the readout with its editor.
    readout->setHideOnEditorClose (true);
    readout->showEditor();
    closeWith (juce::KeyPress::returnKey);
    EXPECT_FALSE (readout->isVisible());
}

TEST_F (ReadoutInWindow, InputRestrictionsReachTheOpenEditorAtOnce)
{
    readout->setDisplayText ({});
    readout->showEditor();
    readout->setInputRestrictions (3, "0123456789");
    window->typeText ("1x2345");
    EXPECT_EQ (readout->getEditor()->getText(), "123");
    readout->hideEditor();

    // The next editor gets them too.
    readout->showEditor();
    window->typeText ("9a87");
    EXPECT_EQ (readout->getEditor()->getText(), "987");
    readout->hideEditor();
}

//==============================================================================
TEST (TarqonReadout, UnitsAreAppendedOnceAndSamplesAreRemoved)
{
    struct Case
    {
        int unit;
        const char* text;
        const char* shown;
    };
    const Case cases[] = {
        { 1, "3.5", "3.5 dB" },
        { 1, "3.5 dB", "3.5 dB" },
        { 1, "3.5dB", "3.5dB" },
        { 1, "", "" },
        { 2, "440", "440 Hz" },
        { 14, "128 SAMPLES", "128" },
        { 14, "128", "128" },
        { 0, "Plexi", "Plexi" },
    };
    for (const auto& c : cases)
    {
        auto readout = whiteTextReadout();
        readout->setUnit (c.unit);
        readout->setDisplayText (c.text);
        EXPECT_EQ (readout->getDisplayText(), c.shown) << c.unit << " " << c.text;
    }

    // A value from the unit brings its unit along.
    auto readout = whiteTextReadout();
    readout->applyValueReply (3, 0, "128 SAMPLES");
    EXPECT_EQ (readout->getUnitCode(), 14);
    EXPECT_EQ (readout->getDisplayText(), "128");
}

TEST (TarqonReadout, OpeningKeepsOnlyTheNumberWhileAUnitIsSet)
{
    auto readout = whiteTextReadout();
    testsupport::WidgetWindow window (*readout);

    const auto openOn = [&] (const juce::String& shown) {
        readout->hideEditor();
        readout->setDisplayText (shown);
        readout->showEditor();
        return readout->getEditor() != nullptr ? readout->getEditor()->getText() : juce::String ("<closed>");
    };

    readout->setUnit (1);
    EXPECT_TRUE (readout->getStripToNumberOnEdit());
    EXPECT_EQ (openOn ("3.5"), "3.5") << "shown as 3.5 dB";
    EXPECT_EQ (readout->getDisplayText(), "3.5 dB");
    EXPECT_EQ (openOn ("-12.0 dB  "), "-12.0");
    EXPECT_EQ (openOn ("Off"), "Off dB") << "no digit, point or minus: the whole text";

    readout->setUnit (0);
    EXPECT_FALSE (readout->getStripToNumberOnEdit());
    EXPECT_EQ (openOn ("3.5 dB"), "3.5 dB");
    readout->hideEditor();
}

TEST (TarqonReadout, UnitsByName)
{
    auto readout = whiteTextReadout();
    setUnitByName (*readout, "dB");
    EXPECT_EQ (readout->getUnitCode(), 1);
    EXPECT_EQ (readout->getUnitText(), "dB");

    setUnitByName (*readout, "SAMPLES");
    EXPECT_EQ (readout->getUnitCode(), 14);

    setUnitByName (*readout, "kHz");
    EXPECT_EQ (readout->getUnitCode(), 14) << "an unknown name keeps the code";
    EXPECT_EQ (readout->getUnitText(), "kHz");
    EXPECT_TRUE (readout->getStripToNumberOnEdit());

    setUnitByName (*readout, "db");
    EXPECT_EQ (readout->getUnitText(), "db") << "names compare with their letter case";

    setUnitByName (*readout, "");
    EXPECT_EQ (readout->getUnitCode(), 0);
    EXPECT_TRUE (readout->getUnitText().isEmpty());
    EXPECT_FALSE (readout->getStripToNumberOnEdit());
}

TEST_F (ReadoutInWindow, NumericEntriesAreCheckedAndClamped)
{
    struct Case
    {
        bool decimalPoint, sign, clamp;
        const char* typed;
        bool committed;
        const char* shown;
    };
    const Case cases[] = {
        { true, false, false, "-3", false, "5" },
        { true, true, false, "-3", true, "-3" },
        { true, true, false, "+3", true, "+3" },
        { true, true, false, "3-", false, "5" },
        { true, false, false, "1.2.3", false, "5" },
        { false, false, false, "1.5", false, "5" },
        { true, false, false, "", false, "5" },
        { true, false, false, "abc", false, "5" },
        { true, false, true, "12", true, "10" },
        { true, true, true, "-4", true, "0" },
        { true, false, true, "7.5", true, "7.5" },
    };
    for (const auto& c : cases)
    {
        readout->setNumericInput (c.decimalPoint, c.sign, c.clamp, 0.0f, 10.0f);
        readout->setDisplayText ("5");
        readout->setEnteredText ("5");
        listener->events.clear();

        enter (c.typed);
        testsupport::pumpPending();
        EXPECT_EQ (readout->getDisplayText(), c.shown) << c.typed;
        EXPECT_EQ (listener->events, c.committed ? juce::Array<int> ({ 10 }) : juce::Array<int>()) << c.typed;
        EXPECT_EQ (readout->getEnteredText(), c.committed ? c.shown : "5") << c.typed;
    }

    readout->setNumericInput (true, false, true, 0.0f, 10.0f);
    enter ("12");
    EXPECT_FLOAT_EQ (readout->getEnteredValue(), 10.0f);

    juce::String text ("12");
    EXPECT_TRUE (readout->validateNumericText (text));
    EXPECT_EQ (text, "10");
}

TEST (TarqonReadout, TheEnteredValueReadsTheNumberPart)
{
    auto readout = whiteTextReadout();
    readout->setEnteredText ("3.5 dB  ");
    EXPECT_FLOAT_EQ (readout->getEnteredValue(), 3.5f) << "the leading number";
    readout->setStripToNumberOnEdit (true);
    readout->setEnteredText ("Gain -6.5 dB");
    EXPECT_FLOAT_EQ (readout->getEnteredValue(), -6.5f);
    EXPECT_EQ (readout->numberPart ("Gain -6.5 dB"), "-6.5");
    EXPECT_EQ (readout->numberPart ("Off"), "Off");
    readout->setEnteredText ("Off");
    EXPECT_FLOAT_EQ (readout->getEnteredValue(), 0.0f);

    juce::String free ("anything");
    EXPECT_TRUE (readout->validateNumericText (free)) << "numeric input off";
}

TEST_F (ReadoutInWindow, TheWheelStepsTheNumberInTheOpenEditor)
{
    readout->enableWheelStep();
    const auto wheelOver = [&] (const juce::String& start, float delta) {
        readout->hideEditor();
        readout->setDisplayText (start);
        readout->showEditor();
        window->wheel (*readout, { 30.0f, 10.0f }, delta);
        return readout->getEditor()->getText();
    };

    EXPECT_EQ (wheelOver ("7", 0.25f), "8");
    EXPECT_EQ (wheelOver ("7", -0.25f), "6");
    EXPECT_EQ (wheelOver ("-2.5", 0.25f), "-1.5") << "a sign is allowed while numeric input is off";
    EXPECT_EQ (wheelOver ("Off", 0.25f), "Off");

    readout->setWheelInverted (true);
    EXPECT_EQ (wheelOver ("7", 0.25f), "6");
    readout->setWheelInverted (false);

    readout->setNumericInput (true, false, true, 0.0f, 10.0f);
    EXPECT_EQ (wheelOver ("10", 0.25f), "10") << "clamped";
    EXPECT_EQ (wheelOver ("-2", 0.25f), "-2") << "no sign under the numeric rules";

    readout->setWheelEnabled (false);
    EXPECT_EQ (wheelOver ("7", 0.25f), "7");
    readout->hideEditor();
}

TEST (TarqonReadout, WithoutWheelSteppingTheWheelLeavesTheEditorAlone)
{
    auto readout = whiteTextReadout();
    testsupport::WidgetWindow window (*readout);
    readout->setDisplayText ("7");
    readout->showEditor();
    window.wheel (*readout, { 30.0f, 10.0f }, 0.25f);
    EXPECT_EQ (readout->getEditor()->getText(), "7");
    readout->hideEditor();
}

//==============================================================================
TEST (TarqonReadout, ADisabledReadoutDimsItsTextOnlyWithDisabledAlpha)
{
    auto readout = whiteTextReadout();
    readout->setDisplayText ("Bypass");
    const juce::Rectangle<int> all (0, 0, 200, 30);

    readout->setUseDisabledAlpha (true);
    readout->setDisabledAlpha (0.5f);
    EXPECT_EQ (testsupport::takeSnapshot (*readout, "readout-enabled").maxAlpha (all), 255);
    readout->setEnabled (false);
    EXPECT_NEAR (testsupport::takeSnapshot (*readout, "readout-disabled-alpha").maxAlpha (all), 128, 2);

    // Without the flag, full alpha even from a translucent text colour: the
    // factor replaces the colour's alpha.
    readout->setUseDisabledAlpha (false);
    readout->setTextColours (juce::Colours::white.withAlpha (0.4f), juce::Colours::white);
    EXPECT_EQ (testsupport::takeSnapshot (*readout, "readout-disabled-no-alpha").maxAlpha (all), 255);

    // A second name stands in for the value while disabled.
    readout->setSecondName ("n/a");
    readout->setTextColours (juce::Colours::white, juce::Colours::white);
    readout->setDisplayText ({});
    EXPECT_GT (testsupport::takeSnapshot (*readout, "readout-disabled-second-name").countPainted (all), 0);
    readout->setEnabled (true);
    EXPECT_EQ (testsupport::takeSnapshot (*readout, "readout-enabled-empty").countPainted (all), 0);
}

TEST (TarqonReadout, TheCharacterMaskDimsTheCharactersFromItsIndexOn)
{
    auto readout = whiteTextReadout();
    readout->setDisplayText ("12.5");
    readout->setCharMask (true, 2, 0.4f);
    const auto font = readout->getFont();
    const auto headWidth = juce::roundToInt (font.getStringWidthFloat ("12"));
    const auto fullWidth = juce::roundToInt (font.getStringWidthFloat ("12.5"));

    const auto shot = testsupport::takeSnapshot (*readout, "readout-char-mask");
    EXPECT_EQ (shot.maxAlpha ({ 0, 0, headWidth, 30 }), 255);
    EXPECT_NEAR (shot.maxAlpha ({ headWidth + 1, 0, fullWidth - headWidth + 4, 30 }), 102, 2);
    EXPECT_EQ (shot.maxAlpha ({ fullWidth + 4, 0, 200 - fullWidth - 4, 30 }), 0);

    // Index 0: all of it at the mask's alpha.
    readout->setCharMask (true, 0, 0.4f);
    EXPECT_NEAR (testsupport::takeSnapshot (*readout, "readout-char-mask-0").maxAlpha ({ 0, 0, 200, 30 }), 102, 2);

    // The fixture readout, for a person to look at.
    auto fixture = createTarqonReadout (fixtureRecord ("masked"));
    fixture->setDisplayText ("12.5 dB");
    testsupport::takeSnapshot (*fixture, "readout-char-mask-fixture", testsupport::darkBackground);
}

TEST (TarqonReadout, ThePlaceholderShowsUntilTheFirstCharacter)
{
    auto readout = createTarqonReadout (fixtureRecord ("search"));
    readout->readEditorColours (*fixtureWidget ("Readouts", "search"));
    EXPECT_EQ (readout->getPlaceholder(), "Search presets");
    EXPECT_EQ (readout->getPlaceholderColour().getARGB(), 0xff8c8c8cu);
    testsupport::WidgetWindow window (*readout);

    const juce::Colour placeholder (0xff8c8c8c), text (0xffe4e4e4), field (0xff34363c);
    const juce::Rectangle<int> inside (4, 3, 150, 16);
    const auto count = [&] (const char* name, juce::Colour colour) {
        return testsupport::takeSnapshot (*readout, name, testsupport::darkBackground).countPixels (inside, colour, 6);
    };

    EXPECT_TRUE (readout->isShowingPlaceholder());
    EXPECT_GT (count ("readout-placeholder-closed", placeholder), 10);

    readout->showEditor();
    EXPECT_TRUE (readout->isShowingPlaceholder());
    EXPECT_EQ (readout->getEditor()->findColour (juce::TextEditor::backgroundColourId).getAlpha(), 0)
        << "the editor lets the placeholder through";
    EXPECT_EQ (readout->getEditor()->findColour (juce::TextEditor::textColourId).getARGB(), 0xffe4e4e4u);
    EXPECT_EQ (readout->getEditor()->findColour (juce::CaretComponent::caretColourId).getARGB(), 0xff4fa3ffu);
    EXPECT_GT (count ("readout-placeholder-open", placeholder), 10);

    window.typeText ("P");
    EXPECT_FALSE (readout->isShowingPlaceholder());
    // (Only the odd edge pixel of the typed letter comes near the placeholder's grey.)
    EXPECT_LE (count ("readout-placeholder-typed", placeholder), 2);
    EXPECT_GT (count ("readout-placeholder-typed-text", text), 0);
    EXPECT_GT (count ("readout-placeholder-typed-field", field), 100) << "the field shows through the editor";

    window.pressKey (juce::KeyPress (juce::KeyPress::returnKey));
    ASSERT_TRUE (testsupport::pumpUntil ([&] { return ! readout->isEditorOpen(); }));
    EXPECT_EQ (readout->getDisplayText(), "P");
    EXPECT_FALSE (readout->isShowingPlaceholder());
    EXPECT_LE (count ("readout-placeholder-committed", placeholder), 2);
}

TEST (TarqonReadout, EditorColoursDefaultToBlackOnWhite)
{
    auto readout = whiteTextReadout();
    testsupport::WidgetWindow window (*readout);
    readout->setDisplayText ("Name");
    readout->showEditor();
    auto* editor = readout->getEditor();
    ASSERT_NE (editor, nullptr);
    EXPECT_EQ (editor->findColour (juce::TextEditor::textColourId).getARGB(), 0xff000000u);
    EXPECT_EQ (editor->findColour (juce::TextEditor::backgroundColourId).getARGB(), 0xffffffffu);
    EXPECT_EQ (editor->findColour (juce::TextEditor::focusedOutlineColourId).getAlpha(), 0);
    EXPECT_EQ (editor->getBorder(), juce::BorderSize<int> (0));
    testsupport::takeSnapshot (*readout, "readout-editor-default-colours");
    readout->hideEditor();

    // An absent placeholder colour is light grey; an empty placeholder text sets nothing.
    readout->readEditorColours (*widgettest::widgetElement ("placeholderText=\"Name\" editBackgroundColor=\"\""));
    EXPECT_EQ (readout->getPlaceholderColour().getARGB(), 0xff999999u);
    EXPECT_FALSE (readout->isColourSpecified (juce::TextEditor::backgroundColourId));
    readout->setPlaceholder ({}, {});
    readout->readEditorColours (*widgettest::widgetElement ("placeholderText=\"\" placeholderColor=\"ff112233\""));
    EXPECT_TRUE (readout->getPlaceholder().isEmpty());
}

TEST (TarqonReadout, TheMouseOverAnEnabledReadoutSwitchesTheStrokeColour)
{
    auto readout = createTarqonReadout (fixtureRecord ("value"));
    readout->setStroke (2.0f, juce::Colour (0xff4a4d55), juce::Colour (0xff4fa3ff));
    readout->setDisplayText ("-6.0 dB");
    testsupport::WidgetWindow window (*readout);

    const auto edge = [&] (const char* name) {
        return testsupport::takeSnapshot (*readout, name, testsupport::darkBackground).pixelAt (45, 0);
    };

    EXPECT_TRUE (testsupport::coloursMatch (edge ("readout-stroke-normal"), juce::Colour (0xff4a4d55), 6));
    window.moveTo (*readout, { 40.0f, 10.0f });
    EXPECT_TRUE (readout->isMouseOverReadout());
    EXPECT_TRUE (testsupport::coloursMatch (edge ("readout-stroke-hover"), juce::Colour (0xff4fa3ff), 6));

    readout->setEnabled (false);
    EXPECT_TRUE (testsupport::coloursMatch (edge ("readout-stroke-hover-disabled"), juce::Colour (0xff4a4d55), 6));
    readout->setEnabled (true);

    window.moveAway();
    EXPECT_FALSE (readout->isMouseOverReadout());
    EXPECT_TRUE (testsupport::coloursMatch (edge ("readout-stroke-away"), juce::Colour (0xff4a4d55), 6));
}

TEST (TarqonReadout, TheFixtureReadouts)
{
    // For a person to look at: the fixture readouts, one with its editor open.
    juce::Component holder;
    holder.setSize (300, 100);
    std::vector<std::unique_ptr<TarqonReadout>> readouts;
    for (auto name : { "value", "masked", "search" })
    {
        readouts.push_back (createTarqonReadout (fixtureRecord (name)));
        holder.addAndMakeVisible (*readouts.back());
    }
    readouts[0]->setUnit (1);
    readouts[0]->setDisplayText ("-6.5");
    readouts[1]->setDisplayText ("12.5 ms");
    readouts[2]->readEditorColours (*fixtureWidget ("Readouts", "search"));

    const auto shot = testsupport::takeSnapshot (holder, "readouts", testsupport::darkBackground);
    EXPECT_TRUE (shot.hasColourAt (14, 14, juce::Colour (0xff34363c), 4)) << "the value's field";
    EXPECT_TRUE (shot.hasColourAt (55, 10, juce::Colour (0xff4a4d55), 40)) << "its outline";
}

//==============================================================================
TEST (TarqonReadout, TheAccessibleTitleFollowsLabelTextAndModifier)
{
    auto readout = whiteTextReadout();
    testsupport::WidgetWindow window (*readout);   // handlers exist on the desktop only
    auto* handler = readout->getAccessibilityHandler();
    ASSERT_NE (handler, nullptr);
    EXPECT_EQ (handler->getRole(), juce::AccessibilityRole::editableText);

    readout->setDisplayText (" 3.5\r\ndB ");
    EXPECT_EQ (readout->getTitle(), "3.5  dB");

    readout->setAccessibilityLabel ("Gain");
    EXPECT_EQ (readout->getTitle(), "Gain: 3.5  dB");

    readout->setModifiable (true);
    EXPECT_EQ (readout->getTitle(), "Gain: 3.5  dB, Modifier Disabled");
    readout->setModifierEnabled (true);
    EXPECT_EQ (readout->getTitle(), "Gain: 3.5  dB, Modifier Enabled");
}

TEST (TarqonReadout, ScalingKeepsTheEditorOverTheReadout)
{
    auto readout = createTarqonReadout (fixtureRecord ("value"));
    readout->setDisplayText ("-6.5");
    readout->setScaleFactor (1.5, false);
    EXPECT_EQ (readout->skinBounds, juce::Rectangle<int> (10, 10, 90, 22));
    EXPECT_FALSE (readout->isTransformed());

    readout->setScaleFactor (1.5, true);
    EXPECT_TRUE (readout->isTransformed());

    testsupport::WidgetWindow window (200, 60);
    window.add (*readout);
    readout->showEditor();
    ASSERT_NE (readout->getEditor(), nullptr);
    const auto onScreen = [] (juce::Component& c) { return c.getScreenBounds(); };
    EXPECT_EQ (onScreen (*readout->getEditor()), onScreen (*readout))
        << "the editor covers the scaled readout exactly";
    EXPECT_EQ (onScreen (*readout).getWidth(), 135);
    readout->hideEditor();

    // A new editor area moves the edit label at once.
    readout->setEditorBounds ({ 2, 2, 60, 18 });
    readout->showEditor();
    EXPECT_EQ (readout->getEditor()->getParentComponent()->getBounds(), juce::Rectangle<int> (2, 2, 60, 18));
    readout->hideEditor();
}
} // namespace tarqonreadouttest

#include <gtest/gtest.h>

#include "model/ObjectSetCnt.h"
#include "model/ParamDefinition.h"
#include "widgets/QVLEffectParam_Impl.h"
#include "platform/ProgramClock.h"
#include "support/TestSupport.h"

#include <cmath>
#include <limits>

namespace
{
// A bare control: a component carrying a binding, counting the hooks.
struct TestControl : public juce::Component, public QVLEffectParam_Impl
{
    void paramNameChanged() override { ++nameHooks; }
    void unitTextChanged() override { ++unitHooks; }
    void auxValuesChanged (float, float) override { ++auxHooks; }
    void modifierEnabledChanged() override
    {
        ++modifierHooks;
        QVLEffectParam_Impl::modifierEnabledChanged();
    }
    void editAllowedChanged() override { ++editHooks; }
    void wheelFlagsChanged() override { ++wheelHooks; }
    void showDeviceValue (uint16_t value, uint16_t position, const juce::String& text) override
    {
        shownValue = value;
        shownPosition = position;
        shownText = text;
    }
    QVLEffectParam* getCompanionBinding() override { return companion; }

    int nameHooks = 0, unitHooks = 0, auxHooks = 0, modifierHooks = 0, editHooks = 0, wheelHooks = 0;
    int shownValue = -1, shownPosition = -1;
    juce::String shownText;
    QVLEffectParam* companion = nullptr;
};

// A binding without a component.
struct BareBinding : public QVLEffectParam_Impl
{
    void paramNameChanged() override {}
};

struct EventRecorder : public juce::ChangeListener
{
    explicit EventRecorder (QVLEffectParam& b) : binding (b) { binding.addChangeListener (this); }
    ~EventRecorder() override { binding.removeChangeListener (this); }

    void changeListenerCallback (juce::ChangeBroadcaster*) override
    {
        events.add (binding.getValue());
        values.add (binding.getAuxValue());
    }

    QVLEffectParam& binding;
    juce::Array<int> events, values;
};

struct ScopedModifiers
{
    explicit ScopedModifiers (juce::ModifierKeys keys) : previous (juce::ModifierKeys::currentModifiers)
    {
        juce::ModifierKeys::currentModifiers = keys;
    }
    ~ScopedModifiers() { juce::ModifierKeys::currentModifiers = previous; }
    juce::ModifierKeys previous;
};
}

TEST (QVLEffectParam, StartsUnboundWithItsDefaults)
{
    TestControl control;
    EXPECT_EQ (control.getEffectId(), 0);
    EXPECT_EQ (control.getParamId(), 0xFFFF);
    EXPECT_EQ (control.getCompanionParamId(), -1);
    EXPECT_EQ (control.getMessageKind(), -1);
    EXPECT_EQ (control.getStepMode(), 1);
    EXPECT_FLOAT_EQ (control.getDisabledAlpha(), 0.6f);
    EXPECT_TRUE (control.hasRightClickModifier());
    EXPECT_TRUE (control.isWheelEnabled());
    EXPECT_TRUE (control.isEditAllowed());
    for (auto* hold : { &control.requestHold, &control.modifierHold, &control.definitionHold })
    {
        EXPECT_FALSE (hold->active);
        EXPECT_EQ (hold->length, 3000u);
    }
    int16_t cc = 99;
    EXPECT_FALSE (control.getControlChangeNumber (cc));
    EXPECT_EQ (cc, 99); // untouched while absent
}

TEST (QVLEffectParam, AccessibilityTitleFromLabelValueAndModifier)
{
    struct Case
    {
        const char* label;
        const char* name;
        const char* valueText;
        bool modifiable, modifierEnabled;
        const char* expected;
    };
    const Case cases[] = {
        { "Gain knob", "Gain", "5.0", true, true, "Gain knob: 5.0, Modifier Enabled" },
        { "", "Input\nGain", "5.0", false, false, "Input Gain: 5.0" },
        { "", "Low\r\nCut", "", true, false, "Low  Cut, Modifier Disabled" },
        { "", "Level", "", false, false, "Level" },
    };

    for (const auto& c : cases)
    {
        TestControl control;
        control.setAccessibilityLabel (c.label);
        control.setParamName (c.name);
        control.setValueText (c.valueText);
        control.setModifiable (c.modifiable);
        control.setModifierEnabled (c.modifierEnabled);
        EXPECT_EQ (control.getTitle(), juce::String (c.expected)) << c.expected;
    }

    // A binding that is no component gets no title, and nothing fails.
    BareBinding bare;
    bare.setParamName ("Gain");
    bare.setValueText ("1");
    bare.updateAccessibilityTitle();
}

TEST (QVLEffectParam, SettersCallTheirHooksOnlyOnChange)
{
    TestControl control;

    control.setParamName ("Gain");
    control.setParamName ("Gain");
    EXPECT_EQ (control.nameHooks, 1);

    control.setModifierEnabled (true);
    control.setModifierEnabled (true);
    control.setEditAllowed (false);
    control.setEditAllowed (false);
    control.setWheelEnabled (false);
    control.setWheelInverted (true);
    control.setWheelInverted (true);
    EXPECT_EQ (control.modifierHooks, 1);
    EXPECT_EQ (control.editHooks, 1);
    EXPECT_EQ (control.wheelHooks, 2);

    control.setUnitText ("dB");
    control.setUnitText ("dB");
    EXPECT_EQ (control.unitHooks, 1);
}

TEST (QVLEffectParam, UnitCodeFromTheUnitsTable)
{
    TestControl control;
    control.setUnit (4);
    EXPECT_EQ (control.getUnitText(), "ms");
    EXPECT_EQ (control.unitHooks, 1);

    control.setUnit (9); // not in the table
    EXPECT_EQ (control.getUnitText(), "");
    EXPECT_EQ (control.getUnitCode(), 9);
    EXPECT_EQ (control.unitHooks, 2);

    control.setUnit (0); // the empty unit: same text, no hook, code stored
    EXPECT_EQ (control.getUnitCode(), 0);
    EXPECT_EQ (control.unitHooks, 2);
}

TEST (QVLEffectParam, AuxValuesReportChangesAndTreatNaNAsAlwaysChanged)
{
    TestControl control;
    EXPECT_FALSE (control.setAuxValues (0.0f, 0.0f));
    EXPECT_EQ (control.auxHooks, 0);

    EXPECT_TRUE (control.setAuxValues (0.0f, 10.0f));
    EXPECT_FALSE (control.setAuxValues (0.0f, 10.0f));
    EXPECT_EQ (control.auxHooks, 1);

    const float nan = std::numeric_limits<float>::quiet_NaN();
    EXPECT_TRUE (control.setAuxValues (nan, 10.0f));
    EXPECT_TRUE (control.setAuxValues (nan, 10.0f));
    EXPECT_EQ (control.auxHooks, 3);
    EXPECT_TRUE (std::isnan (control.getAuxLow()));
}

TEST (QVLEffectParam, StepEventsFollowStepModeAndTheExactStepKeys)
{
    struct Case
    {
        int stepMode;
        int modifiers;
        bool up;
        int expected;
    };
    const int ctrl = juce::ModifierKeys::ctrlModifier, shift = juce::ModifierKeys::shiftModifier;
    const Case cases[] = {
        { 1, 0, true, 5 },           { 1, 0, false, 7 },       { 2, 0, true, 6 },
        { 2, 0, false, 8 },          { 1, ctrl, true, 6 },     { 1, ctrl, false, 8 },
        { 2, ctrl, true, 5 },        { 2, ctrl, false, 7 },
        { 1, ctrl | shift, true, 5 }, // ctrl with shift is not the step combination
    };

    TestControl control;
    for (const auto& c : cases)
    {
        ScopedModifiers keys { juce::ModifierKeys (c.modifiers) };
        control.setStepMode (c.stepMode);
        EXPECT_EQ (control.getKnobDragStyle (c.up), c.expected)
            << "mode " << c.stepMode << " modifiers " << c.modifiers << " up " << c.up;
    }
}

TEST (QVLEffectParam, KeyCombinationsMatchExactly)
{
    TestControl control;
    {
        ScopedModifiers keys { juce::ModifierKeys (juce::ModifierKeys::altModifier) };
        EXPECT_TRUE (control.isAltKeysHeld());
        EXPECT_FALSE (control.isPlainKeysHeld());
        EXPECT_FALSE (control.isStepKeysHeld());
    }
    {
        ScopedModifiers keys { juce::ModifierKeys (juce::ModifierKeys::altModifier
                                                   | juce::ModifierKeys::shiftModifier) };
        EXPECT_FALSE (control.isAltKeysHeld());
    }
    {
        ScopedModifiers keys { juce::ModifierKeys() };
        EXPECT_TRUE (control.isPlainKeysHeld());
    }
}

TEST (QVLEffectParam, ControllingConditions)
{
    TestControl control;
    auto& condition = control.getControllingCondition();

    // No condition: nothing matches; with invert, everything does.
    EXPECT_FALSE (control.matchesControllingValue (3));
    condition.invert = true;
    EXPECT_TRUE (control.matchesControllingValue (3));
    EXPECT_TRUE (control.matchesControllingValue (-7));

    condition.invert = false;
    condition.hasCondition = 1;
    condition.values = { 1, 4 };
    EXPECT_TRUE (control.matchesControllingValue (4));
    EXPECT_FALSE (control.matchesControllingValue (2));
    condition.invert = true;
    EXPECT_FALSE (control.matchesControllingValue (4));
    EXPECT_TRUE (control.matchesControllingValue (2));
    EXPECT_TRUE (control.controllingConditionHolds (2, "whatever"));

    // Text values: a part of the display text is enough, invert plays no part.
    condition.textValues = { "Plate", "Spring" };
    EXPECT_TRUE (control.controllingConditionHolds (0, "Large Plate"));
    EXPECT_FALSE (control.controllingConditionHolds (2, "Hall"));
    condition.textValues = { "" };
    EXPECT_TRUE (control.controllingConditionHolds (0, "Hall"));
}

TEST (QVLEffectParam, LockIdsAndOptionalValues)
{
    TestControl control;
    control.addIdIfAbsent (7);
    control.addIdIfAbsent (3);
    control.addIdIfAbsent (7);
    EXPECT_EQ (control.getLockParamIds(), juce::Array<int16_t> ({ 7, 3 }));
    EXPECT_TRUE (control.containsId (3));
    EXPECT_FALSE (control.containsId (4));

    int16_t id = 42;
    EXPECT_FALSE (control.getDynamicParamId (id));
    EXPECT_EQ (id, 0); // the stored value is written even while absent
    control.setDynamicParamId (12);
    EXPECT_TRUE (control.getDynamicParamId (id));
    EXPECT_EQ (id, 12);

    control.setControlChangeNumber (20);
    int16_t cc = 0;
    EXPECT_TRUE (control.getControlChangeNumber (cc));
    EXPECT_EQ (cc, 20);
}

TEST (QVLEffectParam, TwoPostedNotificationsReachThePageOnceWithTheSecondEvent)
{
    TestControl control;
    EventRecorder page (control);

    control.notifyChange (4, false, 10);
    control.notifyChange (5, false, 11);
    EXPECT_TRUE (page.events.isEmpty()); // nothing before the message loop runs

    ASSERT_TRUE (testsupport::pumpUntil ([&] { return ! page.events.isEmpty(); }));
    testsupport::pumpPending();
    EXPECT_EQ (page.events, juce::Array<int> ({ 5 }));
    EXPECT_EQ (page.values, juce::Array<int> ({ 11 }));
}

TEST (QVLEffectParam, SynchronousNotificationReplacesAPendingOne)
{
    TestControl control;
    EventRecorder page (control);

    control.notifyChange (4, false, 1);
    control.notifyChange (10, true, 2);
    EXPECT_EQ (page.events, juce::Array<int> ({ 10 }));

    testsupport::pumpPending();
    EXPECT_EQ (page.events, juce::Array<int> ({ 10 }));
    EXPECT_EQ (page.values, juce::Array<int> ({ 2 }));
}

TEST (QVLEffectParam, MouseEventsAreMatchedToTheControlOrItsSource)
{
    TestControl control, other;
    const auto eventFrom = [] (juce::Component& c)
    {
        return juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), {}, {}, 0.0f, 0.0f, 0.0f, 0.0f,
                                 0.0f, &c, &c, juce::Time(), {}, juce::Time(), 1, false);
    };
    EXPECT_TRUE (control.isMouseEventFromThis (eventFrom (control)));
    EXPECT_FALSE (control.isMouseEventFromThis (eventFrom (other)));

    struct WithSource : public TestControl
    {
        juce::Component* source = nullptr;
        juce::Component* getMouseSourceComponent() const override { return source; }
    } withSource;
    withSource.source = &other;
    EXPECT_TRUE (withSource.isMouseEventFromThis (eventFrom (other)));
    EXPECT_FALSE (withSource.isMouseEventFromThis (eventFrom (withSource)));
}

//==============================================================================
// The page's refresh of one binding, without unit counters (holds decide).
class ParamRefreshTest : public ::testing::Test
{
protected:
    struct NoCounters : public ObjectSetCnt
    {
        bool countersSupported() override { return false; }
    };

    ManualProgramClock clock { 10000 };
    ScopedProgramClock scoped { clock };
    NoCounters counters;
    TestControl control;
};

TEST_F (ParamRefreshTest, ValueIsRequestedOnceUntilTheAnswerOrTheHoldRunsOut)
{
    control.setEffectId (58);
    control.setParamId (3);

    EXPECT_TRUE (collectParamRefresh (&counters, control).value);
    EXPECT_FALSE (collectParamRefresh (&counters, control).value);
    clock.advance (3001); // the answer was lost
    EXPECT_TRUE (collectParamRefresh (&counters, control).value);

    control.applyValueReply (12, 200, "120 ms");
    EXPECT_FALSE (control.requestHold.active);
    EXPECT_EQ (control.getUnitText(), "ms");
    EXPECT_EQ (control.shownValue, 12);
    EXPECT_EQ (control.shownPosition, 200);
    EXPECT_EQ (control.shownText, "120 ms");
    EXPECT_TRUE (collectParamRefresh (&counters, control).value);
}

TEST_F (ParamRefreshTest, UnboundBindingRequestsNoValue)
{
    const auto due = collectParamRefresh (&counters, control);
    EXPECT_FALSE (due.value);
    EXPECT_FALSE (control.requestHold.active);
}

TEST_F (ParamRefreshTest, DefinitionAndModifierRequestsHaveTheirOwnHolds)
{
    control.setParamId (3);
    control.setDefinitionRefresh (true);
    control.setModifiable (true);

    auto due = collectParamRefresh (&counters, control);
    EXPECT_TRUE (due.definition);
    EXPECT_TRUE (due.modifier);
    due = collectParamRefresh (&counters, control);
    EXPECT_FALSE (due.definition);
    EXPECT_FALSE (due.modifier);

    control.applyModifierReply (true);
    EXPECT_TRUE (control.isModifierEnabled());
    EXPECT_TRUE (collectParamRefresh (&counters, control).modifier);

    ParamDefinition definition (3);
    definition.setValues (0, -12.0f, 12.0f, 10.0f, 0, 0);
    EXPECT_TRUE (control.applyDefinitionReply (&definition));
    EXPECT_FLOAT_EQ (control.getAuxLow(), -12.0f); // as it stands, without the display scale
    EXPECT_FLOAT_EQ (control.getAuxHigh(), 12.0f);
    EXPECT_FALSE (control.definitionHold.active);
    EXPECT_FALSE (control.applyDefinitionReply (&definition));
    EXPECT_TRUE (collectParamRefresh (&counters, control).definition);
}

TEST_F (ParamRefreshTest, ModifierEnabledBindingIsAlwaysRefreshed)
{
    control.setParamId (3);
    control.setModifierEnabled (true);
    EXPECT_TRUE (collectParamRefresh (&counters, control).value);
    EXPECT_TRUE (control.requestHold.active);
    EXPECT_TRUE (collectParamRefresh (&counters, control).value);
}

TEST_F (ParamRefreshTest, CompanionValueNeedsACompanionParameter)
{
    TestControl companion;
    control.companion = &companion;
    control.setParamId (17);

    EXPECT_FALSE (collectParamRefresh (&counters, control).companionValue);

    control.setCompanionParamId (21);
    EXPECT_TRUE (collectParamRefresh (&counters, control).companionValue);
    EXPECT_TRUE (companion.requestHold.active);
    EXPECT_FALSE (collectParamRefresh (&counters, control).companionValue);
}

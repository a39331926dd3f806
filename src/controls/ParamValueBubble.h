#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <cstdint>
#include <memory>

class SkinManager;

// The skin record of the value bubble (top-level element "ParamValueBubble").
struct BubbleProperties
{
    juce::Rectangle<int> bounds;             // "bounds"
    juce::Rectangle<int> paramBounds;        // "paramBounds"
    juce::Font paramFont;                    // "paramFont", a typeface of the skin
    float paramFontSize = 0.0f;              // "paramFontSize"
    juce::Colour paramFontColor;             // "paramFontColor"
    int paramJustify = 0;                    // "paramJustify"
    juce::Rectangle<int> valueBounds;        // "valueBounds"
    juce::Font valueFont;                    // "valueFont"
    float valueFontSize = 0.0f;              // "valueFontSize"
    juce::Colour valueFontColor;             // "valueFontColor"
    int valueJustify = 0;                    // "valueJustify"
    bool fade = false;                       // "fade": only the exact text "true"
    int fadeInTime = 0;                      // "fadeInTime", milliseconds
    bool alwaysOnTop = false;                // "alwaysOnTop", true when absent
    const juce::Drawable* background = nullptr; // "background", a drawable of the skin, not owned
};

// Resets the record, then, with both skin and element, reads the attributes
// above (an empty attribute counts as absent).
void readBubbleProperties (const SkinManager* skin, const juce::XmlElement* element, BubbleProperties& record);

// The flyout that shows a parameter's value (and optionally its name) above
// the control the user points at or turns. Its owner places it, fills its
// texts, stores the parameter it shows and asks it to appear or disappear:
// each request takes effect 250 ms later and replaces one still waiting, so
// a quick pass over several knobs shows only the last. A click hides it at
// once. Message thread only.
class ParamValueBubble : public juce::Component,
                         private juce::Timer
{
public:
    static constexpr int fadeDelayMs = 250;

    ParamValueBubble();
    ~ParamValueBubble() override;

    // The parameter shown; the owner writes and compares them.
    uint16_t effectId = 0;
    uint16_t paramId = 0xffff;

    // Repaint only when the text changed.
    void setParamName (const juce::String& text);
    void setValueText (const juce::String& text);
    const juce::String& getParamName() const noexcept { return paramName; }
    const juce::String& getValueText() const noexcept { return valueText; }

    // Shows or hides 250 ms from now, cancelling a request still waiting.
    void startFade (bool show);
    // Shows or hides now.
    void showOrHide (bool show);
    bool isChangePending() const noexcept { return pending; }
    // The program clock when the bubble was last shown, 0 while hidden.
    uint32_t getTimeShown() const noexcept { return timeShown; }

    void setFade (bool fade, int fadeInTimeMs);
    void setParamStyle (juce::Rectangle<int> area, const juce::Font& font, float size, juce::Colour colour, int justification);
    void setValueStyle (juce::Rectangle<int> area, const juce::Font& font, float size, juce::Colour colour, int justification);
    // Keeps a copy; null clears it.
    void setBackground (const juce::Drawable* drawable);

    void paint (juce::Graphics& g) override;
    void mouseDown (const juce::MouseEvent& e) override;
    // The timer's tick: applies the request that waits.
    void timerCallback() override;

private:
    struct TextStyle
    {
        juce::Font font { 20.0f };
        juce::Colour colour { 0xff555555 };
        float size = 20.0f;
        int justification = juce::Justification::centredLeft;
        juce::Rectangle<int> area;
    };

    static void setStyle (TextStyle& style, juce::Rectangle<int> area, const juce::Font& font, float size,
                          juce::Colour colour, int justification);
    void cancelPending();

    std::unique_ptr<juce::Drawable> background;
    bool fade = false;
    int fadeInTime = fadeDelayMs;
    TextStyle paramStyle;
    TextStyle valueStyle;
    juce::String paramName;
    juce::String valueText;
    uint32_t timeShown = 0;
    bool pending = false;
    bool pendingShow = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ParamValueBubble)
};

// A new hidden bubble styled from the record; the caller owns it.
std::unique_ptr<ParamValueBubble> createParamValueBubble (const BubbleProperties& record);

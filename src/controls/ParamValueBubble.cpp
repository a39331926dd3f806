#include "controls/ParamValueBubble.h"

#include "platform/ProgramClock.h"
#include "skin/SkinManager.h"
#include "base/SkinValueParsers.h"
#include "widgets/SkinAttributeReaders.h"

void readBubbleProperties (const SkinManager* skin, const juce::XmlElement* element, BubbleProperties& record)
{
    record = BubbleProperties();
    if (skin == nullptr || element == nullptr)
        return;

    const auto& e = *element;
    const auto text = [&e] (const char* name) { return e.getStringAttribute (name); };
    const auto readFont = [&] (const char* name, juce::Font& font) {
        if (text (name).isNotEmpty())
            if (auto typeface = skin->getTypeface (text (name)))
                font = juce::Font (typeface);
    };
    const auto readJustify = [&] (const char* name, int& out) {
        if (text (name).isNotEmpty())
            out = parseSkinJustification (text (name));
    };

    readSkinRectangleIfSet (e, "bounds", record.bounds);
    readSkinRectangleIfSet (e, "paramBounds", record.paramBounds);
    readFont ("paramFont", record.paramFont);
    record.paramFontSize = getSkinFloat (e, "paramFontSize", 0.0f);
    readSkinColourIfSet (e, "paramFontColor", record.paramFontColor);
    readJustify ("paramJustify", record.paramJustify);
    readSkinRectangleIfSet (e, "valueBounds", record.valueBounds);
    readFont ("valueFont", record.valueFont);
    record.valueFontSize = getSkinFloat (e, "valueFontSize", 0.0f);
    readSkinColourIfSet (e, "valueFontColor", record.valueFontColor);
    readJustify ("valueJustify", record.valueJustify);
    record.fade = text ("fade") == "true";
    record.fadeInTime = getSkinInt (e, "fadeInTime", 0);
    record.alwaysOnTop = text ("alwaysOnTop").isEmpty() || e.getBoolAttribute ("alwaysOnTop");
    if (text ("background").isNotEmpty())
        record.background = skin->getDrawable (text ("background"), false);
}

//==============================================================================
ParamValueBubble::ParamValueBubble()
{
    setVisible (false);
}

ParamValueBubble::~ParamValueBubble()
{
    stopTimer();
    juce::Desktop::getInstance().getAnimator().cancelAnimation (this, false);
}

void ParamValueBubble::setParamName (const juce::String& text)
{
    if (text == paramName)
        return;
    paramName = text;
    repaint();
}

void ParamValueBubble::setValueText (const juce::String& text)
{
    if (text == valueText)
        return;
    valueText = text;
    repaint();
}

void ParamValueBubble::cancelPending()
{
    stopTimer();
    pending = false;
}

void ParamValueBubble::startFade (bool show)
{
    if (pending)
        cancelPending();
    startTimer (fadeDelayMs);
    pendingShow = show;
    pending = true;
}

void ParamValueBubble::timerCallback()
{
    stopTimer();
    if (! pending)
        return;
    pending = false;
    showOrHide (pendingShow);
}

void ParamValueBubble::showOrHide (bool show)
{
    if (show == isVisible())
        return;
    cancelPending();

    if (! show)
    {
        juce::Desktop::getInstance().getAnimator().cancelAnimation (this, false);
        setVisible (false);
        timeShown = 0;
        return;
    }

    if (fade)
    {
        // Hidden until now: fade in from transparent.
        setAlpha (0.0f);
        setVisible (true);
        juce::Desktop::getInstance().getAnimator().animateComponent (this, getBounds(), 1.0f, fadeInTime, false, 1.0, 1.0);
    }
    else
    {
        setAlpha (1.0f);
        setVisible (true);
    }
    timeShown = ProgramClock::reading();
}

void ParamValueBubble::mouseDown (const juce::MouseEvent&)
{
    if (! isVisible())
        return;
    cancelPending();
    juce::Desktop::getInstance().getAnimator().cancelAnimation (this, false);
    setVisible (false);
    timeShown = 0;
}

void ParamValueBubble::setFade (bool shouldFade, int fadeInTimeMs)
{
    fade = shouldFade;
    fadeInTime = fadeInTimeMs;
}

void ParamValueBubble::setStyle (TextStyle& style, juce::Rectangle<int> area, const juce::Font& font, float size,
                                 juce::Colour colour, int justification)
{
    style.area = area;
    style.font = font;
    style.font.setHeight (size);
    style.size = size;
    style.colour = colour;
    style.justification = justification;
}

void ParamValueBubble::setParamStyle (juce::Rectangle<int> area, const juce::Font& font, float size,
                                      juce::Colour colour, int justification)
{
    setStyle (paramStyle, area, font, size, colour, justification);
    repaint();
}

void ParamValueBubble::setValueStyle (juce::Rectangle<int> area, const juce::Font& font, float size,
                                      juce::Colour colour, int justification)
{
    setStyle (valueStyle, area, font, size, colour, justification);
    repaint();
}

void ParamValueBubble::setBackground (const juce::Drawable* drawable)
{
    background = drawable != nullptr ? drawable->createCopy() : nullptr;
    repaint();
}

void ParamValueBubble::paint (juce::Graphics& g)
{
    if (background != nullptr)
        background->drawWithin (g, getLocalBounds().toFloat(), juce::RectanglePlacement::stretchToFit, 1.0f);

    g.setColour (paramStyle.colour);
    g.setFont (paramStyle.font);
    g.drawFittedText (paramName, paramStyle.area, juce::Justification (paramStyle.justification), 1);

    g.setColour (valueStyle.colour);
    g.setFont (valueStyle.font);
    g.drawFittedText (valueText, valueStyle.area, juce::Justification (valueStyle.justification), 1, 1.0f);
}

std::unique_ptr<ParamValueBubble> createParamValueBubble (const BubbleProperties& record)
{
    auto bubble = std::make_unique<ParamValueBubble>();
    bubble->setBounds (record.bounds);
    bubble->setParamStyle (record.paramBounds, record.paramFont, record.paramFontSize, record.paramFontColor,
                           record.paramJustify);
    bubble->setValueStyle (record.valueBounds, record.valueFont, record.valueFontSize, record.valueFontColor,
                           record.valueJustify);
    bubble->setFade (record.fade, record.fadeInTime);
    bubble->setBackground (record.background);
    bubble->setAlwaysOnTop (record.alwaysOnTop);
    return bubble;
}

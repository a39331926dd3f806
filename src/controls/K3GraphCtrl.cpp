#include "controls/K3GraphCtrl.h"

#include "skin/SkinManager.h"
#include "base/SkinValueParsers.h"
#include "widgets/QVLGraphDisplay.h"
#include "widgets/QVLLabelComponent.h"
#include "widgets/SkinAttributeReaders.h"

void readGraphCtrlProperties (const SkinManager* skin, const juce::XmlElement* element, GraphCtrlProperties& record)
{
    record = GraphCtrlProperties();
    if (skin == nullptr || element == nullptr)
        return;

    readSkinRectangleIfSet (*element, "bounds", record.bounds);

    if (auto* e = element->getChildByName ("GraphProperties"))
    {
        auto& g = record.graph;
        const auto exactlyTrue = [e] (const char* name) { return e->getStringAttribute (name) == "true"; };

        readSkinRectangleIfSet (*e, "graphBounds", g.graphBounds);

        const auto all = getSkinColour (*e, "graphLineColor");
        g.graphLineColor1 = g.graphLineColor2 = g.graphLineColor3 = g.graphLineColor4 = all;
        readSkinColourIfSet (*e, "graphLineColor1", g.graphLineColor1);
        readSkinColourIfSet (*e, "graphLineColor2", g.graphLineColor2);
        readSkinColourIfSet (*e, "graphLineColor3", g.graphLineColor3);
        readSkinColourIfSet (*e, "graphLineColor4", g.graphLineColor4);

        if (e->hasAttribute ("graphLineThickness"))
        {
            const auto t = getSkinFloat (*e, "graphLineThickness");
            g.graphLineThickness1 = g.graphLineThickness2 = g.graphLineThickness3 = g.graphLineThickness4 = t;
        }
        else
        {
            g.graphLineThickness1 = getSkinFloat (*e, "graphLineThickness1");
            g.graphLineThickness2 = getSkinFloat (*e, "graphLineThickness2");
            g.graphLineThickness3 = getSkinFloat (*e, "graphLineThickness3");
            g.graphLineThickness4 = getSkinFloat (*e, "graphLineThickness4");
        }

        g.graphCenterYZero = exactlyTrue ("graphCenterYZero");
        g.graphBar = exactlyTrue ("graphBar");
        g.barGraphSpace = static_cast<uint8_t> (getSkinInt (*e, "barGraphSpace", 1));
        g.graphSnapToRegion = exactlyTrue ("graphSnapToRegion");
        g.graphConcatenate = exactlyTrue ("graphConcatenate");
        g.graphLfoColor = getSkinColour (*e, "graphLfoColor");
        g.graphLfoFill = e->getBoolAttribute ("graphLfoFill");
        g.cursorShow = e->getBoolAttribute ("cursorShow");
        g.cursorLimitLow = getSkinFloat (*e, "cursorLimitLow");
        g.cursorLimitHigh = getSkinFloat (*e, "cursorLimitHigh");
        g.cursorStrUnits = e->getStringAttribute ("cursorStrUnits");
        const auto fontName = e->getStringAttribute ("cursorFont");
        if (fontName.isNotEmpty())
            if (auto typeface = skin->getTypeface (fontName))
                g.cursorFont = juce::Font (typeface);
        if (e->hasAttribute ("cursorFontSize"))
            g.cursorFont.setHeight (getSkinFloat (*e, "cursorFontSize"));
        readSkinColourIfSet (*e, "cursorColor", g.cursorColor);

        readSkinRectangleIfSet (*e, "bgBounds", g.bgBounds);
        g.bgRadius = getSkinFloat (*e, "bgRadius");
        g.bgFillColor = getSkinColour (*e, "bgFillColor");
        g.bgStroke = getSkinFloat (*e, "bgStroke");
        g.bgStrokeColor = getSkinColour (*e, "bgStrokeColor");
        g.bgDividerColor = getSkinColour (*e, "bgDividerColor");
        g.bgDividerStroke = getSkinFloat (*e, "bgDividerStroke");
        g.bgDividerVert = getSkinInt (*e, "bgDividerVert");
        g.bgDividerHorz = getSkinInt (*e, "bgDividerHorz");
    }

    size_t next = 0;
    for (auto* label : element->getChildWithTagNameIterator ("Label"))
    {
        if (next >= record.labels.size())
            break;
        readLabelProperties (skin, label, record.labels[next++]);
    }
}

//==============================================================================
K3GraphCtrl::K3GraphCtrl()
{
    setWantsKeyboardFocus (false);
}

K3GraphCtrl::~K3GraphCtrl() = default;

void K3GraphCtrl::applyProperties (const GraphCtrlProperties& record)
{
    properties = record;
    const auto& g = properties.graph;

    if (display != nullptr)
        removeChildComponent (display.get());
    display = std::make_unique<QVLGraphDisplay>();
    display->setBounds (g.graphBounds);
    display->ensureTrace (0);
    display->setTrace (0, nullptr, 0, g.graphLineColor1, g.graphLineThickness1, -1);
    display->centred = g.graphCenterYZero;
    display->markerColour = g.graphLfoColor;
    display->markerFilled = g.graphLfoFill;
    display->clampToHeight = g.graphSnapToRegion;
    display->concatenated = g.graphConcatenate;
    if (g.graphBar)
    {
        display->barMode = true;
        display->barGap = g.barGraphSpace;
    }
    display->setCursorReadout (g.cursorShow, g.cursorLimitLow, g.cursorLimitHigh, g.cursorStrUnits, g.cursorFont,
                               g.cursorColor, 0, 0);
    display->setWantsKeyboardFocus (false);
    addAndMakeVisible (*display);
    repaint();
}

void K3GraphCtrl::setTrace (int index, const float* points, int count)
{
    if (display == nullptr)
        return;

    const auto& g = properties.graph;
    const juce::Colour colours[] { g.graphLineColor1, g.graphLineColor2, g.graphLineColor3, g.graphLineColor4 };
    const float thicknesses[] { g.graphLineThickness1, g.graphLineThickness2, g.graphLineThickness3, g.graphLineThickness4 };
    const auto inSlot = isSlot (index);
    display->setTrace (index, points, count, inSlot ? colours[index] : juce::Colours::black,
                       inSlot ? thicknesses[index] : 1.0f,
                       oscilloscope && inSlot ? slots[(size_t) index].drawnCount : -1);
}

void K3GraphCtrl::setCurveValue (int index, bool shown)
{
    if (display != nullptr)
        display->setMarkerEnabled (index, shown);
}

void K3GraphCtrl::setMarkerPosition (int index, float position)
{
    if (display == nullptr)
        return;
    // A curve without points has no point to mark yet: the display keeps
    // the position and marks it when the points come.
    display->setMarkerPosition (index, position);
}

void K3GraphCtrl::setTraceVisible (int index, bool visible)
{
    if (display != nullptr)
        display->setTraceVisible (index, visible);
}

juce::Label& K3GraphCtrl::makeShade (std::unique_ptr<juce::Label>& shade)
{
    if (shade == nullptr)
    {
        const auto area = properties.graph.bgBounds.toNearestInt();
        shade = std::make_unique<juce::Label>();
        shade->setBounds (area);
        shade->setColour (juce::Label::backgroundColourId, properties.graph.bgStrokeColor.withAlpha ((uint8_t) 0x7f));
        shade->setInterceptsMouseClicks (false, false);
        addAndMakeVisible (*shade);
    }
    return *shade;
}

void K3GraphCtrl::setShadeFrom (float position)
{
    auto& shade = makeShade (shadeFrom);
    const auto& bg = properties.graph.bgBounds;
    shade.setTopLeftPosition ((int) bg.getX() + (int) (bg.getWidth() * position + 0.5f), shade.getY());
}

void K3GraphCtrl::setShadeUpTo (float position)
{
    auto& shade = makeShade (shadeUpTo);
    const auto& bg = properties.graph.bgBounds;
    const auto edge = (int) bg.getX() + (int) (bg.getWidth() * position + 0.5f);
    shade.setTopLeftPosition (edge - shade.getWidth(), shade.getY());
}

void K3GraphCtrl::addLabel (const LabelProperties& record)
{
    auto label = std::make_unique<QVLLabelComponent>();
    label->applyProperties (record);
    addAndMakeVisible (*label);
    labels.push_back (std::move (label));
}

void K3GraphCtrl::setCurveMarkerParams (int index, uint16_t markerX, uint16_t markerY)
{
    if (! isSlot (index))
        return;
    slots[(size_t) index].markerXParam = markerX;
    slots[(size_t) index].markerYParam = markerY;
}

uint16_t K3GraphCtrl::getCurveMarkerXParam (int index) const
{
    return isSlot (index) ? slots[(size_t) index].markerXParam : (uint16_t) 0xffff;
}

void K3GraphCtrl::useCurve (int index)
{
    if (isSlot (index))
        slots[(size_t) index].inUse = true;
}

void K3GraphCtrl::useCurves (const juce::Array<int>& indices)
{
    for (auto index : indices)
        useCurve (index);
}

bool K3GraphCtrl::usesCurve (int index) const
{
    return isSlot (index) && slots[(size_t) index].inUse;
}

void K3GraphCtrl::setCurveSweep (int index, int count)
{
    if (! isSlot (index))
        return;
    if (linked)
        for (auto& slot : slots)
            slot.drawnCount = count;
    else
        slots[(size_t) index].drawnCount = count;
}

int K3GraphCtrl::getCurveSweep (int index) const
{
    return isSlot (index) ? slots[(size_t) index].drawnCount : 0;
}

void K3GraphCtrl::setCurveHold (int index, int which, bool on)
{
    if (! isSlot (index) || which < 0 || which > 2)
        return;
    auto& hold = slots[(size_t) index].holds[(size_t) which];
    if (on)
        hold.begin();
    else
        hold.end();
}

bool K3GraphCtrl::isCurveHoldActive (int index, int which)
{
    if (! isSlot (index) || which < 0 || which > 2)
        return false;
    return slots[(size_t) index].holds[(size_t) which].isActive();
}

void K3GraphCtrl::applyScale (bool applyTransform)
{
    applyStandardScale (*this, applyTransform);
}

void K3GraphCtrl::paint (juce::Graphics& g)
{
    const auto& p = properties.graph;
    const auto bg = p.bgBounds;

    if (p.bgFillColor.getARGB() != 0)
    {
        g.setColour (p.bgFillColor);
        g.fillRoundedRectangle (bg, p.bgRadius);
    }
    if (p.bgStrokeColor.getARGB() != 0)
    {
        g.setColour (p.bgStrokeColor);
        g.drawRoundedRectangle (bg, p.bgRadius, p.bgStroke);
    }
    if (p.bgDividerColor.getARGB() == 0)
        return;

    g.setColour (p.bgDividerColor);
    const auto x = bg.getX(), y = bg.getY(), w = bg.getWidth(), h = bg.getHeight();
    for (int i = 1; i <= p.bgDividerHorz; ++i)
    {
        const auto ly = y + (float) i * h / (float) (p.bgDividerHorz + 1);
        g.drawLine (x, ly, x + w, ly, p.bgDividerStroke);
    }
    for (int i = 1; i <= p.bgDividerVert; ++i)
    {
        const auto lx = x + (float) i * w / (float) (p.bgDividerVert + 1);
        g.drawLine (lx, y, lx, y + h, p.bgDividerStroke);
    }
}

std::unique_ptr<K3GraphCtrl> createK3GraphCtrl (const GraphCtrlProperties& record)
{
    auto control = std::make_unique<K3GraphCtrl>();
    control->setBounds (record.bounds);
    control->applyProperties (record);
    for (const auto& label : record.labels)
        if (label.loaded)
            control->addLabel (label);
    return control;
}

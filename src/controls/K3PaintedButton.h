#pragma once

#include "widgets/ParamControlProperties.h"
#include "widgets/QVLPaintedButton.h"

#include <memory>

class SkinManager;

// Resets the record, then, with both skin and element, reads the direct
// child "Widget" elements by name: "btn" (the painted button; the record is
// loaded once it was read) and "modifier" (the glyph); other names are
// ignored.
void readK3PaintedButtonProperties (const SkinManager* skin, const juce::XmlElement* element,
                                    PaintedButtonCtrlProperties& record);

// The painted button of the editor pages (bypass, ignore scene, kill dry):
// the toolkit's painted button, with the modifier glyph painted over it
// while the parameter is modifiable (the on look while a modifier is
// assigned).
//
// Message thread only.
class K3PaintedButton : public QVLPaintedButton
{
public:
    K3PaintedButton (int x, int y, int width, int height);
    ~K3PaintedButton() override;

    void setModifierGlyphStyle (const ModifierGlyphProperties& style);
    const ModifierGlyphProperties& getModifierGlyphStyle() const noexcept { return glyph; }

    void paint (juce::Graphics& g) override;

private:
    ModifierGlyphProperties glyph;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (K3PaintedButton)
};

// A new button at the record's bounds with the painted-button part applied,
// the glyph style and keyboard focus; none when the painted-button part was
// never read. The caller owns it.
std::unique_ptr<K3PaintedButton> createK3PaintedButton (const PaintedButtonCtrlProperties& record);

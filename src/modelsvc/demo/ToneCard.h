#pragma once

#include "modelsvc/client/ServiceRecords.h"
#include "modelsvc/demo/CreatorBadge.h"
#include "modelsvc/demo/RemoteImage.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace ui
{
// One tone as a card: the cover, the title, the creator, the gear and
// format chips (and "Favorited"), and a meta line with the downloads, the
// favourites and the model count. Interactive cards (those of a grid)
// outline themselves under the mouse and report clicks; the other kind also
// shows the description.
class ToneCard : public juce::Component
{
public:
    ToneCard (t3k::Tone tone, bool interactive);
    ~ToneCard() override;

    // Called with the card's tone when an interactive card is clicked.
    std::function<void (const t3k::Tone&)> onClick;

    // The card's height at that width.
    int preferredHeight (int cardWidth) const;

    // The height of an interactive card of that width (no description).
    static int interactiveHeight (int cardWidth) noexcept;
    // The meta line: download glyph and count, separator, star and count,
    // separator, the model (or IR) count.
    static juce::String metaText (const t3k::Tone& tone);

    const t3k::Tone& getTone() const noexcept { return tone; }
    bool isInteractive() const noexcept { return interactive; }
    bool isHovered() const noexcept { return hovered; }

    void mouseEnter (const juce::MouseEvent& e) override;
    void mouseExit (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;
    void paint (juce::Graphics& g) override;
    void resized() override;

    static constexpr int padding = 16;
    static constexpr int rowsHeight = 144;
    static constexpr int maxStaticImage = 220;
    static constexpr int maxDescriptionHeight = 120;

    RemoteImage image;
    CreatorBadge creator;

private:
    int imageSide (int cardWidth) const noexcept;

    t3k::Tone tone;
    const bool interactive;
    bool hovered = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ToneCard)
};
}

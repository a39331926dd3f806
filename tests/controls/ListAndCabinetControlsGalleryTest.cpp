#include <gtest/gtest.h>

#include "ControlRecords.h"
#include "controls/K3DropDownCtrl.h"
#include "controls/K3ReadoutCtrl.h"
#include "controls/OrvaneControl.h"
#include "support/Snapshot.h"
#include "widgets/RectTextButton.h"
#include "widgets/TarqonReadout.h"

// The file's names stay apart from those of the other test files that
// the unity build compiles with it.
namespace listandcabinetcontrolsgallerytest
{
// The drop-down kinds, the readouts, the cabinet number and the speaker
// image control of the shipped skin in one picture
// (test-output/snapshots/list-and-cabinet-controls.png), checked by pixel
// samples. The cabinet names are drawn by the cabinet name label's tests,
// which need the unit's lists.
namespace
{
using controltest::readShippedKind;

const juce::Colour backdrop = testsupport::darkBackground;
const juce::Colour well { 0xff34363c };
const juce::Colour panel { 0xff2a2b30 };
const juce::Colour engaged { 0xfff0a030 };
const juce::Colour accent { 0xff4fa3ff };

struct Gallery
{
    Gallery()
    {
        area.setSize (900, 560);

        // Closed, numbered, disabled, with its modifier assigned.
        addDropDown ("dropdown1", "Type", 10, 10, {});
        auto& numbered = addDropDown ("dropdown1", "Room", 140, 10, {});
        numbered.setNumberAndNameMode (true);
        numbered.setSelectedItemIndex (0, false);
        addDropDown ("dropdown1", "Mode", 270, 10, {}).setEnabled (false);
        auto& withGlyph = addDropDown ("dropdown1", "Shape", 400, 10, {});
        withGlyph.setModifiable (true);
        withGlyph.setModifierEnabled (true);

        int x = 10;
        for (const auto* kind : { "dropdown1p5", "dropdown1LFO", "dropdownCompact", "dropdownCabBank", "dropdownCabOrvane" })
        {
            auto& d = addDropDown (kind, "Speaker", x, 90, {});
            x += d.getWidth() + 12;
        }
        addDropDown ("dropdownMini", "Mini", x, 120, {});
        addDropDown ("dropdownExpert", "Filter Type", 10, 170, {});
        addDropDown ("dropdownExpertSmall", "Slope", 270, 172, {});

        auto name = createK3ReadoutCtrl (readShippedKind (readReadoutCtrlProperties, "readoutNameLong"));
        name->setParamName ("Preset Name");
        name->showDeviceValue (0, 0, "Clean Machine");
        name->setTopLeftPosition (10, 220);
        area.addAndMakeVisible (*name);
        auto readOnly = createK3ReadoutCtrl (readShippedKind (readReadoutCtrlProperties, "readoutNameShortRO"));
        readOnly->setParamName ("Block");
        readOnly->showDeviceValue (0, 0, "Amp 1");
        readOnly->setTopLeftPosition (290, 220);
        area.addAndMakeVisible (*readOnly);
        readouts.push_back (std::move (name));
        readouts.push_back (std::move (readOnly));

        number = createCabNumReadout (readShippedKind (readCabNumReadoutProperties, "readoutCabNumber"));
        number->setNumberText ("12");
        number->setTopLeftPosition (450, 236);
        area.addAndMakeVisible (*number);

        speaker = createOrvaneControl (readShippedKind (readOrvaneControlProperties, "orvaneControl"));
        speaker->setTopLeftPosition (10, 300);
        speaker->moveMic (0, 0.3f);
        speaker->moveMic (1, 0.6f);
        area.addAndMakeVisible (*speaker);
    }

    K3DropDownCtrl& addDropDown (const char* kind, const juce::String& caption, int x, int y, juce::StringArray)
    {
        auto d = createK3DropDownCtrl (readShippedKind (readParamControlProperties, kind));
        d->setParamName (caption);
        d->setItems ({ "12  ", "13  " }, { caption == "Room" ? "Room" : "Plate Large", "Hall" }, { 0, 1 }, {}, 0);
        d->setTopLeftPosition (x, y);
        area.addAndMakeVisible (*d);
        dropDowns.push_back (std::move (d));
        return *dropDowns.back();
    }

    juce::Component area;
    std::vector<std::unique_ptr<K3DropDownCtrl>> dropDowns;
    std::vector<std::unique_ptr<K3ReadoutCtrl>> readouts;
    std::unique_ptr<CabNumReadout> number;
    std::unique_ptr<OrvaneControl> speaker;
};

// A point inside a drop-down's box, left of its text, in the area.
juce::Point<int> inBox (const K3DropDownCtrl& d)
{
    const auto box = d.getNormalBox().bounds;
    return d.getPosition() + juce::Point<int> ((int) box.getX() + 3, (int) box.getCentreY() + 8);
}
}

TEST (ListAndCabinetControlsGallery, EveryAuthoredKindInItsLooks)
{
    Gallery gallery;
    const auto shot = testsupport::takeSnapshot (gallery.area, "list-and-cabinet-controls", backdrop);

    // Drop-downs: the box in the well colour, the disabled one in the panel
    // colour; the numbered one shows its number and name.
    const auto& closed = *gallery.dropDowns[0];
    const auto& numbered = *gallery.dropDowns[1];
    const auto& disabled = *gallery.dropDowns[2];
    const auto& withGlyph = *gallery.dropDowns[3];
    EXPECT_TRUE (shot.hasColourAt (inBox (closed).x, inBox (closed).y, well, 6));
    EXPECT_TRUE (shot.hasColourAt (inBox (disabled).x, inBox (disabled).y, panel, 6));
    EXPECT_EQ (numbered.getValueLabel()->getText(), "12: Room");
    EXPECT_EQ (closed.getValueLabel()->getText(), "Plate Large");

    // The glyph sits centred on the bottom edge of the box: amber while a
    // modifier is assigned; nothing where the closed one has none.
    const auto glyph = withGlyph.getModifierGlyphStyle().bounds.getCentre().toInt() + withGlyph.getPosition();
    EXPECT_TRUE (shot.hasColourAt (glyph.x, glyph.y, engaged, 16));
    const auto noGlyph = closed.getModifierGlyphStyle().bounds.getCentre().toInt() + closed.getPosition();
    EXPECT_TRUE (shot.lacksColourAt (noGlyph.x, noGlyph.y, engaged, 60));

    // Every kind lies within the picture without overlapping the next.
    for (size_t i = 0; i < gallery.dropDowns.size(); ++i)
    {
        const auto& d = *gallery.dropDowns[i];
        EXPECT_TRUE (gallery.area.getLocalBounds().contains (d.getBounds())) << i;
        EXPECT_GT (d.getWidth(), 0) << i;
        for (size_t j = i + 1; j < gallery.dropDowns.size(); ++j)
            EXPECT_FALSE (d.getBounds().intersects (gallery.dropDowns[j]->getBounds())) << i << " " << j;
    }

    // Readouts: the editable field in the well colour, the read-only one
    // in the panel colour; the cabinet number's field too.
    const auto fieldOf = [] (const ReadoutControl& r) {
        const auto* readout = r.getReadout();
        return r.getPosition() + readout->getPosition() + juce::Point<int> (readout->getWidth() - 4, 4);
    };
    const auto editable = fieldOf (*gallery.readouts[0]);
    const auto readOnly = fieldOf (*gallery.readouts[1]);
    const auto number = fieldOf (*gallery.number);
    EXPECT_TRUE (shot.hasColourAt (editable.x, editable.y, well, 6));
    EXPECT_TRUE (shot.hasColourAt (readOnly.x, readOnly.y, panel, 6));
    EXPECT_TRUE (shot.hasColourAt (number.x, number.y, well, 6));

    // The speaker: the marker's dot in the accent colour over the picture.
    const auto mic = gallery.speaker->getMic()->getBounds().getCentre() + gallery.speaker->getPosition();
    EXPECT_TRUE (shot.hasColourAt (mic.x, mic.y, accent, 16));
    const auto magnet = gallery.speaker->getPosition() + juce::Point<int> (34, 10 + 60);
    EXPECT_TRUE (shot.lacksColourAt (magnet.x, magnet.y, backdrop, 10)) << "the speaker picture is drawn";
}
} // namespace listandcabinetcontrolsgallerytest

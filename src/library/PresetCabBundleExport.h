#pragma once

#include "library/BundleDialogFrame.h"
#include "library/PresetBundle.h"
#include "widgets/QVLCheckBox.h"
#include "widgets/QVLControlField.h"
#include "widgets/QVLResizableComponent.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

class GlobalConfiguration;
class ImageDepot;
class QVLDrawableButton;
class QVLLabelComponent;
class QVLPaintedButton;
class SkinManager;
class TextStore;
class Tier3DeviceManager;

// One "Block" of the export dialog's skin section: the frame, icon and tick
// boxes of one cab, IR player or NAM player block, a box per channel and
// slot (channel by channel, slot by slot within a channel).
struct BundleBlockGroup
{
    int effectId = -1;          // -1: the skin named an unknown block
    bool isNam = false;
    int channelCount = 0;
    int slotCount = 0;

    std::unique_ptr<QVLControlField> frame;
    std::unique_ptr<juce::ImageComponent> icon;
    std::unique_ptr<juce::Drawable> iconDrawable;

    juce::OwnedArray<QVLCheckBox> boxes;
    // One per box, only when the skin has locked rows.
    juce::OwnedArray<juce::Drawable> lockIcons;
    juce::OwnedArray<QVLLabelComponent> lockedLabels;
    // One per channel and, for cab and IR player blocks, one per box.
    juce::OwnedArray<QVLLabelComponent> channelLabels;
    juce::OwnedArray<QVLLabelComponent> slotLabels;

    int channelOfRow (int row) const noexcept { return slotCount > 0 ? row / slotCount : 0; }
    int slotOfRow (int row) const noexcept { return slotCount > 0 ? row % slotCount : 0; }
};

// The dialog in which the user decides what goes into a preset bundle file
// and where it is written. The "Export Preset Bundle" operation reads the
// current preset, its cabinet IRs and its NAM models into the device
// manager's bundle; at its end event the control strip opens this dialog
// with a copy of it. One tick box per cab slot, IR player slot and NAM player
// channel of the blocks the skin section names starts ticked for the items
// the preset uses; Export writes the ticked ones as a ".qvlBundle".
//
// Built once by the main content, hidden, over the whole content. The skin
// section is chosen at each open: "PresetCabBundleExportNAM" for a unit with
// the NAM player, else "PresetCabBundleExport"; it is read again only when
// the choice changes.
//
// The dialog edits its own copy of the bundle, never the device manager's;
// an export removes the cleared items from a further copy made for the
// write, so a cancelled file choice loses nothing and a box ticked again
// counts in the next export.
//
// Message thread only.
class PresetCabBundleExport : public juce::Component,
                              public juce::Button::Listener,
                              public QVLResizableComponent,
                              public juce::ChangeListener
{
public:
    // What the dialog uses; any may be null (each use checks).
    struct Services
    {
        SkinManager* skin = nullptr;
        Tier3DeviceManager* deviceManager = nullptr;
        GlobalConfiguration* settings = nullptr;
        ImageDepot* imageDepot = nullptr;
        TextStore* texts = nullptr;
    };
    // The application's, from the service registry.
    static Services getApplicationServices();

    static constexpr const char* sectionName = "PresetCabBundleExport";
    static constexpr const char* namSectionName = "PresetCabBundleExportNAM";
    static constexpr const char* bundleExtension = ".qvlBundle";

    explicit PresetCabBundleExport (const Services& services);
    ~PresetCabBundleExport() override;

    // Chooses and reads the skin section when needed, copies the bundle (an
    // empty one for null), fills every row, shows the dialog and focuses
    // Cancel.
    void openForPreset (const PresetBundle* bundle);
    // Export: asks for a file and writes the ticked items.
    void chooseFileAndExport();
    // Hides the dialog; its copy of the bundle stays until the next open.
    void closeDialog();
    // "To Export: Preset with %d IR%s, %d NAM model%s".
    void updateExportInfo();

    // The section the dialog would read for the unit connected now.
    juce::String getSkinSectionName() const;

    // A copy of the skin's SVG drawable with opaque white replaced by the
    // colour (none for 0), fitted centred into the bounds, ignoring the
    // mouse; null without a skin, a name or the drawable.
    static std::unique_ptr<juce::Drawable> createTintedSkinDrawable (const SkinManager* skin, const juce::String& name,
                                                                     juce::Colour colour,
                                                                     juce::Rectangle<int> bounds);

    //==========================================================================
    // What the skin gave and what the dialog shows (tests look at them).
    const juce::String& getSkinSection() const noexcept { return readSection; }
    const BundleDialogFrame& getFrame() const noexcept { return frame; }
    const PresetBundle& getBundle() const noexcept { return bundle; }
    const juce::OwnedArray<BundleBlockGroup>& getGroups() const noexcept { return groups; }
    bool hasChannelLabels() const noexcept { return channelLabelsInSkin; }
    bool hasLockedRows() const noexcept { return lockedRowsInSkin; }
    // A label by its skin name; null when the section has none.
    QVLLabelComponent* getLabel (const juce::String& name) const;
    QVLPaintedButton* getExportButton() const noexcept { return btnExport.get(); }
    QVLPaintedButton* getCancelButton() const noexcept { return btnCancel.get(); }
    QVLDrawableButton* getCloseButton() const noexcept { return btnClose.get(); }
    juce::ImageComponent* getWarningIcon() const noexcept { return iconWarning.get(); }
    juce::Drawable* getFooterLock() const noexcept { return iconFooterLock.get(); }
    // How many of the rows' boxes counted as cabs used at the last open.
    int getCabsUsed() const noexcept { return cabsUsed; }

    //==========================================================================
    void buttonClicked (juce::Button* button) override;
    void changeListenerCallback (juce::ChangeBroadcaster* source) override;
    bool keyPressed (const juce::KeyPress& key) override;
    void paint (juce::Graphics& g) override;
    void applyScale (bool applyTransform) override;

private:
    struct RowTemplates
    {
        ControlFieldProperties group;
        juce::Rectangle<int> blockIcon;
        CheckBoxProperties checkBox;
        LabelProperties channel;
        LabelProperties slot;
        LabelProperties locked;
        juce::Rectangle<int> lockBounds;
        juce::String lockImage;
        juce::Colour lockColour;
    };

    void clearSkin();
    void readSkin (const juce::String& name);
    void readWidget (const juce::XmlElement& widget);
    void readRowTemplates (const juce::XmlElement& element);
    void addBlockGroup (const juce::XmlElement& element);
    void fillRows();
    void placeLabelAfterHeading();
    QVLLabelComponent* makeLabel (const juce::XmlElement& widget, juce::Rectangle<int> offsetOrigin);
    std::unique_ptr<QVLPaintedButton> makeButton (const juce::XmlElement& widget);
    void writeExport (const juce::File& chosen);

    Services services;

    juce::String readSection;
    BundleDialogFrame frame;
    RowTemplates templates;
    bool channelLabelsInSkin = false;
    bool lockedRowsInSkin = false;

    std::unique_ptr<QVLDrawableButton> btnClose;
    juce::OwnedArray<QVLLabelComponent> labels;
    std::unique_ptr<juce::ImageComponent> iconWarning;
    std::unique_ptr<juce::Drawable> iconFooterLock;
    std::unique_ptr<QVLPaintedButton> btnCancel;
    std::unique_ptr<QVLPaintedButton> btnExport;
    juce::OwnedArray<BundleBlockGroup> groups;

    PresetBundle bundle;
    int cabsUsed = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PresetCabBundleExport)
};

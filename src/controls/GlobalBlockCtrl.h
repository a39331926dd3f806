#pragma once

#include "widgets/BoxProperties.h"
#include "widgets/QVLLabelComponent.h"
#include "widgets/QVLResizableComponent.h"
#include "widgets/SkinPropertyRecords.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <cstdint>
#include <memory>

class SkinManager;

// The skin record of the global-block link control: the "dropdownGlobalBlock"
// widget of the block editor's skin section with its children "field" (the
// box), "label" (the name) and "labelValue" (the link state).
struct GlobalBlockCtrlProperties
{
    GlobalBlockCtrlProperties();

    bool hasBounds = false;
    juce::Rectangle<int> bounds;
    BoxProperties field;
    LabelProperties nameLabel;
    LabelProperties valueLabel;
};

// Reads the record from the element; nothing without a skin or an element.
// Fields the element leaves out keep the record's values.
void readGlobalBlockCtrlProperties (const SkinManager* skin, const juce::XmlElement* element,
                                    GlobalBlockCtrlProperties& record);

// The block editor's small panel that shows whether the shown block is
// linked to one of the unit's eight global blocks (G1..G8) and offers the
// link operations in a pop-up menu. It sends nothing to the unit: it posts a
// command code with an argument and a change message, and the editor reads
// the command (getCommand) and does the device work.
//
// Command codes: 1 link to a global block, 2 load from one, 3 link to and
// load from one (argument: the slot index 0..7); 4 unlink (argument: the
// linked global number); 5 the control was focused or its name clicked.
//
// The command is written and read under the control's lock; everything else
// belongs to the message thread.
class GlobalBlockCtrl : public juce::Component,
                        public juce::ChangeBroadcaster,
                        public QVLResizableComponent
{
public:
    enum Command
    {
        commandNone = 0,
        commandLink = 1,
        commandLoad = 2,
        commandLinkAndLoad = 3,
        commandUnlink = 4,
        commandSelected = 5
    };

    static constexpr int numGlobalSlots = 8;

    GlobalBlockCtrl();
    ~GlobalBlockCtrl() override;

    // Replace one label (the old one is removed and deleted) or the field box.
    void setNameLabel (const LabelProperties& record);
    void setValueLabel (const LabelProperties& record);
    void setFieldStyle (const BoxProperties& box);

    // The block the editor shows; 0 empties the value label.
    void setBlockId (uint16_t id);
    uint16_t getBlockId() const noexcept { return blockId; }

    // 0 for "(Unlinked)", 1..8 for "Linked to: G%d"; the value label's
    // selected colours show a link. No notification.
    void setLinkedGlobal (uint16_t number);
    // What the page shows (its block and preset, as a token the page
    // makes): a menu choice made after it changed is dropped.
    void setShownPlace (uint32_t token) noexcept { shownPlace = token; }
    uint16_t getLinkedGlobal() const noexcept { return linkedGlobal; }

    // A cleared slot disables its items in "Link-to and Load-from" and "Load".
    void setSlotAvailable (int slotIndex, bool available);
    bool isSlotAvailable (int slotIndex) const noexcept;

    // The link menu, shown synchronously through the user prompts; a picked
    // item posts its command.
    void showLinkMenu();
    // The menu as showLinkMenu shows it.
    juce::PopupMenu buildLinkMenu() const;

    // Stores the command under the lock and, for a code other than 0, sends
    // a change message (several posts before delivery end in one callback).
    void postCommand (int code, int argument);
    // The last posted command and its argument.
    void getCommand (int& code, int& argument) const;

    QVLLabelComponent* getNameLabel() const noexcept { return nameLabel.get(); }
    QVLLabelComponent* getValueLabel() const noexcept { return valueLabel.get(); }
    const BoxProperties& getFieldStyle() const noexcept { return fieldBox; }

    void paint (juce::Graphics& g) override;
    void resized() override {}
    void mouseDown (const juce::MouseEvent& e) override;
    bool keyPressed (const juce::KeyPress& key) override;
    void focusGained (FocusChangeType cause) override;
    void applyScale (bool applyTransform) override;

private:
    std::unique_ptr<QVLLabelComponent> makeLabel (const LabelProperties& record);
    bool isInputEnabled() const;

    mutable juce::CriticalSection commandLock;
    int lastCommand = commandNone;
    uint8_t lastArgument = 0;

    uint16_t blockId = 0;
    uint16_t linkedGlobal = 0;
    uint32_t shownPlace = 0;
    std::array<bool, numGlobalSlots> slotAvailable;

    BoxProperties fieldBox;
    std::unique_ptr<QVLLabelComponent> nameLabel;
    std::unique_ptr<QVLLabelComponent> valueLabel;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (GlobalBlockCtrl)
};

// A new control from the record: bounds (when given), field box, then the
// name label from "label" and the value label from "labelValue".
std::unique_ptr<GlobalBlockCtrl> createGlobalBlockCtrl (const GlobalBlockCtrlProperties& record);

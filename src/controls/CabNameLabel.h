#pragma once

#include "irnam/ir/IrConverter.h"
#include "widgets/QVLLabelComponent.h"

#include <memory>

class K3DeviceManager;
class K3GlobalConfiguration;
class TextStore;

// The name of the cabinet IR in one cab slot of the CAB block's pages,
// coloured by its resolution: green for standard IRs, purple for the others
// (white with colour coding off), with "Hyvona (tm)" or "Plenara (tm)" as
// tooltip. The bank and slot come from the page (setCabBank, setCabSlot);
// name and kind from the device manager's cached cabinet lists.
//
// It is also where a user puts an IR into the unit's user memory (a file
// dropped on it, or "Import Cab..." of its context menu) and saves the
// unit's IR to a file ("Export Cab..."). Refusals and failures are shown in
// a warning box titled "Tarqon-Edit III".
//
// Events through the binding (value 0): 1 on a press while click
// notification is on, and on keyboard focus gained by a click or Tab;
// 5 / 6 for Up or Right (6 with Ctrl) and a wheel step up; 7 / 8 for Down or
// Left (8 with Ctrl) and a wheel step down.
//
// The device manager, settings and text store come from the application
// when the label is made; without the device manager the label shows
// nothing, takes no import and offers no menu item.
//
// Message thread only.
class CabNameLabel : public QVLLabelComponent,
                     public juce::FileDragAndDropTarget,
                     public juce::ChangeListener
{
public:
    static constexpr juce::uint32 standardColour = 0xff008000;
    static constexpr juce::uint32 otherKindColour = 0xff9361e6;
    static constexpr juce::uint32 dragOverColour = 0xffffbc00;

    // Menu item ids.
    enum
    {
        importItem = 1,
        exportItem = 2
    };

    CabNameLabel();
    ~CabNameLabel() override;

    // The converter of imports, made on the first import (its tables cost
    // too much for every page build); none before.
    IrConverter* getIrConverter() const noexcept { return converter.get(); }

    void setCabBank (int bank);
    void setCabSlot (int slot);
    int getCabBank() const noexcept { return cabBank; }
    int getCabSlot() const noexcept { return cabSlot; }

    void setColourCoding (bool on);

    // Name, colour and tooltip from the device manager.
    void updateResolutionBadge();

    // Imports one file into the shown bank and slot.
    void importCabFile (const juce::String& path);

    // The context menu, and the second half of an export (after the unit
    // sent the IR).
    void showCabMenu();
    // Writes the IR the unit sent (its dump as it was when the export
    // ended) to a file the user chooses.
    void exportCabFinished();

    bool isDragOver() const noexcept { return dragOver; }
    bool isWaitingForExport() const noexcept { return waitingForExport; }

    //==============================================================================
    void mouseDown (const juce::MouseEvent& e) override;
    void mouseWheelMove (const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel) override;
    bool keyPressed (const juce::KeyPress& key) override;
    void focusGained (FocusChangeType cause) override;
    void paint (juce::Graphics& g) override;

    bool isInterestedInFileDrag (const juce::StringArray& files) override;
    void fileDragEnter (const juce::StringArray& files, int x, int y) override;
    void fileDragMove (const juce::StringArray& files, int x, int y) override;
    void fileDragExit (const juce::StringArray& files) override;
    void filesDropped (const juce::StringArray& files, int x, int y) override;

    void changeListenerCallback (juce::ChangeBroadcaster* source) override;

private:
    bool isEnabledWithParent() const;
    void showWarning (const juce::String& text) const;
    void stopListening();

    K3DeviceManager* deviceManager = nullptr;
    K3GlobalConfiguration* settings = nullptr;
    TextStore* textStore = nullptr;
    bool dragOver = false;
    std::unique_ptr<IrConverter> converter;
    bool colourCoding = true;
    int cabBank = -1;
    int cabSlot = -1;
    // An export is under way: from the request until its file is written
    // (or it failed). Listening to the device manager lasts until the
    // export's end or an abort.
    bool waitingForExport = false;
    bool listening = false;
    void writeCabExport (const juce::MemoryBlock& cabData);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CabNameLabel)
};

// The label of the skin kind "labelCabName", with click notification on;
// none when the record was never read.
std::unique_ptr<CabNameLabel> createCabNameLabel (const LabelProperties& record);

// The file an export proposes: the IR name made one legal file name inside
// the folder; the folder itself when the name leaves nothing usable ("",
// "." or "..").
juce::File proposeCabExportFile (const juce::File& folder, const juce::String& irName);

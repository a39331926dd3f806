#pragma once

#include "controls/NamModelDropSource.h"
#include "editor/EffectEditorContent.h"

#include <map>

class K3GraphCtrl;

// The device layer of the block editor: which parameter the type drop-down
// shows and which selects the layout's variant, by block type and firmware,
// and the Amp block's first tab title.
class K3EffectEditorContent : public EffectEditorContent,
                              public NamModelDropListener
{
public:
    explicit K3EffectEditorContent (PanelHost* mainWindow);
    ~K3EffectEditorContent() override;

    void selectBlock (uint16_t effectId, bool requestNow) override;
    void getPageTabName (const EffectPage& page, juce::String& out) const override;

    // The type drop-down's parameter for a block type whose selector
    // parameter is selector (-1: none), on the given firmware and model;
    // 0xFFFF for none.
    static uint16_t typeParamFor (int blockType, int selector, uint32_t major, uint32_t minor, uint8_t model) noexcept;

    // Cabinet picker, Cab and Sonalign page buttons, EQ zeroing and NAM
    // models dropped on the page.
    void controlCreated (QVLEffectParam& control) override;
    void sonalignAction (QVLEffectParam& control) override;
    void ampEqZero (QVLEffectParam& control) override;
    void cabPageAction (QVLEffectParam& control) override;
    void graphicEqZero (QVLEffectParam& control) override;
    // Opens the shared picker on the cabinet banks that the shown block and
    // the asking control offer, watching the bank and slot parameters that
    // a pick writes.
    void openCabPicker (uint16_t controlParamId) override;
    // Fills the cabinet picker's item and bank lists from the unit's cached
    // cab names; currentId (bank x 1024 + slot) keeps its normal colour
    // even when the slot is empty.
    void buildCabPickerList (bool factoryBanks, bool userBanks, bool legacyBank, bool scratchpadBank,
                             bool userPlenaraBank, int currentId);
    // Listens to a control that takes dropped NAM models (once).
    void registerNamDropdown (QVLEffectParam& control);
    // Dropped model packets: queued as one download, then the unit's model
    // list is read again.
    void namModelsReceived (const juce::Array<juce::MemoryBlock>& packets) override;
    // A value of the NAM Player's model slot: the model drop-down's drop
    // target (the scratch pad for the TEMP item when the unit can audition,
    // else the slot) and the metadata text of that slot's model.
    void applyNamModelRule (QVLEffectParam* c, const ParamValue& v);

    // Effect ids whose blocks are asked for again after the next replies.
    const juce::Array<int16_t>& getPendingRefreshIds() const noexcept { return pendingRefreshIds; }

    //==============================================================================
    // Device-layer value rules (K3EffectEditorRules.cpp).

    // The rules that run after a value was put into a control (c may be
    // null), keyed by the page's block type and the value's parameter.
    void onValueApplied (QVLEffectParam* c, const ParamValue& value) override;
    // The replies, then one block refresh per effect id the rules collected.
    void processReplies() override;
    // Forgets the scale choices seen by the controls of the page before.
    void resetPageRefresh() override;
    // Asks the unit to report the block's values again.
    void requestBlockRefresh (uint16_t fxId);

protected:
    juce::Array<int16_t> pendingRefreshIds;

    // Rule helpers (K3EffectEditorRules.cpp).
    bool cachedValue (uint16_t paramId, const ParamValue& v, ParamValue& out) const;
    int currentScene() const;
    juce::Array<QVLEffectParam*> controlsBound (uint16_t fxId, uint16_t paramId) const;
    K3GraphCtrl* findGraph() const;
    void applyTextRule (QVLEffectParam* c, const ParamValue& v);
    void applyCabRule (QVLEffectParam* c, const ParamValue& v);
    // The Sonalign block's export target: its bank and slot, the target
    // cab's name label, and the cab's name proposed for the result.
    void applySonalignTargetRule (QVLEffectParam* c, const ParamValue& v);
    void rebindToScene (QVLEffectParam* c, const ParamValue& v);
    void applyScaleChoiceRule (QVLEffectParam* c, const ParamValue& v);
    void applyModifierTextRule (QVLEffectParam* c, const ParamValue& v);
    // The Output block's scene level faders: the current scene's in the
    // highlight colour, the others grey; again whenever the unit's scene
    // changes while an Output page is shown.
    bool isOutputPage() const noexcept;
    void colourSceneLevel (uint16_t fxId, int paramId, int scene);
    void followSceneOnOutputPage();
    // The Scene MIDI page's rows follow the unit's scene when the program
    // learns of it: the block's values read after the change can come
    // before the new scene does, and unchanged values bind nothing anew.
    void followSceneOnSceneMidiPage();

    // The last scale choice each control of the page showed: a choice is
    // applied when it is a control's first or differs from its last.
    std::map<const QVLEffectParam*, int> scaleChoiceSeen;
    // The scene the scene level faders were last coloured for (-1: none).
    int sceneLevelsColouredFor = -1;
    // The scene the Scene MIDI rows were last bound for (-1: none).
    int sceneMidiBoundFor = -1;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (K3EffectEditorContent)
};

#include "library/PresetCabBundleExport.h"
#include "base/SharedUtilities.h"

#include "base/GlobalConfiguration.h"
#include "base/ServiceRegistry.h"
#include "base/SkinValueParsers.h"
#include "base/TextStore.h"
#include "base/TextStoreTables.h"
#include "device/engine/K3DeviceManager.h"
#include "model/CabBankKind.h"
#include "model/EffectIdentifiers.h"
#include "widgets/ExportFile.h"
#include "platform/UserPrompts.h"
#include "skin/K3ImageDepot.h"
#include "skin/K3SkinManager.h"
#include "widgets/QVLDrawableButton.h"
#include "widgets/QVLLabelComponent.h"
#include "widgets/QVLPaintedButton.h"
#include "widgets/SkinAttributeReaders.h"
#include "widgets/SkinButtonFactories.h"

#include <cmath>

namespace bundleexport
{
constexpr int clickEvent = 2; // a painted button's completed click
const juce::String productTitle { "Tarqon-Edit III" };

// The effect id of an effect-instance symbol ("ID_CAB1"); -1 when unknown.
int effectIdOfSymbol (const juce::String& symbol)
{
    for (const auto* row = effectIdSymbolTable; row->id != -1; ++row)
        if (symbol == row->name)
            return row->id;
    return -1;
}

juce::String channelLetter (int channel)
{
    return juce::String::charToString ((juce::juce_wchar) ('A' + channel));
}

// The tick box's own prefix when the skin gives no channel and slot labels:
// "A: " for a NAM channel, "A1: " for a cab or IR player slot.
juce::String rowPrefix (bool isNam, int channel, int slot)
{
    return isNam ? channelLetter (channel) + ": " : channelLetter (channel) + juce::String (slot + 1) + ": ";
}

// A preset or file name as one legal file name; "." and ".." name none.
juce::String legalFileName (const juce::String& name)
{
    auto legal = makeLegalFileName (name.trimStart());
    if (legal == "." || legal == "..")
        legal.clear();
    return legal;
}
}

//==============================================================================
PresetCabBundleExport::Services PresetCabBundleExport::getApplicationServices()
{
    Services s;
    if (auto* registry = ServiceRegistry::getInstance())
    {
        s.skin = registry->getSkinManager();
        s.deviceManager = registry->getDeviceManager();
        s.settings = registry->getConfiguration();
        s.imageDepot = registry->getImageDepot();
        s.texts = registry->getTextStore();
    }
    return s;
}

PresetCabBundleExport::PresetCabBundleExport (const Services& servicesIn) : services (servicesIn)
{
    setName ("PresetCabBundleExport");
    setBounds (0, 0, BundleDialogFrame::contentWidth, BundleDialogFrame::contentHeight);
    setWantsKeyboardFocus (true);
    setFocusContainerType (juce::Component::FocusContainerType::keyboardFocusContainer);
    setVisible (false);
}

PresetCabBundleExport::~PresetCabBundleExport()
{
    clearSkin();
}

QVLLabelComponent* PresetCabBundleExport::getLabel (const juce::String& name) const
{
    for (auto* label : labels)
        if (label->getName() == name)
            return label;
    return nullptr;
}

//==============================================================================
juce::String PresetCabBundleExport::getSkinSectionName() const
{
    auto* root = services.skin != nullptr ? services.skin->getRootElement() : nullptr;
    if (services.deviceManager != nullptr && services.deviceManager->supportsNamModels() && root != nullptr
        && root->getChildByName (namSectionName) != nullptr)
        return namSectionName;
    return sectionName;
}

void PresetCabBundleExport::clearSkin()
{
    for (auto* button : { btnCancel.get(), btnExport.get() })
        if (button != nullptr)
            button->removeChangeListener (this);
    btnClose.reset();
    labels.clear();
    iconWarning.reset();
    iconFooterLock.reset();
    btnCancel.reset();
    btnExport.reset();
    groups.clear();

    frame.reset();
    templates = RowTemplates();
    channelLabelsInSkin = false;
    lockedRowsInSkin = false;
    readSection.clear();
}

void PresetCabBundleExport::readSkin (const juce::String& name)
{
    auto* root = services.skin != nullptr ? services.skin->getRootElement() : nullptr;
    auto* section = root != nullptr ? root->getChildByName (name) : nullptr;
    if (section == nullptr)
        return;

    frame.titleBarHeight = getSkinInt (*section, "titleBarHeight", BundleDialogFrame::defaultTitleBarHeight);
    if (section->getStringAttribute ("dialogColor").isNotEmpty())
        frame.dialogColour = getSkinColour (*section, "dialogColor");
    if (section->getStringAttribute ("viewportColor").isNotEmpty())
        frame.viewportColour = getSkinColour (*section, "viewportColor");
    frame.place (getSkinInt (*section, "width", 0), getSkinInt (*section, "height", 0));

    for (auto* widget : section->getChildWithTagNameIterator ("Widget"))
        readWidget (*widget);
    placeLabelAfterHeading();

    if (auto* rows = section->getChildByName ("IR_BLOCK_CTRL"))
        readRowTemplates (*rows);
    for (auto* block : section->getChildWithTagNameIterator ("Block"))
        addBlockGroup (*block);
}

QVLLabelComponent* PresetCabBundleExport::makeLabel (const juce::XmlElement& widget, juce::Rectangle<int> bounds)
{
    LabelProperties record;
    readLabelProperties (services.skin, &widget, record);
    auto* label = labels.add (createQVLLabel (record).release());
    label->setName (widget.getStringAttribute ("name"));
    label->setWantsKeyboardFocus (false);
    label->setBounds (bounds.isEmpty() ? record.bounds.translated (frame.contentBounds.getX(), frame.contentBounds.getY())
                                       : bounds);
    addAndMakeVisible (*label);
    return label;
}

std::unique_ptr<QVLPaintedButton> PresetCabBundleExport::makeButton (const juce::XmlElement& widget)
{
    auto button = createPaintedButtonFromSkin (services.skin, &widget);
    if (button == nullptr)
        return {};
    button->setName (widget.getStringAttribute ("name"));
    button->setBounds (button->getBounds().translated (frame.contentBounds.getX(), frame.contentBounds.getY()));
    button->addChangeListener (this);
    addAndMakeVisible (*button);
    return button;
}

void PresetCabBundleExport::readWidget (const juce::XmlElement& widget)
{
    const auto name = widget.getStringAttribute ("name");
    const auto origin = frame.contentBounds.getPosition();

    if (name == "btnClose")
    {
        DrawableButtonProperties record;
        readDrawableButtonProperties (services.skin, &widget, record);
        record.bounds.translate (frame.dialogBounds.getX(), frame.dialogBounds.getY());
        btnClose = createQVLDrawableButton (record);
        btnClose->setName (name);
        btnClose->setWantsKeyboardFocus (false);
        btnClose->addListener (this);
        addAndMakeVisible (*btnClose);
    }
    else if (name == "labelTitle")
    {
        makeLabel (widget, { frame.dialogBounds.getX(), frame.dialogBounds.getY(), frame.dialogBounds.getWidth(),
                             frame.titleBarHeight });
    }
    else if (name == "labelHeading" || name == "labelDescription" || name == "labelPreset" || name == "labelCabs"
             || name == "labelPresetName" || name == "labelCabsInfo" || name == "labelFactory"
             || name == "labelWarning" || name == "labelExportInfo")
    {
        makeLabel (widget, {});
    }
    else if (name == "iconWarning")
    {
        iconWarning = std::make_unique<juce::ImageComponent> (name);
        if (services.skin != nullptr)
            iconWarning->setImage (services.skin->getImage (SkinManager::hashName (widget.getStringAttribute ("image"))),
                                   juce::RectanglePlacement::centred);
        iconWarning->setBounds (readSkinBounds (widget).translated (origin.x, origin.y));
        iconWarning->setInterceptsMouseClicks (false, false);
        addAndMakeVisible (*iconWarning);
    }
    else if (name == "iconFooterLock")
    {
        iconFooterLock = createTintedSkinDrawable (services.skin, widget.getStringAttribute ("image"),
                                                   getSkinColour (widget, "color"),
                                                   readSkinBounds (widget).translated (origin.x, origin.y));
        if (iconFooterLock != nullptr)
            addAndMakeVisible (*iconFooterLock);
    }
    else if (name == "fieldFooter")
    {
        readBoxProperties (&widget, frame.footer);
        frame.footer.bounds.translate ((float) origin.x, (float) origin.y);
    }
    else if (name == "btnCancel")
    {
        btnCancel = makeButton (widget);
    }
    else if (name == "btnExport")
    {
        btnExport = makeButton (widget);
    }
}

void PresetCabBundleExport::placeLabelAfterHeading()
{
    auto* heading = getLabel ("labelHeading");
    auto* presetName = getLabel ("labelPresetName");
    if (heading == nullptr || presetName == nullptr)
        return;

    const auto font = heading->getFont();
    const int x = heading->getX() + (int) std::ceil (font.getStringWidthFloat (heading->getText()))
                  + (int) (font.getHeight() / 4.0f);
    const auto right = presetName->getRight();
    presetName->setBounds (x, presetName->getY(), juce::jmax (0, right - x), presetName->getHeight());
}

void PresetCabBundleExport::readRowTemplates (const juce::XmlElement& element)
{
    for (auto* widget : element.getChildWithTagNameIterator ("Widget"))
    {
        const auto name = widget->getStringAttribute ("name");
        if (name == "groupCtrl")
            readControlFieldProperties (services.skin, widget, templates.group);
        else if (name == "blockIcon")
            templates.blockIcon = readSkinBounds (*widget);
        else if (name == "checkbox")
            readCheckBoxProperties (services.skin, widget, templates.checkBox);
        else if (name == "labelChannel")
        {
            readLabelProperties (services.skin, widget, templates.channel);
            channelLabelsInSkin = true;
        }
        else if (name == "labelSlot")
            readLabelProperties (services.skin, widget, templates.slot);
        else if (name == "labelLocked")
        {
            readLabelProperties (services.skin, widget, templates.locked);
            lockedRowsInSkin = true;
        }
        else if (name == "iconLock")
        {
            templates.lockBounds = readSkinBounds (*widget);
            templates.lockImage = widget->getStringAttribute ("image");
            templates.lockColour = getSkinColour (*widget, "color");
        }
    }
}

void PresetCabBundleExport::addBlockGroup (const juce::XmlElement& element)
{
    auto* group = groups.add (new BundleBlockGroup());
    group->effectId = bundleexport::effectIdOfSymbol (element.getStringAttribute ("effectId"));
    group->isNam = group->effectId >= 0 && getBlockTypeOfEffect ((uint16_t) group->effectId) == BlockType::namPlayer;
    group->channelCount = juce::jmax (0, getSkinInt (element, "channelCount", 0));
    group->slotCount = juce::jmax (0, getSkinInt (element, "slotCount", 0));

    const auto origin = readSkinBounds (element).translated (frame.contentBounds.getX(), frame.contentBounds.getY());

    auto fieldRecord = templates.group;
    fieldRecord.bounds = origin;
    group->frame = createQVLControlField (fieldRecord);
    if (auto* label = group->frame->getLabel())
        label->setText (element.getStringAttribute ("text"), juce::dontSendNotification);
    group->frame->setInterceptsMouseClicks (false, false);
    addAndMakeVisible (*group->frame);

    group->icon = std::make_unique<juce::ImageComponent>();
    group->icon->setBounds (templates.blockIcon.translated (origin.getX(), origin.getY()));
    group->icon->setInterceptsMouseClicks (false, false);
    if (auto* set = services.imageDepot != nullptr && group->effectId >= 0
                        ? services.imageDepot->findImageSet (group->effectId)
                        : nullptr)
    {
        group->icon->setImage (set->normalBackground, juce::RectanglePlacement::centred);
        auto* k3Set = dynamic_cast<K3BLOCK_IMAGES*> (set);
        if (auto* overlay = k3Set != nullptr ? k3Set->getNormalOverlay() : nullptr)
        {
            group->iconDrawable = overlay->createCopy();
            group->iconDrawable->setTransformToFit (group->icon->getLocalBounds().toFloat(),
                                                    juce::RectanglePlacement::centred);
            group->iconDrawable->setInterceptsMouseClicks (false, false);
            group->icon->addAndMakeVisible (*group->iconDrawable);
        }
    }
    addAndMakeVisible (*group->icon);

    const int rowHeight = getSkinInt (element, "rowHeight", templates.checkBox.bounds.getHeight() + 2);
    const int channelSpacing = getSkinInt (element, "channelSpacing", 0);

    int row = 0;
    for (int channel = 0; channel < group->channelCount; ++channel)
    {
        for (int slot = 0; slot < group->slotCount; ++slot, ++row)
        {
            const auto dx = origin.getX();
            const auto dy = origin.getY() + channel * channelSpacing + row * rowHeight;

            auto boxRecord = templates.checkBox;
            boxRecord.bounds.translate (dx, dy);
            boxRecord.text = channelLabelsInSkin ? juce::String() : bundleexport::rowPrefix (group->isNam, channel, slot);
            auto* box = group->boxes.add (createQVLCheckBox (boxRecord).release());
            box->addListener (this);
            addAndMakeVisible (*box);

            const auto addLabel = [&] (juce::OwnedArray<QVLLabelComponent>& list, const LabelProperties& record,
                                       const juce::String& text, bool visible) {
                auto* label = list.add (createQVLLabel (record).release());
                label->setBounds (record.bounds.translated (dx, dy));
                label->setText (text, juce::dontSendNotification);
                label->setInterceptsMouseClicks (false, false);
                addChildComponent (*label);
                label->setVisible (visible);
            };

            if (channelLabelsInSkin)
            {
                if (slot == 0)
                    addLabel (group->channelLabels, templates.channel, bundleexport::channelLetter (channel), true);
                if (! group->isNam)
                    addLabel (group->slotLabels, templates.slot, juce::String (slot + 1), true);
            }

            if (lockedRowsInSkin)
            {
                auto lock = createTintedSkinDrawable (services.skin, templates.lockImage, templates.lockColour,
                                                      templates.lockBounds.translated (dx, dy));
                if (lock == nullptr)
                    lock = std::make_unique<juce::DrawableComposite>();
                lock->setInterceptsMouseClicks (false, false);
                addChildComponent (*lock);
                group->lockIcons.add (lock.release());
                addLabel (group->lockedLabels, templates.locked, {}, false);
            }
        }
    }
}

std::unique_ptr<juce::Drawable> PresetCabBundleExport::createTintedSkinDrawable (const SkinManager* skin,
                                                                                 const juce::String& name,
                                                                                 juce::Colour colour,
                                                                                 juce::Rectangle<int> bounds)
{
    if (skin == nullptr || name.isEmpty())
        return {};
    std::unique_ptr<juce::Drawable> drawable (skin->getDrawable (name, true));
    if (drawable == nullptr)
        return {};
    if (colour.getARGB() != 0)
        drawable->replaceColour (juce::Colours::white, colour);
    drawable->setTransformToFit (bounds.toFloat(), juce::RectanglePlacement::centred);
    drawable->setInterceptsMouseClicks (false, false);
    return drawable;
}

//==============================================================================
void PresetCabBundleExport::openForPreset (const PresetBundle* source)
{
    const auto name = getSkinSectionName();
    if (name != readSection)
    {
        clearSkin();
        readSkin (name);
        readSection = name;
        if (btnClose != nullptr)
            btnClose->setScaleFactor (scaleFactor, false);
    }

    // Through a copy: the source may be the dialog's own bundle.
    PresetBundle incoming;
    if (source != nullptr)
        incoming = *source;
    bundle = incoming;

    fillRows();
    updateExportInfo();

    int offset = 0;
    if (services.settings != nullptr)
        offset = services.settings->presetNumberOffset;
    if (auto* label = getLabel ("labelPresetName"))
        label->setText (juce::String::formatted ("%0.4d - ", (int) bundle.preset.location + offset) + bundle.preset.name,
                        juce::dontSendNotification);
    if (auto* label = getLabel ("labelCabsInfo"))
        label->setText (juce::String::formatted ("(This preset uses %d Cabs, detailed below)", cabsUsed),
                        juce::dontSendNotification);

    setVisible (true);
    if (btnCancel != nullptr && btnCancel->isShowing())
        btnCancel->grabKeyboardFocus();
}

void PresetCabBundleExport::fillRows()
{
    juce::Array<GridCell> cells;
    if (services.deviceManager != nullptr)
        services.deviceManager->getGridBlocks (cells);
    const auto inPreset = [&cells] (int effectId) {
        if (effectId < 0)
            return false;
        for (const auto& cell : cells)
            if (cell.blockId == effectId)
                return true;
        return false;
    };

    cabsUsed = 0;
    for (auto* group : groups)
    {
        const bool groupInPreset = inPreset (group->effectId);
        for (int row = 0; row < group->boxes.size(); ++row)
        {
            const int channel = group->channelOfRow (row);
            const int slot = group->slotOfRow (row);
            auto text = channelLabelsInSkin ? juce::String() : bundleexport::rowPrefix (group->isNam, channel, slot);
            bool ticked = false, enabled = false, locked = false;

            if (groupInPreset && group->isNam)
            {
                if (auto* item = bundle.findNamItem ((uint32_t) group->effectId, channel))
                {
                    text << juce::String::formatted ("%0.3d: ", item->slot + 1) << item->name;
                    ticked = enabled = ! item->data.isEmpty();
                }
            }
            else if (groupInPreset)
            {
                if (auto* item = bundle.findCabItem ((uint32_t) group->effectId, channel, slot))
                {
                    if (! item->data.isEmpty())
                    {
                        ticked = item->slotValue != 1;
                        enabled = true;
                        if (ticked)
                            ++cabsUsed;
                    }
                    else
                    {
                        locked = lockedRowsInSkin;
                    }
                    juce::String location;
                    if (item->bank == -1)
                        location = "Orvane";
                    else
                        formatCabLocation (item->bank, item->number, location);
                    text << location << ": " << item->name;
                }
            }

            auto* box = group->boxes[row];
            box->setToggleState (ticked, juce::dontSendNotification);
            box->setEnabled (enabled);
            box->setVisible (! locked);
            box->setButtonText (locked ? juce::String() : text);
            if (auto* lock = group->lockIcons[row])
                lock->setVisible (locked);
            if (auto* label = group->lockedLabels[row])
            {
                label->setText (text, juce::dontSendNotification);
                label->setVisible (locked);
            }
        }
    }
}

void PresetCabBundleExport::updateExportInfo()
{
    auto* label = getLabel ("labelExportInfo");
    if (label == nullptr)
        return;

    int irs = 0, models = 0;
    for (auto* group : groups)
        for (auto* box : group->boxes)
            if (box->isVisible() && box->isEnabled() && box->getToggleState())
                ++(group->isNam ? models : irs);

    label->setText (juce::String::formatted ("To Export: Preset with %d IR%s, %d NAM model%s", irs,
                                             irs == 1 ? "" : "s", models, models == 1 ? "" : "s"),
                    juce::dontSendNotification);
}

//==============================================================================
void PresetCabBundleExport::chooseFileAndExport()
{
    juce::String title ("Export Preset");
    if (services.texts != nullptr)
        services.texts->getText (TextKeys::PROMPT_FILE_EXPORT_TITLE, title);

    // The start folder: the last export's, else the Documents folder. The
    // setting itself changes only when a file is written.
    juce::String folderText;
    if (services.settings != nullptr)
        folderText = services.settings->mruDirectory;
    GlobalConfiguration::ensureDocumentsFolderIfMissing (folderText);
    const auto folder = juce::File::isAbsolutePath (folderText) ? juce::File (folderText) : juce::File();
    const auto name = bundleexport::legalFileName (bundle.preset.name);
    const auto initial = folder == juce::File() ? juce::File() : (name.isEmpty() ? folder : folder.getChildFile (name));

    const auto chosen = exportfile::chooseFileToExport (title, initial, bundleExtension, bundleexport::productTitle);
    if (chosen == juce::File())
        return;

    writeExport (chosen);
}

void PresetCabBundleExport::writeExport (const juce::File& destination)
{
    // The cleared items leave a copy made for this write only, so that the
    // dialog's own copy still holds them for the next try.
    PresetBundle toWrite (bundle);
    for (auto* group : groups)
    {
        if (group->effectId < 0)
            continue;
        for (int row = 0; row < group->boxes.size(); ++row)
        {
            if (group->boxes[row]->getToggleState())
                continue;
            const int channel = group->channelOfRow (row);
            if (group->isNam)
                toWrite.removeNamItem ((uint32_t) group->effectId, channel);
            else
                toWrite.removeCabItem ((uint32_t) group->effectId, channel, group->slotOfRow (row));
        }
    }
    toWrite.markDuplicateFiles();

    juce::String error;
    if (! toWrite.writeBundleFile (destination, error))
    {
        UserPrompts::get().showMessageAsync (UserPrompts::Icon::warning, bundleexport::productTitle, error);
        return;
    }

    if (services.settings != nullptr)
    {
        auto written = destination.getParentDirectory().getFullPathName();
        if (! written.endsWith (juce::File::getSeparatorString()))
            written << juce::File::getSeparatorString();
        services.settings->mruDirectory = written;
    }
    closeDialog();
}

void PresetCabBundleExport::closeDialog()
{
    if (isVisible())
        setVisible (false);
}

//==============================================================================
void PresetCabBundleExport::buttonClicked (juce::Button* button)
{
    if (button != nullptr && button == btnClose.get())
        closeDialog();
    else
        updateExportInfo();
}

void PresetCabBundleExport::changeListenerCallback (juce::ChangeBroadcaster* source)
{
    const auto isClick = [source] (const std::unique_ptr<QVLPaintedButton>& button) {
        return button != nullptr && source == static_cast<juce::ChangeBroadcaster*> (button.get())
               && button->getValue() == bundleexport::clickEvent;
    };
    if (isClick (btnExport))
        chooseFileAndExport();
    else if (isClick (btnCancel))
        closeDialog();
}

bool PresetCabBundleExport::keyPressed (const juce::KeyPress& key)
{
    if (key == juce::KeyPress::escapeKey)
    {
        closeDialog();
        return true;
    }
    return false;
}

void PresetCabBundleExport::paint (juce::Graphics& g)
{
    frame.paint (g, getLocalBounds());
}

void PresetCabBundleExport::applyScale (bool applyTransform)
{
    applyStandardScale (*this, applyTransform);
    if (btnClose != nullptr)
        btnClose->setScaleFactor (scaleFactor, false);
}

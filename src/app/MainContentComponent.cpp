#include "app/MainContentComponent.h"

#include "manager/TarqonManageDialog.h"

#include "widgets/ColoredMenuItem.h"
#include "app/DeviceEnumerator.h"
#include "base/GlobalConfiguration.h"
#include "app/MainAppWindow.h"
#include "app/MainContentTone3000Listener.h"
#include "modelsvc/browser/Tone3000Window.h"
#include "app/PausedCommContent.h"
#include "app/PreferencesDialog.h"
#include "base/TextStore.h"
#include "app/Tier3CommandTarget.h"
#include "app/Tier3MenuBarModel.h"
#include "app/Tier3Application.h"
#include "widgets/UndoManagerClient.h"
#include "device/engine/K3DeviceManager.h"
#include "device/link/SysExMessage.h"
#include "editor/K3EffectEditorContent.h"
#include "editor/BlockLibrarySaveDlg.h"
#include "editor/ModifierDialog.h"
#include "footctl/PkConfigDlg.h"
#include "footctl/PkCsMidiDlg.h"
#include "footctl/PkLayoutLinksDlg.h"
#include "footctl/PkDevicesDlg.h"
#include "footctl/PPSwitchEditor.h"
#include "footctl/PkSwitchEditor.h"
#include "grid/AmpInfoPopup.h"
#include "grid/GridUnitContent.h"
#include "grid/K3ControlUnitContent.h"
#include "grid/QuickBuildPanel.h"
#include "irnam/capture/IrCaptureDialog.h"
#include "library/BrowserChooserDlg.h"
#include "library/PresetCabBundleExport.h"
#include "library/PresetCabBundleImport.h"
#include "perform/SongSetListDlg.h"
#include "perform/PerformCtrlsPanel.h"
#include "perform/SceneManagerPanel.h"
#include "perform/MetersWindow.h"
#include "online/TarqonChangeWindow.h"
#include "perform/PresetLevelingWindow.h"
#include "perform/SequencerDialog.h"
#include "perform/TunerContent.h"
#include "platform/StartupTrace.h"
#include "platform/UserPrompts.h"
#include "skin/K3ImageDepot.h"
#include "skin/K3SkinManager.h"
#include "widgets/QvlLookAndFeel.h"
#include "base/SkinValueParsers.h"
#include "widgets/PickerWindow.h"
#include "widgets/QVLProgressBar.h"
#include "device/link/MidiProcessing.h"
#include "skin/SkinManager.h"
#include "updater/device/TarqonIIIDevice.h"
#include "updater/dialog/QuorvelBotDialog.h"
#include "updater/look/QuorvelBotLookAndFeel.h"
#include "updater/look/UpdaterSkin.h"
#include "platform/TickMark.h"

#include <cmath>

namespace
{
juce::String textOf (TextStore* texts, int key)
{
    juce::String text;
    if (texts != nullptr)
        texts->getText (key, text);
    return text;
}

juce::Colour hexColour (const juce::XmlElement& element, const char* attribute)
{
    return juce::Colour (QvlLookAndFeel::readColour (element, attribute));
}
}

MainContentComponent::MainContentComponent (MainAppWindow* owner) : window (owner)
{
    setName ("MainContentComponent");

    if (auto* app = Tier3Application::getInstance())
    {
        deviceManager = app->getDeviceManager();
        settings = app->getConfiguration();
        imageDepot = app->getImageDepot();
        textStore = app->getTextStore();
        skinManager = app->getSkinManager();
        lookAndFeel = &app->getQvlLookAndFeel();
        commandTarget = app->getCommandTarget();
    }
    if (window != nullptr)
        windowNominalWidth = window->getNominalWidth();

    {
        const StartupTrace::Section section ("content.readSkin");
        readSkin();
    }
    buildPanels();
    setBounds (getX(), getY(), nominalWidth, nominalHeight);

    // Opened or dropped bundle files go to the import dialog.
    if (commandTarget != nullptr && bundleImport != nullptr)
        commandTarget->setPresetBundleReader (bundleImport.get());

    // The command target and the preferences follow the device manager's events.
    if (deviceManager != nullptr && commandTarget != nullptr)
        deviceManager->addChangeListener (commandTarget);
    if (deviceManager != nullptr && preferences != nullptr)
        deviceManager->addChangeListener (preferences.get());
    // The editor page applies changed knob and wheel settings to its
    // controls (the dialog goes before the page).
    if (preferences != nullptr && effectEditor != nullptr)
        preferences->addChangeListener (effectEditor.get());
}

MainContentComponent::~MainContentComponent()
{
    // A getter asked while the panels go makes nothing.
    deferredPanelsMade = true;
    lateDialogsMade = true;
    cancelPendingUpdate();
    // The import dialog goes with the content: the command target forgets it.
    if (commandTarget != nullptr && bundleImport != nullptr)
        commandTarget->setPresetBundleReader (nullptr);
    if (deviceManager != nullptr)
    {
        deviceManager->setProgressBar (nullptr);
        if (commandTarget != nullptr)
            deviceManager->removeChangeListener (commandTarget);
        if (preferences != nullptr)
            deviceManager->removeChangeListener (preferences.get());
    }
    // The owned panels in the reverse order of their slots: the model
    // browser's listener (whose installer uses the window's picker and view)
    // before its window, which the view no longer reaches then.
    if (tone3000Window != nullptr)
        tone3000Window->view.listener = nullptr;
    tone3000Listener.reset();
    tone3000Window.reset();
    metersWindow.reset();
    levelingWindow.reset();
    tarqonChangeWindow.reset();
    modifierDialog.reset();
    songSetListDlg.reset();
    bundleImport.reset();
    bundleExport.reset();
    deviceList.reset();
    irCaptureDialog.reset();
    blockLibrarySaveDlg.reset();
    sequencer.reset();
    // The performance view before the foot-controller dialogs and page; the
    // block editor forgets it first.
    if (effectEditor != nullptr)
        effectEditor->setPerformView (nullptr);
    performPanel.reset();
    // The foot-controller dialogs, then the page before the amp
    // information popup.
    pkLayoutLinksDlg.reset();
    pkCsMidiDlg.reset();
    pkConfigDlg.reset();
    pkDevicesDlg.reset();
    ppSwitchEditor.reset();
    pkSwitchEditor.reset();
    ampInfoPopup.reset();
    sceneManager.reset();
    quickBuild.reset();
    pausedPanel.reset();
    tuner.reset();
    browserChooser.reset();
    manageDialog.reset();
    preferences.reset();
    grid.reset();
    progressBar.reset();
    effectEditor.reset();
    controlStrip.reset();
    // The list picker last: the panels' drop-downs and the editor's batch
    // setter close it when they go.
    picker.reset();
}

//==============================================================================
void MainContentComponent::readSkin()
{
    auto* root = skinManager != nullptr ? skinManager->getRootElement() : nullptr;
    if (root == nullptr)
        return;

    if (auto* section = root->getChildByName ("PauseModeBubbleMsgSkin"))
        readBubbleSkin (*section);
    if (auto* section = root->getChildByName ("ColorFilterMenu"))
        readColourFilterMenu (*section);
    if (auto* section = root->getChildByName ("BlockLibraryMenu"))
        readBlockLibraryMenu (*section);
    if (auto* section = root->getChildByName ("CabPickerIcons"))
        readCabPickerIcons (*section);
    if (auto* section = root->getChildByName ("NamPickerIcons"))
        readNamPickerIcons (*section);
}

void MainContentComponent::readBubbleSkin (const juce::XmlElement& section)
{
    if (section.getStringAttribute ("font").isNotEmpty())
        if (auto typeface = skinManager->getTypeface (section.getStringAttribute ("font")))
            bubbleFont = juce::Font (typeface);
    bubbleFontSize = getSkinFloat (section, "fontSize");
    bubbleFont.setBold (getSkinInt (section, "fontBold") != 0);
    bubbleTextColour = hexColour (section, "fontColor");
    bubbleBackgroundColour = hexColour (section, "backgroundColor");
    bubbleDefaultTimeMs = getSkinInt (section, "bubblePopTime");
}

void MainContentComponent::readColourFilterMenu (const juce::XmlElement& section)
{
    if (imageDepot != nullptr)
        imageDepot->setColourMenuSize (getSkinInt (section, "width"), getSkinInt (section, "height"));

    for (auto* widget : section.getChildWithTagNameIterator ("Widget"))
    {
        const auto colour = hexColour (*widget, "color");
        auto item = std::make_unique<ColoredMenuItem> (widget->getStringAttribute ("name"), colour);

        juce::Font font;
        if (auto typeface = skinManager->getTypeface (widget->getStringAttribute ("font")))
            font = juce::Font (typeface);
        item->setFont (font, getSkinFloat (*widget, "fontSize"), hexColour (*widget, "fontColor"));

        if (imageDepot != nullptr)
            imageDepot->addColourMenuItem (std::move (item));

        // A colour that replaced an earlier one takes over the names that
        // were stored under the earlier one.
        if (widget->getStringAttribute ("previousColor").isNotEmpty())
            migrateColourAssignments ((juce::int32) hexColour (*widget, "previousColor").getARGB(),
                                      (juce::int32) colour.getARGB());
    }
}

void MainContentComponent::migrateColourAssignments (juce::int32 previousColour, juce::int32 newColour)
{
    if (settings == nullptr)
        return;
    auto& index = settings->colourAssignments;
    for (int i = 0; i < index.size(); ++i)
        if (auto* list = index.getList (i))
            index.changeId (list->getKind(), previousColour, newColour);
}

void MainContentComponent::readBlockLibraryMenu (const juce::XmlElement& section)
{
    if (imageDepot == nullptr)
        return;
    for (auto* widget : section.getChildWithTagNameIterator ("Widget"))
    {
        const auto name = widget->getStringAttribute ("name");
        if (name != "menuBlock" && name != "menuChannel")
            continue;
        const auto which = name == "menuBlock" ? ImageDepot::MenuIcon::block : ImageDepot::MenuIcon::channel;
        imageDepot->setMenuIcon (which, std::unique_ptr<juce::Drawable> (
                                            skinManager->getDrawable (widget->getStringAttribute ("image"), true)));
    }
}

void MainContentComponent::readCabPickerIcons (const juce::XmlElement& section)
{
    if (imageDepot == nullptr)
        return;
    imageDepot->setCabIconWidth (getSkinInt (section, "iconWidth"));

    struct Kind
    {
        ImageDepot::CabKind kind;
        const char* suffix;
    };
    for (const auto& k : { Kind { ImageDepot::CabKind::standard, "Standard" }, Kind { ImageDepot::CabKind::hyvona, "Hyvona" },
                           Kind { ImageDepot::CabKind::plenara, "Plenara" } })
    {
        const auto iconName = section.getStringAttribute ("icon" + juce::String (k.suffix));
        if (iconName.isNotEmpty())
            imageDepot->setCabIcon (k.kind, std::unique_ptr<juce::Drawable> (skinManager->getDrawable (iconName, true)));

        ImageDepot::Badge badge;
        badge.imageName = section.getStringAttribute ("badge" + juce::String (k.suffix));
        badge.colour = parseSkinColour (section.getStringAttribute ("badge" + juce::String (k.suffix) + "Color"));
        badge.text = section.getStringAttribute ("badge" + juce::String (k.suffix) + "Text");
        imageDepot->setCabBadge (k.kind, badge);
    }
}

void MainContentComponent::readNamPickerIcons (const juce::XmlElement& section)
{
    if (imageDepot == nullptr)
        return;
    imageDepot->setNamIconSize (getSkinInt (section, "iconSize", -1));
    imageDepot->setNamIconSpacing (getSkinInt (section, "iconSpacing", 2));

    struct Kind
    {
        ImageDepot::NamKind kind;
        const char* attribute;
    };
    for (const auto& k : { Kind { ImageDepot::NamKind::amp, "iconAmp" }, Kind { ImageDepot::NamKind::cab, "iconCab" },
                           Kind { ImageDepot::NamKind::pedal, "iconPedal" }, Kind { ImageDepot::NamKind::other, "iconOther" } })
    {
        const auto name = section.getStringAttribute (k.attribute);
        if (name.isNotEmpty())
            imageDepot->setNamIcon (k.kind, skinManager->getImage (SkinManager::hashName (name)));
    }
}

//==============================================================================
void MainContentComponent::buildPanels()
{
    // 1. The bubble.
    bubble.setMaxWidth (640.0f);
    addChildComponent (bubble);

    // 2. The control strip, with the menu bar.
    {
        const StartupTrace::Section section ("panel.controlStrip");
        controlStrip = std::make_unique<K3ControlUnitContent> (window);
    }
    {
        // The strip hosts the application's menu bar; the model belongs to
        // the shell, so the shell makes it.
        auto model = std::make_unique<K3MenuBarModel>();
        model->clearMenus();
        juce::Rectangle<int> bounds;
        model->getMenuBarBounds (bounds);
        if (auto* app = Tier3Application::getInstance())
            model->setApplicationCommandManagerToWatch (&app->getCommandManager());
        controlStrip->setMenuBarModel (std::move (model), bounds);
    }
    controlStrip->setBounds (0, 0, 1280, 147);
    addAndMakeVisible (*controlStrip);

    // 3. The block editor page at 0, 518, 1280 x 414. It is the first of the
    // panels to read the layout model, which start-up may still be filling.
    if (auto* app = Tier3Application::getInstance())
        app->layoutModelNeeded();
    {
        const StartupTrace::Section section ("panel.effectEditor");
        effectEditor = std::make_unique<K3EffectEditorContent> (window);
    }
    addAndMakeVisible (*effectEditor);

    // 4. The routing grid, below the control strip. A block it selects is
    // shown in the block editor.
    {
        const StartupTrace::Section section ("panel.grid");
        grid = std::make_unique<GridUnitContent> (GridUnitContent::getApplicationServices(), window);
    }
    addAndMakeVisible (*grid);
    grid->onShowBlock = [editor = effectEditor.get()] (int effectId, bool refresh)
    {
        if (effectId >= 0 && effectId <= 0xffff)
            editor->selectBlock ((uint16_t) effectId, refresh);
    };

    // 5, 9: made after the first paint (buildDeferredPanels).

    // 10. The amp information popup, over the grid.
    {
        const StartupTrace::Section section ("panel.ampInfoPopup");
        ampInfoPopup = std::make_unique<AmpInfoPopup>();
    }
    addChildComponent (*ampInfoPopup);

    // 11. The preferences dialog, over the whole content; it builds its
    // pages when first shown.
    {
        const StartupTrace::Section section ("panel.preferences");
        preferences = std::make_unique<PreferencesDialog>();
    }
    addChildComponent (*preferences);

    // 12. The tuner, over the whole content.
    {
        const StartupTrace::Section section ("panel.tuner");
        tuner = std::make_unique<TunerContent>();
    }
    addChildComponent (*tuner);

    // 14. The browser pane's folder-scan chooser, over the whole content.
    {
        const StartupTrace::Section section ("panel.browserChooser");
        browserChooser = std::make_unique<K3BrowserChooserDlg> (textStore, settings, skinManager);
    }
    addChildComponent (*browserChooser);

    // 15, 16. The paused-communication panel.
    pausedPanel = std::make_unique<PausedCommContent> (skinManager, textOf (textStore, TextKeys::PROMPT_PAUSE_COMM_BLOCK1),
                                                       textOf (textStore, TextKeys::PROMPT_PAUSE_COMM_BLOCK2));
    pausedPanel->setBounds (pausedPanel->getBackgroundBounds());
    if (auto* app = Tier3Application::getInstance())
        pausedPanel->setCommandManager (&app->getCommandManager());
    addChildComponent (*pausedPanel);

    // 17. The Controllers block's sequencer, over the whole content.
    {
        const StartupTrace::Section section ("panel.sequencer");
        sequencer = std::make_unique<SequencerDialog>();
    }
    addChildComponent (*sequencer);

    // 18: made when first asked for (buildLateDialogs).

    // The IR capture dialog, over the whole content.
    {
        const StartupTrace::Section section ("panel.irCapture");
        irCaptureDialog = std::make_unique<IrCaptureDialog>();
    }
    addChildComponent (*irCaptureDialog);

    // 19. The device list.
    {
        const StartupTrace::Section section ("panel.deviceList");
        deviceList = std::make_unique<Tier3DeviceEnumerator> (skinManager);
    }
    addChildComponent (*deviceList);

    // 20, 21. The foot-controller connected controllers and configuration
    // dialogs, over the whole content.
    {
        const StartupTrace::Section section ("panel.pkDevices");
        pkDevicesDlg = std::make_unique<PkDevicesDlg>();
    }
    addChildComponent (*pkDevicesDlg);
    {
        const StartupTrace::Section section ("panel.pkConfig");
        pkConfigDlg = std::make_unique<PkConfigDlg>();
    }
    addChildComponent (*pkConfigDlg);

    // 22, 23: made when first asked for (buildLateDialogs).

    // 24: nothing more joins here.

    // 25. The preset bundle export dialog, over the whole content; it reads
    // its skin section when first opened.
    {
        const StartupTrace::Section section ("panel.bundleExport");
        bundleExport = std::make_unique<PresetCabBundleExport> (PresetCabBundleExport::getApplicationServices());
    }
    addChildComponent (*bundleExport);

    // 26. The preset bundle import dialog, over the whole content.
    {
        const StartupTrace::Section section ("panel.bundleImport");
        bundleImport = std::make_unique<PresetCabBundleImport> (PresetCabBundleImport::getApplicationServices());
    }
    addChildComponent (*bundleImport);

    // 28. The modifier dialog, over the whole content.
    {
        const StartupTrace::Section section ("panel.modifierDialog");
        modifierDialog = std::make_unique<ModifierDialog>();
    }
    addChildComponent (*modifierDialog);

    // 29: made when first asked for (buildLateDialogs).

    // 30. The progress bar of the device manager's long operations.
    progressBar = std::make_unique<QVLProgressBar>();
    progressBar->setColour (juce::ProgressBar::foregroundColourId, juce::Colour (0x22909090));
    progressBar->setColour (juce::ProgressBar::backgroundColourId, juce::Colour (0xff222222));
    progressBarNominalBounds = { juce::roundToInt (nominalWidth * 0.125), nominalHeight - 24,
                                 juce::roundToInt (nominalWidth * 0.75), 20 };
    layoutProgressBar();
    addChildComponent (*progressBar);
    if (deviceManager != nullptr)
        deviceManager->setProgressBar (progressBar.get());

    // 5-9, 13, 27, 31-34: made after the first paint (buildDeferredPanels).

    // 35: the remaining change listeners of the panels join here.
}

bool MainContentComponent::isQuickBuildShown() const
{
    return quickBuild != nullptr && quickBuild->isVisible();
}

bool MainContentComponent::isPerformViewShown() const
{
    return performPanel != nullptr && performPanel->isVisible();
}

void MainContentComponent::addBelow (juce::Component& panel, juce::Component* next)
{
    // On top should the next one not be made (yet).
    addChildComponent (panel, next != nullptr ? getIndexOfChildComponent (next) : -1);
}

void MainContentComponent::makeLateDialogs() const
{
    if (lateDialogsMade)
        return;
    // As for the deferred panels: the content is never a const object.
    const_cast<MainContentComponent*> (this)->buildLateDialogs();
}

void MainContentComponent::buildLateDialogs()
{
    if (lateDialogsMade)
        return;
    lateDialogsMade = true;
    const StartupTrace::Section wholeSection ("panel.late");

    // Each takes its place in buildPanels' order: just below the panel that
    // followed it there.
    const auto scale = getWindowScale();

    // 18. The block library name dialog, over the whole content.
    {
        const StartupTrace::Section section ("panel.blockLibrarySave");
        auto* app = Tier3Application::getInstance();
        blockLibrarySaveDlg = std::make_unique<BlockLibrarySaveDlg> (skinManager,
                                                                     app != nullptr ? app->getBlockLibraryAccess() : nullptr);
    }
    addBelow (*blockLibrarySaveDlg, irCaptureDialog.get());

    // 22, 23. The control-switch MIDI and layout links dialogs, over the
    // whole content.
    {
        const StartupTrace::Section section ("panel.pkCsMidi");
        pkCsMidiDlg = std::make_unique<PkCsMidiDlg>();
    }
    addBelow (*pkCsMidiDlg, bundleExport.get());
    {
        const StartupTrace::Section section ("panel.pkLayoutLinks");
        pkLayoutLinksDlg = std::make_unique<PkLayoutLinksDlg>();
    }
    addBelow (*pkLayoutLinksDlg, bundleExport.get());

    // 29. The list picker, over the whole content.
    {
        const StartupTrace::Section section ("panel.picker");
        picker = std::make_unique<PickerWindow> (nominalWidth, nominalHeight, "PickerWindow", skinManager);
    }
    addBelow (*picker, progressBar.get());

    // The window's scale, as resized gave it to the others.
    for (auto* panel : { static_cast<QVLResizableComponent*> (blockLibrarySaveDlg.get()),
                         static_cast<QVLResizableComponent*> (pkCsMidiDlg.get()),
                         static_cast<QVLResizableComponent*> (pkLayoutLinksDlg.get()),
                         static_cast<QVLResizableComponent*> (picker.get()) })
        panel->setScaleFactor (scale, true);
}

void MainContentComponent::makeDeferredPanels() const
{
    if (deferredPanelsMade)
        return;
    // The content is never a const object: the getters only hide that they
    // may make what they hand out.
    const_cast<MainContentComponent*> (this)->buildDeferredPanels();
}

void MainContentComponent::buildDeferredPanels()
{
    if (deferredPanelsMade)
        return;
    // Set first: a panel that asks the content for another while it is made
    // finds those made before it, as in buildPanels.
    deferredPanelsMade = true;
    const StartupTrace::Section wholeSection ("panel.deferred");

    // Each child panel takes its place in buildPanels' order: just below
    // the panel that followed it there.

    // 5. Quick build, over the block editor.
    {
        const StartupTrace::Section section ("panel.quickBuild");
        quickBuild = std::make_unique<QuickBuildPanel> (QuickBuildPanel::getApplicationServices(), window);
    }
    addBelow (*quickBuild, ampInfoPopup.get());

    // 9. The performance view, over the band between the grid and the block
    // editor; the block editor drags its controls onto it.
    {
        const StartupTrace::Section section ("panel.performView");
        performPanel = std::make_unique<PerformCtrlsPanel> (this);
    }
    addBelow (*performPanel, ampInfoPopup.get());
    effectEditor->setPerformView (performPanel.get());

    // 6. The scene manager, over the block editor.
    {
        const StartupTrace::Section section ("panel.sceneManager");
        sceneManager = std::make_unique<SceneManagerPanel> (this);
    }
    addBelow (*sceneManager, performPanel.get());

    // 7. The foot-controller layout page, below the control strip.
    {
        const StartupTrace::Section section ("panel.pkSwitchEditor");
        pkSwitchEditor = std::make_unique<PkSwitchEditor> (this);
    }
    addBelow (*pkSwitchEditor, performPanel.get());

    // 8. The per-preset switch page, below the control strip.
    {
        const StartupTrace::Section section ("panel.ppSwitchEditor");
        ppSwitchEditor = std::make_unique<PPSwitchEditor> (this);
    }
    addBelow (*ppSwitchEditor, performPanel.get());

    // 13. The memory manager, over the whole content.
    {
        const StartupTrace::Section section ("panel.manageDialog");
        manageDialog = std::make_unique<K3TarqonManageDialog>();
    }
    addBelow (*manageDialog, browserChooser.get());

    // 27. The songs and set lists dialog, over the whole content.
    {
        const StartupTrace::Section section ("panel.songSetLists");
        songSetListDlg = std::make_unique<SongSetListDlg>();
    }
    addBelow (*songSetListDlg, modifierDialog.get());

    // 31. The preset exchange window: a top-level window of its own.
    {
        const StartupTrace::Section section ("panel.tarqonChange");
        tarqonChangeWindow = std::make_unique<TarqonChangeWindow> (skinManager, settings, imageDepot);
    }

    // 32, 33. The preset leveling and I/O meters windows: top-level
    // windows of their own, not children of the content.
    {
        const StartupTrace::Section section ("panel.toolWindows");
        levelingWindow = std::make_unique<PresetLevelingWindow>();
        metersWindow = std::make_unique<MetersWindow>();
    }
    // 34. The meters of the meters window.
    setupMeterLabels();

    // The window's scale, as resized gave it to the others.
    const auto scale = getWindowScale();
    for (auto* panel : { static_cast<QVLResizableComponent*> (manageDialog.get()),
                         static_cast<QVLResizableComponent*> (quickBuild.get()),
                         static_cast<QVLResizableComponent*> (performPanel.get()),
                         static_cast<QVLResizableComponent*> (sceneManager.get()),
                         static_cast<QVLResizableComponent*> (songSetListDlg.get()),
                         static_cast<QVLResizableComponent*> (pkSwitchEditor.get()),
                         static_cast<QVLResizableComponent*> (ppSwitchEditor.get()) })
        panel->setScaleFactor (scale, true);
    tarqonChangeWindow->setScale (scale);
}

void MainContentComponent::setupMeterLabels()
{
    if (metersWindow == nullptr)
        return;
    auto& meters = metersWindow->getPanel();
    meters.clearMeters();
    struct Pair
    {
        int group, left, right;
        const char* leftLabel;
        const char* rightLabel;
    };
    static const Pair pairs[] = {
        { 0, 0, -1, "INST", "" }, { 0, 2, 3, "2L", "2R" },   { 0, 4, 5, "3L", "3R" },   { 0, 6, 7, "4L", "4R" },
        { 1, 8, 9, "1L", "1R" },  { 1, 10, 11, "2L", "2R" }, { 1, 12, 13, "3L", "3R" }, { 1, 14, 15, "4L", "4R" },
        { 2, 16, 17, "1", "2" },  { 2, 18, 19, "3", "4" },   { 2, 20, 21, "5", "6" },   { 2, 22, 23, "7", "8" },
        { 3, 24, 25, "1", "2" },  { 3, 26, 27, "3", "4" },   { 3, 28, 29, "5", "6" },   { 3, 30, 31, "7", "8" },
    };
    for (const auto& pair : pairs)
        meters.addMeterPair (pair.group, pair.left, pair.right, pair.leftLabel, pair.rightLabel);
}


BrowserChooserDlg* MainContentComponent::getBrowserChooserDlg() const
{
    return browserChooser.get();
}

juce::MenuBarComponent* MainContentComponent::getMenuBar() const noexcept
{
    return controlStrip != nullptr ? controlStrip->getMenuBar() : nullptr;
}

//==============================================================================
juce::Component* MainContentComponent::getOpenDialog() const
{
    // The dialogs in this order, each as it exists: list picker,
    // preferences, tuner, modifier, sequencer, memory manager, browser
    // chooser, block-library save, foot-controller devices, config,
    // control-switch MIDI, layout links, IR capture, bundle export, bundle
    // import, device list, songs and set lists.
    const juce::Array<juce::Component*> dialogs { picker.get(), preferences.get(), tuner.get(), modifierDialog.get(),
                                                  sequencer.get(), manageDialog.get(), browserChooser.get(), blockLibrarySaveDlg.get(),
                                                  pkDevicesDlg.get(), pkConfigDlg.get(), pkCsMidiDlg.get(),
                                                  pkLayoutLinksDlg.get(), irCaptureDialog.get(),
                                                  bundleExport.get(), bundleImport.get(), deviceList.get(), songSetListDlg.get() };
    for (auto* dialog : dialogs)
        if (dialog != nullptr && dialog->isVisible())
            return dialog;
    return nullptr;
}

UndoManagerClient* MainContentComponent::getFocusedUndoClient() const
{
    // The editing panels in this order, each as it exists: block editor,
    // sequencer, modifier, foot-controller devices, config, control-switch
    // MIDI, list picker, preferences, tuner, memory manager, browser chooser,
    // block-library save, layout links, IR capture, bundle export, bundle
    // import, leveling window, songs and set lists.
    const juce::Array<juce::Component*> panels { effectEditor.get(), sequencer.get(), picker.get(), preferences.get(),
                                                 blockLibrarySaveDlg.get(), irCaptureDialog.get(),
                                                 bundleExport.get(), bundleImport.get(), songSetListDlg.get() };
    auto* focused = juce::Component::getCurrentlyFocusedComponent();
    if (focused == nullptr)
        return nullptr;
    for (auto* panel : panels)
        if (panel != nullptr && panel->isShowing() && (panel == focused || panel->isParentOf (focused)))
            if (auto* client = dynamic_cast<UndoManagerClient*> (panel))
                return client;
    return nullptr;
}

bool MainContentComponent::closeSidePanels (bool closePerformView)
{
    // Quick build, scene manager, the two switch editors and (when asked) the
    // performance panel close here as they exist.
    bool closed = false;
    if (quickBuild != nullptr && quickBuild->isVisible())
    {
        quickBuild->hidePanel();
        closed = true;
    }
    if (sceneManager != nullptr && sceneManager->isVisible())
    {
        sceneManager->closePanel();
        sceneManager->markPendingCancellable();
        closed = true;
    }
    if (pkSwitchEditor != nullptr && pkSwitchEditor->isVisible())
    {
        pkSwitchEditor->deactivate();
        closed = true;
    }
    if (ppSwitchEditor != nullptr && ppSwitchEditor->isVisible())
    {
        ppSwitchEditor->closePage();
        closed = true;
    }
    if (closePerformView && performPanel != nullptr && performPanel->isVisible())
    {
        performPanel->closePanel();
        closed = true;
    }
    return closed;
}

bool MainContentComponent::closeDialogs (bool closePreferences, bool closeDeviceList)
{
    // Each dialog that exists closes here when visible, in the order of
    // getOpenDialog; the memory manager's answer becomes the result.
    if (picker != nullptr && picker->isVisible())
        picker->closePicker();
    if (closePreferences && preferences != nullptr && preferences->isVisible())
        preferences->closeDialog();
    if (tuner != nullptr && tuner->isVisible())
        tuner->closeTuner();
    if (modifierDialog != nullptr && modifierDialog->isVisible())
        modifierDialog->hide();
    // Closed with its controls removed, also while a value editor is open.
    if (sequencer != nullptr && sequencer->isVisible())
        sequencer->hideDialog();
    // The memory manager may refuse (the user keeps unsaved changes or a
    // running operation): nothing else closes then.
    if (manageDialog != nullptr && manageDialog->isVisible() && ! manageDialog->requestClose())
        return false;
    if (browserChooser != nullptr && browserChooser->isVisible())
        browserChooser->finish (true);
    if (irCaptureDialog != nullptr && irCaptureDialog->isVisible())
        irCaptureDialog->close();
    if (bundleExport != nullptr && bundleExport->isVisible())
        bundleExport->closeDialog();
    if (bundleImport != nullptr && bundleImport->isVisible())
        bundleImport->closeDialog();
    // Hidden, and its listener forgotten: a pending save stays with its
    // owner until the next save discards it.
    if (blockLibrarySaveDlg != nullptr && blockLibrarySaveDlg->isVisible())
        blockLibrarySaveDlg->hide();
    // Closed directly, without asking their controls; their controls go.
    if (pkDevicesDlg != nullptr && pkDevicesDlg->isVisible())
        pkDevicesDlg->close();
    if (pkConfigDlg != nullptr && pkConfigDlg->isVisible())
        pkConfigDlg->close();
    // These two keep their widgets.
    if (pkCsMidiDlg != nullptr && pkCsMidiDlg->isVisible())
        pkCsMidiDlg->close();
    if (pkLayoutLinksDlg != nullptr && pkLayoutLinksDlg->isVisible())
        pkLayoutLinksDlg->close();
    // Closed without a choice: the listener resumes the window's ports.
    if (closeDeviceList && deviceList != nullptr && deviceList->isVisible())
        deviceList->closeWithResult (1);
    if (songSetListDlg != nullptr && songSetListDlg->isVisible())
        songSetListDlg->close();
    return true;
}

bool MainContentComponent::closeToolWindows()
{
    bool closed = false;
    if (tone3000Window != nullptr && tone3000Window->isVisible())
    {
        // Hidden as the view hides: a guidance panel or a download ends.
        tone3000Window->view.hide();
        tone3000Window->setVisible (false);
        closed = true;
    }
    if (tarqonChangeWindow != nullptr && tarqonChangeWindow->isVisible())
    {
        tarqonChangeWindow->closeButtonPressed();
        closed = true;
    }
    if (levelingWindow != nullptr && levelingWindow->isVisible())
    {
        levelingWindow->closeButtonPressed();
        closed = true;
    }
    if (metersWindow != nullptr && metersWindow->isVisible())
    {
        metersWindow->closeButtonPressed();
        closed = true;
    }
    return closed;
}

void MainContentComponent::toggleMetersWindow()
{
    makeDeferredPanels();
    if (metersWindow == nullptr)
        return;
    if (metersWindow->isVisible())
    {
        metersWindow->closeButtonPressed();
        return;
    }
    metersWindow->showForDevice (getCurrentModelByte());
}

void MainContentComponent::handleCommandMessage (int commandId)
{
    if (commandId == 2551)
        showModelServiceWindow();
    else if (commandId == 2552)
        toggleMetersWindow();
}

void MainContentComponent::showModelServiceWindow()
{
    if (tone3000Window == nullptr)
    {
        tone3000Window = std::make_unique<Tone3000Window> ("Tarqon-Edit III", skinManager, settings);
        // The installer's slot picker shows over the browser, at its scale.
        auto browserPicker = std::make_unique<PickerWindow> (nominalWidth, nominalHeight, "PickerWindow", skinManager);
        auto* pickerShown = browserPicker.get();
        tone3000Window->setOverlay (std::move (browserPicker));
        tone3000Listener = std::make_unique<Tone3000Listener> (*this, deviceManager, pickerShown, imageDepot,
                                                               &tone3000Window->view);
        tone3000Window->view.listener = tone3000Listener.get();
    }
    tone3000Window->showNextTo (this);
}

//==============================================================================
void MainContentComponent::showBubbleMessage (const juce::String& text, int timeMs)
{
    const auto scale = getWindowScale();
    auto font = bubbleFont;
    font.setHeight ((float) (bubbleFontSize * scale));

    juce::AttributedString attributed;
    attributed.append (text, font, bubbleTextColour);
    attributed.setWordWrap (juce::AttributedString::byWord);

    const auto shownTime = timeMs < 0 ? bubbleDefaultTimeMs : timeMs;
    lastBubble = { text, font.getHeight(), bubbleTextColour, bubbleBackgroundColour, shownTime };

    bubble.setColour (juce::BubbleComponent::backgroundColourId, bubbleBackgroundColour);
    bubble.toFront (false);
    bubble.showAt (juce::Rectangle<int> (getX() + getWidth() / 2, 0, 1, 1), attributed, shownTime);
}

void MainContentComponent::showPauseRefusedBubble()
{
    showBubbleMessage (textOf (textStore, TextKeys::PROMPT_PAUSE_COMM_WARN_MODE_DLG), -1);
}

//==============================================================================
namespace
{
// The updater's window: Escape and the close button close it, once the
// updater agrees (a transfer that runs is stopped first, when the person
// says so).
class UpdaterWindow final : public juce::DialogWindow
{
public:
    // A tooltip delay above 0 gives the updater a tooltip window of its own,
    // drawn in the updater's look.
    UpdaterWindow (QuorvelBotDialog& content, int tooltipDelayMs)
        : juce::DialogWindow ("Quorvel-Bot", juce::Colour (0xffd3d3d3), true, true), dialog (content)
    {
        setContentNonOwned (&dialog, true);
        centreAroundComponent (nullptr, getWidth(), getHeight());
        setResizable (false, false);
        setUsingNativeTitleBar (false);
        if (tooltipDelayMs > 0)
        {
            // A child of the window (beside its content, so over the title
            // bar's button too), taking the window's look.
            tooltips = std::make_unique<juce::TooltipWindow> (nullptr, tooltipDelayMs);
            juce::Component::addChildComponent (tooltips.get());
        }
    }

    void closeButtonPressed() override
    {
        if (dialog.confirmClose())
            setVisible (false);
    }

    bool escapeKeyPressed() override
    {
        closeButtonPressed();
        return true;
    }

private:
    QuorvelBotDialog& dialog;
    std::unique_ptr<juce::TooltipWindow> tooltips;
};
}

void MainContentComponent::launchFirmwareUpdater (const juce::String& firmwareFile)
{
    if (hasUpdaterDialog())
        return;
    firmwareFilePath = firmwareFile;
    triggerAsyncUpdate();
}

void MainContentComponent::handleAsyncUpdate()
{
    if (updaterDialog != nullptr)
        return;
    // The updater takes the editor's ports and opens them again as its own:
    // what writes to the unit now is asked about first.
    MainAppWindow::ConnectionPass pass;
    if (window != nullptr && ! (pass = window->askBeforeEndingConnection (MainAppWindow::ConnectionEnd::firmwareUpdater)))
    {
        firmwareFilePath.clear();
        return;
    }
    auto* transport = deviceManager != nullptr ? deviceManager->getTransport() : nullptr;

    // 1. The device object, and the ports the editor has open.
    TarqonIIIDevice device;
    juce::String inputName, outputName;
    if (transport != nullptr)
    {
        if (transport->isInputOpen())
            transport->getInputName (true, inputName);
        if (transport->isOutputOpen())
            transport->getOutputName (true, outputName);
    }

    // 2. The updater's own skin; an archive that does not load shows
    // nothing, and says nothing.
    SkinManager skin;
    const auto loaded = updaterSkinLoader ? updaterSkinLoader (skin) : loadEmbeddedUpdaterSkin (skin);
    if (loaded.failed())
        return;

    // 3. The look, the device's panels and the dialog on the editor's ports.
    auto look = std::make_unique<QuorvelBotLookAndFeel> (&skin);
    look->readSkinSections();
    device.createPanels (skin);

    // The window holds the end's pass until the updater has gone; the
    // updater's port choice is lent it.
    const PortPass* portPass = window != nullptr ? &window->holdPassForUpdater (std::move (pass)) : nullptr;
    updaterDialog = std::make_unique<QuorvelBotDialog> (transport, &skin, portPass);
    auto& dialog = *updaterDialog;
    dialog.setLookAndFeel (look.get());
    dialog.addDevice (&device);
    dialog.portsSelectable = false;
    dialog.setUpdaterVersion();
    dialog.selectDefaultModel (inputName, outputName);

    if (firmwareFilePath.isNotEmpty())
    {
        const auto path = firmwareFilePath;
        firmwareFilePath.clear();
        dialog.openFileToSend (path);
    }

    // Tooltips as the editor has them: on with its delay, or off.
    auto* app = Tier3Application::getInstance();
    auto* editorTips = app != nullptr ? app->getTooltipWindow() : nullptr;
    updaterWindow = std::make_unique<UpdaterWindow> (dialog, editorTips != nullptr ? editorTips->getDelayMs() : 0);
    updaterWindow->setLookAndFeel (look.get());
    // Waits on the person: never inside a tick.
    tickmark::checkPrompt ("firmware updater window");
    updaterWindow->runModalLoop();
    updaterWindow->setLookAndFeel (nullptr);
    updaterWindow.reset();

    // The refreshes the updater asked for, unless it sent a firmware (the
    // unit restarts, and the editor reads everything again then).
    if (deviceManager != nullptr && ! dialog.sentFirmware)
    {
        if (dialog.refreshPresetNames)
            deviceManager->queueRefreshPresetNames();
        if (dialog.refreshCabNames)
            deviceManager->queueRefreshCabinetNames (false);
        if (dialog.refreshNamModels && deviceManager->supportsNamModels())
            deviceManager->refreshNamModels();
    }

    dialog.setLookAndFeel (nullptr);
    updaterDialog.reset();
    look.reset();
}

bool MainContentComponent::isUpdaterBusy() const noexcept
{
    return updaterDialog != nullptr && updaterDialog->isBusy();
}

void MainContentComponent::closeUpdaterDialog()
{
    if (updaterWindow != nullptr)
        updaterWindow->exitModalState (0);
}

//==============================================================================
double MainContentComponent::getWindowScale() const
{
    return windowNominalWidth > 0 ? (double) getWidth() / (double) windowNominalWidth : 1.0;
}

void MainContentComponent::setProgressBarBounds (juce::Rectangle<int> bounds)
{
    progressBarNominalBounds = bounds;
    layoutProgressBar();
}

void MainContentComponent::layoutProgressBar()
{
    if (progressBar == nullptr)
        return;
    const auto scale = getWindowScale();
    const auto b = progressBarNominalBounds.toDouble();
    progressBar->setBounds (juce::roundToInt (b.getX() * scale), juce::roundToInt (b.getY() * scale),
                            juce::roundToInt (b.getWidth() * scale), juce::roundToInt (b.getHeight() * scale));
}

void MainContentComponent::resized()
{
    const auto scale = getWindowScale();
    if (lookAndFeel != nullptr)
        lookAndFeel->setInterfaceScale (scale);

    // Every panel that exists, in this order: control strip, grid, block
    // editor, list picker, preferences, tuner, modifier, paused-communication
    // panel, sequencer, IR capture, bundle export, bundle import, memory
    // manager, browser chooser, block-library save, quick build, scene
    // manager, device list, amp information popup, the two switch editors,
    // foot-controller devices, config, control-switch MIDI, layout links,
    // performance controls, songs and set lists.
    for (auto* panel : { static_cast<QVLResizableComponent*> (controlStrip.get()),
                         static_cast<QVLResizableComponent*> (effectEditor.get()),
                         static_cast<QVLResizableComponent*> (grid.get()),
                         static_cast<QVLResizableComponent*> (picker.get()),
                         static_cast<QVLResizableComponent*> (preferences.get()),
                         static_cast<QVLResizableComponent*> (tuner.get()),
                         static_cast<QVLResizableComponent*> (modifierDialog.get()),
                         static_cast<QVLResizableComponent*> (pausedPanel.get()),
                         static_cast<QVLResizableComponent*> (sequencer.get()),
                         static_cast<QVLResizableComponent*> (irCaptureDialog.get()),
                         static_cast<QVLResizableComponent*> (bundleExport.get()),
                         static_cast<QVLResizableComponent*> (bundleImport.get()),
                         static_cast<QVLResizableComponent*> (manageDialog.get()),
                         static_cast<QVLResizableComponent*> (browserChooser.get()),
                         static_cast<QVLResizableComponent*> (blockLibrarySaveDlg.get()),
                         static_cast<QVLResizableComponent*> (quickBuild.get()),
                         static_cast<QVLResizableComponent*> (sceneManager.get()),
                         static_cast<QVLResizableComponent*> (performPanel.get()),
                         static_cast<QVLResizableComponent*> (deviceList.get()),
                         static_cast<QVLResizableComponent*> (ampInfoPopup.get()),
                         static_cast<QVLResizableComponent*> (songSetListDlg.get()),
                         static_cast<QVLResizableComponent*> (pkSwitchEditor.get()),
                         static_cast<QVLResizableComponent*> (ppSwitchEditor.get()),
                         static_cast<QVLResizableComponent*> (pkDevicesDlg.get()),
                         static_cast<QVLResizableComponent*> (pkConfigDlg.get()),
                         static_cast<QVLResizableComponent*> (pkCsMidiDlg.get()),
                         static_cast<QVLResizableComponent*> (pkLayoutLinksDlg.get()) })
        if (panel != nullptr)
            panel->setScaleFactor (scale, true);
    // The preset exchange window shows its dialog at the same scale.
    if (tarqonChangeWindow != nullptr)
        tarqonChangeWindow->setScale (scale);

    layoutProgressBar();
}

void MainContentComponent::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (0xff2a2a2a));

    if (! painted)
    {
        painted = true;
        {
            // The moment of the first paint, for the start-up trace.
            const StartupTrace::Section section ("content.firstPaint");
        }
        if (auto* observer = MainAppWindow::getObserver())
            observer->windowPainted();
        // The panels and the controls' records the first window did not
        // need, once this paint is done.
        juce::MessageManager::callAsync ([safe = juce::Component::SafePointer<MainContentComponent> (this)] {
            if (safe != nullptr)
            {
                if (auto* app = Tier3Application::getInstance())
                    if (auto* controls = app->getControlManager())
                        controls->readPendingGenericControls();
                safe->makeLateDialogs();
                safe->makeDeferredPanels();
            }
        });
    }
}

//==============================================================================
// The panels' host (PanelHost): what belongs to the window, through it.
int MainContentComponent::getPreferenceChange (const juce::ChangeBroadcaster* source) const
{
    if (preferences != nullptr && source == static_cast<const juce::ChangeBroadcaster*> (preferences.get()))
        return preferences->getChangeCode();
    return 0;
}

void MainContentComponent::queueDeferredAction (int code)
{
    if (window != nullptr)
        window->queueDeferredAction (code);
}

int MainContentComponent::getBroadcastState() const
{
    return window != nullptr ? window->getBroadcastState() : 0;
}

bool MainContentComponent::isConnected() const
{
    return window != nullptr && window->isConnected();
}

juce::ChangeBroadcaster* MainContentComponent::getWindowBroadcaster()
{
    return window;
}

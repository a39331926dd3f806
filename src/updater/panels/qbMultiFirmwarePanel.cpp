#include "updater/panels/qbMultiFirmwarePanel.h"

#include "base/SkinValueParsers.h"
#include "device/link/MidiProcessing.h"
#include "device/link/SysExMultiMsgTimer.h"
#include "platform/Launcher.h"
#include "skin/SkinManager.h"
#include "updater/catalogue/FirmwareFeed.h"
#include "updater/look/SkinnedRectButton.h"
#include "updater/panels/UpdaterHost.h"
#include "updater/panels/UpdaterMessages.h"
#include "updater/panels/UpdaterTexts.h"
#include "widgets/QVLProgressBar.h"
#include "widgets/RectTextButton.h"

namespace qbmultifirmwarepanel
{
constexpr const char* productTitle = "Tarqon-Edit III";
constexpr int textX = 25;
constexpr int textWidth = 560;
constexpr int firstRowY = 144;
constexpr int rowHeight = 48;
constexpr juce::uint32 headingColour = 0xffd2d2d2;
constexpr juce::uint32 noteColour = 0xffaaaaaa;
constexpr juce::uint32 dividerColour = 0xff2d2d2d;
constexpr juce::uint32 numberColour = 0xff1d1d1d;
constexpr juce::uint32 versionColour = 0xff8c8c8c;
constexpr juce::uint32 wellColour = 0xff0c0c0c;
const juce::Rectangle<int> statusBox (25, 418, 560, 22);
const char* const propIndex = "index";
const char* const propId = "id";

// The version text formatDeviceVersion gives.
juce::String versionTextOf (const FirmwareVersion& version)
{
    juce::String modelText, versionText;
    formatDeviceVersion (version, modelText, versionText, nullptr);
    return versionText;
}

int intProperty (const juce::Component& c, const char* name)
{
    const auto& v = c.getProperties()[name];
    return v.isVoid() ? -1 : static_cast<int> (v);
}
}

//==============================================================================
qbInfoButton::qbInfoButton (const juce::Font& f) : juce::Button ("info"), font (f)
{
    setSize (18, 18);
    setWantsKeyboardFocus (false);
}

void qbInfoButton::paintButton (juce::Graphics& g, bool highlighted, bool down)
{
    juce::uint32 fill = 0xff444444, text = 0xffe6e6e6;
    if (down)
    {
        fill = 0xff191919;
        text = 0xffffffff;
    }
    else if (highlighted)
    {
        fill = 0xff5a5a5a;
        text = 0xffffffff;
    }
    g.setColour (juce::Colour (fill));
    g.fillEllipse (getLocalBounds().toFloat());
    g.setColour (juce::Colour (text));
    g.setFont (font);
    g.drawText ("i", getLocalBounds(), juce::Justification::centred, false);
}

//==============================================================================
std::pair<juce::String, juce::String> splitNameAndVersion (const juce::String& text)
{
    const auto t = text.trim();
    const auto p = t.lastIndexOfChar (' ');
    if (p > 0)
    {
        const auto tail = t.substring (p + 1);
        if (tail.containsOnly ("0123456789.") && tail.containsAnyOf ("0123456789"))
            return { t.substring (0, p).trimEnd(), tail };
    }
    return { t, {} };
}

//==============================================================================
qbMultiFirmwarePanel::FileComponent::FileComponent() = default;
qbMultiFirmwarePanel::FileComponent::~FileComponent() = default;

juce::int64 qbMultiFirmwarePanel::maxEntryBytes()
{
    return maxFirmwareBytes;
}

qbMultiFirmwarePanel::qbMultiFirmwarePanel()
{
    versionInfo.model = 254;
    setWantsKeyboardFocus (true);
}

qbMultiFirmwarePanel::~qbMultiFirmwarePanel()
{
    removeRows();
    if (closeButton != nullptr)
        closeButton->removeListener (this);
    closeButton.reset();
}

juce::Font qbMultiFirmwarePanel::makeFont (bool bold, float height) const
{
    return makeUpdaterPanelFont (bold ? boldTypeface : regularTypeface, height);
}

void qbMultiFirmwarePanel::readSkin (SkinManager& skinToUse)
{
    skin = &skinToUse;
    auto* root = skin->getRootElement();
    if (root == nullptr)
        return;

    if (auto* fonts = root->getChildByName ("FontsSkin"))
    {
        regularTypeface = skin->getTypeface (fonts->getStringAttribute ("regular"));
        boldTypeface = skin->getTypeface (fonts->getStringAttribute ("bold"));
    }

    auto* section = root->getChildByName ("qbMultiFirmwarePanel");
    if (section == nullptr)
        return;

    for (auto* widget : section->getChildWithTagNameIterator ("Widget"))
    {
        const auto name = widget->getStringAttribute ("name");
        if (name == "btnClose")
        {
            if (closeButton != nullptr)
            {
                closeButton->removeListener (this);
                removeChildComponent (closeButton.get());
            }
            closeButton = createSkinnedRectButton (skin, widget);
            if (closeButton != nullptr)
            {
                closeButton->setWantsKeyboardFocus (false);
                closeButton->addListener (this);
                addAndMakeVisible (closeButton.get());
            }
        }
        else if (name == "btnBegin")
        {
            beginTemplate = std::make_unique<juce::XmlElement> (*widget);
        }
        else if (name == "btnCancel")
        {
            cancelTemplate = std::make_unique<juce::XmlElement> (*widget);
        }
        else if (name == "checkDone")
        {
            const auto image = widget->getStringAttribute ("image");
            if (image.isNotEmpty())
                doneImage = skin->getDrawable (image, false);
        }
    }
}

//==============================================================================
void qbMultiFirmwarePanel::setRelease (const juce::MemoryBlock& data, const FirmwareReleaseInfo& newRelease)
{
    // Appended rather than assigned: JUCE copies an empty block with a null
    // pointer.
    zipData.reset();
    zipData.append (data.getData(), data.getSize());
    release = newRelease;
    sendingRow = sentRow = -1;

    const auto count = release.firmware.zipAssets.size();
    summaryText = deviceName()
                  + juce::String::formatted (" firmware %d.%02d contains %d ", static_cast<int> (release.version.major),
                                             static_cast<int> (release.version.revision), count)
                  + (count == 1 ? "file." : "files. Install them in order.");
    repaint();

    createRows();
    updateStatusLine();
}

void qbMultiFirmwarePanel::setDeviceInfo (const FirmwareVersion& version, const DeviceInfo& info)
{
    versionInfo = version;
    deviceInfo = info;
    updateStatusLine();
}

juce::String qbMultiFirmwarePanel::deviceName() const
{
    const auto name = updaterFamilyName (release.modelId, release.productName.trim());
    return name.isEmpty() ? juce::String ("device") : name;
}

qbMultiFirmwarePanel::FileComponent* qbMultiFirmwarePanel::getRow (int index) const
{
    return index >= 0 && index < getNumRows() ? rows[(size_t) index].get() : nullptr;
}

//==============================================================================
void qbMultiFirmwarePanel::createRows()
{
    removeRows();
    for (int i = 0; i < release.firmware.zipAssets.size(); ++i)
        addRow (new FileComponent(), i);
}

void qbMultiFirmwarePanel::addRow (FileComponent* newRow, int index)
{
    using namespace qbmultifirmwarepanel;
    rows.emplace_back (newRow);
    auto& row = *newRow;
    row.setBounds (textX, firstRowY + rowHeight * index, textWidth, rowHeight);
    row.setInterceptsMouseClicks (false, true);
    addAndMakeVisible (row);

    row.asset = juce::isPositiveAndBelow (index, release.firmware.zipAssets.size()) ? release.firmware.zipAssets[index] : ZipAsset();
    std::tie (row.fileName, row.fileVersion) = splitNameAndVersion (row.asset.name);

    row.infoButton = std::make_unique<qbInfoButton> (makeFont (true, 14.1f));
    row.infoButton->setBounds (246, 15, 18, 18);
    row.infoButton->addListener (this);
    row.infoButton->getProperties().set (propIndex, index);
    row.addAndMakeVisible (row.infoButton.get());

    const auto makeButton = [&] (const std::unique_ptr<juce::XmlElement>& templ, int id) {
        std::unique_ptr<RectTextButton> button;
        if (templ == nullptr)
            return button;
        button = createSkinnedRectButton (skin, templ.get());
        if (button == nullptr)
            return button;
        button->setWantsKeyboardFocus (false);
        button->setTopLeftPosition (button->getPosition() + juce::Point<int> (276, 11));
        button->addListener (this);
        button->getProperties().set (propIndex, index);
        button->getProperties().set (propId, id);
        return button;
    };
    row.beginButton = makeButton (beginTemplate, 0);
    if (row.beginButton != nullptr)
        row.addAndMakeVisible (row.beginButton.get());
    row.cancelButton = makeButton (cancelTemplate, 1);
    if (row.cancelButton != nullptr)
    {
        row.addChildComponent (row.cancelButton.get());
        row.cancelButton->setVisible (false);
    }

    row.progressBar = std::make_unique<QVLProgressBar>();
    row.progressBar->progressValue = 0.0;
    row.progressBar->setBounds (366, 11, 194, 26);
    row.progressBar->setColour (juce::ProgressBar::backgroundColourId, juce::Colours::transparentBlack);
    row.progressBar->setColour (juce::ProgressBar::foregroundColourId, juce::Colour (parseSkinColour ("ff2a8362")));
    row.addAndMakeVisible (row.progressBar.get());
}

void qbMultiFirmwarePanel::dropRowButtons (FileComponent& row)
{
    for (auto* b : { static_cast<juce::Button*> (row.infoButton.get()), static_cast<juce::Button*> (row.beginButton.get()),
                     static_cast<juce::Button*> (row.cancelButton.get()) })
        if (b != nullptr)
            b->removeListener (this);
}

void qbMultiFirmwarePanel::removeRows()
{
    for (auto& row : rows)
    {
        dropRowButtons (*row);
        removeChildComponent (row.get());
    }
    rows.clear();
}

//==============================================================================
void qbMultiFirmwarePanel::updateTransferState (bool nowIdentified, bool nowBusy, bool nowWaiting)
{
    identified = nowIdentified;
    busy = nowBusy;
    waiting = nowWaiting;

    if (sentRow >= 0 && ! busy && ! waiting)
    {
        if (auto* row = getRow (sentRow))
            row->done = true;
        repaint();
        sentRow = -1;
    }

    if (isVisible())
    {
        int first = -1;
        for (int i = 0; i < getNumRows(); ++i)
            if (! rows[(size_t) i]->done)
            {
                first = i;
                break;
            }
        const bool mayBegin = identified && ! busy && ! waiting;

        for (int i = 0; i < getNumRows(); ++i)
        {
            auto& row = *rows[(size_t) i];
            const bool sending = busy && i == sendingRow;
            const bool pending = waiting && i == sentRow;

            if (row.beginButton != nullptr)
            {
                const juce::String text (row.done ? "Done" : "Begin");
                if (row.beginButton->getCaption().text != text)
                {
                    row.beginButton->setCaptionText (text);
                    row.beginButton->repaint();
                }
                row.beginButton->setEnabled (mayBegin && i == first);
                row.beginButton->setVisible (! sending);
            }
            if (row.cancelButton != nullptr)
            {
                row.cancelButton->setEnabled (sending);
                row.cancelButton->setVisible (sending);
            }
            if (auto* bar = row.progressBar.get())
            {
                if (sending && progressSource != nullptr)
                {
                    bar->progressValue = progressSource->getMultiMsgTimer().getProgress();
                    bar->setPercentageDisplay (true);
                }
                else if (pending)
                {
                    bar->progressValue = 1.0;
                    bar->setPercentageDisplay (false);
                    bar->setStatusText ({});
                }
                else if (row.done)
                {
                    bar->progressValue = 0.9999;
                    bar->setPercentageDisplay (false);
                    bar->setStatusText ("100%");
                }
                else
                {
                    bar->progressValue = 0.0;
                    bar->setPercentageDisplay (true);
                }
                bar->repaint();
            }
        }
        updateStatusLine();
    }

    if (! busy)
        sendingRow = -1;
}

void qbMultiFirmwarePanel::markCurrentSent()
{
    if (getRow (sendingRow) != nullptr)
        sentRow = sendingRow;
}

void qbMultiFirmwarePanel::updateStatusLine()
{
    const juce::String dash (juce::CharPointer_UTF8 (" \xe2\x80\x94 "));
    juce::String text;
    if (sentRow >= 0 && waiting)
        text = programmingWaitText (deviceName());
    else if (identified)
        text = "Connected" + dash + deviceName() + " firmware " + qbmultifirmwarepanel::versionTextOf (versionInfo);
    else if (release.productName.trim().isEmpty())
        text = "Not connected";
    else
        text = "Not connected" + dash + deviceName();

    if (text != statusText)
    {
        statusText = text;
        repaint (qbmultifirmwarepanel::statusBox);
    }
}

//==============================================================================
void qbMultiFirmwarePanel::handOver (int index, const juce::MemoryBlock& data)
{
    if (listener == nullptr)
        return;
    sendingRow = index;
    sentRow = -1;
    listener->panelFileChosen (data);
}

void qbMultiFirmwarePanel::installFile (FileComponent& row, int index)
{
    juce::MemoryBlock data;
    extractFile (row.asset.filename, data);
    handOver (index, data);
}

bool qbMultiFirmwarePanel::extractFile (const juce::String& entryName, juce::MemoryBlock& block) const
{
    if (zipData.isEmpty())
        return false;
    juce::MemoryInputStream source (zipData, false);
    juce::ZipFile archive (source);
    for (int i = 0; i < archive.getNumEntries(); ++i)
    {
        const auto* entry = archive.getEntry (i);
        if (entry == nullptr || entry->filename != entryName)
            continue;
        // An entry that would expand beyond what a firmware file can be is
        // refused before anything is read: a small archive can announce
        // gigabytes.
        if (entry->uncompressedSize < 0 || entry->uncompressedSize > maxEntryBytes())
            return false;
        std::unique_ptr<juce::InputStream> in (archive.createStreamForEntry (i));
        if (in == nullptr)
            return false;
        // The announced size is not trusted either: at most one byte more
        // than the cap is read.
        juce::MemoryBlock content;
        juce::MemoryOutputStream out (content, false);
        const auto copied = out.writeFromInputStream (*in, maxEntryBytes() + 1);
        out.flush();
        if (copied > maxEntryBytes())
            return false;
        block.append (content.getData(), static_cast<size_t> (copied));
        return true;
    }
    return false;
}

void qbMultiFirmwarePanel::showFileInfo (FileComponent& row)
{
    using namespace qbmultifirmwarepanel;
    if (row.asset.releaseNotes.isEmpty())
    {
        showUpdaterMessage (UserMessages::Icon::info, productTitle, row.asset.description, {}, this);
        return;
    }
    if (! askUpdaterOkCancel (UserMessages::Icon::info, productTitle, row.asset.description, "Notes", "Close", this))
        return;

    juce::MemoryBlock notes;
    if (! extractFile (row.asset.releaseNotes, notes) || notes.isEmpty())
        return;
    // A name of our own in the temporary folder: the entry's name never
    // becomes part of the path.
    const auto file = juce::File::createTempFile ("pdf");
    {
        juce::FileOutputStream out (file, 16384);
        if (! out.openedOk())
            return;
        out.write (notes.getData(), notes.getSize());
        out.flush();
    }
    lastNotesFile = file;
    if (file.existsAsFile())
        Launcher::get().openFile (file);
}

//==============================================================================
bool qbMultiFirmwarePanel::okPressed()
{
    if (! busy)
        return true;
    const auto product = release.productName.trim();
    showUpdaterMessage (UserMessages::Icon::info, qbmultifirmwarepanel::productTitle,
                        "A file is currently being sent to the " + (product.isEmpty() ? juce::String ("device") : product) + ".\n"
                            + "Please cancel the transmission before closing the panel.",
                        {}, this);
    return false;
}

bool qbMultiFirmwarePanel::keyPressed (const juce::KeyPress& key)
{
    if (key != juce::KeyPress::returnKey && key != juce::KeyPress::escapeKey)
        return false;
    if (closeButton == nullptr)
        return false;
    closeButton->triggerClick();
    return true;
}

void qbMultiFirmwarePanel::buttonClicked (juce::Button* button)
{
    using namespace qbmultifirmwarepanel;
    if (button == nullptr)
        return;
    if (button == closeButton.get())
    {
        if (okPressed() && listener != nullptr)
            listener->panelAccepted();
        return;
    }
    const auto index = intProperty (*button, propIndex);
    const auto id = intProperty (*button, propId);
    auto* row = getRow (index);
    if (row == nullptr)
        return;
    if (button == row->infoButton.get())
    {
        showFileInfo (*row);
        return;
    }
    if (listener == nullptr)
        return;
    if (id == 0)
        installFile (*row, index);
    else if (id == 1)
        listener->panelCancelTransfer();
}

void qbMultiFirmwarePanel::paint (juce::Graphics& g)
{
    using namespace qbmultifirmwarepanel;
    const auto left = juce::Justification::centredLeft;
    const auto regular = makeFont (false, 16.4f);

    g.setColour (juce::Colour (headingColour));
    g.setFont (makeFont (true, 21.1f));
    g.drawText ("INSTALL FIRMWARE", textX, 20, textWidth, 22, left, false);
    g.setFont (regular);
    g.drawText (summaryText, textX, 58, textWidth, 22, left, false);

    g.setColour (juce::Colour (noteColour));
    g.drawText ("The info button for each file shows release notes or instructions.", textX, 90, textWidth, 20, left, false);
    g.drawText ("Keep this panel open until every file is installed.", textX, 110, textWidth, 20, left, false);

    g.setColour (juce::Colour (dividerColour));
    for (int k = 0; k <= getNumRows(); ++k)
        g.fillRect (textX, firstRowY + rowHeight * k, textWidth, 1);

    for (int i = 0; i < getNumRows(); ++i)
    {
        const auto& row = *rows[(size_t) i];
        const int t = firstRowY + rowHeight * i;
        if (row.done && doneImage != nullptr)
        {
            doneImage->drawWithin (g, juce::Rectangle<float> (30.0f, static_cast<float> (t + 18), 11.0f, 12.0f),
                                   juce::RectanglePlacement::stretchToFit, 1.0f);
        }
        else
        {
            const juce::Rectangle<int> disc (25, t + 13, 22, 22);
            g.setColour (juce::Colour (headingColour));
            g.fillEllipse (disc.toFloat());
            g.setColour (juce::Colour (numberColour));
            g.setFont (makeFont (true, 15.2f));
            g.drawText (juce::String (i + 1), disc, juce::Justification::centred, false);
        }
        g.setColour (juce::Colour (headingColour));
        g.setFont (regular);
        g.drawText (row.fileName, 57, t + 11, 214, 26, left, false);
        if (row.fileVersion.isNotEmpty())
        {
            const int a = 57 + juce::roundToInt (regular.getStringWidthFloat (row.fileName + " "));
            g.setColour (juce::Colour (versionColour));
            g.drawText (row.fileVersion, a, t + 11, 271 - a, 26, left, false);
        }
        g.setColour (juce::Colour (wellColour));
        g.fillRoundedRectangle (391.0f, static_cast<float> (t + 11), 194.0f, 26.0f, 3.0f);
    }

    g.setColour (juce::Colour (noteColour));
    g.setFont (makeFont (false, 17.6f));
    g.drawText (statusText, statusBox, juce::Justification::centred, false);
}

//==============================================================================
void TarqonIIIMultiFirmwarePanel::createRows()
{
    removeRows();
    for (int i = 0; i < release.firmware.zipAssets.size(); ++i)
        addRow (new TarqonIIIFileComponent(), i);
}


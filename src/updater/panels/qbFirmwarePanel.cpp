#include "updater/panels/qbFirmwarePanel.h"

#include "base/SkinValueParsers.h"
#include "skin/SkinManager.h"
#include "updater/look/QuorvelBotLookAndFeel.h"
#include "updater/look/SkinnedRectButton.h"
#include "updater/panels/UpdaterHost.h"
#include "updater/panels/qbTextPanel.h"
#include "widgets/RectTextButton.h"

#include <cmath>

namespace qbfirmwarepanellayout
{
constexpr int textX = 25;
constexpr int textWidth = 560;
constexpr int textRight = 585;
constexpr juce::uint32 headingColour = 0xffd2d2d2;
constexpr juce::uint32 importantColour = 0xfff47125;
constexpr juce::uint32 noteColour = 0xffaaaaaa;

// The version text formatDeviceVersion gives.
juce::String versionTextOf (const FirmwareVersion& version)
{
    juce::String modelText, versionText;
    formatDeviceVersion (version, modelText, versionText, nullptr);
    return versionText;
}
}

qbFirmwarePanel::qbFirmwarePanel (SkinManager& skin)
{
    readSkin (skin);
    setWantsKeyboardFocus (true);
}

qbFirmwarePanel::~qbFirmwarePanel()
{
    dropWidgets();
    regularTypeface = nullptr;
    boldTypeface = nullptr;
}

void qbFirmwarePanel::dropWidgets()
{
    for (auto* button : { static_cast<juce::Button*> (btnDownload.get()), static_cast<juce::Button*> (btnSkip.get()) })
        if (button != nullptr)
            button->removeListener (this);
    btnDownload.reset();
    btnSkip.reset();
    checkSkip.reset();
    editorReleaseNotes.reset();
}

juce::Font qbFirmwarePanel::makeFont (bool bold, float height) const
{
    return makeUpdaterPanelFont (bold ? boldTypeface : regularTypeface, height);
}

void qbFirmwarePanel::readSkin (SkinManager& skin)
{
    dropWidgets();

    auto* root = skin.getRootElement();
    if (root == nullptr)
        return;

    if (auto* fonts = root->getChildByName ("FontsSkin"))
    {
        regularTypeface = skin.getTypeface (fonts->getStringAttribute ("regular"));
        boldTypeface = skin.getTypeface (fonts->getStringAttribute ("bold"));
    }

    auto* section = root->getChildByName ("qbFirmwarePanel");
    if (section == nullptr)
        return;

    for (auto* widget : section->getChildWithTagNameIterator ("Widget"))
    {
        const auto name = widget->getStringAttribute ("name");
        juce::Component* made = nullptr;
        if (name == "btnDownload" || name == "btnSkip")
        {
            auto& target = name == "btnDownload" ? btnDownload : btnSkip;
            if (target != nullptr)
                target->removeListener (this);
            target = createSkinnedRectButton (&skin, widget);
            if (target != nullptr)
            {
                target->setWantsKeyboardFocus (false);
                target->addListener (this);
            }
            made = target.get();
        }
        else if (name == "editorReleaseNotes")
        {
            editorReleaseNotes = std::make_unique<juce::TextEditor>();
            auto& editor = *editorReleaseNotes;
            editor.setBounds (parseSkinRectangleInt (widget->getStringAttribute ("bounds")));
            qbTextPanel::styleBodyEditor (editor, makeFont (false, 15.2f));
            made = editorReleaseNotes.get();
        }
        else if (name == "checkSkip")
        {
            const auto text = widget->getStringAttribute ("text");
            checkSkip = std::make_unique<juce::ToggleButton> (text);
            checkSkip->setColour (juce::ToggleButton::textColourId, juce::Colour (0xffd2d2d2));
            checkSkip->setWantsKeyboardFocus (false);
            // As wide as its text at regular 16.4, plus the tick box.
            auto bounds = parseSkinRectangleInt (widget->getStringAttribute ("bounds"));
            const auto textWidth = static_cast<int> (std::ceil (makeFont (false, 16.4f).getStringWidthFloat (text)));
            checkSkip->setBounds (bounds.withWidth (textWidth + 24));
            made = checkSkip.get();
        }
        if (made != nullptr)
            addAndMakeVisible (made);
    }
}

void qbFirmwarePanel::setRelease (const FirmwareVersion& versionInfo, const FirmwareReleaseInfo& releaseInfo)
{
    using namespace qbfirmwarepanellayout;

    FirmwareVersion offered;
    offered.model = static_cast<uint8_t> (releaseInfo.modelId);
    offered.major = releaseInfo.version.major;
    offered.minor = releaseInfo.version.revision;

    versionLine = "Firmware " + versionTextOf (offered) + " is available. You have " + versionTextOf (versionInfo) + " installed.";
    repaint();

    if (editorReleaseNotes != nullptr)
        editorReleaseNotes->setText (releaseInfo.releaseNotes, juce::dontSendNotification);
    if (checkSkip != nullptr)
        checkSkip->setToggleState (false, juce::dontSendNotification);
}

bool qbFirmwarePanel::isSkipChecked() const
{
    return checkSkip != nullptr && checkSkip->getToggleState();
}

void qbFirmwarePanel::paint (juce::Graphics& g)
{
    using namespace qbfirmwarepanellayout;
    const auto left = juce::Justification::centredLeft;

    const auto regular = makeFont (false, 16.4f);
    const auto bold = makeFont (true, 16.4f);

    g.setColour (juce::Colour (headingColour));
    g.setFont (makeFont (true, 21.1f));
    g.drawText ("NEW FIRMWARE AVAILABLE", textX, 20, textWidth, 22, left, false);

    g.setFont (regular);
    g.drawText (versionLine, textX, 58, textWidth, 22, left, false);

    const juce::String important ("Important:");
    g.setColour (juce::Colour (importantColour));
    g.setFont (bold);
    g.drawText (important, textX, 84, textWidth, 20, left, false);

    const auto x = textX + juce::roundToInt (regular.getStringWidthFloat (" ") + bold.getStringWidthFloat (important));
    g.setColour (juce::Colour (noteColour));
    g.setFont (regular);
    g.drawText ("New features and fixes can change the sound of existing presets.", x, 84, textRight - x, 20, left, false);
    g.drawText ("Read the notes below before deciding whether to install this update.", textX, 104, textWidth, 20, left, false);
}

bool qbFirmwarePanel::keyPressed (const juce::KeyPress& key)
{
    if (key == juce::KeyPress::returnKey)
    {
        if (btnDownload == nullptr)
            return false;
        buttonClicked (btnDownload.get());
        return true;
    }
    if (key == juce::KeyPress::escapeKey)
    {
        if (btnSkip == nullptr)
            return false;
        buttonClicked (btnSkip.get());
        return true;
    }
    return false;
}

void qbFirmwarePanel::buttonClicked (juce::Button* button)
{
    if (button == nullptr)
        return;
    if (button == btnDownload.get())
    {
        if (okPressed() && listener != nullptr)
            listener->panelAccepted();
    }
    else if (button == btnSkip.get())
    {
        if (cancelPressed() && listener != nullptr)
            listener->panelDeclined();
    }
}

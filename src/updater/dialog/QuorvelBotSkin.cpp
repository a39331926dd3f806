#include "updater/dialog/QuorvelBotDialog.h"

#include "base/SkinValueParsers.h"
#include "skin/SkinManager.h"
#include "updater/look/QuorvelBotLookAndFeel.h"
#include "updater/look/SkinnedRectButton.h"
#include "updater/look/UpdaterDrawables.h"
#include "updater/look/UpdaterFaces.h"
#include "updater/look/qbDrawableImage.h"
#include "updater/look/qbLinkButton.h"
#include "updater/look/qbUpdateNotice.h"
#include "widgets/QVLLabelComponent.h"
#include "widgets/QVLProgressBar.h"
#include "widgets/RectTextButton.h"
#include "widgets/RectTextButtonFromSkin.h"
#include "widgets/SkinAttributeReaders.h"
#include "widgets/SkinButtonFactories.h"
#include "widgets/TextFieldAndSplitterFactories.h"

#include <cmath>

// The dialog's widgets from the skin's "QuorvelBotDialog" section, its own
// painting (background, step discs, progress field, footer separator, drop
// highlight), the clicks, and the widgets that follow the control states.

namespace quorvelbotskin
{
constexpr juce::uint32 plainBackground = 0xff1d1d1d;
constexpr juce::uint32 chevronArtColour = 0xff1d1d1d;
constexpr int noticeRepaintMargin = 24;

juce::Rectangle<float> floatRect (const juce::XmlElement& e, const char* name)
{
    return parseSkinRectangle (e.getStringAttribute (name));
}

juce::Rectangle<int> intRect (const juce::XmlElement& e, const char* name)
{
    return parseSkinRectangleInt (e.getStringAttribute (name));
}

std::unique_ptr<QVLLabelComponent> makeLabel (const SkinManager* skin, const juce::XmlElement* e)
{
    LabelProperties record;
    readLabelProperties (skin, e, record);
    record.font = withUpdaterSkinFace (skin, record.font);
    return createQVLLabel (record);
}

// A label's text, set only when it differs.
void setLabelText (QVLLabelComponent* label, const juce::String& text)
{
    if (label != nullptr && label->getText() != text)
        label->setText (text, juce::dontSendNotification);
}

void setShown (juce::Component* c, bool shown)
{
    if (c != nullptr && c->isVisible() != shown)
        c->setVisible (shown);
}

void setEnabledIfAny (juce::Component* c, bool enabled)
{
    if (c != nullptr && c->isEnabled() != enabled)
        c->setEnabled (enabled);
}

// Footer buttons: full opacity when enabled, 0.35 when not, without the
// button's own dimming; a pointing hand.
void setUpFooterButton (RectTextButton& button)
{
    button.disableDimming();
    button.setAlpha (button.isEnabled() ? 1.0f : 0.35f);
    button.setMouseCursor (juce::MouseCursor::PointingHandCursor);
}
}

//==============================================================================
std::unique_ptr<juce::Drawable> createSkinImage (const SkinManager* skin, const juce::XmlElement* widget)
{
    if (skin == nullptr || widget == nullptr)
        return {};
    const auto& e = *widget;
    const auto name = e.getStringAttribute ("image");

    std::unique_ptr<juce::Drawable> drawable;
    juce::Rectangle<int> rect;
    if (name.endsWith (".png"))
    {
        const auto image = skin->getImage (SkinManager::hashName (name));
        if (! image.isValid())
            return {};
        auto picture = std::make_unique<qbDrawableImage>();
        picture->setImage (image);
        rect = { 0, 0, image.getWidth(), image.getHeight() };
        drawable = std::move (picture);
    }
    else
    {
        std::unique_ptr<juce::Drawable> copy (name.isNotEmpty() ? skin->getDrawable (name, true) : nullptr);
        auto* composite = dynamic_cast<juce::DrawableComposite*> (copy.get());
        if (composite == nullptr)
            return {};
        rect = composite->getBoundingBox().getBoundingBox().getSmallestIntegerContainer();
        drawable = std::move (copy);
    }

    const auto bounds = parseSkinRectangleInt (e.getStringAttribute ("bounds"));
    if (bounds.getWidth() >= 1 && bounds.getHeight() >= 1)
        rect = bounds;
    else
        rect.setPosition (getSkinInt (e, "positionX", 0), getSkinInt (e, "positionY", 0));

    if (auto* picture = dynamic_cast<juce::DrawableImage*> (drawable.get()))
        picture->setBoundingBox (juce::Parallelogram<float> (rect.toFloat()));
    else if (auto* composite = dynamic_cast<juce::DrawableComposite*> (drawable.get()))
        composite->setBoundingBox (rect.toFloat());

    const auto label = e.getStringAttribute ("accessibilityLabel");
    if (label.isNotEmpty())
        drawable->setDescription (label);
    return drawable;
}

//==============================================================================
void QuorvelBotDialog::buildFromSkin (SkinManager* skinToUse)
{
    using namespace quorvelbotskin;
    if (skinToUse == nullptr || skinToUse->getRootElement() == nullptr)
        return;
    const auto* section = skinToUse->getRootElement()->getChildByName ("QuorvelBotDialog");
    if (section == nullptr)
        return;

    const auto isWidget = [] (const juce::XmlElement& e) { return e.getTagName().equalsIgnoreCase ("Widget"); };

    // 1. The drop-downs' style: the last "dropdownStyle" counts.
    const juce::XmlElement* style = nullptr;
    for (auto* e : section->getChildIterator())
        if (isWidget (*e) && e->getStringAttribute ("name") == "dropdownStyle")
            style = e;
    if (style != nullptr)
    {
        if (style->getStringAttribute ("disabledTextColor").isNotEmpty())
            dropdownDisabledTextColour = juce::Colour (parseSkinColour (style->getStringAttribute ("disabledTextColor")));
        dropdownDisabledAlpha = getSkinFloat (*style, "disabledAlpha", dropdownDisabledAlpha);
        chevronBounds = floatRect (*style, "chevronBounds");
        if (const auto* chevron = skinToUse->getDrawable (style->getStringAttribute ("chevron"), false))
        {
            chevronNormal = qbRecolouredCopy (chevron, juce::Colour (chevronArtColour), getSkinColour (*style, "chevronColor"));
            chevronOver = qbRecolouredCopy (chevron, juce::Colour (chevronArtColour),
                                            getSkinColour (*style, "chevronColorOver"));
        }
    }

    // 2. Every widget, in document order.
    const auto shown = [this] (juce::Component* c) {
        if (c != nullptr)
            addAndMakeVisible (c);
    };
    const auto hidden = [this] (juce::Component* c) {
        if (c != nullptr)
        {
            c->setVisible (false);
            addChildComponent (c);
        }
    };
    const auto listened = [this] (juce::Button* b) {
        if (b != nullptr)
            b->addListener (this);
    };
    const auto replace = [this] (auto& member, auto made) {
        if (member != nullptr)
            removeChildComponent (member.get());
        member = std::move (made);
        return member.get();
    };

    for (auto* child : section->getChildIterator())
    {
        if (! isWidget (*child))
            continue;
        const auto& e = *child;
        const auto name = e.getStringAttribute ("name");

        if (name == "background")
        {
            replace (background, createSkinImage (skinToUse, child));
            if (background != nullptr)
                background->setInterceptsMouseClicks (false, false);
        }
        else if (name == "circle1" || name == "circle2" || name == "circle3")
        {
            auto& disc = discs[(size_t) (name.getLastCharacter() - '1')];
            disc.bounds = floatRect (e, "bounds");
            disc.colour = getSkinColour (e, "color");
        }
        else if (name == "imgLogo" || name == "svgBot" || name == "svgTitle" || name == "svgHelpBalloon")
        {
            auto& member = name == "imgLogo" ? imgLogo : name == "svgBot" ? svgBot : name == "svgTitle" ? svgTitle : svgHelpBalloon;
            if (auto* c = replace (member, createSkinImage (skinToUse, child)))
            {
                c->setBufferedToImage (true);
                c->setInterceptsMouseClicks (false, false);
                shown (c);
            }
        }
        else if (name == "svgBotEyes")
        {
            if (auto* c = replace (svgBotEyes, createSkinImage (skinToUse, child)))
            {
                c->setInterceptsMouseClicks (false, false);
                hidden (c);
            }
        }
        else if (name == "btnManual" || name == "btnVideo" || name == "btnForum" || name == "btnSupport")
        {
            auto& member = name == "btnManual" ? btnManual : name == "btnVideo" ? btnVideo : name == "btnForum" ? btnForum : btnSupport;
            auto* b = replace (member, createLinkButtonFromSkin (skinToUse, child));
            shown (b);
            listened (b);
        }
        else if (name == "btnTabSend" || name == "btnTabRecv" || name == "btnBrowse" || name == "btnBegin"
                 || name == "btnCancel" || name == "btnShowFile")
        {
            auto& member = name == "btnTabSend" ? btnTabSend
                           : name == "btnTabRecv" ? btnTabRecv
                           : name == "btnBrowse"  ? btnBrowse
                           : name == "btnBegin"   ? btnBegin
                           : name == "btnCancel"  ? btnCancel
                                                  : btnShowFile;
            auto* b = replace (member, createSkinnedRectButton (skinToUse, child));
            shown (b);
            listened (b);
        }
        else if (name == "labelModeDescription" || name == "labelStep1" || name == "labelStep2" || name == "labelStep3"
                 || name == "labelDescription1" || name == "labelDescription2" || name == "labelDescription3"
                 || name == "labelDevice" || name == "labelIn" || name == "labelOut")
        {
            auto& member = name == "labelModeDescription" ? labelModeDescription
                           : name == "labelStep1"         ? labelStep1
                           : name == "labelStep2"         ? labelStep2
                           : name == "labelStep3"         ? labelStep3
                           : name == "labelDescription1"  ? labelDescription1
                           : name == "labelDescription2"  ? labelDescription2
                           : name == "labelDescription3"  ? labelDescription3
                           : name == "labelDevice"        ? labelDevice
                           : name == "labelIn"            ? labelIn
                                                          : labelOut;
            LabelProperties record;
            readLabelProperties (skinToUse, child, record);
            record.font = withUpdaterSkinFace (skinToUse, record.font);
            auto label = std::make_unique<QVLLabelComponent>();
            label->applyProperties (record);
            label->setInterceptsMouseClicks (false, false);
            shown (replace (member, std::move (label)));
        }
        else if (name == "ddDevice" || name == "ddInput" || name == "ddOutput")
        {
            auto& member = name == "ddDevice" ? ddDevice : name == "ddInput" ? ddInput : ddOutput;
            if (auto* b = replace (member, createRectTextButtonFromSkin (skinToUse, child)))
            {
                addDropdownChevron (*b);
                if (name == "ddInput")
                    b->setCaptionText ("Select an Input Port");
                else if (name == "ddOutput")
                    b->setCaptionText ("Select an Output Port");
                shown (b);
                listened (b);
            }
        }
        else if (name == "footer")
        {
            footerBox = intRect (e, "bounds");
            footerSeparator = e.getStringAttribute ("separator");
            footerColour = getSkinColour (e, "fontColor");
            readSkinFont (*skinToUse, e, "font", footerFont);
            footerFont = withUpdaterSkinFace (skinToUse, footerFont.withHeight (getSkinFloat (e, "fontSize", 0.0f)));
        }
        else if (name == "btnCopyright" || name == "btnCheckUpdate")
        {
            auto& member = name == "btnCopyright" ? btnCopyright : btnCheckUpdate;
            if (auto* b = replace (member, createRectTextButtonFromSkin (skinToUse, child)))
            {
                if (name == "btnCopyright")
                {
                    const auto about = makeAboutText();
                    b->setStateLabelText (0, about, false);
                    b->setStateLabelText (1, about, false);
                    b->setStateLabelText (2, about, false);
                }
                setUpFooterButton (*b);
                listened (b);
                shown (b);
            }
        }
        else if (name == "labelProgress" || name == "labelBufDelay" || name == "labelBufDelayValue")
        {
            auto& member = name == "labelProgress" ? labelProgress : name == "labelBufDelay" ? labelBufDelay : labelBufDelayValue;
            auto* label = replace (member, makeLabel (skinToUse, child));
            label->setInterceptsMouseClicks (false, false);
            hidden (label);
        }
        else if (name == "checkConnected" || name == "checkInput" || name == "checkOutput")
        {
            auto& member = name == "checkConnected" ? checkConnected : name == "checkInput" ? checkInput : checkOutput;
            if (auto* c = replace (member, createSkinImage (skinToUse, child)))
            {
                c->setInterceptsMouseClicks (false, false);
                hidden (c);
            }
        }
        else if (name == "labelConnected")
        {
            auto* label = replace (labelConnected, makeLabel (skinToUse, child));
            readSkinColourIfSet (e, "fontColor", connectionColour);
            readSkinColourIfSet (e, "fontColorAlert", connectionAlertColour);
            label->setInterceptsMouseClicks (false, false);
            hidden (label);
        }
        else if (name == "updateNotice")
        {
            auto notice = std::make_unique<qbUpdateNotice>();
            notice->applySkin (skinToUse, child);
            notice->onClick = [this] { onUpdateNoticeClicked(); };
            hidden (replace (updateNotice, std::move (notice)));
        }
        else if (name == "editorDirectory")
        {
            if (auto* editor = replace (editorDirectory, createTextEditorFromSkin (skinToUse, child, name)))
            {
                editor->getProperties().set (QuorvelBotLookAndFeel::fieldRadiusProperty, 3);
                editor->setColour (juce::TextEditor::outlineColourId, juce::Colours::transparentBlack);
                editor->setColour (juce::TextEditor::focusedOutlineColourId, juce::Colours::transparentBlack);
                editor->setColour (juce::TextEditor::shadowColourId, juce::Colours::transparentBlack);
                editor->setBorder (juce::BorderSize<int> (0));
                editor->setIndents (getSkinInt (e, "leftIndent", 11), 0);
                editor->setJustification (juce::Justification::centredLeft);
                editor->setMouseCursor (juce::MouseCursor::NormalCursor);
                shown (editor);
            }
        }
        else if (name == "progressBar")
        {
            auto bar = std::make_unique<QVLProgressBar>();
            const auto bounds = intRect (e, "bounds");
            bar->setBounds (bounds);
            progressField = bounds.toFloat();
            progressFieldRadius = getSkinFloat (e, "fieldRadius", progressFieldRadius);
            readSkinColourIfSet (e, "fieldColor", progressFieldColour);
            bar->setColour (juce::ProgressBar::backgroundColourId, getSkinColour (e, "color"));
            const auto barColour = e.getStringAttribute ("progressBarColor", "ff2a8362");
            bar->setColour (juce::ProgressBar::foregroundColourId, juce::Colour (parseSkinColour (barColour)));
            shown (replace (progressBar, std::move (bar)));
        }
        else if (name == "sliderBufDelay")
        {
            auto slider = std::make_unique<juce::Slider> ("MIDI Buffer Delay");
            slider->setBounds (intRect (e, "bounds"));
            slider->setRange (0.0, 1000.0, 10.0);
            slider->setSliderStyle (juce::Slider::LinearHorizontal);
            slider->setTextBoxStyle (juce::Slider::NoTextBox, true, 0, 0);
            slider->setPopupDisplayEnabled (false, false, nullptr);
            slider->setColour (juce::Slider::backgroundColourId, getSkinColour (e, "trackColor"));
            slider->setColour (juce::Slider::trackColourId, getSkinColour (e, "fillColor"));
            slider->setColour (juce::Slider::thumbColourId, getSkinColour (e, "thumbColor"));
            slider->onValueChange = [this] { updateBufferDelayLabel(); };
            hidden (replace (sliderBufDelay, std::move (slider)));
        }
        else if (name == "dropTarget")
        {
            dropBounds = intRect (e, "bounds");
            readSkinColourIfSet (e, "color", dropColour);
            dropRadius = getSkinFloat (e, "radius", dropRadius);
            dropFillAlpha = getSkinFloat (e, "fillAlpha", dropFillAlpha);
            dropStroke = getSkinFloat (e, "stroke", dropStroke);
            dropDash = getSkinFloat (e, "dash", dropDash);
            dropGap = getSkinFloat (e, "gap", dropGap);
        }
    }

    // 3. The value label shows the slider's starting value.
    if (sliderBufDelay != nullptr && sliderBufDelay->onValueChange)
        sliderBufDelay->onValueChange();

    // 4.
    layoutFooter();
}

void QuorvelBotDialog::addDropdownChevron (RectTextButton& button)
{
    auto rect = chevronBounds;
    if (rect.getX() < 0.0f)
        rect.setX (static_cast<float> (button.getWidth()) + rect.getX());
    button.addStateImage (0, chevronNormal.get(), rect, 1.0f, false);
    button.addStateImage (1, chevronOver.get(), rect, 1.0f, false);
    button.addStateImage (2, chevronOver.get(), rect, 1.0f, false);
    button.setAlpha (button.isEnabled() ? 1.0f : dropdownDisabledAlpha);
    button.disableDimming();
    button.repaint();
}

//==============================================================================
void QuorvelBotDialog::layoutFooter()
{
    if (btnCopyright == nullptr || footerBox.getWidth() <= 0 || footerBox.getHeight() <= 0)
        return;
    const auto caption = btnCopyright->getStateLabel (0).text;
    const auto textWidth = static_cast<int> (std::ceil (footerFont.getStringWidthFloat (caption)));
    const auto x = footerBox.getX() + (footerBox.getWidth() - textWidth) / 2;
    placeFooterButton (*btnCopyright, x, textWidth);
    separatorBox = {};
    repaint (footerBox);
}

void QuorvelBotDialog::placeFooterButton (RectTextButton& button, int x, int textWidth)
{
    button.setBounds (x - 5, footerBox.getY(), textWidth + 10, footerBox.getHeight());
    for (int state = 0; state < 3; ++state)
    {
        auto label = button.getStateLabel (state);
        label.bounds = button.getLocalBounds().toFloat();
        label.fontSize = label.font.getHeight();
        button.setStateLabel (state, label);
    }
    button.repaint();
}

//==============================================================================
void QuorvelBotDialog::paint (juce::Graphics& g)
{
    using namespace quorvelbotskin;
    if (background != nullptr)
        background->draw (g, 1.0f);
    else
        g.fillAll (juce::Colour (plainBackground));

    if (! isOverlayShown())
    {
        for (const auto& disc : discs)
        {
            g.setColour (disc.colour);
            g.fillEllipse (disc.bounds);
        }
        g.setColour (progressFieldColour);
        g.fillRoundedRectangle (progressField, progressFieldRadius);
    }

    if (updateNotice != nullptr)
        updateNotice->drawGlow (g);

    if (footerBox.getWidth() > 0 && footerBox.getHeight() > 0)
    {
        const bool lit = btnCopyright != nullptr && btnCopyright->isEnabled();
        const auto alpha = juce::jmin (255, juce::roundToInt (footerColour.getAlpha() * (lit ? 1.0f : 0.35f)));
        g.setColour (footerColour.withAlpha (static_cast<juce::uint8> (alpha)));
        g.setFont (footerFont);
        g.drawText (footerSeparator, separatorBox, juce::Justification::centredLeft, false);
    }

    if (dragHover)
        paintDropTarget (g);
}

void QuorvelBotDialog::paintDropTarget (juce::Graphics& g)
{
    const auto area = dropBounds.toFloat();
    const auto fillAlpha = dropFillAlpha <= 0.0f ? 0 : dropFillAlpha >= 1.0f ? 255 : juce::roundToInt (dropFillAlpha * 255.0f);
    g.setColour (dropColour.withAlpha (static_cast<juce::uint8> (fillAlpha)));
    g.fillRoundedRectangle (area, dropRadius);

    const auto half = dropStroke / 2.0f;
    const juce::Rectangle<float> outline (area.getX() + half, area.getY() + half,
                                          juce::jmax (0.0f, area.getWidth() - dropStroke),
                                          juce::jmax (0.0f, area.getHeight() - dropStroke));
    juce::Path rounded;
    rounded.addRoundedRectangle (outline, dropRadius - half);
    const float pattern[] = { dropDash, dropGap };
    juce::Path dashed;
    juce::PathStrokeType (dropStroke, juce::PathStrokeType::mitered, juce::PathStrokeType::butt)
        .createDashedStroke (dashed, rounded, pattern, 2);
    g.setColour (dropColour);
    g.fillPath (dashed);
}

//==============================================================================
void QuorvelBotDialog::buttonClicked (juce::Button* button)
{
    if (button == nullptr)
        return;
    if (button == btnManual.get())
        openHelpLink (HelpLink::manual);
    else if (button == btnVideo.get())
        openHelpLink (HelpLink::video);
    else if (button == btnSupport.get())
        openHelpLink (HelpLink::support);
    else if (button == btnForum.get())
        openHelpLink (HelpLink::forum);
    else if (button == ddDevice.get())
        showDeviceMenu();
    else if (button == btnTabRecv.get())
        setSendMode (false);
    else if (button == btnTabSend.get())
        setSendMode (true);
    else if (button == btnCopyright.get())
        showReleaseNotes();
    else if (button == btnBrowse.get())
        browseForFile();
    else if (button == btnBegin.get())
        beginTransfer();
    else if (button == btnShowFile.get())
        showFileLocation();
    else if (button == btnCancel.get())
        cancelTransfer();
}

void QuorvelBotDialog::onUpdateNoticeClicked()
{
    if (updateNotice != nullptr && updateNotice->isDone())
        saveDownloadedFirmware();
    else
        showFirmwarePanel();
}

void QuorvelBotDialog::updateBufferDelayLabel()
{
    if (sliderBufDelay == nullptr || labelBufDelayValue == nullptr)
        return;
    labelBufDelayValue->setText (juce::String (juce::roundToInt (sliderBufDelay->getValue())) + " ms",
                                 juce::dontSendNotification);
}

//==============================================================================
void QuorvelBotDialog::updateFirmwareNotice (bool hide)
{
    if (updateNotice == nullptr)
        return;
    const bool available = sendMode && firmwareUpdateAvailable && ! firmwareInMemory;
    const bool downloaded = sendMode && firmwareUpdateAvailable && firmwareInMemory;
    const auto versionText = "Firmware " + releaseVersionText;
    if (downloaded)
    {
        updateNotice->setDone (true);
        updateNotice->setLines (versionText + " downloaded.", "Begin Step 3 to install.");
    }
    else
    {
        updateNotice->setDone (false);
        updateNotice->setLines (versionText + " is available.", "Click for details.");
    }
    const bool visible = (available || downloaded) && ! hide;
    if (updateNotice->isVisible() != visible)
    {
        updateNotice->setVisible (visible);
        repaint (updateNotice->getBounds().expanded (quorvelbotskin::noticeRepaintMargin));
    }
}

void QuorvelBotDialog::updateConnectionLine (bool inputReady, bool outputReady)
{
    if (labelConnected == nullptr)
        return;
    juce::String text;
    auto colour = connectionColour;
    if (device != nullptr)
    {
        const bool ready = (inputReady || ! device->usesInputPort()) && (outputReady || ! device->usesOutputPort());
        if (device->reportsIdentity() && deviceIdentified && ready)
        {
            text = juce::String (juce::CharPointer_UTF8 ("Connected \xe2\x80\x94 Firmware ")) + firmwareVersionText;
        }
        else if (device->reportsIdentity() || ! ready)
        {
            text = "Check ports.";
            colour = connectionAlertColour;
        }
        else
        {
            text = "Ready";
        }
    }
    if (labelConnected->getText() != text)
        labelConnected->setText (text, juce::dontSendNotification);
    if (labelConnected->findColour (juce::Label::textColourId) != colour)
    {
        labelConnected->setColour (juce::Label::textColourId, colour);
        labelConnected->repaint();
    }
    quorvelbotskin::setShown (labelConnected.get(), device != nullptr && ! isOverlayShown());
}

void QuorvelBotDialog::setDropdownEnabled (RectTextButton* button, bool enabled)
{
    if (button == nullptr)
        return;
    quorvelbotskin::setEnabledIfAny (button, enabled);
    const auto colour = enabled ? juce::Colour (0xffffffff) : dropdownDisabledTextColour;
    auto caption = button->getCaption();
    if (caption.color != colour)
    {
        caption.color = colour;
        button->setCaption (caption);
        button->repaint();
    }
}

//==============================================================================
void QuorvelBotDialog::setMainControlsVisible (bool visible)
{
    mainControlsVisible = visible;
    juce::Component* const group[] = { btnTabSend.get(),       btnTabRecv.get(),        labelModeDescription.get(),
                                       labelStep1.get(),       labelStep2.get(),        labelStep3.get(),
                                       labelDescription1.get(), labelDescription2.get(), labelDescription3.get(),
                                       labelDevice.get(),      labelIn.get(),           labelOut.get(),
                                       ddDevice.get(),         ddInput.get(),           ddOutput.get(),
                                       btnBrowse.get(),        editorDirectory.get(),   btnShowFile.get(),
                                       btnBegin.get(),         progressBar.get(),       btnCancel.get() };
    bool changed = false;
    for (auto* c : group)
    {
        if (c != nullptr && c->isVisible() != visible)
        {
            c->setVisible (visible);
            changed = true;
        }
    }
    if (changed)
        repaint();
}

// The widgets follow the states the step controls' refresh computed.
void QuorvelBotDialog::applyControlStates()
{
    using namespace quorvelbotskin;
    const auto& c = controlStates;
    const bool overlay = isOverlayShown();

    setShown (svgBotEyes.get(), c.eyesShown);

    if (btnTabSend != nullptr)
    {
        btnTabSend->setToggleState (c.sendTabOn, juce::dontSendNotification);
        setEnabledIfAny (btnTabSend.get(), c.sendTabEnabled);
    }
    if (btnTabRecv != nullptr)
    {
        btnTabRecv->setToggleState (c.receiveTabOn, juce::dontSendNotification);
        setEnabledIfAny (btnTabRecv.get(), c.receiveTabEnabled);
    }
    setLabelText (labelModeDescription.get(), c.modeDescription);
    setLabelText (labelDescription2.get(), c.description2);
    setLabelText (labelDescription3.get(), c.description3);

    setDropdownEnabled (ddDevice.get(), c.deviceEnabled);
    if (ddDevice != nullptr)
        ddDevice->setCaptionText (c.deviceCaption);
    setDropdownEnabled (ddInput.get(), c.inputEnabled);
    if (ddInput != nullptr)
        ddInput->setCaptionText (c.inputCaption);
    setDropdownEnabled (ddOutput.get(), c.outputEnabled);
    if (ddOutput != nullptr)
        ddOutput->setCaptionText (c.outputCaption);

    setShown (checkConnected.get(), c.connectedCheckShown);
    updateConnectionLine (c.inputReady, c.outputReady);
    setShown (checkInput.get(), c.inputCheckShown);
    setShown (checkOutput.get(), c.outputCheckShown);

    setEnabledIfAny (btnBrowse.get(), c.browseEnabled);
    if (editorDirectory != nullptr && editorDirectory->getText() != c.directoryText)
        editorDirectory->setText (c.directoryText, false);
    updateFirmwareNotice (overlay);
    setEnabledIfAny (btnBegin.get(), c.beginEnabled);
    setEnabledIfAny (progressBar.get(), c.progressEnabled);
    setEnabledIfAny (btnCancel.get(), c.cancelEnabled);

    setShown (labelBufDelay.get(), c.bufferDelayShown);
    setShown (labelBufDelayValue.get(), c.bufferDelayShown);
    setShown (sliderBufDelay.get(), c.bufferDelayShown);
    setEnabledIfAny (sliderBufDelay.get(), c.bufferDelayEnabled);

    if (btnCopyright != nullptr && btnCopyright->isEnabled() != c.copyrightEnabled)
    {
        btnCopyright->setEnabled (c.copyrightEnabled);
        btnCopyright->setAlpha (c.copyrightEnabled ? 1.0f : 0.35f);
        repaint (footerBox);
    }
}

juce::Component* QuorvelBotDialog::getWidget (const juce::String& name) const
{
    const std::pair<const char*, juce::Component*> widgets[] = {
        { "imgLogo", imgLogo.get() },
        { "svgBot", svgBot.get() },
        { "svgBotEyes", svgBotEyes.get() },
        { "svgTitle", svgTitle.get() },
        { "svgHelpBalloon", svgHelpBalloon.get() },
        { "checkConnected", checkConnected.get() },
        { "checkInput", checkInput.get() },
        { "checkOutput", checkOutput.get() },
        { "btnManual", btnManual.get() },
        { "btnVideo", btnVideo.get() },
        { "btnForum", btnForum.get() },
        { "btnSupport", btnSupport.get() },
        { "btnTabSend", btnTabSend.get() },
        { "btnTabRecv", btnTabRecv.get() },
        { "btnBrowse", btnBrowse.get() },
        { "btnShowFile", btnShowFile.get() },
        { "btnBegin", btnBegin.get() },
        { "btnCancel", btnCancel.get() },
        { "ddDevice", ddDevice.get() },
        { "ddInput", ddInput.get() },
        { "ddOutput", ddOutput.get() },
        { "btnCopyright", btnCopyright.get() },
        { "btnCheckUpdate", btnCheckUpdate.get() },
        { "labelModeDescription", labelModeDescription.get() },
        { "labelStep1", labelStep1.get() },
        { "labelStep2", labelStep2.get() },
        { "labelStep3", labelStep3.get() },
        { "labelDescription1", labelDescription1.get() },
        { "labelDescription2", labelDescription2.get() },
        { "labelDescription3", labelDescription3.get() },
        { "labelDevice", labelDevice.get() },
        { "labelIn", labelIn.get() },
        { "labelOut", labelOut.get() },
        { "labelConnected", labelConnected.get() },
        { "labelProgress", labelProgress.get() },
        { "labelBufDelay", labelBufDelay.get() },
        { "labelBufDelayValue", labelBufDelayValue.get() },
        { "updateNotice", updateNotice.get() },
        { "editorDirectory", editorDirectory.get() },
        { "progressBar", progressBar.get() },
        { "sliderBufDelay", sliderBufDelay.get() },
    };
    for (const auto& [widgetName, component] : widgets)
        if (name == widgetName)
            return component;
    return nullptr;
}

// Feeds arbitrary input to the NAM model drop-down: the bytes as a dropped
// ".nam" or ".syx" file (the confirmation answered OK; a drop that the user
// confirmed must have packed one whole model), and as gear-type texts to the
// gear words, categories and notes.
#include "irnam/nam/NamMetadataViews.h"
#include "irnam/nam/NamModelDropdown.h"
#include "irnam/nam/NamSysExMessages.h"
#include "platform/UserPrompts.h"
#include "widgets/SlcItem.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <cstdlib>

namespace
{
struct Setup
{
    Setup()
    {
        juce::initialiseJuce_GUI();
        folder = juce::File::getSpecialLocation (juce::File::tempDirectory).getNonexistentChildFile ("fuzz_nam_drop", "", false);
        folder.createDirectory();
        UserPrompts::setInstance (&prompts);
        dropDown.setModelByte (16);
        juce::Image image (juce::Image::ARGB, 4, 4, true);
        dropDown.setGearIcons (image, image, image, image, -1, 2);
    }

    juce::File folder;
    ScriptedUserPrompts prompts;
    NamModelDropdown dropDown;
};
} // namespace

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    // Never torn down: JUCE's statics go before a static's destructor runs.
    static auto* setup = new Setup();

    if (size == 0)
        return 0;

    // The first byte picks the file's kind and the target.
    const bool syx = (data[0] & 1) != 0;
    setup->dropDown.setTarget ((data[0] & 2) != 0 ? NamSysEx::scratchBank : 0, data[0] >> 2);
    const auto file = setup->folder.getChildFile (syx ? "dropped.syx" : "dropped.nam");
    if (! file.replaceWithData (data + 1, size - 1))
        return 0;

    setup->prompts.clearShown();
    setup->prompts.answerOkCancel (true);
    if (setup->dropDown.handleDroppedFile (file.getFullPathName()))
    {
        if (setup->dropDown.getPackedMessages().size() != NamSysEx::messagesPerModel)
            std::abort();
    }
    // An answer the drop did not take stays queued: take it back.
    while (setup->prompts.getNumPendingAnswers() > 0)
        static_cast<UserPrompts&> (setup->prompts).askOkCancel (UserPrompts::Icon::none, {}, {});

    // The bytes as gear-type texts, read the way a model record's text field
    // is: one character a byte, up to the first zero. (JUCE's own UTF-8
    // reading runs past the end of malformed text, which no program path
    // hands it.)
    juce::String text;
    for (size_t i = 0; i < size && data[i] != 0; ++i)
        text += juce::String::charToString (static_cast<juce::juce_wchar> (data[i]));
    SlcColumn textCell, iconCell;
    namModelGearTypeText (text, (data[0] & 4) != 0, setup->dropDown.getGearIcons(), textCell, iconCell);
    const int bits = namGearBits (textCell.text);
    if (bits < 0 || bits > 7 || (iconCell.icons.size() != 3 && iconCell.icons.size() != 1))
        std::abort();
    const int category = namGearCategory (text);
    if (category < 0 || category > 4 || (category == 0) != namGearNote (text).isEmpty())
        std::abort();
    return 0;
}

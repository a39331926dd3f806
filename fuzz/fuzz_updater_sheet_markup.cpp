// Arbitrary text as the title and the message of an updater sheet (its
// messages carry file names and texts from the unit and the network): the
// bytes up to the first zero byte are the title, the rest the message. The
// mark-up becomes blocks, the blocks are laid out on the updater skin's
// typefaces and the sheet is painted into an image of the updater window's
// size.
#include "base/Utf8Text.h"
#include "skin/SkinManager.h"
#include "updater/look/UpdaterSkin.h"
#include "updater/panels/UpdaterHost.h"
#include "updater/panels/qbSheet.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

extern "C" int LLVMFuzzerInitialize (int*, char***)
{
    // Fonts and components need JUCE's GUI side; it, the skin and the host
    // stay up until the process ends.
    juce::initialiseJuce_GUI();
    auto* skin = new SkinManager();
    loadEmbeddedUpdaterSkin (*skin);
    auto* host = new juce::Component();
    host->setSize (850, 538);
    registerUpdaterHost (host, skin, {});
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    if (size > 1 << 13)
        return 0;

    const auto* zero = static_cast<const uint8_t*> (std::memchr (data, 0, size));
    const size_t titleSize = zero != nullptr ? static_cast<size_t> (zero - data) : 0;
    const auto title = decodeUtf8Text (data, titleSize);
    const size_t messageStart = zero != nullptr ? titleSize + 1 : 0;
    const auto message = decodeUtf8Text (data + messageStart, size - messageStart);

    qbSheet sheet;
    sheet.setMessage (title, message);
    sheet.setBounds (0, 0, 850, 538);
    sheet.layoutBlocks();

    juce::Image image (juce::Image::ARGB, 850, 538, true);
    juce::Graphics g (image);
    sheet.paint (g);
    return 0;
}

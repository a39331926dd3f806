// Feeds random replies to the controller configuration and connected
// controllers dialogs: value-and-text replies, integer replies and modifier
// states of any effect and parameter (mostly the Global and Foot Controller
// parameters their pages show, the controllers' versions among them), with
// any value, NaN and infinities included, and texts of any length; now and
// then a dialog is built again for another firmware version, closed, or
// refreshed, so that the replies meet every page and a dialog without
// controls.
//
// The dialogs are made once, the way the main content makes them but
// without a main window or a unit: the embedded skin, layouts and control
// factory, the definitions the simulated unit describes. They have no
// transport: what they would send goes nowhere.
#include "FuzzApplication.h"
#include "footctl/PkConfigDlg.h"
#include "footctl/PkDevicesDlg.h"
#include "model/ParamValue.h"

namespace
{
using Reader = fuzzapp::ByteReader;

template <typename Dialog>
struct Unconnected : Dialog
{
    Unconnected() { this->transport = nullptr; }
    void rebuild (const juce::String& variant, uint32_t major, uint32_t minor)
    {
        this->buildControlsFromLayout (variant, major, minor);
    }
    void work() { this->refreshWork(); }
};

using Config = Unconnected<PkConfigDlg>;
using Devices = Unconnected<PkDevicesDlg>;

struct Dialogs
{
    Config* config;
    Devices* devices;
};

Dialogs& dialogs()
{
    static Dialogs made = [] {
        fuzzapp::makeApplication ("fuzz-pk-dialog-replies", true);
        Dialogs d { new Config(), new Devices() };
        d.config->rebuild (PkConfigDlg::variantName, 33, 0);
        d.devices->rebuild (PkDevicesDlg::variantName, 33, 0);
        return d;
    }();
    return made;
}

uint16_t effectOf (Reader& in)
{
    switch (in.byte() & 7)
    {
        case 0: case 1: case 2: return 1;
        case 3: case 4: case 5: return 199;
        case 6: return 200;
        default: return (uint16_t) in.word();
    }
}

uint16_t paramOf (Reader& in)
{
    // The parameters the pages show, and anything else.
    static const uint16_t ids[] = { 66, 67, 108, 109, 110, 111, 2237, 2238, 2239, 2240, 3598, 3602, 3606,
                                    5594, 5595, 5596, 5597, 5648, 5651, 5995, 6113, 7107, 7112, 7115,
                                    7498, 7499, 8460, 8462, 8465, 8468, 0xFFFF };
    const auto pick = in.byte();
    if (pick < 220)
        return ids[pick % (sizeof (ids) / sizeof (ids[0]))];
    return (uint16_t) in.word();
}

PkDialogFrame& pickDialog (Reader& in)
{
    auto& d = dialogs();
    return (in.byte() & 1) != 0 ? static_cast<PkDialogFrame&> (*d.config) : static_cast<PkDialogFrame&> (*d.devices);
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    auto& d = dialogs();
    Reader in { data, size };
    while (! in.empty())
    {
        const auto kind = in.byte();
        switch (kind % 10)
        {
            case 0: case 1: case 2:
            {
                auto& dialog = pickDialog (in);
                ParamValue value;
                value.effectId = effectOf (in);
                value.paramId = paramOf (in);
                value.value = in.real();
                value.valueIndex = (int32_t) in.word();
                value.displayText = in.text (in.byte() % 40);
                dialog.parameterValueReceived (value);
                break;
            }
            case 3: case 4:
            {
                ParamValue value;
                value.effectId = effectOf (in);
                value.paramId = paramOf (in);
                value.valueIndex = (int32_t) in.word();
                if ((in.byte() & 1) != 0)
                    d.devices->parameterReceived (value);
                else
                    d.config->parameterReceived (value);
                break;
            }
            case 5: case 6:
            {
                auto& dialog = pickDialog (in);
                const uint32_t effect = (in.byte() & 1) != 0 ? effectOf (in) : in.word();
                const uint32_t param = (in.byte() & 1) != 0 ? paramOf (in) : in.word();
                dialog.command57Received (effect, param, in.word());
                break;
            }
            case 7:
            {
                // Another firmware: the version bytes as the unit reports
                // them, beta bit and all.
                const uint32_t major = in.byte();
                const uint32_t minor = in.byte();
                if ((in.byte() & 1) != 0)
                    d.config->rebuild (PkConfigDlg::variantName, major & ~0x40u, minor);
                else
                    d.devices->rebuild (PkDevicesDlg::variantName, major & ~0x40u, minor);
                break;
            }
            case 8:
                if ((in.byte() & 1) != 0)
                    d.config->close();
                else
                    d.devices->close();
                break;
            default:
                d.config->work();
                d.devices->work();
                break;
        }
    }
    return 0;
}

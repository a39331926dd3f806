// Feeds random replies to the controller configuration, connected
// controllers, control-switch MIDI and layout links dialogs: value-and-text
// replies, integer replies and modifier
// states of any effect and parameter (mostly the Global and Foot Controller
// parameters their pages show, the controllers' versions among them), with
// any value, NaN and infinities included, and texts of any length; now and
// then a dialog is built again for another firmware version, closed, or
// refreshed, so that the replies meet every page and a dialog without
// controls; the control-switch table is bound to any control switch (the
// selector's replies re-bind it), its cells are typed into and its reset
// asked (the prompts cancel), and the links are set up for any layout and
// switch, per-preset ones included.
//
// The dialogs are made once, the way the main content makes them but
// without a main window or a unit: the embedded skin, layouts and control
// factory, the definitions the simulated unit describes. They have no
// transport: what they would send goes nowhere.
#include "FuzzApplication.h"
#include "footctl/PkConfigDlg.h"
#include "footctl/PkDevicesDlg.h"
#include "footctl/PkCsMidiDlg.h"
#include "footctl/PkLayoutLinksDlg.h"
#include "controls/K3DropDownCtrl.h"
#include "model/ParamValue.h"
#include "platform/UserPrompts.h"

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

template <typename Dialog>
struct UnconnectedFixed : Dialog
{
    UnconnectedFixed() { this->transport = nullptr; }
    void work() { this->refreshWork(); }
};

using CsMidi = UnconnectedFixed<PkCsMidiDlg>;
using Links = UnconnectedFixed<PkLayoutLinksDlg>;

struct Dialogs
{
    Config* config;
    Devices* devices;
    CsMidi* csMidi;
    Links* links;
};

ScriptedUserPrompts& fuzzPrompts()
{
    static ScriptedUserPrompts prompts;
    return prompts;
}

Dialogs& dialogs()
{
    static Dialogs made = [] {
        fuzzapp::makeApplication ("fuzz-pk-dialog-replies", true);
        // The reset's question is answered (Cancel) without a window.
        UserPrompts::setInstance (&fuzzPrompts());
        Dialogs d { new Config(), new Devices(), new CsMidi(), new Links() };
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
                                    7498, 7499, 8460, 8462, 8465, 8468,
                                    // the control switches' commands and the links
                                    6979, 6984, 6985, 6986, 6999, 7009, 7010, 7034, 7058, 7081, 7082, 7105,
                                    1093, 1117, 1189, 1333, 1501, 1524, 4730, 4866, 5162, 5653, 6085, 6437, 6516,
                                    0xFFFF };
    const auto pick = in.byte();
    if (pick < 220)
        return ids[pick % (sizeof (ids) / sizeof (ids[0]))];
    return (uint16_t) in.word();
}

PkDialogFrame& pickDialog (Reader& in)
{
    auto& d = dialogs();
    switch (in.byte() & 3)
    {
        case 0: return *d.config;
        case 1: return *d.devices;
        case 2: return *d.csMidi;
        default: return *d.links;
    }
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
                pickDialog (in).parameterReceived (value);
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
                    pickDialog (in).close();
                else if ((in.byte() & 1) != 0)
                    d.links->setup (in.byte(), (int) (int8_t) in.byte(), (int) (int8_t) in.byte());
                else
                    d.csMidi->open (in.byte());
                break;
            default:
                switch (in.byte() % 5)
                {
                    case 0:
                        d.csMidi->bindToControlSwitch (in.word());
                        break;
                    case 1:
                    {
                        // A typed text or a choice on a cell of the table.
                        auto* cell = d.csMidi->getCell (in.byte() % 5, in.byte() % 6);
                        if (cell != nullptr)
                        {
                            if (cell->isNumericMode())
                                cell->setTypedText (in.text (in.byte() % 5), true);
                            else
                                cell->setSelectedItemIndex ((int) (in.byte() % 20) - 2, true);
                            d.csMidi->changeListenerCallback (cell);
                        }
                        break;
                    }
                    case 2:
                        d.csMidi->resetCommands();
                        fuzzPrompts().clearShown();
                        break;
                    case 3:
                        if (auto* dropDown = d.links->getDropDown ((PkLayoutLinksDlg::Group) (in.byte() % 4), in.byte() % 5))
                        {
                            dropDown->setSelectedItemIndex ((int) (in.byte() % 14) - 2, true);
                            d.links->changeListenerCallback (dropDown);
                        }
                        break;
                    default:
                        d.config->work();
                        d.devices->work();
                        d.csMidi->work();
                        d.links->work();
                        break;
                }
                break;
        }
    }
    return 0;
}

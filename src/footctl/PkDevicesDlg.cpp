#include "footctl/PkDevicesDlg.h"

#include "device/engine/Tier3DeviceManager.h"
#include "device/link/IdentificationMessages.h"
#include "model/QVLEffectParam.h"

PkDevicesDlg::PkDevicesDlg()
    : PkDialogFrame ("PkDevicesDlg", "the foot controller's devices", defaultPanelWidth, defaultPanelHeight)
{
    buildFromSkin();
}

PkDevicesDlg::~PkDevicesDlg() = default;

void PkDevicesDlg::open (uint8_t deviceModel)
{
    codec.setModel (deviceModel);
    lastRefreshTime = 0;
    showInFront();
    buildControls();
}

void PkDevicesDlg::close()
{
    PkDialogFrame::close();
    clearControls();
}

void PkDevicesDlg::buildControls()
{
    uint32_t major = 0, minor = 0;
    FirmwareVersion version;
    if (deviceManager != nullptr && deviceManager->getFirmwareInfo (version, false))
    {
        major = version.major & ~(uint32_t) IdentificationMessage::betaBit;
        minor = version.minor;
    }
    buildControlsFromLayout (variantName, major, minor);
}

void PkDevicesDlg::refreshWork()
{
    requestControlValues();
}

bool PkDevicesDlg::isVersionParam (uint16_t effectId, uint16_t paramId) noexcept
{
    return effectId == footControllerEffect && paramId >= firstVersionParam && paramId < firstVersionParam + 4;
}

void PkDevicesDlg::requestValue (QVLEffectParam& control)
{
    if (isVersionParam (control.getEffectId(), control.getParamId()))
        requestParameter (control.getEffectId(), control.getParamId());
    else
        requestParameterValue (control.getEffectId(), control.getParamId());
}

juce::String PkDevicesDlg::versionText (int32_t word)
{
    if (word == 0)
        return "(not connected)";
    auto text = juce::String::formatted ("Version %d.%0.2d", (int) ((word >> 8) & 0x3f), (int) (word & 0xff));
    if ((word & 0x4000) != 0)
        text << " beta";
    return text;
}

void PkDevicesDlg::parameterReceived (ParamValue& value)
{
    parameterValueReceived (value);
}

void PkDevicesDlg::parameterValueReceived (ParamValue& value)
{
    if (isVersionParam (value.effectId, value.paramId))
        value.displayText = versionText (value.valueIndex);
    PkDialogFrame::parameterValueReceived (value);
}

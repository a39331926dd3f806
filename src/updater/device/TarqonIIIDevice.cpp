#include "updater/device/TarqonIIIDevice.h"

#include "device/link/SysExRequest.h"
#include "updater/device/TarqonIIIBackupDialog.h"
#include "updater/panels/qbMultiFirmwarePanel.h"

#include <cstring>

TarqonIIICapabilities deriveTarqonIIICapabilities (const FirmwareVersion& version, const DeviceInfo& info) noexcept
{
    const bool m = version.model == TarqonIIIDevice::model;
    const uint32_t f = version.major & ~IdentificationMessage::betaBit;
    const uint32_t w = info.presetCount;

    TarqonIIICapabilities c;
    c.markII = m && w == 1024;
    c.orvane = m && f >= 22;
    c.nam = m && f >= 33;
    c.twoUserBanks = ! (m && f >= 33 && w != 1024);
    c.namCapacity = (m && f >= 33) ? (w == 1024 ? 256 : 128) : 0;
    c.pnBank = m && f >= 17 && w == 1024;
    c.pnSingle = m && f >= 17;
    return c;
}

namespace tarqoniiidevice
{
juce::String presetBankName (int bank)
{
    const auto first = bank * TarqonIIIDevice::presetsPerBank;
    const auto last = first + TarqonIIIDevice::presetsPerBank - 1;
    return "Bank " + juce::String::charToString (static_cast<juce::juce_wchar> ('A' + bank)) + " (Presets "
           + juce::String (first).paddedLeft ('0', 3) + " - " + juce::String (last).paddedLeft ('0', 3) + ")";
}
}

TarqonIIIDevice::TarqonIIIDevice()
{
    usesInput = true;
    usesOutput = true;
    reportsIdentityFlag = true;
    queriesDeviceInfoFlag = true;
    checksFirmwareCatalogueFlag = true;

    ModelDescriptor descriptor;
    descriptor.id = model;
    descriptor.name = descriptor.inputPortName = descriptor.outputPortName = "Tarqon III";
    addModelDescriptor (descriptor);

    for (uint8_t function : { 0x77, 0x7A, 0x5A, 0x7D, 0x51, 0x6D, 0x04, 0x46, 0x5D, 0x54 })
        registerFunctionForCounting (function);

    for (int i = 0; i < 8; ++i)
    {
        const auto name = tarqoniiidevice::presetBankName (i);
        if (i < 4)
            presetBankNamesMarkI.add (name);
        presetBankNamesMarkII.add (name);
    }
    namBankNames.add ("NAM Bank");

    codec.setModel (model);
}

TarqonIIIDevice::~TarqonIIIDevice() = default;

void TarqonIIIDevice::createPanels (SkinManager& skin)
{
    backupPanel = std::make_unique<TarqonIIIBackupDialog> (skin);
    multiFirmwarePanel = std::make_unique<TarqonIIIMultiFirmwarePanel>();
    multiFirmwarePanel->readSkin (skin);
    backupPanel->setNumberingOffset (numberingOffset);
    qbDevice::createPanels (skin);
}

TarqonIIIBackupDialog* TarqonIIIDevice::getBackupPanel()
{
    return backupPanel.get();
}

qbPanel* TarqonIIIDevice::getMultiFirmwarePanel()
{
    return multiFirmwarePanel.get();
}

void TarqonIIIDevice::setDeviceInfo (uint8_t modelByte, const FirmwareVersion& version, const DeviceInfo& info)
{
    qbDevice::setDeviceInfo (modelByte, version, info);
    caps = deriveTarqonIIICapabilities (versionInfo, deviceInfo);

    cabBankShortNames.clear();
    cabBankShortNames.add ("User 1");
    if (caps.twoUserBanks)
        cabBankShortNames.add ("User 2");
    pnBankShortNames.clear();
    pnBankShortNames.add ("User PN");
    cabBankRangeNames.clear();
    cabBankRangeNames.add ("User Bank 1 (1-1024)");
    if (caps.twoUserBanks)
        cabBankRangeNames.add ("User Bank 2 (1-1024)");
    pnBankRangeNames.clear();
    pnBankRangeNames.add ("User Bank PN (1-" + juce::String (pnCabSlots) + ")");
}

juce::String TarqonIIIDevice::connectedUnitName() const
{
    const auto* name = findDeviceModelName (connectedModel);
    return juce::String (name != nullptr ? name : "") + (caps.markII ? " Mark II" : " Mark I");
}

//==============================================================================
void TarqonIIIDevice::buildParam114Message (bool on, juce::MidiMessage& out)
{
    auto& request = codec.getRequest();
    request.command = 9;
    request.firstArg = 1;
    request.secondArg = 114;
    const float value = on ? 1.0f : 0.0f;
    std::memcpy (&request.value, &value, sizeof (value));
    request.payloadLength = 0;
    codec.encodeParamRequest (&out, &request);
}

void TarqonIIIDevice::buildNumberingOffsetRequest (juce::MidiMessage& out)
{
    codec.buildGetParameter (out, numberingOffsetBlock, numberingOffsetParameter);
}

void TarqonIIIDevice::replyReceived (SysExRequest* request)
{
    if (request == nullptr || request->getFunctionId() != Envelope::function)
        return;

    juce::MidiMessage reply;
    if (request->getNumReplies() == 0 || ! request->getReply (0, reply))
        return;

    const auto* d = reply.getRawData();
    if (reply.getRawDataSize() < 9 || d[0] != 0xF0 || d[5] != Envelope::function || (d[6] & 0x7F) != 27
        || (d[7] & 0x7F) != 0)
        return;

    // A reply that does not decode leaves the descriptor as the previous
    // reply left it, so it must not be read then.
    auto& decoded = codec.getReply();
    if (! decodeParamReply (&reply, &decoded))
        return;
    if (decoded.status == 0 && decoded.firstArg == numberingOffsetBlock && decoded.secondArg == numberingOffsetParameter)
    {
        setNumberingOffset (static_cast<int32_t> (decoded.value));
        if (backupPanel != nullptr)
            backupPanel->setNumberingOffset (numberingOffset);
    }
}

void TarqonIIIDevice::postTransferText (juce::String& out)
{
    // Firmware and cab packs are installed by the unit after the transfer.
    out = (fileType == syxFirmware || fileType == syxCabPack) ? installingText() : rebootText();
}

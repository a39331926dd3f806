#include "sim/SimDefinitionCache.h"

#include "device/engine/K3DeviceManagerThread.h"
#include "model/CabBankKind.h"
#include "model/EffectIdentifiers.h"
#include "model/K3EffectManager.h"
#include "sim/SimBlockCatalogue.h"

#include <map>
#include <mutex>

namespace
{
FirmwareVersion firmwareOf (const SimIdentity& identity)
{
    FirmwareVersion fw;
    fw.model = identity.model;
    fw.major = identity.majorByte();
    fw.minor = (uint32_t) identity.firmwareMinor;
    return fw;
}

juce::MemoryBlock buildCache (const SimIdentity& identity)
{
    const auto fw = firmwareOf (identity);
    K3EffectManager effects;
    effects.setFirmwareVersion ((int32_t) fw.major, (int32_t) fw.minor);

    K3DeviceManagerThread reader (fw, "DefinitionSeed");
    for (const auto& type : SimBlockCatalogue::get().getTypes())
    {
        const auto effectId = (uint16_t) getFirstEffectIdOfType (type.type);
        if (effectId == 0)
            continue;
        for (const auto& own : type.params)
        {
            if (! reader.shouldReadParameter (type.type, own.id))
                continue;
            const auto* older = SimBlockCatalogue::get().findParam (effectId, own.id, identity.firmwareMajor, identity.firmwareMinor);
            const auto& def = older != nullptr ? *older : own;
            const auto record = def.definitionRecord();
            effects.parseParamDefinitionReply (effectId, def.id, record.data(), (int) record.size());
            for (const auto& text : def.valueStrings())
                effects.addParamValueString (effectId, def.id, text);
        }
    }

    // The user banks' name lists, as a cabinet name refresh leaves them.
    for (auto bank : { cabBankUser1, cabBankUser2, cabBankUser3 })
        effects.addParamValueString (EffectId::firstCab, cabBankInfos[bank].listParam, "<EMPTY>");

    juce::MemoryOutputStream out;
    effects.writeDefinitionCache (out);
    return out.getMemoryBlock();
}
} // namespace

bool writeSimDefinitionCache (const SimIdentity& identity, const juce::File& folder)
{
    static std::mutex lock;
    static std::map<juce::String, juce::MemoryBlock> made;

    const auto fw = firmwareOf (identity);
    const auto key = juce::String (identity.model) + "/" + juce::String (fw.major) + "/" + juce::String (fw.minor);
    juce::MemoryBlock bytes;
    {
        const std::lock_guard<std::mutex> guard (lock);
        auto it = made.find (key);
        if (it == made.end())
            it = made.emplace (key, buildCache (identity)).first;
        bytes = it->second;
    }

    if (! folder.createDirectory())
        return false;
    const auto file = folder.getChildFile (EffectManager::getDefinitionCacheFileName (fw.model, (int32_t) fw.major,
                                                                                       (int32_t) fw.minor));
    return file.replaceWithData (bytes.getData(), bytes.getSize());
}

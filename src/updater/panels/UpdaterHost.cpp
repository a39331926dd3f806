#include "updater/panels/UpdaterHost.h"

#include "skin/SkinManager.h"
#include "updater/look/UpdaterFaces.h"

namespace updaterhostrecord
{
struct Record
{
    juce::Component* component = nullptr;
    SkinManager* skin = nullptr;
    UpdaterSheetFunction showSheet;
};

Record& get()
{
    static Record record;
    return record;
}
}

void registerUpdaterHost (juce::Component* component, SkinManager* skin, UpdaterSheetFunction function)
{
    auto& record = updaterhostrecord::get();
    record.component = component;
    record.skin = skin;
    record.showSheet = std::move (function);
}

void unregisterUpdaterHost (juce::Component* component)
{
    auto& record = updaterhostrecord::get();
    if (component == nullptr || component != record.component)
        return;
    record.component = nullptr;
    record.skin = nullptr;
    record.showSheet = nullptr;
}

bool isUpdaterHostActive()
{
    if (updaterhostrecord::get().component == nullptr)
        return false;
    auto* messageManager = juce::MessageManager::getInstanceWithoutCreating();
    return messageManager != nullptr && messageManager->isThisTheMessageThread();
}

void presentOnUpdaterHost (juce::Component* component, bool show)
{
    // A copy: the function may register or unregister a host while it runs.
    auto function = updaterhostrecord::get().showSheet;
    if (function)
        function (component, show);
}

juce::Component* getUpdaterHostComponent()
{
    return updaterhostrecord::get().component;
}

SkinManager* getUpdaterHostSkin()
{
    return updaterhostrecord::get().skin;
}

juce::Typeface::Ptr getUpdaterHostTypeface (const juce::String& entry)
{
    return findUpdaterSkinTypeface (getUpdaterHostSkin(), entry);
}

juce::Font makeUpdaterPanelFont (const juce::Typeface::Ptr& typeface, float height)
{
    if (typeface != nullptr)
        return juce::Font (typeface).withHeight (height);
    return juce::Font (height);
}

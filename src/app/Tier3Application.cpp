#include "app/Tier3Application.h"

#include "app/StartupPreload.h"
#include "app/Tier3CommandTarget.h"
#include "base/GlobalConfiguration.h"
#include "model/LayoutDocuments.h"
#include "platform/BackgroundThreads.h"
#include "platform/EmbeddedArchives.h"
#include "platform/StartupTrace.h"
#include "platform/UserPrompts.h"
#include "skin/K3SkinManager.h"

Tier3Application::Tier3Application (SingletonContainer* containerOfTheApplication) noexcept
    : ServiceRegistry (containerOfTheApplication)
{
}

Tier3Application::~Tier3Application()
{
    tooltipWindow.reset();
    // No component may be left drawing with a look-and-feel that is gone.
    if (&juce::LookAndFeel::getDefaultLookAndFeel() == &lookAndFeel)
        juce::LookAndFeel::setDefaultLookAndFeel (nullptr);
}

Tier3Application* Tier3Application::getInstance() noexcept
{
    return dynamic_cast<Tier3Application*> (juce::JUCEApplicationBase::getInstance());
}

PanelCommands* Tier3Application::getPanelCommands() const noexcept
{
    return getCommandTarget();
}


bool Tier3Application::isMoreThanOneInstanceAllowedBySettings() const
{
    if (auto* settings = getConfiguration())
        return settings->allowMoreThanOne;
    return false;
}

void Tier3Application::anotherInstanceStarted (const juce::String&)
{
    UserPrompts::get().showMessageAsync (UserPrompts::Icon::warning, getApplicationName(),
                                         "Another instance of " + getApplicationName()
                                             + " was trying to start.\nOnly one instance can execute at a time.");
}

juce::String ApplicationTooltipWindow::getTipFor (juce::Component& component)
{
    for (auto* c = &component; c != nullptr; c = c->getParentComponent())
        for (auto* child : c->getChildren())
            if (child != this && dynamic_cast<juce::TooltipWindow*> (child) != nullptr)
                return {};
    return juce::TooltipWindow::getTipFor (component);
}

void Tier3Application::setTooltipsEnabled (bool on)
{
    if (! on)
        tooltipWindow.reset();
    else if (tooltipWindow == nullptr)
        tooltipWindow = std::make_unique<ApplicationTooltipWindow> (tooltipDelayMs);
}

bool Tier3Application::loadApplicationResources (juce::ZipFile& archive, const juce::String& entryName,
                                                 double requiredVersion, StartupPreload* preload)
{
    auto* skin = getSkinManager();
    bool loaded = false;

    if (skin != nullptr && preload != nullptr)
    {
        {
            const StartupTrace::Section section ("skin.document");
            loaded = skin->loadFromParsedXml (preload->takeSkinDocument(), requiredVersion).wasOk();
        }
        std::vector<SkinManager::ResourceSet> resources;
        {
            const StartupTrace::Section section ("skin.resources.wait");
            resources = preload->takeSkinResources();
        }
        if (loaded)
        {
            const StartupTrace::Section section ("skin.resources");
            // An archive without entries is not a skin's archive.
            loaded = archive.getNumEntries() > 0;
            if (loaded)
                skin->adoptSkinResources (std::move (resources));
        }
    }
    else if (skin != nullptr)
    {
        // The first typeface made reads the system's font list (every font
        // file of the system's font folders). That list is read on a worker
        // while the skin document is parsed here; nothing on this thread
        // makes or draws text until the wait below. Without a thread the
        // list is read at the wait instead.
        auto fontList = BackgroundThreads::launch ([] {
            const StartupTrace::Section section ("fonts.systemList");
            juce::Font::findAllTypefaceNames();
        });

        juce::MemoryBlock text;
        {
            const StartupTrace::Section section ("skin.document");
            EmbeddedArchives::readEntry (archive, entryName, text);
            loaded = skin->loadFromXmlText (text.getData(), (int) text.getSize(), requiredVersion).wasOk();
        }
        {
            const StartupTrace::Section section ("fonts.waitSystemList");
            fontList.get();
        }
        if (loaded)
        {
            const StartupTrace::Section section ("skin.resources");
            loaded = skin->loadSkinResources (archive).wasOk();
        }
    }

    // Shown and waited for: the program ends right after it.
    if (! loaded)
        UserPrompts::get().showMessage (UserPrompts::Icon::warning, getApplicationName(), resourcesFailureText);
    return loaded;
}

std::unique_ptr<juce::XmlElement> Tier3Application::loadLayoutDocument (juce::ZipFile& archive,
                                                                        const juce::String& entryName)
{
    return LayoutDocuments::loadLayoutDocument (archive, entryName);
}

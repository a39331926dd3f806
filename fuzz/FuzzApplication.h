#pragma once

// What the fuzz targets of the application's panels share: a reader that
// turns the fuzzer's bytes into values, and the application's managers made
// without a window or a unit.
#include "app/TarqonEditApplication.h"
#include "controls/K3ControlManager.h"
#include "model/K3EffectLayoutManager.h"
#include "model/K3EffectManager.h"
#include "model/LayoutDocuments.h"
#include "platform/EmbeddedArchives.h"
#include "sim/SimDefinitionCache.h"
#include "skin/K3SkinManager.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

namespace fuzzapp
{
// Reads the input from the front; past its end every read gives zeros.
struct ByteReader
{
    const uint8_t* data;
    size_t size;
    size_t at = 0;

    bool empty() const noexcept { return at >= size; }
    uint8_t byte() noexcept { return at < size ? data[at++] : 0; }
    uint32_t word() noexcept
    {
        uint32_t v = 0;
        for (int k = 0; k < 4; ++k)
            v |= (uint32_t) byte() << (8 * k);
        return v;
    }
    // Any float bits: NaN, infinities and denormals included.
    float real() noexcept
    {
        const auto bits = word();
        float f = 0.0f;
        std::memcpy (&f, &bits, sizeof (f));
        return f;
    }
    // Up to length seven-bit characters (no NUL needed).
    juce::String text (size_t length)
    {
        std::string s;
        for (size_t i = 0; i < length && ! empty(); ++i)
            s.push_back ((char) (byte() & 0x7F));
        return juce::String (s);
    }
};

inline juce::JUCEApplicationBase* noApplication() { return nullptr; }

// The application's managers without its window: JUCE, settings in a fresh
// folder of this run (named homeName), the embedded skin applied, the
// layouts loaded and, with withUnitDefinitions, the generic controls and the
// definitions the simulated unit describes, as a connection leaves them.
// Everything lives to the end of the process and is never torn down: a
// static's destructor would run after JUCE's own statics are gone. Aborts
// when a part cannot be made (the target would test nothing).
inline TarqonEditApplication* makeApplication (const char* homeName, bool withUnitDefinitions)
{
    juce::initialiseJuce_GUI();

    const auto home = juce::File::getSpecialLocation (juce::File::tempDirectory)
                          .getNonexistentChildFile (homeName, "", false);
    home.createDirectory();
    ::setenv ("HOME", home.getFullPathName().toRawUTF8(), 1);
    ::unsetenv ("XDG_CONFIG_HOME");
    ::unsetenv ("XDG_DOCUMENTS_DIR");

    // JUCE expects an application object only where its entry point set the
    // creation function.
    const auto previous = juce::JUCEApplicationBase::createInstance;
    juce::JUCEApplicationBase::createInstance = &noApplication;
    auto* app = new TarqonEditApplication();
    juce::JUCEApplicationBase::createInstance = previous;

    auto archive = EmbeddedArchives::openAppArchive();
    if (archive == nullptr || ! app->loadApplicationResources (*archive, "__components.xml", 2.0))
        std::abort();
    app->getQvlLookAndFeel().applySkin (app->getSkinManager());
    juce::Desktop::getInstance().setDefaultLookAndFeel (&app->getQvlLookAndFeel());
    if (withUnitDefinitions)
        if (auto* controls = app->getControlManager())
            controls->readGenericControls (app->getSkinManager());
    if (auto* layouts = app->getLayoutManager())
        LayoutDocuments::loadInto (*layouts, *archive);

    if (withUnitDefinitions)
    {
        SimIdentity identity;
        const auto cache = home.getChildFile ("definitions");
        auto* effects = app->getEffectManager();
        if (effects == nullptr || ! writeSimDefinitionCache (identity, cache)
            || ! effects->loadDefinitionCache (cache, identity.model, identity.majorByte(), identity.firmwareMinor))
            std::abort();
    }
    return app;
}
} // namespace fuzzapp

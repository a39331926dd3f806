#include "app/StartupReading.h"

#include "platform/StartupTrace.h"

StartupReading::StartupReading (juce::ZipFile& archive)
{
    auto texts = LayoutDocuments::takeDocumentTexts (archive);

    // Both launch flags: should no thread be available, the reading runs on
    // the message thread when its result is taken, as it did before.
    layoutDocuments = std::async (std::launch::async | std::launch::deferred,
                                  [texts = std::move (texts)]() mutable {
                                      return LayoutDocuments::readDocuments (std::move (texts));
                                  });
}

StartupReading::~StartupReading()
{
    // A future of std::async waits in its destructor; spelled out, so that
    // nothing is left running when the reading goes.
    if (layoutDocuments.valid())
        layoutDocuments.wait();
}

std::vector<LayoutDocuments::ReadDocument> StartupReading::takeLayoutDocuments()
{
    if (! layoutDocuments.valid())
        return {};
    const StartupTrace::Section section ("startup.waitLayouts");
    return layoutDocuments.get();
}

#include "app/StartupReading.h"

#include "model/EffectLayoutManager.h"
#include "platform/BackgroundThreads.h"
#include "platform/StartupTrace.h"

StartupReading::StartupReading (juce::ZipFile& archive, EffectLayoutManager* layoutModel)
{
    if (layoutModel == nullptr)
        return;

    auto texts = LayoutDocuments::takeDocumentTexts (archive);

    // Should no thread be available, the work runs on the message thread
    // when its result is taken, as it did before.
    layouts = BackgroundThreads::launch ([texts = std::move (texts), layoutModel]() mutable {
        Result result;
        result.documents = LayoutDocuments::readDocuments (std::move (texts));
        result.loaded = LayoutDocuments::fillModel (*layoutModel, result.documents);
        return result;
    });
}

StartupReading::StartupReading (std::function<LayoutDocuments::PreparedLayouts()> takePrepared,
                                EffectLayoutManager* layoutModel)
{
    if (layoutModel == nullptr)
        return;

    layouts = BackgroundThreads::launch ([takePrepared = std::move (takePrepared), layoutModel]() mutable {
        Result result;
        auto prepared = takePrepared();
        if (prepared.model == nullptr)
            result.loaded = LayoutDocuments::fillModel (*layoutModel, prepared.documents);
        else if (layoutModel->takeContentOf (*prepared.model))
            result.loaded = prepared.loaded;
        // else a model that holds layouts already (start-up runs once, so
        // none does) takes nothing: the documents' trees went to the
        // prepared model.
        result.documents = std::move (prepared.documents);
        return result;
    });
}

StartupReading::~StartupReading()
{
    // The worker's future does not wait when dropped: waited for here, so
    // that the model is never left with a worker still filling it.
    if (layouts.valid())
        layouts.wait();
}

void StartupReading::waitForModel()
{
    if (! layouts.valid())
        return;

    const StartupTrace::Section section ("startup.waitLayouts");
    taken = layouts.get();
}

int StartupReading::reportLayoutFailures()
{
    waitForModel();
    if (! taken.has_value())
        return 0;

    const auto result = std::move (*taken);
    taken.reset();
    LayoutDocuments::reportFailures (result.documents);
    return result.loaded;
}

#include "irnam/dsp/FFT.h"

#include "irnam/dsp/FFTFallback.h"

#include <algorithm>

namespace QVL
{
namespace dsp
{

std::vector<FFT::Engine*>& FFT::engineList()
{
    // The built-in engine is created together with the list, at the list's
    // first use (thread-safe initialisation of function-local statics).
    static EngineImpl<FFTFallback> builtInEngine (-1, Engine::Unlisted {});
    static std::vector<Engine*> engines { &builtInEngine };
    return engines;
}

const std::vector<FFT::Engine*>& FFT::getEngines()
{
    return engineList();
}

FFT::Engine::Engine (int p) : priority (p)
{
    auto& engines = engineList();
    engines.push_back (this);
    std::stable_sort (engines.begin(), engines.end(),
                      [] (const Engine* a, const Engine* b) { return a->priority > b->priority; });
}

FFT::Engine::Engine (int p, Unlisted) : priority (p)
{
}

FFT::FFT (int order) : size (1 << order)
{
    for (auto* engine : engineList())
    {
        engineInstance = engine->create (order);
        if (engineInstance != nullptr)
            break;
    }
}

FFT::~FFT() = default;

void FFT::transform (const Complex* input, Complex* output, bool inverse) const
{
    if (engineInstance != nullptr)
        engineInstance->transform (input, output, inverse);
}

} // namespace dsp
} // namespace QVL

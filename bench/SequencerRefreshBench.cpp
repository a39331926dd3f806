// The sequencer dialog's refresh, connected to the simulated unit: one full
// pass over its controls, as the first refresh after opening makes it. That
// refresh asks the unit for the values of its 38 device controls (the 32
// steps, rate, tempo, stages, run, step and damping; the three editor-only
// controls have no value on the unit) and for their modifier states, and the
// refreshes that follow take in and apply the replies. Measured: the time
// spent inside the dialog's refresh from the one that asks until the one
// after which every reply is applied, the message loop between them not
// counted (it is the transport's and the unit's). Target: under 2 ms.
// Needs a display.
#include <benchmark/benchmark.h>

#include "BenchApplication.h"
#include "app/MainAppWindow.h"
#include "app/MainContentComponent.h"
#include "editor/K3EffectEditorContent.h"
#include "model/QVLEffectParam.h"
#include "perform/SequencerDialog.h"
#include "widgets/QVLLabelComponent.h"

#include <algorithm>
#include <chrono>
#include <vector>

namespace
{
constexpr uint16_t controllersBlock = 2;

// The controls whose value or modifier state is still on its way.
int waitingControls (const SequencerDialog& dialog)
{
    int n = 0;
    for (auto* control : dialog.getControls())
        if (control->requestHold.isActive() || control->modifierHold.isActive())
            ++n;
    return n;
}

int deviceControls (const SequencerDialog& dialog)
{
    int n = 0;
    for (auto* control : dialog.getControls())
        n += control->getParamId() < SequencerDialog::setAllParam ? 1 : 0;
    return n;
}

void BM_SequencerRefreshWithReplies (benchmark::State& state)
{
    std::vector<double> passes;
    int asked = 0, controls = 0;
    {
        BenchApplication app (true);
        if (! app.startConnected (state))
            return;
        auto& window = *app.get().getMainWindow();
        // Only the benchmark calls the dialog's refresh.
        window.stopTimer();
        auto* content = window.getContent();
        auto* editor = content->getEffectEditor();
        auto* dialog = content->getSequencerDialog();
        if (editor == nullptr || dialog == nullptr)
        {
            state.SkipWithError ("no block editor or sequencer dialog");
            return;
        }

        editor->selectBlock (controllersBlock, true);
        QVLLabelComponent* tab = nullptr;
        BenchApplication::pumpUntil ([&] {
            for (int i = 0; i < 10 && tab == nullptr; ++i)
                if (auto* t = editor->getPageTab (i); t != nullptr && t->isVisible() && t->getText() == "Sequencer")
                    tab = t;
            return tab != nullptr;
        }, 5000);
        if (tab == nullptr)
        {
            state.SkipWithError ("the Controllers block shows no Sequencer tab");
            return;
        }

        for (auto _ : state)
        {
            // Opened anew: every control is read again (not measured).
            editor->openPage (tab);
            if (! dialog->isVisible() || dialog->getControls().isEmpty())
            {
                state.SkipWithError ("the sequencer dialog did not open");
                return;
            }
            controls = deviceControls (*dialog);

            double spent = 0.0;
            bool first = true;
            const auto deadline = juce::Time::getMillisecondCounter() + 2000;
            while (true)
            {
                const auto start = std::chrono::steady_clock::now();
                dialog->refresh();
                spent += std::chrono::duration<double, std::milli> (std::chrono::steady_clock::now() - start).count();
                if (first)
                {
                    asked = waitingControls (*dialog);
                    first = false;
                }
                if (waitingControls (*dialog) == 0)
                    break;
                // Well inside the controls' 3 s hold: a hold that ends has
                // ended on its reply.
                if (juce::Time::getMillisecondCounter() > deadline)
                {
                    state.SkipWithError ("the unit's replies did not all arrive within 2 s");
                    return;
                }
                juce::MessageManager::getInstance()->runDispatchLoopUntil (1);
            }
            passes.push_back (spent);
            state.SetIterationTime (spent / 1000.0);
        }
        dialog->hideDialog();
    }

    if (! passes.empty())
    {
        std::sort (passes.begin(), passes.end());
        state.counters["p50_ms"] = passes[passes.size() / 2];
        state.counters["p99_ms"] = passes[(passes.size() * 99) / 100];
        state.counters["max_ms"] = passes.back();
        state.counters["device_controls"] = controls;
        state.counters["controls_asked"] = asked;
    }
}
} // namespace

BENCHMARK (BM_SequencerRefreshWithReplies)->Iterations (200)->UseManualTime()->Unit (benchmark::kMillisecond);

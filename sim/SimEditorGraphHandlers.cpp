#include "sim/SimHandlers.h"

#include "model/EffectIdentifiers.h"

#include <cmath>

// What the editor pages poll beside values: command 25 (a level the unit
// measures, for meters and graph markers), 34 (a curve's value, which
// changes whenever a parameter of the block changes) and 35 (up to 128
// points of a curve computed from the block's parameters).
//
// Levels move over time: each reading advances a per-unit phase, so that a
// meter polled twice shows two different levels. Curves are computed from
// the block's words in its current channel by the block's kind (EQ and
// filter responses, LFO shapes, reverb decay, compressor transfer, cabinet
// response, the looper's recorded loop); they are plain functions of the
// parameters, so equal parameters give equal curves. The analyser's
// spectrum is the exception: it is measured, so it moves with the phase as
// the levels do (its curve value changes with every reading), and it holds
// one point a band (32, 64 or 128 by RTA_NUMBANDS), each the band's power
// as a plain factor (1.0 is 0 dB).
namespace
{
constexpr int curvePoints = 128;

int asInt (uint32_t value) noexcept
{
    return static_cast<int> (std::min<uint32_t> (value, 0x7FFFFFFF));
}

// The phase of the unit's moving levels.
struct SimLevelPhase
{
    uint32_t readings = 0;
};

// A parameter's position 0..1 in the block's current channel (0.5 for a
// parameter the block lacks).
float positionOf (SimUnitState& state, int effectId, int paramId)
{
    SimParamReading reading;
    if (state.readParameter (effectId, paramId, reading) != SimStatus::ok)
        return 0.5f;
    return reading.normalised;
}

// The analyser's bands: 32 shifted left by the value of RTA_NUMBANDS.
constexpr int analyserBandsParam = 1;

int analyserBandCount (SimUnitState& state, int effectId)
{
    SimParamReading reading;
    if (state.readParameter (effectId, analyserBandsParam, reading) != SimStatus::ok)
        return 32;
    return 32 << juce::jlimit (0, 2, static_cast<int> (std::lround (reading.plain)));
}

// The analyser's measured spectrum: falling towards the highs like a
// guitar's, with two resonances, and every band moving with the phase.
std::vector<float> analyserSpectrum (SimUnitState& state, int effectId)
{
    const int bands = analyserBandCount (state, effectId);
    const auto phase = static_cast<float> (state.extension<SimLevelPhase>().readings++);
    std::vector<float> points (static_cast<size_t> (bands));
    for (int i = 0; i < bands; ++i)
    {
        const float x = (static_cast<float> (i) + 0.5f) / static_cast<float> (bands); // 20 Hz .. 20 kHz, logarithmic
        float db = -22.0f - 48.0f * x * x;
        db += 14.0f * std::exp (-std::pow ((x - 0.22f) / 0.06f, 2.0f));
        db += 9.0f * std::exp (-std::pow ((x - 0.55f) / 0.05f, 2.0f));
        db += 5.0f * std::sin (0.9f * phase + 7.0f * x) + 3.0f * std::sin (2.3f * phase + 23.0f * x);
        points[static_cast<size_t> (i)] = std::pow (10.0f, db / 10.0f);
    }
    return points;
}

// The looper's recorded loop (curve 0, -1 to 1 about the middle), and the
// part of it that plays between the start and end trims (curve 1, silent
// outside them).
constexpr int looperStartTrimParam = 16;
constexpr int looperEndTrimParam = 17;

std::vector<float> looperLoop (SimUnitState& state, int effectId, int curve)
{
    const float start = positionOf (state, effectId, looperStartTrimParam);
    const float end = positionOf (state, effectId, looperEndTrimParam);
    std::vector<float> points (static_cast<size_t> (curvePoints));
    for (int i = 0; i < curvePoints; ++i)
    {
        const float x = static_cast<float> (i) / static_cast<float> (curvePoints - 1);
        // Four strummed chords, each dying away, over a fast vibration.
        const float beat = std::fmod (x * 4.0f, 1.0f);
        const float envelope = 0.15f + 0.8f * std::exp (-4.0f * beat);
        float y = envelope * std::sin (x * 61.0f * juce::MathConstants<float>::twoPi);
        if (curve == 1 && (x < start || x > end))
            y = 0.0f;
        points[static_cast<size_t> (i)] = juce::jlimit (-1.0f, 1.0f, y);
    }
    return points;
}

// A hash of the block's words in its current channel: the curve value of
// command 34. The analyser's changes with every reading (it measures).
uint32_t curveValueOf (SimUnitState& state, int effectId, int curve)
{
    auto* block = state.findBlock (effectId);
    if (block == nullptr)
        return 0;
    uint32_t hash = 2166136261u ^ static_cast<uint32_t> (curve);
    if (getBlockTypeOfEffect (static_cast<uint16_t> (effectId)) == BlockType::rta)
        hash = (hash ^ state.extension<SimLevelPhase>().readings++) * 16777619u;
    const int count = block->paramCount();
    for (int p = 0; p < count; ++p)
    {
        SimParamReading reading;
        if (state.readParameter (effectId, p, reading) != SimStatus::ok)
            continue;
        hash = (hash ^ reading.word) * 16777619u;
    }
    return hash & 0x7FFFFFFF;
}

std::vector<float> curveOf (SimUnitState& state, int effectId, int curve)
{
    const int type = getBlockTypeOfEffect (static_cast<uint16_t> (effectId));
    if (type == BlockType::rta)
        return analyserSpectrum (state, effectId);
    if (type == BlockType::looper)
        return looperLoop (state, effectId, curve);

    std::vector<float> points (static_cast<size_t> (curvePoints), 0.0f);
    const float a = positionOf (state, effectId, 1 + curve);
    const float b = positionOf (state, effectId, 2 + curve);
    const float c = positionOf (state, effectId, 3 + curve);

    for (int i = 0; i < curvePoints; ++i)
    {
        const float x = static_cast<float> (i) / static_cast<float> (curvePoints - 1);
        float y = 0.5f;
        switch (type)
        {
            case BlockType::compressor:
            case BlockType::multibandComp:
            case BlockType::gateExpander:
            {
                // Transfer curve: unity below the threshold, flatter above.
                const float threshold = 0.2f + 0.6f * a;
                const float ratio = 1.0f + 19.0f * b;
                y = x <= threshold ? x : threshold + (x - threshold) / ratio;
                break;
            }
            case BlockType::reverb:
                // Decay: exponential, slower for a longer time.
                y = std::exp (-x * (1.0f + 9.0f * (1.0f - a)));
                break;
            case BlockType::controllers:
            case BlockType::tremolo:
            case BlockType::chorus:
            case BlockType::flanger:
            case BlockType::phaser:
            {
                // LFO shape over two cycles: sine morphing towards triangle.
                const float phase = 2.0f * x * juce::MathConstants<float>::twoPi;
                const float sine = std::sin (phase);
                const float triangle = 2.0f / juce::MathConstants<float>::pi * std::asin (sine);
                y = 0.5f + 0.45f * ((1.0f - a) * sine + a * triangle);
                break;
            }
            case BlockType::cab:
            {
                // Speaker response: a low roll-off, a presence bump and a
                // high roll-off.
                const float low = 1.0f / (1.0f + std::exp (-(x - 0.1f - 0.1f * a) * 30.0f));
                const float high = 1.0f / (1.0f + std::exp ((x - 0.75f - 0.15f * b) * 25.0f));
                const float bump = 0.15f * std::exp (-std::pow ((x - 0.6f) / 0.05f, 2.0f));
                y = 0.1f + 0.7f * low * high + bump;
                break;
            }
            default:
            {
                // EQ and filter responses: a bell at a, its gain by b, its
                // width by c.
                const float width = 0.03f + 0.2f * c;
                y = 0.5f + (b - 0.5f) * 0.8f * std::exp (-std::pow ((x - a) / width, 2.0f));
                break;
            }
        }
        points[static_cast<size_t> (i)] = juce::jlimit (0.0f, 1.0f, y);
    }
    return points;
}
} // namespace

void registerEditorGraphHandlers (SimHandlerTable& table)
{
    // A measured level: a parameter's position moved by a phase that
    // advances with every reading.
    table.setEnvelopeHandler (25, [] (SimContext& ctx, const SimFrame&, const SimEnvelope& r) {
        SimParamReading reading;
        const auto status = ctx.state.readParameter (asInt (r.firstArg), asInt (r.secondArg), reading);
        if (status != SimStatus::ok)
        {
            ctx.replyEnvelopeStatus (r, status);
            return;
        }
        auto& phase = ctx.state.extension<SimLevelPhase>();
        const float moved = 0.5f + 0.45f * std::sin (0.7f * static_cast<float> (phase.readings++) + static_cast<float> (r.secondArg));
        ctx.replyEnvelope (r, r.firstArg, r.secondArg, simFloatBits (juce::jlimit (0.0f, 1.0f, moved)), 0);
    });

    table.setEnvelopeHandler (34, [] (SimContext& ctx, const SimFrame&, const SimEnvelope& r) {
        const int id = asInt (r.firstArg);
        if (ctx.state.findBlock (id) == nullptr || r.secondArg > 7)
        {
            ctx.replyEnvelopeStatus (r, SimStatus::notAvailable);
            return;
        }
        ctx.replyEnvelope (r, r.firstArg, r.secondArg, curveValueOf (ctx.state, id, asInt (r.secondArg)), 0);
    });

    table.setEnvelopeHandler (35, [] (SimContext& ctx, const SimFrame&, const SimEnvelope& r) {
        const int id = asInt (r.firstArg);
        if (ctx.state.findBlock (id) == nullptr || r.secondArg > 7)
        {
            ctx.replyEnvelopeStatus (r, SimStatus::notAvailable);
            return;
        }
        const auto points = curveOf (ctx.state, id, asInt (r.secondArg));
        std::vector<uint8_t> payload;
        payload.reserve (4 * points.size());
        for (auto point : points)
        {
            const auto bits = simFloatBits (point);
            for (int k = 0; k < 4; ++k)
                payload.push_back (static_cast<uint8_t> (bits >> (8 * k)));
        }
        ctx.replyEnvelope (r, r.firstArg, r.secondArg, 0, 0, payload);
    });
}

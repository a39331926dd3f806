#pragma once

#include <memory>
#include <vector>

namespace QVL
{
namespace dsp
{

// One complex value. An array of N values has the layout of 2N doubles with
// real and imaginary parts alternating, so the real-valued transforms can view
// a buffer of doubles as complex values.
struct Complex
{
    double re;
    double im;
};

static_assert (sizeof (Complex) == 2 * sizeof (double), "Complex must be two packed doubles");

// The program's double-precision complex FFT of 1 << order points.
//
// Conventions, binding for every engine: forward X[k] = sum x[n] e^(-2 pi i nk/N)
// without scaling; the inverse carries the 1/N factor, so a forward transform
// followed by an inverse one returns the input; input and output in natural
// order.
//
// An FFT asks the program-wide engine list, highest priority first, for an
// instance of its size and keeps the first one an engine makes. The built-in
// engine (FFTFallback, priority -1) serves every size; a faster engine is added
// by constructing a static object of it with a higher priority.
class FFT
{
public:
    class Instance
    {
    public:
        virtual ~Instance() = default;

        // One complex transform of the instance's size; input and output
        // must be different buffers.
        virtual void transform (const Complex* input, Complex* output, bool inverse) = 0;

        // Forward transform of size real values in data; the complex result is
        // written over data, which must hold 2 * size doubles.
        virtual void transformRealForward (double* data, bool ignoreNegativeFrequencies) = 0;

        // Inverse transform of a half spectrum in data (2 * size doubles).
        virtual void transformRealInverse (double* data) = 0;
    };

    class Engine
    {
    public:
        // Adds the engine to the engine list, which keeps it in descending
        // priority. The list does not own it: engines are static objects that
        // live for the whole run and register before any thread starts.
        explicit Engine (int priority);
        virtual ~Engine() = default;

        Engine (const Engine&) = delete;
        Engine& operator= (const Engine&) = delete;

        // A new instance for 1 << order points, or null when this engine
        // cannot serve the size.
        virtual std::unique_ptr<Instance> create (int order) const = 0;

        const int priority;

    protected:
        friend class FFT;
        struct Unlisted {};
        // For the built-in engine, which the list holds from its creation on.
        Engine (int priority, Unlisted);
    };

    template <typename InstanceType>
    class EngineImpl : public Engine
    {
    public:
        explicit EngineImpl (int priority) : Engine (priority) {}

        std::unique_ptr<Instance> create (int order) const override
        {
            return std::make_unique<InstanceType> (order);
        }

    private:
        friend class FFT;
        EngineImpl (int priority, Unlisted u) : Engine (priority, u) {}
    };

    explicit FFT (int order);
    ~FFT();

    FFT (const FFT&) = delete;
    FFT& operator= (const FFT&) = delete;

    // Forwards to the instance; does nothing when there is none. The caller
    // provides getSize() values in input and room for as many in output.
    void transform (const Complex* input, Complex* output, bool inverse) const;

    int getSize() const noexcept { return size; }

    // The engine list, highest priority first. Built on first use with the
    // built-in engine already in it, so that no FFT depends on a registration
    // object that the linker could leave out of the program.
    static const std::vector<Engine*>& getEngines();

private:
    static std::vector<Engine*>& engineList();

    std::unique_ptr<Instance> engineInstance;
    int size;
};

} // namespace dsp
} // namespace QVL

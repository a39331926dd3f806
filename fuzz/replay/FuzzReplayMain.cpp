// Replays fuzz targets over inputs without libFuzzer, so that the ordinary
// build compiles every target and CTest runs each over its seed corpus.
//
//   tarqon_fuzz_replay TARGET PATH...   runs TARGET's set-up, then the empty
//                                       input (as libFuzzer does first), then
//                                       every file named or lying under a
//                                       named folder, in name order
//   tarqon_fuzz_replay --list           names every target
//
// Each input is named on standard error before it runs, so that a crash or
// a report of a sanitizer names the input that caused it. A target that
// aborts or traps (the targets' own checks) or that crashes ends the program
// with status 1 and the input and the signal named; a missing path is an
// error too. Status 0 when every input ran through.
#include "FuzzReplay.h"

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <system_error>
#include <unistd.h>
#include <vector>

namespace
{
namespace fs = std::filesystem;

// What the signal handler reports, kept in fixed storage: the handler may
// only write it out.
char failureNote[4096] = "";

void noteInput (const std::string& target, const std::string& input)
{
    std::snprintf (failureNote, sizeof (failureNote), "fuzz replay: %s failed on input %s", target.c_str(), input.c_str());
}

void writeAll (const char* text)
{
    auto length = std::strlen (text);
    while (length > 0)
    {
        const auto written = ::write (STDERR_FILENO, text, length);
        if (written <= 0)
            return;
        text += written;
        length -= static_cast<size_t> (written);
    }
}

extern "C" void onFailureSignal (int signal)
{
    writeAll (failureNote);
    writeAll (signal == SIGABRT ? " (aborted)\n"
              : signal == SIGILL ? " (trapped)\n"
              : signal == SIGSEGV ? " (invalid memory access)\n"
              : signal == SIGBUS ? " (bus error)\n"
              : signal == SIGFPE ? " (arithmetic fault)\n"
              : " (signal)\n");
    ::_exit (1);
}

// A target's own checks abort or trap; those end the replay with a status
// CTest reads as a failure. Crashes too, except under a sanitizer, whose own
// handler reports them with the access and the stack (and exits non-zero).
void installFailureHandlers()
{
    static std::vector<char> alternateStack (1 << 16);
    stack_t stack {};
    stack.ss_sp = alternateStack.data();
    stack.ss_size = alternateStack.size();
    ::sigaltstack (&stack, nullptr);

    struct sigaction action {};
    action.sa_handler = &onFailureSignal;
    action.sa_flags = SA_ONSTACK | SA_RESETHAND;
    sigemptyset (&action.sa_mask);
    std::vector<int> signals { SIGABRT, SIGILL };
#if ! defined(__SANITIZE_ADDRESS__) && ! defined(__SANITIZE_THREAD__)
    signals.insert (signals.end(), { SIGSEGV, SIGBUS, SIGFPE });
#endif
    for (const auto signal : signals)
        ::sigaction (signal, &action, nullptr);
}

const FuzzReplayTarget* findTarget (const std::string& name)
{
    for (size_t i = 0; i < fuzzReplayTargetCount; ++i)
        if (name == fuzzReplayTargets[i].name)
            return &fuzzReplayTargets[i];
    return nullptr;
}

// Every file named, or lying under a folder named, in name order. False
// when a path does not exist or cannot be read.
bool collectInputs (const std::vector<std::string>& paths, std::vector<std::string>& inputs)
{
    for (const auto& path : paths)
    {
        std::error_code error;
        if (fs::is_regular_file (path, error))
        {
            inputs.push_back (path);
            continue;
        }
        if (! fs::is_directory (path, error))
        {
            std::fprintf (stderr, "fuzz replay: no such file or folder: %s\n", path.c_str());
            return false;
        }
        std::vector<std::string> found;
        for (fs::recursive_directory_iterator it (path, error), end; ! error && it != end; it.increment (error))
            if (it->is_regular_file())
                found.push_back (it->path().string());
        if (error)
        {
            std::fprintf (stderr, "fuzz replay: cannot read the folder %s: %s\n", path.c_str(), error.message().c_str());
            return false;
        }
        std::sort (found.begin(), found.end());
        inputs.insert (inputs.end(), found.begin(), found.end());
    }
    return true;
}

// The input in a buffer of exactly its size, as libFuzzer hands it over, so
// that a sanitized build reports any read past its end.
bool readInput (const std::string& path, std::unique_ptr<uint8_t[]>& buffer, size_t& size)
{
    std::ifstream in (path, std::ios::binary);
    if (! in)
        return false;
    const std::vector<char> bytes ((std::istreambuf_iterator<char> (in)), std::istreambuf_iterator<char>());
    if (in.bad())
        return false;
    size = bytes.size();
    buffer.reset (new uint8_t[std::max<size_t> (size, 1)]);
    std::copy (bytes.begin(), bytes.end(), buffer.get());
    return true;
}
} // namespace

int main (int argc, char** argv)
{
    if (argc == 2 && std::strcmp (argv[1], "--list") == 0)
    {
        for (size_t i = 0; i < fuzzReplayTargetCount; ++i)
            std::printf ("%s\n", fuzzReplayTargets[i].name);
        return 0;
    }
    if (argc < 2)
    {
        std::fprintf (stderr, "usage: %s TARGET [FILE|FOLDER]...\n       %s --list\n", argv[0], argv[0]);
        return 2;
    }
    const auto* target = findTarget (argv[1]);
    if (target == nullptr)
    {
        std::fprintf (stderr, "fuzz replay: no target named %s (--list names them)\n", argv[1]);
        return 2;
    }
    std::vector<std::string> inputs;
    if (! collectInputs ({ argv + 2, argv + argc }, inputs))
        return 2;

    installFailureHandlers();
    noteInput (target->name, "(its set-up)");
    if (target->initialize != nullptr)
        target->initialize (&argc, &argv);

    // Never handed to the target as a null pointer, as libFuzzer does not.
    static const uint8_t emptyInput = 0;
    noteInput (target->name, "(the empty input)");
    std::fprintf (stderr, "%s: the empty input\n", target->name);
    target->testOneInput (&emptyInput, 0);

    for (const auto& path : inputs)
    {
        std::unique_ptr<uint8_t[]> buffer;
        size_t size = 0;
        if (! readInput (path, buffer, size))
        {
            std::fprintf (stderr, "fuzz replay: cannot read %s\n", path.c_str());
            return 2;
        }
        noteInput (target->name, path);
        std::fprintf (stderr, "%s: %s (%zu bytes)\n", target->name, path.c_str(), size);
        target->testOneInput (buffer.get(), size);
    }
    std::fprintf (stderr, "%s: %zu inputs and the empty one ran through\n", target->name, inputs.size());
    return 0;
}

#pragma once

#include <exception>
#include <functional>
#include <future>
#include <memory>
#include <optional>
#include <type_traits>
#include <utility>

// Work handed to a thread of its own that must not slow the thread that
// starts it: start-up's reading ahead, begun on the message thread.
//
// Linux often places a new thread on its creator's processor, where it
// takes the processor from the creator at once and keeps it until the next
// balancing tick moves one of them, while other processors sit idle; at
// start-up that cost the message thread about 4 ms for each group of
// threads it began. These threads therefore start on another of the
// processors their creator may use, then may use them all. Elsewhere, and
// for a creator limited to one processor, they are ordinary threads.
namespace BackgroundThreads
{
// Starts a detached thread running work; false when no thread could be
// started (the work is then left in place, not run).
bool start (std::function<void()>& work);

// Runs work on a new background thread; the future is ready once the work
// has returned and everything it held is released. Unlike a future of
// std::async, this one does not wait for the work when it is dropped: its
// owner waits before it lets go of what the work uses. Should no thread be
// available, the work runs when its result is taken.
template <typename Work>
auto launch (Work&& work) -> std::future<std::invoke_result_t<std::decay_t<Work>>>
{
    using Result = std::invoke_result_t<std::decay_t<Work>>;
    auto promise = std::make_shared<std::promise<Result>>();
    auto future = promise->get_future();
    auto held = std::make_shared<std::optional<std::decay_t<Work>>> (std::forward<Work> (work));

    std::function<void()> body = [promise, held] {
        std::exception_ptr failure;
        std::conditional_t<std::is_void_v<Result>, bool, std::optional<Result>> result {};
        try
        {
            if constexpr (std::is_void_v<Result>)
                (**held)();
            else
                result.emplace ((**held)());
        }
        catch (...)
        {
            failure = std::current_exception();
        }
        // What the work held goes before its result is handed over.
        held->reset();
        if (failure != nullptr)
            promise->set_exception (failure);
        else if constexpr (std::is_void_v<Result>)
            promise->set_value();
        else
            promise->set_value (std::move (*result));
    };

    if (start (body))
        return future;
    return std::async (std::launch::deferred, [held] { return (**held)(); });
}
}

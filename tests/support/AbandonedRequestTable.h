#pragma once

#include <gtest/gtest.h>

#include <juce_core/juce_core.h>

#include <functional>
#include <vector>

// The table of a view's abandoned requests: every kind of request the view
// lists as its own, by each way a request can be abandoned. Each pair has a
// row that abandons a held request that way, or a row that checks the reason
// it cannot happen; a pair with neither fails by name, so a kind of request
// added to a view without its rows is found.
namespace testsupport
{
enum class Abandon { superseded, closed, hidden, signedOut };

inline const char* nameOf (Abandon way)
{
    switch (way)
    {
        case Abandon::superseded: return "superseded";
        case Abandon::closed: return "closed";
        case Abandon::hidden: return "hidden";
        case Abandon::signedOut: return "signed out";
    }
    return "";
}

struct AbandonRow
{
    juce::String kind;
    Abandon way;
    // What the row does: abandons a held request of the kind, or checks why
    // the pair cannot happen.
    std::function<void()> run;
};

// Runs the rows of every pair of the view's kinds (in the view's order) and
// ways; fails for each pair without a row and for each row of a kind the
// view does not list. Stops at the first row that fails fatally.
inline void runAbandonTable (const juce::StringArray& viewKinds, const std::vector<AbandonRow>& rows)
{
    for (const auto& kind : viewKinds)
        for (const auto way : { Abandon::superseded, Abandon::closed, Abandon::hidden, Abandon::signedOut })
        {
            int found = 0;
            for (const auto& row : rows)
            {
                if (row.kind != kind || row.way != way)
                    continue;
                ++found;
                SCOPED_TRACE (kind + ", " + nameOf (way));
                row.run();
                if (::testing::Test::HasFatalFailure())
                    return;
            }
            if (found == 0)
                ADD_FAILURE() << "no row for the request kind \"" << kind << "\", " << nameOf (way)
                              << ": abandon a held request that way, or check why it cannot happen";
        }
    for (const auto& row : rows)
        if (! viewKinds.contains (row.kind))
            ADD_FAILURE() << "a row for \"" << row.kind << "\", which the view does not list among its request kinds";
}

template <typename Groups>
juce::StringArray kindsOf (const Groups& groups)
{
    juce::StringArray kinds;
    for (const auto& named : groups)
        kinds.addIfNotAlreadyThere (named.kind);
    return kinds;
}
}

#pragma once

#include <map>

// Which blocks of the edit buffer are linked to one of the unit's global
// blocks (kept as a state extension of the simulated unit).
class SimGlobalLinks
{
public:
    // The global block the effect is linked to, -1 when none.
    int get (int effectId) const
    {
        const auto it = links.find (effectId);
        return it != links.end() ? it->second : -1;
    }

    void set (int effectId, int globalBlock)
    {
        if (globalBlock < 0)
            links.erase (effectId);
        else
            links[effectId] = globalBlock;
    }

    bool isEmpty() const noexcept { return links.empty(); }

private:
    std::map<int, int> links;
};

#pragma once

// The mark a test's scripted answerer leaves on a modal component it has
// acted on. It lives in the component's own properties, so a component built
// later at the same address (a box on the stack right after another) carries
// no mark and is answered in its turn: an answerer that knew the boxes by
// their addresses took such a second box for the first and left it open.

#include <juce_gui_basics/juce_gui_basics.h>

namespace testsupport
{
inline const juce::Identifier& answeredMarkName()
{
    static const juce::Identifier name ("testsupportAnswered");
    return name;
}

inline bool isAnswered (juce::Component& component)
{
    return component.getProperties().contains (answeredMarkName());
}

// Marks the component; false when it carried the mark already.
inline bool markAnswered (juce::Component& component)
{
    if (isAnswered (component))
        return false;
    component.getProperties().set (answeredMarkName(), true);
    return true;
}
} // namespace testsupport

#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>
#include <vector>

namespace ui
{
// Takes the components out of their parent at once and deletes them through
// the message queue, so that one of them may be dropped from inside its own
// click (a chip that removes itself, a row whose click refills its list).
// Leaves the vector empty.
template <typename ComponentType>
void deleteLater (std::vector<std::unique_ptr<ComponentType>>& components)
{
    if (components.empty())
        return;
    auto retired = std::make_shared<std::vector<std::unique_ptr<ComponentType>>> (std::move (components));
    components.clear();
    for (auto& c : *retired)
    {
        c->setVisible (false);
        if (auto* parent = c->getParentComponent())
            parent->removeChildComponent (c.get());
    }
    juce::MessageManager::callAsync ([retired] { retired->clear(); });
}
}

#pragma once

#include "modelsvc/client/ServiceRecords.h"
#include "modelsvc/demo/RemoteImage.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace ui
{
// A creator in one line: the round avatar (or the name's initial on a muted
// disc when there is no avatar address), the name, and the verified mark.
// Large badges have a 28 px avatar and a 15 px bold name, small ones 18 px
// and 12 px.
class CreatorBadge : public juce::Component
{
public:
    CreatorBadge();

    void setUser (const t3k::UserSummary& user, bool large = false);
    const t3k::UserSummary& getUser() const noexcept { return user; }
    bool isLarge() const noexcept { return large; }

    // The name shown: display_name, else username.
    juce::String shownName() const;
    // What the placeholder shows: the name's first character in upper case.
    juce::String initial() const { return shownName().substring (0, 1).toUpperCase(); }

    void paint (juce::Graphics& g) override;
    void resized() override;

    RemoteImage avatar { true };

private:
    int avatarSide() const noexcept { return large ? 28 : 18; }

    t3k::UserSummary user;
    bool large = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CreatorBadge)
};
}

#pragma once

#include <juce_core/juce_core.h>
#include <cstdint>

// The firmware range that every element of a layout document may carry: an
// inclusive lower bound ("version_gtet") and an exclusive upper bound
// ("version_lt"), each a major and a minor number. An element without bounds
// applies to every firmware.
//
// The major version the unit reports carries bit 0x40 as its beta flag;
// callers clear it before asking (a reported 0x58 counts as 24).
class VersionControl
{
public:
    enum : uint32_t
    {
        upperBoundPresent = 1,
        lowerBoundPresent = 2
    };

    VersionControl() = default;
    VersionControl (const VersionControl&) = default;
    VersionControl& operator= (const VersionControl&) = default;
    virtual ~VersionControl() = default;

    // True when (major, minor) is at or above the lower bound, when there is
    // one, and below the upper bound, when there is one; compared major first,
    // then minor, unsigned.
    bool appliesTo (uint32_t major, uint32_t minor) const noexcept;

    bool hasLowerBound() const noexcept { return (flags & lowerBoundPresent) != 0; }
    bool hasUpperBound() const noexcept { return (flags & upperBoundPresent) != 0; }

    void setLowerBound (uint32_t major, uint32_t minor) noexcept;
    void setUpperBound (uint32_t major, uint32_t minor) noexcept;

    // Reads "version_gtet" and "version_lt" of an element; an attribute that
    // is absent or empty sets no bound.
    void readVersionRange (const juce::XmlElement& element);

    uint32_t flags = 0;
    uint32_t lowerMajor = 0;
    uint32_t lowerMinor = 0;
    uint32_t upperMajor = 0;
    uint32_t upperMinor = 0;
};

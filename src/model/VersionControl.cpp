#include "model/VersionControl.h"

#include "model/LayoutValueSyntax.h"

bool VersionControl::appliesTo (uint32_t major, uint32_t minor) const noexcept
{
    if (hasLowerBound())
        if (major < lowerMajor || (major == lowerMajor && minor < lowerMinor))
            return false;

    if (hasUpperBound())
        if (major > upperMajor || (major == upperMajor && minor >= upperMinor))
            return false;

    return true;
}

void VersionControl::setLowerBound (uint32_t major, uint32_t minor) noexcept
{
    flags |= lowerBoundPresent;
    lowerMajor = major;
    lowerMinor = minor;
}

void VersionControl::setUpperBound (uint32_t major, uint32_t minor) noexcept
{
    flags |= upperBoundPresent;
    upperMajor = major;
    upperMinor = minor;
}

void VersionControl::readVersionRange (const juce::XmlElement& element)
{
    uint32_t major = 0, minor = 0;

    const auto lower = element.getStringAttribute ("version_gtet");
    if (lower.isNotEmpty())
    {
        LayoutValueSyntax::readVersion (lower, major, minor);
        setLowerBound (major, minor);
    }

    const auto upper = element.getStringAttribute ("version_lt");
    if (upper.isNotEmpty())
    {
        LayoutValueSyntax::readVersion (upper, major, minor);
        setUpperBound (major, minor);
    }
}

#include "modelsvc/browser/BrowserTexts.h"

#include "platform/ProgramClock.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <string>

namespace t3b
{
namespace
{
// A reader of the service's date texts: fixed-width digit fields, each
// checked against its range. JUCE's own date reader takes any text and
// overflows on some, so it never sees the service's.
class DateReader
{
public:
    explicit DateReader (const juce::String& text)
    {
        for (auto p = text.getCharPointer(); ! p.isEmpty();)
            chars.push_back (p.getAndAdvance());
    }

    bool atEnd() const noexcept { return at >= chars.size(); }
    juce::juce_wchar peek() const noexcept { return atEnd() ? 0 : chars[at]; }
    bool take (juce::juce_wchar c) noexcept
    {
        if (peek() != c)
            return false;
        ++at;
        return true;
    }

    // Exactly n decimal digits.
    bool digits (int n, int& value) noexcept
    {
        value = 0;
        for (int i = 0; i < n; ++i)
        {
            const auto c = peek();
            if (c < '0' || c > '9')
                return false;
            value = value * 10 + (int) (c - '0');
            ++at;
        }
        return true;
    }

    // A fraction after "." or ",": one or more digits, kept to milliseconds.
    bool fraction (int& millis) noexcept
    {
        millis = 0;
        int count = 0;
        while (peek() >= '0' && peek() <= '9')
        {
            if (count < 3)
                millis = millis * 10 + (int) (peek() - '0');
            ++count;
            ++at;
        }
        for (int i = count; i < 3; ++i)
            millis *= 10;
        return count > 0;
    }

private:
    std::vector<juce::juce_wchar> chars;
    size_t at = 0;
};

bool isLeapYear (int year) noexcept
{
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

int daysInMonth (int year, int month) noexcept
{
    static const int days[] = { 31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31 };
    return month == 2 && isLeapYear (year) ? 29 : days[month - 1];
}

// Days since 1970-01-01 of a date of the proleptic Gregorian calendar.
int64_t daysFromCivil (int year, int month, int day) noexcept
{
    year -= month <= 2 ? 1 : 0;
    const int64_t era = (year >= 0 ? year : year - 399) / 400;
    const int64_t yearOfEra = year - era * 400;
    const int64_t dayOfYear = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    const int64_t dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    return era * 146097 + dayOfEra - 719468;
}

// A number read whole from text; nothing for anything else.
std::optional<double> readNumberText (const juce::String& text)
{
    const auto utf8 = text.trim().toStdString();
    if (utf8.empty())
        return std::nullopt;
    double value = 0;
    const auto* first = utf8.data();
    const auto* last = first + utf8.size();
    if (*first == '+')
        ++first;
    const auto [end, error] = std::from_chars (first, last, value);
    if (error != std::errc() || end != last || ! std::isfinite (value))
        return std::nullopt;
    return value;
}

std::optional<double> toNumber (const juce::var& value)
{
    if (value.isInt() || value.isInt64() || value.isDouble())
    {
        const auto number = (double) value;
        return std::isfinite (number) ? std::optional<double> (number) : std::nullopt;
    }
    if (value.isString())
        return readNumberText (value.toString());
    return std::nullopt;
}

// A whole number in the range of int; a real with a fraction is cut toward
// zero.
int toInteger (const juce::var& value, int absent)
{
    if (value.isInt())
        return (int) value;
    const auto number = toNumber (value);
    if (! number.has_value())
        return absent;
    const auto whole = std::trunc (*number);
    if (whole < (double) std::numeric_limits<int>::min() || whole > (double) std::numeric_limits<int>::max())
        return absent;
    return (int) whole;
}

juce::String toText (const juce::var& value)
{
    if (value.isString() || value.isInt() || value.isInt64() || value.isDouble() || value.isBool())
        return value.toString();
    return {};
}
}

int64_t parseIsoDate (const juce::String& text)
{
    if (text.length() < 10)
        return 0;
    DateReader reader (text.length() == 10 ? text + "T00:00:00Z" : text);

    int year = 0, month = 0, day = 0;
    if (! reader.digits (4, year) || ! reader.take ('-') || ! reader.digits (2, month) || ! reader.take ('-')
        || ! reader.digits (2, day))
        return 0;
    if (month < 1 || month > 12 || day < 1 || day > daysInMonth (year, month))
        return 0;

    int hour = 0, minute = 0, second = 0, millis = 0;
    int64_t offsetMinutes = 0;
    if (! reader.atEnd())
    {
        if (! (reader.take ('T') || reader.take ('t') || reader.take (' ')))
            return 0;
        if (! reader.digits (2, hour) || ! reader.take (':') || ! reader.digits (2, minute))
            return 0;
        if (reader.take (':'))
        {
            if (! reader.digits (2, second))
                return 0;
            if ((reader.take ('.') || reader.take (',')) && ! reader.fraction (millis))
                return 0;
        }
        if (hour > 23 || minute > 59 || second > 59)
            return 0;

        if (reader.take ('Z') || reader.take ('z'))
        {
        }
        else if (reader.peek() == '+' || reader.peek() == '-')
        {
            const bool west = reader.take ('-');
            if (! west)
                reader.take ('+');
            int zoneHours = 0, zoneMinutes = 0;
            if (! reader.digits (2, zoneHours))
                return 0;
            if (reader.take (':'))
            {
                if (! reader.digits (2, zoneMinutes))
                    return 0;
            }
            else if (! reader.atEnd() && ! reader.digits (2, zoneMinutes))
            {
                return 0;
            }
            if (zoneHours > 23 || zoneMinutes > 59)
                return 0;
            offsetMinutes = (west ? -1 : 1) * (int64_t) (zoneHours * 60 + zoneMinutes);
        }
        if (! reader.atEnd())
            return 0;
    }

    const auto seconds = daysFromCivil (year, month, day) * 86400 + hour * 3600 + minute * 60 + second - offsetMinutes * 60;
    return seconds * 1000 + millis;
}

juce::String ageText (const t3k::Tone& tone)
{
    const auto published = parseIsoDate (tone.published_at);
    if (published <= 0)
        return {};
    const auto days = (double) (ProgramClock::wallClockReading() - published) / 86400000.0;
    if (days < 1.0)
        return "today";
    if (days < 14.0)
        return juce::String ((int) days) + "d";
    if (days < 60.0)
        return juce::String ((int) (days / 7.0)) + "w";
    if (days < 365.0)
        return juce::String ((int) (days / 30.44)) + "mo";
    // From 365 days on the age is at least a year (365 / 365.25 alone would
    // give "0y").
    return juce::String (std::max (1, (int) (days / 365.25))) + "y";
}

juce::String dateText (const t3k::Tone& tone)
{
    return tone.published_at.length() >= 10 ? tone.published_at.substring (0, 10) : juce::String();
}

juce::String formatThousands (int64_t value)
{
    // The magnitude as unsigned, so that the smallest value has one too.
    auto magnitude = value < 0 ? 0 - (uint64_t) value : (uint64_t) value;
    std::string digits;
    int inGroup = 0;
    do
    {
        if (inGroup == 3)
        {
            digits.insert (digits.begin(), ',');
            inGroup = 0;
        }
        digits.insert (digits.begin(), (char) ('0' + (int) (magnitude % 10)));
        magnitude /= 10;
        ++inGroup;
    } while (magnitude > 0);
    if (value < 0)
        digits.insert (digits.begin(), '-');
    return juce::String (digits);
}

juce::var jsonField (const juce::var& object, std::initializer_list<const char*> keys)
{
    auto* dynamic = object.getDynamicObject();
    if (dynamic == nullptr || ! object.isObject())
        return {};
    for (const auto* key : keys)
    {
        const juce::Identifier name (key);
        if (! dynamic->hasProperty (name))
            continue;
        const auto& value = dynamic->getProperty (name);
        if (value.isVoid() || value.isUndefined() || (value.isString() && value.toString().isEmpty()))
            continue;
        return value;
    }
    return {};
}

double esrLite (const t3k::Model& model)
{
    return toNumber (jsonField (model.raw, { "esr_lite", "a2_lite_esr" })).value_or (-1.0);
}

double esrFull (const t3k::Model& model)
{
    return toNumber (jsonField (model.raw, { "esr_full", "a2_full_esr", "esr" })).value_or (-1.0);
}

juce::String trainingLogUrl (const t3k::Model& model)
{
    return toText (jsonField (model.raw, { "logs_url", "log_url", "training_log_url" }));
}

std::optional<bool> isCalibrated (const t3k::Model& model)
{
    const auto value = jsonField (model.raw, { "calibrated", "is_calibrated" });
    if (value.isBool())
        return (bool) value;
    if (value.isInt() || value.isInt64() || value.isDouble())
        return (double) value != 0.0;
    if (value.isString())
    {
        const auto text = value.toString().trim().toLowerCase();
        if (text == "true" || text == "yes" || text == "1")
            return true;
        if (text == "false" || text == "no" || text == "0")
            return false;
    }
    return std::nullopt;
}

int trainingEpochs (const t3k::Model& model)
{
    return toInteger (jsonField (model.raw, { "epochs", "training_epochs" }), -1);
}

juce::String captureType (const t3k::Model& model)
{
    const auto text = toText (jsonField (model.raw, { "capture_type", "input_type", "signal" }));
    if (text.isEmpty())
        return {};
    return text.substring (0, 1).toUpperCase() + text.substring (1);
}

juce::String videoUrl (const t3k::Tone& tone)
{
    const auto value = jsonField (tone.raw, { "video_url", "youtube_url", "video" });
    return value.isString() ? value.toString() : juce::String();
}

int capturesCount (const t3k::Tone& tone)
{
    return toInteger (jsonField (tone.raw, { "captures_count", "capture_count" }), -1);
}
}

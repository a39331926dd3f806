#include <gtest/gtest.h>

#include "modelsvc/browser/BrowserTexts.h"
#include "modelsvc/browser/BrowserTheme.h"
#include "modelsvc/browser/GearBadges.h"
#include "modelsvc/browser/TextBlock.h"
#include "modelsvc/client/ServiceReplies.h"
#include "modelsvc/client/ServiceTexts.h"
#include "platform/Launcher.h"
#include "platform/ProgramClock.h"
#include "support/Snapshot.h"

#include <cstring>
#include <limits>

// The file's names stay apart from those of the other test files that
// the unity build compiles with it.
namespace browsertextstest
{
using namespace t3b;

juce::StringArray linkTexts (const juce::String& text)
{
    juce::StringArray out;
    for (const auto& range : findLinks (text))
        out.add (text.substring (range.getStart(), range.getEnd()));
    return out;
}

TEST (BrowserLinks, FindsAddressesInRunningText)
{
    struct Case { const char* text; std::vector<const char*> links; };
    const Case cases[] = {
        { "see (https://a.b/x).", { "https://a.b/x" } },
        { "https://a.b/f(1)).", { "https://a.b/f(1)" } },
        { "(see https://a.b/f(1)).", { "https://a.b/f(1)" } },
        { "[https://a.b/x]", { "https://a.b/x" } },
        { "https://a.b/[x]!", { "https://a.b/[x]" } },
        { "HTTPS://A.B", { "HTTPS://A.B" } },
        { "Go to HtTp://Mixed.Case/Path?q=1;", { "HtTp://Mixed.Case/Path?q=1" } },
        { "https:// x", {} },
        { "http://", {} },
        { "https://.", {} },
        { "https://?!", {} },
        { "no address at all", {} },
        { "a https://x.y, b http://z", { "https://x.y", "http://z" } },
        { "\"https://q.r/s\"<http://t.u>'http://v.w'", { "https://q.r/s", "http://t.u", "http://v.w" } },
        { "line one https://a.b\nline two https://c.d\tend", { "https://a.b", "https://c.d" } },
        { "xhttps://glued.to/word", { "https://glued.to/word" } },
        { "https://a.b/\xc3\xa9t\xc3\xa9 next", { "https://a.b/\xc3\xa9t\xc3\xa9" } },
    };
    for (const auto& c : cases)
    {
        const auto text = juce::String::fromUTF8 (c.text);
        juce::StringArray expected;
        for (const auto* link : c.links)
            expected.add (juce::String::fromUTF8 (link));
        EXPECT_EQ (linkTexts (text), expected) << c.text;
    }
}

TEST (BrowserLinks, OpensOnlyWebAddressesTrimmed)
{
    RecordingLauncher launcher;
    ScopedLauncher scope (launcher);

    EXPECT_TRUE (openLink ("  https://a.b/x \n"));
    EXPECT_TRUE (openLink ("http://c.d"));
    EXPECT_TRUE (openLink ("HTTPS://E.F/G"));
    for (const auto* refused : { "javascript:alert(1)", "file:///etc/passwd", "", "   ", "a.b/x", "ftp://x.y",
                                 "mailto:a@b.c", " javascript:https://a.b" })
        EXPECT_FALSE (openLink (refused)) << refused;

    const auto calls = launcher.getCalls();
    ASSERT_EQ (calls.size(), 3u);
    EXPECT_EQ (calls[0].target, "https://a.b/x");
    EXPECT_EQ (calls[1].target, "http://c.d");
    EXPECT_EQ (calls[2].target, "HTTPS://E.F/G");
    for (const auto& call : calls)
        EXPECT_EQ (call.kind, RecordingLauncher::Kind::url);
}

//==============================================================================
TEST (BrowserDates, ReadsDatesAndTimesOfTheService)
{
    constexpr int64_t newYear2024 = 1704067200000;
    struct Case { const char* text; int64_t expected; };
    const Case cases[] = {
        { "2024-01-01", newYear2024 },
        { "1970-01-02", 86400000 },
        { "2024-01-01T00:00:00Z", newYear2024 },
        { "2024-01-01t00:00:00z", newYear2024 },
        { "2024-01-01 00:00:00Z", newYear2024 },
        { "2024-01-01T00:00Z", newYear2024 },
        { "2024-01-01T00:00:00", newYear2024 },
        { "2024-02-29T12:30:15.250Z", newYear2024 + 59 * 86400000LL + 45015250 },
        { "2024-01-01T00:00:00.123456789Z", newYear2024 + 123 },
        { "2024-01-01T00:00:00.5Z", newYear2024 + 500 },
        { "2024-01-01T02:00:00+02:00", newYear2024 },
        { "2024-01-01T02:00:00+0200", newYear2024 },
        { "2024-01-01T02:00:00+02", newYear2024 },
        { "2023-12-31T22:30:00-01:30", newYear2024 },
        { "2000-03-01", 951868800000 },
        // Under 10 characters.
        { "", 0 }, { "2024", 0 }, { "2024-01-0", 0 },
        // Malformed.
        { "abcdefghij", 0 }, { "2024/01/01", 0 }, { "2024-13-01", 0 }, { "2024-00-10", 0 },
        { "2023-02-29", 0 }, { "2024-04-31", 0 }, { "2024-01-00", 0 }, { "2024-01-01T24:00:00Z", 0 },
        { "2024-01-01T00:60:00Z", 0 }, { "2024-01-01T00:00:60Z", 0 }, { "2024-01-01T", 0 },
        { "2024-01-01T00:00:00Zjunk", 0 }, { "2024-01-01T00:00:00+24:00", 0 }, { "2024-01-01X", 0 },
        { "+2024-01-01", 0 }, { "-2024-01-01", 0 }, { "2024-1-01xx", 0 }, { "2024-01-01T0:00:00Z", 0 },
        { "2024-01-01T00:00:00.Z", 0 }, { "2024-01-01T00:00:00+", 0 },
        { "\xef\xbc\x92\xef\xbc\x90\xef\xbc\x92\xef\xbc\x94-01-01", 0 },
    };
    for (const auto& c : cases)
        EXPECT_EQ (parseIsoDate (juce::String::fromUTF8 (c.text)), c.expected) << c.text;
}

TEST (BrowserDates, AgesOnTheWallClock)
{
    ManualProgramClock clock;
    ScopedProgramClock scope (clock);
    constexpr int64_t published = 1704067200000;  // 2024-01-01
    constexpr double day = 86400000.0;

    t3k::Tone tone;
    tone.published_at = "2024-01-01T00:00:00Z";
    struct Case { double days; const char* expected; };
    const Case cases[] = {
        { 0.0, "today" }, { 0.99, "today" }, { -3.0, "today" }, { 1.0, "1d" }, { 13.9, "13d" }, { 14.0, "2w" },
        { 59.0, "8w" }, { 60.0, "1mo" }, { 364.9, "11mo" }, { 365.0, "1y" }, { 730.5, "2y" }, { 3 * 365.25, "3y" },
    };
    for (const auto& c : cases)
    {
        clock.setWallClock (published + (int64_t) (c.days * day));
        EXPECT_EQ (ageText (tone), c.expected) << c.days;
    }

    tone.published_at = "not a date";
    EXPECT_EQ (ageText (tone), "");
    tone.published_at = "1970-01-01";
    EXPECT_EQ (ageText (tone), "");
}

TEST (BrowserDates, DateTextIsTheFirstTenCharacters)
{
    t3k::Tone tone;
    for (const auto& [text, expected] : std::vector<std::pair<const char*, const char*>> {
             { "2024-05-06T07:08:09Z", "2024-05-06" }, { "2024-05-06", "2024-05-06" }, { "2024-05", "" }, { "", "" } })
    {
        tone.published_at = text;
        EXPECT_EQ (dateText (tone), expected) << text;
    }
}

TEST (BrowserCounts, GroupsThousands)
{
    struct Case { int64_t value; const char* expected; };
    const Case cases[] = {
        { 0, "0" }, { 7, "7" }, { 999, "999" }, { 1000, "1,000" }, { -999, "-999" }, { -1000, "-1,000" },
        { 123456, "123,456" }, { -1234567, "-1,234,567" },
        { std::numeric_limits<int64_t>::max(), "9,223,372,036,854,775,807" },
        { std::numeric_limits<int64_t>::min(), "-9,223,372,036,854,775,808" },
    };
    for (const auto& c : cases)
        EXPECT_EQ (formatThousands (c.value), c.expected) << c.value;
}

//==============================================================================
TEST (BrowserGear, TableLookupsAndLabels)
{
    const auto* fullRig = findGearStyle ("full-rig");
    ASSERT_NE (fullRig, nullptr);
    EXPECT_EQ (fullRig->id, "amp-cab");
    EXPECT_EQ (fullRig->label, "Amp & Cab");
    EXPECT_EQ (fullRig->fill, 0xff4a2222u);
    EXPECT_EQ (findGearStyle ("AMP"), nullptr);
    EXPECT_EQ (findGearStyle (""), nullptr);
    EXPECT_EQ (findGearStyle ("space")->asset, "gear-spaces");

    struct Case { const char* id; const char* label; };
    const Case labels[] = {
        { "amp", "Amp Only" }, { "full-rig", "Amp & Cab" }, { "cab", "Cab" }, { "space", "Spaces" },
        { "ir", "Impulse Response" }, { "mystery", "mystery" },
    };
    for (const auto& c : labels)
    {
        EXPECT_EQ (gearChipLabel (c.id), c.label) << c.id;
        if (findGearStyle (c.id) == nullptr)
        {
            EXPECT_EQ (gearChipLabel (c.id), t3k::gearLabel (c.id));
        }
    }

    EXPECT_EQ (architectureChipLabel ("nam"), "NAM A2");
    EXPECT_EQ (architectureChipLabel ("ir"), t3k::architectureLabel ("ir"));
    EXPECT_EQ (architectureChipLabel ("aida-x"), "AIDA-X");
    EXPECT_EQ (architectureChipLabel ("other"), "other");

    EXPECT_EQ (selectableGearIds(), juce::StringArray ({ "amp", "amp-cab", "pedal", "outboard", "experimental" }));
}

TEST (BrowserGear, BadgesInTheirRowsColours)
{
    juce::Image image (juce::Image::ARGB, 600, 40, true);
    juce::Graphics g (image);

    const auto fullRigWidth = drawGearBadge (g, 10.0f, 20.0f, "full-rig", 13.0f, 22.0f);
    EXPECT_EQ (fullRigWidth, badgeWidth ("Amp & Cab", 13.0f));
    EXPECT_EQ (fullRigWidth, textWidth (theme::font (13.0f), "Amp & Cab") + 20);

    const auto unknownLeft = 20.0f + (float) fullRigWidth;
    const auto unknownWidth = drawGearBadge (g, unknownLeft, 20.0f, "mystery", 13.0f, 22.0f);
    EXPECT_EQ (unknownWidth, badgeWidth (t3k::gearLabel ("mystery"), 13.0f));

    const auto archLeft = unknownLeft + (float) unknownWidth + 10.0f;
    const auto archWidth = drawArchitectureBadge (g, archLeft, 20.0f, "nam", 13.0f, 22.0f);
    EXPECT_EQ (archWidth, badgeWidth ("NAM A2", 13.0f));

    const auto pixel = [&] (float x, int y) { return image.getPixelAt ((int) x, y); };
    EXPECT_TRUE (testsupport::coloursMatch (pixel (13.0f, 12), juce::Colour (0xff4a2222), 4));
    EXPECT_TRUE (testsupport::coloursMatch (pixel (unknownLeft + 3.0f, 12), juce::Colour (badgeGreyFill), 4));
    EXPECT_TRUE (testsupport::coloursMatch (pixel (archLeft + 3.0f, 28), juce::Colour (badgeGreyFill), 4));
    // The badge is 22 high around y 20: nothing above y 9 or below y 31.
    EXPECT_EQ (pixel (13.0f, 7).getAlpha(), 0);
    EXPECT_EQ (pixel (13.0f, 32).getAlpha(), 0);
    // Text in the row's text colour somewhere inside the first badge.
    int textPixels = 0;
    for (int y = 9; y < 31; ++y)
        for (int x = 10; x < 10 + fullRigWidth; ++x)
            textPixels += testsupport::coloursMatch (image.getPixelAt (x, y), juce::Colour (0xffef8a8a), 24) ? 1 : 0;
    EXPECT_GT (textPixels, 10);
}

//==============================================================================
t3k::Model modelOf (const char* json)
{
    t3k::Model model;
    model.raw = t3k::replies::readAsVar (json, strlen (json));
    return model;
}

t3k::Tone toneOf (const char* json)
{
    t3k::Tone tone;
    tone.raw = t3k::replies::readAsVar (json, strlen (json));
    return tone;
}

TEST (BrowserMetadata, FirstPresentKeyWinsAndIsConverted)
{
    struct NumberCase { const char* json; double lite, full; };
    const NumberCase numbers[] = {
        { R"({})", -1.0, -1.0 },
        { R"({"esr_lite": 0.01, "a2_lite_esr": 0.02, "esr_full": 0.03, "esr": 0.04})", 0.01, 0.03 },
        { R"({"esr_lite": null, "a2_lite_esr": 0.02, "esr_full": "", "a2_full_esr": null, "esr": 5})", 0.02, 5.0 },
        { R"({"esr_lite": "0.125", "esr_full": " 2e-3 "})", 0.125, 0.002 },
        { R"({"esr_lite": "low", "esr_full": true})", -1.0, -1.0 },
        { R"({"esr_lite": [1], "esr_full": {"x": 1}})", -1.0, -1.0 },
        { R"([{"esr_lite": 1}])", -1.0, -1.0 },
        { R"("esr_lite")", -1.0, -1.0 },
    };
    for (const auto& c : numbers)
    {
        const auto model = modelOf (c.json);
        EXPECT_DOUBLE_EQ (esrLite (model), c.lite) << c.json;
        EXPECT_DOUBLE_EQ (esrFull (model), c.full) << c.json;
    }

    struct ModelCase { const char* json; const char* log; std::optional<bool> calibrated; int epochs; const char* capture; };
    const ModelCase models[] = {
        { R"({})", "", std::nullopt, -1, "" },
        { R"({"logs_url": "", "log_url": "https://l/1", "training_log_url": "https://l/2"})", "https://l/1", std::nullopt, -1, "" },
        { R"({"training_log_url": "https://l/2"})", "https://l/2", std::nullopt, -1, "" },
        { R"({"calibrated": null, "is_calibrated": true})", "", true, -1, "" },
        { R"({"calibrated": false, "is_calibrated": true})", "", false, -1, "" },
        { R"({"calibrated": "yes"})", "", true, -1, "" },
        { R"({"calibrated": 0})", "", false, -1, "" },
        { R"({"calibrated": "maybe"})", "", std::nullopt, -1, "" },
        { R"({"epochs": 100, "training_epochs": 5})", "", std::nullopt, 100, "" },
        { R"({"epochs": "", "training_epochs": "250"})", "", std::nullopt, 250, "" },
        { R"({"epochs": 12.9})", "", std::nullopt, 12, "" },
        { R"({"epochs": 1e30})", "", std::nullopt, -1, "" },
        { R"({"epochs": "ten"})", "", std::nullopt, -1, "" },
        { R"({"capture_type": "", "input_type": "di", "signal": "reamp"})", "", std::nullopt, -1, "Di" },
        { R"({"signal": "reamp"})", "", std::nullopt, -1, "Reamp" },
        { R"({"capture_type": "2x reamp"})", "", std::nullopt, -1, "2x reamp" },
        { R"({"capture_type": 7})", "", std::nullopt, -1, "7" },
    };
    for (const auto& c : models)
    {
        const auto model = modelOf (c.json);
        EXPECT_EQ (trainingLogUrl (model), c.log) << c.json;
        EXPECT_EQ (isCalibrated (model), c.calibrated) << c.json;
        EXPECT_EQ (trainingEpochs (model), c.epochs) << c.json;
        EXPECT_EQ (captureType (model), juce::String::fromUTF8 (c.capture)) << c.json;
    }

    struct ToneCase { const char* json; const char* video; int captures; };
    const ToneCase tones[] = {
        { R"({})", "", -1 },
        { R"({"video_url": null, "youtube_url": "https://v/1", "video": "https://v/2"})", "https://v/1", -1 },
        { R"({"video_url": 42})", "", -1 },
        { R"({"video": {"url": "https://v/3"}})", "", -1 },
        { R"({"captures_count": 0, "capture_count": 9})", "", 0 },
        { R"({"captures_count": "", "capture_count": 9})", "", 9 },
        { R"({"captures_count": 3000000000})", "", -1 },
        { R"(["video_url"])", "", -1 },
    };
    for (const auto& c : tones)
    {
        const auto tone = toneOf (c.json);
        EXPECT_EQ (videoUrl (tone), c.video) << c.json;
        EXPECT_EQ (capturesCount (tone), c.captures) << c.json;
    }
}

TEST (BrowserMetadata, FieldSkipsEmptyValuesAndNonObjects)
{
    const char* json = R"({"a": "", "b": null, "c": 0, "d": "x"})";
    const auto object = t3k::replies::readAsVar (json, strlen (json));
    ASSERT_TRUE (object.isObject());
    EXPECT_EQ ((int) jsonField (object, { "a", "b", "c", "d" }), 0);
    EXPECT_EQ (jsonField (object, { "a", "b", "d" }).toString(), "x");
    EXPECT_TRUE (jsonField (object, { "a", "b", "missing" }).isVoid());
    EXPECT_TRUE (jsonField (juce::var(), { "a" }).isVoid());
    EXPECT_TRUE (jsonField (juce::var ("text"), { "a" }).isVoid());
    EXPECT_TRUE (jsonField (juce::var (juce::Array<juce::var> { 1, 2 }), { "a" }).isVoid());
}
}

/*
 * Converts the "Report Rule" settings between three forms: the INI text, the page's controls
 * (ReportPage) and the Settings in use. ReportPageFromIni reads each key, falling back per key.
 * ReportPageEntries writes a page back as key=value pairs in section order. ApplyReportPageValues
 * copies a page into Settings, but keeps the current value where the page holds no usable choice.
 * The three share kColourKeys, so colour slot i always maps to the same key.
 */
#include "songbook/report_page.h"

#include <algorithm>
#include <cstdint>

#include "catalogue/settings.h"
#include "text/big5.h"

namespace songdisk {
namespace {

constexpr std::string_view kSection = kReportSection;

// Exact match only: "24" is an item of kReportFontSizes, while " 24" and "23" are not.
bool IsItem(std::string_view text, auto const& items) {
    return std::find(items.begin(), items.end(), text) != items.end();
}

// Gives the fallback both when the key is absent and when ParseInteger rejects its text.
int IntegerOr(const std::optional<std::string>& text, int fallback) {
    long long v = 0;
    if (!text || !ParseInteger(*text, v)) return fallback;
    return static_cast<int>(v);
}

// Slot order is fixed: colours[0] is the male colour through colours[5] for other, matching the
// Settings fields assigned in ApplyReportPageValues.
constexpr std::array<const char*, 6> kColourKeys = {"SingerMaleColor",   "SingerFemaleColor",
                                                    "SingerGroupColor",  "SingerForeignColor",
                                                    "SingerDoubleColor", "SingerOtherColor"};

}  // namespace

ReportPage ReportPageFromIni(std::string_view iniText) {
    const IniText ini(iniText);
    auto value = [&](const char* key) { return ini.Value(kSection, key); };
    // A key that is missing shows the value the program uses without it, so that "套用" does
    // not change what is in use.
    auto yes = [&](const char* key, bool fallback) {
        const auto v = value(key);
        // Only the exact text "yes" ticks a box: a present key holding "Yes" or "1" leaves it
        // unticked, and the fallback applies only when the key is absent.
        return v ? *v == "yes" : fallback;
    };
    auto size = [&](const char* key, std::string_view fallback) {
        // A missing key becomes "", which is no item, so it falls back like any unlisted size.
        const std::string text = value(key).value_or("");
        return IsItem(text, kReportFontSizes) ? text : std::string(fallback);
    };
    ReportPage page;
    page.mainLanguageContinue = yes("IsMainLanguageContinue", true);
    page.otherReportContinue = yes("IsOtherReportContinue", true);
    page.withPhonetic = yes("IsOutputWithPingYing", false);
    page.singerContinue = yes("IsSingerReportContinue", true);
    page.singerByLanguage = yes("IsSingerClassifiedByLanguage", false);
    // The box reads inversely to its key. With the key "yes" the box is unticked; with the key
    // missing, the fallback false makes the box ticked.
    page.withoutSpecialDeleted = !yes("IsOutputSpecialDeleteSong", false);
    // A radio group shows no item for an index outside its items.
    const int background = IntegerOr(value("SingerNameBackground"), 0);
    // A value of "2" gives -1 (no radio item shown), while unparsable text gives 0 through
    // IntegerOr.
    page.singerBackground = background == 0 || background == 1 ? background : -1;
    const int rows = IntegerOr(value("SingerOutputRowStyle"), 0);
    page.singerRowStyle = rows == 0 || rows == 1 ? rows : -1;
    page.songLeadSize = size("SongReportLeadFontSize", "24");
    page.songNormalSize = size("SongReportNormalFontSize", "20");
    page.songsPerPage = value("SongReportSongNumPerPage").value_or("50");
    // The page size is not checked against kReportPageSizes, so any typed text is kept. value_or
    // covers a missing key, and this line covers a key that is present but empty.
    if (page.songsPerPage.empty()) page.songsPerPage = "50";
    page.singerLeadSize = size("SingerReportLeadFontSize", "18");
    page.singerNormalSize = size("SingerReportNormalFontSize", "14");
    for (std::size_t i = 0; i < kColourKeys.size(); ++i)
        page.colours[i] = IntegerOr(value(kColourKeys[i]), 0);
    return page;
}

std::vector<std::pair<std::string, std::string>> ReportPageEntries(const ReportPage& page) {
    auto yn = [](bool b) { return std::string(b ? "yes" : "no"); };
    std::vector<std::pair<std::string, std::string>> e = {
        {"IsMainLanguageContinue", yn(page.mainLanguageContinue)},
        {"IsOtherReportContinue", yn(page.otherReportContinue)},
        {"IsOutputWithPingYing", yn(page.withPhonetic)},
        {"IsSingerReportContinue", yn(page.singerContinue)},
        {"IsSingerClassifiedByLanguage", yn(page.singerByLanguage)},
        {"IsOutputSpecialDeleteSong", yn(!page.withoutSpecialDeleted)},
        {"SingerNameBackground", std::to_string(page.singerBackground)},
        {"SingerOutputRowStyle", std::to_string(page.singerRowStyle)},
        {"SongReportLeadFontSize", page.songLeadSize},
        {"SongReportNormalFontSize", page.songNormalSize},
        {"SongReportSongNumPerPage", page.songsPerPage},
        {"SingerReportLeadFontSize", page.singerLeadSize},
        {"SingerReportNormalFontSize", page.singerNormalSize},
    };
    // The colours follow the fixed pairs, in kColourKeys order.
    for (std::size_t i = 0; i < kColourKeys.size(); ++i)
        e.emplace_back(kColourKeys[i], std::to_string(page.colours[i]));
    return e;
}

void ApplyReportPageValues(const ReportPage& page, Settings& s) {
    s.isMainLanguageContinue = page.mainLanguageContinue;
    s.isOtherReportContinue = page.otherReportContinue;
    s.isOutputWithPingYing = page.withPhonetic;
    s.isSingerReportContinue = page.singerContinue;
    s.isSingerClassifiedByLanguage = page.singerByLanguage;
    s.isOutputSpecialDeleteSong = !page.withoutSpecialDeleted;
    // -1 means no radio item is chosen, so the value already in use stays.
    if (page.singerBackground >= 0) s.singerNameBackground = page.singerBackground;
    if (page.singerRowStyle >= 0) s.singerOutputRowStyle = page.singerRowStyle;
    auto size = [](const std::string& text, int fallback) {
        long long v = 0;
        // The text must be both a listed item and a parsable number; otherwise the key's default
        // applies.
        return IsItem(text, kReportFontSizes) && ParseInteger(text, v) ? static_cast<int>(v)
                                                                       : fallback;
    };
    s.songReportLeadFontSize = size(page.songLeadSize, 24);
    s.songReportNormalFontSize = size(page.songNormalSize, 20);
    s.singerReportLeadFontSize = size(page.singerLeadSize, 18);
    s.singerReportNormalFontSize = size(page.singerNormalSize, 14);
    // A page size that is no positive number would make pages of no songs: the one in use stays.
    long long perPage = 0;
    // Values like "0", "-5" or "abc" leave the setting as it was, while "60" sets 60. The upper
    // bound keeps the cast to int in range.
    if (ParseInteger(page.songsPerPage, perPage) && perPage > 0 && perPage <= INT32_MAX)
        s.songReportSongNumPerPage = static_cast<int>(perPage);
    s.singerMaleColor = page.colours[0];
    s.singerFemaleColor = page.colours[1];
    s.singerGroupColor = page.colours[2];
    s.singerForeignColor = page.colours[3];
    s.singerDoubleColor = page.colours[4];
    s.singerOtherColor = page.colours[5];
}

}  // namespace songdisk

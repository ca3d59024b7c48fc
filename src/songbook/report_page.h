// The settings page "輸出歌簿規則(Report Rule)": the keys of section "Report Rule" of
// setting.ini as the page's controls hold them.
#pragma once

#include <array>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace songdisk {

struct Settings;

// The items of the font size and page size choosers.
inline constexpr std::array<std::string_view, 8> kReportFontSizes = {"14", "16", "18", "20",
                                                                     "22", "24", "26", "28"};
inline constexpr std::array<std::string_view, 5> kReportPageSizes = {"50", "52", "56", "60", "70"};

// The controls of the page; ReportPage{} is the page after "回復預設值".
struct ReportPage {
    bool mainLanguageContinue = true;   // "主要語言歌簿連續"
    bool otherReportContinue = true;    // "其他類歌簿連續"
    bool withPhonetic = false;          // "連同拼音輸出"
    bool singerContinue = true;         // "歌手連續"
    bool singerByLanguage = false;      // "歌手依語言分類"
    bool withoutSpecialDeleted = true;  // "輸出時不包含特刪歌曲"
    int singerBackground = 0;           // "歌手名稱框底": 0 全黑, 1 黑框, -1 none chosen
    int singerRowStyle = 0;             // "每頁行數": 0 four blocks, 1 three, -1 none chosen
    std::string songLeadSize = "24";    // combo box texts, as typed
    std::string songNormalSize = "20";
    std::string songsPerPage = "50";
    std::string singerLeadSize = "18";
    std::string singerNormalSize = "14";
    // 男歌手, 女歌手, 團體歌手, 外語歌手, 雙人對唱, 其他 (0xBBGGRR)
    std::array<int, 6> colours = {0, 0, 0, 0, 0, 0};

    bool operator==(const ReportPage&) const = default;
};

// The page as it loads from the INI text: a box is ticked for "yes" ("輸出時不包含特刪歌曲"
// when IsOutputSpecialDeleteSong is not "yes"), a missing key shows its default; a size not
// among its items shows the key's default.
ReportPage ReportPageFromIni(std::string_view iniText);

// The key=value pairs "套用" writes, in the order of the section.
std::vector<std::pair<std::string, std::string>> ReportPageEntries(const ReportPage& page);

// The values in use after "套用": a size that is not one of its items becomes its default;
// the page size is taken as written when it is a number.
void ApplyReportPageValues(const ReportPage& page, Settings& settings);

}  // namespace songdisk

// The settings page "輸出歌簿規則(Report Rule)" from the command line: page report.
#include <algorithm>

#include "app/cli/cli.h"
#include "app/cli/page_commands.h"
#include "app/core/library.h"
#include "app/core/songbook_commands.h"
#include "catalogue/settings.h"
#include "platform/clock.h"
#include "text/big5.h"

namespace songdisk::cli {
namespace {

// The tables are tried in turn: yes/no boxes, the inverted box, radio groups, combo boxes, then
// colours. The first name that matches handles the field, and a name matching none is a usage
// error.
void SetReportField(ReportPage& page, const std::string& field, const std::string& value) {
    const std::pair<const char*, bool ReportPage::*> boxes[] = {
        {"IsMainLanguageContinue", &ReportPage::mainLanguageContinue},
        {"IsOtherReportContinue", &ReportPage::otherReportContinue},
        {"IsOutputWithPingYing", &ReportPage::withPhonetic},
        {"IsSingerReportContinue", &ReportPage::singerContinue},
        {"IsSingerClassifiedByLanguage", &ReportPage::singerByLanguage},
    };
    for (const auto& [key, member] : boxes)
        if (field == key) {
            page.*member = YesNoArg(field, value);
            return;
        }
    // Inverted: IsOutputSpecialDeleteSong=no sets withoutSpecialDeleted to true, and yes sets it
    // to false.
    if (field == "IsOutputSpecialDeleteSong") {
        // The box "輸出時不包含特刪歌曲" is ticked when the key is not "yes".
        page.withoutSpecialDeleted = !YesNoArg(field, value);
        return;
    }
    const std::pair<const char*, int ReportPage::*> radios[] = {
        {"SingerNameBackground", &ReportPage::singerBackground},
        {"SingerOutputRowStyle", &ReportPage::singerRowStyle},
    };
    for (const auto& [key, member] : radios)
        if (field == key) {
            // Only the exact texts "0" and "1" are taken; "00" or " 1" is refused.
            if (value != "0" && value != "1") throw UsageError(field + " 可為 0 或 1");
            page.*member = value == "0" ? 0 : 1;
            return;
        }
    const std::pair<const char*, std::string ReportPage::*> combos[] = {
        {"SongReportLeadFontSize", &ReportPage::songLeadSize},
        {"SongReportNormalFontSize", &ReportPage::songNormalSize},
        {"SongReportSongNumPerPage", &ReportPage::songsPerPage},
        {"SingerReportLeadFontSize", &ReportPage::singerLeadSize},
        {"SingerReportNormalFontSize", &ReportPage::singerNormalSize},
    };
    // Any text of 1 to 16 bytes without control characters is taken, not only the sizes the
    // message lists. For example, "14" and "abc" pass, while "" and text with a tab fail.
    for (const auto& [key, member] : combos)
        if (field == key) {
            // The combo boxes take what is typed; only a line of plain characters fits one.
            if (value.empty() || value.size() > 16 ||
                std::any_of(value.begin(), value.end(),
                            [](char c) { return static_cast<unsigned char>(c) < 0x20; }))
                throw UsageError(field +
                                 " 須為字級, 如 14, 16, .., 28 (每頁歌數: 50, 52, 56, 60, 70)");
            page.*member = value;
            return;
        }
    const char* colours[] = {"SingerMaleColor",    "SingerFemaleColor", "SingerGroupColor",
                             "SingerForeignColor", "SingerDoubleColor", "SingerOtherColor"};
    // The index into colours is also the index into page.colours, so the two must keep the same
    // order.
    for (std::size_t i = 0; i < 6; ++i)
        if (field == colours[i]) {
            long long v = 0;
            // 0xFFFFFF is 16777215, the largest red + 256 * green + 65536 * blue. For example,
            // pure blue is 255 * 65536 = 16711680.
            if (!ParseInteger(value, v) || v < 0 || v > 0xFFFFFF)
                throw UsageError(field + " 須為顏色值 0..16777215 (紅 + 256 * 綠 + 65536 * 藍)");
            // The range check keeps v within 16777215, which fits in an int.
            page.colours[i] = static_cast<int>(v);
            return;
        }
    throw UsageError(
        "page report 沒有 '" + field +
        "' 這個欄位; 欄位: IsMainLanguageContinue, IsOtherReportContinue, IsOutputWithPingYing, "
        "IsSingerReportContinue, IsSingerClassifiedByLanguage, IsOutputSpecialDeleteSong, "
        "SingerNameBackground, SingerOutputRowStyle, SongReportLeadFontSize, "
        "SongReportNormalFontSize, SongReportSongNumPerPage, SingerReportLeadFontSize, "
        "SingerReportNormalFontSize, SingerMaleColor, SingerFemaleColor, SingerGroupColor, "
        "SingerForeignColor, SingerDoubleColor, SingerOtherColor");
}

}  // namespace

int ReportPageCommand(const Invocation& inv, ConsolePrompts& prompts, const std::string& action,
                      const std::vector<std::string>& changes) {
    // The page reads and writes setting.ini only; it needs no start-up.
    SystemClock clock;
    Library& lib = CommandLibrary(inv.library, {clock, prompts});
    if (!action.empty()) LockForWriting(inv, prompts, lib);  // a page that changes files
    // Settings are read again from setting.ini, after any lock is taken and before the page is
    // loaded from the library.
    lib.settings() = LoadSettings(lib.Root() / kSettingsName);
    ReportPage page = LoadReportPage(lib);
    if (action.empty()) {
        // The printed key=value pairs come from ReportPageEntries, not from the tables in
        // SetReportField.
        for (const auto& [key, value] : ReportPageEntries(page)) PrintUtf8Line(key + "=" + value);
        return kDone;
    }
    // Defaults skip the page and the changes, which CmdPage keeps empty for this action.
    if (action == "defaults") return ReportPageDefaults(lib) ? kDone : kFailed;
    // All changes are made in memory first; a bad one throws before ApplyReportPage, so nothing is
    // written.
    for (const std::string& change : changes) {
        const auto [field, value] = SplitChange(change);
        SetReportField(page, field, value);
    }
    return ApplyReportPage(lib, page) ? kDone : kFailed;
}

}  // namespace songdisk::cli

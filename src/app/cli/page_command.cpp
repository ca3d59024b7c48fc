// The pages of the settings dialog from the command line: printed as they load, changed field
// by field and applied, or set back to their defaults. Each page is a row of the table below.
#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "app/cli/cli.h"
#include "app/cli/page_commands.h"
#include "app/core/library.h"
#include "app/core/zr_commands.h"
#include "catalogue/settings.h"
#include "platform/clock.h"
#include "text/codec.h"
#include "text/texts.h"

namespace songdisk::cli {
namespace {

// ---- The ZR page ----

std::vector<std::string> ZrPageLines(const zr::ZrPage& page) {
    // A menuTop of -1 stands for the blank choice and prints as an empty value; otherwise it
    // indexes kMenuTopItems.
    const std::string top =
        page.menuTop >= 0 ? std::string(zr::kMenuTopItems[static_cast<std::size_t>(page.menuTop)])
                          : std::string();
    // Every line prints a value in a form SetZrField accepts, so a printed line can be given back
    // to set unchanged.
    return {"ComboBox5=" + top,
            std::string("ZrPinYinIncludeChi=") + YesNo(page.includeChi),
            std::string("ZrPinYinIncludeJpn=") + YesNo(page.includeJpn),
            std::string("ZrPinYinIncludeEng=") + YesNo(page.includeEng),
            "ZrSelectedSongPlayMode=" +
                std::string(zr::kPlayModes[static_cast<std::size_t>(page.playMode)]),
            std::string("CheckBox8=") + YesNo(page.okMode),
            std::string("CheckBox9=") + YesNo(page.randPlay)};
}

// A bad field or value throws UsageError before the page is touched, so a failed change leaves the
// page as it was.
void SetZrField(zr::ZrPage& page, const std::string& field, const std::string& value) {
    if (field == "ComboBox5") {
        // An empty value clears the combo box to -1, the same form that ZrPageLines prints as
        // blank.
        if (value.empty()) {
            page.menuTop = -1;
            return;
        }
        // The value must equal an item's text exactly; the page stores the item's index, not its
        // text.
        for (std::size_t i = 0; i < zr::kMenuTopItems.size(); ++i)
            if (value == zr::kMenuTopItems[i]) {
                page.menuTop = static_cast<int>(i);
                return;
            }
        throw UsageError("ComboBox5 可為 14, 16, 18, 20, 22, 24, 26, 28 或空白, 而非 '" + value +
                         "'");
    }
    if (field == "ZrSelectedSongPlayMode") {
        // shown runs parallel to kPlayModes, so a mode is accepted by its code or by the UTF-8
        // text of its label. kPlayModes must have no more entries than shown.
        const std::array<Txt, 3> shown = {Txt::ZrPlayModeList, Txt::ZrPlayModeReplay,
                                          Txt::ZrPlayModeRandom};
        for (std::size_t i = 0; i < zr::kPlayModes.size(); ++i)
            if (value == zr::kPlayModes[i] || value == TUtf8(shown[i])) {
                page.playMode = static_cast<int>(i);
                return;
            }
        throw UsageError(
            "ZrSelectedSongPlayMode 可為 LIST (順序播放), REPLAY (順序播放(循環)) 或 RANDOM "
            "(隨機播放), 而非 '" +
            value + "'");
    }
    // Pointers to members map each yes/no field name to its bool, so one loop sets any of the five
    // boxes.
    const std::pair<const char*, bool zr::ZrPage::*> boxes[] = {
        {"ZrPinYinIncludeChi", &zr::ZrPage::includeChi},
        {"ZrPinYinIncludeJpn", &zr::ZrPage::includeJpn},
        {"ZrPinYinIncludeEng", &zr::ZrPage::includeEng},
        {"CheckBox8", &zr::ZrPage::okMode},
        {"CheckBox9", &zr::ZrPage::randPlay}};
    for (const auto& [name, member] : boxes)
        if (field == name) {
            page.*member = YesNoArg(field, value);
            return;
        }
    throw UsageError("page zr 沒有 '" + field +
                     "' 這個欄位; 欄位: ComboBox5, ZrPinYinIncludeChi, ZrPinYinIncludeJpn, "
                     "ZrPinYinIncludeEng, ZrSelectedSongPlayMode, CheckBox8, CheckBox9");
}

int ZrPageCommand(const Invocation& inv, ConsolePrompts& prompts, const std::string& action,
                  const std::vector<std::string>& changes) {
    // The page reads and writes setting.ini and the files of 000; it needs no start-up.
    SystemClock clock;
    Library& lib = CommandLibrary(inv.library, {clock, prompts});
    if (!action.empty()) LockForWriting(inv, prompts, lib);  // a page that changes files
    // Settings are read again from setting.ini, after any lock is taken and before the page is
    // loaded from the library.
    lib.settings() = LoadSettings(lib.Root() / kSettingsName);
    zr::ZrPage page = LoadZrPage(lib);
    if (action.empty()) {
        for (const std::string& line : ZrPageLines(page)) PrintUtf8Line(line);
        return kDone;
    }
    // Defaults go straight to ZrPageDefaults and never build a page from changes, which CmdPage
    // keeps empty for this action.
    if (action == "defaults") return ZrPageDefaults(lib) ? kDone : kFailed;
    // Every change is made on the page in memory first. A bad one throws before ApplyZrPage, so
    // the files are written only when all changes are valid.
    for (const std::string& change : changes) {
        const auto [field, value] = SplitChange(change);
        SetZrField(page, field, value);
    }
    return ApplyZrPage(lib, page) ? kDone : kFailed;
}

// ---- The pages ----

constexpr std::array<const char*, 8> kPages = {"basic", "menu-1", "menu-2",  "menu-3",
                                               "zr",    "report", "singers", "cloud"};

// Pairs a page name with its handler; CmdPage looks rows up by name, so the order of kHandlers
// need not follow kPages.
struct PageRow {
    const char* name;
    PageHandler handler;
};
constexpr PageRow kHandlers[] = {{"basic", BasicPageCommand},   {"menu-1", MenuPage1Command},
                                 {"menu-2", MenuPage2Command},  {"menu-3", MenuPage3Command},
                                 {"zr", ZrPageCommand},         {"singers", SingerPageCommand},
                                 {"report", ReportPageCommand}, {"cloud", CloudPageCommand}};

}  // namespace

// Splits at the first "=", so the value may itself hold "=". For example, "Password=a=b" gives
// {"Password", "a=b"}. Text with no "=" becomes the whole field with an empty value.
std::pair<std::string, std::string> SplitChange(const std::string& change) {
    const std::size_t eq = change.find('=');
    if (eq == std::string::npos) return {change, ""};
    return {change.substr(0, eq), change.substr(eq + 1)};
}

// The match is exact and case-sensitive, so "Yes" or "YES" is a usage error.
bool YesNoArg(const std::string& field, const std::string& value) {
    if (value == "yes") return true;
    if (value == "no") return false;
    throw UsageError(field + " 可為 yes 或 no, 而非 '" + value + "'");
}

// Every argument rule is checked before the library directory is looked at, so a usage error is
// reported without touching files.
int CmdPage(const Invocation& inv, ConsolePrompts& prompts) {
    const std::string& name = inv.Arg("NAME");
    const std::string& action = inv.Arg("ACTION");
    const std::vector<std::string>& changes = inv.Values("FIELD=VALUE");
    if (std::find(kPages.begin(), kPages.end(), name) == kPages.end())
        throw UsageError("沒有 " + name + " 這一頁; 頁: " +
                         "basic, menu-1, menu-2, menu-3, zr, report, singers, cloud");
    // Only the singers page also takes learn and import.
    const bool singerAction = name == "singers" && (action == "learn" || action == "import");
    if (!action.empty() && action != "set" && action != "defaults" && !singerAction)
        throw UsageError("沒有 " + action + " 這個動作; 可為 set FIELD=VALUE... 或 defaults" +
                         (name == "singers" ? ", learn, import FILE" : ""));
    // The one FILE for import arrives in changes, which is why import is exempt from the check
    // below.
    if (action == "import" && changes.size() != 1)
        throw UsageError("import 須接一個檔案 FILE, 每行 NAME=LANGUAGE/CLASS");
    if (action == "set" && changes.empty()) throw UsageError("set 須接 FIELD=VALUE...");
    // Only set and import take further arguments; printing, defaults and learn take none.
    if (action != "set" && action != "import" && !changes.empty())
        throw UsageError("FIELD=VALUE 須放在 set 之後: '" + changes.front() + "'");
    // Each set change must contain "=", so handlers can rely on SplitChange splitting a real FIELD
    // from its VALUE.
    if (action == "set")
        for (const std::string& change : changes)
            if (change.find('=') == std::string::npos)
                throw UsageError("'" + change + "' 不是 FIELD=VALUE");
    if (!LibraryDirExists(inv, prompts)) return kFailed;
    for (const PageRow& row : kHandlers)
        if (name == row.name) return row.handler(inv, prompts, action, changes);
    // This is reached only by a name that is in kPages but has no row in kHandlers.
    prompts.ShowError(T(Txt::SettingsPageNotYet) + name);
    return kFailed;
}

}  // namespace songdisk::cli

// songdisk-cli page basic: the page "基本設定(Basic Setup)". Its fields are the keys of the
// section "Basic Setting" that the page's controls store, printed as stored.
#include <array>
#include <string>
#include <vector>

#include "app/cli/page_commands.h"
#include "app/core/library.h"
#include "app/core/settings_commands.h"
#include "app/core/startup.h"
#include "catalogue/catalogue_startup.h"
#include "catalogue/settings.h"
#include "platform/clock.h"
#include "text/codec.h"
#include "text/texts.h"

namespace songdisk::cli {
namespace {

// The items of the choosers SelfDefine1..3 (folder levels), 4 (file name of the folder form)
// and 5..8 (parts of the file form).
std::vector<Txt> ChooserItems(int key) {
    if (key <= 3)
        return {Txt::BasicPieceNone, Txt::FormPieceLanguage, Txt::FormPieceSingerClass,
                Txt::FormPieceSinger};
    if (key == 4)
        return {Txt::FormPartName, Txt::FormPartSingerUnderscoreName, Txt::FormPartSingerDashName,
                Txt::FormPartNameUnderscoreSinger, Txt::FormPartNameDashSinger};
    return {Txt::BasicPieceNone, Txt::FormPieceLanguage, Txt::FormPieceGender, Txt::FormPieceSinger,
            Txt::FormPieceName};
}

std::vector<std::string> BasicPageLines(const BasicPage& page) {
    std::vector<std::string> lines = {
        "Language=" + std::to_string(page.language), "PingYing=" + std::to_string(page.pingYing),
        "SongNameFormat=" + std::to_string(CodeFromFormatItem(page.formatItem))};
    for (int k = 0; k < 8; ++k)
        lines.push_back("SelfDefine" + std::to_string(k + 1) + "=" +
                        std::to_string(page.selfDefine[static_cast<std::size_t>(k)]));
    lines.push_back("DefaultSongVolumn=" + std::to_string(page.defaultSongVolumn));
    lines.push_back(std::string("IsSameSongNameBeSameSong=") + YesNo(page.sameNameIsSameSong));
    lines.push_back(std::string("IsBatchAddIncludeWarningSong=") +
                    YesNo(!page.excludeWarningSongs));
    return lines;
}

// A whole number from first to last, or a usage error naming the field and its values.
int NumberArg(const std::string& field, const std::string& value, int first, int last,
              const std::string& values) {
    try {
        std::size_t used = 0;
        const int n = std::stoi(value, &used);
        if (used == value.size() && n >= first && n <= last) return n;
    } catch (const std::exception&) {
    }
    throw UsageError(field + " 可為 " + values + ", 而非 '" + value + "'");
}

void SetBasicField(BasicPage& page, const std::string& field, const std::string& value) {
    if (field == "Language") {
        page.language = NumberArg(field, value, 0, 1, "0 (繁體中文) or 1 (英文)");
    } else if (field == "PingYing") {
        page.pingYing = NumberArg(field, value, 0, 2, "0 (注音), 1 (QJ拼音法) or 2 (漢語拼音)");
    } else if (field == "SongNameFormat") {
        page.formatItem = FormatItemFromCode(NumberArg(field, value, 0, 8, "a format 0-8"));
    } else if (field == "DefaultSongVolumn") {
        page.defaultSongVolumn = NumberArg(field, value, -1, 15, "-1 (none), 0 (空白) or 1-15");
    } else if (field.rfind("SelfDefine", 0) == 0 && field.size() == 11 && field[10] >= '1' &&
               field[10] <= '8') {
        const int key = field[10] - '0';
        const std::vector<Txt> items = ChooserItems(key);
        int& slot = page.selfDefine[static_cast<std::size_t>(key - 1)];
        std::string names = "-1 (none)";
        for (std::size_t i = 0; i < items.size(); ++i) {
            names += ", " + std::to_string(i) + " (" + TUtf8(items[i]) + ")";
            if (value == TUtf8(items[i])) {
                slot = static_cast<int>(i);
                return;
            }
        }
        slot = NumberArg(field, value, -1, static_cast<int>(items.size()) - 1, names);
    } else if (field == "IsSameSongNameBeSameSong") {
        page.sameNameIsSameSong = YesNoArg(field, value);
    } else if (field == "IsBatchAddIncludeWarningSong") {
        page.excludeWarningSongs = !YesNoArg(field, value);
    } else {
        throw UsageError("page basic 沒有 '" + field +
                         "' 這個欄位; 欄位: Language, PingYing, SongNameFormat, SelfDefine1 .. "
                         "SelfDefine8, DefaultSongVolumn, IsSameSongNameBeSameSong, "
                         "IsBatchAddIncludeWarningSong");
    }
}

}  // namespace

int BasicPageCommand(const Invocation& inv, ConsolePrompts& prompts, const std::string& action,
                     const std::vector<std::string>& changes) {
    // The page reads and writes setting.ini only; it needs no start-up.
    SystemClock clock;
    Library& lib = CommandLibrary(inv.library, {clock, prompts});
    if (!action.empty()) LockForWriting(inv, prompts, lib);  // a page that changes files
    lib.settings() = LoadSettings(lib.Root() / kSettingsName);
    BasicPage page = LoadBasicPage(lib);
    if (action.empty()) {
        for (const std::string& line : BasicPageLines(page)) PrintUtf8Line(line);
        return kDone;
    }
    const int pingYingBefore = lib.settings().pingYing;
    bool applied = false;
    if (action == "defaults") {
        applied = BasicPageDefaults(lib).Succeeded();
    } else {
        for (const std::string& change : changes) {
            const auto [field, value] = SplitChange(change);
            SetBasicField(page, field, value);
        }
        applied = ApplyBasicPage(lib, page).Succeeded();
    }
    if (!applied) return kFailed;
    // A new phonetic method rebuilds the phonetic lists at once, as the dialog does: the
    // start-up writes every list of the catalogue under the method now stored.
    if (LoadSettings(lib.Root() / kSettingsName).pingYing != pingYingBefore &&
        CatalogueFound(lib.catalogue()))
        return OpenForCommand(inv, prompts, lib) ? kDone : kFailed;
    return kDone;
}

}  // namespace songdisk::cli

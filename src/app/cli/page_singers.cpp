// songdisk-cli page singers: the page "歌手資料庫", the singer lines of singer.bin. Printed one
// singer a line (name, language, class, tab-separated); "set NAME=LANGUAGE/CLASS" is the
// page's "<==   新增" (asking before it replaces a singer of that name) and "set NAME=" its
// "刪除  ==>" on the first row of that name. Every change is written at once, as on the page.
#include <optional>
#include <string>
#include <vector>

#include "app/cli/arguments.h"
#include "app/cli/page_commands.h"
#include "app/core/library.h"
#include "intake/singer_rows.h"
#include "platform/clock.h"
#include "platform/files.h"
#include "text/big5.h"
#include "text/codec.h"
#include "text/counts.h"
#include "text/texts.h"

namespace songdisk::cli {
namespace {

std::optional<std::size_t> RowNamed(const std::vector<SingerRow>& rows, std::string_view name) {
    const std::string lower = LowerBig5(TrimBlanks(name));
    for (std::size_t i = 0; i < rows.size(); ++i)
        if (LowerBig5(rows[i].name) == lower) return i;
    return std::nullopt;
}

}  // namespace

int SingerPageCommand(const Invocation& inv, ConsolePrompts& prompts, const std::string& action,
                      const std::vector<std::string>& changes) {
    if (action == "defaults")
        throw UsageError(
            "page singers 沒有回復預設值; 可為 set NAME=LANGUAGE/CLASS 或 NAME=, learn, import "
            "FILE");
    // The page reads and writes singer.bin only; it needs no start-up, but learning reads the
    // catalogue.
    SystemClock clock;
    Library& lib = CommandLibrary(inv.library, {clock, prompts});
    if (!action.empty() && action != "learn")
        LockForWriting(inv, prompts, lib);  // a page that changes files
    if (action == "learn" && !OpenForCommand(inv, prompts, lib)) return kFailed;
    auto rows = ReadSingerRows(lib.Root(), prompts);
    if (!rows) return kFailed;
    if (action.empty()) {
        for (const SingerRow& row : *rows)
            PrintLine(row.name + "\t" + row.language + "\t" + row.singerClass);
        return kDone;
    }
    bool written = false;
    const SingerRowsWriter write = [&](const std::vector<SingerRow>& changed) {
        written = WriteSingerRows(lib.Root(), changed, prompts);
        return written;
    };
    if (action == "learn") {
        LearnSingerRows(*rows, lib.allSong(), prompts, write);
        return prompts.errorShown() ? kFailed : kDone;
    }
    if (action == "import") {
        const std::filesystem::path file = BrowserPath(changes.front());
        const std::optional<std::string> bytes = ReadFile(file);
        if (!bytes) {
            prompts.ShowError(T(Txt::CannotReadFile) + PathText(file));
            return kFailed;
        }
        ImportSingerRows(*rows, *bytes, prompts, write);
        return written ? kDone : kFailed;
    }
    for (const std::string& change : changes) {
        const auto [nameArg, value] = SplitChange(change);
        const auto name = ArgToBig5(nameArg, prompts);
        const auto choice = ArgToBig5(value, prompts);
        if (!name || !choice) return kFailed;
        written = false;
        if (choice->empty()) {
            const auto row = RowNamed(*rows, *name);
            if (!row) {
                prompts.ShowError(T(Txt::SingerNotInDatabase) + TrimBlanks(*name));
                return kFailed;
            }
            DeleteSingerRow(*rows, row, prompts, write);
        } else {
            const std::size_t slash = value.find('/');
            if (slash == std::string::npos)
                throw UsageError("'" + change + "' 不是 NAME=LANGUAGE/CLASS (刪除為 NAME=)");
            // The names and codes that set takes for a song's two classes; an empty one is the
            // page's own refusal.
            const std::string language = value.substr(0, slash);
            const std::string singerClass = value.substr(slash + 1);
            const std::string languageName =
                language.empty() ? "" : SongClassName(SongClassArg(language, "LANGUAGE"));
            const std::string className =
                singerClass.empty() ? "" : SingerClassName(SingerClassArg(singerClass, "CLASS"));
            AddSingerRow(*rows, *name, languageName, className, prompts, write);
        }
        // A change refused (by a check or a No) or not written ends the command.
        if (!written) return kFailed;
    }
    return kDone;
}

}  // namespace songdisk::cli

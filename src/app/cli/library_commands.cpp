#include <string>

#include "app/cli/cli.h"
#include "app/core/shutdown.h"
#include "app/core/startup.h"
#include "app/core/library.h"
#include "catalogue/settings.h"
#include "platform/clock.h"
#include "text/big5.h"
#include "text/counts.h"
#include "text/texts.h"
#include "ui/core/grid_view.h"

namespace songdisk::cli {
namespace {

// The 19 grid cells of a row, each without trailing blanks, tab-separated: always 19 fields.
std::string SongLine(const SongRow& row, bool display) {
    std::string line;
    for (std::size_t c = 0; c < kGridColumns; ++c) {
        if (c) line += '\t';
        line += TrimRightBlanks(display ? DisplayCell(row, static_cast<int>(c)) : row[c]);
    }
    return line;
}

}  // namespace

bool OpenForCommand(const Invocation& inv, Prompts& prompts, Library& lib) {
    if (!OpenLibrary(lib)) return false;
    if (inv.format) lib.settings().songNameFormat = *inv.format;
    return true;
}

int CmdOpen(const Invocation& inv, Prompts& prompts) {
    if (!inv.args.empty()) return Usage("open takes no arguments");
    SystemClock clock;
    Library lib(inv.library, {clock, prompts});
    if (!OpenForCommand(inv, prompts, lib)) return kFailed;
    PrintLine("songs: " + std::to_string(lib.allSong().size()));
    PrintLine("singers: " + std::to_string(SingerEntryCount(lib.lists())));
    return kDone;
}

int CmdClose(const Invocation& inv, Prompts& prompts) {
    if (!inv.args.empty()) return Usage("close takes no arguments");
    SystemClock clock;
    Library lib(inv.library, {clock, prompts});
    if (!OpenForCommand(inv, prompts, lib)) return kFailed;
    CloseLibrary(lib);
    return kDone;
}

int CmdList(const Invocation& inv, Prompts& prompts) {
    GridFilter filter;
    bool display = false;
    bool range = false;
    std::string first, last;
    struct Sort {
        SortKey key;
        int state;
    };
    std::vector<Sort> sorts;
    const auto& a = inv.args;
    for (std::size_t i = 0; i < a.size(); ++i) {
        const std::string& o = a[i];
        auto next = [&](const char* what) -> const std::string* {
            if (i + 1 >= a.size()) return nullptr;
            (void)what;
            return &a[++i];
        };
        long long n = 0;
        if (o == "--new")
            filter.newOnly = true;
        else if (o == "--special-deleted")
            filter.specialDeletedOnly = true;
        else if (o == "--selected")
            filter.selectedOnly = true;
        else if (o == "--hide-special-deleted")
            filter.hideSpecialDeleted = true;
        else if (o == "--display")
            display = true;
        else if (o == "--search") {
            const std::string* v = next("TEXT");
            if (!v) return Usage("--search needs a text");
            auto big5 = ArgToBig5(*v, prompts);
            if (!big5) return kFailed;
            filter.searchText = *big5;
        } else if (o == "--class") {
            const std::string* v = next("CODE");
            if (!v || !ParseInteger(*v, n) || n < 1 || n > 9)
                return Usage("--class needs a song class code 1-9");
            filter.songClass = static_cast<int>(n);
        } else if (o == "--favourite") {
            const std::string* v = next("N");
            if (!v || !ParseInteger(*v, n) || n < 0 || n > 4)
                return Usage("--favourite needs a number 0-4");
            filter.favourite = static_cast<int>(n);
        } else if (o == "--range") {
            if (i + 2 >= a.size()) return Usage("--range needs FIRST and LAST");
            range = true;
            first = a[++i];
            last = a[++i];
        } else if (o == "--sort") {
            const std::string* v = next("KEY:STATE");
            if (!v) return Usage("--sort needs KEY:STATE");
            const auto colon = v->find(':');
            const std::string key = v->substr(0, colon);
            Sort s{SortKey::Name, 0};
            if (key == "name")
                s.key = SortKey::Name;
            else if (key == "singer")
                s.key = SortKey::Singer;
            else if (key == "class")
                s.key = SortKey::Class;
            else
                return Usage("unknown sort key " + key);
            if (colon == std::string::npos || !ParseInteger(v->substr(colon + 1), n) || n < 0 ||
                n > 2)
                return Usage("sort state must be 0, 1 or 2");
            s.state = static_cast<int>(n);
            sorts.push_back(s);
        } else {
            return Usage("unknown list option " + o);
        }
    }
    SystemClock clock;
    Library lib(inv.library, {clock, prompts});
    if (!OpenForCommand(inv, prompts, lib)) return kFailed;
    GridView grid;
    if (range)
        ShowNumberRange(grid, lib.allSong(), first, last);
    else
        ApplyFilter(grid, lib.allSong(), filter);
    // Each key is pressed until it reaches its state, as in the grid.
    for (const Sort& s : sorts)
        while (!grid.visibleRows.empty() &&
               grid.sortState[static_cast<std::size_t>(s.key)] != s.state)
            PressSortKey(grid, lib.allSong(), lib.collator(), s.key);
    for (int row : grid.visibleRows)
        PrintLine(SongLine(lib.allSong()[static_cast<std::size_t>(row)], display));
    return kDone;
}

int CmdSettings(const Invocation& inv, Prompts& prompts) {
    (void)prompts;
    if (!inv.args.empty()) return Usage("settings takes no arguments");
    Settings settings = LoadSettings(inv.library / kSettingsName);
    if (inv.format) settings.songNameFormat = *inv.format;
    for (const std::string& line : SettingsListing(settings)) PrintLine(line);
    return kDone;
}

int CmdSingers(const Invocation& inv, Prompts& prompts) {
    if (!inv.args.empty()) return Usage("singers takes no arguments");
    SystemClock clock;
    Library lib(inv.library, {clock, prompts});
    if (!OpenForCommand(inv, prompts, lib)) return kFailed;
    for (const std::string& entry : lib.singerPicker().Entries()) PrintLine(entry);
    return kDone;
}

}  // namespace songdisk::cli

/*
 * Implements the catalogue commands open, close, list, settings and singers. Each creates the
 * library through CommandLibrary, opens it with OpenForCommand at the access it needs, and prints
 * lines to stdout: counts, settings lines, singer entries or grid rows. list reads all its options
 * into ListArgs before touching the library, fills a GridView from a number range or a filter,
 * replays the requested sorts, then prints rows as tab lines or JSON objects in UTF-8. The plain
 * stored-form listing is rendered in two halves, one of them on a second thread.
 */
#include <string>

#include "app/cli/arguments.h"
#include "app/cli/cli.h"
#include "app/cli/json.h"
#include "app/core/library.h"
#include "app/core/shutdown.h"
#include "app/core/startup.h"
#include "catalogue/settings.h"
#include "intake/singer_picker.h"
#include "platform/beside.h"
#include "platform/clock.h"
#include "text/big5.h"
#include "text/codec.h"
#include "text/counts.h"
#include "text/texts.h"
#include "ui/core/grid_view.h"

namespace songdisk::cli {
namespace {

// The 19 grid cells of a row, each without trailing blanks, in UTF-8.
std::vector<std::string> SongCells(SongRowView row, bool display) {
    // With display the shown form from DisplayCell is taken, otherwise the stored cell row[c];
    // either way each cell is trimmed and converted from Big5.
    std::vector<std::string> cells;
    for (int c = 0; c < static_cast<int>(kGridColumns); ++c)
        cells.push_back(Utf8FromBig5(TrimRightBlanks(display ? DisplayCell(row, c) : row[c])));
    return cells;
}

// The cells tab-separated: always 19 fields.
std::string TabLine(const std::vector<std::string>& cells) {
    std::string line;
    // The tab goes before every field but the first, and an empty cell still yields its field, so
    // the count of fields always equals the count of cells.
    for (std::size_t c = 0; c < cells.size(); ++c) line += (c ? "\t" : "") + cells[c];
    return line;
}

// The cells as a JSON object keyed by the grid headers.
std::string JsonLine(const std::vector<std::string>& cells) {
    std::vector<std::pair<std::string, std::string>> members;
    // Keys come from ColumnHeader in column order, and JsonObject keeps that order in its output.
    for (std::size_t c = 0; c < cells.size(); ++c)
        members.emplace_back(ColumnHeader(static_cast<int>(c)), cells[c]);
    return JsonObject(members);
}

struct ListArgs {
    GridFilter filter;
    std::optional<std::pair<std::string, std::string>> range;  // FIRST and LAST, padded
    std::vector<SortArg> sorts;
    bool display = false, header = false, json = false;
};

// The options of "list"; nothing after a message when the search text cannot be held in Big5.
std::optional<ListArgs> ReadListArgs(const Invocation& inv, ConsolePrompts& prompts) {
    ListArgs a;
    a.filter.newOnly = inv.Flag("--new");
    a.filter.specialDeletedOnly = inv.Flag("--special-deleted");
    a.filter.selectedOnly = inv.Flag("--selected");
    a.filter.hideSpecialDeleted = inv.Flag("--hide-special-deleted");
    a.display = inv.Flag("--display");
    a.header = inv.Flag("--header");
    a.json = inv.Flag("--json");
    // Checked before the library is opened, so a conflicting command line stops with a usage error
    // and no catalogue access.
    if (a.header && a.json)
        throw UsageError("--header 與 --json 不能同時使用: JSON 的每行已有欄位名稱");
    if (auto c = inv.Option("--class")) a.filter.songClass = SongClassArg(*c, "--class");
    if (auto f = inv.Option("--favourite")) a.filter.favourite = NumberArg(*f, 0, 4, "--favourite");
    // --range is read as two values, FIRST then LAST, each checked as a song number.
    if (const auto& r = inv.Values("--range"); !r.empty())
        a.range.emplace(SongNumberArg(r[0], "FIRST of --range"),
                        SongNumberArg(r[1], "LAST of --range"));
    // The sorts are kept in the order given on the command line; the loop in CmdList applies them
    // in that order.
    for (const std::string& s : inv.Values("--sort")) a.sorts.push_back(SortKeyArg(s));
    // The search text is converted last; on failure ArgToBig5 has already shown the message, so
    // the caller only returns kFailed.
    if (auto text = inv.Option("--search")) {
        auto big5 = ArgToBig5(*text, prompts);
        if (!big5) return std::nullopt;
        a.filter.searchText = *big5;
    }
    return a;
}

}  // namespace

int CmdOpen(const Invocation& inv, ConsolePrompts& prompts) {
    SystemClock clock;
    Library& lib = CommandLibrary(inv.library, {clock, prompts});
    if (!OpenForCommand(inv, prompts, lib)) return kFailed;
    PrintLine("songs: " + std::to_string(lib.allSong().size()));
    PrintLine("singers: " + std::to_string(SingerEntryCount(lib.lists())));
    return kDone;
}

int CmdClose(const Invocation& inv, ConsolePrompts& prompts) {
    SystemClock clock;
    Library& lib = CommandLibrary(inv.library, {clock, prompts});
    if (!OpenForCommand(inv, prompts, lib)) return kFailed;
    CloseLibrary(lib);
    return kDone;
}

int CmdList(const Invocation& inv, ConsolePrompts& prompts) {
    // All options are read before the library is created, so usage errors and text that cannot be
    // held in Big5 end the command before any file is read.
    const std::optional<ListArgs> a = ReadListArgs(inv, prompts);
    if (!a) return kFailed;

    SystemClock clock;
    Library& lib = CommandLibrary(inv.library, {clock, prompts});
    if (!OpenForCommand(inv, prompts, lib, Access::LooksAtRows)) return kFailed;
    GridView grid;
    // A range takes precedence: when --range is given, the filter options are not applied at all.
    if (a->range)
        ShowNumberRange(grid, lib.allSong(), a->range->first, a->range->second);
    else
        ApplyFilter(grid, lib.allSong(), a->filter);
    // Each key as if pressed in the grid until it reaches its state. A sort's order does not
    // depend on the order it starts from, so the presses before the last are skipped.
    for (const SortArg& s : a->sorts) {
        int& state = grid.sortState[static_cast<std::size_t>(s.key)];
        // A key already in its requested state is skipped, and the state is stored after sorting,
        // so repeating the same key and state sorts only once; an empty grid is never sorted.
        if (grid.visibleRows.empty() || state == s.state) continue;
        SortVisibleRows(grid, lib.allSong(), lib.collator(), s.key, s.state);
        state = s.state;
    }

    // The header line is tab-separated; with --json it is never printed because ReadListArgs
    // rejects the combination.
    if (a->header) {
        std::vector<std::string> headers;
        for (std::size_t c = 0; c < kGridColumns; ++c)
            headers.push_back(ColumnHeader(static_cast<int>(c)));
        PrintUtf8Line(TabLine(headers));
    }
    // JSON and display forms go row by row through SongCells; the faster path below handles only
    // the stored forms.
    if (a->json || a->display) {
        for (int row : grid.visibleRows) {
            const auto cells = SongCells(lib.allSong()[static_cast<std::size_t>(row)], a->display);
            PrintUtf8Line(a->json ? JsonLine(cells) : TabLine(cells));
        }
        return kDone;
    }
    // The stored forms, the most common listing: the lines into a Big5 buffer, converted and
    // written at once (tabs and line ends are the same in both). The second half of the rows
    // is made on a second thread meanwhile.
    const SongTable& songs = lib.allSong();
    const std::vector<int>& rows = grid.visibleRows;
    // The lambda captures songs and rows by reference; both stay alive because secondHalf.get() is
    // called before the function returns.
    auto render = [&songs, &rows](std::size_t from, std::size_t to) {
        std::string big5;
        // About 100 bytes per row are reserved as an estimate; longer rows only make the string
        // grow.
        big5.reserve((to - from) * 100);
        for (std::size_t i = from; i < to; ++i) {
            const auto row = static_cast<std::size_t>(rows[i]);
            for (int c = 0; c < static_cast<int>(kGridColumns); ++c) {
                if (c) big5 += '\t';
                const std::string_view cell = songs.Cell(row, c);
                // Each cell is cut to its length without trailing blanks, matching what
                // TrimRightBlanks does on the other path.
                big5.append(cell.substr(0, TrimmedRightLength(cell)));
            }
            big5 += '\n';
        }
        return Utf8FromBig5(big5);
    };
    // With 5 rows half is 2: this thread renders rows 0 and 1 while the second renders rows 2 to
    // 4; with 0 rows both halves are empty strings.
    const std::size_t half = rows.size() / 2;
    auto secondHalf = StartBeside(render, half, rows.size());
    const std::string first = render(0, half);
    // The first half is written before waiting for the second, and the second is written after it,
    // so the rows keep their grid order.
    std::fwrite(first.data(), 1, first.size(), stdout);
    const std::string second = secondHalf.get();
    std::fwrite(second.data(), 1, second.size(), stdout);
    return kDone;
}

int CmdSettings(const Invocation& inv, ConsolePrompts& prompts) {
    if (!LibraryDirExists(inv, prompts)) return kFailed;
    // Settings are loaded straight from the settings file without opening the library; a --format
    // value changes only what is printed here.
    Settings settings = LoadSettings(inv.library / kSettingsName);
    if (inv.format) settings.songNameFormat = *inv.format;
    for (const std::string& line : SettingsListing(settings)) PrintLine(line);
    return kDone;
}

int CmdSingers(const Invocation& inv, ConsolePrompts& prompts) {
    const bool json = inv.Flag("--json");
    const bool display = inv.Flag("--display");
    if (display && !json)
        throw UsageError("--display 須與 --json 一起使用; 沒有 --json 時, 歌手依選單的樣子顯示");

    SystemClock clock;
    Library& lib = CommandLibrary(inv.library, {clock, prompts});
    if (!OpenForCommand(inv, prompts, lib, Access::Looks)) return kFailed;
    // Without --json each entry is printed as the picker's menu holds it, converted from Big5 by
    // PrintLine.
    if (!json) {
        for (const std::string& entry : lib.singerPicker().Entries()) PrintLine(entry);
        return kDone;
    }
    lib.singerPicker().ForEach([&](const SingerPicker::Entry& entry) {
        const PickedSinger s = PickSinger(entry);
        // With --display a class code is printed as its name from the given lookup function,
        // otherwise as its number.
        const auto shown = [display](int code, const std::string& (*name)(int)) {
            return display ? Utf8FromBig5(name(code)) : std::to_string(code);
        };
        PrintUtf8Line(
            JsonObject({{ColumnHeader(SingerName), Utf8FromBig5(s.name)},
                        {ColumnHeader(SingerClass), shown(s.singerClass, SingerClassName)},
                        {ColumnHeader(SongClass), shown(s.songClass, SongClassName)}}));
    });
    return kDone;
}

}  // namespace songdisk::cli

/*
 * Runs the command-line edits: setting one cell of a song, toggling a mark, and clearing or
 * inverting the selection. Arguments are checked first, with UsageError thrown for a column that
 * is not a mark or for an unknown select action. The library is then opened for the command, and
 * set and toggle check that the song exists. The outcomes of set and select pass through
 * RefusalFails before they become an exit code.
 */
#include "app/cli/arguments.h"
#include "app/cli/cli.h"
#include "app/core/grid_commands.h"
#include "app/core/library.h"
#include "catalogue/song_table.h"
#include "platform/clock.h"
#include "text/codec.h"
#include "ui/core/grid_view.h"

namespace songdisk::cli {

int CmdSet(const Invocation& inv, ConsolePrompts& prompts) {
    const std::string number = SongNumberArg(inv.Arg("NUMBER"));
    const int column = ColumnArg(inv.Arg("COLUMN"));
    // The value is checked against the column and converted to Big5 before the library is opened;
    // a failed conversion ends with kFailed.
    auto value = ArgToBig5(SetValueArg(column, inv.Arg("VALUE")), prompts);
    if (!value) return kFailed;

    SystemClock clock;
    Library& lib = CommandLibrary(inv.library, {clock, prompts});
    if (!OpenForCommand(inv, prompts, lib)) return kFailed;
    if (!SongExists(lib, number, prompts)) return kFailed;
    GridView grid;
    // Text columns are written directly; every other column goes through EditChoice with a fresh
    // GridView.
    const Outcome r = IsTextColumn(column) ? EditText(lib, number, column, *value)
                                           : EditChoice(lib, grid, number, column, *value);
    return ExitOfOutcome(RefusalFails(r));
}

int CmdToggle(const Invocation& inv, ConsolePrompts& prompts) {
    const std::string number = SongNumberArg(inv.Arg("NUMBER"));
    const int column = ColumnArg(inv.Arg("COLUMN"));
    if (!IsToggleColumn(column))
        throw UsageError("欄位 " + inv.Arg("COLUMN") +
                         " 不是標示; 標示: " + ColumnList(IsToggleColumn));

    SystemClock clock;
    Library& lib = CommandLibrary(inv.library, {clock, prompts});
    if (!OpenForCommand(inv, prompts, lib)) return kFailed;
    if (!SongExists(lib, number, prompts)) return kFailed;
    if (!ToggleMark(lib, number, column)) return kFailed;
    // The operator is told that the delete mark does not outlast this command, and that
    // delete-marked is the way to delete.
    if (column == DeleteMark)
        prompts.ShowInfo(Big5Literal(
            "the mark 刪 lives in memory only and ends with this command; to delete marked "
            "songs give their numbers to delete-marked NUMBER..."));
    return kDone;
}

int CmdSelect(const Invocation& inv, ConsolePrompts& prompts) {
    const std::string& action = inv.Arg("ACTION");
    if (action != "clear" && action != "invert")
        throw UsageError("沒有 " + action + " 這個動作; select 可為 clear 或 invert");

    SystemClock clock;
    Library& lib = CommandLibrary(inv.library, {clock, prompts});
    if (!OpenForCommand(inv, prompts, lib)) return kFailed;
    const Outcome r = action == "clear" ? ClearSelection(lib) : InvertSelection(lib);
    return ExitOfOutcome(RefusalFails(r));
}

}  // namespace songdisk::cli

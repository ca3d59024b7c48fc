#include "app/cli/cli.h"
#include "app/core/library.h"
#include "platform/clock.h"
#include "app/core/grid_commands.h"
#include "ui/core/grid_view.h"

namespace songdisk::cli {
namespace {

// The column named by a header or a number, or -1 after a usage message.
int ColumnArg(const std::string& arg, Prompts& prompts) {
    auto big5 = ArgToBig5(arg, prompts);
    if (!big5) return -1;
    return GridColumnOf(*big5);
}

}  // namespace

int CmdSet(const Invocation& inv, Prompts& prompts) {
    if (inv.args.size() != 3) return Usage("set takes NUMBER COLUMN VALUE");
    const int column = ColumnArg(inv.args[1], prompts);
    if (column < 0) return Usage("unknown column " + inv.args[1]);
    if (!IsTextColumn(column) && !IsChoiceColumn(column))
        return Usage("column " + inv.args[1] + " cannot be edited; marks are toggled");
    auto value = ArgToBig5(inv.args[2], prompts);
    if (!value) return kFailed;
    SystemClock clock;
    Library lib(inv.library, {clock, prompts});
    if (!OpenForCommand(inv, prompts, lib)) return kFailed;
    GridView grid;
    const Outcome r = IsTextColumn(column) ? EditText(lib, inv.args[0], column, *value)
                                           : EditChoice(lib, grid, inv.args[0], column, *value);
    return r ? kDone : kFailed;
}

int CmdToggle(const Invocation& inv, Prompts& prompts) {
    if (inv.args.size() != 2) return Usage("toggle takes NUMBER COLUMN");
    const int column = ColumnArg(inv.args[1], prompts);
    if (column < 0 || !IsToggleColumn(column))
        return Usage("column " + inv.args[1] + " is not a mark that can be toggled");
    SystemClock clock;
    Library lib(inv.library, {clock, prompts});
    if (!OpenForCommand(inv, prompts, lib)) return kFailed;
    return ToggleMark(lib, inv.args[0], column) ? kDone : kFailed;
}

int CmdSelect(const Invocation& inv, Prompts& prompts) {
    if (inv.args.size() != 1 || (inv.args[0] != "clear" && inv.args[0] != "invert"))
        return Usage("select takes clear or invert");
    SystemClock clock;
    Library lib(inv.library, {clock, prompts});
    if (!OpenForCommand(inv, prompts, lib)) return kFailed;
    const Outcome r = inv.args[0] == "clear" ? ClearSelectButton(lib) : AntiSelectButton(lib);
    return r ? kDone : kFailed;
}

}  // namespace songdisk::cli

// The bulk commands of the tools menu and the two exports.
#include <string>

#include "app/cli/cli.h"
#include "app/core/export_commands.h"
#include "app/core/library.h"
#include "app/core/maintenance_commands.h"
#include "ui/core/grid_view.h"

namespace songdisk::cli {
namespace {

namespace fs = std::filesystem;

// A number of the range dialog: what its field takes, digits only and at most five.
std::string RangeFieldArg(const std::string& text, const char* which) {
    if (text.size() > 5 || text.find_first_not_of("0123456789") != std::string::npos)
        throw UsageError(std::string(which) + " 須為 1 到 5 位數字, 與範圍對話框相同");
    return text;
}

}  // namespace

int CmdClearNew(const Invocation& inv, ConsolePrompts& prompts) {
    return RunOnLibrary(inv, prompts, [](Library& lib) {
        GridFilter filter;
        return ClearNewSongMarks(lib, filter);
    });
}
int CmdClearPriority(const Invocation& inv, ConsolePrompts& prompts) {
    return RunOnLibrary(inv, prompts, ClearSingerPriorities);
}
int CmdRegenPhonetic(const Invocation& inv, ConsolePrompts& prompts) {
    return RunOnLibrary(inv, prompts, RegeneratePhonetic);
}
int CmdRegenStrokes(const Invocation& inv, ConsolePrompts& prompts) {
    return RunOnLibrary(inv, prompts, RegenerateStrokes);
}
int CmdRejudgeDuets(const Invocation& inv, ConsolePrompts& prompts) {
    return RunOnLibrary(inv, prompts, RejudgeDuets);
}
int CmdResetVolume(const Invocation& inv, ConsolePrompts& prompts) {
    return RunOnLibrary(inv, prompts, ResetAllVolumes);
}
int CmdClearRanking(const Invocation& inv, ConsolePrompts& prompts) {
    return RunOnLibrary(inv, prompts, ClearRequestRanking);
}

int CmdExportNew(const Invocation& inv, ConsolePrompts& prompts) {
    const fs::path file = BrowserPath(inv.Arg("FILE"));
    return RunOnLibrary(inv, prompts, [&](Library& lib) { return ExportNewSongs(lib, file); });
}

int CmdExportRange(const Invocation& inv, ConsolePrompts& prompts) {
    const std::string first = RangeFieldArg(inv.Arg("FIRST"), "FIRST");
    const std::string last = RangeFieldArg(inv.Arg("LAST"), "LAST");
    // The directory given stands for the one the operator picks in the folder chooser.
    prompts.SetFolder(BrowserPath(inv.Arg("DIR")));
    return RunOnLibrary(inv, prompts,
                        [&](Library& lib) { return ExportSongRange(lib, first, last); });
}

}  // namespace songdisk::cli

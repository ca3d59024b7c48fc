// Deleting, specially deleting and replacing songs; reorganising the library disk and the
// folder-form library.
#include <string>
#include <vector>

#include "app/cli/arguments.h"
#include "app/cli/cli.h"
#include "app/core/delete_commands.h"
#include "app/core/library.h"
#include "app/core/reorganise_commands.h"
#include "app/core/song_operations.h"
#include "platform/clock.h"

namespace songdisk::cli {
namespace {

namespace fs = std::filesystem;

// 0 done (or declined at a question), 4 part of a batch done, 1 otherwise.
int ExitOf(const Outcome& r) {
    switch (r.status) {
        case Status::Done:
        case Status::Unchanged:
            return kDone;
        case Status::Partial:
            return kPartlyDone;
        case Status::Refused:
            return r.message.empty() ? kDone : kFailed;
        case Status::Failed:
            return kFailed;
    }
    return kFailed;
}

// Opens the library, checks the songs named, and runs the command on it.
template <class Command>
int RunOnSongs(const Invocation& inv, ConsolePrompts& prompts,
               const std::vector<std::string>& numbers, Command command) {
    SystemClock clock;
    Library& lib = CommandLibrary(inv.library, {clock, prompts});
    if (!OpenForCommand(inv, prompts, lib)) return kFailed;
    for (const std::string& number : numbers)
        if (!SongExists(lib, number, prompts)) return kFailed;
    return ExitOf(command(lib));
}

}  // namespace

int CmdDelete(const Invocation& inv, ConsolePrompts& prompts) {
    const std::string number = SongNumberArg(inv.Arg("NUMBER"));
    return RunOnSongs(inv, prompts, {number},
                      [&](Library& lib) { return DeleteButton(lib, number); });
}

int CmdDeleteMarked(const Invocation& inv, ConsolePrompts& prompts) {
    std::vector<std::string> numbers;
    for (const std::string& arg : inv.Values("NUMBER")) numbers.push_back(SongNumberArg(arg));
    return RunOnSongs(inv, prompts, numbers, [&](Library& lib) {
        for (const std::string& number : numbers)
            SetDeleteMark(lib, static_cast<std::size_t>(lib.allSong().FindRowByNumber(number)),
                          true);
        return DeleteMarkedButton(lib);
    });
}

int CmdSpecialDelete(const Invocation& inv, ConsolePrompts& prompts) {
    const std::string number = SongNumberArg(inv.Arg("NUMBER"));
    return RunOnSongs(inv, prompts, {number},
                      [&](Library& lib) { return SpecialDeleteButton(lib, number); });
}

int CmdReplace(const Invocation& inv, ConsolePrompts& prompts) {
    const std::string number = SongNumberArg(inv.Arg("NUMBER"));
    const fs::path file = BrowserPath(inv.Arg("FILE"));
    return RunOnSongs(inv, prompts, {number},
                      [&](Library& lib) { return ReplaceButton(lib, {file}, number); });
}

int CmdReorganise(const Invocation& inv, ConsolePrompts& prompts) {
    // The directory given stands for the one the operator picks in the folder chooser.
    prompts.SetFolder(BrowserPath(inv.Arg("DIR")));
    return RunOnSongs(inv, prompts, {}, [](Library& lib) { return ReorganiseCommand(lib); });
}

int CmdFolderLibrary(const Invocation& inv, ConsolePrompts& prompts) {
    const std::string& action = inv.Arg("ACTION");
    if (action != "make" && action != "restore")
        throw UsageError("unknown action " + action + "; folder-library takes make or restore");
    prompts.SetFolder(BrowserPath(inv.Arg("DIR")));
    return RunOnSongs(inv, prompts, {}, [&](Library& lib) {
        return action == "make" ? MakeFolderLibrary(lib) : RestoreFolderLibrary(lib);
    });
}

}  // namespace songdisk::cli

// Deleting, specially deleting and replacing songs; reorganising the library disk and the
// folder-form library.
#include "app/core/delete_commands.h"

#include <string>
#include <vector>

#include "app/cli/arguments.h"
#include "app/cli/cli.h"
#include "app/core/library.h"
#include "app/core/reorganise_commands.h"
#include "store/song_operations.h"

namespace songdisk::cli {

namespace fs = std::filesystem;

// The song number is read before RunOnLibrary is called, so anything SongNumberArg raises comes
// before any library work. The braced list passes the number the command acts on.
int CmdDelete(const Invocation& inv, ConsolePrompts& prompts) {
    const std::string number = SongNumberArg(inv.Arg("NUMBER"));
    return RunOnLibrary(inv, prompts, [&](Library& lib) { return DeleteOneSong(lib, number); },
                        {number});
}

int CmdDeleteMarked(const Invocation& inv, ConsolePrompts& prompts) {
    std::vector<std::string> numbers;
    // Every number is converted up front, so one argument that SongNumberArg rejects stops the
    // command before any mark is set.
    for (const std::string& arg : inv.Values("NUMBER")) numbers.push_back(SongNumberArg(arg));
    const auto deleteMarked = [&](Library& lib) {
        // The marks are set and the marked songs deleted in the same run, because the delete mark
        // is held in memory only. Each number's row comes from FindRowByNumber on the whole song
        // list.
        for (const std::string& number : numbers)
            SetDeleteMark(lib.store(),
                          static_cast<std::size_t>(lib.allSong().FindRowByNumber(number)), true);
        return DeleteMarkedSongs(lib);
    };
    return RunOnLibrary(inv, prompts, deleteMarked, numbers);
}

int CmdSpecialDelete(const Invocation& inv, ConsolePrompts& prompts) {
    const std::string number = SongNumberArg(inv.Arg("NUMBER"));
    return RunOnLibrary(inv, prompts,
                        [&](Library& lib) { return SpecialDeleteOneSong(lib, number); }, {number});
}

int CmdReplace(const Invocation& inv, ConsolePrompts& prompts) {
    const std::string number = SongNumberArg(inv.Arg("NUMBER"));
    // The file path is converted with BrowserPath before the library work and is handed to
    // ReplaceSongMedia as a one-element list.
    const fs::path file = BrowserPath(inv.Arg("FILE"));
    return RunOnLibrary(inv, prompts,
                        [&](Library& lib) { return ReplaceSongMedia(lib, {file}, number); },
                        {number});
}

int CmdReorganise(const Invocation& inv, ConsolePrompts& prompts) {
    // The directory given stands for the one the operator picks in the folder chooser.
    prompts.SetFolder(BrowserPath(inv.Arg("DIR")));
    return RunOnLibrary(inv, prompts, [](Library& lib) { return ReorganiseCommand(lib); });
}

int CmdFolderLibrary(const Invocation& inv, ConsolePrompts& prompts) {
    const std::string& action = inv.Arg("ACTION");
    // Only make and restore pass; any other action throws UsageError before the folder is set or
    // the library is touched.
    if (action != "make" && action != "restore")
        throw UsageError("沒有 " + action + " 這個動作; folder-library 可為 make 或 restore");
    prompts.SetFolder(BrowserPath(inv.Arg("DIR")));
    return RunOnLibrary(inv, prompts, [&](Library& lib) {
        return action == "make" ? MakeFolderLibrary(lib) : RestoreFolderLibrary(lib);
    });
}

}  // namespace songdisk::cli

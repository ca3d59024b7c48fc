// The imports of other catalogues and foreign song lists, songlist.txt and JETKTV.txt.
#include "app/core/import_commands.h"

#include <string>

#include "app/cli/cli.h"
#include "app/core/library.h"

namespace songdisk::cli {
namespace {

namespace fs = std::filesystem;

}  // namespace

int CmdImport(const Invocation& inv, ConsolePrompts& prompts) {
    const fs::path file = BrowserPath(inv.Arg("FILE"));
    return RunOnLibrary(inv, prompts,
                        [&](Library& lib) { return RefusalFails(ImportCatalogueFile(lib, file)); });
}

int CmdImportQj2(const Invocation& inv, ConsolePrompts& prompts) {
    const fs::path file = BrowserPath(inv.Arg("FILE"));
    const bool byWords = inv.Flag("--by-words");
    return RunOnLibrary(inv, prompts, [&](Library& lib) {
        return RefusalFails(ImportQj2File(lib, file, byWords));
    });
}

int CmdImportJetKtv(const Invocation& inv, ConsolePrompts& prompts) {
    const fs::path file = BrowserPath(inv.Arg("FILE"));
    return RunOnLibrary(inv, prompts,
                        [&](Library& lib) { return RefusalFails(ImportJetKtvFile(lib, file)); });
}

int CmdImportOther(const Invocation& inv, ConsolePrompts& prompts) {
    const fs::path file = BrowserPath(inv.Arg("FILE"));
    return RunOnLibrary(inv, prompts,
                        [&](Library& lib) { return RefusalFails(ImportOtherFile(lib, file)); });
}

int CmdConvertSonglist(const Invocation& inv, ConsolePrompts& prompts) {
    const fs::path in = BrowserPath(inv.Arg("IN"));
    const fs::path out = BrowserPath(inv.Arg("OUT"));
    // Needs no catalogue: it only reads one text file and writes another.
    const Outcome r = ConvertSonglist(
        prompts, in, [&] { return std::optional<fs::path>(out); },
        BrowserPath(inv.library.string()));
    return ExitOfOutcome(RefusalFails(r));
}

int CmdJetKtvFromFolder(const Invocation& inv, ConsolePrompts& prompts) {
    // The directory given stands for the one the operator picks in the folder chooser.
    prompts.SetFolder(BrowserPath(inv.Arg("DIR")));
    return RunOnLibrary(inv, prompts, JetKtvFromFolder, {}, Access::Looks);
}

}  // namespace songdisk::cli

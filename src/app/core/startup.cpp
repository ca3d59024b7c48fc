#include "app/core/startup.h"

#include "catalogue/all_song.h"
#include "catalogue/catalogue_startup.h"
#include "catalogue/library.h"
#include "lists/list_ops.h"
#include "lists/menu_defaults.h"
#include "platform/files.h"
#include "platform/prompts.h"
#include "text/kana_tables.h"
#include "text/texts.h"

namespace songdisk {
namespace {

void Run(const std::function<void()>& hook) {
    if (hook) hook();
}

// Ends a start-up that stopped half-way: the flags go back so nothing is left suspended.
bool Stop(Library& lib, Prompts& prompts) {
    prompts.CloseWaitWindow();
    lib.catalogue.flags = CatalogueFlags{};
    lib.startupSucceeded = false;
    return false;
}

}  // namespace

bool OpenLibrary(Library& lib, Prompts& prompts, const StartupHooks& hooks) {
    lib.lastSingerClass = -1;
    lib.lastSongClass = -1;
    lib.catalogue.flags.backupSuspended = true;

    lib.settings = LoadSettings(lib.Root() / kSettingsName);
    lib.kana = BuildKanaTables(prompts);
    Run(hooks.serverProbe);
    Run(hooks.windowSetup);
    lib.startupSucceeded = true;
    Run(hooks.serverChecks);

    lib.allSong.Clear();
    lib.lists = ListState{};
    lib.grid = GridView{};

    const auto listDir = lib.ListDirectory();
    lib.listDirectoryReady = DirExists(listDir) || CreateDirectories(listDir);
    if (!lib.listDirectoryReady)
        prompts.ShowError(T(Txt::CannotMakeListDirPrefix) + PathText(listDir) +
                          T(Txt::CannotMakeListDirSuffix));

    prompts.ShowWaitWindow(T(Txt::OpeningWait));
    lib.grid.refreshSuspended = false;

    LoadSingerDatabase(lib.Root(), lib.singerDatabase, lib.phoneticTable);
    for (const std::string& message : SingerLoadMessages(lib.singerDatabase, lib.Root()))
        prompts.ShowWarning(message);

    if (!PrepareCatalogue(lib.catalogue, prompts)) return Stop(lib, prompts);

    lib.catalogue.flags.writesSuspended = true;
    RebuildSingerPicker(lib.singerPicker, lib.singerDatabase);
    if (!LoadAllSong(lib, prompts)) return Stop(lib, prompts);
    ApplyFilter(lib.grid, lib.allSong, GridFilter{});
    SaveAllLists(lib, prompts);
    lib.catalogue.flags.writesSuspended = false;
    Rewrite3M3From(lib, 0);

    Run(hooks.fillSingerChooser);
    Run(hooks.spreadsheetConnect);
    if (lib.listDirectoryReady) WriteDefaultMenuFiles(listDir);
    lib.catalogue.flags.backupSuspended = false;
    prompts.CloseWaitWindow();

    if (AutolistEmpty(lib) && FileExists(listDir / "autolist.txt"))
        RemoveFile(listDir / "autolist.txt");
    MarkFirstStart(lib.Root(), lib.settings);
    return true;
}

}  // namespace songdisk

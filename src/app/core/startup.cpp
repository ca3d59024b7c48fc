#include "app/core/startup.h"

#include "app/core/library.h"
#include "app/core/maintenance_journal.h"
#include "app/core/media_journal.h"
#include "app/core/song_operations.h"
#include "catalogue/catalogue_startup.h"
#include "catalogue/song_numbers.h"
#include "intake/library_disk.h"
#include "lists/list_files.h"
#include "lists/list_rebuild.h"
#include "lists/zr_files.h"
#include "lists/list_writers.h"
#include "lists/menu_defaults.h"
#include "platform/files.h"
#include "platform/prompts.h"
#include "text/kana_tables.h"
#include "text/texts.h"

namespace songdisk {

// The start-up's share of the library: its tables, singers and flags.
class LibraryLoader {
public:
    static void LoadSettings(Library& lib) {
        lib.settings_ = songdisk::LoadSettings(lib.Root() / kSettingsName);
    }
    static void Begin(Library& lib) {
        lib.startupSucceeded_ = false;
        lib.catalogue_.flags.backupSuspended = true;
        LoadSettings(lib);
        const std::string kanaProblem = BuildBuiltInKanaTables(lib.kana_);
        if (!kanaProblem.empty()) lib.prompts().ShowError(kanaProblem);
    }
    static void WindowReady(Library& lib) { lib.startupSucceeded_ = true; }
    static void PrepareListDirectory(Library& lib) {
        const auto listDir = lib.ListDirectory();
        lib.listDirectoryReady_ = DirExists(listDir) || CreateDirectories(listDir);
        if (!lib.listDirectoryReady_)
            lib.prompts().ShowError(T(Txt::CannotMakeListDirPrefix) + PathText(listDir) +
                                    T(Txt::CannotMakeListDirSuffix));
    }
    static void LoadSingers(Library& lib) {
        LoadSingerDatabase(lib.Root(), lib.singerDatabase_, lib.phoneticTable_);
        for (const std::string& message : SingerLoadMessages(lib.singerDatabase_, lib.Root()))
            lib.prompts().ShowWarning(message);
    }
    static void LoadSingersQuietly(Library& lib) {
        LoadSingerDatabase(lib.Root(), lib.singerDatabase_, lib.phoneticTable_);
    }
    static void ResetPicker(Library& lib) {
        RebuildSingerPicker(lib.singerPicker_, lib.singerDatabase_);
    }
    // Ends a start-up that stopped half-way: the flags go back so nothing is left suspended.
    static bool Stop(Library& lib) {
        lib.prompts().CloseWaitWindow();
        lib.catalogue_.flags = CatalogueFlags{};
        lib.startupSucceeded_ = false;
        return false;
    }
};

namespace {

void Run(const std::function<void()>& hook) {
    if (hook) hook();
}

}  // namespace

bool OpenLibrary(Library& lib, const StartupHooks& hooks) {
    Prompts& prompts = lib.prompts();
    // A reorganisation of the whole disk stopped half-way may hold the catalogue, the settings
    // and the list directory in its staging directory: they are put back before anything is read.
    RecoverLibraryMoves(lib);
    LibraryLoader::Begin(lib);
    Run(hooks.serverProbe);
    Run(hooks.windowSetup);
    LibraryLoader::WindowReady(lib);
    Run(hooks.serverChecks);

    ClearAllSong(lib);
    const auto listDir = lib.ListDirectory();
    LibraryLoader::PrepareListDirectory(lib);
    prompts.ShowWaitWindow(T(Txt::OpeningWait));

    LibraryLoader::LoadSingers(lib);
    // What a program stopped half-way through a write left behind goes first.
    RemoveLeftoverTemps(lib.Root());
    RemoveLeftoverTemps(listDir);
    for (zr::Split split : zr::kSplits) RemoveLeftoverTemps(zr::SplitDir(listDir, split));
    if (!PrepareCatalogue(lib.catalogue(), prompts)) return LibraryLoader::Stop(lib);

    CatalogueFlags& flags = lib.catalogue().flags;
    flags.writesSuspended = true;
    LibraryLoader::ResetPicker(lib);
    if (!LoadAllSong(lib)) return LibraryLoader::Stop(lib);
    // A copy stopped half-way stays in the directory of the song it was for: the one after the
    // last song.
    const SongTable& songs = lib.allSong();
    const std::string next =
        NextSongNumber(songs.empty() ? std::string() : songs.Cell(songs.size() - 1, SongNumber));
    if (!next.empty()) RemoveLeftoverTemps(SongDirectory(lib.Root(), next));
    RecoverMediaChange(lib);
    if (RecoverSongMoves(lib)) {
        // The lists are made as a rebuild makes them: from the catalogue as the recovery left it.
        LibraryLoader::ResetPicker(lib);
        ClearAllSong(lib);
        if (!LoadAllSong(lib)) return LibraryLoader::Stop(lib);
    }
    bool listsSaved = SaveAllLists(lib.listContext(), prompts);
    flags.writesSuspended = false;
    listsSaved = Rewrite3M3From(lib.listContext(), 0) && listsSaved;
    // A list directory that could not be made was reported above.
    if (!listsSaved && lib.listDirectoryReady())
        prompts.ShowError(T(Txt::CannotWriteListFiles) + PathText(lib.ListDirectory()) + " (" +
                          SystemReason() + ")");

    Run(hooks.fillSingerChooser);
    Run(hooks.spreadsheetConnect);
    if (lib.listDirectoryReady()) WriteDefaultMenuFiles(listDir);
    flags.backupSuspended = false;
    prompts.CloseWaitWindow();

    const auto autolist = ListPath(listDir, listfile::kAutolist);
    if (AutolistEmpty(lib.lists()) && FileExists(autolist)) RemoveFile(autolist);
    MarkFirstStart(lib.Root(), lib.settings());
    return true;
}

void ReadSettingsAndSingers(Library& lib) {
    LibraryLoader::Begin(lib);
    ClearAllSong(lib);
    LibraryLoader::LoadSingersQuietly(lib);
    LibraryLoader::ResetPicker(lib);
    lib.catalogue().flags.writesSuspended = true;
}

bool ReadLibrary(Library& lib) {
    ReadSettingsAndSingers(lib);
    if (!FileExists(lib.catalogue().Path())) {
        lib.prompts().ShowError(MissingCatalogueMessage(lib.Root()));
        return false;
    }
    return lib.catalogue().ReadUnrepaired(lib.prompts()) && LoadAllSong(lib);
}

void LoadSettingsAndSingers(Library& lib) {
    LibraryLoader::LoadSettings(lib);
    LibraryLoader::LoadSingers(lib);
    LibraryLoader::ResetPicker(lib);
}

}  // namespace songdisk

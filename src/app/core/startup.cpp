#include "app/core/startup.h"

#include "app/core/library.h"
#include "app/core/maintenance_journal.h"
#include "catalogue/catalogue_startup.h"
#include "catalogue/song_numbers.h"
#include "intake/library_disk.h"
#include "lists/list_files.h"
#include "lists/list_rebuild.h"
#include "lists/list_writers.h"
#include "lists/menu_defaults.h"
#include "lists/zr_files.h"
#include "platform/files.h"
#include "platform/prompts.h"
#include "store/media_journal.h"
#include "store/song_operations.h"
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
    // Ends a start-up that stopped half-way.
    static bool Stop(Library& lib) {
        lib.prompts().CloseWaitWindow();
        lib.startupSucceeded_ = false;
        return false;
    }
};

namespace {

void Run(const std::function<void()>& hook) {
    if (hook) hook();
}

// What makes a directory a library that a program may write: its catalogue, an older one, or
// the staging directory of a reorganisation that moved everything aside.
bool HoldsLibrary(const std::filesystem::path& root) {
    for (const char* name : {kCatalogueName, kLegacyCatalogueName, kOldestCatalogueName})
        if (FileExists(root / name)) return true;
    return FileExists(root / kMovesJournalName) || DirExists(root / "qj_tmp");
}

}  // namespace

LibraryLock::Result LockLibrary(Library& lib, Clock::Duration wait) {
    // A directory without a library gets no lock file: the start-up says what is missing.
    if (!HoldsLibrary(lib.Root())) return LibraryLock::Result::Unavailable;
    return lib.store().Lock(wait);
}

bool OpenLibrary(Library& lib, const StartupHooks& hooks) {
    Prompts& prompts = lib.prompts();
    Store& store = lib.store();
    if (store.readOnly()) {
        // Only a look: the catalogue as it is, nothing converted, repaired or written.
        if (const auto aside = SetAsideMovesNotes(lib.Root()); !aside.empty())
            prompts.ShowWarning(T(Txt::NoteSetAsideRemains) + PathText(aside.front()));
        ReadSettingsAndSingers(lib);
        Run(hooks.serverProbe);
        Run(hooks.windowSetup);
        Run(hooks.serverChecks);
        prompts.ShowWaitWindow(T(Txt::OpeningWait));
        const bool loaded = store.LoadForLooking(lib.singerDatabase());
        prompts.CloseWaitWindow();
        if (!loaded) return false;
        Run(hooks.fillSingerChooser);
        Run(hooks.spreadsheetConnect);
        LibraryLoader::WindowReady(lib);
        return true;
    }
    // Nothing is written before this program holds the library's lock.
    if (!store.locked() && LockLibrary(lib) == LibraryLock::Result::Busy) {
        prompts.ShowError(T(Txt::LibraryInUse) + PathText(lib.Root()));
        return false;
    }
    // A reorganisation of the whole disk stopped half-way may hold the catalogue, the settings
    // and the list directory in its staging directory: they are put back before anything is read.
    RecoverLibraryMoves(lib);
    LibraryLoader::Begin(lib);
    Run(hooks.serverProbe);
    Run(hooks.windowSetup);
    LibraryLoader::WindowReady(lib);
    Run(hooks.serverChecks);

    ClearAllSong(store);
    // A directory without a catalogue is no library: nothing is made in it.
    if (!CatalogueFound(lib.catalogue())) {
        prompts.ShowError(MissingCatalogueMessage(lib.Root()));
        return LibraryLoader::Stop(lib);
    }
    const auto listDir = lib.ListDirectory();
    LibraryLoader::PrepareListDirectory(lib);
    prompts.ShowWaitWindow(T(Txt::OpeningWait));

    LibraryLoader::LoadSingers(lib);
    // What a program stopped half-way through a write left behind goes first.
    RemoveLeftoverTemps(lib.Root());
    RemoveLeftoverTemps(listDir);
    for (zr::Split split : zr::kSplits) RemoveLeftoverTemps(zr::SplitDir(listDir, split));
    if (!store.PrepareCatalogue()) return LibraryLoader::Stop(lib);

    bool listsSaved = false;
    if (!store.LoadAndSaveLists(
            lib.singerDatabase(), [&] { return RecoverSongMoves(lib); }, listsSaved))
        return LibraryLoader::Stop(lib);
    // A list directory that could not be made was reported above.
    if (!listsSaved && lib.listDirectoryReady())
        prompts.ShowError(T(Txt::CannotWriteListFiles) + PathText(lib.ListDirectory()) + " (" +
                          SystemReason() + ")");

    Run(hooks.fillSingerChooser);
    Run(hooks.spreadsheetConnect);
    if (lib.listDirectoryReady() && !WriteDefaultMenuFiles(listDir))
        prompts.ShowError(CannotWriteMessage(listDir));
    store.EndStartup();
    prompts.CloseWaitWindow();

    const auto autolist = ListPath(listDir, listfile::kAutolist);
    // An empty autolist.txt that cannot go selects no song; a first-start step that cannot be
    // written is done again at the next start.
    if (AutolistEmpty(lib.lists()) && FileExists(autolist)) (void)RemoveFile(autolist);
    (void)MarkFirstStart(lib.Root(), lib.settings());
    return true;
}

void ReadSettingsAndSingers(Library& lib) {
    LibraryLoader::Begin(lib);
    ClearAllSong(lib.store());
    LibraryLoader::LoadSingersQuietly(lib);
    lib.store().ResetSingerPicker(lib.singerDatabase());
}

bool ReadLibrary(Library& lib) {
    ReadSettingsAndSingers(lib);
    return lib.store().LoadForLooking(lib.singerDatabase());
}

void LoadSettingsAndSingers(Library& lib) {
    LibraryLoader::LoadSettings(lib);
    LibraryLoader::LoadSingers(lib);
    lib.store().ResetSingerPicker(lib.singerDatabase());
}

}  // namespace songdisk

// The store: the one writer of a library. It owns the catalogue file and its ".bak" copy, the
// in-memory table AllSong, the copies of the list files and the singer table, the singer picker,
// the lock between programs and the observers of changes. Everything else gets const views of
// these and changes them through the song operations (song_operations.h), which check that the
// catalogue is still the file this program loaded, write, and only then change memory and tell
// the observers.
//
// A store is opened for writing (it takes the library's lock) or read-only (no lock; nothing is
// ever written, and every operation that would write refuses with a message).
#pragma once

#include <sys/types.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "catalogue/catalogue_file.h"
#include "catalogue/song_events.h"
#include "catalogue/song_table.h"
#include "intake/singer_picker.h"
#include "lists/list_context.h"
#include "lists/list_state.h"
#include "platform/clock.h"
#include "platform/library_lock.h"
#include "text/collation.h"

namespace songdisk {

class Prompts;
struct Settings;
struct SingerDatabase;

enum class OpenMode {
    ReadWrite,  // the program writes the library: it holds the lock
    ReadOnly,   // the program only looks: no lock, no writes
};

// What a look needs of the library once loaded.
enum class LooksAt {
    Everything,  // the rows, the lists made from them and the singer picker
    RowsOnly,    // the rows and the singer picker: the lists stay empty (a listing of songs)
};

class Store {
public:
    Store(std::filesystem::path root, Clock& clock, Prompts& prompts, const Settings& settings);
    Store(const Store&) = delete;
    Store& operator=(const Store&) = delete;

    const std::filesystem::path& Root() const { return root_; }
    std::filesystem::path ListDirectory() const { return root_ / "000"; }
    Prompts& prompts() const { return prompts_; }
    Clock& clock() const { return clock_; }
    const Settings& settings() const { return settings_; }

    // The views.
    const SongTable& allSong() const { return allSong_; }
    const ListState& lists() const { return lists_; }
    const SingerPicker& singerPicker() const { return singerPicker_; }
    const CatalogueFile& catalogue() const { return catalogue_; }
    const ListContext& listContext() const { return listContext_; }
    const LocaleCollator& collator() const { return collator_; }
    // Observers of the changes; they hear a change once it is on disk.
    SongEvents& events() { return events_; }
    const SongEvents& events() const { return events_; }

    OpenMode mode() const { return mode_; }
    bool readOnly() const { return mode_ == OpenMode::ReadOnly; }
    // From now on the store writes nothing; operations that would write refuse.
    void OpenReadOnly(LooksAt what = LooksAt::Everything);
    // A look that loads the rows without the lists.
    bool rowsOnly() const { return readOnly() && looksAt_ == LooksAt::RowsOnly; }
    // Takes the library's lock for writing, waiting up to `wait` for another program to let go.
    [[nodiscard]] LibraryLock::Result Lock(Clock::Duration wait = Clock::Duration(0));
    bool locked() const { return lock_.held(); }
    // This program is done writing: the lock goes, and the store stays open to look.
    void Close() { OpenReadOnly(); }

    // True when a write may go ahead: the store is open for writing, and the catalogue file is
    // the one it loaded (same file, size and time) or has no known state yet. Otherwise false,
    // after telling the operator why nothing was written.
    [[nodiscard]] bool MayWrite() const;
    // The catalogue file as it is now becomes the one this store knows (after loading it, and
    // after each of its own writes).
    void NoteCatalogueState();

    // The start-up's share: the catalogue's conversions and load check (writing), the rows read
    // with every list write held back, `recover` run with writes on (the finishing of stopped
    // commands; true when it changed the catalogue, which is then read again), then every list
    // file saved whole. False, with the reason shown, when the
    // catalogue cannot be loaded; nothing has been written then but what the check repaired.
    [[nodiscard]] bool PrepareCatalogue();
    [[nodiscard]] bool LoadAndSaveLists(const SingerDatabase& database,
                                        const std::function<bool()>& recover, bool& listsSaved);
    // Reads the catalogue as it is, without conversions or repairs, and fills AllSong and the
    // in-memory lists (the singer picker made anew). Writes nothing. False, with the reason
    // shown, when it cannot be read.
    [[nodiscard]] bool LoadForLooking(const SingerDatabase& database);
    // Reads the catalogue file as it is, unscrambled, for the next load of AllSong; no repair.
    // False, with the reason shown, when it cannot be read or a line has no song number.
    [[nodiscard]] bool ReadCatalogueAsItIs();
    // The singer picker from the singer database alone (no catalogue read).
    void ResetSingerPicker(const SingerDatabase& database);
    // Start-up is over: single changes keep their ".bak" copy from now on.
    void EndStartup();

    // While one lives, the single changes of a batch make no ".bak" copy of their own: one copy
    // is made when it begins. `ok()` is false when that copy failed (reported); the batch must
    // not go on then.
    class OneBackup {
    public:
        explicit OneBackup(Store& store);
        ~OneBackup();
        OneBackup(const OneBackup&) = delete;
        OneBackup& operator=(const OneBackup&) = delete;
        bool ok() const { return ok_; }

    private:
        Store& store_;
        bool was_;
        bool ok_ = true;
    };

private:
    friend class SongOperations;    // the song operations: the only writers of the parts below
    friend struct StoreTestAccess;  // the tests' fixtures

    std::filesystem::path root_;
    Clock& clock_;
    Prompts& prompts_;
    const Settings& settings_;
    OpenMode mode_ = OpenMode::ReadWrite;
    LooksAt looksAt_ = LooksAt::Everything;
    LibraryLock lock_;
    // The catalogue as this store last loaded or wrote it (see FileIdentity).
    std::optional<std::string> known_;
    int writeDepth_ = 0;  // operations under way (an operation may call others)

    CatalogueFlags flags_;  // only the store flips these
    CatalogueFile catalogue_;
    SingerPicker singerPicker_;
    SongTable allSong_;
    ListState lists_;
    LocaleCollator collator_;
    SongEvents events_;
    ListContext listContext_;
};

}  // namespace songdisk

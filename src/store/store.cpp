#include "store/store.h"

#include "catalogue/catalogue_startup.h"
#include "catalogue/song_numbers.h"
#include "intake/library_disk.h"
#include "intake/singer_database.h"
#include "lists/list_rebuild.h"
#include "lists/list_writers.h"
#include "platform/files.h"
#include "platform/prompts.h"
#include "store/media_journal.h"
#include "store/song_operations.h"
#include "text/texts.h"

namespace songdisk {

Store::Store(std::filesystem::path root, Clock& clock, Prompts& prompts, const Settings& settings)
    : root_(std::move(root)),
      clock_(clock),
      prompts_(prompts),
      settings_(settings),
      catalogue_(root_, clock_, flags_),
      listContext_{flags_, root_ / "000", allSong_, lists_, settings_, collator_} {}

void Store::OpenReadOnly(LooksAt what) {
    mode_ = OpenMode::ReadOnly;
    looksAt_ = what;
    lock_.Release();
    flags_.writesSuspended = true;
    flags_.backupSuspended = true;
}

LibraryLock::Result Store::Lock(Clock::Duration wait) {
    if (readOnly()) return LibraryLock::Result::Unavailable;
    return lock_.Acquire(root_, clock_, wait);
}

void Store::NoteCatalogueState() {
    if (readOnly()) return;
    known_ = FileIdentity(catalogue_.Path());
}

bool Store::MayWrite() const {
    if (readOnly()) {
        prompts_.ShowError(T(Txt::LibraryOpenedReadOnly));
        return false;
    }
    if (known_ && FileIdentity(catalogue_.Path()) != known_) {
        prompts_.ShowError(T(Txt::CatalogueChangedUnderneath) + PathText(catalogue_.Path()));
        return false;
    }
    return true;
}

bool Store::PrepareCatalogue() {
    if (readOnly()) return false;
    return songdisk::PrepareCatalogue(catalogue_, prompts_);
}

void Store::ResetSingerPicker(const SingerDatabase& database) {
    RebuildSingerPicker(singerPicker_, database);
}

bool Store::LoadAndSaveLists(const SingerDatabase& database, const std::function<bool()>& recover,
                             bool& listsSaved) {
    listsSaved = false;
    // The rows are the catalogue's own records, and every list is saved whole afterwards.
    flags_.backupSuspended = true;
    flags_.writesSuspended = true;
    ResetSingerPicker(database);
    if (!LoadAllSong(*this)) {
        flags_ = CatalogueFlags{};
        return false;
    }
    NoteCatalogueState();
    // A copy stopped half-way stays in the directory of the song it was for: the one after the
    // last song.
    const std::string next = NextSongNumber(
        allSong_.empty() ? std::string()
                         : std::string(allSong_.Cell(allSong_.size() - 1, SongNumber)));
    if (!next.empty()) RemoveLeftoverTemps(SongDirectory(root_, next));
    RecoverMediaChange(*this);
    if (recover) {
        // What a stopped command left is finished as the command would have: the catalogue and
        // the list files written as it goes.
        flags_.writesSuspended = false;
        const bool changed = recover();
        flags_.writesSuspended = true;
        if (changed) {
            // The lists are then made as a rebuild makes them: from the catalogue as the
            // recovery left it.
            ResetSingerPicker(database);
            ClearAllSong(*this);
            if (!LoadAllSong(*this)) {
                flags_ = CatalogueFlags{};
                return false;
            }
        }
    }
    listsSaved = SaveAllLists(listContext_, prompts_);
    flags_.writesSuspended = false;
    NoteCatalogueState();
    return true;
}

bool Store::ReadCatalogueAsItIs() {
    return catalogue_.ReadUnrepaired(prompts_);
}

bool Store::LoadForLooking(const SingerDatabase& database) {
    ResetSingerPicker(database);
    if (!FileExists(catalogue_.Path())) {
        prompts_.ShowError(MissingCatalogueMessage(root_));
        return false;
    }
    // Nothing is written while the rows are read; afterwards a store open for writing writes
    // again (the health check's repair), a read-only one never does.
    flags_.writesSuspended = true;
    const bool loaded = ReadCatalogueAsItIs() && LoadAllSong(*this);
    flags_.writesSuspended = readOnly();
    if (loaded) NoteCatalogueState();
    return loaded;
}

void Store::EndStartup() {
    if (readOnly()) return;
    flags_.backupSuspended = false;
}

Store::OneBackup::OneBackup(Store& store) : store_(store), was_(store.flags_.backupSuspended) {
    if (!store_.readOnly() && !store_.catalogue_.MakeBak()) {
        store_.prompts_.ShowError(store_.catalogue_.BakFailedMessage());
        ok_ = false;
    }
    store_.flags_.backupSuspended = true;
}

Store::OneBackup::~OneBackup() {
    store_.flags_.backupSuspended = was_;
}

}  // namespace songdisk

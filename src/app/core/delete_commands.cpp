/*
 * Deletes, special-deletes and replaces songs' media, and finishes any of these, or a reorder,
 * that a stop cut short. Each change writes a MovesNote before its first file operation and ends
 * it only when done or when nothing has changed yet; a failure after a file moved keeps the note
 * for start-up. A delete keeps the catalogue dense: the last song's file and record move into the
 * hole. At start-up a *NoteFits function checks that the catalogue and disk match some stage of
 * the change its note names, and the matching Finish* function completes it, returning an empty
 * string when it cannot.
 */
#include "app/core/delete_commands.h"

#include <algorithm>
#include <cstdio>

#include "app/core/library.h"
#include "app/core/maintenance_journal.h"
#include "intake/library_disk.h"
#include "lists/list_files.h"
#include "lists/list_rebuild.h"
#include "maintenance/media_moves.h"
#include "platform/files.h"
#include "platform/prompts.h"
#include "store/song_operations.h"
#include "text/big5.h"
#include "text/texts.h"

namespace songdisk {

namespace fs = std::filesystem;

namespace {

// The callback is called with the number only when one was given; an empty one is skipped.
void Release(const ReleaseMedia& release, std::string_view number) {
    if (release) release(number);
}

// Exactly five ASCII digits: "00103" passes, while "0103" and "0010a" do not.
bool IsNumber(std::string_view text) {
    return text.size() == 5 &&
           std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// A file name of a note: empty, or one entry of a directory that begins with the song number,
// so that a damaged note never names a file elsewhere.
bool IsFileOf(const std::string& name, const std::string& number) {
    // The prefix test is rfind at position 0. For number "00103", "00103.mpg" passes and
    // "00104.mpg" fails.
    return name.empty() || (IsSafePathComponent(name) && name.rfind(number, 0) == 0);
}

// The songs of a numbered directory in catalogue order; none for a directory that is not one
// of the library's.
std::vector<std::string> SongsOfDirectory(const Library& lib, const fs::path& dir) {
    // Only the directory's own name is used: it must have three characters and sit directly under
    // the library root. No digit check is made here.
    std::vector<std::string> numbers;
    const fs::path normal = dir.lexically_normal();
    fs::path parent = normal.parent_path();
    std::string name = normal.filename().string();
    // For "root/001/" the normalized path ends in a separator, so the name is taken one level up.
    if (name.empty()) {  // a trailing separator
        name = parent.filename().string();
        parent = parent.parent_path();
    }
    if (name.size() != 3 || parent != lib.Root().lexically_normal()) return numbers;
    // A directory holds the numbers DDD01 .. DDD80: each is looked up, not every row read.
    const SongTable& songs = lib.allSong();
    std::vector<std::pair<int, std::string>> rows;
    for (int place = 1; place <= 80; ++place) {
        // For directory "001", place 7 gives "00107" and place 80 gives "00180"; numbers with no
        // row are skipped.
        std::string number = name + (place < 10 ? "0" : "") + std::to_string(place);
        const int row = songs.FindRowByNumber(number);
        if (row >= 0) rows.emplace_back(row, std::move(number));
    }
    // Pairs sort by row first, so the numbers come out in catalogue order whatever order the
    // places were tried in.
    std::sort(rows.begin(), rows.end());
    for (auto& [row, number] : rows) numbers.push_back(std::move(number));
    return numbers;
}

// The reorder without a note of its own: the change that calls it has its note.
bool ReorderFiles(Library& lib, const fs::path& dir, ProgressSink* progress = nullptr) {
    // The list directory is the second directory MoveOutAndBack uses, so without it an error is
    // shown and no file moves.
    if (!DirExists(lib.ListDirectory())) {
        lib.prompts().ShowError(T(Txt::ListDirMissing));
        return false;
    }
    const std::vector<std::string> files = SongFilesInOrder(dir, SongsOfDirectory(lib, dir));
    return MoveOutAndBack(dir, lib.ListDirectory(), files, lib.clock(), lib.prompts(), progress);
}

void RemoveEmptyAutolist(Library& lib) {
    // The result of the removal is ignored; the file goes only when the lists report the autolist
    // empty and the file exists.
    const auto path = ListPath(lib.ListDirectory(), listfile::kAutolist);
    // An empty autolist.txt that cannot go selects no song: nothing is lost by it.
    if (AutolistEmpty(lib.lists()) && FileExists(path)) (void)RemoveFile(path);
}

std::string MediaPattern(const fs::path& dir, std::string_view number) {
    // Used only in error text, to show what was searched for, for example dir/00103.*.
    return PathText(dir / (std::string(number) + ".*"));
}

// A failure after the first media file moved: the note stays for the next start.
void TellNextStart(Library& lib) {
    // Only shows the message; the note is not ended, so the start-up finish sees it.
    lib.prompts().ShowError(T(Txt::JournalNextStart));
}

}  // namespace

// Returns false, with nothing changed, on an empty catalogue, an unknown number or a missing media
// file. The last song's number and the catalogue size are read before any change, because the note
// needs them as they were.
bool DeleteSong(Library& lib, std::string_view songNumber, const ReleaseMedia& release) {
    const SongTable& songs = lib.allSong();
    if (songs.empty()) return false;
    const std::string number(songNumber);
    const std::string lastNumber(songs.Cell(songs.size() - 1, SongNumber));
    // Both songs are released: the last song's file is about to move into the deleted one's
    // directory.
    Release(release, number);
    Release(release, lastNumber);
    const int found = songs.FindRowByNumber(number);
    if (found < 0) return false;
    const auto row = static_cast<std::size_t>(found);
    const std::size_t last = songs.size() - 1;
    Prompts& prompts = lib.prompts();

    const fs::path dir = SongDirectory(lib.Root(), number);
    const std::string file = FindMediaFile(dir, number);
    if (file.empty()) {
        prompts.ShowError(T(Txt::DelMediaMissing) + MediaPattern(dir, number));
        return false;
    }
    // The read-only flag is cleared before the note, so the delete below is not blocked by it.
    ClearReadOnly(dir / file);
    MovesNote note;
    note.change = "delete";
    // "count" is the size before the delete. DeleteNoteFits later compares it with the catalogue
    // size to tell whether the record was already removed.
    note.Set("song", number).Set("last", lastNumber).Set("count", std::to_string(songs.size()));
    note.Set("file", file);
    fs::path lastDir;
    std::string lastFile;
    std::string target;
    // Only a song before the last leaves a hole. Deleting the last song moves no file.
    if (row < last) {
        lastDir = SongDirectory(lib.Root(), lastNumber);
        lastFile = FindMediaFile(lastDir, lastNumber);
        if (lastFile.empty()) {
            prompts.ShowError(T(Txt::DelMoveMediaMissing) + MediaPattern(lastDir, lastNumber));
            return false;
        }
        // The target keeps the last file's extension under the deleted number: "00103" with last
        // file "00245.mkv" gives "00103.mkv".
        target = number + fs::path(lastFile).extension().string();
        note.Set("lastfile", lastFile).Set("target", target);
    }
    // No file has changed yet, so a failed note write simply stops the delete.
    if (!WriteMovesNote(lib, note)) return false;

    // The delete failed with nothing else done, so the note is ended and the next start does not
    // act on it.
    if (!DeleteWithRetry(dir / file, lib.clock())) {
        prompts.ShowError(T(Txt::DelFileFailedPrefix) + PathText(dir / file) +
                          T(Txt::DelFileFailedSuffix));
        EndMovesNote(lib);
        return false;
    }
    if (row < last) {
        // The level characters are dropped here and put back once the record is written.
        if (!MoveOnce(lastDir / lastFile, dir / target)) {
            prompts.ShowError(T(Txt::DelRenameFailedPrefix) + PathText(lastDir / lastFile) +
                              T(Txt::DelRenameFailedMiddle) + PathText(dir / target) +
                              T(Txt::DelRenameFailedSuffix));
            TellNextStart(lib);
            return false;
        }
        // Its result is not checked; a failed reorder does not stop the delete.
        ReorderFiles(lib, dir);
    }
    // The last record takes this row, so `row` now holds the moved song.
    if (!RemoveSongMovingLast(lib.store(), row)) {
        TellNextStart(lib);
        return false;
    }
    // The moved song's volume and channel now sit in `row`; SetMediaFileSuffix puts its level
    // characters back on the file name.
    if (row < last) {
        const SongTable& now = lib.allSong();
        SetMediaFileSuffix(lib.Root(), number, now.Cell(row, Volume), now.Cell(row, Channel));
    }
    EndMovesNote(lib);
    return true;
}

std::string DeleteSongQuestion(std::string_view songName) {
    return T(Txt::DelAskLabel1) + std::string(songName) + T(Txt::DelAskLabel2);
}

Outcome DeleteOneSong(Library& lib, std::string_view songNumber, const AskDeleteSong& ask,
                      const ReleaseMedia& release) {
    const int row = lib.allSong().FindRowByNumber(songNumber);
    if (row < 0) return Outcome::Refused();
    Prompts& prompts = lib.prompts();
    const std::string name(lib.allSong().Cell(static_cast<std::size_t>(row), SongName));
    lib.sound().PlayAsync(T(Txt::SoundDeleteAsk));
    // A given ask callback replaces the default yes/no prompt.
    const bool yes = ask ? ask(name) : prompts.AskYesNo(DeleteSongQuestion(name));
    if (!yes) return Outcome::Refused();
    prompts.ShowWaitWindow(T(Txt::DelWait));
    const bool deleted = DeleteSong(lib, songNumber, release);
    // Runs whether or not the delete succeeded.
    RemoveEmptyAutolist(lib);
    prompts.CloseWaitWindow();
    lib.sound().PlayAsync(T(Txt::SoundDeleteDone));
    if (!deleted) {
        prompts.ShowInfo(T(Txt::DelFailed));
        return Outcome::Failed(T(Txt::DelFailed));
    }
    prompts.ShowInfo(T(Txt::DelDone));
    return Outcome::Done(T(Txt::DelDone));
}

// Counts rows whose DeleteMark is "*", asks once, then deletes them one by one and stops at the
// first failure. The result is Done when all go, Partial when some go, and Failed when none do.
Outcome DeleteMarkedSongs(Library& lib, const ReleaseMedia& release) {
    Prompts& prompts = lib.prompts();
    const SongTable& songs = lib.allSong();
    std::size_t count = 0;
    for (std::size_t r = 0; r < songs.size(); ++r)
        if (songs.Cell(r, DeleteMark) == "*") ++count;
    if (count == 0) {
        prompts.ShowWarning(T(Txt::DelMarkFirst));
        return Outcome::Refused(T(Txt::DelMarkFirst));
    }
    lib.sound().PlayAsync(T(Txt::SoundDeleteAsk));
    if (!prompts.AskYesNo(T(Txt::DelMarkedQuestionPrefix) + std::to_string(count) +
                          T(Txt::DelMarkedQuestionSuffix)))
        return Outcome::Refused();
    prompts.ShowWaitWindow(T(Txt::DelWait));
    prompts.SetProgress(0);
    // From the end: a song moved into a hole comes from behind, where no marked song is left.
    std::size_t deleted = 0;
    bool stopped = false;
    // `r-- > 0` starts at size-1 and ends after row 0.
    for (std::size_t r = songs.size(); r-- > 0;) {
        // The catalogue shrinks as songs go, so an index past its end is skipped. Marks are read
        // again on each pass.
        if (r >= songs.size() || songs.Cell(r, DeleteMark) != "*") continue;
        const std::string number(songs.Cell(r, SongNumber));
        if (!DeleteSong(lib, number, release)) {
            stopped = true;
            break;
        }
        ++deleted;
        // Percent of the marked songs: with 4 marked, the third delete sets 75.
        prompts.SetProgress(static_cast<int>(deleted * 100 / count));
    }
    prompts.CloseWaitWindow();
    lib.sound().PlayAsync(T(Txt::SoundDeleteDone));
    const bool all = !stopped && deleted == count;
    const std::string message = T(all ? Txt::DelAllDone : Txt::DelIncomplete);
    prompts.ShowInfo(message);
    prompts.SetProgress(0);
    RemoveEmptyAutolist(lib);
    if (all) return Outcome::Done(message);
    return deleted > 0 ? Outcome::Partial(message) : Outcome::Failed(message);
}

// Special delete keeps the record. It puts a copy of the placeholder in as number.jpg, removes the
// song's media file, and marks the record "X" with "X" in front of its name. A song already marked
// is refused.
Outcome SpecialDeleteOneSong(Library& lib, std::string_view songNumber,
                             const ReleaseMedia& release) {
    Prompts& prompts = lib.prompts();
    const std::string number(songNumber);
    Release(release, number);
    const fs::path placeholder = lib.ListDirectory() / kPlaceholderName;
    const std::string placeholderMissing = T(Txt::NotFoundPrefix) + PathText(placeholder);
    if (!FileExists(placeholder)) {
        prompts.ShowError(placeholderMissing);
        return Outcome::Refused(placeholderMissing);
    }
    const int found = lib.allSong().FindRowByNumber(number);
    if (found < 0) return Outcome::Refused();
    const auto row = static_cast<std::size_t>(found);
    const std::string name(lib.allSong().Cell(row, SongName));
    if (lib.allSong().Cell(row, SpecialDelMark) == "X") {
        const std::string message =
            T(Txt::SpecialAlreadyPrefix) + name + T(Txt::SpecialAlreadySuffix);
        prompts.ShowError(message);
        return Outcome::Refused(message);
    }
    lib.sound().PlayAsync(T(Txt::SoundDeleteAsk));
    if (!prompts.AskYesNo(T(Txt::SpecialQuestionPrefix) + name + T(Txt::SpecialQuestionSuffix)))
        return Outcome::Refused();

    const fs::path dir = SongDirectory(lib.Root(), number);
    const std::string file = FindMediaFile(dir, number);
    // A missing media file is reported but does not stop the change: the note then holds an empty
    // file name.
    if (file.empty())
        prompts.ShowError(T(Txt::DelMediaMissing) + MediaPattern(dir, number));
    else
        ClearReadOnly(dir / file);
    MovesNote note;
    note.change = "special-delete";
    note.Set("song", number).Set("file", file);
    if (!WriteMovesNote(lib, note)) return Outcome::Failed();
    // The picture goes in under its own name first, whole or not at all; then the media file
    // goes and the record follows.
    const std::string picture = number + ".jpg";
    // The placeholder is checked again after the note is written. Nothing has changed yet, so the
    // note is ended.
    if (!FileExists(placeholder)) {
        EndMovesNote(lib);
        prompts.ShowError(placeholderMissing);
        return Outcome::Failed(placeholderMissing);
    }
    if ((!DirExists(dir) && !CreateDirectories(dir)) ||
        !CopyFileReplacing(placeholder, dir / picture)) {
        const std::string message = CannotWriteMessage(dir / picture);
        EndMovesNote(lib);
        prompts.ShowError(message);
        return Outcome::Failed(message);
    }
    // A media file already named number.jpg was just overwritten by the copy, so it is not
    // deleted.
    if (!file.empty() && file != picture && !DeleteWithRetry(dir / file, lib.clock())) {
        prompts.ShowError(T(Txt::DelFileFailedPrefix) + PathText(dir / file) +
                          T(Txt::DelFileFailedSuffix));
        TellNextStart(lib);
        return Outcome::Failed();
    }
    // For example, "Song" becomes "XSong". A failure here comes after files changed, so the note
    // stays.
    if (!SetAllSongCells(lib.store(), row, {{SpecialDelMark, "X"}, {SongName, "X" + name}})) {
        TellNextStart(lib);
        return Outcome::Failed();
    }
    EndMovesNote(lib);
    lib.sound().PlayAsync(T(Txt::SoundDeleteDone));
    prompts.ShowInfo(T(Txt::SpecialDone));
    return Outcome::Done(T(Txt::SpecialDone));
}

// Replaces a song's media file with one selected source. Every check runs before the question, and
// the note is written before the copy. A song marked by special delete has its mark and the "X" in
// its name removed.
Outcome ReplaceSongMedia(Library& lib, const std::vector<fs::path>& selectedSources,
                         std::string_view songNumber, const ReleaseMedia& release) {
    Prompts& prompts = lib.prompts();
    auto refuse = [&](Txt text) {
        prompts.ShowError(T(text));
        return Outcome::Refused(T(text));
    };
    if (selectedSources.empty()) return refuse(Txt::ReplaceNoSource);
    if (selectedSources.size() > 1) return refuse(Txt::ReplaceManySources);
    // An empty number counts as not found and is not looked up.
    const int found = songNumber.empty() ? -1 : lib.allSong().FindRowByNumber(songNumber);
    if (found < 0) return refuse(Txt::ReplaceNoSong);
    const auto row = static_cast<std::size_t>(found);
    const std::string number(songNumber);
    // The source is stored in the note in this form, and ReplaceNoteFits accepts only an absolute
    // path.
    const fs::path source = fs::absolute(selectedSources.front()).lexically_normal();
    if (const auto fault = MediaFileFault(source)) {
        const std::string message = MediaFaultMessage(*fault, source);
        prompts.ShowError(message);
        return Outcome::Refused(message);
    }
    Release(release, number);

    const fs::path dir = SongDirectory(lib.Root(), number);
    const std::string file = FindMediaFile(dir, number);
    const bool had = !file.empty();
    // With no current file, the path is dir/number; it is used only in the messages.
    const fs::path old = dir / (had ? file : number);
    const std::string question =
        had ? T(Txt::ReplaceQuestionPrefix) + PathText(source) + T(Txt::ReplaceQuestionMiddle) +
                  PathText(old) + T(Txt::ReplaceQuestionSuffix)
            : T(Txt::ReplaceForcePrefix) + PathText(old) + T(Txt::ReplaceForceSuffix);
    // The reserve, checked before the question: what stays free once the new file is in and the
    // old one gone.
    const auto free = FreeBytes(DirExists(dir) ? dir : lib.Root());
    const auto size = FileSize(source);
    // A missing old file, or one whose size cannot be read, counts as 0 bytes freed.
    const std::uint64_t oldSize = had ? FileSize(old).value_or(0) : 0;
    if (!free || !size || !ReplaceKeepsReserve(*free, oldSize, *size)) {
        const std::string message = T(Txt::ReplaceReservePrefix) + PathText(source) +
                                    T(Txt::ReplaceQuestionMiddle) + PathText(old) +
                                    T(Txt::ReserveShortSuffix);
        prompts.ShowError(message);
        return Outcome::Refused(message);
    }

    if (!prompts.AskYesNo(question)) return Outcome::Refused();

    prompts.ShowWaitWindow(T(Txt::ReplaceWait));
    // The new name is the number plus the source's extension: "00103" and "x.mp4" give
    // "00103.mp4".
    const std::string newName = number + source.extension().string();
    const bool unmark = lib.allSong().Cell(row, SpecialDelMark) == "X";
    MovesNote note;
    note.change = "replace";
    note.Set("song", number).Set("file", file).Set("new", newName);
    note.Set("source", source.string()).Set("unmark", unmark ? "1" : "0");
    auto fail = [&](const std::string& message) {
        prompts.ShowError(message);
        prompts.CloseWaitWindow();
        prompts.ShowInfo(T(Txt::ReplaceFailed));
        return Outcome::Failed(T(Txt::ReplaceFailed));
    };
    const std::string copyFailed =
        T(Txt::ReplaceCopyFailedPrefix) + PathText(source) + T(Txt::ReplaceFailedMiddle) +
        PathText(had ? old : dir / newName) + T(Txt::ReplaceFailedSuffix);
    // A source path holding CR or LF fails here, before any note exists.
    if (source.string().find_first_of("\r\n") != std::string::npos) return fail(copyFailed);
    if (!WriteMovesNote(lib, note)) {
        prompts.CloseWaitWindow();
        return Outcome::Failed();
    }
    // The new file goes in under its new name, whole or not at all; the old one goes after it.
    if (had) ClearReadOnly(old);
    // If the copy fails, the old file is left in place and the note is ended.
    if ((!DirExists(dir) && !CreateDirectories(dir)) || !CopyFileReplacing(source, dir / newName)) {
        EndMovesNote(lib);
        return fail(copyFailed);
    }
    // When the new name equals the old file's name, the copy has already replaced it, so there is
    // nothing to delete.
    if (had && file != newName && !DeleteWithRetry(old, lib.clock())) {
        // The old file stays the song's: the copy goes again (one that cannot go is a stray
        // file beside the song's own, which the health check names).
        (void)RemoveFile(dir / newName);
        EndMovesNote(lib);
        return fail(T(Txt::ReplaceRenameFailedPrefix) + PathText(old) +
                    T(Txt::ReplaceFailedMiddle) + PathText(dir / newName) +
                    T(Txt::ReplaceFailedSuffix));
    }
    bool ok = true;
    if (unmark) {
        std::string name(lib.allSong().Cell(row, SongName));
        // Only one leading "X" is removed: "XSong" becomes "Song".
        if (!name.empty() && name.front() == 'X') name.erase(0, 1);
        ok = SetAllSongCells(lib.store(), row, {{SpecialDelMark, ""}, {SongName, name}});
    }
    // The reorder runs even when the record update failed.
    ReorderFiles(lib, dir);
    prompts.CloseWaitWindow();
    // Files have already changed at this point, so a failed record update keeps the note.
    if (!ok) {
        TellNextStart(lib);
        prompts.ShowInfo(T(Txt::ReplaceFailed));
        return Outcome::Failed(T(Txt::ReplaceFailed));
    }
    EndMovesNote(lib);
    prompts.ShowInfo(T(Txt::ReplaceDone));
    return Outcome::Done(T(Txt::ReplaceDone));
}

// ---- Finishing at start-up ----

namespace {

// The number of the song in row `row` of a dense catalogue: 00101 .. 00180, 00201 ...
std::string NumberOfRow(std::size_t row) {
    // Row 0 gives "00101", row 79 gives "00180" and row 80 gives "00201". The buffer holds any
    // size_t pair.
    char number[48];
    std::snprintf(number, sizeof number, "%03zu%02zu", 1 + row / 80, 1 + row % 80);
    return number;
}

// symlink_status does not follow links, so a symlink is never a regular file here; an error gives
// false.
bool IsFile(const fs::path& p) {
    std::error_code ec;
    return fs::is_regular_file(fs::symlink_status(p, ec));
}

// A file of the song in its directory, or one a stopped reorder left in the list directory.
bool HasFileOf(const Library& lib, const fs::path& dir, const std::string& number) {
    // The list directory is searched too, because a stopped reorder can leave the song's file
    // there.
    return !FindMediaFile(dir, number).empty() ||
           !FindMediaFile(lib.ListDirectory(), number).empty();
}

bool InDirOrListDir(const Library& lib, const fs::path& dir, const std::string& name) {
    return FileExists(dir / name) || FileExists(lib.ListDirectory() / name);
}

}  // namespace

// Accepts the note only when the catalogue and disk match one stage of the delete DeleteSong wrote
// it for.
bool DeleteNoteFits(const Library& lib, const MovesNote& note) {
    const std::string& number = note.Get("song");
    const std::string& lastNumber = note.Get("last");
    const std::string& file = note.Get("file");
    long long count = 0;
    // count is limited to 1..40000, which is 500 directories of 80 songs.
    if (!IsNumber(number) || !IsNumber(lastNumber) || !ParseInteger(note.Get("count"), count) ||
        count < 1 || count > 500 * 80 || !IsFileOf(file, number))
        return false;
    // The last song of the count is the one the note names, and the song comes before it.
    const auto total = static_cast<std::size_t>(count);
    // With count 245 the last row is 244, whose number is "00405". Equal-width digit strings
    // compare like numbers, so the deleted song must not come after the last.
    if (NumberOfRow(total - 1) != lastNumber || number > lastNumber) return false;
    const SongTable& songs = lib.allSong();
    // `cut` means the record removal has already happened, so the catalogue is one row shorter
    // than count.
    const bool cut = songs.size() + 1 == total;
    if (songs.size() != total && !cut) return false;
    // The last number must remain exactly when the catalogue is not cut. A cut removes either the
    // last song itself or the row that moved into the hole.
    if (songs.FindRowByNumber(lastNumber) >= 0 ? cut : !cut) return false;
    const fs::path dir = SongDirectory(lib.Root(), number);
    // Deleting the last song moves no file, so there is nothing more to check.
    if (number == lastNumber) return true;
    // The number must still have a row, whether it holds the original song or the moved one.
    if (songs.FindRowByNumber(number) < 0) return false;
    const std::string& lastFile = note.Get("lastfile");
    const std::string& target = note.Get("target");
    // The target must be the name DeleteSong built from the last file's extension.
    if (lastFile.empty() || target.empty() || !IsFileOf(lastFile, lastNumber) ||
        !IsFileOf(target, number) || target != number + fs::path(lastFile).extension().string())
        return false;
    const fs::path lastDir = SongDirectory(lib.Root(), lastNumber);
    if (InDirOrListDir(lib, lastDir, lastFile)) {
        // Before the move: the catalogue as it was, and no file under the target's name but
        // the deleted song's own.
        return !cut && (target == file || !InDirOrListDir(lib, dir, target));
    }
    // After the move: the last song's file is the song's now (the last song has none left),
    // and the deleted one is gone.
    if (HasFileOf(lib, lastDir, lastNumber)) return false;
    // (Once the catalogue is cut the file takes the levels of its song, which may give it the
    // deleted file's name.)
    return HasFileOf(lib, dir, number) &&
           (file.empty() || file == target || cut || !InDirOrListDir(lib, dir, file));
}

// A note fits unless the disk contradicts the order of the steps: picture, then file removal, then
// mark.
bool SpecialDeleteNoteFits(const Library& lib, const MovesNote& note) {
    const std::string& number = note.Get("song");
    const std::string& file = note.Get("file");
    if (!IsNumber(number) || !IsFileOf(file, number)) return false;
    const int row = lib.allSong().FindRowByNumber(number);
    if (row < 0) return false;
    const fs::path dir = SongDirectory(lib.Root(), number);
    const std::string picture = number + ".jpg";
    const bool marked = lib.allSong().Cell(static_cast<std::size_t>(row), SpecialDelMark) == "X";
    const bool fileThere = !file.empty() && file != picture && FileExists(dir / file);
    // The picture goes in first, then the song's file goes, and the record is marked last.
    if (marked && fileThere) return false;
    // The picture goes in before the file goes, so a vanished file without the picture does not
    // fit.
    if (!file.empty() && file != picture && !fileThere && !FileExists(dir / picture)) return false;
    return true;
}

bool ReplaceNoteFits(const Library& lib, const MovesNote& note) {
    const std::string& number = note.Get("song");
    const std::string& newName = note.Get("new");
    const std::string& file = note.Get("file");
    const std::string& sourceText = note.Get("source");
    if (!IsNumber(number) || newName.empty() || !IsFileOf(newName, number) ||
        !IsFileOf(file, number) || lib.allSong().FindRowByNumber(number) < 0)
        return false;
    const std::string& unmark = note.Get("unmark");
    // Only an absent value, "0" or "1" is accepted.
    if (!unmark.empty() && unmark != "0" && unmark != "1") return false;
    const fs::path source(sourceText);
    const std::string extension = source.extension().string();
    // The source must be an absolute path with a media extension, and the new name must be the
    // number plus that extension.
    if (!source.is_absolute() || !IsMediaExtension(extension) || newName != number + extension)
        return false;
    // The source, when it is still there, is a media file of its own, outside the song's
    // directory; without it the replace can only be taken back.
    if (FileExists(source) || fs::is_symlink(source))
        return IsFile(source) && source.lexically_normal().parent_path() !=
                                     SongDirectory(lib.Root(), number).lexically_normal();
    return true;
}

bool ReorderNoteFits(const Library& lib, const MovesNote& note) {
    const std::string& name = note.Get("dir");
    // stoi only sees three digits here. Directories "001" through "500" are accepted, and they
    // must exist under the root.
    return name.size() == 3 && name != "000" &&
           std::all_of(name.begin(), name.end(), [](char c) { return c >= '0' && c <= '9'; }) &&
           std::stoi(name) <= 500 && DirExists(lib.Root() / name);
}

// Works from whatever stage the delete reached: file removal, move, reorder, record removal and
// level suffix, each done only if it is still needed.
std::string FinishDelete(Library& lib, const MovesNote& note) {
    const std::string& number = note.Get("song");
    const std::string& lastNumber = note.Get("last");
    long long count = 0;
    if (!IsNumber(number) || !IsNumber(lastNumber) || !ParseInteger(note.Get("count"), count) ||
        count < 1)
        return {};
    const fs::path root = lib.Root();
    const fs::path dir = SongDirectory(root, number);
    const std::string& file = note.Get("file");
    if (!IsFileOf(file, number)) return {};
    // Files a stopped reorder left in the list directory go back first, so the existence checks
    // below find them in their song directories.
    ReturnStrayMediaFiles(root, lib.ListDirectory());
    const bool moves = number != lastNumber;
    if (moves) {
        const fs::path lastDir = SongDirectory(root, lastNumber);
        const std::string& lastFile = note.Get("lastfile");
        const std::string& target = note.Get("target");
        if (lastFile.empty() || target.empty() || !IsFileOf(lastFile, lastNumber) ||
            !IsFileOf(target, number))
            return {};
        // The last file is still in its directory, so the move never ran.
        if (FileExists(lastDir / lastFile)) {
            // The last song's file had not moved yet: the deleted song's file goes first.
            if (!file.empty() && FileExists(dir / file) && !RemoveFile(dir / file)) return {};
            if (!MoveOnce(lastDir / lastFile, dir / target)) return {};
        } else if (FindMediaFile(dir, number).empty()) {
            return {};
        }
        ReorderFiles(lib, dir);
    } else if (!file.empty() && FileExists(dir / file) && !RemoveFile(dir / file)) {
        return {};
    }
    const SongTable& songs = lib.allSong();
    // The catalogue still has count rows, so the record removal is still to come. The last row
    // must still be the noted last song.
    if (songs.size() == static_cast<std::size_t>(count)) {
        const int row = songs.FindRowByNumber(number);
        if (row < 0 || songs.Cell(songs.size() - 1, SongNumber) != lastNumber ||
            !RemoveSongMovingLast(lib.store(), static_cast<std::size_t>(row)))
            return {};
    } else if (songs.size() + 1 != static_cast<std::size_t>(count)) {
        return {};
    }
    if (moves) {
        const int row = lib.allSong().FindRowByNumber(number);
        if (row >= 0)
            SetMediaFileSuffix(root, number,
                               lib.allSong().Cell(static_cast<std::size_t>(row), Volume),
                               lib.allSong().Cell(static_cast<std::size_t>(row), Channel));
    }
    // The returned text names the song; an empty string means the finish did not complete.
    return T(Txt::RecoveredDelete) + number;
}

std::string FinishSpecialDelete(Library& lib, const MovesNote& note) {
    const std::string& number = note.Get("song");
    if (!IsNumber(number)) return {};
    const int found = lib.allSong().FindRowByNumber(number);
    if (found < 0) return {};
    const auto row = static_cast<std::size_t>(found);
    const fs::path dir = SongDirectory(lib.Root(), number);
    const std::string picture = number + ".jpg";
    const std::string& file = note.Get("file");
    if (!IsFileOf(file, number)) return {};
    const fs::path placeholder = lib.ListDirectory() / kPlaceholderName;
    // A picture counts as copied only when it is not the song's own file; a media file named
    // number.jpg gets the placeholder again.
    const bool copied = file != picture && FileExists(dir / picture);
    if (!copied) {
        if (!FileExists(placeholder)) return {};
        // The result is ignored; a directory that cannot be made makes the copy below fail.
        if (!DirExists(dir)) (void)CreateDirectories(dir);  // else the copy fails
        if (!CopyFileReplacing(placeholder, dir / picture)) return {};
    }
    if (!file.empty() && file != picture && FileExists(dir / file) && !RemoveFile(dir / file))
        return {};
    // The mark is applied only when missing, so the name never gets a second "X".
    if (lib.allSong().Cell(row, SpecialDelMark) != "X") {
        const std::string name(lib.allSong().Cell(row, SongName));
        if (!SetAllSongCells(lib.store(), row, {{SpecialDelMark, "X"}, {SongName, "X" + name}}))
            return {};
    }
    return T(Txt::RecoveredSpecialDelete) + number;
}

std::string FinishReplace(Library& lib, const MovesNote& note) {
    const std::string& number = note.Get("song");
    const std::string& newName = note.Get("new");
    const std::string& file = note.Get("file");
    if (!IsNumber(number) || newName.empty() || !IsFileOf(newName, number) ||
        !IsFileOf(file, number))
        return {};
    const int found = lib.allSong().FindRowByNumber(number);
    if (found < 0) return {};
    const auto row = static_cast<std::size_t>(found);
    ReturnStrayMediaFiles(lib.Root(), lib.ListDirectory());
    const fs::path dir = SongDirectory(lib.Root(), number);
    const fs::path source = note.Get("source");
    // While the source exists, the copy is made again whatever state the earlier one was left in.
    if (!source.empty() && FileExists(source)) {
        if (!DirExists(dir)) (void)CreateDirectories(dir);  // else the copy fails
        if (!CopyFileReplacing(source, dir / newName)) return {};
    } else if (file == newName || !FileExists(dir / newName)) {
        // Without its source the copy cannot be made again: the song keeps what it has.
        ReorderFiles(lib, dir);
        return T(Txt::RecoveredReplaceUndone) + number;
    }
    if (!file.empty() && file != newName && FileExists(dir / file) && !RemoveFile(dir / file))
        return {};
    // The name and mark change only when the note asked for it and the record is still marked, so
    // a second run does not strip another "X".
    if (note.Get("unmark") == "1" && lib.allSong().Cell(row, SpecialDelMark) == "X") {
        std::string name(lib.allSong().Cell(row, SongName));
        if (!name.empty() && name.front() == 'X') name.erase(0, 1);
        if (!SetAllSongCells(lib.store(), row, {{SpecialDelMark, ""}, {SongName, name}})) return {};
    }
    ReorderFiles(lib, dir);
    return T(Txt::RecoveredReplace) + number;
}

// Only checks that the name has three digits before returning stray files and reordering that
// directory.
std::string FinishReorder(Library& lib, const MovesNote& note) {
    const std::string& name = note.Get("dir");
    if (name.size() != 3 ||
        !std::all_of(name.begin(), name.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return {};
    ReturnStrayMediaFiles(lib.Root(), lib.ListDirectory());
    const fs::path dir = lib.Root() / name;
    ReorderFiles(lib, dir);
    return T(Txt::RecoveredReorder) + PathText(dir);
}

}  // namespace songdisk

#include "app/core/reorganise_commands.h"

#include <algorithm>
#include <cstdio>
#include <vector>

#include "app/core/delete_commands.h"
#include "app/core/library.h"
#include "app/core/maintenance_journal.h"
#include "app/core/output_guard.h"
#include "catalogue/catalogue_file.h"
#include "intake/library_disk.h"
#include "maintenance/media_moves.h"
#include "platform/files.h"
#include "platform/library_lock.h"
#include "platform/prompts.h"
#include "store/media_journal.h"
#include "text/big5.h"
#include "text/codec.h"
#include "text/counts.h"
#include "text/texts.h"

namespace songdisk {

namespace fs = std::filesystem;

namespace {

constexpr int kLastDirectory = 500;

std::string Three(int n) {
    char text[8];
    std::snprintf(text, sizeof text, "%03d", n);
    return text;
}

// The chosen path as the library compares it: whole, without "." steps or a trailing separator.
fs::path Normal(const fs::path& p) {
    fs::path normal = fs::absolute(p).lexically_normal();
    if (normal.filename().empty() && normal.has_parent_path() && normal != normal.root_path())
        normal = normal.parent_path();
    return normal;
}

class PromptsProgress final : public ProgressSink {
public:
    explicit PromptsProgress(Prompts& prompts) : prompts_(prompts) {}
    void Step(int percent) override { prompts_.SetProgress(percent); }

private:
    Prompts& prompts_;
};

// The names of the entries directly in dir, sorted.
std::vector<std::string> EntriesOf(const fs::path& dir) {
    std::vector<std::string> names;
    std::error_code ec;
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec))
        names.push_back(it->path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

bool IsNumberedDirectoryName(std::string_view name) {
    if (name.size() != 3 ||
        !std::all_of(name.begin(), name.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return false;
    return std::stoi(std::string(name)) <= kLastDirectory;
}

// Entries of the library that stay where they are: the staging directory, the program's own
// notes, the lock between programs (another program looks for it there while this one runs),
// and hidden entries (names beginning with a dot, as hidden files are named here).
bool StaysInRoot(const std::string& name) {
    return name == kStagingName || name == kMovesJournalName || name == kMediaJournalName ||
           name == kLockFileName || name.empty() || name.front() == '.';
}

// An entry of the staging directory back in the library. A lock file that an earlier run moved
// aside is only an empty file: the one the running program holds stays, the staged one goes.
bool MoveBack(Library& lib, const fs::path& staging, const fs::path& root,
              const std::string& name) {
    if (name == kLockFileName && FileExists(root / name)) return RemoveFile(staging / name);
    ClearReadOnly(staging / name);
    return MoveWithRetry(staging / name, root / name, lib.clock());
}

bool IsEmptyDirectory(const fs::path& p) {
    std::error_code ec;
    return fs::is_directory(p, ec) && fs::is_empty(p, ec) && !ec;
}

// Moves every entry of staging back into root, a fresh empty directory in the way giving
// place. True when staging is then empty (or was never made).
bool MoveAllBack(Library& lib, const fs::path& staging, const fs::path& root) {
    if (!DirExists(staging)) return true;
    for (const std::string& name : EntriesOf(staging)) {
        // An empty directory in the way that stays makes the move fail.
        if (IsEmptyDirectory(root / name)) (void)RemoveDirWithRetry(root / name, lib.clock());
        if (!MoveBack(lib, staging, root, name)) return false;
    }
    return true;
}

// The song numbers of the catalogue, sorted, from the catalogue file wherever it lies.
std::vector<std::string> CatalogueNumbers(Library& lib, const fs::path& staging) {
    const fs::path where = FileExists(lib.Root() / kCatalogueName) ? lib.Root() : staging;
    CatalogueFile file(where, lib.clock());
    std::vector<std::string> numbers;
    if (const auto records = file.ReadRecords())
        for (const SongRecord& r : *records) numbers.push_back(r[SongNumber]);
    std::sort(numbers.begin(), numbers.end());
    return numbers;
}

// How the moves back end.
struct FillResult {
    bool ok = true;
    std::string message;  // the failure, Big5
};

// Creates the directories 000..500 that are missing, in order.
bool MakeFreshDirectories(const fs::path& root, std::string* failed, Prompts* progress) {
    for (int n = 0; n <= kLastDirectory; ++n) {
        if (progress) progress->SetProgress(n / 50 + 10);
        const fs::path dir = root / Three(n);
        if (DirExists(dir)) continue;
        if (!CreateDirectories(dir)) {
            if (failed) *failed = Three(n);
            return false;
        }
    }
    return true;
}

// Steps from 000 on: the entries of qj_tmp go back song by song; a song without a media file
// gets the placeholder picture. Resumes where a stopped run left off: a song whose file is
// already back is not given a picture.
FillResult FillFromStaging(Library& lib, const fs::path& staging,
                           const std::vector<std::string>& songs, Prompts* progress) {
    const fs::path root = lib.Root();
    Clock& clock = lib.clock();
    auto stopped = [&](const fs::path& p) {
        return FillResult{
            false, T(Txt::ReorgCannotMoveFilePrefix) + PathText(p) + T(Txt::ReorgStoppedSuffix)};
    };
    auto step = [&](int percent) {
        if (progress) progress->SetProgress(percent);
    };
    step(20);
    const fs::path list = staging / "000";
    if (DirExists(list)) {
        for (const std::string& name : EntriesOf(list)) {
            ClearReadOnly(list / name);
            if (!MoveWithRetry(list / name, root / "000" / name, clock))
                return stopped(list / name);
        }
        if (!RemoveDirWithRetry(list, clock))
            return {false, T(Txt::ReorgCannotRemoveTempPrefix) + PathText(list) +
                               T(Txt::ReorgStoppedSuffix)};
    }
    const fs::path placeholder = root / "000" / kPlaceholderName;
    for (int n = 1; n <= kLastDirectory; ++n) {
        step(21 + n * 78 / 500);
        const std::string name = Three(n);
        const fs::path from = staging / name;
        if (!DirExists(from)) continue;
        const fs::path to = root / name;
        if (!DirExists(to)) (void)CreateDirectories(to);  // else the moves fail and say so
        const std::vector<std::string> entries = EntriesOf(from);
        const std::vector<std::string> already = EntriesOf(to);
        auto begins = [](const std::vector<std::string>& names, const std::string& number) {
            const auto it = std::lower_bound(names.begin(), names.end(), number);
            return it != names.end() && it->compare(0, number.size(), number) == 0;
        };
        for (int k = 1; k <= 80; ++k) {
            const std::string number = name + (k < 10 ? "0" : "") + std::to_string(k);
            bool found = false;
            for (auto it = std::lower_bound(entries.begin(), entries.end(), number);
                 it != entries.end() && it->compare(0, number.size(), number) == 0; ++it) {
                found = true;
                ClearReadOnly(from / *it);
                if (!MoveWithRetry(from / *it, to / *it, clock)) return stopped(from / *it);
            }
            if (!found && !begins(already, number) &&
                std::binary_search(songs.begin(), songs.end(), number) && FileExists(placeholder))
                // A song left without its picture is named by the health check.
                (void)CopyFileReplacing(placeholder, to / (number + ".jpg"));
        }
        for (const std::string& rest : EntriesOf(from)) {
            ClearReadOnly(from / rest);
            if (!MoveWithRetry(from / rest, to / rest, clock)) return stopped(from / rest);
        }
        if (!RemoveDirWithRetry(from, clock))
            return {false, T(Txt::ReorgCannotRemoveTempPrefix) + PathText(from)};
    }
    step(99);
    for (const std::string& name : EntriesOf(staging)) {
        if (!MoveBack(lib, staging, root, name)) return stopped(staging / name);
    }
    return {};
}

// The entries that are not numbered directories back to the library: after a failure while
// moving back, so that the catalogue and the settings are in place while the program runs on.
void MoveRootEntriesBack(Library& lib, const fs::path& staging) {
    for (const std::string& name : EntriesOf(staging)) {
        if (IsNumberedDirectoryName(name)) continue;
        // What cannot come back stays in the staging directory for the next start.
        if (name == kLockFileName ||
            (!FileExists(lib.Root() / name) && !DirExists(lib.Root() / name)))
            (void)MoveBack(lib, staging, lib.Root(), name);
    }
}

// Folder-form names: the song's language, singer class, singer and name.
struct FolderNames {
    std::string language;
    std::string singerClass;
    std::string singer;
    std::string name;
};

FolderNames FolderNamesOf(SongRowView song) {
    long long songClass = 0;
    long long singerClass = 0;
    // A class that is no number is the class of "others" below.
    (void)ParseInteger(song[SongClass], songClass);
    (void)ParseInteger(song[SingerClass], singerClass);
    std::string language = SongClassName(static_cast<int>(songClass));
    if (language.empty()) language = SongClassName(5);
    std::string klass = SingerClassName(static_cast<int>(singerClass));
    if (klass.empty()) klass = SingerClassName(5);
    return {language, klass, std::string(song[SingerName]), std::string(song[SongName])};
}

// The folder of a song in the folder form, or nothing when a part cannot be one folder name
// inside it.
std::optional<fs::path> SongFolder(const fs::path& top, const FolderNames& names) {
    if (!IsSafePathComponent(names.singer)) return std::nullopt;
    const auto language = PathFromBig5(names.language);
    const auto klass = PathFromBig5(names.singerClass);
    const auto singer = PathFromBig5(names.singer);
    if (!language || !klass || !singer) return std::nullopt;
    return top / *language / *klass / *singer;
}

std::string FolderText(const fs::path& top, const FolderNames& names) {
    const std::string sep(1, static_cast<char>(fs::path::preferred_separator));
    return PathText(top) + sep + names.language + sep + names.singerClass + sep + names.singer;
}

Outcome FolderFinish(Library& lib, std::size_t missing, Txt missingPrefix, Txt done) {
    Prompts& prompts = lib.prompts();
    prompts.CloseWaitWindow();
    prompts.SetProgress(100);
    const std::string message =
        missing > 0 ? T(missingPrefix) + std::to_string(missing) + T(Txt::FolderMissingSuffix)
                    : T(done);
    prompts.ShowInfo(message);
    prompts.SetProgress(0);
    return Outcome::Done(message);
}

// The folder chosen and agreed to; nothing when there is none, with the error shown in refusal.
std::optional<fs::path> ChooseTop(Library& lib, Txt title, Txt question, std::string& refusal) {
    Prompts& prompts = lib.prompts();
    if (lib.allSong().empty()) {
        refusal = T(Txt::FolderNoSongs);
        prompts.ShowError(refusal);
        return std::nullopt;
    }
    auto top = prompts.ChooseFolder(T(title), lib.Root());
    if (!top) return std::nullopt;
    // The folder form is made outside the library's own directories, never inside them.
    if (const auto problem = OutputIntoLibraryProblem(lib.Root(), *top)) {
        refusal = *problem;
        prompts.ShowError(refusal);
        return std::nullopt;
    }
    if (!prompts.AskYesNo(T(question))) return std::nullopt;
    return Normal(*top);
}

}  // namespace

Outcome ReorganiseCommand(Library& lib, const std::function<void()>& release) {
    Prompts& prompts = lib.prompts();
    if (!DirExists(lib.ListDirectory())) {
        prompts.ShowError(T(Txt::ListDirMissing));
        return Outcome::Refused(T(Txt::ListDirMissing));
    }
    if (release) release();
    const auto chosen = prompts.ChooseFolder(T(Txt::ChooseDirectory), lib.Root());
    if (!chosen) return Outcome::Refused();
    const std::string lines = T(Txt::ReorgWarning1) + "\n\r" + T(Txt::ReorgWarning2) + "\n\r" +
                              T(Txt::ReorgWarning3) + "\n\r" + T(Txt::ReorgWarning4);
    if (!prompts.AskYesNo(lines)) return Outcome::Refused();
    const fs::path dir = Normal(*chosen);
    if (dir == Normal(lib.Root())) return ReorganiseLibrary(lib);
    return ReorganiseDirectory(lib, dir);
}

Outcome ReorganiseDirectory(Library& lib, const fs::path& dir) {
    Prompts& prompts = lib.prompts();
    const fs::path listDir = lib.ListDirectory();
    if (!DirExists(listDir)) {
        prompts.ShowError(T(Txt::ListDirMissing));
        return Outcome::Refused(T(Txt::ListDirMissing));
    }
    std::vector<std::string> numbers;
    const fs::path normal = Normal(dir);
    const std::string name = normal.filename().string();
    if (normal.parent_path() == Normal(lib.Root()) && name.size() == 3) {
        const SongTable& songs = lib.allSong();
        for (std::size_t r = 0; r < songs.size(); ++r)
            if (songs.Cell(r, SongNumber).substr(0, 3) == name)
                numbers.emplace_back(songs.Cell(r, SongNumber));
    }
    const std::vector<std::string> files = SongFilesInOrder(normal, numbers);
    if (files.empty()) {
        prompts.SetProgress(100);
        prompts.ShowInfo(T(Txt::ReorgNoSongs));
        prompts.SetProgress(0);
        return Outcome::Unchanged();
    }
    MovesNote note;
    note.change = "reorder";
    note.Set("dir", name);
    if (!WriteMovesNote(lib, note)) return Outcome::Failed();
    PromptsProgress progress(prompts);
    const bool ok = MoveOutAndBack(normal, listDir, files, lib.clock(), prompts, &progress);
    if (!ok) {
        // A failed move out brings back what it moved: then every file is in its place again
        // (a stray file of the same name in the list directory is none of this run's).
        const bool stranded = std::any_of(files.begin(), files.end(), [&](const std::string& f) {
            return !FileExists(normal / f);
        });
        if (stranded) {
            prompts.ShowError(T(Txt::JournalNextStart));
        } else {
            EndMovesNote(lib);
            prompts.ShowInfo(T(Txt::ReorgRolledBackNoteGone));
        }
        prompts.SetProgress(0);
        return Outcome::Failed();
    }
    EndMovesNote(lib);
    prompts.SetProgress(100);
    prompts.ShowInfo(T(Txt::ReorgDone));
    prompts.SetProgress(0);
    return Outcome::Done(T(Txt::ReorgDone));
}

Outcome ReorganiseLibrary(Library& lib) {
    Prompts& prompts = lib.prompts();
    Clock& clock = lib.clock();
    const fs::path root = lib.Root();
    const fs::path staging = root / kStagingName;
    auto end = [&](Outcome outcome) {
        prompts.SetProgress(0);
        return outcome;
    };
    MovesNote note;
    note.change = "reorganise";
    note.Set("phase", "aside");
    if (!WriteMovesNote(lib, note)) return end(Outcome::Failed());
    // A failure while moving aside: everything goes back now.
    auto rollBack = [&](const std::string& message, bool sayRestored) {
        if (!message.empty()) prompts.ShowError(message);
        if (MoveAllBack(lib, staging, root)) {
            if (DirExists(staging) && !RemoveDirWithRetry(staging, clock))
                prompts.ShowError(T(Txt::ReorgCannotRemoveTempPrefix) + PathText(staging));
            EndMovesNote(lib);
            if (sayRestored) prompts.ShowInfo(T(Txt::ReorgRolledBack));
        } else {
            prompts.ShowError(T(Txt::ReorgCannotRestorePrefix) + PathText(staging) +
                              T(Txt::ReorgCannotRestoreMiddle) + PathText(root) +
                              T(Txt::ReorgCannotRestoreSuffix));
            prompts.ShowError(T(Txt::JournalNextStart));
        }
        return end(Outcome::Failed(message));
    };

    if (!DirExists(staging) && !CreateDirectories(staging)) {
        EndMovesNote(lib);
        const std::string message =
            T(Txt::ReorgCannotMakeTempPrefix) + PathText(staging) + T(Txt::ReorgDirSuffix);
        prompts.ShowError(message);
        return end(Outcome::Failed(message));
    }
    for (int n = 0; n <= kLastDirectory; ++n) {
        prompts.SetProgress(n / 50);
        const std::string name = Three(n);
        if (!DirExists(root / name)) continue;
        ClearReadOnly(root / name);
        if (!MoveWithRetry(root / name, staging / name, clock))
            return rollBack(
                T(Txt::ReorgCannotMovePrefix) + PathText(root / name) + T(Txt::ReorgDirSuffix),
                false);
    }
    for (const std::string& name : EntriesOf(root)) {
        if (StaysInRoot(name) || IsNumberedDirectoryName(name)) continue;
        ClearReadOnly(root / name);
        if (!MoveWithRetry(root / name, staging / name, clock))
            return rollBack(T(Txt::ReorgCannotMoveFilePrefix) + PathText(root / name) +
                                T(Txt::ReorgStoppedSuffix),
                            true);
    }
    std::string failedDir;
    if (!MakeFreshDirectories(root, &failedDir, &prompts))
        return rollBack(
            T(Txt::ReorgCannotCreatePrefix) + PathText(root / failedDir) + T(Txt::ReorgDirSuffix),
            false);

    note.Set("phase", "fill");
    // A note that cannot say so (reported) would leave a stop from here on to be undone.
    if (!WriteMovesNote(lib, note)) return rollBack({}, true);
    std::vector<std::string> songs;
    for (std::size_t r = 0; r < lib.allSong().size(); ++r)
        songs.emplace_back(lib.allSong().Cell(r, SongNumber));
    std::sort(songs.begin(), songs.end());
    const FillResult filled = FillFromStaging(lib, staging, songs, &prompts);
    if (!filled.ok) {
        prompts.ShowError(filled.message);
        MoveRootEntriesBack(lib, staging);
        prompts.ShowError(T(Txt::JournalNextStart));
        return end(Outcome::Failed(filled.message));
    }
    // Everything is back: the staging directory and the note go before the operator hears
    // that the reorganisation is complete.
    if (DirExists(staging) && !RemoveDirWithRetry(staging, clock))
        prompts.ShowError(T(Txt::ReorgCannotRemoveTempPrefix) + PathText(staging));
    EndMovesNote(lib);
    prompts.SetProgress(100);
    prompts.ShowInfo(T(Txt::ReorgDone));
    return end(Outcome::Done(T(Txt::ReorgDone)));
}

std::string FinishReorganise(Library& lib, const MovesNote& note) {
    const fs::path root = lib.Root();
    const fs::path staging = root / kStagingName;
    if (note.Get("phase") == "aside") {
        if (!MoveAllBack(lib, staging, root)) return {};
        if (DirExists(staging) && !RemoveDirWithRetry(staging, lib.clock())) return {};
        return T(Txt::RecoveredReorgBack);
    }
    if (note.Get("phase") != "fill") return {};
    if (DirExists(staging)) {
        if (!MakeFreshDirectories(root, nullptr, nullptr)) return {};
        if (!FillFromStaging(lib, staging, CatalogueNumbers(lib, staging), nullptr).ok) return {};
        if (!RemoveDirWithRetry(staging, lib.clock())) return {};
    }
    return T(Txt::RecoveredReorgDone);
}

bool ReorganiseNoteFits(const Library& lib, const MovesNote& note) {
    (void)lib;
    const std::string& phase = note.Get("phase");
    return phase == "aside" || phase == "fill";
}

namespace {

// How a folder-form move ends.
struct FolderRun {
    bool ok = true;
    std::size_t missing = 0;
};

// A move into or out of the folder form that a stopped run may have left half-done on another
// drive: the copy is whole (it is written under a temporary name first), so only the original
// is left to go.
bool MoveFolderFile(Library& lib, const fs::path& from, const fs::path& to, bool resuming) {
    if (resuming && FileExists(to) && FileExists(from) && FileSize(to) == FileSize(from))
        return RemoveFile(from);
    return MoveWithRetry(from, to, lib.clock());
}

// Every song's media file into top\language\singer class\singer\name.ext. Reports a failed
// move and stops there when `prompts` is given (the operator's run); a run that finishes a
// stopped one is quiet.
FolderRun MoveIntoFolders(Library& lib, const fs::path& top, Prompts* prompts) {
    FolderRun run;
    MediaFileIndex media(lib.Root());
    const SongTable& songs = lib.allSong();
    for (std::size_t r = 0; r < songs.size(); ++r) {
        const std::string number(songs.Cell(r, SongNumber));
        const std::string file = media.Find(number);
        if (file.empty()) {
            ++run.missing;
        } else {
            const fs::path from = SongDirectory(lib.Root(), number) / file;
            const FolderNames names = FolderNamesOf(songs[r]);
            const std::string extension = fs::path(file).extension().string();
            const auto folder = SongFolder(top, names);
            const auto leaf =
                IsSafePathComponent(names.name) ? PathFromBig5(names.name) : std::nullopt;
            bool moved = false;
            if (folder && leaf) {
                (void)CreateDirectories(*folder);  // else the move fails and is counted
                moved = MoveFolderFile(lib, from, *folder / (leaf->string() + extension),
                                       prompts == nullptr);
            }
            if (!moved) {
                if (prompts) {
                    const std::string sep(1, static_cast<char>(fs::path::preferred_separator));
                    prompts->ShowError(T(Txt::FolderMoveFailedPrefix) + PathText(from) +
                                       T(Txt::FolderMoveFailedMiddle) + FolderText(top, names) +
                                       sep + names.name + Big5Lossy(extension) +
                                       T(Txt::FolderMoveFailedSuffix));
                }
                run.ok = false;
                break;
            }
        }
        if (prompts) prompts->SetProgress(static_cast<int>(r * 100 / songs.size()));
    }
    return run;
}

// The song's file in its folder of the folder form: the one named exactly by the song's name
// and a media extension ("Hello.mpg", never "Hello Again.mpg"); empty when there is none.
std::string FolderFileOf(const fs::path& folder, const fs::path& leaf) {
    std::vector<std::string> found;
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const fs::path name = it->path().filename();
        std::error_code fec;
        if (name.stem() == leaf && IsMediaExtension(name.extension().string()) &&
            it->is_regular_file(fec))
            found.push_back(name.string());
    }
    std::sort(found.begin(), found.end());
    return found.empty() ? std::string() : found.front();
}

// The files of the folder form back into the numbered directories under the song numbers.
FolderRun MoveBackFromFolders(Library& lib, const fs::path& top, Prompts* prompts) {
    FolderRun run;
    const SongTable& songs = lib.allSong();
    // A run that finishes a stopped one leaves the songs whose files are home already.
    std::optional<MediaFileIndex> home;
    if (!prompts) home.emplace(lib.Root());
    const std::string sep(1, static_cast<char>(fs::path::preferred_separator));
    for (std::size_t r = 0; r < songs.size(); ++r) {
        const std::string number(songs.Cell(r, SongNumber));
        const FolderNames names = FolderNamesOf(songs[r]);
        const fs::path dir = SongDirectory(lib.Root(), number);
        const auto folder = SongFolder(top, names);
        const auto leaf = IsSafePathComponent(names.name) ? PathFromBig5(names.name) : std::nullopt;
        if (!folder || !leaf) {
            if (prompts)
                prompts->ShowError(T(Txt::FolderMoveFailedPrefix) + FolderText(top, names) + sep +
                                   names.name + T(Txt::FolderMoveFailedMiddle) +
                                   PathText(dir / number) + T(Txt::FolderMoveFailedSuffix));
            run.ok = false;
            break;
        }
        const std::string file =
            home && !home->Find(number).empty() ? std::string() : FolderFileOf(*folder, *leaf);
        if (file.empty()) {
            ++run.missing;
        } else {
            const fs::path to = dir / (number + fs::path(file).extension().string());
            if (!DirExists(dir)) (void)CreateDirectories(dir);  // else the move fails
            if (!MoveFolderFile(lib, *folder / file, to, prompts == nullptr)) {
                if (prompts)
                    prompts->ShowError(T(Txt::FolderMoveFailedPrefix) + PathText(*folder / file) +
                                       T(Txt::FolderMoveFailedMiddle) + PathText(to) +
                                       T(Txt::FolderMoveFailedSuffix));
                run.ok = false;
                break;
            }
        }
        if (prompts) prompts->SetProgress(static_cast<int>(r * 100 / songs.size()));
    }
    return run;
}

// The note of a folder-form move; false (reported) when it cannot be written.
bool NoteFolderMove(Library& lib, const char* change, const fs::path& top) {
    MovesNote note;
    note.change = change;
    note.Set("top", top.string());
    return WriteMovesNote(lib, note);
}

}  // namespace

Outcome MakeFolderLibrary(Library& lib) {
    Prompts& prompts = lib.prompts();
    std::string refusal;
    const auto top = ChooseTop(lib, Txt::ChooseDirectory, Txt::FolderMakeQuestion, refusal);
    if (!top) return Outcome::Refused(refusal);
    if (!NoteFolderMove(lib, "folder-make", *top)) return Outcome::Failed();
    prompts.ShowWaitWindow(T(Txt::FolderMakeWait));
    prompts.SetProgress(0);
    const FolderRun run = MoveIntoFolders(lib, *top, &prompts);
    EndMovesNote(lib);
    return FolderFinish(lib, run.missing, Txt::FolderMadeMissingPrefix, Txt::FolderMade);
}

Outcome RestoreFolderLibrary(Library& lib) {
    Prompts& prompts = lib.prompts();
    std::string refusal;
    const auto top = ChooseTop(lib, Txt::FolderRestoreTitle, Txt::FolderRestoreQuestion, refusal);
    if (!top) return Outcome::Refused(refusal);
    if (!NoteFolderMove(lib, "folder-restore", *top)) return Outcome::Failed();
    prompts.ShowWaitWindow(T(Txt::FolderRestoreWait));
    prompts.SetProgress(0);
    const FolderRun run = MoveBackFromFolders(lib, *top, &prompts);
    EndMovesNote(lib);
    return FolderFinish(lib, run.missing, Txt::FolderRestoredMissingPrefix, Txt::FolderRestored);
}

bool FolderNoteFits(const Library& lib, const MovesNote& note) {
    const std::string& text = note.Get("top");
    if (text.empty() || text.find_first_of("\r\n") != std::string::npos) return false;
    const fs::path top(text);
    if (!top.is_absolute() || top.lexically_normal() != top) return false;
    // The folder form lies outside the numbered directories of the library.
    const fs::path root = lib.Root().lexically_normal();
    const fs::path inside = top.lexically_relative(root);
    if (!inside.empty() && *inside.begin() != ".." &&
        IsNumberedDirectoryName(inside.begin()->string()))
        return false;
    return true;
}

std::string FinishFolderMake(Library& lib, const MovesNote& note) {
    // Taken back: only files that the folder form holds under a song's own name move, so a
    // note naming another folder moves nothing.
    const fs::path top(note.Get("top"));
    if (!MoveBackFromFolders(lib, top, nullptr).ok) return {};
    return T(Txt::RecoveredFolderMakeUndone) + PathText(top);
}

std::string FinishFolderRestore(Library& lib, const MovesNote& note) {
    const fs::path top(note.Get("top"));
    if (!MoveBackFromFolders(lib, top, nullptr).ok) return {};
    return T(Txt::RecoveredFolderRestore) + PathText(top);
}

}  // namespace songdisk

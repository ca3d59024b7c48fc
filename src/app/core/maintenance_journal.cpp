/*
 * Records, reads, judges and finishes the note that a multi-step media move keeps beside the
 * catalogue. FormatMovesNote and ParseMovesNote turn a MovesNote into its text and back.
 * WriteMovesNote and EndMovesNote bracket a change, and WriteMovesNote refuses while any set-aside
 * note is in the library root. At start-up, RecoverLibraryMoves handles only a reorganise note,
 * before the catalogue is read. RecoverSongMoves later dispatches the other changes through
 * kSongChanges, each with its own fits check and finish step. A note that does not parse or does
 * not fit is renamed to a stamped set-aside name, and one that is finished is removed.
 */
#include "app/core/maintenance_journal.h"

#include <algorithm>
#include <chrono>
#include <ctime>
#include <vector>

#include "app/core/delete_commands.h"
#include "app/core/library.h"
#include "app/core/reorganise_commands.h"
#include "intake/library_disk.h"
#include "platform/files.h"
#include "platform/prompts.h"
#include "text/big5.h"
#include "text/codec.h"
#include "text/lines.h"
#include "text/texts.h"

namespace songdisk {

namespace {

constexpr std::string_view kFirstLine = "songdisk moves 1";

}  // namespace

// A missing key gives a reference to a function-local empty string, so callers can compare or show
// the value without checking. The transparent comparator finds a string_view key without building
// a std::string.
const std::string& MovesNote::Get(std::string_view key) const {
    static const std::string kNone;
    const auto it = values.find(key);
    return it == values.end() ? kNone : it->second;
}

std::filesystem::path MovesJournalPath(const std::filesystem::path& root) {
    return root / kMovesJournalName;
}

// For example, change=reorder with dir=012 gives three lines: the header, change=reorder and
// dir=012, each ended by CR LF. The values follow in the map's key order.
std::string FormatMovesNote(const MovesNote& note) {
    std::string text(kFirstLine);
    text += "\r\nchange=" + note.change + "\r\n";
    for (const auto& [key, value] : note.values) text += key + "=" + value + "\r\n";
    return text;
}

// The text is split on LF and one trailing CR is dropped per line, so LF-only text parses too. A
// final newline leaves no empty last line, because the loop stops once nothing remains.
std::optional<MovesNote> ParseMovesNote(std::string_view text) {
    std::vector<std::string_view> lines;
    while (!text.empty()) {
        const auto end = text.find('\n');
        std::string_view line = text.substr(0, end);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        lines.push_back(line);
        if (end == std::string_view::npos) break;
        text.remove_prefix(end + 1);
    }
    // The header must match exactly, and at least one more line must follow it.
    if (lines.size() < 2 || lines[0] != kFirstLine) return std::nullopt;
    MovesNote note;
    for (std::size_t i = 1; i < lines.size(); ++i) {
        // Empty lines are skipped. Any other line without '=', or with '=' first, rejects the
        // whole note.
        if (lines[i].empty()) continue;
        const auto eq = lines[i].find('=');
        if (eq == std::string_view::npos || eq == 0) return std::nullopt;
        std::string key(lines[i].substr(0, eq));
        std::string value(lines[i].substr(eq + 1));
        // A later line with the same key overwrites the earlier one, for change as for any other
        // key.
        if (key == "change")
            note.change = std::move(value);
        else
            note.values[std::move(key)] = std::move(value);
    }
    // Values alone are no note: the change must be named.
    if (note.change.empty()) return std::nullopt;
    return note;
}

namespace {

constexpr std::string_view kSetAsideSuffix = ".set-aside";

std::string Shown(const MovesNote& note, std::string_view key) {
    return ShownText(note.Get(key));
}

// A path of the note (the program writes the system's form) as a message shows it.
std::string ShownPath(const MovesNote& note, std::string_view key) {
    const std::string& value = note.Get(key);
    // Only a UTF-8 value is turned into a path and back through PathText; other bytes are cleaned
    // and shown as they stand.
    if (IsUtf8(value)) return ShownText(PathText(std::filesystem::path(value)));
    return ShownText(value);
}

// The stamp is local time as YYYYMMDD-HHMMSS: fifteen characters, well inside the 32-byte buffer.
std::string Stamp() {
    const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm local{};
    localtime_r(&now, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
    return stamp;
}

}  // namespace

std::string DescribeMovesNote(const MovesNote& note) {
    const std::string& change = note.change;
    if (change == "delete") {
        std::string text = T(Txt::NoteSaysDelete) + Shown(note, "song") +
                           T(Txt::NoteSaysDeleteCount) + Shown(note, "count");
        // When last equals song, the deleted song was itself the last, so no other song's move is
        // described.
        if (note.Get("last") != note.Get("song"))
            return text + T(Txt::NoteSaysDeleteLast) + Shown(note, "last") +
                   T(Txt::NoteSaysDeleteLastSuffix);
        return text + T(Txt::NoteSaysDeleteCountSuffix);
    }
    if (change == "special-delete") return T(Txt::NoteSaysSpecialDelete) + Shown(note, "song");
    if (change == "replace")
        return T(Txt::NoteSaysReplacePrefix) + ShownPath(note, "source") +
               T(Txt::NoteSaysReplaceMiddle) + Shown(note, "song") + T(Txt::NoteSaysReplaceSuffix);
    if (change == "reorder") return T(Txt::NoteSaysReorder) + Shown(note, "dir");
    if (change == "reorganise") return T(Txt::NoteSaysReorganise);
    if (change == "folder-make") return T(Txt::NoteSaysFolderMake) + ShownPath(note, "top");
    if (change == "folder-restore") return T(Txt::NoteSaysFolderRestore) + ShownPath(note, "top");
    // A change not named above is shown as it stands, after cleaning.
    return T(Txt::NoteSaysUnknown) + ShownText(change);
}

std::vector<std::filesystem::path> SetAsideMovesNotes(const std::filesystem::path& root) {
    std::vector<std::filesystem::path> found;
    const std::string prefix = std::string(kMovesJournalName) + ".";
    std::error_code ec;
    for (std::filesystem::directory_iterator it(root, ec), end; !ec && it != end;
         it.increment(ec)) {
        const std::string name = it->path().filename().string();
        // The length test guarantees a non-empty middle between the "<journal name>." prefix and
        // the ".set-aside" suffix. A root that cannot be listed stops the loop and yields an empty
        // list.
        if (name.size() > prefix.size() + kSetAsideSuffix.size() && name.rfind(prefix, 0) == 0 &&
            name.compare(name.size() - kSetAsideSuffix.size(), kSetAsideSuffix.size(),
                         kSetAsideSuffix) == 0)
            found.push_back(it->path());
    }
    // Sorting by name puts the stamped names in time order, so front() is the earliest stamp.
    std::sort(found.begin(), found.end());
    return found;
}

bool WriteMovesNote(Library& lib, const MovesNote& note) {
    const auto path = MovesJournalPath(lib.Root());
    // The check runs before every write, not only the first, so a change already under way also
    // stops at its next step.
    if (const auto aside = SetAsideMovesNotes(lib.Root()); !aside.empty()) {
        lib.prompts().ShowError(T(Txt::NoteSetAsideRefused) + PathText(aside.front()));
        return false;
    }
    if (WriteFileAtomic(path, FormatMovesNote(note))) return true;
    lib.prompts().ShowError(T(Txt::JournalUnwritable) + PathText(path) + " (" + SystemReason() +
                            ")");
    return false;
}

void EndMovesNote(Library& lib) {
    const auto path = MovesJournalPath(lib.Root());
    // A file that is already gone counts as removed; only a file that stays is reported.
    if (!RemoveFile(path) && FileExists(path))
        lib.prompts().ShowError(T(Txt::JournalNotRemoved) + PathText(path) + " (" + SystemReason() +
                                ")");
}

namespace {

// The note is kept under a dated name beside the library, and the operator told what it said
// and that nothing was done.
void SetAside(Library& lib, const std::string& said) {
    const auto path = MovesJournalPath(lib.Root());
    auto kept = lib.Root() /
                (std::string(kMovesJournalName) + "." + Stamp() + std::string(kSetAsideSuffix));
    // While the stamped name is taken, the suffixes -2, -3 and so on are tried, each with a fresh
    // stamp, until a free name is found.
    for (int n = 2; FileExists(kept); ++n)
        kept = lib.Root() / (std::string(kMovesJournalName) + "." + Stamp() + "-" +
                             std::to_string(n) + std::string(kSetAsideSuffix));
    // If the rename fails, the note keeps the journal name, so the next start reads it again.
    if (!RenameFile(path, kept)) {
        lib.prompts().ShowError(T(Txt::RecoveryFailed) + PathText(path));
        return;
    }
    lib.prompts().ShowWarning(T(Txt::NoteSetAsidePrefix) + said + T(Txt::NoteSetAsideKept) +
                              PathText(kept));
}

// The note of the library; a file that is no note is set aside here.
std::optional<MovesNote> ReadNote(Library& lib) {
    const auto path = MovesJournalPath(lib.Root());
    const auto text = ReadFile(path);
    // An unreadable or missing file gives nothing and shows nothing. A note that parses is
    // returned whether or not it fits.
    if (!text) return std::nullopt;
    auto note = ParseMovesNote(*text);
    if (!note) {
        // Not a note of this program's: a stopped write leaves none.
        SetAside(lib, JudgeMovesNote(lib, *text).first);
    }
    return note;
}

void Tell(Library& lib, const std::string& message) {
    const auto path = MovesJournalPath(lib.Root());
    // An empty message from a finish step leaves the note in place for the next start and shows
    // only an error.
    if (message.empty()) {
        lib.prompts().ShowError(T(Txt::RecoveryFailed) + PathText(path));
        return;
    }
    // The note goes before the message is shown.
    EndMovesNote(lib);
    lib.prompts().ShowInfo(message);
}

// The temporary files a stopped copy left in the directories of the songs the note names.
void RemoveTempsOfNote(Library& lib, const MovesNote& note) {
    // Only values of exactly five digits name a directory, so a key that is absent (empty through
    // Get) is skipped. When last equals song, the same directory is cleaned twice.
    for (const char* key : {"song", "last"}) {
        const std::string& number = note.Get(key);
        if (number.size() == 5 &&
            std::all_of(number.begin(), number.end(), [](char c) { return c >= '0' && c <= '9'; }))
            RemoveLeftoverTemps(SongDirectory(lib.Root(), number));
    }
}

}  // namespace

void RecoverLibraryMoves(Library& lib) {
    if (const auto aside = SetAsideMovesNotes(lib.Root()); !aside.empty())
        lib.prompts().ShowWarning(T(Txt::NoteSetAsideRemains) + PathText(aside.front()));
    if (!FileExists(MovesJournalPath(lib.Root()))) return;
    const auto note = ReadNote(lib);
    // Only reorganise is finished here; every other note waits for RecoverSongMoves after the
    // catalogue is read. A note that did not parse has already been set aside by ReadNote.
    if (!note || note->change != "reorganise") return;
    if (!ReorganiseNoteFits(lib, *note)) {
        SetAside(lib, DescribeMovesNote(*note));
        return;
    }
    Tell(lib, FinishReorganise(lib, *note));
}

namespace {

// The changes that the start-up finishes once AllSong is filled.
struct SongChange {
    std::string_view change;
    bool (*fits)(const Library&, const MovesNote&);
    std::string (*finish)(Library&, const MovesNote&);
};
// The two folder changes share one fits check.
constexpr SongChange kSongChanges[] = {
    {"delete", DeleteNoteFits, FinishDelete},
    {"special-delete", SpecialDeleteNoteFits, FinishSpecialDelete},
    {"replace", ReplaceNoteFits, FinishReplace},
    {"reorder", ReorderNoteFits, FinishReorder},
    {"folder-make", FolderNoteFits, FinishFolderMake},
    {"folder-restore", FolderNoteFits, FinishFolderRestore},
};

// reorganise is not in the table, so its note yields nullptr here.
const SongChange* SongChangeOf(const MovesNote& note) {
    for (const SongChange& c : kSongChanges)
        if (c.change == note.change) return &c;
    return nullptr;
}

}  // namespace

std::pair<std::string, bool> JudgeMovesNote(const Library& lib, std::string_view text) {
    const auto note = ParseMovesNote(text);
    if (!note) {
        std::string said(text.substr(0, 200));
        for (char& c : said)
            if (c == '\r' || c == '\n') c = ' ';
        // Text that is no note never fits.
        return {T(Txt::NoteSaysUnknown) + ShownText(said), false};
    }
    // A note that parses but names no known change stays false.
    bool fits = false;
    if (note->change == "reorganise")
        fits = ReorganiseNoteFits(lib, *note);
    else if (const SongChange* change = SongChangeOf(*note))
        fits = change->fits(lib, *note);
    return {DescribeMovesNote(*note), fits};
}

bool RecoverSongMoves(Library& lib) {
    if (!FileExists(MovesJournalPath(lib.Root()))) return false;
    const auto note = ReadNote(lib);
    if (!note) return false;
    const SongChange* change = SongChangeOf(*note);
    if (!change) {
        // A stopped reorganisation whose recovery failed was reported before the catalogue
        // was read; any other change is none of this program's.
        if (note->change != "reorganise") SetAside(lib, DescribeMovesNote(*note));
        return false;
    }
    if (!change->fits(lib, *note)) {
        SetAside(lib, DescribeMovesNote(*note));
        return false;
    }
    // Temporary files are cleared only once the note fits, and before the finish step runs.
    RemoveTempsOfNote(lib, *note);
    // The catalogue and the list files are written as the change would have written them; the
    // start-up then fills AllSong again and saves every list whole.
    const std::string message = change->finish(lib, *note);
    Tell(lib, message);
    return true;
}

}  // namespace songdisk

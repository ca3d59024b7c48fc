/*
 * Keeps a one-line note file in the store root: "add <number>", "rename <number>" or "rename *".
 * BeginMediaChange writes it atomically before a media change, and EndMediaChange removes it
 * afterwards. At start-up, RecoverMediaChange reads the note, completes or undoes the change from
 * the catalogue, and then removes it.
 */
#include "store/media_journal.h"

#include <string>
#include <vector>

#include "catalogue/record.h"
#include "catalogue/song_numbers.h"
#include "intake/library_disk.h"
#include "maintenance/media_suffixes.h"
#include "platform/files.h"
#include "platform/prompts.h"
#include "store/store.h"
#include "text/big5.h"
#include "text/texts.h"
#include "ui/core/grid_view.h"

namespace songdisk {
namespace {

std::filesystem::path JournalPath(const Store& store) {
    return store.Root() / kMediaJournalName;
}

}  // namespace

bool BeginMediaChange(Store& store, MediaChange change, std::string_view songNumber) {
    std::string note = change == MediaChange::Add ? "add " : "rename ";
    // For Add with "12345" the note is "add 12345\r\n". RenameAll writes "rename *\r\n", ignoring
    // songNumber.
    note += change == MediaChange::RenameAll ? std::string_view("*") : songNumber;
    note += "\r\n";
    if (WriteFileAtomic(JournalPath(store), note)) return true;
    store.prompts().ShowError(CannotWriteMessage(JournalPath(store)));
    return false;
}

void EndMediaChange(Store& store) {
    // A note that stays is harmless: the next start finds the change complete.
    (void)RemoveFile(JournalPath(store));
}

void RecoverMediaChange(Store& store) {
    const auto note = ReadFile(JournalPath(store));
    if (!note) return;
    // Only the first line counts, trimmed. Its kind is the text before the first space; with no
    // space, the number is empty.
    const std::string text = TrimBlanks(note->substr(0, note->find_first_of("\r\n")));
    const auto space = text.find(' ');
    const std::string kind = text.substr(0, space);
    const std::string number =
        space == std::string::npos ? std::string() : TrimBlanks(text.substr(space + 1));
    if (kind == "rename" && number == "*") {
        const SongTable& songs = store.allSong();
        std::vector<MediaSuffix> all;
        all.reserve(songs.size());
        for (std::size_t r = 0; r < songs.size(); ++r)
            all.push_back({std::string(songs.Cell(r, SongNumber)),
                           std::string(songs.Cell(r, Volume)),
                           std::string(songs.Cell(r, Channel))});
        SetMediaFileSuffixes(store.Root(), all);
    } else if (IsSongNumber(number)) {
        const auto dir = SongDirectory(store.Root(), number);
        const int row = store.allSong().FindRowByNumber(number);
        // Each found media file of the number is removed until FindMediaFile returns none. An
        // "add" whose row exists needs nothing undone.
        if (kind == "add" && row < 0) {
            // The copy was made, the record never written: the file belongs to no song.
            for (std::string file = FindMediaFile(dir, number); !file.empty();
                 file = FindMediaFile(dir, number))
                if (!RemoveFile(dir / file)) {
                    // Said, and the note stays: the next start tries again.
                    store.prompts().ShowError(CannotWriteMessage(dir / file));
                    // Returning here skips EndMediaChange, so the note remains for the next start.
                    return;
                }
        } else if (kind == "rename" && row >= 0) {
            const SongRowView song = store.allSong()[static_cast<std::size_t>(row)];
            SetMediaFileSuffix(store.Root(), number, DisplayCell(song, Volume),
                               DisplayCell(song, Channel));
        }
    }
    // Reached for every other case, including an unknown kind or a "rename" of a number the
    // catalogue lacks.
    EndMediaChange(store);
}

}  // namespace songdisk

// The journal of the commands that move and delete media files several steps at a time
// (deleting, specially deleting and replacing songs, reorganising the library disk). Before
// the first step the command writes what it is about to do into a small file beside the
// catalogue; after the last step the file goes. A program stopped in between leaves the file,
// and the next start-up finishes the change (or, where nothing is lost by it, undoes it) and
// tells the operator what it did.
//
// The file, "songdisk-moves.journal" in the library directory, is written whole at each step
// change (to a temporary file that is made durable and renamed into place), so it is always one
// complete note. It is text, lines ending in CR LF:
//
//     songdisk moves 1            the form of the note
//     change=delete               what is being done (below)
//     KEY=VALUE                   the facts of that change, one a line
//
// File names are the names inside the numbered directories, as the disk holds them; paths of
// files outside the library are whole paths. The changes and their keys:
//   delete          song=S (its number), last=L (the number of the last song, which takes S's
//                   place; equal to S when S is the last), count=N (songs before the delete),
//                   file=F (S's media file in S's directory), lastfile=F' (L's media file in L's
//                   directory), target=T (the name L's file takes in S's directory)
//   special-delete  song=S, file=F (S's media file; empty when it was missing)
//   replace         song=S, file=F (the media file replaced; empty when there was none),
//                   new=N (the name of the new file), source=PATH (the file copied in),
//                   unmark=1 when the song's special deletion is undone with it
//   reorder         dir=DDD (a numbered directory whose files go through 000 and back)
//   reorganise      phase=aside (the entries of the library are being moved into qj_tmp and
//                   the fresh directories made) or phase=fill (everything is being moved back)
//   folder-make     top=PATH (the folder the songs' media files move into, by language, singer
//                   class and singer)
//   folder-restore  top=PATH (the folder form the files come back from)
//
// A note is checked against the catalogue and the disk before any step: the songs it names
// and their count, its files inside the library (a source of a replace a media file), and a
// state that is the one before the change or one that its steps reach. A note that does not
// fit moves nothing: it is kept as "songdisk-moves.journal.DATE-TIME.set-aside", the operator
// is told what it said, and no command moves media files while such a note is there.
#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace songdisk {

class Library;

inline constexpr const char* kMovesJournalName = "songdisk-moves.journal";

struct MovesNote {
    std::string change;
    std::map<std::string, std::string, std::less<>> values;

    const std::string& Get(std::string_view key) const;
    MovesNote& Set(std::string key, std::string value) {
        values[std::move(key)] = std::move(value);
        return *this;
    }
};

std::filesystem::path MovesJournalPath(const std::filesystem::path& root);
// The note's bytes, and a note read back from them (nothing for bytes of no note).
std::string FormatMovesNote(const MovesNote& note);
std::optional<MovesNote> ParseMovesNote(std::string_view text);

// What the note says, in words for the operator (Big5; values shown cleaned).
std::string DescribeMovesNote(const MovesNote& note);
// The notes set aside because they did not fit the library, oldest first.
std::vector<std::filesystem::path> SetAsideMovesNotes(const std::filesystem::path& root);

// What the start-up will do with the note of these bytes: the note in words (cleaned), and
// true when it fits the library and is finished (or taken back), false when it is set aside.
// AllSong is to hold the catalogue.
std::pair<std::string, bool> JudgeMovesNote(const Library& lib, std::string_view text);

// Writes the note (replacing the one before). False when it cannot be written, or a note set
// aside waits for the operator: reported, and the change must not start (or go on).
[[nodiscard]] bool WriteMovesNote(Library& lib, const MovesNote& note);
// Removes the note: the change is complete.
void EndMovesNote(Library& lib);

// Start-up, before the catalogue is read: a reorganisation of the whole library that was
// stopped is finished or undone, so that the catalogue and every directory are back in place.
void RecoverLibraryMoves(Library& lib);
// Start-up, once AllSong is filled and before the lists are saved: a stopped delete, special
// delete, replace, directory reorder or folder-form move is finished. True when the catalogue
// or the media files changed: AllSong is then to be filled again, so that the lists are those
// of a rebuild.
[[nodiscard]] bool RecoverSongMoves(Library& lib);

}  // namespace songdisk

// The note that makes a change of media files recoverable. Adding a song copies its media file
// before the catalogue takes its record, and a volume or channel edit renames the file after the
// record is written; a program stopped between the two would leave a file of no song, or a file
// name that tells another volume than the catalogue. The note, written before the first step and
// removed after the last, names the song; the next start finishes the change from the catalogue.
#pragma once

#include <filesystem>
#include <string_view>

namespace songdisk {

class Store;

inline constexpr const char* kMediaJournalName = "songdisk.journal";

enum class MediaChange {
    Add,        // the song's media file is being copied in, its record appended
    Rename,     // the song's media file is being renamed to follow its volume and channel
    RenameAll,  // every song's media file is being renamed (the number is not used)
};

// Writes the note before the change. False when it cannot be written (reported): the change
// must not start then.
[[nodiscard]] bool BeginMediaChange(Store& store, MediaChange change, std::string_view songNumber);
// Removes the note once the change is complete, whatever its outcome.
void EndMediaChange(Store& store);
// At start-up, after the catalogue is read: finishes a change that a stopped program left. A
// song being added that the catalogue does not hold loses its copied file; a song being renamed
// gets the file name its record tells, and so does every song after a change of them all.
void RecoverMediaChange(Store& store);

}  // namespace songdisk

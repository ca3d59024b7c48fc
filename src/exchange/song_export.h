// Copying songs out of the library: the new songs with a catalogue of them, in the layout of a
// library disk, and a range of songs into one folder under descriptive names. The range is
// asked for with the range dialog, whose field rules and checks are here too.
#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace songdisk {

class Prompts;
class SongTable;

// The range dialog's fields hold at most this many digits.
inline constexpr std::size_t kRangeFieldLength = 5;

// The field's text after a key is typed at its end: a digit while the field holds fewer than
// five characters, Backspace ('\b') removes the last one. Nothing when the key is refused.
std::optional<std::string> TypeIntoRangeField(std::string_view text, char key);
// The check of "確定": the error to show (Big5), or nothing when the dialog may close with OK.
std::optional<std::string> CheckIndexRange(std::string_view start, std::string_view end);

// How an export went.
struct ExportResult {
    std::size_t copied = 0;   // media files copied
    std::size_t failed = 0;   // songs that were not copied (reported): missing file, bad name
    bool stopped = false;     // a space, directory or copy failure ended the export
    bool listWritten = true;  // the catalogue of the new songs was written (new songs only)
    [[nodiscard]] bool Clean() const { return failed == 0 && !stopped && listWritten; }
};

// "匯出新歌": every song marked new, in catalogue order, copied into the numbered directory of
// its number beside `file`, and `file` written as a catalogue of them (each line scrambled by
// its line number in `file`), also after a stop. Messages through prompts.
ExportResult ExportNewSongsTo(const std::filesystem::path& root, const SongTable& songs,
                              Prompts& prompts, const std::filesystem::path& file);

// The rows a typed range covers: from the song numbered exactly `start` (else the first whose
// number is at least start) to the song numbered exactly `end` (else the last whose number is
// at most end). Nothing when no song lies in the range.
struct RowRange {
    std::size_t first = 0;
    std::size_t last = 0;
};
std::optional<RowRange> FindRangeRows(const SongTable& songs, std::string_view start,
                                      std::string_view end);

// The descriptive file name of a song's media file (Big5): name_singer_singer class_song
// class + the extension of its media file.
std::string DescriptiveFileName(const SongTable& songs, std::size_t row,
                                std::string_view extension);

// "依範圍匯出歌曲" of the rows first..last into folder under their descriptive names. A name
// that cannot be one file name in the folder fails that song with the copy error.
ExportResult ExportSongRangeTo(const std::filesystem::path& root, const SongTable& songs,
                               Prompts& prompts, RowRange rows,
                               const std::filesystem::path& folder);

}  // namespace songdisk

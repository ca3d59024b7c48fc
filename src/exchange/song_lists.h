// The song lists that come from elsewhere: catalogues of other libraries in the song.qj and
// song.qj2 layouts, the comma-separated list of the 統一卡拉OK and JETKTV systems, the
// fixed-width "其他" list and songlist.txt; and the lines this program writes in two of those
// forms (JETKTV.txt and the old catalogue song1.txt).
//
// Every reader here takes lines of any length and any bytes: a check names the first line
// that does not fit, and a line that passed its check is cut into fields without reading past
// its end. Texts are Big5.
#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "catalogue/record.h"

namespace songdisk {

// ---- Catalogues of other libraries ----

enum class CatalogueLayout {
    Qj,   // song.qj: plain lines of at least 119 bytes, all 18 fields taken
    Qj2,  // song.qj2: plain or scrambled lines, the first 17 fields taken
};

// The first failing check of the first bad non-empty line, as the whole error text
// ("檔案格式有誤:第3行第6字元不是冒號(:)"); nothing when every non-empty line passes. The lines
// are read as given: a song.qj2 file is unscrambled first (UnscrambleIfScrambled).
std::optional<std::string> CatalogueLayoutProblem(const std::vector<std::string>& lines,
                                                  CatalogueLayout layout);

// Unscrambles the lines of a catalogue to import unless they are plain, judged as the start-up
// judges a catalogue but by the first line that is not empty: an empty line reads the same in
// both forms, and a file that begins with one is no less plain. True when it unscrambled.
bool UnscrambleImported(std::vector<std::string>& lines);

// The record an import takes from a line that passed its layout's check: the fields of
// SplitRecord (those beyond the end of the line empty); the song.qj2 layout leaves SelectMark
// empty.
SongRecord ImportedRecord(std::string_view line, CatalogueLayout layout);

// ---- The 統一卡拉OK / JETKTV list ----

// The fields of a line, cut at every comma that is not the trail byte of a double-byte
// character. Quotes have no say in where a field ends.
std::vector<std::string_view> SplitListFields(std::string_view line);
// A field as the import reads it: without trailing blanks, a leading double quote removed (and
// then a trailing one too), trailing blanks removed again.
std::string UnquotedField(std::string_view field);

// The first failing check (fields, singer class, language) of the first bad non-empty line, as
// the whole error text; nothing when the list may be imported.
std::optional<std::string> JetKtvListProblem(const std::vector<std::string>& lines);

// What a line of either foreign list gives: the song's texts and classes (the counts and the
// phonetic code are worked out by the importer).
struct ForeignSong {
    std::string name;
    std::string singer;
    int singerClass = 5;
    int songClass = 5;
};

// A line of the 統一/JETKTV list that passed the check. mediaPath is field 22 followed by
// field 23 (drive and path, Windows form).
struct JetKtvSong {
    ForeignSong song;
    std::string mediaPath;
};
JetKtvSong ReadJetKtvLine(std::string_view line);

// Where the media path of a line (Windows form, drive and path) points: a path with a drive
// letter names another system's disk and cannot be read here; a path from the root is taken as
// it is; any other is read from the list's folder. Every "\" that is a character of its own
// separates (the second byte of 許 or 功 does not). Nothing when the path cannot be a file here.
std::optional<std::filesystem::path> JetKtvMediaPath(const std::filesystem::path& listFolder,
                                                     std::string_view big5Path);

// The singer class of field 12 (1 男歌手/male, 2 女歌手/female, else 5) and the song class of
// field 14 (5 for anything else), letter case ignored for the English words.
int JetKtvSingerClass(std::string_view field);
int JetKtvSongClass(std::string_view field);

// ---- The "其他" list ----

std::optional<std::string> OtherListProblem(const std::vector<std::string>& lines);

// A line of the "其他" list that passed the check. mediaNumber is bytes 1-5, or 1-6 when byte
// 6 is not a blank: the beginning of the media file's name in the list's folder.
struct OtherSong {
    ForeignSong song;
    std::string mediaNumber;
};
OtherSong ReadOtherLine(std::string_view line);

// The name a line's media file begins with, in the list's folder: nothing when the number is
// not exactly one file name (a separator, ".", "..", bytes that are not Big5).
std::optional<std::filesystem::path> OtherMediaName(std::string_view mediaNumber);

// True when fileName is the file a list names as `wanted`: that name itself, or, the list giving
// the name without its extension, that name and a media extension ("00108" names "00108.mpg",
// never "001080.mpg" or "00108.txt").
[[nodiscard]] bool NamesMediaFile(std::string_view fileName, std::string_view wanted);

// The letter codes of bytes 7 and 63.
int OtherSingerClass(char code);
int OtherSongClass(char code);

// ---- songlist.txt and song1.txt ----

// The 108-byte line of the old catalogue layout made from one songlist.txt line.
std::string Song1LineOf(std::string_view songlistLine);
// Every line that does not begin with ";", converted.
std::vector<std::string> ConvertSonglistLines(const std::vector<std::string>& lines);

// ---- JETKTV.txt ----

// The fields of one JETKTV.txt line, n counting the lines before it from 0.
struct JetKtvEntry {
    std::string name;
    int wordCount = 0;
    std::string singer;
    std::string singerClassName;
    std::string songClassName;
    std::string drive;  // "D:", or empty for a path without a drive
    std::string path;   // the rest of the path, Windows form
};
std::string JetKtvLine(std::size_t n, const JetKtvEntry& entry);
// A Windows-form path cut into its drive ("D:") and the rest.
std::pair<std::string, std::string> SplitDrive(std::string_view windowsPath);

}  // namespace songdisk

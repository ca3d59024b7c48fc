// The health check of a library disk: what is wrong with the catalogue, the media files, the
// list and index files and the settings, found by reading them only. Each check returns its
// findings; repairing is the command's (app/core/doctor_command.h).
#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "lists/list_rebuild.h"

namespace songdisk {

class SongTable;
struct SingerDatabase;
struct IntakeContext;

enum class DoctorArea { Catalogue, Media, Lists, Settings };

enum class FindingKind {
    // catalogue
    CatalogueMissing,  // no song.qj2
    CatalogueLine,     // what the load check would repair or stop on
    Numbering,         // numbers not dense or out of order
    DerivedFields,     // strokes, word count or phonetic code not what the name gives (the
                       // operator may have typed them: information, never repaired)
    SameSong,          // the same song stored twice
    ControlCharacter,  // a field holding a control character
    FieldValue,        // a class code out of its range, a mark neither blank nor its sign
    // media
    MediaMissing,     // a song without its media file
    OrphanMedia,      // a file of a numbered directory that belongs to no song
    MediaSuffix,      // the file name's volume and channel differ from the catalogue
    SpecialEncoding,  // a file the jukebox plays badly
    TempFile,         // a temporary file the program left
    Journal,          // the note of a command that was stopped half-way
    // lists and indexes
    ListDiffers,  // a list file that is not what a rebuild writes
    MenuMissing,  // a screen-menu file missing
    ZrStale,      // the ZR index older than the catalogue
    ZrDiffers,    // the ZR index not what an export of the catalogue writes
    // settings and singer database
    SettingsLine,    // a line of setting.ini that cannot be read
    SettingsValue,   // a value out of range
    SingerDatabase,  // what singer.bin holds that cannot be taken
};

// "catalogue-line", "orphan-media", ...: the kind as scripts see it.
std::string_view KindName(FindingKind kind);
DoctorArea AreaOf(FindingKind kind);
// True for the kinds that the repair may fix on its own.
[[nodiscard]] bool IsRepairable(FindingKind kind);
// True for the kinds that are told for information only: the library is sound with them.
[[nodiscard]] bool IsInformation(FindingKind kind);

struct Finding {
    Finding(FindingKind k, std::string w, std::string t, std::filesystem::path f = {},
            std::optional<std::size_t> r = std::nullopt)
        : kind(k), where(std::move(w)), what(std::move(t)), file(std::move(f)), row(r) {}

    FindingKind kind;
    std::string where;  // Big5: a file below the library ("000/slist.txt"), or a song number
    std::string what;   // Big5
    // The file the finding is about, when there is one (for the repair).
    std::filesystem::path file;
    // The song's row, when the finding is about one song.
    std::optional<std::size_t> row;
};

// ---- catalogue (doctor_catalogue.cpp) ----

// The load check of song.qj2's bytes, repairing nothing: lines of the wrong length or line end,
// a blank song number, class fields that are not numbers.
std::vector<Finding> CheckCatalogueBytes(std::string_view bytes);
// Numbers that do not follow the one before them ("00101", "00102" ...), one finding a break.
std::vector<Finding> CheckNumbering(const SongTable& songs);
// Stroke count, word count and phonetic (or kana) code of every song against its name (a
// specially deleted song's name without the "X" it took); one finding for each song and field.
std::vector<Finding> CheckDerivedFields(const SongTable& songs, const IntakeContext& intake);
// The songs that the same-song rule takes for one stored before them.
std::vector<Finding> CheckSameSongs(const SongTable& songs);
// Fields holding a control character.
std::vector<Finding> CheckControlCharacters(const SongTable& songs);
// Song classes outside 1-9, singer classes outside 1-6 (numbers both), marks other than blank or
// "*", a special-delete mark other than blank or "X".
std::vector<Finding> CheckFieldValues(const SongTable& songs);

// ---- media (doctor_media.cpp) ----

inline constexpr std::string_view kPlaceholderPicture = "000.jpg";

// The numbered directories 001-999 against the catalogue: songs without a file, files of no
// song, names whose volume and channel differ, special encodings; and the temporary files
// left in the library directory, the list directory and its ZR folders, and the numbered
// directories. Without songsKnown (no catalogue could be read) no file is taken for one of no
// song.
std::vector<Finding> CheckMedia(const std::filesystem::path& root, const SongTable& songs,
                                bool songsKnown = true);

// ---- lists and indexes (doctor_lists.cpp) ----

// Each list file against its image; `autolistEmpty` lets a missing autolist.txt pass, as the
// start-up deletes it when no song is selected. The first differing line is named.
std::vector<Finding> CheckListFiles(const std::filesystem::path& listDirectory,
                                    const std::vector<ListImage>& images, bool autolistEmpty);
// The screen-menu files the start-up writes when they are missing.
std::vector<Finding> CheckMenuFiles(const std::filesystem::path& listDirectory);
// The index file of the ZR export, relative to the list directory, with its bytes.
struct ZrImage {
    std::string path;
    std::string data;
};
// True when the list directory holds a ZR index (its data file okdata.zrx).
[[nodiscard]] bool HasZrIndex(const std::filesystem::path& listDirectory);
// The ZR index against the catalogue file's date and the files an export would write.
std::vector<Finding> CheckZrIndex(const std::filesystem::path& root,
                                  const std::vector<ZrImage>& expected);

// ---- settings and singer database (doctor_settings.cpp) ----

// setting.ini's unreadable lines and values out of range; singer.bin's load messages.
std::vector<Finding> CheckSettings(const std::filesystem::path& root);
std::vector<Finding> CheckSingerDatabase(const std::filesystem::path& root,
                                         const SingerDatabase& database);

// ---- shared ----

// The Big5 text of a path below root, with "/" between its parts.
std::string PlaceText(const std::filesystem::path& root, const std::filesystem::path& file);

}  // namespace songdisk

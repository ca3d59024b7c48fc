// The library disk: numbered directories 001-999 holding the media files, named after their
// song numbers, and the copying of a new song's file into its place.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "catalogue/record.h"
#include "text/texts.h"

namespace songdisk {

class Prompts;

// A copy must leave at least this many bytes free on the drive.
inline constexpr std::uint64_t kFreeSpaceReserve = 10'000'000;

// True when a file of `size` bytes may be copied to a drive with `free` bytes free.
[[nodiscard]] constexpr bool ReserveAllows(std::uint64_t free, std::uint64_t size) {
    return free >= size && free - size >= kFreeSpaceReserve;
}

// True for the extensions of the media files the jukeboxes play (any letter case, with the
// dot: ".mpg", ".MPEG" ...).
[[nodiscard]] bool IsMediaExtension(std::string_view extension);

// Why a file cannot be taken in as a song's media file: adding, replacing and importing take
// only a regular file (a link to one is followed) that holds at least one byte and carries a
// media extension.
enum class MediaFault {
    Missing,     // nothing of that name
    NotRegular,  // a directory, a device, a pipe ...
    NotMedia,    // no media extension
    Empty,       // no bytes
};
// The fault of a file, or nothing when it may be taken in.
std::optional<MediaFault> MediaFileFault(const std::filesystem::path& file);
// The error for a fault, naming the file: "歌曲影音檔格式不支援: /x/y.txt" (Big5).
std::string MediaFaultMessage(MediaFault fault, const std::filesystem::path& file);
// The reason alone: "歌曲影音檔格式不支援" (Big5).
std::string MediaFaultText(MediaFault fault);

enum class CopyResult {
    Copied,
    NoNumberLeft,
    DirectoryFailed,
    SizeUnknown,
    DiskFull,
    CopyFailed,
    RecordFailed,  // the media file was copied, but the catalogue could not take the record
};

// Why a store failed, as a batch's result and the status line tell it (" 原因:磁碟已滿...").
Txt CopyFailureReason(CopyResult result);

// Copies a new song's media file into its numbered directory under root, named after the
// number, with the volume and channel codes of the record in the name. Nothing is left under
// the number unless the copy is complete. Shows no message.
CopyResult CopySongFile(const std::filesystem::path& root, const SongRecord& record,
                        const std::filesystem::path& source);

// The name of the song's media file in dir (the first name that begins with the number),
// or empty.
std::string FindMediaFile(const std::filesystem::path& dir, std::string_view songNumber);
// The media files of the numbered directories for many songs at once: each directory is
// listed once, on its first song, and every look-up answers as FindMediaFile does.
class MediaFileIndex {
public:
    explicit MediaFileIndex(std::filesystem::path root) : root_(std::move(root)) {}
    // FindMediaFile(SongDirectory(root, songNumber), songNumber).
    std::string Find(std::string_view songNumber);

private:
    struct NameHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view name) const {
            return std::hash<std::string_view>{}(name);
        }
    };
    std::filesystem::path root_;
    // The file names of each directory, sorted, by the directory's name.
    std::unordered_map<std::string, std::vector<std::string>, NameHash, std::equal_to<>>
        sortedNames_;
};
// The directory of a song number: LibraryRoot/DDD.
std::filesystem::path SongDirectory(const std::filesystem::path& root, std::string_view songNumber);
// Renames the song's media file so that its name carries the volume and channel codes
// (Big5 texts as the grid holds them: volume "1".."15" or "1".."9","A".."F", channel
// "左"/"右"/"0"/"1"). A missing file or a failed rename is ignored.
void SetMediaFileSuffix(const std::filesystem::path& root, std::string_view songNumber,
                        std::string_view volume, std::string_view channel);
// The new file name for a media file (pure form of the above).
std::string MediaFileNameWithSuffix(std::string_view oldName, std::string_view volume,
                                    std::string_view channel);
// The size of a file in bytes; nothing when it cannot be read.
std::optional<std::uint64_t> MediaFileSize(const std::filesystem::path& p);
// True for a ".mpg" or ".dat" file whose bytes 2000..2499 hold "TMPGEnc".
[[nodiscard]] bool IsSpecialEncoding(const std::filesystem::path& p);
// "建立500個空白目錄": asks for a directory and makes 000..500 in it, with the picture of the
// song.bin of root (the library) as 000/000.jpg.
// False when a directory could not be made or the picture is missing (reported).
[[nodiscard]] bool CreateBlankDirectories(const std::filesystem::path& root, Prompts& prompts);

}  // namespace songdisk

// Moving and deleting the media files of the library disk: the retries that outlast another
// program's hold on a file, and the reordering of a numbered directory's entries so that the
// jukebox, which walks a directory in the order its entries were made, finds the songs in
// number order.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace songdisk {

class Clock;
class Prompts;

// The waits between attempts, and the attempts in all.
inline constexpr int kMoveAttempts = 51;     // about 10 seconds
inline constexpr int kDeleteAttempts = 100;  // about 20 seconds
inline constexpr int kRetryPauseMs = 200;

// Moves or renames a file or a directory; a failed attempt is tried again after 200 ms, up to
// 51 attempts in all. A file whose move fails only because the target lies on another drive
// is copied there and then removed. An existing target is never replaced: a move onto a name
// that is taken fails. False when the last attempt failed.
[[nodiscard]] bool MoveWithRetry(const std::filesystem::path& from, const std::filesystem::path& to,
                                 Clock& clock);
// One attempt of that move.
[[nodiscard]] bool MoveOnce(const std::filesystem::path& from, const std::filesystem::path& to);
// Removes an empty directory, with the same retries.
[[nodiscard]] bool RemoveDirWithRetry(const std::filesystem::path& path, Clock& clock);
// Deletes a file; while it is still there it is tried again after 200 ms, 100 attempts in all.
// True when the file is gone.
[[nodiscard]] bool DeleteWithRetry(const std::filesystem::path& path, Clock& clock);

// True when a media file of newSize bytes may replace one of oldSize bytes (0 when there is
// none) on a drive with `free` bytes free: the reserve of 10,000,000 bytes stays free.
[[nodiscard]] bool ReplaceKeepsReserve(std::uint64_t free, std::uint64_t oldSize,
                                       std::uint64_t newSize);

// True for a text that can name one entry of a directory and nothing else: not empty, not "."
// or "..", without a "/" or "\", without control characters (Big5 text).
[[nodiscard]] bool IsSafePathComponent(std::string_view big5);

// True for a name that begins with a song number (five digits) of a numbered directory other
// than 000.
[[nodiscard]] bool BeginsWithSongNumber(std::string_view name);

// The media files of the songs `numbers` (in that order) found in dir: for each, the first
// name in the directory that begins with it, as FindMediaFile finds it; songs without a file
// are left out.
std::vector<std::string> SongFilesInOrder(const std::filesystem::path& dir,
                                          const std::vector<std::string>& numbers);

// Moves `names` of dir into listDir one by one and then back in the same order, so that the
// directory's entries are made anew in that order. When a move out fails the files moved so far
// go back and false is returned; a move back that fails stops there (the rest stay in listDir).
// Each failure is reported as "移動檔案" + from + "到" + to + "發生錯誤". progress, when given,
// hears i * 100 / (2n) before each move out and that + 50 before each move back.
struct ProgressSink {
    virtual ~ProgressSink() = default;
    virtual void Step(int percent) = 0;
};
[[nodiscard]] bool MoveOutAndBack(const std::filesystem::path& dir,
                                  const std::filesystem::path& listDir,
                                  const std::vector<std::string>& names, Clock& clock,
                                  Prompts& prompts, ProgressSink* progress = nullptr);

// The media files that a stopped reorder left in listDir (names that begin with a song number)
// go back to their numbered directories under root. The number of files moved back; a file
// whose place is taken stays and is counted in `stuck`.
std::size_t ReturnStrayMediaFiles(const std::filesystem::path& root,
                                  const std::filesystem::path& listDir,
                                  std::size_t* stuck = nullptr);

}  // namespace songdisk

// File-system calls with failure results. Paths are std::filesystem paths in the system's
// own form; PathText gives the Big5 text of a path for messages.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace songdisk {

namespace fs = std::filesystem;

class Clock;

[[nodiscard]] bool FileExists(const fs::path& p);  // a regular file
// A regular file in dir whose name equals name with ASCII letter case ignored (the jukeboxes'
// disks come from systems that ignore it).
[[nodiscard]] bool FileExistsIgnoringCase(const fs::path& dir, std::string_view name);
[[nodiscard]] bool DirExists(const fs::path& p);
std::optional<std::uint64_t> FileSize(const fs::path& p);
// The file's device, inode, size and modification time (in nanoseconds) as one line of text:
// two readings are equal only while nothing wrote the file in between. Nothing when the file
// is not there.
std::optional<std::string> FileIdentity(const fs::path& p);
std::optional<fs::file_time_type> FileTime(const fs::path& p);
// The modification time as a packed DOS date-time number (local time, two-second steps),
// the form in which file ages are compared and stored; nothing for a missing file.
std::optional<std::int64_t> PackedFileTime(const fs::path& p);

// The whole file, or nothing when it cannot be read.
std::optional<std::string> ReadFile(const fs::path& p);
// Replaces the file by data as one step: the data go to a temporary file beside it, which is
// then renamed over it, so a failure leaves the old file as it was.
[[nodiscard]] bool WriteFileAtomic(const fs::path& p, std::string_view data);
// As WriteFileAtomic, but not made durable before the rename: for notes that only save time,
// whose loss or a stale copy after a crash costs nothing but that time.
[[nodiscard]] bool WriteFileQuickly(const fs::path& p, std::string_view data);
// As WriteFileAtomic, and the file as it was is kept under the name `old` (replacing a file
// there): the new data go to a temporary file, the old file is renamed to `old`, the temporary
// file to p. Between the two renames only `old` exists; a program stopped there finds the old
// file under `old`. On failure p is as it was.
[[nodiscard]] bool ReplaceFileKeepingOld(const fs::path& p, std::string_view data,
                                         const fs::path& old);
// A set of files written under temporary names and put in place afterwards: each file's data
// go to a new temporary file beside it (not yet made durable); Sync then makes every staged
// file durable in one step, and each is renamed into place when its turn comes.
// Leftover temporary files are removed when the set is given up or destroyed.
class StagedFiles {
public:
    StagedFiles() = default;
    ~StagedFiles();
    StagedFiles(const StagedFiles&) = delete;
    StagedFiles& operator=(const StagedFiles&) = delete;

    // Writes data under a temporary name beside p. False when that failed (nothing is left).
    [[nodiscard]] bool Stage(const fs::path& p, std::string_view data);
    // Makes the staged data durable: one sync of the file system that holds them.
    [[nodiscard]] bool Sync();
    // Renames the staged file of p into place. False when it failed or p was not staged.
    [[nodiscard]] bool Commit(const fs::path& p);
    // Removes every staged file not yet committed.
    void Abandon();

private:
    std::vector<std::pair<fs::path, fs::path>> staged_;  // place, temporary name
};

// Copies with overwrite; the target is complete or untouched.
[[nodiscard]] bool CopyFileReplacing(const fs::path& from, const fs::path& to);
// Renames, replacing an existing target.
[[nodiscard]] bool RenameFile(const fs::path& from, const fs::path& to);
[[nodiscard]] bool RemoveFile(const fs::path& p);
[[nodiscard]] bool CreateDirectories(const fs::path& p);
// Writes data at offset of an existing file, or of a new one when it does not exist.
[[nodiscard]] bool WriteAt(const fs::path& p, std::uint64_t offset, std::string_view data);
// Writes each piece at its offset of an existing file, opened once. False when the file cannot
// be opened or a write failed (the pieces before it are written).
[[nodiscard]] bool WriteAtMany(const fs::path& p,
                               const std::vector<std::pair<std::uint64_t, std::string>>& pieces);
// Appends data at the end of the file, creating it when needed.
[[nodiscard]] bool AppendToFile(const fs::path& p, std::string_view data);
// Brings an existing copy `to` of `from` up to date when only some byte ranges of `from`
// changed: each range (offset, length) of `from` is written at the same offset of `to`, and
// `to` is then cut or extended to `size` bytes. Ranges reaching past the end of `from` take what
// there is. False when a read or write failed; `to` may then be partly patched.
[[nodiscard]] bool PatchCopy(const fs::path& from, const fs::path& to,
                             const std::vector<std::pair<std::uint64_t, std::uint64_t>>& ranges,
                             std::uint64_t size);

// Files being written are first given a name beside their place that begins with this, so that
// no temporary name is ever taken for a song's media file (those begin with the song number).
inline constexpr std::string_view kTempPrefix = ".songdisk-tmp.";
// A new temporary name for a file that will replace p.
fs::path TempBeside(const fs::path& p);
// Removes the temporary files left in dir by a program that was stopped while writing.
void RemoveLeftoverTemps(const fs::path& dir);

// Bytes free for the program on the drive that holds p (a file or directory); nothing when
// the drive cannot be asked.
std::optional<std::uint64_t> FreeBytes(const fs::path& p);
// Makes a file writable again. A file that stays read-only makes the write, move or removal
// that follows fail, and that failure is the one reported.
void ClearReadOnly(const fs::path& p);

// The system's reason for the last failed file operation (errno), as Big5 text for messages.
std::string SystemReason();
// The message for a file that could not be written, with the system's reason.
std::string CannotWriteMessage(const fs::path& p);

// Big5 text of a path for messages, with the system's separator. A character that Big5 cannot
// hold is shown as "?".
std::string PathText(const fs::path& p);
// A path from Big5 text (a name inside the library), or nothing when it cannot be converted.
std::optional<fs::path> PathFromBig5(std::string_view big5);

}  // namespace songdisk

#include "maintenance/media_moves.h"

#include <fcntl.h>
#include <stdio.h>

#include <algorithm>
#include <cerrno>
#include <system_error>

#include "platform/clock.h"
#include "platform/file_faults.h"
#include "platform/files.h"
#include "platform/prompts.h"
#include "text/texts.h"

namespace songdisk {

namespace fs = std::filesystem;

namespace {

bool Exists(const fs::path& p) {
    std::error_code ec;
    return fs::exists(fs::symlink_status(p, ec));
}

}  // namespace

bool MoveOnce(const fs::path& from, const fs::path& to) {
    if (FileChangeFails()) return false;
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0)
        return true;
    if (errno == EINVAL || errno == ENOSYS) {
        // A file system without the no-replace rename.
        if (Exists(to)) {
            errno = EEXIST;
            return false;
        }
        if (::rename(from.c_str(), to.c_str()) == 0) return true;
    }
    if (errno == EXDEV && FileExists(from) && !Exists(to)) {
        // Another drive: a file is copied (whole or not at all) and then removed.
        if (!CopyFileReplacing(from, to)) return false;
        if (RemoveFile(from)) return true;
        (void)RemoveFile(to);  // the original stays: the copy goes (or is a second copy)
        return false;
    }
    return false;
}

namespace {

template <class Attempt>
bool WithRetries(int attempts, Clock& clock, Attempt attempt) {
    for (int i = 0; i < attempts; ++i) {
        if (i > 0) clock.Sleep(Clock::Duration(kRetryPauseMs));
        if (attempt()) return true;
    }
    return false;
}

std::string MoveFailedMessage(const fs::path& from, const fs::path& to) {
    return T(Txt::MoveFilePrefix) + PathText(from) + T(Txt::MoveFileMiddle) + PathText(to) +
           T(Txt::MoveFileSuffix);
}

}  // namespace

bool MoveWithRetry(const fs::path& from, const fs::path& to, Clock& clock) {
    return WithRetries(kMoveAttempts, clock, [&] { return MoveOnce(from, to); });
}

bool RemoveDirWithRetry(const fs::path& path, Clock& clock) {
    return WithRetries(kMoveAttempts, clock, [&] {
        if (FileChangeFails()) return false;
        std::error_code ec;
        return fs::remove(path, ec) && !ec;
    });
}

bool DeleteWithRetry(const fs::path& path, Clock& clock) {
    return WithRetries(kDeleteAttempts, clock, [&] {
        (void)RemoveFile(path);  // judged by whether the file is gone
        return !Exists(path);
    });
}

bool ReplaceKeepsReserve(std::uint64_t free, std::uint64_t oldSize, std::uint64_t newSize) {
    constexpr std::uint64_t kReserve = 10'000'000;
    // free + old - new >= reserve, without going below zero.
    return free + oldSize >= newSize && free + oldSize - newSize >= kReserve;
}

bool IsSafePathComponent(std::string_view big5) {
    if (big5.empty() || big5 == "." || big5 == "..") return false;
    for (std::size_t i = 0; i < big5.size(); ++i) {
        const auto c = static_cast<unsigned char>(big5[i]);
        if (c >= 0x81 && c <= 0xFE && i + 1 < big5.size()) {
            ++i;  // the second byte of a double-byte character may be any byte from 0x40 on
            continue;
        }
        if (c < 0x20 || c == 0x7F || c == '/' || c == '\\') return false;
    }
    return true;
}

bool BeginsWithSongNumber(std::string_view name) {
    if (name.size() < 5) return false;
    for (std::size_t i = 0; i < 5; ++i)
        if (name[i] < '0' || name[i] > '9') return false;
    return name.substr(0, 3) != "000";
}

std::vector<std::string> SongFilesInOrder(const fs::path& dir,
                                          const std::vector<std::string>& numbers) {
    std::vector<std::string> names;
    std::error_code ec;
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
        std::error_code dec;
        if (it->is_directory(dec)) continue;
        std::string name = it->path().filename().string();
        if (BeginsWithSongNumber(name)) names.push_back(std::move(name));
    }
    std::sort(names.begin(), names.end());
    std::vector<std::string> files;
    files.reserve(numbers.size());
    for (const std::string& number : numbers) {
        // The first name that begins with the number, as FindMediaFile takes it.
        const auto it = std::lower_bound(names.begin(), names.end(), number);
        if (it != names.end() && it->compare(0, number.size(), number) == 0) files.push_back(*it);
    }
    return files;
}

bool MoveOutAndBack(const fs::path& dir, const fs::path& listDir,
                    const std::vector<std::string>& names, Clock& clock, Prompts& prompts,
                    ProgressSink* progress) {
    const std::size_t n = names.size();
    for (std::size_t i = 0; i < n; ++i) {
        if (progress) progress->Step(static_cast<int>(i * 100 / (2 * n)));
        const fs::path from = dir / names[i];
        const fs::path to = listDir / names[i];
        if (!MoveWithRetry(from, to, clock)) {
            prompts.ShowError(MoveFailedMessage(from, to));
            // A file that cannot come back stays in the list directory, where the caller
            // looks for it (and the note of moves brings it back at the next start).
            for (std::size_t k = 0; k < i; ++k)
                (void)MoveWithRetry(listDir / names[k], dir / names[k], clock);
            return false;
        }
    }
    for (std::size_t i = 0; i < n; ++i) {
        if (progress) progress->Step(static_cast<int>(i * 100 / (2 * n)) + 50);
        const fs::path from = listDir / names[i];
        const fs::path to = dir / names[i];
        if (!MoveWithRetry(from, to, clock)) {
            prompts.ShowError(MoveFailedMessage(from, to));
            return false;
        }
    }
    return true;
}

std::size_t ReturnStrayMediaFiles(const fs::path& root, const fs::path& listDir,
                                  std::size_t* stuck) {
    std::vector<std::string> names;
    std::error_code ec;
    for (fs::directory_iterator it(listDir, ec), end; !ec && it != end; it.increment(ec)) {
        std::error_code dec;
        if (it->is_directory(dec)) continue;
        std::string name = it->path().filename().string();
        if (BeginsWithSongNumber(name)) names.push_back(std::move(name));
    }
    // In number order, the order in which a reorder moves them back.
    std::sort(names.begin(), names.end());
    std::size_t moved = 0;
    for (const std::string& name : names) {
        const fs::path dir = root / name.substr(0, 3);
        if (!DirExists(dir)) (void)CreateDirectories(dir);  // else the move fails
        if (MoveOnce(listDir / name, dir / name))
            ++moved;
        else if (stuck)
            ++*stuck;
    }
    return moved;
}

}  // namespace songdisk

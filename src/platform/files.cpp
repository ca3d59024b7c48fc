/*
 * Wraps POSIX file calls so that each reports failure as false or nothing, with errno left for
 * SystemReason. Most calls that change a file first ask FileChangeFails, so a fault armed by a
 * test stops them before anything is touched. Whole-file writes and copies go to a new temporary
 * name from TempBeside, opened with O_EXCL, written out, closed with the close result checked, and
 * only then renamed over the target. When any of these steps fails the temporary file is unlinked
 * and the target is left as it was. StagedFiles splits that path into Stage, one Sync per file
 * system, and Commit for each file. Path text passes through the Big5 codec for messages and for
 * names inside the library.
 */
#include "platform/files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <fstream>
#include <random>

#include "platform/file_faults.h"
#include "text/codec.h"
#include "text/texts.h"

namespace songdisk {

bool FileExists(const fs::path& p) {
    std::error_code ec;
    return fs::is_regular_file(p, ec);
}

bool FileExistsIgnoringCase(const fs::path& dir, std::string_view name) {
    // Folds only the bytes A to Z; every other byte is compared unchanged.
    auto lower = [](std::string_view text) {
        std::string out(text);
        for (char& c : out)
            if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        return out;
    };
    const std::string wanted = lower(name);
    std::error_code ec;
    // An unreadable directory, or an error part-way through the listing, ends the search with
    // false, as if no name matched.
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
        std::error_code fec;
        // An entry whose type cannot be read counts as not a regular file.
        if (it->is_regular_file(fec) && lower(it->path().filename().string()) == wanted)
            return true;
    }
    return false;
}

bool DirExists(const fs::path& p) {
    std::error_code ec;
    return fs::is_directory(p, ec);
}

std::optional<std::string> FileIdentity(const fs::path& p) {
    struct stat st {};
    // stat follows a symbolic link, so the identity is that of the file it names.
    if (::stat(p.c_str(), &st) != 0) return std::nullopt;
    // The nanoseconds are not padded with zeros: 1000 s and 5 ns give "1000.5".
    return std::to_string(st.st_dev) + " " + std::to_string(st.st_ino) + " " +
           std::to_string(st.st_size) + " " + std::to_string(st.st_mtim.tv_sec) + "." +
           std::to_string(st.st_mtim.tv_nsec);
}

std::optional<std::uint64_t> FileSize(const fs::path& p) {
    std::error_code ec;
    auto size = fs::file_size(p, ec);
    if (ec) return std::nullopt;
    return size;
}

std::optional<fs::file_time_type> FileTime(const fs::path& p) {
    std::error_code ec;
    auto t = fs::last_write_time(p, ec);
    if (ec) return std::nullopt;
    return t;
}

// Packs the local time DOS style: years since 1980 from bit 25, month from bit 21, day from bit
// 16, hour from bit 11, minute from bit 5, and half the seconds in the low 5 bits. For example,
// 05:06:08 gives the time bits 5<<11 | 6<<5 | 4 = 10436, and 05:06:09 gives the same.
std::optional<std::int64_t> PackedFileTime(const fs::path& p) {
    struct stat st {};
    if (::stat(p.c_str(), &st) != 0) return std::nullopt;
    std::tm local{};
    const time_t t = st.st_mtime;
    if (!::localtime_r(&t, &local)) return std::nullopt;
    // A year before 1980 cannot be packed, so it becomes 0 and reads as 1980.
    const std::int64_t year = std::max(local.tm_year + 1900 - 1980, 0);
    return (year << 25) | (static_cast<std::int64_t>(local.tm_mon + 1) << 21) |
           (static_cast<std::int64_t>(local.tm_mday) << 16) |
           (static_cast<std::int64_t>(local.tm_hour) << 11) |
           (static_cast<std::int64_t>(local.tm_min) << 5) | (local.tm_sec / 2);
}

namespace {

// Owns one descriptor and closes it on destruction, unless CloseChecked has already taken it.
struct Fd {
    int fd = -1;
    explicit Fd(int f) : fd(f) {}
    ~Fd() {
        if (fd >= 0) ::close(fd);
    }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    // Reports whether close succeeded, because a delayed write error can first show there; the
    // destructor then has nothing left to close.
    bool CloseChecked() {
        int f = fd;
        fd = -1;
        return ::close(f) == 0;
    }
};

// Loops because write may take only part of the data; an interrupted call is retried, and any
// other error returns false with errno set.
bool WriteFully(int fd, std::string_view data) {
    const char* p = data.data();
    std::size_t left = data.size();
    while (left > 0) {
        ssize_t n = ::write(fd, p, left);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        p += n;
        left -= static_cast<std::size_t>(n);
    }
    return true;
}

// pwrite leaves the descriptor's own offset alone, so the target offset moves forward here by the
// bytes each call wrote.
bool PWriteFully(int fd, std::uint64_t offset, std::string_view data) {
    const char* p = data.data();
    std::size_t left = data.size();
    while (left > 0) {
        ssize_t n = ::pwrite(fd, p, left, static_cast<off_t>(offset));
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        p += n;
        offset += static_cast<std::uint64_t>(n);
        left -= static_cast<std::size_t>(n);
    }
    return true;
}

}  // namespace

fs::path TempBeside(const fs::path& p) {
    // A generator per thread, so threads writing side by side do not share its state. The name is
    // kTempPrefix, a number below 10^9, a dot and p's file name; a clash with an existing name
    // makes the O_EXCL open of the caller fail.
    static thread_local std::mt19937_64 rng{std::random_device{}()};
    return p.parent_path() / (std::string(kTempPrefix) + std::to_string(rng() % 1000000000ULL) +
                              "." + p.filename().string());
}

void RemoveLeftoverTemps(const fs::path& dir) {
    std::error_code ec;
    std::vector<fs::path> leftovers;
    // The names are gathered first and unlinked afterwards, so that the listing is not changed
    // while it is being walked; unlink failures are ignored.
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec))
        if (it->path().filename().string().starts_with(kTempPrefix))
            leftovers.push_back(it->path());
    for (const fs::path& p : leftovers) ::unlink(p.c_str());
}

std::optional<std::string> ReadFile(const fs::path& p) {
    int fd = ::open(p.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return std::nullopt;
    Fd guard(fd);
    struct stat st {};
    // Directories, devices and other non-regular files are refused, as is a failed fstat.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) return std::nullopt;
    std::string data;
    // The buffer is sized to the file as it stood at fstat; the loop copes with the file growing
    // or shrinking since.
    data.resize(static_cast<std::size_t>(st.st_size));
    std::size_t got = 0;
    for (;;) {
        // Once the size the file had is read, the end is looked for through a small buffer, so
        // that a whole catalogue is not copied into a larger one only to find nothing more.
        char more[4096];
        const bool full = got == data.size();
        const ssize_t n =
            full ? ::read(fd, more, sizeof more) : ::read(fd, data.data() + got, data.size() - got);
        if (n < 0) {
            if (errno == EINTR) continue;
            return std::nullopt;
        }
        if (n == 0) break;
        if (full) data.append(more, static_cast<std::size_t>(n));
        got += static_cast<std::size_t>(n);
    }
    // Trims to the bytes actually read: a file that shrank from 100 to 60 bytes after fstat yields
    // 60 bytes.
    data.resize(got);
    return data;
}

namespace {

// With durable set, fsync runs before the rename, so that the rename never puts in place data that
// are not yet on the disk.
bool ReplaceWhole(const fs::path& p, std::string_view data, bool durable) {
    if (FileChangeFails()) return false;
    fs::path tmp = TempBeside(p);
    int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0) return false;
    Fd guard(fd);
    bool ok = WriteFully(fd, data) && (!durable || ::fsync(fd) == 0);
    // CloseChecked is called before ok is tested, so the descriptor is closed even after a failed
    // write.
    ok = guard.CloseChecked() && ok;
    if (!ok || ::rename(tmp.c_str(), p.c_str()) != 0) {
        ::unlink(tmp.c_str());
        return false;
    }
    return true;
}

}  // namespace

bool WriteFileAtomic(const fs::path& p, std::string_view data) {
    return ReplaceWhole(p, data, true);
}

bool WriteFileQuickly(const fs::path& p, std::string_view data) {
    return ReplaceWhole(p, data, false);
}

bool ReplaceFileKeepingOld(const fs::path& p, std::string_view data, const fs::path& old) {
    // This function counts as up to three changes for FileFault: with k = 2 the first rename fails
    // and p is untouched; with k = 3 the second rename fails and the old file is moved back.
    if (FileChangeFails()) return false;
    fs::path tmp = TempBeside(p);
    int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0) return false;
    Fd guard(fd);
    bool ok = WriteFully(fd, data) && ::fsync(fd) == 0;
    ok = guard.CloseChecked() && ok;
    // The old file steps aside only once the new one is complete on the disk.
    if (!ok || FileChangeFails() || ::rename(p.c_str(), old.c_str()) != 0) {
        ::unlink(tmp.c_str());
        return false;
    }
    if (FileChangeFails() || ::rename(tmp.c_str(), p.c_str()) != 0) {
        // errno is kept because the restoring rename and the unlink may overwrite it, and the
        // caller reports the reason of the failed rename.
        const int error = errno;
        // Put the old file back; the new one is given up.
        ::rename(old.c_str(), p.c_str());
        ::unlink(tmp.c_str());
        errno = error;
        return false;
    }
    return true;
}

StagedFiles::~StagedFiles() {
    Abandon();
}

// Neither fsync nor a rename happens here; a staged file is durable only after Sync and in place
// only after Commit.
bool StagedFiles::Stage(const fs::path& p, std::string_view data) {
    if (FileChangeFails()) return false;
    const fs::path tmp = TempBeside(p);
    int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0) return false;
    Fd guard(fd);
    bool ok = WriteFully(fd, data);
    // The data start on their way to the disk now, so that Sync has less to wait for.
    if (ok) ::sync_file_range(fd, 0, 0, SYNC_FILE_RANGE_WRITE);
    ok = guard.CloseChecked() && ok;
    if (!ok) {
        // errno is kept across the unlink so that the caller sees why the write or close failed.
        const int saved = errno;
        ::unlink(tmp.c_str());
        errno = saved;
        return false;
    }
    // Staging the same p twice leaves two entries; Commit renames the first one it finds.
    staged_.emplace_back(p, tmp);
    return true;
}

bool StagedFiles::Sync() {
    // One sync per file system: the staged files normally share one.
    std::vector<dev_t> synced;
    for (const auto& [place, tmp] : staged_) {
        struct stat st {};
        // The first failure of stat, open or syncfs returns false, and the files after it are not
        // synced.
        if (::stat(tmp.c_str(), &st) != 0) return false;
        if (std::find(synced.begin(), synced.end(), st.st_dev) != synced.end()) continue;
        int fd = ::open(tmp.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0) return false;
        Fd guard(fd);
        // syncfs flushes the whole file system that holds the descriptor, which covers every
        // staged file on that device.
        if (::syncfs(fd) != 0) return false;
        synced.push_back(st.st_dev);
    }
    return true;
}

bool StagedFiles::Commit(const fs::path& p) {
    const auto it =
        std::find_if(staged_.begin(), staged_.end(), [&](const auto& s) { return s.first == p; });
    if (it == staged_.end()) return false;
    if (FileChangeFails()) return false;
    // The entry is erased only after the rename succeeds, so a failed Commit leaves the temporary
    // file for Abandon to remove.
    if (::rename(it->second.c_str(), p.c_str()) != 0) return false;
    staged_.erase(it);
    return true;
}

void StagedFiles::Abandon() {
    // errno is kept so that abandoning after a failure, in the destructor too, does not change the
    // reason to be reported.
    const int saved = errno;
    for (const auto& [place, tmp] : staged_) ::unlink(tmp.c_str());
    staged_.clear();
    errno = saved;
}

namespace {

// Copies the rest of in to out inside the kernel. Nothing when the file systems cannot do
// that (the caller then copies through a buffer); false when the copy failed part-way.
std::optional<bool> CopyInKernel(int in, int out) {
    bool copiedAny = false;
    for (;;) {
        // Null offsets make each call use and move the descriptors' own offsets, copying up to 1
        // GiB at a time until a call returns 0 at the end of in.
        const ssize_t n = ::copy_file_range(in, nullptr, out, nullptr, 1 << 30, 0);
        if (n > 0) {
            copiedAny = true;
            continue;
        }
        if (n == 0) return true;
        if (errno == EINTR) continue;
        // These errors before any byte was copied mean the kernel copy cannot be done here; once
        // some data have moved, any error is a failure.
        if (!copiedAny && (errno == EXDEV || errno == ENOSYS || errno == EINVAL ||
                           errno == EOPNOTSUPP || errno == EBADF))
            return std::nullopt;
        return false;
    }
}

bool CopyThroughBuffer(int in, int out) {
    // A 1 MiB buffer.
    std::string buf(1 << 20, '\0');
    for (;;) {
        const ssize_t n = ::read(in, buf.data(), buf.size());
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        if (n == 0) return true;
        if (!WriteFully(out, std::string_view(buf.data(), static_cast<std::size_t>(n))))
            return false;
    }
}

}  // namespace

bool CopyFileReplacing(const fs::path& from, const fs::path& to) {
    if (FileChangeFails()) return false;
    int in = ::open(from.c_str(), O_RDONLY | O_CLOEXEC);
    if (in < 0) return false;
    Fd inGuard(in);
    fs::path tmp = TempBeside(to);
    int out = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (out < 0) return false;
    Fd outGuard(out);
    const std::optional<bool> inKernel = CopyInKernel(in, out);
    // The buffer copy is used only when the kernel copy reported itself unsupported, not when it
    // failed.
    bool ok = inKernel ? *inKernel : CopyThroughBuffer(in, out);
    ok = outGuard.CloseChecked() && ok;
    if (!ok || ::rename(tmp.c_str(), to.c_str()) != 0) {
        ::unlink(tmp.c_str());
        return false;
    }
    return true;
}

bool RenameFile(const fs::path& from, const fs::path& to) {
    if (FileChangeFails()) return false;
    return ::rename(from.c_str(), to.c_str()) == 0;
}

bool RemoveFile(const fs::path& p) {
    if (FileChangeFails()) return false;
    return ::unlink(p.c_str()) == 0;
}

bool CreateDirectories(const fs::path& p) {
    if (FileChangeFails()) return false;
    std::error_code ec;
    fs::create_directories(p, ec);
    // create_directories raises no error for a directory that already exists, so that case is
    // true; DirExists checks that a directory now stands there.
    return !ec && DirExists(p);
}

bool WriteAt(const fs::path& p, std::uint64_t offset, std::string_view data) {
    if (FileChangeFails()) return false;
    // O_CREAT without O_TRUNC keeps the bytes outside the written range; writing past the end
    // makes the file longer.
    int fd = ::open(p.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) return false;
    Fd guard(fd);
    bool ok = PWriteFully(fd, offset, data);
    return guard.CloseChecked() && ok;
}

bool WriteAtMany(const fs::path& p,
                 const std::vector<std::pair<std::uint64_t, std::string>>& pieces) {
    if (FileChangeFails()) return false;
    // No O_CREAT: a missing file fails here.
    int fd = ::open(p.c_str(), O_RDWR | O_CLOEXEC);
    if (fd < 0) return false;
    Fd guard(fd);
    // A failed piece returns at once; the guard then closes the file without checking the result.
    for (const auto& [offset, data] : pieces)
        if (!PWriteFully(fd, offset, data)) return false;
    return guard.CloseChecked();
}

bool PatchCopy(const fs::path& from, const fs::path& to,
               const std::vector<std::pair<std::uint64_t, std::uint64_t>>& ranges,
               std::uint64_t size) {
    if (FileChangeFails()) return false;
    int in = ::open(from.c_str(), O_RDONLY | O_CLOEXEC);
    if (in < 0) return false;
    Fd inGuard(in);
    // Opened without O_CREAT or O_TRUNC: `to` must exist, and the bytes outside the ranges stay as
    // they are.
    int out = ::open(to.c_str(), O_WRONLY | O_CLOEXEC);
    if (out < 0) return false;
    Fd outGuard(out);
    std::string buf;
    for (const auto& [offset, length] : ranges) {
        // For example, the range (100, 50) of a 120-byte `from` reads 20 bytes, meets the end, and
        // writes those 20 bytes at offset 100 of `to`.
        buf.resize(static_cast<std::size_t>(length));
        std::size_t got = 0;
        while (got < buf.size()) {
            const ssize_t n =
                ::pread(in, buf.data() + got, buf.size() - got, static_cast<off_t>(offset + got));
            if (n < 0) {
                if (errno == EINTR) continue;
                return false;
            }
            if (n == 0) break;  // the end of `from`
            got += static_cast<std::size_t>(n);
        }
        if (!PWriteFully(out, offset, std::string_view(buf.data(), got))) return false;
    }
    // ftruncate both cuts `to` down and extends it with zero bytes to reach `size`.
    if (::ftruncate(out, static_cast<off_t>(size)) != 0) return false;
    return outGuard.CloseChecked();
}

std::string SystemReason() {
    // errno must still hold the failed call's value, so this is called before anything else can
    // change it.
    return Big5Lossy(std::strerror(errno));
}

std::string CannotWriteMessage(const fs::path& p) {
    return T(Txt::CannotWriteFile) + PathText(p) + " (" + SystemReason() + ")";
}

bool AppendToFile(const fs::path& p, std::string_view data) {
    if (FileChangeFails()) return false;
    int fd = ::open(p.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (fd < 0) return false;
    Fd guard(fd);
    struct stat st {};
    // The size before the append is taken so that a failed write can be cut back to it.
    if (::fstat(fd, &st) != 0) return false;
    if (!WriteFully(fd, data)) {
        // Take back a partial line so the file keeps whole fixed-length lines.
        [[maybe_unused]] int undone = ::ftruncate(fd, st.st_size);
        return false;
    }
    return guard.CloseChecked();
}

std::optional<std::uint64_t> FreeBytes(const fs::path& p) {
    std::error_code ec;
    const auto info = fs::space(p, ec);
    if (ec) return std::nullopt;
    // available is the space an unprivileged process may use, which can be less than the free
    // space of the drive.
    return static_cast<std::uint64_t>(info.available);
}

void ClearReadOnly(const fs::path& p) {
    std::error_code ec;
    // Adds the owner's write bit and keeps the other bits; errors are ignored, and a later
    // operation reports them.
    fs::permissions(p, fs::perms::owner_write, fs::perm_options::add, ec);
}

std::string PathText(const fs::path& p) {
    return Big5Lossy(p.string());
}

std::optional<fs::path> PathFromBig5(std::string_view big5) {
    // The internal text round-trips: a Big5 name converts to UTF-8 unless it holds bytes that
    // are not Big5, which come back as U+FFFD and are refused here.
    std::string utf8 = Utf8FromBig5(big5);
    if (utf8.find("\xEF\xBF\xBD") != std::string::npos) return std::nullopt;
    return fs::path(utf8);
}

}  // namespace songdisk

// The lock between programs that write one library. A program that changes a library holds an
// exclusive advisory lock (flock) on a small file in its directory for as long as it writes it;
// the kernel drops the lock with the process, so a killed program never leaves a stale one.
// Programs that only look take no lock.
#pragma once

#include <chrono>
#include <filesystem>

namespace songdisk {

class Clock;

inline constexpr const char* kLockFileName = "songdisk.lock";

class LibraryLock {
public:
    enum class Result {
        Held,        // this program holds the lock
        Busy,        // another program holds it (after the wait, if one was given)
        Unavailable  // the lock file could not be made or opened (a read-only disk)
    };

    LibraryLock() = default;
    ~LibraryLock();
    LibraryLock(const LibraryLock&) = delete;
    LibraryLock& operator=(const LibraryLock&) = delete;

    // Takes the lock of the library in `dir`, trying again every quarter second until `wait`
    // has passed on `clock` (no wait: one try).
    [[nodiscard]] Result Acquire(const std::filesystem::path& dir, Clock& clock,
                                 std::chrono::milliseconds wait = std::chrono::milliseconds(0));
    bool held() const { return fd_ >= 0; }
    void Release();

private:
    int fd_ = -1;
};

}  // namespace songdisk

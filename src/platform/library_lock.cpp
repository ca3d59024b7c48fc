/*
 * Acquire opens the lock file, creating it when needed, and tries a non-blocking flock until it
 * succeeds or the wait on the given Clock has passed. The descriptor that holds the lock stays in
 * fd_ until Release or destruction closes it.
 */
#include "platform/library_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "platform/clock.h"

namespace songdisk {

LibraryLock::~LibraryLock() {
    Release();
}

void LibraryLock::Release() {
    if (fd_ < 0) return;
    ::close(fd_);  // closing the descriptor drops the lock
    fd_ = -1;
}

LibraryLock::Result LibraryLock::Acquire(const std::filesystem::path& dir, Clock& clock,
                                         std::chrono::milliseconds wait) {
    // A second Acquire while the lock is held opens nothing and returns Held.
    if (fd_ >= 0) return Result::Held;
    const auto path = dir / kLockFileName;
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) return Result::Unavailable;
    const auto deadline = clock.Now() + wait;
    for (;;) {
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0) {
            fd_ = fd;
            return Result::Held;
        }
        // Any error other than contention or an interruption makes the lock Unavailable at once.
        if (errno != EWOULDBLOCK && errno != EINTR) {
            ::close(fd);
            return Result::Unavailable;
        }
        const auto now = clock.Now();
        if (now >= deadline) break;
        // Sleeps for the time left, at most 250 ms. With a wait of 600 ms the tries come at 0,
        // 250, 500 and 600 ms; with no wait there is one try and then Busy.
        clock.Sleep(
            std::min<Clock::Duration>(std::chrono::duration_cast<Clock::Duration>(deadline - now),
                                      std::chrono::milliseconds(250)));
    }
    ::close(fd);
    return Result::Busy;
}

}  // namespace songdisk

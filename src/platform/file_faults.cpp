#include "platform/file_faults.h"

#include <cerrno>
#include <mutex>

namespace songdisk {
namespace {

// One armed fault for the process: tests arm it around one command.
struct Armed {
    int left = 0;  // changes until the fault; 0 when disarmed
    int error = 0;
    bool hit = false;
};

Armed& TheFault() {
    static Armed armed;
    return armed;
}

// Files are changed from more than one thread (the lists are written side by side).
std::mutex& FaultMutex() {
    static std::mutex mutex;
    return mutex;
}

}  // namespace

FileFault::FileFault(int k, int error) {
    const std::lock_guard<std::mutex> hold(FaultMutex());
    TheFault() = Armed{k, error, false};
}

FileFault::~FileFault() {
    const std::lock_guard<std::mutex> hold(FaultMutex());
    TheFault() = Armed{};
}

bool FileFault::Hit() const {
    const std::lock_guard<std::mutex> hold(FaultMutex());
    return TheFault().hit;
}

bool FileChangeFails() {
    const std::lock_guard<std::mutex> hold(FaultMutex());
    Armed& armed = TheFault();
    if (armed.left <= 0 || --armed.left > 0) return false;
    armed.hit = true;
    errno = armed.error;
    return true;
}

}  // namespace songdisk

#include "platform/file_faults.h"

#include <cerrno>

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

}  // namespace

FileFault::FileFault(int k, int error) {
    TheFault() = Armed{k, error, false};
}

FileFault::~FileFault() {
    TheFault() = Armed{};
}

bool FileFault::Hit() const {
    return TheFault().hit;
}

bool FileChangeFails() {
    Armed& armed = TheFault();
    if (armed.left <= 0 || --armed.left > 0) return false;
    armed.hit = true;
    errno = armed.error;
    return true;
}

}  // namespace songdisk

// Faults of the file system on purpose, for tests of what a command does when the disk fills up
// or turns read-only half-way: the k-th change of a file from now on (a write, copy, rename,
// removal or new directory) fails with the given errno.
#pragma once

namespace songdisk {

class FileFault {
public:
    // Arms the fault: the k-th change from now on fails (k counts from 1).
    FileFault(int k, int error);
    // Disarms it.
    ~FileFault();
    FileFault(const FileFault&) = delete;
    FileFault& operator=(const FileFault&) = delete;

    // True once the fault has happened.
    [[nodiscard]] bool Hit() const;
};

// Called by the file layer before each change: true (with errno set) when this change is the
// one to fail.
[[nodiscard]] bool FileChangeFails();

}  // namespace songdisk

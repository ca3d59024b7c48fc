// What the benchmarks share: prompts that show nothing, and generated libraries that look
// like a full jukebox disk.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "catalogue/record.h"
#include "platform/prompts.h"

namespace songdisk::bench {

// A step of a benchmark's set-up or run that must work: a failure ends the run.
inline void Must(bool ok) {
    if (!ok) std::abort();
}

class QuietPrompts final : public Prompts {
public:
    void ShowError(const std::string&) override { ++errors; }
    void ShowWarning(const std::string&) override {}
    void ShowInfo(const std::string& text) override { shown += text.size(); }
    bool AskYesNo(const std::string&) override { return false; }
    void ShowWaitWindow(const std::string&) override {}
    void CloseWaitWindow() override {}
    std::size_t shown = 0;
    int errors = 0;
};

// A small deterministic generator, the same on every machine.
class Rng {
public:
    explicit Rng(std::uint32_t seed) : seed_(seed) {}
    std::uint32_t operator()(std::uint32_t bound) {
        seed_ = seed_ * 1103515245u + 12345u;
        return (seed_ >> 16) % bound;
    }

private:
    std::uint32_t seed_;
};

// Records numbered 00101.. (001-999 x 01-80) with Big5 names of 2-9 common characters (every
// fifth an English title), sung by `singers` distinct singers of 2-4 characters (every sixth a
// duet of two names), with the classes, marks and priorities spread as in a real library.
std::vector<SongRecord> MakeRecords(std::size_t count, std::size_t singers);
// A library directory: song.qj2 (scrambled) from the records, the list directory 000 and the
// shipped singer.bin.
void WriteLibrary(const std::filesystem::path& dir, const std::vector<SongRecord>& records);
// An empty media file DDD/DDDFF.mpg for every record, as the ZR export looks for them.
void WriteMediaFiles(const std::filesystem::path& dir, const std::vector<SongRecord>& records);
// A fresh directory under the temporary directory.
std::filesystem::path FreshDir(const std::string& name);

// A generated library in its own directory, removed with it.
struct GeneratedDisk {
    GeneratedDisk(const std::string& name, std::size_t songs, std::size_t singers);
    ~GeneratedDisk();
    GeneratedDisk(const GeneratedDisk&) = delete;
    GeneratedDisk& operator=(const GeneratedDisk&) = delete;

    std::filesystem::path dir;
    std::vector<SongRecord> records;
};

// A full disk: 79,920 songs (001-999 x 80) by about 8,000 singers, written once a run. Its
// catalogue is not changed; opening it rewrites its list files.
inline constexpr std::size_t kFullSongs = 79920;
inline constexpr std::size_t kFullSingers = 8000;
const GeneratedDisk& FullDisk();

}  // namespace songdisk::bench

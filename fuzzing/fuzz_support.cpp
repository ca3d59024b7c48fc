/*
 * Implements the helpers shared by the fuzz targets: a per-process scratch directory made with
 * mkdtemp and removed when destroyed, whole-file reads and writes where a failed write aborts, a
 * listing of a directory's regular files, Big5-aware blank checks, and the two ways a target
 * reports a broken invariant. MakeNoteLibrary lays out a small library beside a folder "outside",
 * and StartNoteLibrary, which expects that layout, runs the start-up on it and then checks that
 * "outside" is untouched.
 */
#include "fuzz_support.h"

#include <stdlib.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <system_error>

#include "app/core/library.h"
#include "app/core/startup.h"
#include "platform/clock.h"
#include "text/big5.h"

namespace songdisk::fuzz {

namespace fs = std::filesystem;

ScratchDir::ScratchDir(std::string_view tag) {
    // mkdtemp replaces the trailing XXXXXX in place, so it needs the string's writable buffer;
    // without a directory no target can run, hence the abort.
    std::string pattern =
        (fs::temp_directory_path() / ("songdisk-fuzz-" + std::string(tag) + "-XXXXXX")).string();
    if (::mkdtemp(pattern.data()) == nullptr) {
        std::fprintf(stderr, "cannot make a scratch directory under %s\n",
                     fs::temp_directory_path().c_str());
        std::abort();
    }
    path_ = pattern;
}

ScratchDir::~ScratchDir() {
    // The error_code overload keeps the destructor from throwing when removal fails.
    std::error_code ec;
    fs::remove_all(path_, ec);
}

void ScratchDir::Empty() const {
    std::error_code ec;
    // Errors are ignored: a directory that cannot be listed simply yields no entries.
    for (const auto& entry : fs::directory_iterator(path_, ec)) fs::remove_all(entry.path(), ec);
}

void WriteWhole(const fs::path& p, std::string_view bytes) {
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // Checked after the write, so both a failed open and a short write abort.
    if (!out) {
        std::fprintf(stderr, "cannot write %s\n", p.c_str());
        std::abort();
    }
}

std::optional<std::string> ReadWhole(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    // A file that cannot be opened gives nullopt, while an empty file gives an empty string.
    if (!in) return std::nullopt;
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::map<std::string, std::string> FilesIn(const fs::path& dir) {
    std::map<std::string, std::string> files;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(dir, ec)) {
        // Subdirectories are skipped; a file that cannot be read is recorded as "<unreadable>" so
        // it still shows in comparisons.
        if (!entry.is_regular_file()) continue;
        files[entry.path().filename().string()] = ReadWhole(entry.path()).value_or("<unreadable>");
    }
    return files;
}

bool StartsWithBlank(std::string_view big5) {
    return !big5.empty() && big5.front() == ' ';
}

bool EndsWithBlank(std::string_view big5) {
    std::size_t last = big5.size();
    // Steps one character at a time, two bytes after a lead byte, leaving last at the start of the
    // final character. For "a " last ends at 1 and the check holds; for a lead byte followed by a
    // blank last stays 0, so 0 + 1 != 2 and the blank is not counted; for an empty string 0 + 1 !=
    // 0.
    for (std::size_t i = 0; i < big5.size(); i += IsLeadByte(big5[i]) ? 2 : 1) last = i;
    return last + 1 == big5.size() && big5[last] == ' ';
}

void Broken(const char* target, const std::string& what) {
    std::fprintf(stderr, "\n==songdisk fuzz %s== invariant broken: %s\n", target, what.c_str());
    std::fflush(stderr);
    std::abort();
}

void BrokenUnlessKnown(const char* target, const char* name, const std::string& what) {
    const char* known = std::getenv("SONGDISK_FUZZ_KNOWN");
    // Commas around both the list and the name make only whole names match: "a,out-of-range" finds
    // "out-of-range" but not "range".
    const std::string list = "," + std::string(known ? known : "") + ",";
    if (list.find("," + std::string(name) + ",") == std::string::npos)
        Broken(target, std::string(name) + ": " + what);
    // Static, so counts last for the whole process and only the first occurrence of each name is
    // printed.
    static std::map<std::string, long> seen;
    if (seen[name]++ == 0)
        std::fprintf(stderr, "\n==songdisk fuzz %s== known defect %s (going on): %s\n", target,
                     name, what.c_str());
}

std::filesystem::path MakeNoteLibrary(const std::filesystem::path& dir,
                                      std::string_view catalogue) {
    const auto root = dir / "lib";
    std::filesystem::create_directories(root / "000");
    std::filesystem::create_directories(root / "001");
    std::filesystem::create_directories(dir / "outside");
    WriteWhole(root / "song.qj2", catalogue);
    // Each media file holds its own number as text, so the files' bytes differ from one another.
    for (const char* number : {"00101", "00102", "00103"})
        WriteWhole(root / "001" / (std::string(number) + ".mpg"), number);
    // Shares its name with song 00101, so a start-up that writes, moves or removes files outside
    // the library shows up here.
    WriteWhole(dir / "outside" / "00101.mpg", "keep");
    return root;
}

void StartNoteLibrary(const char* target, const std::filesystem::path& root) {
    ManualClock clock;
    CountingPrompts prompts;
    SilentSound sound;
    Library lib(root, {clock, prompts, &sound});
    try {
        (void)OpenLibrary(lib);  // what it did is judged from the files
    } catch (const QuestionUnanswered&) {
    }
    // Compares the whole listing, so an added, removed or changed file in "outside" all count as
    // broken.
    if (FilesIn(root.parent_path() / "outside") !=
        std::map<std::string, std::string>{{"00101.mpg", "keep"}})
        Broken(target, "a file outside the library changed");
}

}  // namespace songdisk::fuzz

// What the fuzz targets share: prompts that only count, one scratch directory per process,
// whole-file reads and writes, and the stop on a broken invariant.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "platform/prompts.h"
#include "platform/sound.h"

namespace songdisk::fuzz {

// Prompts for a fuzz run: messages are counted, a question stops the operation by throwing
// QuestionUnanswered, as the command line does when no answer was given.
class CountingPrompts final : public Prompts {
public:
    void ShowError(const std::string&) override { ++errors; }
    void ShowWarning(const std::string&) override { ++warnings; }
    void ShowInfo(const std::string&) override { ++infos; }
    bool AskYesNo(const std::string& text) override { throw QuestionUnanswered(text); }
    void ShowWaitWindow(const std::string&) override {}
    void CloseWaitWindow() override {}

    int errors = 0;
    int warnings = 0;
    int infos = 0;
};

class SilentSound final : public SoundPlayer {
public:
    void PlayAsync(const std::string&) override {}
};

// A directory made once per process under $TMPDIR (or the system's temporary directory) and
// removed when the process ends normally.
class ScratchDir {
public:
    explicit ScratchDir(std::string_view tag);
    ~ScratchDir();
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;

    const std::filesystem::path& path() const { return path_; }
    // Removes everything inside, keeping the directory itself.
    void Empty() const;

private:
    std::filesystem::path path_;
};

void WriteWhole(const std::filesystem::path& p, std::string_view bytes);
std::optional<std::string> ReadWhole(const std::filesystem::path& p);
// Every regular file directly in dir with its bytes.
std::map<std::string, std::string> FilesIn(const std::filesystem::path& dir);

// What the notes of the start-up are tried on: in dir, a library "lib" whose catalogue holds
// these bytes, with the media files 001/00101.mpg to 00103.mpg (each holding its number), and
// beside it a folder "outside" holding 00101.mpg = "keep". Gives the library's directory.
std::filesystem::path MakeNoteLibrary(const std::filesystem::path& dir, std::string_view catalogue);
// Runs the start-up on that library as a program that answers no question (a start that asks
// one stops there), then checks that nothing outside the library changed.
void StartNoteLibrary(const char* target, const std::filesystem::path& root);

// Prints what broke and aborts, so that libFuzzer keeps the input as a crash.
[[noreturn]] void Broken(const char* target, const std::string& what);

// As Broken, for an invariant with a short name, unless SONGDISK_FUZZ_KNOWN (names separated
// by commas) lists that name: a known defect is then counted, printed the first time, and the
// run goes on, so that a long run can look past a defect that is being fixed.
void BrokenUnlessKnown(const char* target, const char* name, const std::string& what);

// Big5 text that begins or ends with a single-byte blank; a blank after a lead byte is the
// second byte of a double-byte character, not a blank.
bool StartsWithBlank(std::string_view big5);
bool EndsWithBlank(std::string_view big5);

inline std::string_view AsText(const std::uint8_t* data, std::size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

}  // namespace songdisk::fuzz

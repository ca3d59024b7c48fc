// A small library in a temporary directory for the list tests: an empty catalogue and the
// list directory, opened as start-up opens it (lists rebuilt, an empty autolist.txt removed).
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "app/core/library.h"
#include "catalogue/record.h"
#include "platform/clock.h"
#include "platform/prompts.h"
#include "test_support.h"

namespace songdisk::test {

// A song record with the fields the lists read; the rest empty.
SongRecord Song(std::string_view number, std::string_view name, std::string_view singer,
                char singerClass = '1', char songClass = '1');

// Opens a library in dir as start-up does for the lists, with the given phonetic method.
std::unique_ptr<Library> OpenListLibrary(const std::filesystem::path& dir, Clock& clock,
                                         Prompts& prompts, int phoneticMethod);

class ListLibrary {
public:
    explicit ListLibrary(int phoneticMethod = 0);

    Library& lib() { return *lib_; }
    ScriptedPrompts& prompts() { return prompts_; }
    const std::filesystem::path& root() const { return dir_.path(); }

    // The bytes of a list file; kMissing when it does not exist.
    std::string File(std::string_view name) const;
    static constexpr std::string_view kMissing = "<missing>";

    void Add(const SongRecord& song);
    // Changes a cell as the grid does: UpdateInAllSong, then the mark lists the grid updates
    // itself. Returns the row.
    int Update(std::string_view number, int column, std::string_view value);

    // A second library rebuilt from a copy of this one's catalogue, in its own directory.
    struct Rebuilt {
        TempDir dir;
        ManualClock clock;
        ScriptedPrompts prompts;
        std::unique_ptr<Library> lib;
        std::string File(std::string_view name) const;
    };
    std::unique_ptr<Rebuilt> Rebuild() const;

private:
    TempDir dir_;
    ManualClock clock_;
    ScriptedPrompts prompts_;
    std::unique_ptr<Library> lib_;
    int phoneticMethod_;
};

// Compares every list file kept in step song by song with what a fresh start-up rebuild of
// the same catalogue writes, and the catalogue file with memory (gtest expectations).
void ExpectSameAsRebuild(ListLibrary& t);

// Lines of a list file: each text followed by CR LF, then the terminator line.
std::string ListFileOf(std::initializer_list<std::string_view> lines);

}  // namespace songdisk::test

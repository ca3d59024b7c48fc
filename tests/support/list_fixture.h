// A small library in a temporary directory for the list tests: an empty catalogue and the
// list directory, opened as start-up opens it (lists rebuilt, an empty autolist.txt removed).
// The store's tests open only the store (ListStore); the core's tests a whole Library
// (ListLibrary, which needs "app/core/library.h").
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "catalogue/record.h"
#include "lists/list_ops.h"
#include "platform/clock.h"
#include "platform/files.h"
#include "platform/prompts.h"
#include "scripted_prompts.h"
#include "store/song_operations.h"
#include "store_library.h"
#include "test_files.h"

namespace songdisk {
class Library;
}

namespace songdisk::test {

// A song record with the fields the lists read; the rest empty.
SongRecord Song(std::string_view number, std::string_view name, std::string_view singer,
                char singerClass = '1', char songClass = '1');

// Lines of a list file: each text followed by CR LF, then the terminator line.
std::string ListFileOf(std::initializer_list<std::string_view> lines);

// The bytes of a list file; kListFileMissing when it does not exist.
inline constexpr std::string_view kListFileMissing = "<missing>";
std::string ListFileOrMissing(const std::filesystem::path& path);

// Opens a library in dir as start-up does for the lists, with the given phonetic method.
template <class Lib>
std::unique_ptr<Lib> OpenListLibrary(const std::filesystem::path& dir, Clock& clock,
                                     Prompts& prompts, int phoneticMethod) {
    std::unique_ptr<Lib> lib(new Lib(dir, {clock, prompts}));
    lib->settings().pingYing = phoneticMethod;
    EXPECT_TRUE(RebuildLists(lib->store()));
    const auto autolist = lib->ListDirectory() / "autolist.txt";
    if (AutolistEmpty(lib->lists()) && FileExists(autolist)) {
        EXPECT_TRUE(RemoveFile(autolist));
    }
    return lib;
}

template <class Lib>
class ListFixture {
public:
    explicit ListFixture(int phoneticMethod = 0) : phoneticMethod_(phoneticMethod) {
        WriteBytes(dir_ / "song.qj2", "");
        std::filesystem::create_directory(dir_ / "000");
        lib_ = OpenListLibrary<Lib>(dir_.path(), clock_, prompts_, phoneticMethod);
    }

    Lib& lib() { return *lib_; }
    ScriptedPrompts& prompts() { return prompts_; }
    const std::filesystem::path& root() const { return dir_.path(); }

    // The bytes of a list file; kMissing when it does not exist.
    std::string File(std::string_view name) const {
        return ListFileOrMissing(lib_->ListDirectory() / std::string(name));
    }
    static constexpr std::string_view kMissing = kListFileMissing;

    void Add(const SongRecord& song) { EXPECT_TRUE(AddSong(lib_->store(), song)); }
    // Changes a cell as the grid does: UpdateInAllSong, then the mark lists the grid updates
    // itself. Returns the row.
    int Update(std::string_view number, int column, std::string_view value) {
        const int row = UpdateInAllSong(lib_->store(), number, column, value).row;
        if (row >= 0) {
            EXPECT_TRUE(UpdateMarkLists(lib_->store(), static_cast<std::size_t>(row), column));
        }
        return row;
    }

    // A second library rebuilt from a copy of this one's catalogue, in its own directory.
    struct Rebuilt {
        TempDir dir;
        ManualClock clock;
        ScriptedPrompts prompts;
        std::unique_ptr<Lib> lib;
        std::string File(std::string_view name) const {
            return ListFileOrMissing(lib->ListDirectory() / std::string(name));
        }
    };
    std::unique_ptr<Rebuilt> Rebuild() const {
        auto r = std::make_unique<Rebuilt>();
        WriteBytes(r->dir / "song.qj2", ReadBytes(dir_ / "song.qj2"));
        std::filesystem::create_directory(r->dir / "000");
        r->lib = OpenListLibrary<Lib>(r->dir.path(), r->clock, r->prompts, phoneticMethod_);
        return r;
    }

private:
    TempDir dir_;
    ManualClock clock_;
    ScriptedPrompts prompts_;
    std::unique_ptr<Lib> lib_;
    int phoneticMethod_;
};

using ListStore = ListFixture<StoreLibrary>;
using ListLibrary = ListFixture<Library>;

// Compares the list files of `kept`, kept in step song by song, with those a fresh start-up
// rebuild of the same catalogue wrote (`rebuilt`), and its catalogue file with memory (gtest
// expectations).
void ExpectSameAsRebuild(const Store& kept, const Store& rebuilt);

// Compares every list file kept in step song by song with what a fresh start-up rebuild of
// the same catalogue writes, and the catalogue file with memory (gtest expectations).
template <class Lib>
void ExpectSameAsRebuild(ListFixture<Lib>& t) {
    auto fresh = t.Rebuild();
    ExpectSameAsRebuild(t.lib().store(), fresh->lib->store());
}

}  // namespace songdisk::test

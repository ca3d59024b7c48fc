// The ".bak" copy of the catalogue holds the file as it was just before the latest record
// write, whatever in-place writes came between: cells, suspended backups, appends.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cerrno>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "catalogue_lines.h"
#include "platform/clock.h"
#include "platform/file_faults.h"
#include "scripted_prompts.h"
#include "store/song_operations.h"
#include "store_library.h"

namespace songdisk {
namespace {

SongRecord Song(int n, const std::string& singer) {
    SongRecord r{};
    r[SongNumber] = "00" + std::to_string(101 + n);
    r[SongName] = "song" + std::to_string(n);
    r[NameWords] = "1";
    r[SingerName] = singer;
    r[SingerClass] = "1";
    r[SongClass] = "1";
    r[Strokes] = "0";
    return r;
}

enum class Step {
    Append,           // a new song: its record appended
    Rename,           // a record rewritten
    Volume,           // likewise, another column
    Priority,         // a record rewritten, then the priority cells of the singer's songs
    SelectAll,        // the selection column, every row, no record write
    SuspendedAppend,  // appended with backups suspended
    SuspendedRename,  // rewritten with backups suspended
    Bak,              // a ".bak" copy made on its own, as a batch does before its songs
};

class BakCopyTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::filesystem::create_directories(dir.path() / "000");
        test::WriteBytes(dir / "song.qj2", "");
    }
    std::string Catalogue() { return test::ReadBytes(dir / "song.qj2"); }
    std::string BakFile() { return test::ReadBytes(dir / "song.qj2.bak"); }
    std::string Number(std::size_t row) { return std::string(lib.allSong().Cell(row, SongNumber)); }

    // Runs the step; `expected` becomes what the ".bak" copy must hold afterwards.
    void Run(Step step, std::uint32_t pick) {
        const std::size_t rows = lib.allSong().size();
        const std::size_t row = rows ? pick % rows : 0;
        const std::string singer = "s" + std::to_string(pick % 3);
        CatalogueFlags& flags = StoreTestAccess::Flags(lib.store());
        switch (step) {
            case Step::Append:
                expected = Catalogue();
                ASSERT_TRUE(AddSong(lib.store(), Song(static_cast<int>(rows), singer)));
                break;
            case Step::Rename:
                if (!rows) return;
                expected = Catalogue();
                ASSERT_TRUE(UpdateInAllSong(lib.store(), Number(row), SongName,
                                            "name" + std::to_string(pick))
                                .written);
                break;
            case Step::Volume:
                if (!rows) return;
                expected = Catalogue();
                ASSERT_TRUE(
                    UpdateInAllSong(lib.store(), Number(row), Volume, std::to_string(2 + pick % 9))
                        .written);
                break;
            case Step::Priority:
                if (!rows) return;
                expected = Catalogue();
                ASSERT_TRUE(UpdateInAllSong(lib.store(), Number(row), SingerPriority,
                                            std::to_string(1 + pick % 9))
                                .written);
                break;
            case Step::SelectAll: {
                std::vector<bool> selected(rows);
                for (std::size_t r = 0; r < rows; ++r) selected[r] = (r + pick) % 3 == 0;
                ASSERT_TRUE(SetAllSelectMarks(lib.store(), selected));
                break;
            }
            case Step::SuspendedAppend:
                flags.backupSuspended = true;
                EXPECT_TRUE(AddSong(lib.store(), Song(static_cast<int>(rows), singer)));
                flags.backupSuspended = false;
                break;
            case Step::SuspendedRename:
                if (!rows) return;
                flags.backupSuspended = true;
                EXPECT_TRUE(
                    UpdateInAllSong(lib.store(), Number(row), SongName, "x" + std::to_string(pick))
                        .written);
                flags.backupSuspended = false;
                break;
            case Step::Bak:
                expected = Catalogue();
                ASSERT_TRUE(StoreTestAccess::Catalogue(lib.store()).MakeBak());
                break;
        }
    }

    test::TempDir dir;
    ManualClock clock;
    ScriptedPrompts prompts;
    test::StoreLibrary lib{dir.path(), {clock, prompts}};
    std::string expected;  // the catalogue before the latest record write
};

TEST_F(BakCopyTest, HoldsTheCatalogueAsItWasBeforeTheLatestRecordWrite) {
    using enum Step;
    const std::vector<std::vector<Step>> sequences = {
        {Append, Append, Rename, Rename},
        {Append, Append, Append, SelectAll, Rename},
        {Append, Append, Priority, Volume, Priority},
        {Append, Rename, SuspendedAppend, SuspendedRename, Rename},
        {Append, SuspendedAppend, SuspendedAppend, SelectAll, Append, Volume},
        {Append, Bak, SuspendedAppend, SuspendedRename, Bak, Rename, SelectAll, Append},
        {Append, Append, SelectAll, SelectAll, Priority, SuspendedRename, Append},
    };
    for (std::size_t s = 0; s < sequences.size(); ++s) {
        std::uint32_t pick = 7;
        for (std::size_t k = 0; k < sequences[s].size(); ++k) {
            Run(sequences[s][k], pick += 5);
            EXPECT_EQ(BakFile(), expected) << "sequence " << s << " step " << k;
        }
        EXPECT_TRUE(prompts.TextsOf(ScriptedPrompts::Kind::Error).empty());
    }
}

TEST_F(BakCopyTest, HoldsItOverALongRandomRun) {
    std::mt19937 rng(1212);
    for (int k = 0; k < 200; ++k) {
        const auto step = static_cast<Step>(k < 3 ? 0 : rng() % 8);
        Run(step, static_cast<std::uint32_t>(rng()));
        ASSERT_EQ(BakFile(), expected) << "step " << k << " kind " << static_cast<int>(step);
    }
}

TEST_F(BakCopyTest, IsCopiedWholeAgainWhenChangedFromOutside) {
    Run(Step::Append, 1);
    Run(Step::Append, 2);
    Run(Step::Rename, 3);
    // Cut, grown, removed, or made into something that is not a file.
    test::WriteBytes(dir / "song.qj2.bak", "short");
    Run(Step::Volume, 4);
    EXPECT_EQ(BakFile(), expected);
    test::WriteBytes(dir / "song.qj2.bak", BakFile() + std::string(300, 'x'));
    Run(Step::Rename, 5);
    EXPECT_EQ(BakFile(), expected);
    std::filesystem::remove(dir / "song.qj2.bak");
    Run(Step::Append, 6);
    EXPECT_EQ(BakFile(), expected);

    std::filesystem::remove(dir / "song.qj2.bak");
    std::filesystem::create_directory(dir / "song.qj2.bak");
    const std::string before = Catalogue();
    EXPECT_FALSE(UpdateInAllSong(lib.store(), Number(0), SongName, "refused").written);
    // No record is written without its way back.
    EXPECT_EQ(Catalogue(), before);
    EXPECT_EQ(lib.allSong().Cell(0, SongName), "song0");
    std::filesystem::remove(dir / "song.qj2.bak");
    Run(Step::Rename, 7);
    EXPECT_EQ(BakFile(), expected);
    Run(Step::Rename, 8);
    EXPECT_EQ(BakFile(), expected);
}

TEST_F(BakCopyTest, AFailedPatchFallsBackToAWholeCopy) {
    Run(Step::Append, 1);
    Run(Step::Append, 2);
    Run(Step::SelectAll, 3);
    for (int error : {ENOSPC, EACCES}) {
        {
            // The first change of the write is the patch of the ".bak" copy.
            FileFault fault(1, error);
            Run(Step::Rename, 4);
            EXPECT_TRUE(fault.Hit());
        }
        EXPECT_EQ(BakFile(), expected);
        Run(Step::Volume, 5);
        EXPECT_EQ(BakFile(), expected);
    }
}

// The next run takes over what the run before noted of the copy: its first record write
// patches the same ".bak" file instead of copying the whole catalogue, and the copy still
// holds the catalogue as it was before that write. A note that no longer fits (the catalogue
// written by someone else in between) gives a whole copy again.
TEST_F(BakCopyTest, TheNextRunPatchesTheCopyTheRunBeforeNoted) {
    auto inode = [&] {
        struct stat st {};
        EXPECT_EQ(::stat((dir / "song.qj2.bak").c_str(), &st), 0);
        return st.st_ino;
    };
    for (int k = 1; k <= 4; ++k) Run(Step::Append, static_cast<std::uint32_t>(k));
    Run(Step::Rename, 5);
    ASSERT_TRUE(std::filesystem::exists(dir / ".songdisk-bak-state"));

    for (const bool changedInBetween : {false, true}) {
        SCOPED_TRACE(changedInBetween);
        if (changedInBetween) {
            // Another program appends a song: same lines as before, one more.
            test::StoreLibrary other{dir.path(), {clock, prompts}};
            StoreTestAccess::Flags(other.store()).backupSuspended = true;
            ASSERT_TRUE(RebuildLists(other.store()));
            ASSERT_TRUE(AddSong(other.store(), Song(9, "s9")));
        }
        const auto before = inode();
        test::StoreLibrary next{dir.path(), {clock, prompts}};
        ASSERT_TRUE(RebuildLists(next.store()));
        const std::string catalogue = Catalogue();
        ASSERT_TRUE(UpdateInAllSong(next.store(), "00102", SongName, "again").written);
        EXPECT_EQ(BakFile(), catalogue);
        EXPECT_EQ(inode() == before, !changedInBetween);
    }
    EXPECT_TRUE(prompts.TextsOf(ScriptedPrompts::Kind::Error).empty());
}

}  // namespace
}  // namespace songdisk

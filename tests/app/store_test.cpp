// The store as the one writer: observers hear a change only once it is on disk and nothing
// after a failed write; a catalogue changed underneath by another program is not written over;
// a store opened read-only writes nothing and refuses every change.
#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <string>
#include <vector>

#include "app/core/library.h"
#include "app/core/startup.h"
#include "catalogue/record.h"
#include "platform/clock.h"
#include "platform/file_faults.h"
#include "platform/files.h"
#include "store/song_operations.h"
#include "test_support.h"
#include "text/codec.h"

namespace songdisk {
namespace {

namespace fs = std::filesystem;

// Checks at each event that the catalogue file already holds what memory holds.
class DiskWitness final : public SongTableObserver {
public:
    explicit DiskWitness(const Library& lib) : lib_(lib) {}
    void CellChanged(std::size_t row, int column) override {
        ++events;
        if (column >= static_cast<int>(kFieldCount)) return;
        const auto records = lib_.catalogue().ReadRecords();
        ASSERT_TRUE(records && row < records->size());
        EXPECT_EQ((*records)[row][static_cast<std::size_t>(column)],
                  std::string(lib_.allSong().Cell(row, column)))
            << "column " << column;
    }
    void SongsAppended(std::size_t first, std::size_t count) override {
        ++events;
        const auto records = lib_.catalogue().ReadRecords();
        ASSERT_TRUE(records);
        EXPECT_EQ(records->size(), first + count);
    }
    void RowsRemoved(std::size_t, std::size_t) override {
        ++events;
        const auto records = lib_.catalogue().ReadRecords();
        ASSERT_TRUE(records);
        EXPECT_EQ(records->size(), lib_.allSong().size());
    }
    int events = 0;

private:
    const Library& lib_;
};

class StoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        fs::create_directories(dir.path() / "000");
        test::WriteBytes(
            dir / "song.qj2",
            test::ScrambledFile({test::PlainLine("00101", "one"), test::PlainLine("00102", "two"),
                                 test::PlainLine("00103", "three")}));
    }
    std::string Name(std::size_t row) const {
        return std::string(lib.allSong().Cell(row, SongName));
    }

    test::TempDir dir;
    ManualClock clock;
    ScriptedPrompts prompts;
    Library lib{dir.path(), {clock, prompts}};
};

TEST_F(StoreTest, ObserversHearAChangeOnceItIsOnDiskAndNothingAfterAFailedWrite) {
    ASSERT_TRUE(OpenLibrary(lib));
    DiskWitness witness(lib);
    lib.events().Add(witness);
    EXPECT_TRUE(UpdateInAllSong(lib.store(), "00102", SongName, "renamed").written);
    EXPECT_TRUE(RemoveSongMovingLast(lib.store(), 0));
    EXPECT_GT(witness.events, 0);

    // A record write that fails, and a ".bak" copy that cannot be made (so the record is not
    // written either): memory as it was, the file as it was, no one told.
    for (const bool bakInTheWay : {false, true}) {
        SCOPED_TRACE(bakInTheWay);
        const int heard = witness.events;
        const std::string before = Name(0);
        const auto bytes = test::ReadBytes(dir / "song.qj2");
        if (bakInTheWay) {
            fs::remove(dir / "song.qj2.bak");
            fs::create_directories(dir / "song.qj2.bak" / "in the way");
            (void)UpdateInAllSong(lib.store(), "00101", SongName, "never");
            fs::remove_all(dir / "song.qj2.bak");
        } else {
            FileFault full(2, ENOSPC);  // the ".bak" line goes, the record does not
            (void)UpdateInAllSong(lib.store(), "00101", SongName, "never");
            EXPECT_TRUE(full.Hit());
        }
        EXPECT_EQ(Name(0), before);
        EXPECT_EQ(test::ReadBytes(dir / "song.qj2"), bytes);
        EXPECT_EQ(witness.events, heard);
    }
    lib.events().Remove(witness);
}

TEST_F(StoreTest, ACatalogueChangedUnderneathIsNotWrittenOver) {
    ASSERT_TRUE(OpenLibrary(lib));
    // Another program (on a disk that ignores locks) adds a song behind this one's back.
    const std::string theirs =
        test::ScrambledFile({test::PlainLine("00101", "one"), test::PlainLine("00102", "two"),
                             test::PlainLine("00103", "three"), test::PlainLine("00104", "four")});
    test::WriteBytes(dir / "song.qj2", theirs);
    prompts.entries.clear();
    EXPECT_FALSE(UpdateInAllSong(lib.store(), "00101", SongName, "mine").written);
    EXPECT_FALSE(RemoveSongMovingLast(lib.store(), 1));
    EXPECT_EQ(test::ReadBytes(dir / "song.qj2"), theirs);
    EXPECT_EQ(Name(0), "one");
    const auto errors = prompts.TextsOf(ScriptedPrompts::Kind::Error);
    ASSERT_FALSE(errors.empty());
    EXPECT_EQ(errors.front(),
              Big5Literal("歌庫目錄檔在本程式開啟後已被其他程式變更, 為免覆蓋其內容, "
                          "未作任何變更. 請重新開啟歌庫: ") +
                  PathText(dir / "song.qj2"));
}

TEST_F(StoreTest, AStoreOpenedReadOnlyWritesNothingAndRefusesChanges) {
    fs::remove_all(dir / "000");
    const auto before = test::DirContents(dir.path());
    lib.store().OpenReadOnly();
    ASSERT_TRUE(OpenLibrary(lib));
    EXPECT_EQ(lib.allSong().size(), 3u);
    EXPECT_FALSE(lib.store().locked());
    EXPECT_FALSE(UpdateInAllSong(lib.store(), "00101", SongName, "mine").written);
    EXPECT_FALSE(SetAllSelectMarks(lib.store(), {true, true, true}));
    EXPECT_EQ(Name(0), "one");
    EXPECT_EQ(test::DirContents(dir.path()), before);
    const auto errors = prompts.TextsOf(ScriptedPrompts::Kind::Error);
    ASSERT_FALSE(errors.empty());
    EXPECT_EQ(errors.back(), Big5Literal("歌庫以唯讀方式開啟, 不能修改. 未作任何變更."));
}

TEST_F(StoreTest, OpeningForWritingTakesTheLockAndASecondWriterIsRefused) {
    ASSERT_TRUE(OpenLibrary(lib));
    EXPECT_TRUE(lib.store().locked());
    Library second{dir.path(), {clock, prompts}};
    EXPECT_EQ(LockLibrary(second), LibraryLock::Result::Busy);
    EXPECT_FALSE(OpenLibrary(second));
    // A wait runs on the clock it is given, and gives up when the holder stays.
    EXPECT_EQ(LockLibrary(second, std::chrono::seconds(3)), LibraryLock::Result::Busy);
    EXPECT_GE(clock.TotalSlept(), std::chrono::seconds(3));
}

}  // namespace
}  // namespace songdisk

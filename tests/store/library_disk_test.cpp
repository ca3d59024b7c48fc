/*
 * Tests putting media on the library disk and the helpers around it. StoreSong gives a new record
 * the next song number, copies its media file into the numbered directory under that number, and
 * adds the record. A failed copy adds nothing. Separate tests cover media file names that carry
 * volume and channel, the media extensions, the marker check behind IsSpecialEncoding, the byte
 * reserve, and CreateBlankDirectories. Each fixture test has a library root with 000 and an empty
 * song.qj2, plus a separate source directory holding a.MPG.
 */
#include "intake/library_disk.h"

#include <gtest/gtest.h>

#include "catalogue_lines.h"
#include "platform/clock.h"
#include "platform/prompts.h"
#include "scripted_prompts.h"
#include "store/song_operations.h"
#include "store_library.h"
#include "text/codec.h"

namespace songdisk {
namespace {

namespace fs = std::filesystem;

// The song number is left empty for StoreSong to assign; NewMark is set to "*".
SongRecord NewSong(const std::string& name) {
    SongRecord r{};
    r[SongName] = name;
    r[NameWords] = "1";
    r[SingerName] = "s";
    r[SingerClass] = "1";
    r[SongClass] = "1";
    r[Strokes] = "0";
    r[NewMark] = "*";
    return r;
}

class LibraryDiskTest : public ::testing::Test {
protected:
    void SetUp() override {
        fs::create_directories(dir.path() / "000");
        test::WriteBytes(dir / "song.qj2", "");
        test::WriteBytes(src / "a.MPG", "media bytes");
    }
    test::TempDir dir;
    test::TempDir src;
    ManualClock clock;
    ScriptedPrompts prompts;
    test::StoreLibrary lib{dir.path(), {clock, prompts}};
};

TEST_F(LibraryDiskTest, StoreNumbersCopiesAndNamesWithTheDefaultVolume) {
    ASSERT_EQ(StoreSong(lib.store(), NewSong("a"), src / "a.MPG"), CopyResult::Copied);
    // The first number is 00101, and its file goes in directory 001 under that number, keeping the
    // source extension.
    EXPECT_EQ(lib.allSong().Cell(0, SongNumber), "00101");
    EXPECT_EQ(test::ReadBytes(dir.path() / "001" / "00101.MPG"), "media bytes");

    lib.settings().defaultSongVolumn = 10;
    ASSERT_EQ(StoreSong(lib.store(), NewSong("b"), src / "a.MPG"), CopyResult::Copied);
    // A default volume of 10 is stored as A and adds the suffix A0 to the file name.
    EXPECT_EQ(lib.allSong().Cell(1, Volume), "A");
    EXPECT_TRUE(fs::exists(dir.path() / "001" / "00102A0.MPG"));

    lib.settings().defaultSongVolumn = 0;
    ASSERT_EQ(StoreSong(lib.store(), NewSong("c"), src / "a.MPG"), CopyResult::Copied);
    // A default volume of 0 leaves the cell empty and the file name without a suffix.
    EXPECT_EQ(lib.allSong().Cell(2, Volume), "");
    EXPECT_TRUE(fs::exists(dir.path() / "001" / "00103.MPG"));
    EXPECT_TRUE(prompts.entries.empty());
}

TEST_F(LibraryDiskTest, StoreGoesToTheNextDirectoryAndStopsWhenFull) {
    SongRecord last = NewSong("x");
    last[SongNumber] = "00180";
    // The song numbered 00180 is added only to set the last number StoreSong counts on from.
    StoreTestAccess::Flags(lib.store()).writesSuspended = true;
    EXPECT_TRUE(AddSong(lib.store(), last));
    StoreTestAccess::Flags(lib.store()).writesSuspended = false;
    ASSERT_EQ(StoreSong(lib.store(), NewSong("y"), src / "a.MPG"), CopyResult::Copied);
    EXPECT_TRUE(fs::exists(dir.path() / "002" / "00201.MPG"));

    last[SongNumber] = "99980";
    StoreTestAccess::Flags(lib.store()).writesSuspended = true;
    EXPECT_TRUE(AddSong(lib.store(), last));
    StoreTestAccess::Flags(lib.store()).writesSuspended = false;
    const auto rows = lib.allSong().size();
    // After 99980 there is no next number, so nothing is stored and the table keeps its size.
    EXPECT_EQ(StoreSong(lib.store(), NewSong("z"), src / "a.MPG"), CopyResult::NoNumberLeft);
    EXPECT_EQ(lib.allSong().size(), rows);
}

TEST_F(LibraryDiskTest, FailedCopyAddsNothingAndLeavesNoFile) {
    // A missing source file stops the store before any record or media file is written.
    EXPECT_EQ(StoreSong(lib.store(), NewSong("a"), src / "missing.mpg"), CopyResult::SizeUnknown);
    EXPECT_EQ(lib.allSong().size(), 0u);
    EXPECT_EQ(test::ReadBytes(dir / "song.qj2"), "");
    EXPECT_EQ(FindMediaFile(dir.path() / "001", "00101"), "");
}

TEST(MediaFiles, ReserveOfTenMillionBytes) {
    // Passes when the first value is at least the second plus 10,000,000: 10,000,500 against 500
    // passes, one less fails; the last two cases use sizes above 32 bits.
    static_assert(ReserveAllows(10'000'000 + 500, 500));
    static_assert(!ReserveAllows(10'000'000 + 499, 500));
    static_assert(!ReserveAllows(100, 5'000'000'000ULL));  // sizes beyond 4 GiB
    static_assert(ReserveAllows(20'000'000'000ULL, 5'000'000'000ULL));
}

TEST(MediaFileSuffix, NamesCarryVolumeAndChannel) {
    const std::string right = Big5Literal("右");
    const std::string left = Big5Literal("左");
    struct Case {
        const char* old;
        std::string volume, channel;
        const char* renamed;
    } cases[] = {
        {"00205.mpg", "15", right, "00205F1.mpg"}, {"00205F1.mpg", " ", " ", "00205.mpg"},
        {"00105.mpg", "10", "", "00105A0.mpg"},    {"00105.mpg", "", right, "0010591.mpg"},
        {"00105.mpg", "3", left, "0010530.mpg"},   {"00105.mpg", "0", "1", "0010591.mpg"},
        {"00105A0.MPG", "", "", "00105.MPG"},      {"00105", "2", "0", "0010520"},
    };
    // Both columns blank give the bare number. Otherwise two characters follow: 15 gives F, 10
    // gives A, a blank or 0 volume gives 9; 右 gives 1, and 左 or a blank channel gives 0.
    for (const Case& c : cases)
        EXPECT_EQ(MediaFileNameWithSuffix(c.old, c.volume, c.channel), c.renamed) << c.old;
}

TEST(MediaFiles, ExtensionsAndSpecialEncoding) {
    // Extensions match in any letter case but need the leading dot.
    for (const char* e : {".mpg", ".MPEG", ".Dat", ".rmvb", ".vob", ".vd2"})
        EXPECT_TRUE(IsMediaExtension(e)) << e;
    for (const char* e : {".wmv", ".jpg", "", "mpg"}) EXPECT_FALSE(IsMediaExtension(e)) << e;

    test::TempDir dir;
    auto file = [&](const char* name, std::size_t at) {
        std::string bytes(3000, '\0');
        bytes.replace(at, 7, "TMPGEnc");
        test::WriteBytes(dir / name, bytes);
        return dir / name;
    };
    // The seven-byte marker is found at offsets 2000 and 2493 but not at 1999 or 2500, so it must
    // lie within bytes 2000 to 2499, and only in .mpg or .dat files.
    EXPECT_TRUE(IsSpecialEncoding(file("a.mpg", 2000)));
    EXPECT_TRUE(IsSpecialEncoding(file("b.DAT", 2493)));
    EXPECT_FALSE(IsSpecialEncoding(file("c.mpg", 1999)));
    EXPECT_FALSE(IsSpecialEncoding(file("d.mpg", 2500)));
    EXPECT_FALSE(IsSpecialEncoding(file("e.avi", 2000)));
    EXPECT_FALSE(IsSpecialEncoding(dir / "missing.mpg"));
}

TEST_F(LibraryDiskTest, BlankDirectoriesAreMadeOnceWithThePicture) {
    test::TempDir disk;
    fs::create_directories(disk.path() / "007");
    // The queued folder is the answer to the folder question the command asks first.
    prompts.folders.push_back(disk.path());
    test::WriteBytes(dir / "song.bin", "jpeg");
    EXPECT_TRUE(CreateBlankDirectories(lib.Root(), prompts));
    // Directories 000 to 500 are made, and an existing one such as 007 does not stop the run.
    for (const char* d : {"000", "007", "250", "500"}) EXPECT_TRUE(fs::is_directory(disk / d));
    EXPECT_FALSE(fs::exists(disk / "501"));
    EXPECT_EQ(test::ReadBytes(disk.path() / "000" / "000.jpg"), "jpeg");
    // Progress reports start at 0, the one at index 500 is 100, and the last drops back to 0.
    EXPECT_EQ(prompts.progress.front(), 0);
    EXPECT_EQ(prompts.progress[500], 100);
    EXPECT_EQ(prompts.progress.back(), 0);
    std::vector<std::string> texts;
    for (const auto& e : prompts.entries) texts.push_back(Utf8FromBig5(e.text));
    EXPECT_EQ(texts, (std::vector<std::string>{"請選擇目錄", "空白目錄建立中, 請稍候 ...", "",
                                               "目錄建立完成"}));

    // An existing picture is kept; a missing song.bin is reported.
    test::WriteBytes(disk.path() / "000" / "000.jpg", "mine");
    // Without song.bin the command fails and names the missing file, but a picture already in 000
    // is kept.
    fs::remove(dir / "song.bin");
    prompts.entries.clear();
    prompts.folders.push_back(disk.path());
    EXPECT_FALSE(CreateBlankDirectories(lib.Root(), prompts));
    EXPECT_EQ(test::ReadBytes(disk.path() / "000" / "000.jpg"), "mine");
    EXPECT_EQ(Utf8FromBig5(prompts.TextsOf(ScriptedPrompts::Kind::Error).at(0)),
              "找不到" + (dir.path() / "song.bin").string());

    // A directory that cannot be made stops the command.
    test::TempDir blocked;
    // A plain file named 003 cannot become a directory; the command stops there, so 004 is never
    // made.
    test::WriteBytes(blocked / "003", "a file");
    prompts.entries.clear();
    prompts.folders.push_back(blocked.path());
    EXPECT_FALSE(CreateBlankDirectories(lib.Root(), prompts));
    EXPECT_EQ(Utf8FromBig5(prompts.TextsOf(ScriptedPrompts::Kind::Error).at(0)),
              "無法建立" + (blocked.path() / "003").string() + "目錄!");
    EXPECT_FALSE(fs::exists(blocked / "004"));

    // No folder chosen: nothing happens.
    prompts.entries.clear();
    // With no folder queued, the only prompt is the folder question, and the call still returns
    // true.
    EXPECT_TRUE(CreateBlankDirectories(lib.Root(), prompts));
    EXPECT_EQ(prompts.entries.size(), 1u);
}

}  // namespace
}  // namespace songdisk

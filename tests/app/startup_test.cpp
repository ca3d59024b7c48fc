/*
 * Tests the library's start-up and close. One start repairs a plain or short catalogue by
 * scrambling and padding it, backs it up, and writes the list, menu and first-start files. It also
 * removes leftovers of a stopped write and finishes a journaled media change. A catalogue it
 * cannot read is refused and left byte for byte as it was, while other damage is reported and
 * passed over. Each fixture test gets a temporary library directory, a manual clock and scripted
 * prompts that record every text by kind; the Big5 texts are converted to UTF-8 before they are
 * compared.
 */
#include "app/core/startup.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "app/core/edition.h"
#include "app/core/library.h"
#include "app/core/shutdown.h"
#include "catalogue/scramble.h"
#include "intake/library_disk.h"
#include "platform/clock.h"
#include "platform/prompts.h"
#include "test_support.h"
#include "text/codec.h"
#include "text/lines.h"

namespace songdisk {
namespace {

namespace fs = std::filesystem;
using Kind = ScriptedPrompts::Kind;

// Converts each recorded Big5 text to UTF-8, keeping the order, so that expectations can be
// written as UTF-8 literals.
std::vector<std::string> Utf8(const std::vector<std::string>& big5) {
    std::vector<std::string> out;
    for (const auto& s : big5) out.push_back(Utf8FromBig5(s));
    return out;
}

class StartupTest : public ::testing::Test {
protected:
    fs::path Root() const { return dir.path(); }
    bool Open() { return OpenLibrary(lib); }

    test::TempDir dir;
    ManualClock clock;
    ScriptedPrompts prompts;
    // Declared last on purpose: members are built in declaration order, and this one takes dir's
    // path and references to clock and prompts, which must already exist.
    Library lib{dir.path(), {clock, prompts}};
};

TEST_F(StartupTest, RepairsLoadsAndWritesEverythingInOneStart) {
    // Two lines as the conversion of an old catalogue leaves them: 123 bytes, plain.
    std::string a = test::PlainLine("00101", "abc");
    std::string b = test::PlainLine("00102", "xyz");
    // Both lines are cut to 123 bytes, shorter than a full record, so the start has to complete
    // them as well as scramble them.
    a.resize(123);
    b.resize(123);
    test::WriteBytes(dir / "song.qj2", a + "\r\n" + b + "\r\n");
    ASSERT_TRUE(Open());
    EXPECT_TRUE(lib.startupSucceeded());
    EXPECT_EQ(lib.allSong().size(), 2u);
    EXPECT_EQ(lib.catalogue().flags().writesSuspended, false);
    EXPECT_EQ(lib.catalogue().flags().backupSuspended, false);
    // The catalogue is now scrambled, 127 bytes a record, and has its first backup.
    const std::string file = test::ReadBytes(dir / "song.qj2");
    // Each of the two lines now takes a whole record stride, so the short lines were padded as
    // well as scrambled.
    EXPECT_EQ(file.size(), 2 * kRecordStride);
    EXPECT_FALSE(LooksPlain(SplitLines(file)));
    EXPECT_TRUE(fs::exists(dir / "song.qj2.backup"));
    EXPECT_FALSE(fs::exists(dir / "song.qj2.bak"));  // no ".bak" during start-up
    // List files, menus and the first-start files.
    for (const char* f :
         {"slist.txt", "M1.txt", "3M3.txt", "Singerlist.txt", "mlist.txt", "mlist1.txt",
          "3Mlist.txt", "MenuTopSet.zrx", "OKMODE.zrx", "RandPlay.zrx"})
        EXPECT_TRUE(fs::exists(dir.path() / "000" / f)) << f;
    // autolist.txt is not among the files a first start creates.
    EXPECT_FALSE(fs::exists(dir.path() / "000" / "autolist.txt"));
    EXPECT_NE(test::ReadBytes(dir / "setting.ini").find("FirstTime=no\r\n"), std::string::npos);
    // A good start shows exactly one wait message and no error.
    EXPECT_EQ(Utf8(prompts.TextsOf(Kind::Wait)),
              (std::vector<std::string>{"程式開啟中, 請稍候..."}));
    EXPECT_EQ(prompts.TextsOf(Kind::Error).size(), 0u);
}

// Every ".songdisk-tmp." file is deleted, whether it sits in the root, a list directory or a media
// directory, while the real media file stays.
TEST_F(StartupTest, LeftoversOfAStoppedWriteAreRemovedAndNeverTakenForMedia) {
    test::WriteBytes(dir / "song.qj2", test::ScrambledFile({test::PlainLine("00101")}));
    fs::create_directories(dir.path() / "000");
    fs::create_directories(dir.path() / "001");
    test::WriteBytes(dir.path() / "001" / "00101.mpg", "song");
    const std::vector<fs::path> leftovers = {dir / ".songdisk-tmp.1.song.qj2.bak",
                                             dir.path() / "000" / ".songdisk-tmp.2.M1.txt",
                                             dir.path() / "001" / ".songdisk-tmp.3.00102.mpg"};
    for (const fs::path& p : leftovers) test::WriteBytes(p, "half");
    // A copy stopped half-way is not the song's file, even before the next start.
    EXPECT_EQ(FindMediaFile(dir.path() / "001", "00102"), "");
    ASSERT_TRUE(Open());
    for (const fs::path& p : leftovers) EXPECT_FALSE(fs::exists(p)) << p;
    EXPECT_TRUE(fs::exists(dir.path() / "001" / "00101.mpg"));
}

// The cases run in order against one directory, so each starts from what the previous start left:
// the rename stays done for the cases after it.
TEST_F(StartupTest, AMediaChangeOfAStoppedProgramIsFinished) {
    // Song 00101 has volume C; the program was stopped before its file was renamed, and while
    // song 00102 was being added: its file was copied, its record never written.
    std::string song = test::PlainLine("00101");
    song[kFieldStart[Volume] - 1] = 'C';
    test::WriteBytes(dir / "song.qj2", test::ScrambledFile({song}));
    fs::create_directories(dir.path() / "001");
    test::WriteBytes(dir.path() / "001" / "00101.mpg", "one");
    test::WriteBytes(dir.path() / "001" / "00102.mpg", "two");
    struct Case {
        const char* note;
        std::vector<std::string> files;
    } cases[] = {
        {"add 00102\r\n", {"00101.mpg"}},
        {"rename 00101\r\n", {"00101C0.mpg", "00102.mpg"}},
        {"add 00101\r\n", {"00101C0.mpg", "00102.mpg"}},  // a song the catalogue holds is kept
        {"garbage", {"00101C0.mpg", "00102.mpg"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.note);
        // The "add 00102" case deletes the copied file, so it is written again before the later
        // cases run.
        if (!fs::exists(dir.path() / "001" / "00102.mpg"))
            test::WriteBytes(dir.path() / "001" / "00102.mpg", "two");
        test::WriteBytes(dir / "songdisk.journal", c.note);
        // A new Library runs start-up again over the same directory for each journal note.
        Library fresh{dir.path(), {clock, prompts}};
        ASSERT_TRUE(OpenLibrary(fresh));
        std::vector<std::string> files;
        for (const auto& e : fs::directory_iterator(dir.path() / "001"))
            files.push_back(e.path().filename().string());
        std::sort(files.begin(), files.end());
        EXPECT_EQ(files, c.files);
        // Whatever the journal says, even garbage, the start consumes it and deletes it.
        EXPECT_FALSE(fs::exists(dir / "songdisk.journal"));
    }
}

TEST_F(StartupTest, ARefusedStartLeavesTheCatalogueAsItWas) {
    // A plain catalogue would be scrambled, a short line completed: neither happens when a
    // line without a song number stops the start.
    std::string shortLine = test::PlainLine("00102");
    // A 110-byte line would normally be completed, so this case shows that the refusal comes
    // before any repair.
    shortLine.resize(110);
    for (const std::string& stored :
         {test::PlainFile({test::PlainLine("00101"), test::PlainLine("     ")}),
          test::PlainFile({test::PlainLine("00101"), shortLine, test::PlainLine("     ")})}) {
        test::WriteBytes(dir / "song.qj2", stored);
        // Prompts are cleared so that each stored file's start is judged by its own errors only.
        prompts.entries.clear();
        EXPECT_FALSE(Open());
        const auto errors = Utf8(prompts.TextsOf(Kind::Error));
        ASSERT_EQ(errors.size(), 1u);
        // Only the text around the line number is checked, so the count of the blank line is not
        // fixed by this test.
        EXPECT_TRUE(errors[0].starts_with("第")) << errors[0];
        EXPECT_NE(errors[0].find("行的歌曲編號是空白, 歌庫無法載入"), std::string::npos)
            << errors[0];
        // The bytes are unchanged, so no scrambling or padding was written before the blank number
        // stopped the start.
        EXPECT_EQ(test::ReadBytes(dir / "song.qj2"), stored);
    }
}

// In contrast to a blank number, a damaged number on the last line does not stop the start, and
// the song is loaded.
TEST_F(StartupTest, ALastSongWithADamagedNumberStillOpens) {
    test::WriteBytes(dir / "song.qj2",
                     test::ScrambledFile({test::PlainLine("00101"), test::PlainLine("7")}));
    EXPECT_TRUE(Open());
    EXPECT_EQ(lib.allSong().size(), 2u);
}

// With no song.qj2 present, the start stops, prints the command that creates one, and creates
// nothing itself.
TEST_F(StartupTest, MissingCatalogueStopsAndSaysHowToCreateOne) {
    EXPECT_FALSE(Open());
    EXPECT_FALSE(lib.startupSucceeded());
    const auto errors = Utf8(prompts.TextsOf(Kind::Error));
    ASSERT_EQ(errors.size(), 1u);
    const std::string root = Root().string();
    EXPECT_EQ(errors[0], "目錄中沒有song.qj2: " + root +
                             "\n在此建立空的歌庫: songdisk-cli --library " + root + " init");
    EXPECT_FALSE(fs::exists(dir / "song.qj2"));
    // The wait message is closed even when the start fails.
    EXPECT_EQ(prompts.entries.back().kind, Kind::WaitClosed);
}

TEST_F(StartupTest, BadClassFieldStopsWithTheFileUnchanged) {
    const std::string bad = test::ScrambledFile({test::PlainLine("00101"), test::PlainLine("00102"),
                                                 test::PlainLine("00105", "x", '1', ' ')});
    test::WriteBytes(dir / "song.qj2", bad);
    EXPECT_FALSE(Open());
    EXPECT_EQ(Utf8(prompts.TextsOf(Kind::Error)),
              (std::vector<std::string>{"第3行,歌曲編號00105的歌曲種類欄位有問題\n歌庫檔: " +
                                        (dir / "song.qj2").string()}));
    EXPECT_EQ(test::ReadBytes(dir / "song.qj2"), bad);
    EXPECT_EQ(lib.catalogue().flags().writesSuspended, false);
    EXPECT_EQ(lib.catalogue().flags().backupSuspended, false);
}

// A file stands where the list directory should be, setting.ini holds junk, and singer.bin has bad
// lines. The start still loads the songs.
TEST_F(StartupTest, DamagedLibraryOpensAsFarAsItCan) {
    const std::string catalogue = test::ScrambledFile({test::PlainLine("00101")});
    test::WriteBytes(dir / "song.qj2", catalogue);
    test::WriteBytes(dir / "000", "a file where the list directory should be");
    test::WriteBytes(dir / "setting.ini", std::string("\x01\xff[[[=\r\nPingYing=zz\r\n", 20));
    test::WriteBytes(dir / "singer.bin", "short\r\n#################################\r\nxx\r\n");
    ASSERT_TRUE(Open());
    EXPECT_EQ(lib.allSong().size(), 1u);
    // "zz" gives no number, so pingYing stays 0.
    EXPECT_EQ(lib.settings().pingYing, 0);
    const auto errors = Utf8(prompts.TextsOf(Kind::Error));
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0], "無法產生目錄[" + (Root() / "000").string() + "]");
    EXPECT_EQ(Utf8(prompts.TextsOf(Kind::Warning)),
              (std::vector<std::string>{"singer.bin: 略過格式錯誤的歌手資料行: 1",
                                        "singer.bin: 略過格式錯誤的注音資料行: 3"}));
    // The start neither removes nor overwrites the file in the way; it reports the directory it
    // could not make.
    EXPECT_EQ(test::ReadBytes(dir / "000"), "a file where the list directory should be");
    EXPECT_EQ(test::ReadBytes(dir / "song.qj2"), catalogue);
}

TEST_F(StartupTest, EmptyAutolistFileIsDeleted) {
    test::WriteBytes(dir / "song.qj2", test::ScrambledFile({test::PlainLine("00101")}));
    fs::create_directories(dir / "000");
    // The start deletes an autolist with this content as empty.
    test::WriteBytes(dir.path() / "000" / "autolist.txt", "00101\r\n;\r\n");
    ASSERT_TRUE(Open());
    EXPECT_FALSE(fs::exists(dir.path() / "000" / "autolist.txt"));
}

TEST_F(StartupTest, ClosingAsksOnlyForWhatIsOutOfDate) {
    // An empty catalogue opens with no songs.
    test::WriteBytes(dir / "song.qj2", "");
    ASSERT_TRUE(Open());
    // No ZR index yet: the export is offered, and Yes runs it.
    prompts.Answer(true);
    CloseLibrary(lib);
    EXPECT_EQ(Utf8(prompts.TextsOf(Kind::Question)),
              (std::vector<std::string>{"修改後ZR索引檔並未重新輸出, 是否執行輸出?"}));
    EXPECT_EQ(Utf8(prompts.TextsOf(Kind::Info)), (std::vector<std::string>{"ZR索引檔產生完成"}));
    EXPECT_TRUE(fs::exists(dir.path() / "000" / "okdata.zrx"));

    // An index newer than the catalogue and no cloud song book: nothing is asked.
    prompts.entries.clear();
    test::WriteBytes(dir.path() / "000" / "okdata.zrx", "x");
    // Setting the catalogue an hour older than the index makes the index up to date.
    fs::last_write_time(dir / "song.qj2", fs::last_write_time(dir.path() / "000" / "okdata.zrx") -
                                              std::chrono::hours(1));
    CloseLibrary(lib);
    EXPECT_TRUE(prompts.entries.empty());

    // The cloud song book older than the catalogue: its upload is offered and done.
    lib.settings().cbookEnable = true;
    prompts.Answer(true);
    bool uploaded = false;
    // The second hook is the upload; assigning in the lambda records the call and also returns
    // true, which counts as a successful upload.
    CloseLibrary(lib, {nullptr, [&] { return uploaded = true; }});
    EXPECT_TRUE(uploaded);
    EXPECT_EQ(Utf8(prompts.TextsOf(Kind::Question)),
              (std::vector<std::string>{"修改後雲端歌簿並未重新上傳, 是否執行上傳?"}));
    EXPECT_EQ(Utf8(prompts.TextsOf(Kind::Info)), (std::vector<std::string>{"雲端歌簿上傳完成"}));
    EXPECT_GT(lib.settings().cbookLastUpdate, 0);
    // The time of the upload is kept in memory and written to setting.ini.
    EXPECT_NE(test::ReadBytes(dir / "setting.ini")
                  .find("LastUpdate=" + std::to_string(lib.settings().cbookLastUpdate)),
              std::string::npos);

    // After a failed start nothing is asked.
    prompts.entries.clear();
    // This library was never opened, so closing it asks nothing even though the files are out of
    // date.
    Library notOpened{dir.path(), {clock, prompts}};
    CloseLibrary(notOpened);
    EXPECT_TRUE(prompts.entries.empty());
}

// The three edition flags pick the title suffix and the menu commands to remove. With the first
// flag alone, none are removed; with the second flag alone, four; with the build edition, 10; with
// all flags off, 12.
TEST(Edition, TitleAndRemovedCommands) {
    EXPECT_EQ(Utf8FromBig5(WindowTitle(kBuildEdition)), "歌曲管理程式4.3(單機版)");
    EXPECT_EQ(Utf8FromBig5(WindowTitle({true, false, true})), "歌曲管理程式4.3(Server版)");
    EXPECT_EQ(Utf8FromBig5(WindowTitle({false, true, true})), "歌曲管理程式4.3(單機進階版)");
    EXPECT_EQ(RemovedMenuCommands({true, false, false}).size(), 0u);
    EXPECT_EQ(Utf8(RemovedMenuCommands({false, true, false})),
              (std::vector<std::string>{"匯入其他", "匯入QJ2", "復原資料夾形式的歌庫",
                                        "songlist.txt 轉 song1.txt"}));
    const auto single = Utf8(RemovedMenuCommands(kBuildEdition));
    EXPECT_EQ(single.size(), 10u);
    EXPECT_EQ(single.front(), "匯入歌曲");
    const auto noZr = Utf8(RemovedMenuCommands({false, false, false}));
    EXPECT_EQ(noZr.size(), 12u);
    EXPECT_EQ(noZr.back(), "重新判斷雙人對唱歌曲");
}

}  // namespace
}  // namespace songdisk

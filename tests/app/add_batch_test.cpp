/*
 * Runs AddSongBatch on a small library built by the fixture and checks what the operator gets
 * back. Each test writes media files into a temporary source folder, named in the fixture's
 * song-name format, and runs a batch on them. It then checks the result dialog lines, the status
 * line and outcome, the rows added to the catalogue, the copied media under numbered folders, and
 * the prompts, progress values and sounds the batch produced. Expected texts are written in UTF-8
 * and compared after converting the Big5 results. Some tests bend the environment first: a stopped
 * progress dialog, a sparse file as large as the free space, a blocking file, or a file-size
 * limit.
 */
#include "app/core/add_batch.h"

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <csignal>
#include <vector>

#include "app/core/library.h"
#include "intake/library_disk.h"
#include "platform/clock.h"
#include "platform/files.h"
#include "platform/prompts.h"
#include "store/song_operations.h"
#include "test_support.h"
#include "text/codec.h"

namespace songdisk {
namespace {

namespace fs = std::filesystem;
using Lines = std::vector<std::string>;

// Test texts are written in UTF-8 and stored in the library as Big5.
std::string B(const std::string& utf8) {
    return Big5Literal(utf8);
}

// Converts Big5 results back so expectations can be written as UTF-8.
Lines Utf8(const std::vector<std::string>& big5) {
    Lines out;
    for (const auto& t : big5) out.push_back(Utf8FromBig5(t));
    return out;
}

// Bytes that a special-encoding file carries.
std::string SpecialBytes() {
    // 2600 filler bytes with a seven-byte marker at offset 2010; WarningSongsFollowTheSetting
    // shows such a file is added with a warning.
    std::string bytes(2600, 'x');
    bytes.replace(2010, 7, "TMPGEnc");
    return bytes;
}

class AddBatchTest : public ::testing::Test, protected test::CoreLibrary {
protected:
    // Each test starts with folder 000, an empty song.qj2, name format 1 and two known singers;
    // any other singer is unknown.
    void SetUp() override {
        fs::create_directories(dir.path() / "000");
        test::WriteBytes(dir / "song.qj2", "");
        lib.settings().songNameFormat = 1;
        StoreTestAccess::Picker(lib.store()).Add(B("鄧麗君"), 2, 1);
        StoreTestAccess::Picker(lib.store()).Add(B("張三"), 1, 1);
    }
    fs::path File(const std::string& utf8Name, std::string_view bytes = "media") {
        // Creates the parent folders, so a name with slashes builds the folder tree the folder
        // format reads.
        const fs::path p = src.path() / fs::path(utf8Name);
        fs::create_directories(p.parent_path());
        test::WriteBytes(p, bytes);
        return p;
    }
    BatchResult Run(std::vector<fs::path> files) {
        // The source folder is passed as the shown folder; format 1 only uses the listed files.
        return AddSongBatch(lib, BatchSelection{std::move(files), src.path()});
    }

    test::TempDir src;
};

TEST_F(AddBatchTest, ResultDialogListsEveryFile) {
    // One unsupported extension, one unknown singer and one good file; the good file keeps its
    // upper-case extension when copied as song 00101 into folder 001.
    const BatchResult r = Run({File("甜蜜蜜_鄧麗君_女_國語.wmv"), File("春風_王五_男_國語.mpg"),
                               File("小城故事_鄧麗君_女_國語.MPG")});
    ASSERT_TRUE(r.ShowsResultDialog());
    EXPECT_EQ(
        Utf8(BatchResultLines(r)),
        (Lines{
            "批量加3首歌,成功1首,警示0首,失敗2首", "--------失敗歌曲--------",
            "甜蜜蜜_鄧麗君_女_國語.wmv      原因:歌曲影音檔格式不支援",
            "春風_王五_男_國語.mpg          原因:資料庫內找不到該歌手",
            // An unknown singer: the dialog says how to make singers known.
            "請先將歌手加入歌手資料庫: 系統設定的「歌手資料庫」頁, 或 songdisk-cli page singers "
            "set 名稱=語言/類別 (例如 鄧麗君=國語/女歌手); "
            "歌庫中已有歌曲的歌手可由「學習歌庫歌手」或 songdisk-cli page singers learn 一次加入",
            "--------*警示歌曲已加入*--------", "--------成功歌曲--------",
            "小城故事_鄧麗君_女_國語.MPG"}));
    EXPECT_EQ(r.status, "");
    ASSERT_EQ(lib.allSong().size(), 1u);
    const SongRow row = lib.allSong().CopyRow(0);
    EXPECT_EQ(row[SongName], B("小城故事"));
    EXPECT_EQ(row[NameWords], "4");
    EXPECT_EQ(row[SingerName], B("鄧麗君"));
    EXPECT_EQ(row[SingerClass], "2");
    EXPECT_EQ(row[SongClass], "1");
    EXPECT_EQ(row[Strokes], "3");
    EXPECT_EQ(row[NewMark], "*");
    EXPECT_TRUE(fs::exists(dir.path() / "001" / "00101.MPG"));

    // With three files each file moves the bar by a third: 0, 33, 66, 100, and the closing 0.
    EXPECT_EQ(prompts.progress, (std::vector<int>{0, 0, 33, 66, 100, 0}));
    EXPECT_EQ(Utf8(prompts.TextsOf(ScriptedPrompts::Kind::Wait)),
              (Lines{"檔案新增中, 請稍候 ..."}));
    EXPECT_EQ(sound.played, (std::vector<std::string>{B("C:\\windows\\media\\start.wav"),
                                                      B("C:\\windows\\media\\ding.wav")}));
}

TEST_F(AddBatchTest, OutcomeTellsAWholeBatchFromAPartOne) {
    EXPECT_EQ(BatchOutcome(Run({File("甜蜜蜜_鄧麗君_女_國語.mpg")})).status, Status::Done);
    EXPECT_EQ(BatchOutcome(Run({File("春風_王五_男_國語.mpg")})).status, Status::Failed);
    EXPECT_EQ(
        BatchOutcome(Run({File("小城故事_鄧麗君_女_國語.mpg"), File("春雨_王五_男_國語.mpg")}))
            .status,
        Status::Partial);
    EXPECT_EQ(BatchOutcome(Run({})).status, Status::Refused);
}

TEST_F(AddBatchTest, OperatorStopsALongBatchBetweenTwoSongs) {
    // The batch's start counts as step 1, so the cancel comes after the first song is in.
    prompts.cancelAfterSteps = 2;  // the first step is the batch's own start
    const BatchResult r =
        Run({File("甜蜜蜜_鄧麗君_女_國語.mpg"), File("小城故事_鄧麗君_女_國語.mpg"),
             File("月亮_鄧麗君_女_國語.mpg")});
    // One of the three files was handled, so one song is in the catalogue and no result dialog is
    // shown.
    EXPECT_EQ(r.stoppedAfter, 1u);
    EXPECT_EQ(lib.allSong().size(), 1u);
    EXPECT_FALSE(r.ShowsResultDialog());
    EXPECT_EQ(Utf8FromBig5(r.status), "已依使用者要求停止, 已處理1/3個檔案, 新增歌曲: 1");
    EXPECT_EQ(BatchOutcome(r).status, Status::Partial);
    EXPECT_EQ(Utf8(prompts.TextsOf(ScriptedPrompts::Kind::WaitClosed)).size(), 1u);
}

TEST_F(AddBatchTest, ControlCharactersInAFileNameFailThatFile) {
    const BatchResult r =
        Run({File("甜蜜\n蜜_鄧麗君_女_國語.mpg"), File("小城故事_鄧麗君_女_國語.mpg")});
    ASSERT_EQ(r.failures.size(), 1u);
    EXPECT_TRUE(Utf8FromBig5(r.failures[0]).ends_with(" 原因:歌名或歌手名稱中有控制字元"));
    EXPECT_EQ(lib.allSong().size(), 1u);
    EXPECT_EQ(BatchOutcome(r).status, Status::Partial);
}

TEST_F(AddBatchTest, OneFileAddedThriceWithAVeryLongNameIsOneSong) {
    std::string name;
    for (int i = 0; i < 35; ++i) name += "愛";
    // The second and third runs find the same song already present, so the long name does not stop
    // the duplicate check.
    for (int i = 0; i < 3; ++i) (void)Run({File(name + "_鄧麗君_女_國語.mpg")});
    EXPECT_EQ(lib.allSong().size(), 1u);
}

TEST_F(AddBatchTest, FailureLabelsAreFittedToThirtyBytes) {
    // Labels are cut to 30 bytes: fifteen two-byte characters fill exactly 30, thirty-six letters
    // lose six, and "a" plus fifteen characters is 31 bytes, so the cut leaves the first byte of
    // the last character in place.
    const BatchResult r = Run({File("一二三四五六七八九十一二三四五六.avi_"),
                               File("abcdefghijklmnopqrstuvwxyz0123456789.txt"),
                               File("a一二三四五六七八九十一二三四五.wmv")});
    const std::string reason = B(" 原因:歌曲影音檔格式不支援");
    EXPECT_EQ(r.failures,
              (std::vector<std::string>{B("一二三四五六七八九十一二三四五") + reason,
                                        "abcdefghijklmnopqrstuvwxyz0123" + reason,
                                        B("a一二三四五六七八九十一二三四") + "\xA4" + reason}));
}

TEST_F(AddBatchTest, WarningSongsFollowTheSetting) {
    // A fresh library each round, so the song added in the first round cannot be a duplicate in
    // the second.
    for (const bool include : {true, false}) {
        SCOPED_TRACE(include);
        test::TempDir library;
        fs::create_directories(library.path() / "000");
        test::WriteBytes(library / "song.qj2", "");
        Library lib2{library.path(), {clock, prompts, &sound}};
        lib2.settings().songNameFormat = 1;
        lib2.settings().isBatchAddIncludeWarningSong = include;
        StoreTestAccess::Picker(lib2.store()).Add(B("鄧麗君"), 2, 1);
        const BatchResult r =
            AddSongBatch(lib2, BatchSelection{{File("甜蜜蜜_鄧麗君_女_國語.mpg", SpecialBytes()),
                                               File("小城故事_鄧麗君_女_國語.mpg")},
                                              {}});
        ASSERT_TRUE(r.ShowsResultDialog());
        const std::string warning =
            "甜蜜蜜_鄧麗君_女_國語.mpg(編碼特殊, QJ02系列點歌機可能會播放不順)";
        // Included warning songs count as successes and are listed among them; left out, they are
        // counted as warnings only and not added.
        if (include) {
            EXPECT_EQ(
                Utf8(BatchResultLines(r)),
                (Lines{"批量加2首歌,成功2首,警示1首,失敗0首", "--------失敗歌曲--------",
                       "--------*警示歌曲已加入*--------", warning, "--------成功歌曲--------",
                       "甜蜜蜜_鄧麗君_女_國語.mpg", "小城故事_鄧麗君_女_國語.mpg"}));
            EXPECT_EQ(lib2.allSong().size(), 2u);
        } else {
            EXPECT_EQ(Utf8(BatchResultLines(r)),
                      (Lines{"批量加2首歌,成功1首,警示1首,失敗0首", "--------失敗歌曲--------",
                             "--------*警示歌曲未加入*--------", warning,
                             "--------成功歌曲--------", "小城故事_鄧麗君_女_國語.mpg"}));
            ASSERT_EQ(lib2.allSong().size(), 1u);
            EXPECT_EQ(lib2.allSong().Cell(0, SongName), B("小城故事"));
        }
    }
}

TEST_F(AddBatchTest, AllSuccessShowsOnlyTheStatusLine) {
    const BatchResult r =
        Run({File("甜蜜蜜_鄧麗君_女_國語.mpg"), File("春風_張三&&鄧麗君_對唱_台語.vob")});
    EXPECT_FALSE(r.ShowsResultDialog());
    EXPECT_EQ(Utf8FromBig5(r.status), "批量加入2首歌曲全部成功");
    ASSERT_EQ(lib.allSong().size(), 2u);
    EXPECT_EQ(lib.allSong().Cell(1, SingerName), B("張三  鄧麗君"));
    EXPECT_EQ(lib.allSong().Cell(1, SingerClass), "6");
    EXPECT_EQ(lib.allSong().Cell(1, SongClass), "2");
    EXPECT_TRUE(prompts.TextsOf(ScriptedPrompts::Kind::Warning).empty());
}

TEST_F(AddBatchTest, OneBakCopyHoldsTheCatalogueFromBeforeTheBatch) {
    ASSERT_EQ(Run({File("甜蜜蜜_鄧麗君_女_國語.mpg")}).successes.size(), 1u);
    // The catalogue after the first batch; the second batch adds two songs yet leaves this as the
    // only backup, and lifts the backup suspension when it ends.
    const std::string before = test::ReadBytes(dir / "song.qj2");
    ASSERT_EQ(Run({File("春風_張三_男_台語.vob"), File("夏天_張三_男_台語.vob")}).successes.size(),
              2u);
    EXPECT_EQ(test::ReadBytes(dir / "song.qj2.bak"), before);
    EXPECT_FALSE(lib.catalogue().flags().backupSuspended);
}

TEST_F(AddBatchTest, FailureReasons) {
    // Adding this file first makes the same name from the source folder a duplicate further down.
    File("old/甜蜜蜜_鄧麗君_女_國語.mpg");
    ASSERT_TRUE(Run({src / "old" / "甜蜜蜜_鄧麗君_女_國語.mpg"}).failures.empty());

    // A sparse file larger than the free space of the library's drive, then a file that is
    // gone by the time its turn comes: the disk-full indicator is cleared before each file.
    const fs::path huge = File("大海_張三_男_國語.mpg", "");
    const auto free = FreeBytes(dir.path());
    ASSERT_TRUE(free);
    // Sparse, so it takes no real space yet reports as much as the drive has free.
    fs::resize_file(huge, *free);
    BatchResult r =
        Run({File("甜蜜蜜_鄧麗君_女_國語.mpg"), huge, src / "小城故事_鄧麗君_女_國語.mpg"});
    EXPECT_EQ(Utf8(r.failures),
              (Lines{"甜蜜蜜_鄧麗君_女_國語.mpg      原因:該歌手已有相同語言的同名歌曲存在",
                     "大海_張三_男_國語.mpg          原因:磁碟已滿，無法複製影音檔案",
                     "小城故事_鄧麗君_女_國語.mpg    原因:找不到歌曲影音檔"}));

    // The directory of the next song number cannot be made: a file is in its way.
    SongRecord last{};
    last[SongNumber] = "00180";
    last[SongName] = "x";
    last[SingerName] = "x";
    // Writes are suspended so the record enters the table without a catalogue write or media copy.
    StoreTestAccess::Flags(lib.store()).writesSuspended = true;
    EXPECT_TRUE(AddSong(lib.store(), last));
    StoreTestAccess::Flags(lib.store()).writesSuspended = false;
    // A file named 002 stands where the next song's folder must be made, and must be left
    // untouched.
    test::WriteBytes(dir / "002", "not a directory");
    r = Run({File("小城故事_鄧麗君_女_國語.mpg")});
    EXPECT_EQ(Utf8(r.failures), (Lines{"小城故事_鄧麗君_女_國語.mpg    原因:無法建立歌曲目錄"}));
    EXPECT_EQ(lib.allSong().size(), 2u);
    EXPECT_EQ(test::ReadBytes(dir / "002"), "not a directory");

    // The last number taken: every file says so.
    last[SongNumber] = "99980";
    StoreTestAccess::Flags(lib.store()).writesSuspended = true;
    EXPECT_TRUE(AddSong(lib.store(), last));
    StoreTestAccess::Flags(lib.store()).writesSuspended = false;
    r = Run({src / "小城故事_鄧麗君_女_國語.mpg", File("大海_張三_男_國語.mpg")});
    EXPECT_EQ(Utf8(r.failures), (Lines{"小城故事_鄧麗君_女_國語.mpg    原因:歌庫已無可用的歌號",
                                       "大海_張三_男_國語.mpg          原因:歌庫已無可用的歌號"}));
}

// Writes beyond a size fail while it lives, as on a disk that fills up half-way.
class FileSizeLimit {
public:
    // Ignoring SIGXFSZ makes a write past the limit fail with an error instead of ending the test
    // process. Only the soft limit is lowered.
    explicit FileSizeLimit(rlim_t bytes) {
        oldHandler_ = std::signal(SIGXFSZ, SIG_IGN);
        getrlimit(RLIMIT_FSIZE, &old_);
        rlimit limited = old_;
        limited.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limited);
    }
    // Restores the limit before the handler, so no write after the scope runs under the limit.
    ~FileSizeLimit() {
        setrlimit(RLIMIT_FSIZE, &old_);
        std::signal(SIGXFSZ, oldHandler_);
    }

private:
    rlimit old_{};
    void (*oldHandler_)(int) = nullptr;
};

TEST_F(AddBatchTest, CopyFailingHalfWayLeavesNothing) {
    // Three MiB against a one MiB limit, so the copy fails part-way.
    const fs::path big = File("甜蜜蜜_鄧麗君_女_國語.mpg", std::string(3 << 20, 'm'));
    BatchResult r;
    {
        FileSizeLimit limit(1 << 20);
        r = Run({big});
    }
    EXPECT_EQ(
        Utf8(r.failures),
        (Lines{"甜蜜蜜_鄧麗君_女_國語.mpg      原因:無法複製歌曲影音檔，磁碟可能有寫入保護"}));
    // No row, an empty catalogue and an empty song folder: nothing of the failed copy is left
    // behind.
    EXPECT_EQ(lib.allSong().size(), 0u);
    EXPECT_EQ(test::ReadBytes(dir / "song.qj2"), "");
    EXPECT_TRUE(test::DirContents(dir.path() / "001").empty());
    // The same file goes in once the disk has room.
    EXPECT_TRUE(Run({big}).failures.empty());
    EXPECT_EQ(fs::file_size(dir.path() / "001" / "00101.mpg"), 3u << 20);
}

TEST_F(AddBatchTest, FolderFormatTakesEveryFileUnderTheShownFolder) {
    // Format 5 reads language, singer class and singer from the folders under the shown folder and
    // takes every file there; no file list is given.
    lib.settings().songNameFormat = 5;
    File("國語/女/鄧麗君/甜蜜蜜.mpg");
    File("國語/女/鄧麗君/小城故事.mpg");
    File("國語/男/張三/春風.txt");
    File("國語/readme.txt");
    File("國語/男/張三/大海.dat");
    // The .txt files are refused while .dat is accepted; the successes are listed in the order
    // shown.
    const BatchResult r = AddSongBatch(lib, BatchSelection{{}, src.path() / "國語"});
    EXPECT_EQ(Utf8(BatchResultLines(r)),
              (Lines{"批量加5首歌,成功3首,警示0首,失敗2首", "--------失敗歌曲--------",
                     "readme.txt                     原因:歌曲影音檔格式不支援",
                     "春風.txt                       原因:歌曲影音檔格式不支援",
                     "--------*警示歌曲已加入*--------", "--------成功歌曲--------", "小城故事.mpg",
                     "甜蜜蜜.mpg", "大海.dat"}));
    ASSERT_EQ(lib.allSong().size(), 3u);
    EXPECT_EQ(lib.allSong().Cell(2, SongName), B("大海"));
    EXPECT_EQ(lib.allSong().Cell(2, SingerName), B("張三"));
    EXPECT_EQ(lib.allSong().Cell(2, SingerClass), "1");
    EXPECT_TRUE(fs::exists(dir.path() / "001" / "00103.dat"));

    // Other formats need a selection.
    lib.settings().songNameFormat = 4;
    const BatchResult none = AddSongBatch(lib, BatchSelection{{}, src.path() / "國語"});
    EXPECT_FALSE(none.ran);
    EXPECT_FALSE(none.ShowsResultDialog());
    EXPECT_EQ(Utf8(prompts.TextsOf(ScriptedPrompts::Kind::Warning)),
              (Lines{"請於歌曲列表中選擇欲新增之歌曲影音檔!"}));
    EXPECT_EQ(lib.allSong().size(), 3u);
}

TEST_F(AddBatchTest, ResultIsSavedAsBig5Lines) {
    const std::vector<std::string> lines = {B("批量加1首歌"), "", B("--------成功歌曲--------")};
    // Each line ends with CR LF, and the empty line becomes a bare CR LF.
    ASSERT_TRUE(SaveBatchResult(lines, src / "result.txt", prompts));
    EXPECT_EQ(test::ReadBytes(src / "result.txt"),
              "\xA7\xE5\xB6\x71\xA5\x5B\x31\xAD\xBA\xBA\x71\r\n\r\n"
              "--------\xA6\xA8\xA5\x5C\xBA\x71\xA6\xB1--------\r\n");
    EXPECT_EQ(Utf8(prompts.TextsOf(ScriptedPrompts::Kind::Info)), (Lines{"存檔完成"}));

    // A folder that does not exist: the save returns false and shows one error.
    EXPECT_FALSE(SaveBatchResult(lines, src / "no" / "such" / "dir.txt", prompts));
    EXPECT_EQ(prompts.TextsOf(ScriptedPrompts::Kind::Error).size(), 1u);
}

}  // namespace
}  // namespace songdisk

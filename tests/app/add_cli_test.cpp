// songdisk-cli add, add-batch and mkdirs, run as a separate process on a library in a
// temporary directory.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cli_support.h"
#include "test_support.h"

namespace songdisk {
namespace {

namespace fs = std::filesystem;
using Result = test::CliResult;

// Listed songs with their phonetic codes (the phonetic module's business) shown as "~" and
// the empty cells at their ends left out.
std::string WithoutPhonetic(const std::string& listing) {
    // The input is the text of a list run: one song per line, cells separated by tabs, with the
    // phonetic code in the third cell.
    std::string out;
    std::size_t start = 0;
    while (start < listing.size()) {
        const std::size_t end = listing.find('\n', start);
        std::string line = listing.substr(start, end - start);
        // Trailing tabs are removed first, so empty cells at the end of a row vanish. On a line of
        // only tabs, find_last_not_of gives npos, npos + 1 wraps to 0, and the whole line is
        // erased.
        line.erase(line.find_last_not_of('\t') + 1);
        // a is the second tab, which ends the name cell, and b is the third, which ends the code
        // cell. In 00101, tab, 春風, tab, CF, tab, 2, the cell CF becomes ~.
        const std::size_t a = line.find('\t', line.find('\t') + 1);
        const std::size_t b = line.find('\t', a + 1);
        // A line with fewer than two tabs is copied unchanged.
        out += a == std::string::npos ? line : line.substr(0, a + 1) + "~" + line.substr(b);
        out += '\n';
        // A final line without a newline still gets one appended above. An npos end stops the
        // loop.
        start = end == std::string::npos ? listing.size() : end + 1;
    }
    return out;
}

// Runs songdisk-cli as its own process against a library at dir/lib. io and media are separate
// temporary directories.
class AddCliTest : public testing::Test {
protected:
    // Every test starts from a freshly initialised library. The ASSERT stops the test if init
    // fails.
    void SetUp() override { ASSERT_EQ(Run({"init"}).exit, 0); }

    // Each call starts a new process on lib and hands it the io directory as well.
    Result Run(std::vector<std::string> args) { return test::RunCliOn(lib, args, io.path()); }
    // Writes the five bytes "media" to a file under the media directory, creating any folders in
    // the name first, and returns its path. The 00102.mpg check below shows that add copies these
    // bytes.
    std::string Media(const std::string& name) {
        const fs::path p = media.path() / name;
        fs::create_directories(p.parent_path());
        test::WriteBytes(p, "media");
        return p.string();
    }

    test::TempDir io;
    test::TempDir dir;
    test::TempDir media;
    // lib is declared after dir, so dir already exists when lib's path is formed.
    fs::path lib = dir.path() / "lib";
};

TEST_F(AddCliTest, AnOverLongSingerIsCutWithAWordOfWhatIsKept) {
    const std::string singer(40, 'S');
    const Result r = Run({"add", Media("a.mpg"), "--name", "Song", "--singer", singer,
                          "--singer-class", "1", "--class", "4"});
    EXPECT_EQ(r.exit, 0) << r;
    // Only the first 16 of the 40 characters are stored, yet the add still exits 0.
    EXPECT_NE(r.err.find("warning: 文字過長, 只存入: " + singer.substr(0, 16) + "\n"),
              std::string::npos)
        << r;
}

TEST_F(AddCliTest, AddComputesTheOmittedFieldsAndPrintsTheStatusLine) {
    const std::string file = Media("a.mpg");
    // Words and strokes left out are computed: 春風 is listed with 2 words and 9 strokes. The singer
    // class may be given by name and is listed as 6. The two singers are stored joined by two
    // spaces.
    EXPECT_EQ(Run({"add", file, "--name", "春風", "--singer", "張三 李四", "--singer-class",
                   "雙人對唱", "--class", "2"}),
              (Result{0, "[春風] 新增完成\n", ""}));
    // Class 英語 is listed as 4. Words 3 and strokes 12 are stored as given.
    EXPECT_EQ(Run({"add", file, "--name", "Love", "--singer", "Amy", "--singer-class", "4",
                   "--class", "英語", "--words", "3", "--strokes", "12", "--phonetic", "LV"}),
              (Result{0, "[Love] 新增完成\n", ""}));
    // Songs are numbered in order, 00101 then 00102. The columns are number, name, code, words,
    // singer, an empty cell, singer class, class, strokes and the new mark.
    EXPECT_EQ(WithoutPhonetic(Run({"list"}).out),
              "00101\t春風\t~\t2\t張三  李四\t\t6\t2\t9\t*\n"
              "00102\tLove\t~\t3\tAmy\t\t4\t4\t12\t*\n");
    EXPECT_NE(Run({"list"}).out.find("\tLove\tLV\t"), std::string::npos);
    // The media is copied into folder 001, named after the song number and keeping its extension.
    EXPECT_EQ(test::ReadBytes(lib / "001" / "00102.mpg"), "media");

    // 李四 shares a singer with the stored 春風 in the same class, so this add is refused with exit 1.
    EXPECT_EQ(Run({"add", file, "--name", "春風", "--singer", "李四", "--singer-class", "1",
                   "--class", "2"}),
              (Result{1, "", "warning: 歌手[李四]已有相同語言的同名歌曲存在!\n"}));
    EXPECT_EQ(Run({"add", file, "--singer", "李四"}),
              (Result{1, "", "warning: 請輸入歌曲名稱!\n"}));
    EXPECT_EQ(
        Run({"add", (media.path() / "gone.mpg").string(), "--name", "秋風", "--singer", "李四",
             "--singer-class", "1", "--class", "2"}),
        (Result{1, "", "error: 找不到歌曲影音檔: " + (media.path() / "gone.mpg").string() + "\n"}));
    // With --fuzzy, a name close to a stored one (春風 here) makes the run exit 3.
    EXPECT_EQ(Run({"add", file, "--name", "春風吹", "--singer", "王五", "--singer-class", "1",
                   "--class", "2", "--fuzzy"})
                  .exit,
              3);
    // Two media files, or a class of 10, are usage errors and exit 2.
    EXPECT_EQ(Run({"add", file, file}).exit, 2);
    EXPECT_EQ(Run({"add", file, "--class", "10"}).exit, 2);
}

TEST_F(AddCliTest, AddBatchPrintsTheResultOrTheStatusLine) {
    // Puts a song by 鄧麗君 into the library as 00101 before the batches run.
    Run({"add", Media("x.mpg"), "--name", "x", "--singer", "鄧麗君", "--singer-class", "2",
         "--class", "1"});
    // Format 1 reads name_singer_gender_language from each file name.
    EXPECT_EQ(Run({"--format", "1", "add-batch", Media("甜蜜蜜_鄧麗君_女_國語.mpg"),
                   Media("小城故事_鄧麗君_女_國語.mpg")}),
              (Result{0, "批量加入2首歌曲全部成功\n", ""}));
    // Failed file names are padded to 31 Big5 bytes before 原因. a.wmv is 5 bytes and gets 26
    // spaces; 春風_王五_男_國語.mpg is 21 bytes and gets 10.
    EXPECT_EQ(
        Run({"--format", "1", "add-batch", Media("a.wmv"), Media("春風_王五_男_國語.mpg")}),
        (Result{
            1,
            "批量加2首歌,成功0首,警示0首,失敗2首\n"
            "--------失敗歌曲--------\n"
            "a.wmv                          原因:歌曲影音檔格式不支援\n"
            "春風_王五_男_國語.mpg          原因:資料庫內找不到該歌手\n"
            "請先將歌手加入歌手資料庫: 系統設定的「歌手資料庫」頁, 或 songdisk-cli page singers "
            "set 名稱=語言/類別 (例如 鄧麗君=國語/女歌手); "
            "歌庫中已有歌曲的歌手可由「學習歌庫歌手」或 songdisk-cli page singers learn 一次加入\n"
            "--------*警示歌曲已加入*--------\n"
            "--------成功歌曲--------\n",
            ""}));
    // Format 5 reads the language, gender and singer from the folders above the file.
    Media("folders/台語/男/張三/春風.dat");
    EXPECT_EQ(Run({"--format", "5", "add-batch", (media.path() / "folders").string()}),
              (Result{0, "批量加入1首歌曲全部成功\n", ""}));
    // This song comes after x and the two batch songs, so it is 00104. It is listed in class 2
    // with singer class 1 and 9 strokes.
    EXPECT_EQ(WithoutPhonetic(Run({"list", "--class", "2"}).out),
              "00104\t春風\t~\t2\t張三\t\t1\t2\t9\t*\n");
    // Without a path the command line has nothing to stand for the selection: a usage error.
    EXPECT_EQ(Run({"--format", "1", "add-batch"}),
              (Result{2, "",
                      "error: 缺少 PATH; 用法: songdisk-cli add-batch [OPTIONS] PATH...\n"
                      "說明: songdisk-cli help add-batch\n"}));
    // Format 5 given a single file instead of a folder is a usage error.
    EXPECT_EQ(Run({"--format", "5", "add-batch", Media("a.mpg")}).exit, 2);
}

TEST_F(AddCliTest, MkdirsMakesTheBlankDirectories) {
    const fs::path disk = dir.path() / "disk";
    // Without song.bin in the library, the blank directories are still made, but the run exits 1
    // after the error.
    EXPECT_EQ(
        Run({"mkdirs", disk.string()}),
        (Result{1, "", "error: 找不到" + (lib / "song.bin").string() + "\ninfo: 目錄建立完成\n"}));
    EXPECT_TRUE(fs::is_directory(disk / "500"));
    test::WriteBytes(lib / "song.bin", "jpeg");
    // Once song.bin exists, it is copied onto the disk as 000/000.jpg and the run exits 0.
    EXPECT_EQ(Run({"mkdirs", disk.string()}), (Result{0, "", "info: 目錄建立完成\n"}));
    EXPECT_EQ(test::ReadBytes(disk / "000" / "000.jpg"), "jpeg");
}

TEST_F(AddCliTest, AddTypesThePhoneticCodeAsTheFieldTakesIt) {
    EXPECT_EQ(Run({"add", Media("a.mpg"), "--name", "Love", "--singer", "Amy", "--singer-class",
                   "4", "--class", "4", "--phonetic", "l-v 3abcdefghijk中"}),
              (Result{0, "[Love] 新增完成\n", ""}));
    // The code is upper-cased, everything but letters is dropped, and the rest is cut to 10. For
    // example, l-v 3abcdefghijk中 becomes LVABCDEFGH.
    EXPECT_NE(Run({"list"}).out.find("\tLove\tLVABCDEFGH\t"), std::string::npos);
}

TEST_F(AddCliTest, AddBatchExitCodeTellsWhetherAllSomeOrNoneWereAdded) {
    // Across these tests, the batch exit code is 0 when all songs are added, 4 when some are, and
    // 1 when none are.
    Run({"add", Media("x.mpg"), "--name", "x", "--singer", "鄧麗君", "--singer-class", "2",
         "--class", "1"});
    const std::string song = Media("甜蜜蜜_鄧麗君_女_國語.mpg");
    // One added, one not a media file.
    EXPECT_EQ(Run({"--format", "1", "add-batch", Media("b.wmv"), song}),
              (Result{4,
                      "批量加2首歌,成功1首,警示0首,失敗1首\n"
                      "--------失敗歌曲--------\n"
                      "b.wmv                          原因:歌曲影音檔格式不支援\n"
                      "--------*警示歌曲已加入*--------\n"
                      "--------成功歌曲--------\n"
                      "甜蜜蜜_鄧麗君_女_國語.mpg\n",
                      ""}));
    // The same song again: nothing added.
    EXPECT_EQ(Run({"--format", "1", "add-batch", song}),
              (Result{1,
                      "批量加1首歌,成功0首,警示0首,失敗1首\n"
                      "--------失敗歌曲--------\n"
                      "甜蜜蜜_鄧麗君_女_國語.mpg      原因:該歌手已有相同語言的同名歌曲存在\n"
                      "--------*警示歌曲已加入*--------\n"
                      "--------成功歌曲--------\n",
                      ""}));
}

// On a terminal the batch shows its progress on standard error, rewriting one line, and
// erases it when done; off a terminal (every other test here) nothing extra is shown.
TEST_F(AddCliTest, AddBatchShowsItsProgressOnATerminal) {
    Run({"add", Media("x.mpg"), "--name", "x", "--singer", "鄧麗君", "--singer-class", "2",
         "--class", "1"});
    // RunCliOnTerminal is not given lib, so the library goes in with --library. With two songs,
    // progress is shown at 0%, 0% and 50%, and then ESC [K clears the line.
    const Result r = test::RunCliOnTerminal(
        {"--library", lib.string(), "--format", "1", "add-batch",
         Media("甜蜜蜜_鄧麗君_女_國語.mpg"), Media("小城故事_鄧麗君_女_國語.mpg")},
        io.path());
    // The terminal turns each "\n" into "\r\n".
    EXPECT_EQ(r, (Result{0,
                         "\rprogress: 0%\rprogress: 0%\rprogress: 50%\r\033[K"
                         "批量加入2首歌曲全部成功\r\n",
                         ""}));
}

}  // namespace
}  // namespace songdisk

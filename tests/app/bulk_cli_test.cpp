// songdisk-cli's bulk commands and exports: exit codes and the messages they print.
#include <gtest/gtest.h>

#include <filesystem>

#include "cli_support.h"
#include "test_support.h"

namespace songdisk {
namespace {

namespace fs = std::filesystem;
using test::CliResult;

// SetUp creates a library through the CLI, then replaces its catalogue with two lines. Song 00101,
// named "Hello" with class characters '2' and '4' and the 新進 mark set, has a media file in 001.
// Song 00102 has none.
class BulkCliTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(Run({"init"}).exit, 0);
        std::string a = test::PlainLine("00101", "Hello", '2', '4');
        a[107] = '*';  // 新進
        test::WriteBytes(lib / "song.qj2", test::PlainFile({a, test::PlainLine("00102")}));
        fs::create_directories(lib.path() / "001");
        test::WriteBytes(lib.path() / "001" / "00101.mpg", "media");
    }
    // Every run works on the same library directory, with io as the CLI helper's working space.
    CliResult Run(std::vector<std::string> args) {
        return test::RunCliOn(lib.path(), args, io.path());
    }

    test::TempDir lib;
    test::TempDir io;
    test::TempDir out;
};

// The cases run in order against one library, so each one sees what the earlier cases left.
// Without --yes or --no, clear-new exits 3 and prints a hint instead of a question answer.
TEST_F(BulkCliTest, ExitCodesAndMessages) {
    const struct {
        std::vector<std::string> args;
        int exit;
        std::string err;
    } cases[] = {
        {{"--no", "clear-new"}, 0, "question: 注意:此動怍會永遠清除新歌標示. 確定要執行? -> no\n"},
        {{"clear-new"},
         3,
         "question: 注意:此動怍會永遠清除新歌標示. 確定要執行?\nhint: 請以 --yes 或 --no 回答\n"},
        {{"regen-strokes"}, 0, "info: 歌曲筆劃產生完成!\n"},
        {{"clear-ranking"}, 0, ""},
        {{"export-range", "500", "600", out.path().string()}, 1, "warning: 範圍內無資料!\n"},
        {{"export-range", "1", "", out.path().string()}, 1, "error: 請輸出結束編號!\n"},
        // 00102 has no media file: one song exported, one reported.
        {{"export-range", "1", "102", out.path().string()},
         4,
         "error: 找不到" + (lib.path() / "001" / "00102.*").string() +
             "\ninfo: 範圍內的歌曲匯出完成\n"},
        {{"export-new", (out.path() / "new.txt").string()}, 0, "info: 新歌匯出完成\n"},
    };
    for (const auto& c : cases) {
        const CliResult r = Run(c.args);
        EXPECT_EQ(r.exit, c.exit) << r;
        EXPECT_EQ(r.err, c.err) << r;
    }
    // The song was exported under a name built from its fields: 女歌手 for singer class 2 and 英語 for
    // song class 4, as the help lists them. It was also written under its number in 001.
    EXPECT_TRUE(fs::exists(out.path() / "Hello_singer_女歌手_英語.mpg"));
    EXPECT_TRUE(fs::exists(out.path() / "001" / "00101.mpg"));
}

// A range start must be one to five digits. Letters, six digits and a minus sign are each a usage
// error, exit 2.
TEST_F(BulkCliTest, RangeNumbersAreWhatTheDialogTakes) {
    for (const char* bad : {"1a", "123456", "-5"}) {
        const CliResult r = Run({"export-range", bad, "200", out.path().string()});
        EXPECT_EQ(r.exit, 2) << r;
        EXPECT_NE(r.err.find("FIRST 須為 1 到 5 位數字"), std::string::npos) << r;
    }
}

}  // namespace
}  // namespace songdisk

// songdisk-cli's imports and list tools: exit codes and the messages they print.
#include <gtest/gtest.h>

#include <filesystem>

#include "cli_support.h"
#include "test_support.h"

namespace songdisk {
namespace {

namespace fs = std::filesystem;
using test::CliResult;

class ImportCliTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Each case below runs against the library that init makes here; if init fails, the ASSERT
        // stops the test before any case runs.
        ASSERT_EQ(Run({"init"}).exit, 0);
        // The other library: two songs, the second without its media file.
        test::WriteBytes(src / "song.qj2", test::ScrambledFile({test::PlainLine("00101", "Hello"),
                                                                test::PlainLine("00102", "Bye")}));
        // Only 00101 gets its media file, so the first import takes one song and reports 00102's
        // file as missing.
        fs::create_directories(src.path() / "001");
        test::WriteBytes(src.path() / "001" / "00101.mpg", "media");
    }
    CliResult Run(std::vector<std::string> args) {
        // Every command runs on the library directory lib with io as its working directory, so
        // callers pass only the command words.
        return test::RunCliOn(lib.path(), args, io.path());
    }

    test::TempDir lib;
    test::TempDir src;
    test::TempDir io;
};

TEST_F(ImportCliTest, ExitCodesAndMessages) {
    // Each file fails one import's format check. bad.txt is far shorter than a catalogue line, so
    // every semicolon column of that layout is listed. jet.txt has three fields, and other.txt is
    // under the other list's minimum length.
    test::WriteBytes(src / "bad.txt", "00101:\r\n");
    test::WriteBytes(src / "jet.txt", "1,2,3\r\n");
    test::WriteBytes(src / "other.txt", "short\r\n");
    // The missing-media error names the file by its number without an extension, followed by ".*".
    const std::string missing = "error: 找不到" + (src.path() / "001" / "00102").string() + ".*\n";
    const struct {
        std::vector<std::string> args;
        int exit;
        std::string err;
    } cases[] = {
        {{"import", (src / "song.qj2").string()}, 4, missing + "info: 歌曲匯入完成\n"},
        // Both songs are there now, or missing: nothing more imported.
        {{"import-qj2", "--by-words", (src / "song.qj2").string()},
         1,
         missing + "info: 歌曲匯入完成\n"},
        {{"import-qj2", (src / "bad.txt").string()},
         1,
         "error: 檔案格式有誤:第1行第67,78,81,98,100,102,104,107,109,111,113,115,117,119,121,"
         "123字元不是分號(;)\n"},
        {{"import", (src / "bad.txt").string()},
         1,
         "error: 檔案格式有誤:第1行第67,78,81,98,100,102,104,107,109,111,113,115,117,119,121,"
         "123字元不是分號(;)\nerror: 檔案並非song.qj或song.qj2格式\n"},
        {{"import-jetktv", (src / "jet.txt").string()},
         1,
         "error: 檔案格式有誤:第1行少於23個欄位\n"},
        {{"import-other", (src / "other.txt").string()},
         1,
         "error: 檔案格式有誤:第1行長度不到66個字元\n"},
        {{"convert-songlist", (src / "jet.txt").string(), (src / "song1.txt").string()},
         0,
         "info: 轉檔完成\n"},
        {{"--no", "jetktv-from-folder", src.path().string()},
         0,
         "question: 將以 " + src.path().string() + " 目錄產生JETKTV檔. 要繼續? -> no\n"},
        {{"--yes", "jetktv-from-folder", src.path().string()},
         0,
         "question: 將以 " + src.path().string() + " 目錄產生JETKTV檔. 要繼續? -> yes\ninfo: " +
             (lib.path() / "JETKTV.txt").string() + " 產生完成\n"},
    };
    // The cases share one library and run in order. The first import leaves every song either
    // present or missing, so the second imports nothing and exits 1, where the first, with one
    // song taken and one missing, exits 4.
    for (const auto& c : cases) {
        const CliResult r = Run(c.args);
        EXPECT_EQ(r.exit, c.exit) << r;
        EXPECT_EQ(r.err, c.err) << r;
    }
    // What list shows is the first case's import, and convert-songlist wrote a 110-byte song1.txt
    // from jet.txt.
    const CliResult list = Run({"list"});
    EXPECT_EQ(list.out.substr(0, 12), "00101\tHello\t");
    EXPECT_EQ(test::ReadBytes(src / "song1.txt").size(), 110u);
}

}  // namespace
}  // namespace songdisk

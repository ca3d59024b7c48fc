// songdisk-cli parse-name, run as a separate process on a library in a temporary directory.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cli_support.h"
#include "test_support.h"
#include "text/codec.h"

namespace songdisk {
namespace {

namespace fs = std::filesystem;
using Result = test::CliResult;

// singer.bin with one singer, 張三 (Mandarin, file class digit 1: male), and no phonetic lines.
std::string SingerFile() {
    std::string line = Big5Literal("張三");
    line.resize(30, ' ');
    return line + "1 1\r\n" + std::string(33, '#') + "\r\n";
}

class ParseNameCliTest : public testing::Test {
protected:
    ParseNameCliTest() {
        fs::create_directory(lib);
        test::WriteBytes(lib / "singer.bin", SingerFile());
    }

    Result Run(std::vector<std::string> args) { return test::RunCliOn(lib, args, io.path()); }

    void SetFormat(int format, const std::string& more = "") {
        test::WriteBytes(lib / "setting.ini", "[Basic Setting]\r\nSongNameFormat=" +
                                                  std::to_string(format) + "\r\n" + more);
    }

    static std::string Lines(const std::string& name, const std::string& singer, int singerClass,
                             int songClass, bool recognised) {
        return "name: " + name + "\nsinger: " + singer +
               "\nsinger-class: " + std::to_string(singerClass) +
               "\nsong-class: " + std::to_string(songClass) +
               "\nrecognised: " + (recognised ? "yes" : "no") + "\n";
    }

    test::TempDir io;
    test::TempDir dir;
    const fs::path lib = dir / "lib";
};

TEST_F(ParseNameCliTest, WithoutCatalogueUsesSettingsAndSingerFile) {
    SetFormat(1);
    const auto before = test::DirContents(lib);
    EXPECT_EQ(Run({"parse-name", "/media/春風_張三&&李四_男_國語.mpg"}),
              (Result{0, Lines("春風", "張三  李四", 1, 1, true), ""}));
    // --format overrides the setting; the path's folders count for the folder forms.
    EXPECT_EQ(Run({"--format", "4", "parse-name", "/media/國語/女/王五/小雨.mpg"}),
              (Result{0, Lines("小雨", "王五", 2, 1, true), ""}));
    EXPECT_EQ(Run({"--format", "0", "parse-name", "012_張三_春風(Live).mpg"}),
              (Result{0, Lines("春風", "張三", 1, 1, true), ""}));
    EXPECT_EQ(test::DirContents(lib), before);  // nothing written
}

TEST_F(ParseNameCliTest, WithCatalogueTheSingersOfItsSongsAreKnown) {
    SetFormat(0);
    EXPECT_EQ(Run({"parse-name", "春風_singer.mpg"}),
              (Result{0, Lines("singer", "春風", 1, 1, false), ""}));
    // The song's singer "singer" (male, Mandarin) enters the picker at start-up.
    test::WriteBytes(lib / "song.qj2", test::PlainFile({test::PlainLine("00101")}));
    EXPECT_EQ(Run({"parse-name", "春風_singer.mpg"}),
              (Result{0, Lines("春風", "singer", 1, 1, true), ""}));
}

TEST_F(ParseNameCliTest, FailuresAndUsage) {
    SetFormat(0);
    EXPECT_EQ(Run({"parse-name", "/media/我们.mpg"}),
              (Result{1, "", "error: 文字中有Big5無法表示的字元: /media/我?.mpg (字元 U+4EEC)\n"}));
    SetFormat(6, "SelfDefine1=1\r\n");
    EXPECT_EQ(Run({"parse-name", "/media/國語/春風.mpg"}),
              (Result{1, "", "error: 自訂資料夾形式有誤!\n"}));
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"parse-name"}, {"parse-name", "a", "b"}}) {
        const Result r = Run(args);
        EXPECT_EQ(r.exit, 2) << r;
        EXPECT_EQ(r.out, "") << r;
    }
}

}  // namespace
}  // namespace songdisk

namespace songdisk {
namespace {

TEST_F(ParseNameCliTest, DotStepsAreReadAsTheBatchReadsThem) {
    // Under format 5 the folders name the language, class and singer: "." and ".." steps must
    // not count as folders.
    SetFormat(5);
    const std::string plain = "/disk/國語/男/張三/春風.mpg";
    const Result expected = Run({"parse-name", plain});
    ASSERT_EQ(expected.exit, 0);
    EXPECT_EQ(Run({"parse-name", "/disk/國語/./男/x/../張三/春風.mpg"}), expected);
}

}  // namespace
}  // namespace songdisk

namespace songdisk {
namespace {

TEST_F(ParseNameCliTest, Big5NamesWithABackslashByteStayWhole) {
    // 許 (B3 5C), 功 (A5 5C), 蓋 (BB 5C), 淚 (B2 5C): their second byte is "\", which a split of
    // the path's Windows form must step over.
    const struct {
        int format;
        std::string more;  // setting.ini lines
        std::string path;
        Result expected;
    } cases[] = {
        {2, "", "/disk/國語/男/功夫_許蓋.mpg", {0, Lines("功夫", "許蓋", 1, 1, false), ""}},
        {3, "", "/disk/男/國語/功夫_許蓋.mpg", {0, Lines("功夫", "許蓋", 1, 1, false), ""}},
        {4, "", "/disk/國語/男/許蓋/淚功.mpg", {0, Lines("淚功", "許蓋", 1, 1, true), ""}},
        {5, "", "/disk/國語/男/許蓋/淚功.mpg", {0, Lines("淚功", "許蓋", 1, 1, true), ""}},
        {6,
         "SelfDefine1=1\r\nSelfDefine2=2\r\nSelfDefine3=3\r\nSelfDefine4=0\r\n",
         "/disk/國語/男/許蓋/淚功.mpg",
         {0, Lines("淚功", "許蓋", 1, 1, true), ""}},
        {7,
         "SelfDefine5=4\r\nSelfDefine6=3\r\nSelfDefine7=2\r\nSelfDefine8=1\r\n",
         "/disk/許/功夫_許蓋_男_國語.mpg",
         {0, Lines("功夫", "許蓋", 1, 1, true), ""}},
    };
    for (const auto& c : cases) {
        SetFormat(c.format, c.more);
        EXPECT_EQ(Run({"parse-name", c.path}), c.expected) << c.format;
    }
}

}  // namespace
}  // namespace songdisk

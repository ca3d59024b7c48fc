// songdisk-cli on an opened library: open, list, set, toggle, select, settings, singers, close.
#include <gtest/gtest.h>

#include "cli_support.h"
#include "test_support.h"

namespace songdisk {
namespace {

namespace fs = std::filesystem;
using test::CliResult;

// A listed song: the given leading cells, then empty cells up to the 19 grid columns.
std::string Row(std::vector<std::string> cells) {
    cells.resize(19);
    std::string line;
    for (std::size_t i = 0; i < cells.size(); ++i) line += (i ? "\t" : "") + cells[i];
    return line + "\n";
}

class CliLibraryTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(Run({"init"}).exit, 0);
        // Three songs written as the catalogue stores them (plain; the start-up scrambles).
        std::string a = test::PlainLine("00101", "Hello", '2', '4');
        std::string b = test::PlainLine("00102", "World", '1', '1');
        std::string c = test::PlainLine("00103", "hello", '1', '4');
        test::WriteBytes(lib / "song.qj2", test::PlainFile({a, b, c}));
    }
    CliResult Run(std::vector<std::string> args) {
        args.insert(args.begin(), {"--library", lib.path().string()});
        return test::RunCli(args, io.path());
    }
    CliResult Ok(std::vector<std::string> args) {
        CliResult r = Run(std::move(args));
        EXPECT_EQ(r.exit, 0) << r;
        return r;
    }

    test::TempDir lib;
    test::TempDir io;
};

TEST_F(CliLibraryTest, OpenAndListInGridOrder) {
    EXPECT_EQ(Ok({"open"}).out, "songs: 3\nsingers: 1\n");
    const std::string row1 = Row({"00101", "Hello", "", "1", "singer", "", "2", "4", "0"});
    const std::string row2 = Row({"00102", "World", "", "1", "singer", "", "1", "1", "0"});
    const std::string row3 = Row({"00103", "hello", "", "1", "singer", "", "1", "4", "0"});
    EXPECT_EQ(Ok({"list"}).out, row1 + row2 + row3);
    EXPECT_EQ(Ok({"list", "--search", "HELLO", "--class", "4"}).out, row1 + row3);
    EXPECT_EQ(Ok({"list", "--range", "00102", "00103"}).out, row2 + row3);
    EXPECT_EQ(Ok({"list", "--sort", "class:2"}).out, row2 + row1 + row3);
    EXPECT_EQ(Ok({"list", "--display", "--range", "00101", "00101"}).out,
              Row({"00101", "Hello", "", "1", "singer", "", "女歌手", "英語", "0"}));
    EXPECT_EQ(Run({"list", "--sort", "name:3"}).exit, 2);
    EXPECT_EQ(Run({"list", "--bogus"}).exit, 2);
}

TEST_F(CliLibraryTest, EditsGoThroughTheGridRules) {
    Ok({"toggle", "00102", "新進"});
    Ok({"set", "00102", "歌名", "  Hello Again "});
    Ok({"set", "00102", "聲道", "右"});
    Ok({"set", "00102", "15", "10"});  // 音量 by its column number
    EXPECT_EQ(Ok({"list", "--new", "--display"}).out,
              Row({"00102", "Hello Again", "", "2", "singer", "", "男歌手", "國語", "0", "*", "",
                   "", "", "", "", "10", "右"}));
    // The same song is refused with the program's message and exit 1.
    CliResult r = Run({"set", "00103", "歌名", "HELLO"});
    EXPECT_EQ(r.exit, 1);
    EXPECT_EQ(r.err, "error:  歌庫中已有相同歌曲(歌名,歌手及語言皆相同)存在!\n");
    EXPECT_EQ(Run({"set", "00103", "新進", "*"}).exit, 2);
    EXPECT_EQ(Run({"toggle", "00103", "歌名"}).exit, 2);
    EXPECT_EQ(Run({"set", "00103", "音量", "99"}).exit, 2);
    EXPECT_EQ(Run({"toggle", "00999", "新進"}).exit, 1);

    Ok({"select", "invert"});
    EXPECT_EQ(test::ReadBytes(lib.path() / "000" / "autolist.txt"),
              "00101\r\n00102\r\n00103\r\n;\r\n");
    Ok({"select", "clear"});
    EXPECT_FALSE(fs::exists(lib.path() / "000" / "autolist.txt"));
    EXPECT_EQ(Run({"select", "all"}).exit, 2);
}

TEST_F(CliLibraryTest, SettingsSingersAndClose) {
    const std::string settings = Ok({"settings"}).out;
    EXPECT_EQ(settings.rfind("Basic Setting/Language=0\n", 0), 0u);
    EXPECT_NE(settings.find("Zr Setting/ZrSelectedSongPlayMode=REPLAY\n"), std::string::npos);
    EXPECT_EQ(Run({"--format", "5", "settings"}).out.find("Basic Setting/SongNameFormat=5\n") !=
                  std::string::npos,
              true);

    test::WriteBytes(lib.path() / "singer.bin",
                     test::Pad("Adele", 30) + "4 3\r\n#################################\r\n");
    EXPECT_EQ(Ok({"singers"}).out, "singer(男歌手)\nsinger(女歌手)\nAdele(外語歌手)\n");

    // Closing asks for the ZR export; without an answer the command stops with exit 3.
    CliResult r = Run({"close"});
    EXPECT_EQ(r.exit, 3);
    EXPECT_EQ(r.err,
              "question: 修改後ZR索引檔並未重新輸出, 是否執行輸出?\n"
              "hint: answer with --yes or --no\n");
    r = Run({"--no", "close"});
    EXPECT_EQ(r.exit, 0);
    EXPECT_EQ(r.err, "question: 修改後ZR索引檔並未重新輸出, 是否執行輸出? -> no\n");
}

}  // namespace
}  // namespace songdisk

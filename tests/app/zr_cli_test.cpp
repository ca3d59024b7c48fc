// songdisk-cli zr-export and page, run as a separate process.
#include <gtest/gtest.h>

#include "cli_support.h"
#include "test_support.h"

namespace songdisk {
namespace {

namespace fs = std::filesystem;
using test::CliResult;

// Each test starts from a fresh library made by `init`, with a plain catalogue `song.qj2` of songs
// 00101 and 00102 and a media file for 00101 only. The missing media for 00102 is what the first
// test relies on.
class ZrCliTest : public ::testing::Test {
protected:
    void SetUp() override {
        // ASSERT in SetUp stops the test right there if `init` fails, because every later step
        // assumes an initialised library.
        ASSERT_EQ(Run({"init"}).exit, 0);
        test::WriteBytes(lib / "song.qj2",
                         test::PlainFile({test::PlainLine("00101", "Hello", '2', '4'),
                                          test::PlainLine("00102", "World", '1', '1')}));
        fs::create_directories(lib / "001");
        test::WriteBytes(lib / "001" / "00101.mpg", "media");
    }
    // Each call starts a new CLI process on `lib`, also passing the second temporary directory.
    // State carries from one call to the next only through the files these runs leave behind.
    CliResult Run(std::vector<std::string> args) {
        return test::RunCliOn(lib.path(), args, io.path());
    }

    test::TempDir lib;
    test::TempDir io;
};

TEST_F(ZrCliTest, ExportTellsWhatIsMissingAndExitsFourForAPartialIndex) {
    // The expected message is built from the temporary library path, so it matches wherever the
    // directory was made. The `00102.*` pattern is printed literally.
    const std::string missing = "error: 找不到" + (lib / "001" / "00102.*").string() + "\n";
    // Exit 4 with the error on stderr, yet the completion info still follows: the export finishes
    // with the songs it can locate.
    EXPECT_EQ(Run({"zr-export"}), (CliResult{4, "", missing + "info: ZR索引檔產生完成\n"}));
    // The only entry is 00101, then offset 00000000 and length 0038. Counting the commented line:
    // 15 for the path, plus 6, 7, 6 and 4 for the fields, gives 38.
    EXPECT_EQ(test::ReadBytes(lib / "000" / "index.zrx"),
              "00101000000000038");  // C/001/00101.mpg;Hello;singer;00101;00;
    test::WriteBytes(lib / "001" / "00102.mpg", "media");
    // Once 00102 has its media file, the same export exits 0 with no error line.
    EXPECT_EQ(Run({"zr-export"}), (CliResult{0, "", "info: ZR索引檔產生完成\n"}));
    // The closing question's Yes runs it: okdata.zrx is then newer than the catalogue.
    fs::remove(lib / "000" / "okdata.zrx");
    // The question and its answer are echoed on stderr; stdout stays empty.
    EXPECT_EQ(Run({"--yes", "close"}),
              (CliResult{0, "",
                         "question: 修改後ZR索引檔並未重新輸出, 是否執行輸出? -> yes\n"
                         "info: ZR索引檔產生完成\n"}));
    EXPECT_TRUE(fs::exists(lib / "000" / "okdata.zrx"));
}

// Menu files whose names differ from the export's only in letter case are taken as present. The
// export then neither writes `menu.zrx` nor recreates `mlist1.txt`.
TEST_F(ZrCliTest, AMenuFileInOtherLetterCaseIsTheMenuFile) {
    test::WriteBytes(lib / "001" / "00102.mpg", "media");
    ASSERT_EQ(Run({"open"}).exit, 0);
    test::WriteBytes(lib / "000" / "MENU.ZRX", "mine");
    test::WriteBytes(lib / "000" / "MLIST1.TXT", "mine too");
    fs::remove(lib / "000" / "mlist1.txt");
    EXPECT_EQ(Run({"zr-export"}).exit, 0);
    EXPECT_FALSE(fs::exists(lib / "000" / "menu.zrx"));
    EXPECT_FALSE(fs::exists(lib / "000" / "mlist1.txt"));  // the start-up's default menus too
    // The operator's upper-case menu keeps its own bytes.
    EXPECT_EQ(test::ReadBytes(lib / "000" / "MENU.ZRX"), "mine");
}

TEST_F(ZrCliTest, PageZrPrintsSetsAndRestores) {
    const std::string defaults =
        "ComboBox5=20\nZrPinYinIncludeChi=yes\nZrPinYinIncludeJpn=yes\nZrPinYinIncludeEng=no\n"
        "ZrSelectedSongPlayMode=REPLAY\nCheckBox8=yes\nCheckBox9=yes\n";
    // init leaves no switch files: the first start makes them.
    EXPECT_EQ(Run({"open"}).exit, 0);
    // With no `set`, the page prints one key=value line per item on stdout and nothing on stderr.
    EXPECT_EQ(Run({"page", "zr"}), (CliResult{0, defaults, ""}));
    // The play mode may be given by its display text. It is read back as RANDOM below.
    EXPECT_EQ(Run({"page", "zr", "set", "ComboBox5=28", "ZrSelectedSongPlayMode=隨機播放",
                   "CheckBox9=no", "ZrPinYinIncludeEng=yes"}),
              (CliResult{0, "", ""}));
    EXPECT_EQ(Run({"page", "zr"}).out,
              "ComboBox5=28\nZrPinYinIncludeChi=yes\nZrPinYinIncludeJpn=yes\n"
              "ZrPinYinIncludeEng=yes\nZrSelectedSongPlayMode=RANDOM\nCheckBox8=yes\n"
              "CheckBox9=no\n");
    // The menu-top choice reaches `MenuTopSet.zrx` as a two-digit item with CRLF, not as the
    // ComboBox value itself.
    EXPECT_EQ(test::ReadBytes(lib / "000" / "MenuTopSet.zrx"), "07\r\n");
    EXPECT_FALSE(fs::exists(lib / "000" / "RandPlay.zrx"));
    EXPECT_EQ(Run({"page", "zr", "defaults"}), (CliResult{0, "", ""}));
    EXPECT_EQ(Run({"page", "zr"}), (CliResult{0, defaults, ""}));

    // An unknown page exits 2, lists the known pages and points at the help.
    const CliResult unknown = Run({"page", "colours"});
    EXPECT_EQ(unknown.exit, 2);
    EXPECT_EQ(unknown.err,
              "error: 沒有 colours 這一頁; 頁: basic, menu-1, menu-2, menu-3, zr, report, "
              "singers, cloud\n說明: songdisk-cli help page\n");
    // 21 is refused while 20 and 28 are accepted. A key the page lacks and a `set` with no pairs
    // are refused too, each with exit 2.
    EXPECT_EQ(Run({"page", "zr", "set", "ComboBox5=21"}).exit, 2);
    EXPECT_EQ(Run({"page", "zr", "set", "Edit1=x"}).exit, 2);
    EXPECT_EQ(Run({"page", "zr", "set"}).exit, 2);
}

}  // namespace
}  // namespace songdisk

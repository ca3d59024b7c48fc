// songdisk-cli page for the basic, screen-menu and singer pages, run as a separate process.
#include <gtest/gtest.h>

#include "cli_support.h"
#include "test_support.h"
#include "text/codec.h"

namespace songdisk {
namespace {

namespace fs = std::filesystem;
using test::CliResult;

// Each test starts from an initialised library in its own temporary folder and runs songdisk-cli
// as a separate process, with io as its input and output folder.
class PageCliTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_EQ(Run({"init"}).exit, 0); }
    CliResult Run(std::vector<std::string> args) {
        return test::RunCliOn(lib.path(), args, io.path());
    }

    test::TempDir lib;
    test::TempDir io;
};

// What `page basic` prints for a fresh library: one key=value a line, in a fixed order. The test
// expects it again after `defaults`.
const char* const kBasicDefaults =
    "Language=0\nPingYing=0\nSongNameFormat=0\nSelfDefine1=-1\nSelfDefine2=-1\nSelfDefine3=-1\n"
    "SelfDefine4=-1\nSelfDefine5=-1\nSelfDefine6=-1\nSelfDefine7=-1\nSelfDefine8=-1\n"
    "DefaultSongVolumn=-1\nIsSameSongNameBeSameSong=no\nIsBatchAddIncludeWarningSong=yes\n";

TEST_F(PageCliTest, BasicPageChecksTheCustomFormsAndWritesTheKeys) {
    EXPECT_EQ(Run({"page", "basic"}), (CliResult{0, kBasicDefaults, ""}));
    // Two folder levels showing 歌手種類: refused, nothing written.
    EXPECT_EQ(Run({"page", "basic", "set", "SongNameFormat=6", "SelfDefine1=歌手種類",
                   "SelfDefine2=2", "SelfDefine4=0"}),
              (CliResult{1, "", "error: 自訂資料夾形式有誤, 請檢查!\n"}));
    // A refused set writes nothing: setting.ini is not even created.
    EXPECT_FALSE(fs::exists(lib / "setting.ini"));
    EXPECT_EQ(Run({"page", "basic", "set", "SongNameFormat=7", "SelfDefine5=0"}),
              (CliResult{1, "", "error: 自訂檔案形式有誤, 請檢查!\n"}));
    // Accepted together. The printout below shows SelfDefine1, given as (無), coming back as 0.
    EXPECT_EQ(Run({"page", "basic", "set", "SongNameFormat=8", "PingYing=2", "DefaultSongVolumn=10",
                   "IsBatchAddIncludeWarningSong=no", "SelfDefine1=(無)", "SelfDefine2=0"}),
              (CliResult{0, "", ""}));
    const CliResult shown = Run({"page", "basic"});
    EXPECT_NE(shown.out.find("PingYing=2\nSongNameFormat=8\nSelfDefine1=0\nSelfDefine2=0\n"),
              std::string::npos);
    EXPECT_NE(shown.out.find("DefaultSongVolumn=10\nIsSameSongNameBeSameSong=no\n"
                             "IsBatchAddIncludeWarningSong=no\n"),
              std::string::npos);
    // The stored file ends its lines in CRLF, while the printout uses LF.
    const std::string ini = test::ReadBytes(lib / "setting.ini");
    EXPECT_NE(ini.find("SongNameFormat=8\r\n"), std::string::npos);
    EXPECT_NE(ini.find("IsBatchAddIncludeWarningSong=no\r\n"), std::string::npos);
    EXPECT_EQ(Run({"page", "basic", "defaults"}), (CliResult{0, "", ""}));
    EXPECT_EQ(Run({"page", "basic"}), (CliResult{0, kBasicDefaults, ""}));

    // A new phonetic method rebuilds the phonetic list at once: under 注音 M5.txt holds the
    // terminator alone, under QJ拼音法 a line a song (its phonetic field, blank here).
    test::WriteBytes(lib / "song.qj2", test::PlainFile({test::PlainLine("00101", "Hello")}));
    ASSERT_EQ(Run({"open"}).exit, 0);
    // Under the default method, M5.txt holds only the ";" terminator line. After PingYing=1 it
    // gains one 10-wide blank field line for the single song before the terminator.
    EXPECT_EQ(test::ReadBytes(lib / "000" / "M5.txt"), ";\r\n");
    EXPECT_EQ(Run({"page", "basic", "set", "PingYing=1"}), (CliResult{0, "", ""}));
    EXPECT_EQ(test::ReadBytes(lib / "000" / "M5.txt"), test::Pad("", 10) + "\r\n;\r\n");

    // Exit 2 marks a bad argument, such as an unknown format, a value a slot cannot take, or an
    // unknown key. Exit 1 marks a form the page refuses.
    EXPECT_EQ(Run({"page", "basic", "set", "SongNameFormat=9"}).exit, 2);
    EXPECT_EQ(Run({"page", "basic", "set", "SelfDefine4=(無)"}).exit, 2);  // no (無) there
    EXPECT_EQ(Run({"page", "basic", "set", "Colour=1"}).exit, 2);
}

TEST_F(PageCliTest, MenuPagesPrintSetAndRestore) {
    ASSERT_EQ(Run({"open"}).exit, 0);  // the start-up writes the default menu files
    const CliResult one = Run({"page", "menu-1"});
    EXPECT_EQ(one.exit, 0);
    // rfind at position 0 checks that the printout starts with these edit lines.
    EXPECT_EQ(one.out.rfind("Edit1=歌星點歌\nEdit2=語言點歌\nEdit3=字數點歌\nEdit5=編號點歌\n", 0),
              0u);
    EXPECT_NE(one.out.find("\nEdit_11=1 國語男星\n"), std::string::npos);
    EXPECT_EQ(Run({"page", "menu-1", "set", "Edit1=找歌星", "Edit_11=1 男歌星", "Edit_12=女歌星"}),
              (CliResult{0, "", ""}));
    const std::string mlist = test::ReadBytes(lib / "000" / "mlist.txt");
    // In Big5 each Chinese character takes two bytes, so "1 " (2) + three characters (6) + two pad
    // spaces (2) + CRLF (2) make the 12 bytes at offset 50.
    EXPECT_EQ(mlist.substr(50, 12), Big5Literal("1 找歌星  \r\n"));
    EXPECT_NE(mlist.find(Big5Literal("\r\n1 男歌星  \r\n2 女歌星  \r\n")), std::string::npos);
    // Five characters are refused as a bad argument. `defaults` then restores the printout
    // captured before any change.
    EXPECT_EQ(Run({"page", "menu-1", "set", "Edit1=五個字的字"}).exit, 2);
    EXPECT_EQ(Run({"page", "menu-1", "defaults"}), (CliResult{0, "", ""}));
    EXPECT_EQ(Run({"page", "menu-1"}), one);

    // menu.zrx comes with the ZR export: until then page 3.0 has no file to write.
    EXPECT_EQ(
        Run({"page", "menu-3", "defaults"}),
        (CliResult{1, "", "error: 錯誤:" + (lib / "000" / "menu.zrx").string() + "不存在\n"}));
    // Page 3 still prints its defaults even though its file is missing.
    EXPECT_NE(Run({"page", "menu-3"}).out.find("Edit3_6=點播排行榜\n"), std::string::npos);
    fs::remove(lib / "000" / "3Mlist.txt");
    // With 3Mlist.txt removed, the menu-2 set fails and does not recreate the file.
    EXPECT_EQ(Run({"page", "menu-2", "set", "Edit2_1=x"}).exit, 1);
    EXPECT_FALSE(fs::exists(lib / "000" / "3Mlist.txt"));
}

TEST_F(PageCliTest, SingerPageAddsReplacesAndDeletes) {
    EXPECT_EQ(Run({"page", "singers"}), (CliResult{0, "", ""}));
    EXPECT_EQ(Run({"page", "singers", "set", "張三=國語/男歌手", "Band=英語/團體歌手"}),
              (CliResult{0, "", "info: 新增完成\ninfo: 新增完成\n"}));
    EXPECT_EQ(Run({"page", "singers"}),
              (CliResult{0, "張三\t國語\t男歌手\nBand\t英語\t團體歌手\n", ""}));
    // "band" matches the existing "Band" regardless of case; --yes answers the replace question,
    // and the stored name becomes the new spelling.
    EXPECT_EQ(Run({"--yes", "page", "singers", "set", "band=台語/女歌手"}),
              (CliResult{0, "",
                         "question: 歌手資料庫中已有此歌手, 新增動作將取代舊的資料. 確定要新增? "
                         "-> yes\ninfo: 新增完成\n"}));
    // An empty value deletes, after a confirmation that --yes answers.
    EXPECT_EQ(
        Run({"--yes", "page", "singers", "set", "張三="}),
        (CliResult{0, "",
                   "question: 確定要從資料庫刪除歌手[張三]的資料? -> yes\ninfo: 刪除完成\n"}));
    EXPECT_EQ(Run({"page", "singers"}), (CliResult{0, "band\t台語\t女歌手\n", ""}));
    EXPECT_EQ(Run({"page", "singers", "set", "李四="}),
              (CliResult{1, "", "error: 歌手資料庫內沒有這位歌手: 李四\n"}));
    // Exactly the names and codes that set takes for the two classes.
    EXPECT_EQ(Run({"page", "singers", "set", "戊=2/1", "己=粵語/雙人對唱"}),
              (CliResult{0, "", "info: 新增完成\ninfo: 新增完成\n"}));
    // Each refused change exits 2, and its error lists the accepted choices, such as the entry
    // shown for the class in question. "2/1" above was accepted as codes and shows as 台語/男歌手.
    const std::pair<const char*, const char*> refused[] = {
        {"乙=國語/男", "歌星種類: 1 男歌手"},
        {"丙=Mandarin/male", "歌曲種類: 1 國語"},
        {"丁=10/1", "歌曲種類: 1 國語"},
        {"丁=國語/7", "歌星種類: 1 男歌手"},
    };
    for (const auto& [change, listed] : refused) {
        const CliResult r = Run({"page", "singers", "set", change});
        EXPECT_EQ(r.exit, 2) << r;
        EXPECT_NE(r.err.find(listed), std::string::npos) << r;
    }
    EXPECT_EQ(Run({"page", "singers"}),
              (CliResult{0, "band\t台語\t女歌手\n戊\t台語\t男歌手\n己\t粵語\t雙人對唱\n", ""}));
    // A missing language is a refusal (exit 1); a missing class, or `defaults` on this page, is a
    // bad argument (exit 2).
    EXPECT_EQ(Run({"page", "singers", "set", "李四=/男歌手"}),
              (CliResult{1, "", "error: 請選取歌手主要的語言\n"}));
    EXPECT_EQ(Run({"page", "singers", "defaults"}).exit, 2);
    EXPECT_EQ(Run({"page", "singers", "set", "李四=國語"}).exit, 2);
    // Without singer.bin the page cannot even be listed.
    fs::remove(lib / "singer.bin");
    EXPECT_EQ(Run({"page", "singers"}), (CliResult{1, "", "error: 找不到singer.bin\n"}));
}

// The first hour on a new disk: a batch under format 0 finds no singer and says how to add
// them; an imported file of singers lets the same batch through; the songs' singers of a
// library are learnt once.
TEST_F(PageCliTest, ANewDiskTakesSongsOnceItsSingersAreImportedOrLearnt) {
    test::TempDir media;
    // Names of the form singer_song for format 0; with no singers in the database, the batch exits
    // 1 and its output explains how to add them.
    const std::vector<std::string> names = {"鄧麗君_小城故事.mpg", "張學友_吻別.mpg"};
    std::vector<std::string> batch = {"--format", "0", "add-batch"};
    for (const std::string& name : names) {
        test::WriteBytes(media / name, "media");
        batch.push_back((media / name).string());
    }
    const CliResult refused = Run(batch);
    EXPECT_EQ(refused.exit, 1);
    EXPECT_NE(refused.out.find("原因:資料庫內找不到該歌手\n請先將歌手加入歌手資料庫: "
                               "系統設定的「歌手資料庫」頁, 或 songdisk-cli page singers set "
                               "名稱=語言/類別"),
              std::string::npos)
        << refused.out;

    test::WriteBytes(io / "bad.txt", "鄧麗君=國語/女歌手\n張學友=粵語\n");
    EXPECT_EQ(Run({"page", "singers", "import", (io / "bad.txt").string()}),
              (CliResult{1, "",
                         "error: 無法匯入的歌手資料行 (每行須為 名稱=語言/類別), 未寫入任何歌手: "
                         "第2行\n"}));
    EXPECT_EQ(Run({"page", "singers"}), (CliResult{0, "", ""}));
    // A Big5 file with CRLF lines and numeric codes is accepted: 張學友=3/1 is later listed as
    // 粵語/男歌手.
    test::WriteBytes(io / "singers.txt", Big5Literal("鄧麗君=國語/女歌手\r\n張學友=3/1\r\n"));
    EXPECT_EQ(Run({"page", "singers", "import", (io / "singers.txt").string()}),
              (CliResult{0, "", "info: 已匯入2位歌手 (新增2, 取代0)\n"}));
    EXPECT_EQ(Run(batch), (CliResult{0, "批量加入2首歌曲全部成功\n", ""}));

    // Learning: the database loses a singer whose songs the catalogue holds.
    EXPECT_EQ(Run({"--yes", "--quiet", "page", "singers", "set", "張學友="}),
              (CliResult{0, "", ""}));
    // Deleting 張學友 leaves his song in the catalogue, so learn adds him back with the same language
    // and class. A second learn finds nothing to add.
    EXPECT_EQ(Run({"page", "singers", "learn"}),
              (CliResult{0, "", "info: 已將歌庫中的1位歌手加入歌手資料庫\n"}));
    EXPECT_EQ(Run({"page", "singers"}),
              (CliResult{0, "鄧麗君\t國語\t女歌手\n張學友\t粵語\t男歌手\n", ""}));
    EXPECT_EQ(Run({"page", "singers", "learn"}),
              (CliResult{0, "", "info: 歌庫中的歌手都已在歌手資料庫中\n"}));
    // import without a file, and learn on the zr page, are bad arguments.
    EXPECT_EQ(Run({"page", "singers", "import"}).exit, 2);
    EXPECT_EQ(Run({"page", "zr", "learn"}).exit, 2);
}

}  // namespace
}  // namespace songdisk

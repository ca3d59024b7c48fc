// songdisk-cli songbook and page report, end to end: the books are written by LibreOffice and
// read back through it. Each converter run costs seconds, so the books are made once for the
// whole suite and every test reads them; without soffice those tests are skipped.
#include <gtest/gtest.h>

#include <cstdlib>
#include <tuple>

#include "catalogue/record.h"
#include "cli_support.h"
#include "platform/files.h"
#include "platform/office.h"
#include "platform/workbook.h"
#include "test_support.h"
#include "text/codec.h"

namespace songdisk {
namespace {

namespace fs = std::filesystem;
using test::CliResult;

std::string Line(const std::string& number, const char* name, const char* singer, char singerClass,
                 char songClass, const char* words, const char* strokes, const char* mark = "") {
    SongRecord r;
    r[SongNumber] = number;
    r[SongName] = Big5Literal(name);
    r[SingerName] = Big5Literal(singer);
    r[SingerClass] = std::string(1, singerClass);
    r[SongClass] = std::string(1, songClass);
    r[NameWords] = words;
    r[Strokes] = strokes;
    r[NewMark] = mark;
    return ComposeRecord(r);
}

std::string Number(int n) {
    char buf[8];
    std::snprintf(buf, sizeof buf, "%05d", n);
    return buf;
}

// The library of the suite: 60 Mandarin songs (two pages), one Taiwanese song, two English
// songs, and songs of three singers.
std::vector<std::string> Catalogue() {
    std::vector<std::string> lines;
    int n = 101;
    for (int i = 0; i < 60; ++i) lines.push_back(Line(Number(n++), "愛你", "王傑", '1', '1', "2", "13", i == 0 ? "*" : ""));
    lines.push_back(Line(Number(n++), "望春風", "鄧麗君", '2', '2', "3", "11"));
    lines.push_back(Line(Number(n++), "Yesterday", "Beatles", '4', '4', "9", "0"));
    lines.push_back(Line(Number(n++), "yellow", "Coldplay", '4', '4', "6", "0"));
    return lines;
}

struct Books {
    bool made = false;
    std::string skipReason;
    test::TempDir lib, io, work;
    CliResult all, singer;
    std::optional<Workbook> allBook, singerBook;
    std::string pdf;
};

Books& Shared() {
    static Books books;
    return books;
}

// The workbooks read back as flat text, converted in one run.
std::vector<std::optional<Workbook>> ReadBack(const std::vector<fs::path>& books, const fs::path& work) {
    std::vector<std::optional<Workbook>> read(books.size());
    const auto office = FindOffice();
    if (!office || ConvertDocuments({*office}, books, work, OfficeFormat::FlatOds)) return read;
    for (std::size_t i = 0; i < books.size(); ++i)
        if (const auto text = ReadFile(work / (books[i].stem().string() + ".fods"))) read[i] = Workbook::Parse(*text);
    return read;
}

class SongbookCliTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        Books& b = Shared();
        if (b.made) return;
        b.made = true;
        if (!FindOffice()) {
            b.skipReason = "no soffice";
            return;
        }
        auto run = [&](std::vector<std::string> args) {
            args.insert(args.begin(), {"--library", b.lib.path().string()});
            return test::RunCli(args, b.io.path());
        };
        run({"init"});
        test::WriteBytes(b.lib / "song.qj2", test::PlainFile(Catalogue()));
        b.all = run({"songbook", "all", "--pdf"});
        b.singer = run({"songbook", "singer"});
        auto read = ReadBack({b.lib / "總歌簿.xls", b.lib / "歌手歌簿.xls"}, b.work.path());
        b.allBook = std::move(read[0]);
        b.singerBook = std::move(read[1]);
        b.pdf = FileExists(b.lib / "總歌簿.pdf") ? test::ReadBytes(b.lib / "總歌簿.pdf") : "";
    }
    void SetUp() override {
        if (!Shared().skipReason.empty()) GTEST_SKIP() << Shared().skipReason;
    }
    static std::vector<std::string> Names(Workbook& wb) {
        std::vector<std::string> names;
        for (int i = 1; i <= wb.SheetCount(); ++i) names.push_back(wb.SheetName(wb.SheetAt(i)));
        return names;
    }
};

TEST_F(SongbookCliTest, LanguageBookIsAWorkbookOfNamedPages) {
    Books& b = Shared();
    EXPECT_EQ(b.all, (CliResult{0, "", "info: 歌簿產生完成\n"}));
    ASSERT_TRUE(b.allBook);
    Workbook& wb = *b.allBook;
    EXPECT_EQ(Names(wb), (std::vector<std::string>{"國語-1", "國語-2", "台語-1", "英語-1", "中文格式",
                                                   "中文格式52", "中文格式56", "中文格式60", "中文格式70",
                                                   "英文格式"}));
    Workbook::Sheet* first = wb.FindSheet("國語-1");
    EXPECT_EQ(wb.CellText(first, 1, 1), "13劃");
    EXPECT_EQ(wb.CellText(first, 1, 3), "國語");
    EXPECT_EQ(wb.CellText(first, 1, 5), "二");
    EXPECT_EQ(wb.CellText(first, 3, 1), "00101");  // a song number stays text
    EXPECT_EQ(wb.CellText(first, 27, 1), "00125");
    EXPECT_EQ(wb.CellText(first, 3, 4), "00126");
    EXPECT_EQ(wb.CellText(first, 27, 4), "00150");
    EXPECT_EQ(wb.CellText(wb.FindSheet("國語-2"), 3, 1), "00151");
    EXPECT_EQ(wb.CellText(first, 3, 3), "王傑　");
    // The first character larger than the others, after the converter's round trip.
    EXPECT_EQ(wb.LookOf(first, 3, 2).characterSizes, (std::vector<double>{24, 20}));
    Workbook::Sheet* english = wb.FindSheet("英語-1");
    // Of one initial, the shorter name first.
    EXPECT_EQ(wb.CellText(english, 1, 1), "6");
    EXPECT_EQ(wb.CellText(english, 1, 6), "y");
    EXPECT_EQ(wb.CellText(english, 3, 2), "yellow");
    EXPECT_EQ(wb.CellText(english, 4, 6), "Beatles");
}

TEST_F(SongbookCliTest, PdfHoldsOnePagePerBookPage) {
    const std::string& pdf = Shared().pdf;
    ASSERT_FALSE(pdf.empty());
    EXPECT_EQ(pdf.substr(0, 5), "%PDF-");
    std::size_t pages = 0;
    for (std::size_t at = pdf.find("/Type/Page"); at != std::string::npos; at = pdf.find("/Type/Page", at + 1))
        if (at + 10 < pdf.size() && pdf[at + 10] != 's') ++pages;
    EXPECT_EQ(pages, 4u);
}

TEST_F(SongbookCliTest, SingerBookHasHeadingsAndTheSurnameIndex) {
    Books& b = Shared();
    EXPECT_EQ(b.singer, (CliResult{0, "", "info: 歌簿產生完成\n"}));
    ASSERT_TRUE(b.singerBook);
    Workbook& wb = *b.singerBook;
    EXPECT_EQ(Names(wb), (std::vector<std::string>{"第1頁", "歌手姓氏筆劃表-1", "中文格式", "中文格式放大",
                                                   "英文格式", "歌手姓氏筆劃格式"}));
    Workbook::Sheet* page = wb.FindSheet("第1頁");
    EXPECT_EQ(wb.CellText(page, 1, 4), "歌星歌簿");
    // Singers by stroke count: Latin names (0 strokes) first.
    EXPECT_EQ(wb.CellText(page, 2, 2), "Beatles");
    EXPECT_EQ(wb.CellText(page, 2, 1), "1劃");
    EXPECT_EQ(wb.LookOf(page, 2, 2).background, "#c0c0c0");
    EXPECT_TRUE(wb.LookOf(page, 2, 2).bold);
    EXPECT_EQ(wb.CellText(page, 3, 1), "00162");
    EXPECT_EQ(wb.LookOf(page, 3, 2).characterSizes, (std::vector<double>{18, 14, 14, 14, 14, 14, 14, 14, 14}));
    Workbook::Sheet* index = wb.FindSheet("歌手姓氏筆劃表-1");
    EXPECT_EQ(wb.CellText(index, 2, 1), "4劃");
    EXPECT_EQ(wb.CellText(index, 2, 2), "王");
}

TEST(SongbookCli, WithoutTheConverterTheCommandSaysWhatToInstall) {
    test::TempDir lib, io;
    auto run = [&](std::vector<std::string> args) {
        args.insert(args.begin(), {"--library", lib.path().string()});
        return test::RunCli(args, io.path());
    };
    ASSERT_EQ(run({"init"}).exit, 0);
    const char* before = std::getenv("SONGDISK_SOFFICE");
    const std::string saved = before ? before : "";
    ::setenv("SONGDISK_SOFFICE", "", 1);
    const CliResult r = run({"songbook", "all"});
    if (before) ::setenv("SONGDISK_SOFFICE", saved.c_str(), 1); else ::unsetenv("SONGDISK_SOFFICE");
    EXPECT_EQ(r, (CliResult{1, "",
                            "error: 您必須先安裝Microsoft Excel才能輸出歌簿.\n"
                            "(本程式以 LibreOffice 產生歌簿, 請安裝套件 libreoffice-calc-nogui)\n"}));
    EXPECT_FALSE(fs::exists(lib / "總歌簿.xls"));
    EXPECT_EQ(run({"songbook", "everything"}).exit, 2);
    EXPECT_EQ(run({"songbook", "range"}).exit, 2);
    EXPECT_EQ(run({"songbook", "all", "--range", "1", "2"}).exit, 2);
    // The range's numbers are what the range dialog takes, as for export-range.
    for (const auto& [first, last, named] :
         {std::tuple{"abc", "105", "FIRST"}, {"1x5", "105", "FIRST"}, {"1", "1234567", "LAST"}}) {
        const CliResult bad = run({"songbook", "range", "--range", first, last});
        EXPECT_EQ(bad.exit, 2) << bad;
        EXPECT_NE(bad.err.find(std::string(named) + " takes 1 to 5 digits"), std::string::npos)
            << bad;
    }
}

TEST(SongbookCli, PageReportPrintsSetsAndRestores) {
    test::TempDir lib, io;
    auto run = [&](std::vector<std::string> args) {
        args.insert(args.begin(), {"--library", lib.path().string()});
        return test::RunCli(args, io.path());
    };
    ASSERT_EQ(run({"init"}).exit, 0);
    const std::string defaults =
        "IsMainLanguageContinue=yes\nIsOtherReportContinue=yes\nIsOutputWithPingYing=no\n"
        "IsSingerReportContinue=yes\nIsSingerClassifiedByLanguage=no\nIsOutputSpecialDeleteSong=no\n"
        "SingerNameBackground=0\nSingerOutputRowStyle=0\nSongReportLeadFontSize=24\n"
        "SongReportNormalFontSize=20\nSongReportSongNumPerPage=50\nSingerReportLeadFontSize=18\n"
        "SingerReportNormalFontSize=14\nSingerMaleColor=0\nSingerFemaleColor=0\nSingerGroupColor=0\n"
        "SingerForeignColor=0\nSingerDoubleColor=0\nSingerOtherColor=0\n";
    EXPECT_EQ(run({"page", "report"}), (CliResult{0, defaults, ""}));
    EXPECT_EQ(run({"page", "report", "set", "SongReportLeadFontSize=25", "SongReportSongNumPerPage=54",
                   "IsOutputSpecialDeleteSong=yes", "SingerOutputRowStyle=1", "SingerFemaleColor=255"}),
              (CliResult{0, "", ""}));
    const std::string ini = test::ReadBytes(lib / "setting.ini");
    // Written as typed; the size in use, and on the next load, is the default.
    EXPECT_NE(ini.find("SongReportLeadFontSize=25\r\n"), std::string::npos);
    const std::string shown = run({"page", "report"}).out;
    EXPECT_NE(shown.find("SongReportLeadFontSize=24\n"), std::string::npos);
    EXPECT_NE(shown.find("SongReportSongNumPerPage=54\n"), std::string::npos);
    EXPECT_NE(shown.find("IsOutputSpecialDeleteSong=yes\n"), std::string::npos);
    EXPECT_NE(shown.find("SingerOutputRowStyle=1\n"), std::string::npos);
    EXPECT_NE(shown.find("SingerFemaleColor=255\n"), std::string::npos);
    const std::string settings = run({"settings"}).out;
    EXPECT_NE(settings.find("Report Rule/SongReportLeadFontSize=24\n"), std::string::npos);
    EXPECT_NE(settings.find("Report Rule/SongReportSongNumPerPage=54\n"), std::string::npos);
    EXPECT_EQ(run({"page", "report", "defaults"}), (CliResult{0, "", ""}));
    EXPECT_EQ(run({"page", "report"}), (CliResult{0, defaults, ""}));
    for (const char* bad : {"IsOutputWithPingYing=maybe", "SingerNameBackground=2", "SingerMaleColor=-1",
                            "Edit1=3", "SongReportSongNumPerPage="})
        EXPECT_EQ(run({"page", "report", "set", bad}).exit, 2) << bad;
}

}  // namespace
}  // namespace songdisk

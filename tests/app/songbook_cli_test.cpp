// songdisk-cli songbook and page report, end to end: the books are written by LibreOffice and
// read back through it, and their PDFs are read as a reader sees them, through poppler's
// pdftotext and pdftoppm. Each converter run costs seconds, so the books are made once for the
// whole suite and every test reads them; without soffice those tests are skipped.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <sstream>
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

// The longest name a song can have: eleven characters.
constexpr const char* kLongName = "我的未來不是夢想中的家";

// The library of the suite: 60 Mandarin songs of a male singer and one with the longest name,
// one Taiwanese song of a female singer, two English songs: songs of four singers.
std::vector<std::string> Catalogue() {
    std::vector<std::string> lines;
    int n = 101;
    for (int i = 0; i < 60; ++i)
        lines.push_back(Line(Number(n++), "愛你", "王傑", '1', '1', "2", "13", i == 0 ? "*" : ""));
    lines.push_back(Line(Number(n++), "望春風", "鄧麗君", '2', '2', "3", "11"));
    lines.push_back(Line(Number(n++), "Yesterday", "Beatles", '4', '4', "9", "0"));
    lines.push_back(Line(Number(n++), "yellow", "Coldplay", '4', '4', "6", "0"));
    lines.push_back(Line(Number(n++), kLongName, "張雨生", '1', '1', "11", "7"));
    return lines;
}

// A PDF as a reader sees it: the words of each page with their boxes (points, from the page's
// top left), and the colours of its first page.
struct Word {
    double xMin, yMin, xMax, yMax;
    std::string text;
};
struct PdfPage {
    double width = 0, height = 0;
    std::vector<Word> words;
    std::string Text() const {
        std::string all;
        for (const Word& w : words) all += w.text;
        return all;
    }
};

std::string Quoted(const fs::path& p) {
    std::string out = "'";
    for (char c : p.string()) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return out + "'";
}

double Attribute(const std::string& tag, const char* name) {
    const std::size_t at = tag.find(std::string(" ") + name + "=\"");
    return at == std::string::npos ? -1 : std::atof(tag.c_str() + at + std::strlen(name) + 3);
}

std::string Unescaped(std::string text) {
    for (const auto& [from, to] : {std::pair<std::string, std::string>{"&lt;", "<"},
                                   {"&gt;", ">"},
                                   {"&quot;", "\""},
                                   {"&apos;", "'"},
                                   {"&amp;", "&"}})
        for (std::size_t at = text.find(from); at != std::string::npos;
             at = text.find(from, at + to.size()))
            text.replace(at, from.size(), to);
    return text;
}

// The pages of pdftotext -bbox; empty when it cannot run.
std::vector<PdfPage> PdfWords(const fs::path& pdf, const fs::path& work) {
    const fs::path out = work / "words.html";
    if (std::system(("pdftotext -bbox " + Quoted(pdf) + " " + Quoted(out)).c_str()) != 0) return {};
    const std::string html = test::ReadBytes(out);
    std::vector<PdfPage> pages;
    for (std::size_t at = html.find('<'); at != std::string::npos; at = html.find('<', at + 1)) {
        const std::size_t end = html.find('>', at);
        if (end == std::string::npos) break;
        const std::string tag = html.substr(at, end - at + 1);
        if (tag.starts_with("<page ")) {
            pages.push_back({Attribute(tag, "width"), Attribute(tag, "height"), {}});
        } else if (tag.starts_with("<word ") && !pages.empty()) {
            const std::size_t close = html.find("</word>", end);
            pages.back().words.push_back({Attribute(tag, "xMin"), Attribute(tag, "yMin"),
                                          Attribute(tag, "xMax"), Attribute(tag, "yMax"),
                                          Unescaped(html.substr(end + 1, close - end - 1))});
        }
    }
    return pages;
}

// How many pixels of the first page are of each colour: red, green.
struct Colours {
    int red = 0, green = 0;
};
Colours FirstPageColours(const fs::path& pdf, const fs::path& work) {
    Colours found;
    const fs::path stem = work / "page";
    if (std::system(("pdftoppm -r 100 -f 1 -l 1 -singlefile " + Quoted(pdf) + " " + Quoted(stem))
                        .c_str()) != 0)
        return found;
    // Binary PPM: P6, width, height, maximum, then the pixels.
    std::istringstream in(test::ReadBytes(work / "page.ppm"));
    std::string magic;
    int width = 0, height = 0, maximum = 0;
    in >> magic >> width >> height >> maximum;
    in.get();
    if (magic != "P6" || maximum != 255) return found;
    for (int i = 0; i < width * height; ++i) {
        const int r = in.get(), g = in.get(), b = in.get();
        // Small type is drawn with its edges blended into the white paper.
        if (r > 200 && g < 140 && b < 140) ++found.red;
        if (g > 200 && r < 140 && b < 140) ++found.green;
    }
    return found;
}

bool Overlap(const Word& a, const Word& b) {
    constexpr double slack = 0.5;
    return a.xMin + slack < b.xMax && b.xMin + slack < a.xMax && a.yMin + slack < b.yMax &&
           b.yMin + slack < a.yMax;
}

// What a printed page must be: every word on the paper and clear of every other word (a text
// cut at the paper's edge loses its characters there; a text larger than its cell runs into
// its neighbour's).
void ExpectReadable(const std::vector<PdfPage>& pages, const std::string& book) {
    for (std::size_t p = 0; p < pages.size(); ++p) {
        const PdfPage& page = pages[p];
        for (std::size_t i = 0; i < page.words.size(); ++i) {
            const Word& w = page.words[i];
            EXPECT_TRUE(w.xMin >= 0 && w.yMin >= 0 && w.xMax <= page.width && w.yMax <= page.height)
                << book << " page " << p + 1 << ": " << w.text << " lies outside the paper";
            for (std::size_t j = i + 1; j < page.words.size(); ++j)
                EXPECT_FALSE(Overlap(w, page.words[j]))
                    << book << " page " << p + 1 << ": " << w.text << " runs over "
                    << page.words[j].text;
        }
    }
}

struct Books {
    bool made = false;
    std::string skipReason;
    test::TempDir lib, io, work;
    CliResult all, singer;
    std::optional<Workbook> allBook, singerBook;
    std::string pdf;
    std::vector<PdfPage> allPages, singerPages;
    Colours allColours, singerColours;
};

Books& Shared() {
    static Books books;
    return books;
}

// The workbooks read back as flat text, converted in one run.
std::vector<std::optional<Workbook>> ReadBack(const std::vector<fs::path>& books,
                                              const fs::path& work) {
    std::vector<std::optional<Workbook>> read(books.size());
    const auto office = FindOffice();
    if (!office || ConvertDocuments({*office}, books, work, OfficeFormat::FlatOds)) return read;
    for (std::size_t i = 0; i < books.size(); ++i)
        if (const auto text = ReadFile(work / (books[i].stem().string() + ".fods")))
            read[i] = Workbook::Parse(*text);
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
            return test::RunCliOn(b.lib.path(), args, b.io.path());
        };
        run({"init"});
        test::WriteBytes(b.lib / "song.qj2", test::PlainFile(Catalogue()));
        // Large type on the longest page, the singers in colour; the singer book in its
        // large layout, divided by language.
        run({"page", "report", "set", "SongReportLeadFontSize=28", "SongReportNormalFontSize=26",
             "SongReportSongNumPerPage=70", "SingerMaleColor=255", "SingerFemaleColor=65280",
             "SingerOutputRowStyle=1", "IsSingerClassifiedByLanguage=yes"});
        b.all = run({"songbook", "all", "--pdf"});
        b.singer = run({"songbook", "singer", "--pdf"});
        auto read = ReadBack({b.lib / "總歌簿.xls", b.lib / "歌手歌簿.xls"}, b.work.path());
        b.allBook = std::move(read[0]);
        b.singerBook = std::move(read[1]);
        b.pdf = FileExists(b.lib / "總歌簿.pdf") ? test::ReadBytes(b.lib / "總歌簿.pdf") : "";
        b.allPages = PdfWords(b.lib / "總歌簿.pdf", b.work.path());
        b.singerPages = PdfWords(b.lib / "歌手歌簿.pdf", b.work.path());
        b.allColours = FirstPageColours(b.lib / "總歌簿.pdf", b.work.path());
        b.singerColours = FirstPageColours(b.lib / "歌手歌簿.pdf", b.work.path());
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
    EXPECT_EQ(Names(wb),
              (std::vector<std::string>{"國語-1", "台語-1", "英語-1", "中文格式", "中文格式52",
                                        "中文格式56", "中文格式60", "中文格式70", "英文格式"}));
    Workbook::Sheet* first = wb.FindSheet("國語-1");
    EXPECT_EQ(wb.CellText(first, 1, 1), "13劃");
    EXPECT_EQ(wb.CellText(first, 1, 3), "國語");
    EXPECT_EQ(wb.CellText(first, 1, 5), "二");
    // 70 songs a page: 35 on the left, the rest on the right.
    EXPECT_EQ(wb.CellText(first, 3, 1), "00101");  // a song number stays text
    EXPECT_EQ(wb.CellText(first, 37, 1), "00135");
    EXPECT_EQ(wb.CellText(first, 3, 4), "00136");
    EXPECT_EQ(wb.CellText(first, 28, 4), "00164");
    EXPECT_EQ(wb.CellText(first, 28, 5), kLongName);
    EXPECT_EQ(wb.CellText(first, 3, 3), "王傑　");
    // The first character larger than the others, after the converter's round trip, and rows
    // high enough for them.
    EXPECT_EQ(wb.LookOf(first, 3, 2).characterSizes, (std::vector<double>{28, 26}));
    for (int row : {3, 20, 37}) EXPECT_GE(wb.RowHeight(first, row).value_or(0), 28 * 1.3) << row;
    // The singers in their classes' colours, the others in black.
    EXPECT_EQ(wb.LookOf(first, 3, 3).fontColour, "#ff0000");
    EXPECT_EQ(wb.LookOf(wb.FindSheet("台語-1"), 3, 3).fontColour, "#00ff00");
    Workbook::Sheet* english = wb.FindSheet("英語-1");
    EXPECT_EQ(wb.LookOf(english, 3, 6).fontColour, "#000000");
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
    for (std::size_t at = pdf.find("/Type/Page"); at != std::string::npos;
         at = pdf.find("/Type/Page", at + 1))
        if (at + 10 < pdf.size() && pdf[at + 10] != 's') ++pages;
    EXPECT_EQ(pages, 3u);
}

TEST_F(SongbookCliTest, SingerBookHasHeadingsAndTheSurnameIndex) {
    Books& b = Shared();
    EXPECT_EQ(b.singer, (CliResult{0, "", "info: 歌簿產生完成\n"}));
    ASSERT_TRUE(b.singerBook);
    Workbook& wb = *b.singerBook;
    EXPECT_EQ(Names(wb),
              (std::vector<std::string>{"第1頁", "第2頁", "第3頁", "歌手姓氏筆劃表-1", "中文格式",
                                        "中文格式放大", "英文格式", "歌手姓氏筆劃格式"}));
    Workbook::Sheet* page = wb.FindSheet("第1頁");
    EXPECT_EQ(wb.CellText(page, 1, 1), "歌星歌簿(國語)");
    EXPECT_EQ(wb.CellText(page, 2, 2), "王傑　");
    EXPECT_EQ(wb.CellText(page, 2, 1), "4劃");
    EXPECT_EQ(wb.LookOf(page, 2, 2).background, "#c0c0c0");
    EXPECT_TRUE(wb.LookOf(page, 2, 2).bold);
    EXPECT_EQ(wb.LookOf(page, 2, 2).fontColour, "#ff0000");
    EXPECT_EQ(wb.CellText(page, 3, 1), "00101");
    EXPECT_EQ(wb.LookOf(page, 3, 2).characterSizes, (std::vector<double>{18, 14}));
    Workbook::Sheet* second = wb.FindSheet("第2頁");
    EXPECT_EQ(wb.CellText(second, 1, 1), "歌星歌簿(台語)");
    EXPECT_EQ(wb.LookOf(second, 2, 2).fontColour, "#00ff00");
    Workbook::Sheet* index = wb.FindSheet("歌手姓氏筆劃表-1");
    EXPECT_EQ(wb.CellText(index, 2, 1), "4劃");
    EXPECT_EQ(wb.CellText(index, 2, 2), "王");
}

TEST_F(SongbookCliTest, PrintedPagesAreWholeAndReadable) {
    Books& b = Shared();
    ASSERT_EQ(b.allPages.size(), 3u) << "pdftotext (poppler-utils) is needed";
    ASSERT_EQ(b.singerPages.size(), 4u);
    ExpectReadable(b.allPages, "總歌簿");
    ExpectReadable(b.singerPages, "歌手歌簿");
    // The longest name and the titles with all their characters.
    EXPECT_NE(b.allPages[0].Text().find(kLongName), std::string::npos) << b.allPages[0].Text();
    EXPECT_NE(b.singerPages[0].Text().find(kLongName), std::string::npos)
        << b.singerPages[0].Text();
    EXPECT_NE(b.singerPages[0].Text().find("歌星歌簿(國語)"), std::string::npos)
        << b.singerPages[0].Text();
    EXPECT_NE(b.singerPages[3].Text().find("歌手姓氏筆劃表"), std::string::npos)
        << b.singerPages[3].Text();
    // A title centred on the paper.
    for (const Word& w : b.singerPages[0].words) {
        if (w.text.find("歌星歌簿") != std::string::npos) {
            EXPECT_NEAR((w.xMin + w.xMax) / 2, b.singerPages[0].width / 2,
                        b.singerPages[0].width / 10)
                << w.text;
        }
    }
    // The male singers' cells in red on the first pages.
    EXPECT_GT(b.allColours.red, 0);
    EXPECT_GT(b.singerColours.red, 0);
}

TEST(SongbookCli, WithoutTheConverterTheCommandSaysWhatToInstall) {
    test::TempDir lib, io;
    auto run = [&](std::vector<std::string> args) {
        return test::RunCliOn(lib.path(), args, io.path());
    };
    ASSERT_EQ(run({"init"}).exit, 0);
    const char* before = std::getenv("SONGDISK_SOFFICE");
    const std::string saved = before ? before : "";
    ::setenv("SONGDISK_SOFFICE", "", 1);
    const CliResult r = run({"songbook", "all"});
    if (before)
        ::setenv("SONGDISK_SOFFICE", saved.c_str(), 1);
    else
        ::unsetenv("SONGDISK_SOFFICE");
    EXPECT_EQ(
        r,
        (CliResult{1, "",
                   "error: 您必須先安裝LibreOffice(套件 libreoffice-calc-nogui)才能輸出歌簿.\n"}));
    EXPECT_FALSE(fs::exists(lib / "總歌簿.xls"));
    EXPECT_EQ(run({"songbook", "everything"}).exit, 2);
    EXPECT_EQ(run({"songbook", "range"}).exit, 2);
    EXPECT_EQ(run({"songbook", "all", "--range", "1", "2"}).exit, 2);
    // The range's numbers are what the range dialog takes, as for export-range.
    for (const auto& [first, last, named] :
         {std::tuple{"abc", "105", "FIRST"}, {"1x5", "105", "FIRST"}, {"1", "1234567", "LAST"}}) {
        const CliResult bad = run({"songbook", "range", "--range", first, last});
        EXPECT_EQ(bad.exit, 2) << bad;
        EXPECT_NE(bad.err.find(std::string(named) + " 須為 1 到 5 位數字"), std::string::npos)
            << bad;
    }
}

TEST(SongbookCli, PageReportPrintsSetsAndRestores) {
    test::TempDir lib, io;
    auto run = [&](std::vector<std::string> args) {
        return test::RunCliOn(lib.path(), args, io.path());
    };
    ASSERT_EQ(run({"init"}).exit, 0);
    const std::string defaults =
        "IsMainLanguageContinue=yes\nIsOtherReportContinue=yes\nIsOutputWithPingYing=no\n"
        "IsSingerReportContinue=yes\nIsSingerClassifiedByLanguage=no\nIsOutputSpecialDeleteSong="
        "no\n"
        "SingerNameBackground=0\nSingerOutputRowStyle=0\nSongReportLeadFontSize=24\n"
        "SongReportNormalFontSize=20\nSongReportSongNumPerPage=50\nSingerReportLeadFontSize=18\n"
        "SingerReportNormalFontSize=14\nSingerMaleColor=0\nSingerFemaleColor=0\nSingerGroupColor="
        "0\n"
        "SingerForeignColor=0\nSingerDoubleColor=0\nSingerOtherColor=0\n";
    EXPECT_EQ(run({"page", "report"}), (CliResult{0, defaults, ""}));
    EXPECT_EQ(
        run({"page", "report", "set", "SongReportLeadFontSize=25", "SongReportSongNumPerPage=54",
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
    for (const char* bad : {"IsOutputWithPingYing=maybe", "SingerNameBackground=2",
                            "SingerMaleColor=-1", "Edit1=3", "SongReportSongNumPerPage="})
        EXPECT_EQ(run({"page", "report", "set", bad}).exit, 2) << bad;
}

}  // namespace
}  // namespace songdisk

// The song book generators, run on the templates' flat sources in memory: which sheets they
// make, what they write into which cells, and how those cells look. No converter is needed.
#include "songbook/book.h"

#include <gtest/gtest.h>

#include "catalogue/record.h"
#include "catalogue/settings.h"
#include "catalogue/song_table.h"
#include "lists/singer_table.h"
#include "platform/files.h"
#include "scripted_prompts.h"
#include "text/codec.h"
#include "text/collation.h"
#include "text/counts.h"
#include "text/kana_tables.h"

namespace songdisk {
namespace {

namespace fs = std::filesystem;

// Test text is written in UTF-8, but the song table and the generators work on Big5 bytes, so B
// converts names and singers before they are stored.
std::string B(std::string_view utf8) {
    return Big5Literal(std::string(utf8));
}
// U turns the Big5 text that the generators write back into UTF-8, so expectations can be written
// as readable literals.
std::string U(std::string_view big5) {
    return Utf8FromBig5(big5);
}

// Templates are found one level above SONGDISK_DATA_DIR, in tools/book_templates, and are read as
// flat .fods text, so no converter is needed.
fs::path TemplateSource(std::string_view name) {
    return fs::path(SONGDISK_DATA_DIR) / ".." / "tools" / "book_templates" /
           fs::path(std::string(name));
}

// Members are in the order the tests' brace lists fill them: number, name, singer, then class,
// word count, strokes, singer class, phonetic code and new mark. The defaults let most songs give
// only the first three.
struct Song {
    std::string number;
    std::string name;    // UTF-8
    std::string singer;  // UTF-8
    std::string songClass = "1";
    std::string words = "2";
    std::string strokes = "5";
    std::string singerClass = "1";
    std::string phonetic = "";
    std::string newMark = "";
};

class BookTest : public ::testing::Test {
protected:
    // The kana tables must build with an empty message, because the Japanese labels and orders
    // read them.
    void SetUp() override { ASSERT_EQ(BuildBuiltInKanaTables(kana), ""); }

    // Each Song field goes to one SongRow column. Only the name and singer are converted to Big5;
    // the number, codes and marks are stored as given.
    void Add(const Song& s) {
        SongRow row;
        row[SongNumber] = s.number;
        row[SongName] = B(s.name);
        row[SingerName] = B(s.singer);
        row[SongClass] = s.songClass;
        row[NameWords] = s.words;
        row[Strokes] = s.strokes;
        row[SingerClass] = s.singerClass;
        row[PingYing] = s.phonetic;
        row[NewMark] = s.newMark;
        songs.Append(row);
    }
    // n songs of one class and word count, numbered on from the last.
    void AddMany(int n, const std::string& songClass = "1", const std::string& words = "2") {
        // Numbers continue from the table's size. The first song added is 00101, and after 51
        // songs the next is 00152. Five digits and the terminator fit in the 8-byte buffer.
        for (int i = 0; i < n; ++i) {
            char number[8];
            std::snprintf(number, sizeof number, "%05zu", songs.size() + 101);
            Add({number, "愛你", "王傑", songClass, words});
        }
    }
    // Every row index in table order, so the generators see every song added.
    std::vector<int> AllRows() const {
        std::vector<int> rows(songs.size());
        for (std::size_t i = 0; i < rows.size(); ++i) rows[i] = static_cast<int>(i);
        return rows;
    }

    // The template is chosen by kind, parsed, and its sheets bound with the current settings.
    // These are EXPECT checks, not ASSERT, because gtest allows fatal assertions only in functions
    // that return void.
    OpenBook Open(BookTemplate kind) {
        const auto text = ReadFile(
            TemplateSource(kind == BookTemplate::Songs ? "歌簿格式.fods" : "歌手歌簿格式.fods"));
        EXPECT_TRUE(text);
        std::optional<Workbook> wb = Workbook::Parse(text.value_or(""));
        EXPECT_TRUE(wb);
        std::optional<OpenBook> book = BindBookSheets(std::move(*wb), kind, settings);
        EXPECT_TRUE(book);
        return std::move(*book);
    }
    // The song book is generated over all rows. Settings must be set before the call, since both
    // binding and generation read them.
    OpenBook SongBook(SongBookOptions options = {}) {
        OpenBook book = Open(BookTemplate::Songs);
        GenerateSongBook(book, {songs, settings, kana, prompts}, AllRows(), options);
        return book;
    }
    // singerContinue and the surname list are passed on as given. The surnames are Big5 strings.
    OpenBook SingerBook(bool singerContinue, const std::vector<std::string>& surnames = {}) {
        OpenBook book = Open(BookTemplate::Singers);
        GenerateSingerBook(book, {songs, settings, kana, prompts}, AllRows(), singerContinue,
                           surnames);
        return book;
    }
    // Sheet positions are 1-based, so the loop runs from SheetAt(1) to SheetCount(). Generated
    // pages come before the template sheets.
    static std::vector<std::string> Names(OpenBook& book) {
        std::vector<std::string> names;
        for (int i = 1; i <= book.workbook.SheetCount(); ++i)
            names.push_back(book.workbook.SheetName(book.workbook.SheetAt(i)));
        return names;
    }
    // A missing sheet is reported and reads as an empty string, so the test can go on checking.
    static std::string Cell(OpenBook& book, const char* sheet, int row, int column) {
        Workbook::Sheet* s = book.workbook.FindSheet(sheet);
        EXPECT_NE(s, nullptr) << sheet;
        return s ? book.workbook.CellText(s, row, column) : "";
    }

    // This state is shared by each helper within a test. Tests that loop reset songs and change
    // settings before each book.
    SongTable songs;
    Settings settings;
    KanaTables kana;
    ScriptedPrompts prompts;
};

// ---- Labels ----

TEST(BookLabels, StrokeAndPhoneticLabels) {
    // A stroke count of 0 is labelled as 1 stroke, and other counts as themselves.
    EXPECT_EQ(U(StrokeLabel(0)), "1劃");
    EXPECT_EQ(U(StrokeLabel(12)), "12劃");
    // Mode 0 gives phonetic symbols for only some characters of the code; "1abxyz12" yields three
    // of eight. Modes 1 and 2 return the code unchanged.
    EXPECT_EQ(U(PhoneticLabel("1abxyz12", 0)), "ㄅㄎㄏ");
    EXPECT_EQ(U(PhoneticLabel("AB9", 0)), "ㄤㄥㄍ");
    EXPECT_EQ(U(PhoneticLabel("1-b", 0)), "ㄅㄏ");  // a letter outside the table adds nothing
    EXPECT_EQ(PhoneticLabel("1abxyz12", 1), "1abxyz12");
    EXPECT_EQ(PhoneticLabel("1abxyz12", 2), "1abxyz12");
}

// The two-space separator becomes a line break, and later separators are dropped ("A  B  C" gives
// "A\nBC"). Without a separator, a name breaks at 8 Big5 bytes: four Chinese characters, or "A"
// plus three (7 bytes), because the next character would cross the limit. A two-character name
// gets a full-width space added and is not counted as wrapped.
TEST(BookLabels, WrapSingerCell) {
    struct Case {
        std::string in, out;
        bool wrapped;
    };
    const Case cases[] = {
        {"王小明  林小華", "王小明\n林小華", true},
        {"A  B  C", "A\nBC", true},
        {"ABCDEFGHIJ", "ABCDEFGH\nIJ", true},
        {"一二三四五", "一二三四\n五", true},
        {"A一二三四", "A一二三\n四", true},
        {"王傑", "王傑　", false},
        {"ABCDEFGH", "ABCDEFGH", false},
        {"張學友", "張學友", false},
        // The separator must begin within the first nine bytes.
        {"ABCDEFGHIJ  K", "ABCDEFGH\nIJ  K", true},
        {"", "", false},
    };
    // Byte limits apply to the Big5 form, so each input is converted before wrapping and the
    // result converted back.
    for (const Case& c : cases) {
        const WrappedSinger w = WrapSingerCell(B(c.in));
        EXPECT_EQ(U(w.text), c.out) << c.in;
        EXPECT_EQ(w.wrapped, c.wrapped) << c.in;
    }
}

// The same separator becomes "/" on one line, later separators vanish, and two-character names are
// padded as in the wrapped cell.
TEST(BookLabels, SingerDisplayName) {
    const std::pair<const char*, const char*> cases[] = {
        {"王小明  林小華", "王小明/林小華"},
        {"A  B  C", "A/BC"},
        {"王傑", "王傑　"},
        {"AB  C", "AB/C"},
        {"張學友", "張學友"},
    };
    for (const auto& [in, out] : cases) EXPECT_EQ(U(SingerDisplayName(B(in))), out) << in;
}

// Class 6 songs from the start row contribute their first kana, each distinct one once. A song of
// another class ends the run, and the limit caps the rows read: with limit 2, both songs start
// with あ, giving "あ".
TEST_F(BookTest, KanaRunLabelListsInitialKanaOnceInARow) {
    for (const char* name : {"あい", "あお", "いえ", "うた"}) Add({"00101", name, "x", "6"});
    Add({"00105", "えき", "x", "1"});  // another class ends the run
    Add({"00106", "おか", "x", "6"});
    EXPECT_EQ(U(KanaRunLabel(songs, AllRows(), 0, 50, kana)), "あいう");
    EXPECT_EQ(U(KanaRunLabel(songs, AllRows(), 0, 2, kana)), "あ");
    EXPECT_EQ(U(KanaRunLabel(songs, AllRows(), 2, 50, kana)), "いう");

    songs = SongTable();
    for (const char* name : {"あ", "い", "う", "え", "お", "か", "き", "く", "け"})
        Add({"00101", name, "x", "6"});
    // With nine distinct initials, the label keeps the first six, then ～ and the last one.
    EXPECT_EQ(U(KanaRunLabel(songs, AllRows(), 0, 50, kana)), "あいうえおか～け");
}

// ---- Language song books ----

TEST_F(BookTest, FiftySongPageHoldsTwoBlocksOfTwentyFive) {
    // Fifty songs fill a page as rows 3..27 in column 1 (00101..00125) and again in column 4
    // (00126..00150). The 51st song starts 國語-2, and created counts the two new pages.
    AddMany(51);
    OpenBook book = SongBook();
    EXPECT_EQ(Names(book),
              (std::vector<std::string>{"國語-1", "國語-2", "中文格式", "中文格式52", "中文格式56",
                                        "中文格式60", "中文格式70", "英文格式"}));
    EXPECT_EQ(Cell(book, "國語-1", 3, 1), "00101");
    EXPECT_EQ(Cell(book, "國語-1", 27, 1), "00125");
    EXPECT_EQ(Cell(book, "國語-1", 28, 1), "");
    EXPECT_EQ(Cell(book, "國語-1", 3, 4), "00126");
    EXPECT_EQ(Cell(book, "國語-1", 27, 4), "00150");
    EXPECT_EQ(Cell(book, "國語-2", 3, 1), "00151");
    EXPECT_EQ(Cell(book, "國語-1", 3, 2), "愛你");
    EXPECT_EQ(Cell(book, "國語-1", 3, 3), "王傑　");
    // The header: strokes, class, word count; the template's labels stay.
    EXPECT_EQ(Cell(book, "國語-1", 1, 1), "5劃");
    EXPECT_EQ(Cell(book, "國語-1", 1, 3), "國語");
    EXPECT_EQ(Cell(book, "國語-1", 1, 5), "二");
    EXPECT_EQ(Cell(book, "國語-1", 2, 1), "歌號");
    // The template sheets are untouched.
    EXPECT_EQ(Cell(book, "中文格式", 3, 1), "");
    EXPECT_EQ(book.created, 2);
}

// 52, 56, 60 and 70 songs per page have sheets of their own, and other sizes use the plain 中文格式.
// The left block takes the larger half: 51 gives 26 left and 25 right. For 52 the left block ends
// at row 28 with 00126, the right runs from 00127 at row 3 to 00152 at row 28, and page 2 opens
// with 00153.
TEST_F(BookTest, PageSizesPickTheSheetAndSplitTheBlocks) {
    struct Case {
        int perPage;
        int left;  // songs of the left block
        const char* sheet;
    };
    for (const Case c :
         {Case{52, 26, "中文格式52"}, Case{56, 28, "中文格式56"}, Case{60, 30, "中文格式60"},
          Case{70, 35, "中文格式70"}, Case{54, 27, "中文格式"}, Case{51, 26, "中文格式"}}) {
        songs = SongTable();
        AddMany(c.perPage + 1);
        settings.songReportSongNumPerPage = c.perPage;
        EXPECT_EQ(U(PageSheetName(BookTemplate::Songs, settings)), c.sheet);
        OpenBook book = SongBook();
        ASSERT_EQ(book.pages.size(), 2u) << c.perPage;
        Workbook::Sheet* first = book.pages[0];
        EXPECT_EQ(book.workbook.CellText(first, c.left + 2, 1), "00" + std::to_string(100 + c.left))
            << c.perPage;
        EXPECT_EQ(book.workbook.CellText(first, 3, 4), "00" + std::to_string(101 + c.left))
            << c.perPage;
        EXPECT_EQ(book.workbook.CellText(first, c.perPage - c.left + 2, 4),
                  "00" + std::to_string(100 + c.perPage))
            << c.perPage;
        EXPECT_EQ(book.workbook.CellText(book.pages[1], 3, 1),
                  "00" + std::to_string(101 + c.perPage));
    }
}

// Each song row must be at least 1.3 times the largest point size in use. A row with no height
// reads as 0 and fails.
TEST_F(BookTest, SongRowsAreHighEnoughForTheirType) {
    // Every song row of a page holds a line of its largest type (the page is printed scaled to
    // the paper).
    struct Case {
        BookTemplate kind;
        int perPage, lead, normal, rowStyle;
        int firstRow, lastRow;
    };
    for (const Case c : {Case{BookTemplate::Songs, 50, 24, 20, 0, 3, 27},
                         Case{BookTemplate::Songs, 70, 14, 28, 0, 3, 37},
                         Case{BookTemplate::Songs, 52, 28, 14, 0, 3, 28},
                         Case{BookTemplate::Singers, 50, 28, 14, 0, 2, 37},
                         Case{BookTemplate::Singers, 50, 14, 14, 1, 2, 28}}) {
        settings.songReportSongNumPerPage = c.perPage;
        settings.songReportLeadFontSize = settings.singerReportLeadFontSize = c.lead;
        settings.songReportNormalFontSize = settings.singerReportNormalFontSize = c.normal;
        settings.singerOutputRowStyle = c.rowStyle;
        OpenBook book = Open(c.kind);
        // The singer headings are set in up to 24 points.
        const double largest =
            std::max({c.lead, c.normal, c.kind == BookTemplate::Singers ? 24 : 0});
        // firstRow..lastRow covers the song rows of each layout. For example, the 70-song page
        // uses rows 3..37, which is 35 rows per block.
        for (int row = c.firstRow; row <= c.lastRow; ++row)
            EXPECT_GE(book.workbook.RowHeight(book.page, row).value_or(0), largest * 1.3)
                << c.perPage << " row " << row;
    }
}

// 101 class-1 songs make pages of 50, 50 and 1. The single class-2 song opens 台語-1. The 26 English
// songs (class 4, 9 words, 0 strokes) fill 25 on 英語-1, where row 27 holds 00324, and one on 英語-2.
TEST_F(BookTest, ClassesNumberTheirOwnPagesAndEnglishPagesHoldTwentyFive) {
    AddMany(101);  // 國語-1..3
    AddMany(1, "2");
    for (int i = 0; i < 26; ++i) {
        char number[8];
        std::snprintf(number, sizeof number, "%05d", 300 + i);
        Add({number, "yesterday", "Beatles  Lennon", "4", "9", "0", "4"});
    }
    OpenBook book = SongBook();
    std::vector<std::string> names = Names(book);
    // Only the six generated pages are compared; the template sheets that follow are cut off.
    names.resize(6);
    EXPECT_EQ(names, (std::vector<std::string>{"國語-1", "國語-2", "國語-3", "台語-1", "英語-1",
                                               "英語-2"}));
    EXPECT_EQ(Cell(book, "台語-1", 1, 3), "台語");
    // English pages: one block, the word count and initial in the header, singers in F as
    // stored.
    EXPECT_EQ(Cell(book, "英語-1", 1, 1), "9");
    EXPECT_EQ(Cell(book, "英語-1", 1, 6), "y");
    EXPECT_EQ(Cell(book, "英語-1", 27, 1), "00324");
    EXPECT_EQ(Cell(book, "英語-1", 3, 2), "yesterday");
    EXPECT_EQ(Cell(book, "英語-1", 3, 6), "Beatles  Lennon");
    EXPECT_EQ(Cell(book, "英語-1", 3, 4), "");
    EXPECT_EQ(Cell(book, "英語-2", 3, 1), "00325");
}

// Class 1 has word counts 2, 2 and 3, and class 5 has 2 and 3. A continue flag that is off starts
// a new page when the word count changes within that class.
TEST_F(BookTest, NameLengthBreaksPagesOnlyWhenTheClassDoesNotContinue) {
    for (const char* words : {"2", "2", "3"}) AddMany(1, "1", words);
    for (const char* words : {"2", "3"}) AddMany(1, "5", words);
    auto pages = [&](bool main, bool other) {
        SongBookOptions o;
        o.mainLanguageContinue = main;
        o.otherReportContinue = other;
        OpenBook book = SongBook(o);
        std::vector<std::string> names = Names(book);
        names.resize(book.pages.size());
        return names;
    };
    EXPECT_EQ(pages(true, true), (std::vector<std::string>{"國語-1", "其他-1"}));
    EXPECT_EQ(pages(false, true), (std::vector<std::string>{"國語-1", "國語-2", "其他-1"}));
    EXPECT_EQ(pages(true, false), (std::vector<std::string>{"國語-1", "其他-1", "其他-2"}));
    // The braces fill SongBookOptions' members in declaration order. Here the main language
    // breaks, so the three-word song 00103 opens 國語-2 with the header 三.
    OpenBook book = SongBook({false, false, true, false});
    EXPECT_EQ(Cell(book, "國語-2", 1, 5), "三");
    EXPECT_EQ(Cell(book, "國語-2", 3, 1), "00103");
}

// Colours are stored with red in the low byte, so 0x0000FF becomes "#ff0000". Song 1's singer is
// class 2 and takes the female colour; song 2's class-6 singer stays black.
TEST_F(BookTest, CellsLookAsTheSettingsSay) {
    settings.singerFemaleColor = 0x0000FF;  // red
    settings.songReportLeadFontSize = 28;
    settings.songReportNormalFontSize = 16;
    settings.songReportSongNumPerPage = 56;
    Add({"00101", "月亮代表我的心", "鄧麗君", "1", "7", "4", "2", "1ab"});
    Add({"00102", "朋友", "周華健  齊豫", "1", "7", "8", "6", ""});
    Add({"00103", "X", "A", "1", "7", "0", "5", "zz"});
    SongBookOptions options;
    options.withPhonetic = true;
    OpenBook book = SongBook(options);
    Workbook& wb = book.workbook;
    // The first page's header shows the first song's strokes, so 4 gives "4劃".
    Workbook::Sheet* page = book.pages.at(0);
    // The name: its first character in the lead size, the others in the normal size.
    EXPECT_EQ(wb.LookOf(page, 3, 2).characterSizes,
              (std::vector<double>{28, 16, 16, 16, 16, 16, 16}));
    EXPECT_EQ(wb.LookOf(page, 5, 2).characterSizes, (std::vector<double>{28}));
    // The singer's colour by class; a wrapped singer cell takes size 9 on a 56-song page.
    EXPECT_EQ(wb.LookOf(page, 3, 3).fontColour, "#ff0000");
    EXPECT_EQ(wb.LookOf(page, 4, 3).fontColour, "#000000");
    EXPECT_EQ(wb.CellText(page, 4, 3), "周華健\n齊豫");
    EXPECT_EQ(wb.LookOf(page, 4, 3).fontSize, 9);
    EXPECT_NE(wb.LookOf(page, 3, 3).fontSize, 9);
    // The phonetic label under the number, in size 11.
    EXPECT_EQ(wb.CellText(page, 3, 1), "00101\nㄅㄎㄏ");
    EXPECT_EQ(wb.LookOf(page, 3, 1).fontSize, 11);
    EXPECT_EQ(wb.CellText(page, 4, 1), "00102");  // no code, no label
    EXPECT_EQ(wb.CellText(page, 1, 1), "4劃");
    // The template's borders stay under the new looks.
    EXPECT_TRUE(wb.LookOf(page, 3, 3).border);
}

// Four class-6 names starting あ, あ, い and う give the header run "あいう" in column 5.
TEST_F(BookTest, JapanesePagesShowTheKanaRun) {
    for (const char* name : {"あい", "あお", "いえ", "うた"}) Add({"00101", name, "x", "6"});
    OpenBook book = SongBook();
    EXPECT_EQ(Cell(book, "日語-1", 1, 5), "あいう");
    EXPECT_EQ(Cell(book, "日語-1", 1, 3), "日語");
}

// Only a song whose new mark is "*" passes, so 00102 is the page's one song.
TEST_F(BookTest, NewOnlyPassesOverSongsThatAreNotNew) {
    Add({"00101", "甲", "a", "1", "1", "5", "1", "", ""});
    Add({"00102", "乙", "a", "1", "1", "5", "1", "", "*"});
    SongBookOptions options;
    options.newOnly = true;
    OpenBook book = SongBook(options);
    ASSERT_EQ(book.pages.size(), 1u);
    EXPECT_EQ(book.workbook.CellText(book.pages[0], 3, 1), "00102");
    EXPECT_EQ(book.workbook.CellText(book.pages[0], 4, 1), "");
}

// With no songs, the six template sheets stay and no page is made.
TEST_F(BookTest, AnEmptyListMakesNoPage) {
    OpenBook book = SongBook();
    EXPECT_EQ(book.workbook.SheetCount(), 6);
    EXPECT_TRUE(book.pages.empty());
}

// Binding fails when a sheet the settings need is missing from the template. Row style 1 for
// singers needs sheets the song template lacks, while 60 songs per page finds 中文格式60.
TEST_F(BookTest, MissingTemplateSheetsAreRefused) {
    auto text = ReadFile(TemplateSource("歌簿格式.fods"));
    ASSERT_TRUE(text);
    // The song template has no enlarged singer sheet nor a surname sheet.
    settings.singerOutputRowStyle = 1;
    EXPECT_FALSE(BindBookSheets(*Workbook::Parse(*text), BookTemplate::Singers, settings));
    settings.songReportSongNumPerPage = 60;
    EXPECT_TRUE(BindBookSheets(*Workbook::Parse(*text), BookTemplate::Songs, settings));
}

// ---- Singer books ----

TEST_F(BookTest, SingerHeadingsAndSongsFillTheBlocks) {
    // 0xFF0000 becomes "#0000ff", blue. A singer heading takes row 2, with the stroke label in
    // column 1 and the name in column 2. The singer's songs follow below, with numbers in column 1
    // and names in column 2.
    settings.singerMaleColor = 0xFF0000;  // blue
    Add({"00101", "吻別", "張學友", "1", "2", "7", "1"});
    Add({"00102", "情書", "張學友", "1", "2", "11", "1"});
    Add({"00103", "朋友", "周華健  齊豫", "1", "2", "8", "6"});
    // The surnames go in as Big5; the index lists them by stroke count, labelling each count's
    // first surname only.
    OpenBook book = SingerBook(true, {B("周"), B("張")});
    EXPECT_EQ(Names(book),
              (std::vector<std::string>{"第1頁", "歌手姓氏筆劃表-1", "中文格式", "中文格式放大",
                                        "英文格式", "歌手姓氏筆劃格式"}));
    EXPECT_EQ(Cell(book, "第1頁", 1, 4), "歌星歌簿");
    EXPECT_EQ(Cell(book, "第1頁", 2, 1), "11劃");
    EXPECT_EQ(Cell(book, "第1頁", 2, 2), "張學友");
    EXPECT_EQ(Cell(book, "第1頁", 3, 1), "00101");
    EXPECT_EQ(Cell(book, "第1頁", 4, 2), "情書");
    EXPECT_EQ(Cell(book, "第1頁", 5, 2), "周華健/齊豫");
    EXPECT_EQ(Cell(book, "第1頁", 6, 1), "00103");
    Workbook& wb = book.workbook;
    Workbook::Sheet* page = book.pages[0];
    const Workbook::CellLook heading = wb.LookOf(page, 2, 2);
    EXPECT_EQ(heading.background, "#c0c0c0");
    EXPECT_TRUE(heading.bold);
    EXPECT_EQ(heading.fontSize, 20);
    EXPECT_EQ(heading.fontColour, "#0000ff");
    EXPECT_EQ(wb.LookOf(page, 2, 1).fontSize, 16);
    EXPECT_EQ(wb.LookOf(page, 2, 1).border, "0.5pt solid #000000");
    EXPECT_EQ(wb.LookOf(page, 3, 2).characterSizes, (std::vector<double>{18, 14}));
    // The surname index: each stroke count's first surname is labelled and grey.
    EXPECT_EQ(Cell(book, "歌手姓氏筆劃表-1", 2, 1), "8劃");
    EXPECT_EQ(Cell(book, "歌手姓氏筆劃表-1", 2, 2), "周");
    EXPECT_EQ(Cell(book, "歌手姓氏筆劃表-1", 3, 1), "11劃");
    EXPECT_EQ(wb.LookOf(book.pages[1], 3, 2).background, "#c0c0c0");
}

// Background setting 1 replaces the grey fill with a 2.5pt frame. Row style 1 moves the title to
// column 1 and sets the heading in 24pt with an 18pt label.
TEST_F(BookTest, FrameStyleAndEnlargedLayout) {
    settings.singerNameBackground = 1;
    settings.singerOutputRowStyle = 1;
    Add({"00101", "吻別", "張學友", "1", "2", "7", "1"});
    OpenBook book = SingerBook(true);
    EXPECT_EQ(Cell(book, "第1頁", 1, 1), "歌星歌簿");
    const Workbook::CellLook heading = book.workbook.LookOf(book.pages[0], 2, 2);
    EXPECT_FALSE(heading.background);
    EXPECT_EQ(heading.border, "2.5pt solid #000000");
    EXPECT_EQ(heading.fontSize, 24);
    EXPECT_EQ(book.workbook.LookOf(book.pages[0], 2, 1).fontSize, 18);
}

// The capacity is blocks times rows: 4×36 in style 0 and 3×27 in style 1. A heading plus
// capacity-2 songs fill capacity-1 slots, so 乙's heading lands in the last slot: row 37, column 11
// in style 0. Its songs then start page 2 at row 2 with no repeated heading.
TEST_F(BookTest, AHeadingInTheLastSlotCarriesItsSongToTheNextPage) {
    struct Case {
        int style, capacity, rowsPerBlock;
    };
    for (const Case c : {Case{0, 144, 36}, Case{1, 81, 27}}) {
        songs = SongTable();
        settings.singerOutputRowStyle = c.style;
        // One singer of capacity - 2 songs fills slots 0..capacity-2; the next singer's
        // heading takes the last slot.
        for (int i = 0; i < c.capacity - 2; ++i) Add({"00101", "歌", "甲", "1", "1", "5"});
        Add({"00999", "歌", "乙", "1", "1", "5"});
        Add({"01000", "歌", "乙", "1", "1", "5"});
        OpenBook book = SingerBook(true);
        ASSERT_EQ(book.pages.size(), 2u) << c.style;
        const int lastColumn = c.style == 0 ? 11 : 8;
        EXPECT_EQ(book.workbook.CellText(book.pages[0], c.rowsPerBlock + 1, lastColumn), "乙")
            << c.style;
        EXPECT_EQ(book.workbook.CellText(book.pages[1], 2, 1), "00999") << c.style;
        EXPECT_EQ(book.workbook.CellText(book.pages[1], 3, 1), "01000") << c.style;
    }
}

// 甲's heading and 142 songs take slots 0..142, and 乙's heading takes slot 143 with its only song.
// That song still opens page 2, and page 1 has nothing past the fourth block.
TEST_F(BookTest, AHeadingInTheLastSlotOfTheLastSongStillGetsItsSongOnAPage) {
    for (int i = 0; i < 142; ++i) Add({"00101", "歌", "甲", "1", "1", "5"});
    Add({"00999", "歌", "乙", "1", "1", "5"});
    OpenBook book = SingerBook(true);
    ASSERT_EQ(book.pages.size(), 2u);
    EXPECT_EQ(book.workbook.CellText(book.pages[1], 2, 1), "00999");
    EXPECT_EQ(book.workbook.CellText(book.pages[0], 2, 13), "");
}

// Without continuation each singer opens a new page, named 第N頁 by its position.
TEST_F(BookTest, EverySingerOnItsOwnPageWithoutContinuation) {
    Add({"00101", "吻別", "張學友", "1", "2", "7", "1"});
    Add({"00102", "情書", "張學友", "1", "2", "11", "1"});
    Add({"00103", "朋友", "周華健", "1", "2", "8", "1"});
    OpenBook book = SingerBook(false);
    ASSERT_EQ(book.pages.size(), 2u);
    EXPECT_EQ(book.workbook.CellText(book.pages[0], 4, 1), "00102");
    EXPECT_EQ(book.workbook.CellText(book.pages[1], 2, 2), "周華健");
    EXPECT_EQ(book.workbook.SheetName(book.pages[1]), "第2頁");
}

// Class 1 and class 3 each open a page titled with their language. 張學友's class-3 song continues at
// row 2 of that page, with no new heading.
TEST_F(BookTest, ByLanguageEachClassStartsATitledPage) {
    settings.isSingerClassifiedByLanguage = true;
    Add({"00101", "吻別", "張學友", "1", "2", "7", "1"});
    Add({"00102", "情書", "張學友", "3", "2", "11", "1"});
    OpenBook book = SingerBook(true);
    ASSERT_EQ(book.pages.size(), 2u);
    EXPECT_EQ(book.workbook.CellText(book.pages[0], 1, 4), "歌星歌簿(國語)");
    EXPECT_EQ(book.workbook.CellText(book.pages[1], 1, 4), "歌星歌簿(粵語)");
    // The same singer goes on without a second heading.
    EXPECT_EQ(book.workbook.CellText(book.pages[1], 2, 1), "00102");
}

// Codes are walked upward from 0xA440, keeping only trail bytes in 0x40..0x7E or 0xA1..0xFE, until
// 109 two-byte characters are collected.
TEST_F(BookTest, SurnameIndexRunsOverPagesOf108) {
    // 109 characters of Big5's first level, which runs in stroke order.
    std::vector<std::string> surnames;
    for (unsigned code = 0xA440; surnames.size() < 109; ++code) {
        const unsigned trail = code & 0xFF;
        if (trail > 0x7E && trail < 0xA1) continue;
        if (trail > 0xFE || trail < 0x40) continue;
        surnames.push_back(std::string{static_cast<char>(code >> 8), static_cast<char>(trail)});
    }
    // An index page holds 108 surnames, 4 blocks of rows 2..28. surnames[107] ends page 1 at row
    // 28, column 11, and the 109th opens page 2 with its own stroke label.
    OpenBook book = SingerBook(true, surnames);
    ASSERT_EQ(book.pages.size(), 2u);
    EXPECT_EQ(book.workbook.SheetName(book.pages[1]), "歌手姓氏筆劃表-2");
    EXPECT_EQ(book.workbook.CellText(book.pages[0], 28, 11), U(surnames[107]));
    // The first slot of every index page carries the label.
    EXPECT_EQ(book.workbook.CellText(book.pages[1], 2, 1),
              std::to_string(StrokeCount(surnames[108])) + "劃");
    EXPECT_EQ(book.workbook.CellText(book.pages[1], 2, 2), U(surnames[108]));
}

// Keys are appended in turn. The list keeps each first character once (王 twice gives 王 once),
// drops the Latin "abc", and orders the rest by strokes: 一, 王, 周, 張.
TEST(BookSurnames, FirstCharactersByStrokesOnce) {
    LocaleCollator collator;
    SingerTable singers;
    for (const char* name : {"王傑", "abc", "王菲", "周杰倫", "一", "張學友"}) {
        SingerEntry e;
        e.key = B(name);
        singers.Insert(singers.size(), std::move(e));
    }
    std::vector<std::string> got;
    for (const std::string& s : BuildSurnameList(singers, collator)) got.push_back(U(s));
    EXPECT_EQ(got, (std::vector<std::string>{"一", "王", "周", "張"}));
}

}  // namespace
}  // namespace songdisk

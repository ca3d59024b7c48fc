// The commands of the menu 歌簿 on a library: what they tell the operator, which songs they
// take, and how a conversion that fails or hangs leaves the older book. The converter is a
// small stand-in script that copies the flat text it is given, so the written "workbook" can be
// read back directly; the real converter is the end-to-end test's.
#include "app/core/songbook_commands.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "app/core/library.h"
#include "catalogue/settings.h"
#include "list_fixture.h"
#include "platform/files.h"
#include "platform/workbook.h"
#include "test_support.h"
#include "text/codec.h"

namespace songdisk {
namespace {

namespace fs = std::filesystem;
using K = ScriptedPrompts::Kind;

std::string B(const char* utf8) {
    return Big5Literal(utf8);
}

// A stand-in for soffice: "copy" writes OUTDIR/STEM.EXT as a copy of the input, "fail" exits
// with 1, "hang" never ends.
fs::path FakeOffice(const fs::path& dir, const std::string& mode) {
    const fs::path script = dir / ("office-" + mode);
    std::string body = "#!/bin/sh\n";
    if (mode == "fail") body += "echo 'Error: source file could not be loaded' >&2\nexit 1\n";
    if (mode == "hang") body += "exec sleep 30\n";
    if (mode == "copy")
        body +=
            "out=; fmt=; in=\n"
            "while [ $# -gt 0 ]; do\n"
            "  case \"$1\" in --outdir) out=\"$2\"; shift;; --convert-to) fmt=\"${2%%:*}\"; "
            "shift;;\n"
            "  -*) ;; *) in=\"$1\";; esac; shift\n"
            "done\n"
            "name=$(basename \"$in\"); cp \"$in\" \"$out/${name%.*}.$fmt\"\n";
    test::WriteBytes(script, body);
    ::chmod(script.c_str(), 0755);
    return script;
}

class SongbookCommand : public ::testing::Test {
protected:
    void SetUp() override {
        // The templates: their flat sources under the names of the .xls files.
        for (const char* name : {"歌簿格式", "歌手歌簿格式"})
            fs::copy_file(fs::path(SONGDISK_DATA_DIR) / ".." / "tools" / "book_templates" /
                              (std::string(name) + ".fods"),
                          templates.path() / (std::string(name) + ".xls"));
        tools.office = FakeOffice(bin.path(), "copy");
        tools.templateDir = templates.path();
        tools.timeout = std::chrono::seconds(20);
    }
    void AddSong(const char* number, const char* name, const char* singer, char songClass = '1') {
        SongRecord r = test::Song(number, B(name), B(singer), '1', songClass);
        r[NameWords] = "2";
        r[Strokes] = "5";
        t.Add(r);
    }
    Outcome Make(BookKind kind, std::string first = {}, std::string last = {}, bool pdf = false) {
        BookRequest request;
        request.kind = kind;
        request.rangeStart = std::move(first);
        request.rangeEnd = std::move(last);
        request.pdf = pdf;
        return MakeBook(t.lib(), tools, request);
    }
    // The written book (flat text, from the stand-in converter).
    std::optional<Workbook> Book(const char* file) {
        const auto text = ReadFile(t.root() / file);
        return text ? Workbook::Parse(*text) : std::nullopt;
    }
    std::vector<std::string> SheetsOf(const char* file) {
        std::vector<std::string> names;
        if (auto wb = Book(file))
            for (int i = 1; i <= wb->SheetCount(); ++i)
                names.push_back(wb->SheetName(wb->SheetAt(i)));
        return names;
    }
    std::string FirstNumber(const char* file) {
        auto wb = Book(file);
        return wb ? wb->CellText(wb->SheetAt(1), 3, 1) : "<no book>";
    }
    std::vector<std::string> Texts(K kind) { return t.prompts().TextsOf(kind); }

    test::ListLibrary t;
    test::TempDir bin, templates;
    BookTools tools;
};

TEST_F(SongbookCommand, WithoutTheConverterNothingIsWritten) {
    tools.office.reset();
    const Outcome o = Make(BookKind::All);
    EXPECT_EQ(o.status, Status::Refused);
    EXPECT_EQ(Texts(K::Error),
              std::vector<std::string>{
                  B("您必須先安裝LibreOffice(套件 libreoffice-calc-nogui)才能輸出歌簿.")});
    EXPECT_FALSE(fs::exists(t.root() / B("總歌簿.xls")));
}

TEST_F(SongbookCommand, MissingTemplateOrSheetIsReported) {
    tools.templateDir = bin.path();
    EXPECT_EQ(Make(BookKind::All).status, Status::Refused);
    EXPECT_EQ(Texts(K::Error),
              std::vector<std::string>{PathText(t.root() / "歌簿格式.xls") + B("不存在")});

    // The library's own template comes first; this one lacks the sheet for 60 songs a page.
    test::WriteBytes(t.root() / "歌簿格式.xls", test::ReadBytes(templates / "歌手歌簿格式.xls"));
    t.lib().settings().songReportSongNumPerPage = 60;
    EXPECT_EQ(Make(BookKind::All).status, Status::Refused);
    EXPECT_EQ(Texts(K::Error).back(), B("歌簿格式檔之工作表名稱有錯或不存在."));
    EXPECT_FALSE(fs::exists(t.root() / "總歌簿.xls"));
}

TEST_F(SongbookCommand, AnEmptySelectionStillEndsAsDone) {
    AddSong("00101", "月亮", "張三");
    const Outcome o = Make(BookKind::Popular);
    EXPECT_TRUE(o);
    EXPECT_EQ(t.prompts().entries,
              (std::vector<ScriptedPrompts::Entry>{{K::Wait, B("歌簿排序中, 請稍候 ...")},
                                                   {K::WaitClosed, {}},
                                                   {K::Wait, B("歌簿輸出中, 請稍候 ...")},
                                                   {K::WaitClosed, {}},
                                                   {K::Info, B("歌簿產生完成")}}));
    // The book holds the template's sheets only.
    EXPECT_EQ(SheetsOf("流行歌簿.xls"),
              (std::vector<std::string>{"中文格式", "中文格式52", "中文格式56", "中文格式60",
                                        "中文格式70", "英文格式"}));
}

TEST_F(SongbookCommand, SelectionsTakeTheirMarksAndLeaveSpeciallyDeletedSongsOut) {
    AddSong("00101", "月亮", "張三");
    AddSong("00102", "太陽", "李四");
    AddSong("00103", "星星", "王五");
    t.Update("00102", PopularMark, "*");
    t.Update("00103", SpecialDelMark, "X");
    ASSERT_TRUE(Make(BookKind::Popular));
    EXPECT_EQ(FirstNumber("流行歌簿.xls"), "00102");
    ASSERT_TRUE(Make(BookKind::All));
    auto all = Book("總歌簿.xls");
    ASSERT_TRUE(all);
    std::vector<std::string> numbers;
    for (int r = 3; r <= 5; ++r) numbers.push_back(all->CellText(all->SheetAt(1), r, 1));
    EXPECT_EQ(std::count(numbers.begin(), numbers.end(), "00103"), 0);
    t.lib().settings().isOutputSpecialDeleteSong = true;
    ASSERT_TRUE(Make(BookKind::All));
    all = Book("總歌簿.xls");
    numbers.clear();
    for (int r = 3; r <= 5; ++r) numbers.push_back(all->CellText(all->SheetAt(1), r, 1));
    EXPECT_EQ(std::count(numbers.begin(), numbers.end(), "00103"), 1);
}

TEST_F(SongbookCommand, SingerBookTakesTheSelectedSongsWhenThereAreAny) {
    AddSong("00101", "月亮", "張三");
    AddSong("00102", "太陽", "李四");
    ASSERT_TRUE(Make(BookKind::Singer));
    EXPECT_EQ(SheetsOf("歌手歌簿.xls").at(0), "第1頁");
    auto book = Book("歌手歌簿.xls");
    EXPECT_EQ(book->CellText(book->SheetAt(1), 3, 1), "00102");  // 李 (7) before 張 (11)
    t.Update("00101", SelectMark, "*");
    ASSERT_TRUE(Make(BookKind::Singer));
    book = Book("歌手歌簿.xls");
    EXPECT_EQ(book->CellText(book->SheetAt(1), 2, 2), "張三　");
    EXPECT_EQ(book->CellText(book->SheetAt(1), 3, 1), "00101");
    EXPECT_EQ(book->CellText(book->SheetAt(1), 4, 1), "");
    // The surname index lists every singer of the library.
    EXPECT_EQ(book->CellText(book->FindSheet("歌手姓氏筆劃表-1"), 3, 2), "張");
}

TEST_F(SongbookCommand, RangeBookStartsAtTheNextSongAndRefusesEmptyRanges) {
    AddSong("00120", "月亮", "張三");
    AddSong("00125", "太陽", "李四");
    t.Update("00125", SpecialDelMark, "X");  // the range book includes it
    ASSERT_TRUE(Make(BookKind::Range, "123", "99999"));
    EXPECT_EQ(FirstNumber("範圍歌簿.xls"), "00125");

    EXPECT_EQ(Make(BookKind::Range, "126", "200").status, Status::Refused);
    EXPECT_EQ(Make(BookKind::Range, "1", "119").status, Status::Refused);
    EXPECT_EQ(Texts(K::Warning),
              (std::vector<std::string>{B("範圍內無資料!"), B("範圍內無資料!")}));
    // A range between two songs: the start moves past the end, and the book has no pages.
    ASSERT_TRUE(Make(BookKind::Range, "121", "124"));
    EXPECT_EQ(SheetsOf("範圍歌簿.xls").size(), 6u);
    // The dialog's own check.
    EXPECT_EQ(Make(BookKind::Range, "", "120").status, Status::Refused);
    EXPECT_EQ(Texts(K::Error).size(), 1u);
}

TEST_F(SongbookCommand, PdfHoldsThePagesOnly) {
    AddSong("00101", "月亮", "張三");
    ASSERT_TRUE(Make(BookKind::All, {}, {}, true));
    EXPECT_EQ(SheetsOf("總歌簿.pdf"), (std::vector<std::string>{"國語-1"}));
    EXPECT_EQ(SheetsOf("總歌簿.xls").size(), 7u);
    // A book without pages has no PDF; an older one goes.
    ASSERT_TRUE(Make(BookKind::Popular, {}, {}, true));
    test::WriteBytes(t.root() / "流行歌簿.pdf", "old");
    ASSERT_TRUE(Make(BookKind::Popular, {}, {}, true));
    EXPECT_FALSE(fs::exists(t.root() / "流行歌簿.pdf"));
}

TEST_F(SongbookCommand, AStoppedBookWritesNothing) {
    AddSong("00101", "月亮", "張三");
    test::WriteBytes(t.root() / "總歌簿.xls", "older book");
    t.prompts().cancelled = true;
    const Outcome o = Make(BookKind::All);
    EXPECT_EQ(o.status, Status::Refused);
    EXPECT_EQ(t.prompts().entries.back(),
              (ScriptedPrompts::Entry{K::Info, B("歌簿輸出已停止, 沒有寫入檔案")}));
    EXPECT_EQ(Texts(K::Info).size(), 1u);
    EXPECT_EQ(test::ReadBytes(t.root() / "總歌簿.xls"), "older book");
}

TEST_F(SongbookCommand, FailedOrHungConversionLeavesTheOlderBook) {
    AddSong("00101", "月亮", "張三");
    test::WriteBytes(t.root() / "總歌簿.xls", "older book");
    tools.office = FakeOffice(bin.path(), "fail");
    // The template is flat text already, so the converter runs only to save.
    Outcome o = Make(BookKind::All);
    EXPECT_EQ(o.status, Status::Failed);
    EXPECT_TRUE(Texts(K::Info).empty());  // never "done" before the failure
    ASSERT_EQ(Texts(K::Error).size(), 1u);
    EXPECT_EQ(Texts(K::Error)[0],
              B("歌簿未能存檔: ") + PathText(t.root() / "總歌簿.xls") +
                  "\nthe converter failed (exit 1): Error: source file could not be loaded");
    EXPECT_EQ(test::ReadBytes(t.root() / "總歌簿.xls"), "older book");

    tools.office = FakeOffice(bin.path(), "hang");
    tools.timeout = std::chrono::milliseconds(300);
    o = Make(BookKind::All);
    EXPECT_EQ(o.status, Status::Failed);
    EXPECT_NE(Texts(K::Error).back().find("did not finish within"), std::string::npos);
    EXPECT_EQ(test::ReadBytes(t.root() / "總歌簿.xls"), "older book");
    // No temporary file is left beside it.
    for (const auto& e : fs::directory_iterator(t.root()))
        EXPECT_EQ(e.path().filename().string().rfind(".songdisk-tmp.", 0), std::string::npos)
            << e.path();
}

}  // namespace
}  // namespace songdisk

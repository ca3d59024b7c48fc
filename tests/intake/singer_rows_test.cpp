/*
 * Tests the singer database file singer.bin and the singer page's edits of its rows. SingerRowsOf
 * parses file bytes into rows, and WriteSingerRows rewrites the singer lines ahead of the
 * separator line. The page functions (add, delete, rename, cell changes, search, learn, import)
 * change a vector of rows and hand the whole vector to a writer callback. The fixture's writer
 * records every call and can be made to fail. Prompts are scripted: answers to questions are
 * queued beforehand, and every message shown is recorded so the tests can compare exact texts and
 * order.
 */
#include "intake/singer_rows.h"

#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

#include "catalogue/record.h"
#include "catalogue/song_table.h"
#include "platform/prompts.h"
#include "scripted_prompts.h"
#include "test_files.h"
#include "text/codec.h"

namespace songdisk {
namespace {

using Kind = ScriptedPrompts::Kind;

// The separator line: 33 '#' characters ending the singer lines; everything after it is not singer
// data.
const std::string kSeparator(33, '#');

// Rows hold Big5 text, so the UTF-8 test literals are converted first.
SingerRow Row(const std::string& name, const std::string& language, const std::string& cls) {
    return SingerRow{Big5Literal(name), Big5Literal(language), Big5Literal(cls)};
}

ScriptedPrompts::Entry Said(Kind kind, const std::string& utf8) {
    return {kind, Big5Literal(utf8)};
}

TEST(SingerRows, ReadsTheSingerLinesWithTheirNames) {
    // Each line is a name in a 30-byte field followed by two numbers that read as language and
    // class, and any text after them is ignored. A blank line gives no row. Numbers that do not
    // map (x 9) give empty fields. A line too short for the numbers keeps its text as the name.
    // Reading stops at the separator, so Later is never read.
    const std::string data =
        Big5Literal("張三") + std::string(26, ' ') + "2 0\r\n" + "Band" + std::string(26, ' ') +
        "5 4 ignored\r\n" + "   \r\n" +                           // blank: no row
        Big5Literal("李四") + std::string(26, ' ') + "x 9\r\n" +  // no names
        "short\r\n" + kSeparator + "\r\n" + "Later" + std::string(25, ' ') + "1 1\r\n";
    EXPECT_EQ(
        SingerRowsOf(data),
        (std::vector<SingerRow>{Row("張三", "台語", "女歌手"), Row("Band", "其他", "雙人對唱"),
                                Row("李四", "", ""), Row("short", "", "")}));
}

TEST(SingerRows, WritingReplacesTheSingerLinesAndKeepsTheRestByteForByte) {
    test::TempDir dir;
    const std::string rest = kSeparator + "\r\n117064164\r\n106065164\n  odd line \r056161164";
    // The old singer line is replaced; everything from the separator on must come back unchanged,
    // including bare LF and CR bytes.
    test::WriteBytes(dir / "singer.bin", "Old" + std::string(27, ' ') + "1 1\r\n" + rest);
    const std::string song = Big5Literal("歌");
    // The name is one byte over the 30-byte field, and its last character is double-byte.
    std::string longName = "a";
    for (int i = 0; i < 15; ++i) longName += song;  // 31 bytes

    ScriptedPrompts prompts;
    // Names are trimmed of ASCII and full-width spaces before padding. A language or class that
    // does not map is written as 1 for the language and 0 for the class.
    ASSERT_TRUE(WriteSingerRows(dir.path(),
                                {Row("張三", "台語", "女歌手"), Row("  李四　", "其他", "雙人對唱"),
                                 SingerRow{longName, "?", ""}, Row("Band", "兒歌", "其他")},
                                prompts));
    std::string cut = "a";
    for (int i = 0; i < 14; ++i) cut += song;
    cut += ' ';  // the lead byte of the 15th character, cut from its trail byte
    const std::string expected = Big5Literal("張三") + std::string(26, ' ') + "2 0\r\n" +
                                 Big5Literal("李四") + std::string(26, ' ') + "5 4\r\n" + cut +
                                 "1 0\r\n" + "Band" + std::string(26, ' ') + "9 5\r\n" + rest;
    EXPECT_EQ(test::ReadBytes(dir / "singer.bin"), expected);
    // A successful write shows no prompt.
    EXPECT_TRUE(prompts.entries.empty());
}

// Without a separator, nothing follows the rows. The 2-byte name is padded with 28 spaces to fill
// the 30-byte field.
TEST(SingerRows, WritingAFileWithoutSeparatorWritesNone) {
    test::TempDir dir;
    test::WriteBytes(dir / "singer.bin", "Old" + std::string(27, ' ') + "1 1\r\n");
    ScriptedPrompts prompts;
    ASSERT_TRUE(WriteSingerRows(dir.path(), {Row("甲", "國語", "男歌手")}, prompts));
    EXPECT_EQ(test::ReadBytes(dir / "singer.bin"),
              Big5Literal("甲") + std::string(28, ' ') + "1 1\r\n");
}

// Reading and writing each report the missing file once. Writing does not create the file.
TEST(SingerRows, MissingFileIsAnErrorAndNothingIsWritten) {
    test::TempDir dir;
    ScriptedPrompts prompts;
    EXPECT_FALSE(ReadSingerRows(dir.path(), prompts));
    EXPECT_FALSE(WriteSingerRows(dir.path(), {Row("甲", "國語", "男歌手")}, prompts));
    EXPECT_FALSE(std::filesystem::exists(dir / "singer.bin"));
    const auto missing = Said(Kind::Error, "找不到singer.bin");
    EXPECT_EQ(prompts.entries, (std::vector<ScriptedPrompts::Entry>{missing, missing}));
}

// The writer stub appends each row list it receives to writes and returns writeSucceeds. Tests can
// then check how often the page wrote and with which rows.
class SingerPageTest : public testing::Test {
protected:
    SingerRowsWriter write = [this](const std::vector<SingerRow>& r) {
        writes.push_back(r);
        return writeSucceeds;
    };
    std::vector<SingerRow> rows = {Row("甲", "國語", "男歌手"), Row("ABC", "英語", "團體歌手")};
    std::vector<std::vector<SingerRow>> writes;
    bool writeSucceeds = true;
    ScriptedPrompts prompts;
};

// A name of only ASCII and full-width spaces counts as empty. Each missing field gives its own
// single error, and nothing is added or written.
TEST_F(SingerPageTest, AddRefusesMissingFields) {
    struct Case {
        std::string name, language, cls, error;
    };
    const Case cases[] = {
        {" 　", "國語", "男歌手", "請輸入歌手/團體名稱"},
        {"乙", "", "男歌手", "請選取歌手主要的語言"},
        {"乙", "國語", "", "請選取歌手類別"},
    };
    for (const Case& c : cases) {
        prompts.entries.clear();
        AddSingerRow(rows, Big5Literal(c.name), Big5Literal(c.language), Big5Literal(c.cls),
                     prompts, write);
        EXPECT_EQ(prompts.entries, std::vector{Said(Kind::Error, c.error)});
    }
    EXPECT_EQ(rows.size(), 2u);
    EXPECT_TRUE(writes.empty());
}

// The name is trimmed and the row appended at the end. One write carries the whole list after the
// append, followed by an info message.
TEST_F(SingerPageTest, AddAppendsANewSinger) {
    AddSingerRow(rows, Big5Literal(" 乙 "), Big5Literal("台語"), Big5Literal("女歌手"), prompts,
                 write);
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[2], Row("乙", "台語", "女歌手"));
    EXPECT_EQ(writes, std::vector<std::vector<SingerRow>>{rows});
    EXPECT_EQ(prompts.entries, std::vector{Said(Kind::Info, "新增完成")});
}

// abc matches ABC ignoring letter case. With No, rows stay as they were and nothing is written.
// With Yes, the row is replaced in place, taking the new spelling. The question is asked both
// times.
TEST_F(SingerPageTest, AddOfAKnownNameReplacesItOnlyAfterYes) {
    const auto question =
        Said(Kind::Question, "歌手資料庫中已有此歌手, 新增動作將取代舊的資料. 確定要新增?");
    const auto before = rows;
    prompts.Answer(false);
    AddSingerRow(rows, "abc", Big5Literal("日語"), Big5Literal("外語歌手"), prompts, write);
    EXPECT_EQ(rows, before);
    EXPECT_TRUE(writes.empty());

    prompts.Answer(true);
    AddSingerRow(rows, "abc", Big5Literal("日語"), Big5Literal("外語歌手"), prompts, write);
    EXPECT_EQ(rows, (std::vector{before[0], Row("abc", "日語", "外語歌手")}));
    EXPECT_EQ(writes, std::vector<std::vector<SingerRow>>{rows});
    EXPECT_EQ(prompts.entries, (std::vector{question, question, Said(Kind::Info, "新增完成")}));
}

// Each of the four edits calls the writer once. When the write fails, the rows stay as they were
// and no failure message is recorded. Rename still returns true.
TEST_F(SingerPageTest, AFailedWriteChangesNoRow) {
    writeSucceeds = false;
    const auto before = rows;
    AddSingerRow(rows, "new", Big5Literal("國語"), Big5Literal("男歌手"), prompts, write);
    prompts.Answer(true);
    DeleteSingerRow(rows, 0, prompts, write);
    EXPECT_TRUE(RenameSingerRow(rows, 0, "other", prompts, write));
    SetSingerRowClass(rows, 0, Big5Literal("其他"), write);
    EXPECT_EQ(rows, before);
    EXPECT_EQ(writes.size(), 4u);
    EXPECT_EQ(prompts.entries,
              std::vector{Said(Kind::Question, "確定要從資料庫刪除歌手[甲]的資料?")});
}

// No selection and an index past the end give the same error without asking. A row is removed only
// after Yes.
TEST_F(SingerPageTest, DeleteAsksAboutTheSelectedRow) {
    DeleteSingerRow(rows, std::nullopt, prompts, write);
    DeleteSingerRow(rows, 5, prompts, write);
    prompts.Answer(false);
    DeleteSingerRow(rows, 0, prompts, write);
    EXPECT_EQ(rows.size(), 2u);
    prompts.Answer(true);
    DeleteSingerRow(rows, 0, prompts, write);
    EXPECT_EQ(rows, std::vector{Row("ABC", "英語", "團體歌手")});
    EXPECT_EQ(writes, std::vector<std::vector<SingerRow>>{rows});
    const auto none = Said(Kind::Error, "請選取欲刪除之歌手");
    const auto question = Said(Kind::Question, "確定要從資料庫刪除歌手[甲]的資料?");
    EXPECT_EQ(prompts.entries,
              (std::vector{none, none, question, question, Said(Kind::Info, "刪除完成")}));
}

// The keyword is trimmed and matched case-insensitively as a substring. The search starts after
// the selected row, or at row 0 with none, and wraps around, so the selected row is checked last.
// No match gives an info message and a blank keyword an error; both return nullopt.
TEST_F(SingerPageTest, SearchGoesOnAfterTheSelectedRowAndWrapsAround) {
    rows = {Row("Alpha", "", ""), Row("beta", "", ""), Row("ALPINE", "", ""), Row("g", "", "")};
    EXPECT_EQ(SearchSingerRows(rows, " alp ", std::nullopt, prompts), 0u);
    EXPECT_EQ(SearchSingerRows(rows, "alp", 0, prompts), 2u);
    EXPECT_EQ(SearchSingerRows(rows, "alp", 2, prompts), 0u);
    EXPECT_EQ(SearchSingerRows(rows, "BET", 1, prompts), 1u);  // the selected row comes last
    EXPECT_TRUE(prompts.entries.empty());
    EXPECT_EQ(SearchSingerRows(rows, "zzz", 1, prompts), std::nullopt);
    EXPECT_EQ(SearchSingerRows(rows, "  ", 1, prompts), std::nullopt);
    EXPECT_EQ(prompts.entries, (std::vector{Said(Kind::Info, "找不到相關歌手/團體"),
                                            Said(Kind::Error, "請輸入關鍵字")}));
}

// The unchanged check is exact: " ABC " trims to ABC, so it returns true without writing, as a
// blank name does. The taken check ignores letter case and includes the renamed row itself, so abc
// is refused.
TEST_F(SingerPageTest, RenameRefusesANameThatIsTakenEvenByTheSameRow) {
    EXPECT_FALSE(RenameSingerRow(rows, 1, "abc", prompts, write));  // letter case only
    EXPECT_FALSE(RenameSingerRow(rows, 1, Big5Literal("甲"), prompts, write));
    EXPECT_TRUE(RenameSingerRow(rows, 1, "  ", prompts, write));     // empty: no change
    EXPECT_TRUE(RenameSingerRow(rows, 1, " ABC ", prompts, write));  // unchanged
    EXPECT_TRUE(writes.empty());
    const auto taken = Said(Kind::Error, "已有相同的歌手/團體");
    EXPECT_EQ(prompts.entries, (std::vector{taken, taken}));

    EXPECT_TRUE(RenameSingerRow(rows, 1, " XYZ ", prompts, write));
    EXPECT_EQ(rows[1], Row("XYZ", "英語", "團體歌手"));
    EXPECT_EQ(writes, std::vector<std::vector<SingerRow>>{rows});
}

// Setting a cell to its current value, or a row index past the end, writes nothing. Each real
// change is stored and written once.
TEST_F(SingerPageTest, CellChoicesAreWrittenWhenTheyDiffer) {
    SetSingerRowLanguage(rows, 0, Big5Literal("國語"), write);
    SetSingerRowClass(rows, 0, Big5Literal("男歌手"), write);
    SetSingerRowClass(rows, 9, Big5Literal("其他"), write);
    EXPECT_TRUE(writes.empty());
    SetSingerRowLanguage(rows, 0, Big5Literal("客語"), write);
    SetSingerRowClass(rows, 1, Big5Literal("其他"), write);
    EXPECT_EQ(rows, (std::vector{Row("甲", "客語", "男歌手"), Row("ABC", "英語", "其他")}));
    EXPECT_EQ(writes.size(), 2u);
}

// A catalogue of songs, each a singer field, a singer class and a song class.
SongTable Songs(const std::vector<std::tuple<std::string, int, int>>& songs) {
    SongTable table;
    // The singer field is stored as Big5 and both classes as decimal text.
    for (const auto& [singer, singerClass, songClass] : songs) {
        SongRow row{};
        row[SingerName] = Big5Literal(singer);
        row[SingerClass] = std::to_string(singerClass);
        row[SongClass] = std::to_string(songClass);
        table.Append(row);
    }
    return table;
}

TEST_F(SingerPageTest, LearnAddsTheUnknownSingersOfTheSongsWithTheirMostFrequentClasses) {
    // 丙: two songs in 台語 against one in 國語; 丁 and 戊 sing a duet (class 6), 丁 also alone;
    // abc is known as ABC; 甲 is known.
    const SongTable songs = Songs({{"丙", 1, 1},
                                   {"丙", 1, 2},
                                   {"abc", 3, 4},
                                   {"丁　戊", 6, 1},
                                   {"丙", 1, 2},
                                   {"丁", 2, 1},
                                   {"甲", 2, 2},
                                   {"", 1, 1}});
    // Known names, matched ignoring letter case (abc to ABC), and empty singer fields are skipped.
    // A field holding a full-width space names two singers. New singers are appended in order of
    // first appearance, with their most frequent classes. For 丙 that is song class 2 twice against
    // 1 once. A mixed singer gets a notice. One write carries the full list, followed by a count.
    LearnSingerRows(rows, songs, prompts, write);
    const std::vector<SingerRow> expected = {
        Row("甲", "國語", "男歌手"), Row("ABC", "英語", "團體歌手"), Row("丙", "台語", "男歌手"),
        Row("丁", "國語", "女歌手"), Row("戊", "國語", "雙人對唱")};
    EXPECT_EQ(rows, expected);
    EXPECT_EQ(writes, std::vector<std::vector<SingerRow>>{expected});
    EXPECT_EQ(
        prompts.entries,
        (std::vector{Said(Kind::Info, "歌手[丙]的歌曲語言或類別不一致, 取最多者: 台語/男歌手"),
                     Said(Kind::Info, "已將歌庫中的3位歌手加入歌手資料庫")}));

    // Learning again finds nothing and writes nothing.
    prompts.entries.clear();
    // A second pass adds no singer, so the writer is not called again.
    LearnSingerRows(rows, songs, prompts, write);
    EXPECT_EQ(writes.size(), 1u);
    EXPECT_EQ(prompts.entries, std::vector{Said(Kind::Info, "歌庫中的歌手都已在歌手資料庫中")});
}

TEST(SingerRows, ImportReadsUtf8AndBig5AndNamesTheLinesItRefuses) {
    // The BOM marks UTF-8; other text is read as Big5. Lines read name=language/class, with
    // surrounding spaces trimmed and numbers allowed (3 / 1). Comment and blank lines are skipped
    // but still counted. So the refused lines are 5 (no class), 6 (empty name), 7 (unknown
    // language) and 8 (a 31-byte name).
    const std::string utf8 =
        "\xEF\xBB\xBF# singers\n鄧麗君=國語/女歌手\r\n\n 張學友 = 3 / 1 \nBand=英語\n=國語/男歌手\n"
        "x=火星語/男歌手\n" +
        std::string(31, 'n') + "=1/1\n";
    const SingerImport fromUtf8 = ReadSingerImport(utf8);
    EXPECT_EQ(fromUtf8.rows,
              (std::vector{Row("鄧麗君", "國語", "女歌手"), Row("張學友", "粵語", "男歌手")}));
    EXPECT_EQ(fromUtf8.refused, (std::vector{5, 6, 7, 8}));

    const SingerImport fromBig5 = ReadSingerImport(Big5Literal("美空雲雀=日語/女歌手\r\n"));
    EXPECT_EQ(fromBig5.rows, std::vector{Row("美空雲雀", "日語", "女歌手")});
    EXPECT_TRUE(fromBig5.refused.empty());
}

TEST_F(SingerPageTest, ImportReplacesByNameAndWritesOnceOrNothing) {
    // abc replaces ABC by name, taking the imported spelling, and 乙 is appended. Both land in one
    // write, and the summary counts new and replaced rows.
    ImportSingerRows(rows, "abc=6/4\n乙=國語/女歌手\n", prompts, write);
    const std::vector<SingerRow> expected = {
        Row("甲", "國語", "男歌手"), Row("abc", "日語", "外語歌手"), Row("乙", "國語", "女歌手")};
    EXPECT_EQ(rows, expected);
    EXPECT_EQ(writes.size(), 1u);
    EXPECT_EQ(prompts.entries, std::vector{Said(Kind::Info, "已匯入2位歌手 (新增1, 取代1)")});

    prompts.entries.clear();
    // A single refused line blocks the whole import: nothing changes or is written, and the error
    // names that line. A file of only comments is its own error.
    ImportSingerRows(rows, "丙=國語/女歌手\n丁\n", prompts, write);
    ImportSingerRows(rows, "# nothing\n", prompts, write);
    EXPECT_EQ(rows, expected);
    EXPECT_EQ(writes.size(), 1u);
    EXPECT_EQ(prompts.entries,
              (std::vector{Said(Kind::Error,
                                "無法匯入的歌手資料行 (每行須為 名稱=語言/類別), 未寫入任何歌手: "
                                "第2行"),
                           Said(Kind::Error, "檔案中沒有歌手資料")}));
}

// Covers the language choices and the two class lists. The cell list holds the same classes as the
// form list, with the first two swapped.
TEST(SingerRows, ItemLists) {
    auto big5 = [](std::vector<std::string> v) {
        for (auto& s : v) s = Big5Literal(s);
        return v;
    };
    EXPECT_EQ(SingerLanguageItems(),
              big5({"國語", "台語", "粵語", "英語", "日語", "客語", "越語", "兒歌", "其他"}));
    EXPECT_EQ(SingerClassListItems(),
              big5({"男歌手", "女歌手", "團體歌手", "外語歌手", "雙人對唱", "其他"}));
    EXPECT_EQ(SingerClassCellItems(),
              big5({"女歌手", "男歌手", "團體歌手", "外語歌手", "雙人對唱", "其他"}));
}

}  // namespace
}  // namespace songdisk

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
    // resize pads the cell list with empty strings up to the 19 columns, so callers name only the
    // leading cells that are not empty, and any cells past the nineteenth are dropped.
    cells.resize(19);
    std::string line;
    // The cells are joined by tabs with no tab before the first one. For example, Row({"a","b"})
    // gives "a\tb" followed by 17 more tabs and a newline, for 18 tabs in all.
    for (std::size_t i = 0; i < cells.size(); ++i) line += (i ? "\t" : "") + cells[i];
    return line + "\n";
}

// The cell `column` of the first listed song.
std::string Cell(const std::string& listing, std::size_t column) {
    std::size_t start = 0;
    // Each pass moves start to just past the next tab. Column 0 reads from the start of the
    // listing, and column 3 reads from after the third tab.
    for (std::size_t i = 0; i < column; ++i) start = listing.find('\t', start) + 1;
    // The cell ends at the next tab or newline, so only the first line of the listing is read.
    return listing.substr(start, listing.find_first_of("\t\n", start) - start);
}

// Each test gets a fresh library. SetUp runs init and then overwrites song.qj2 with three records,
// so every test starts from the same three songs.
class CliLibraryTest : public ::testing::Test {
protected:
    void SetUp() override {
        // ASSERT stops the test if init fails, so no later step runs against a missing library.
        ASSERT_EQ(Run({"init"}).exit, 0);
        // Three songs written as the catalogue stores them (plain; the start-up scrambles).
        std::string a = test::PlainLine("00101", "Hello", '2', '4');
        std::string b = test::PlainLine("00102", "World", '1', '1');
        std::string c = test::PlainLine("00103", "hello", '1', '4');
        test::WriteBytes(lib / "song.qj2", test::PlainFile({a, b, c}));
    }
    CliResult Run(std::vector<std::string> args) {
        // Every run gets the library directory and the second temporary directory, io.
        return test::RunCliOn(lib.path(), args, io.path());
    }
    CliResult Ok(std::vector<std::string> args) {
        // Ok expects exit 0 and prints the whole result if the run fails. The result is still
        // returned so its output can be checked.
        CliResult r = Run(std::move(args));
        EXPECT_EQ(r.exit, 0) << r;
        return r;
    }

    test::TempDir lib;
    test::TempDir io;
};

TEST_F(CliLibraryTest, OpenAndListInGridOrder) {
    // There is one singer because all three records share the singer name "singer".
    EXPECT_EQ(Ok({"open"}).out, "songs: 3\nsingers: 1\n");
    const std::string row1 = Row({"00101", "Hello", "", "1", "singer", "", "2", "4", "0"});
    const std::string row2 = Row({"00102", "World", "", "1", "singer", "", "1", "1", "0"});
    const std::string row3 = Row({"00103", "hello", "", "1", "singer", "", "1", "4", "0"});
    EXPECT_EQ(Ok({"list"}).out, row1 + row2 + row3);
    // The search ignores case, so HELLO matches both Hello and hello. Both songs also have song
    // class 4, so the filter keeps them.
    EXPECT_EQ(Ok({"list", "--search", "HELLO", "--class", "4"}).out, row1 + row3);
    // The range includes both ends.
    EXPECT_EQ(Ok({"list", "--range", "00102", "00103"}).out, row2 + row3);
    // World comes first because of its song class 1. The two class-4 songs keep their number
    // order.
    EXPECT_EQ(Ok({"list", "--sort", "class:2"}).out, row2 + row1 + row3);
    // --display shows the class codes by name: singer class 2 as 女歌手 and song class 4 as 英語.
    EXPECT_EQ(Ok({"list", "--display", "--range", "00101", "00101"}).out,
              Row({"00101", "Hello", "", "1", "singer", "", "女歌手", "英語", "0"}));
    // A sort key the program refuses, or an unknown option, is a usage error and exits with 2.
    EXPECT_EQ(Run({"list", "--sort", "name:3"}).exit, 2);
    EXPECT_EQ(Run({"list", "--bogus"}).exit, 2);
}

TEST_F(CliLibraryTest, EditsGoThroughTheGridRules) {
    Ok({"toggle", "00102", "新進"});
    // The name is trimmed of its outer spaces. Its two words raise the word count cell from 1 to 2
    // in the listing below.
    Ok({"set", "00102", "歌名", "  Hello Again "});
    Ok({"set", "00102", "聲道", "右"});
    Ok({"set", "00102", "15", "10"});  // 音量 by its column number
    // --new keeps only songs marked 新進. The "*" in cell 9 comes from the toggle above.
    EXPECT_EQ(Ok({"list", "--new", "--display"}).out,
              Row({"00102", "Hello Again", "", "2", "singer", "", "男歌手", "國語", "0", "*", "",
                   "", "", "", "", "10", "右"}));
    // The same song is refused with the program's message and exit 1.
    CliResult r = Run({"set", "00103", "歌名", "HELLO"});
    // Hello and HELLO count as the same name because they differ only in case. Song 00101 has the
    // same singer and language, so the edit is refused with exit 1.
    EXPECT_EQ(r.exit, 1);
    EXPECT_EQ(r.err, "error: 歌庫中已有相同歌曲(歌名,歌手及語言皆相同)存在!\n");
    // A flag column can only be toggled and a text column can only be set. An out-of-range volume
    // is also a usage error, exit 2. An unknown song number is exit 1.
    EXPECT_EQ(Run({"set", "00103", "新進", "*"}).exit, 2);
    EXPECT_EQ(Run({"toggle", "00103", "歌名"}).exit, 2);
    EXPECT_EQ(Run({"set", "00103", "音量", "99"}).exit, 2);
    EXPECT_EQ(Run({"toggle", "00999", "新進"}).exit, 1);

    // No song was selected, so invert selects all three. The file lists their numbers with CRLF
    // line ends and ends with ";".
    Ok({"select", "invert"});
    EXPECT_EQ(test::ReadBytes(lib.path() / "000" / "autolist.txt"),
              "00101\r\n00102\r\n00103\r\n;\r\n");
    Ok({"select", "clear"});
    // Clearing the selection removes the file instead of leaving it empty.
    EXPECT_FALSE(fs::exists(lib.path() / "000" / "autolist.txt"));
    EXPECT_EQ(Run({"select", "all"}).exit, 2);
}

TEST_F(CliLibraryTest, FailuresToWriteAndControlCharactersExitOne) {
    Ok({"open"});
    const std::string catalogue = test::ReadBytes(lib.path() / "song.qj2");
    // A line break in a name would split the record: refused, nothing written.
    for (const char* column : {"歌名", "歌星名"}) {
        // The message shows the text with the control character replaced by '?'.
        CliResult r = Run({"set", "00101", column, "A\nB"});
        EXPECT_EQ(r.exit, 1) << r;
        EXPECT_EQ(r.err, "error: 文字中不可有換行或其他控制字元: A?B\n");
    }
    // The catalogue must be unchanged byte for byte, and open must still succeed afterwards.
    EXPECT_EQ(test::ReadBytes(lib.path() / "song.qj2"), catalogue);
    Ok({"open"});

    // The list directory is a file: the start-up says so and every command fails.
    fs::remove_all(lib.path() / "000");
    // Putting a plain file where the directory 000 should be makes every later command fail with
    // exit 1.
    test::WriteBytes(lib.path() / "000", "not a directory");
    for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
             {"set", "00101", "歌名", "New"}, {"toggle", "00101", "新進"}, {"select", "invert"}}) {
        CliResult r = Run(args);
        EXPECT_EQ(r.exit, 1) << r;
        EXPECT_NE(r.err.find("error: "), std::string::npos) << r;
    }
}

TEST_F(CliLibraryTest, SettingsSingersAndClose) {
    const std::string settings = Ok({"settings"}).out;
    // rfind with position 0 checks that the output starts with this line.
    EXPECT_EQ(settings.rfind("Basic Setting/Language=0\n", 0), 0u);
    EXPECT_NE(settings.find("Zr Setting/ZrSelectedSongPlayMode=REPLAY\n"), std::string::npos);
    // The global option --format comes before the command and shows up as SongNameFormat in the
    // printed settings.
    EXPECT_EQ(Run({"--format", "5", "settings"}).out.find("Basic Setting/SongNameFormat=5\n") !=
                  std::string::npos,
              true);

    test::WriteBytes(lib.path() / "singer.bin",
                     test::Pad("Adele", 30) + "4 3\r\n#################################\r\n");
    // "singer" is listed twice, once as male (class 1, for World and hello) and once as female
    // (class 2, for Hello). Adele is read from singer.bin with class 4.
    EXPECT_EQ(Ok({"singers"}).out, "singer(男歌手)\nsinger(女歌手)\nAdele(外語歌手)\n");

    // Closing asks for the ZR export; without an answer the command stops with exit 3.
    CliResult r = Run({"close"});
    EXPECT_EQ(r.exit, 3);
    EXPECT_EQ(r.err,
              "question: 修改後ZR索引檔並未重新輸出, 是否執行輸出?\n"
              "hint: 請以 --yes 或 --no 回答\n");
    // Answering with --no lets close finish with exit 0, and the question is echoed together with
    // the answer.
    r = Run({"--no", "close"});
    EXPECT_EQ(r.exit, 0);
    EXPECT_EQ(r.err, "question: 修改後ZR索引檔並未重新輸出, 是否執行輸出? -> no\n");
}

TEST_F(CliLibraryTest, NumbersArePaddedAndUnknownSongsNamed) {
    // Short numbers are padded with zeros to five digits: 101 becomes 00101 and 0102 becomes
    // 00102.
    Ok({"set", "101", "歌名", "Hi"});
    Ok({"toggle", "0102", "最愛"});
    // The 最愛 toggle shows up as "*" in cell 12.
    EXPECT_EQ(Ok({"list", "--range", "101", "102"}).out,
              Row({"00101", "Hi", "", "1", "singer", "", "2", "4", "0"}) +
                  Row({"00102", "World", "", "1", "singer", "", "1", "1", "0", "", "", "", "*"}));
    // Nothing is written for a number the catalogue lacks (the start-up of the commands above
    // has already brought the catalogue into its stored form).
    const std::string catalogue = test::ReadBytes(lib.path() / "song.qj2");
    struct Case {
        std::vector<std::string> args;
        std::string number;
    };
    const Case cases[] = {
        {{"set", "999", "歌名", "x"}, "00999"},
        {{"set", "00999", "聲道", "左"}, "00999"},
        {{"toggle", "999", "新進"}, "00999"},
        {{"toggle", "0", "刪"}, "00000"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Run(c.args), (CliResult{1, "", "error: 歌庫中沒有歌號 " + c.number + "\n"}));
    EXPECT_EQ(test::ReadBytes(lib.path() / "song.qj2"), catalogue);
}

TEST_F(CliLibraryTest, ClassesByNameOrCode) {
    struct Case {
        std::string column, value;
        std::size_t cell;
        std::string shown;
    };
    const Case cases[] = {
        {"歌星種類", "2", 6, "女歌手"},  {"歌星種類", "團體歌手", 6, "團體歌手"},
        {"6", "6", 6, "雙人對唱"},       {"歌曲種類", "3", 7, "粵語"},
        {"歌曲種類", "台語", 7, "台語"},
    };
    for (const Case& c : cases) {
        // The column can be given by name or by number ("6" is 歌星種類), and the value by code or by
        // name.
        Ok({"set", "102", c.column, c.value});
        EXPECT_EQ(Cell(Ok({"list", "--display", "--range", "102", "102"}).out, c.cell), c.shown)
            << c.column << " " << c.value;
    }
    // After the loop, song 102 has song class 台語, so only the two English songs stay in class 4.
    // The class can also be given by its name, 英語.
    const std::string englishSongs = Ok({"list", "--class", "4"}).out;
    EXPECT_EQ(englishSongs, Row({"00101", "Hello", "", "1", "singer", "", "2", "4", "0"}) +
                                Row({"00103", "hello", "", "1", "singer", "", "1", "4", "0"}));
    EXPECT_EQ(Ok({"list", "--class", "英語"}).out, englishSongs);
}

TEST_F(CliLibraryTest, WordCountTakesOneToEleven) {
    const std::string before = Ok({"list"}).out;
    // Each bad value exits with 2 and names the value in quotes. Values outside 1 to 11,
    // non-numbers and the empty string are all refused.
    for (const std::string value : {"x", "-5", "0", "12", ""})
        EXPECT_EQ(Run({"set", "101", "字數", value}),
                  (CliResult{2, "",
                             "error: 字數 須為 1 到 11 的數字, 而非 '" + value +
                                 "'\n說明: songdisk-cli help set\n"}));
    EXPECT_EQ(Ok({"list"}).out, before);
    for (const auto& [value, stored] : {std::pair{"11", "11"}, {"07", "7"}}) {
        // Column 3 is 字數. A leading zero is dropped, so "07" is stored as "7".
        Ok({"set", "101", "3", value});
        EXPECT_EQ(Cell(Ok({"list", "--range", "101", "101"}).out, 3), stored) << value;
    }
}

TEST_F(CliLibraryTest, ChoiceValuesAsTheEditorShowsThem) {
    struct Case {
        std::string column, value;
        std::size_t cell;
        std::string shown;
    };
    const Case cases[] = {
        {"音量", "07", 15, "7"}, {"音量", "", 15, ""},  {"聲道", "左", 16, "左"},
        {"聲道", "", 16, ""},    {"優先", "3", 5, "3"}, {"優先", "", 5, ""},
    };
    for (const Case& c : cases) {
        // An empty value clears the choice, and the cell is left empty.
        Ok({"set", "102", c.column, c.value});
        EXPECT_EQ(Cell(Ok({"list", "--display", "--range", "102", "102"}).out, c.cell), c.shown)
            << c.column << " " << c.value;
    }
}

TEST_F(CliLibraryTest, PhoneticIsTypedAsTheFieldTakesIt) {
    // Letters only, upper-cased, at most ten; a Chinese character brings in no letter.
    Ok({"set", "101", "拼音", "l-v 3abcdefghijk中"});
    EXPECT_EQ(Cell(Ok({"list", "--range", "101", "101"}).out, 2), "LVABCDEFGH");
    Ok({"set", "101", "拼音", "中q"});
    EXPECT_EQ(Cell(Ok({"list", "--range", "101", "101"}).out, 2), "Q");
}

TEST_F(CliLibraryTest, TheDeleteMarkIsToggledInMemoryOnly) {
    EXPECT_EQ(Run({"toggle", "101", "刪"}),
              (CliResult{0, "",
                         "info: the mark 刪 lives in memory only and ends with this command; to "
                         "delete marked songs give their numbers to delete-marked NUMBER...\n"}));
    // The mark is gone in the next run because it is never saved.
    EXPECT_EQ(Cell(Ok({"list", "--range", "101", "101"}).out, 18), "");
}

TEST_F(CliLibraryTest, HeaderAndJsonLines) {
    const std::string headers =
        "歌號\t歌名\t拼音\t字數\t歌星名\t優先\t歌星種類\t歌曲種類\t筆劃\t新進\t特刪\t流行\t最愛"
        "\t懷舊\t經典\t音量\t聲道\t選擇\t刪\n";
    EXPECT_EQ(Ok({"list", "--header", "--range", "101", "101"}).out,
              headers + Row({"00101", "Hello", "", "1", "singer", "", "2", "4", "0"}));
    // The header line is printed even when the search matches no song.
    EXPECT_EQ(Ok({"list", "--header", "--search", "nothing"}).out, headers);

    Ok({"set", "102", "音量", "12"});
    Ok({"set", "102", "聲道", "右"});
    // Without --display the JSON shows the stored forms, "C" for volume and "1" for channel. With
    // --display it shows 12 and 右.
    EXPECT_EQ(Ok({"list", "--json", "--range", "101", "102"}).out,
              "{\"歌號\":\"00101\",\"歌名\":\"Hello\",\"拼音\":\"\",\"字數\":\"1\",\"歌星名\":"
              "\"singer\",\"優先\":\"\",\"歌星種類\":\"2\",\"歌曲種類\":\"4\",\"筆劃\":\"0\","
              "\"新進\":\"\",\"特刪\":\"\",\"流行\":\"\",\"最愛\":\"\",\"懷舊\":\"\",\"經典\":"
              "\"\",\"音量\":\"\",\"聲道\":\"\",\"選擇\":\"\",\"刪\":\"\"}\n"
              "{\"歌號\":\"00102\",\"歌名\":\"World\",\"拼音\":\"\",\"字數\":\"1\",\"歌星名\":"
              "\"singer\",\"優先\":\"\",\"歌星種類\":\"1\",\"歌曲種類\":\"1\",\"筆劃\":\"0\","
              "\"新進\":\"\",\"特刪\":\"\",\"流行\":\"\",\"最愛\":\"\",\"懷舊\":\"\",\"經典\":"
              "\"\",\"音量\":\"C\",\"聲道\":\"1\",\"選擇\":\"\",\"刪\":\"\"}\n");
    EXPECT_EQ(Ok({"list", "--json", "--display", "--range", "102", "102"}).out,
              "{\"歌號\":\"00102\",\"歌名\":\"World\",\"拼音\":\"\",\"字數\":\"1\",\"歌星名\":"
              "\"singer\",\"優先\":\"\",\"歌星種類\":\"男歌手\",\"歌曲種類\":\"國語\",\"筆劃\":"
              "\"0\",\"新進\":\"\",\"特刪\":\"\",\"流行\":\"\",\"最愛\":\"\",\"懷舊\":\"\","
              "\"經典\":\"\",\"音量\":\"12\",\"聲道\":\"右\",\"選擇\":\"\",\"刪\":\"\"}\n");
}

TEST_F(CliLibraryTest, JsonEscapesQuotesBackslashesAndControlCharacters) {
    test::WriteBytes(lib.path() / "song.qj2",
                     test::PlainFile({test::PlainLine("00101", "a\x01\"b\\c\x1f")}));
    const std::string json = Ok({"list", "--json"}).out;
    EXPECT_EQ(json.substr(0, json.find(",\"拼音\"")),
              "{\"歌號\":\"00101\",\"歌名\":\"a\\u0001\\\"b\\\\c\\u001F\"");
}

TEST_F(CliLibraryTest, SingersAsJson) {
    // The singers of the songs are known in the language of the last song of each entry.
    test::WriteBytes(lib.path() / "singer.bin",
                     test::Pad("Adele", 30) + "4 3\r\n#################################\r\n");
    // The male "singer" has World (class 1) and then hello (class 4), so its entry shows 4, from
    // hello.
    EXPECT_EQ(Ok({"singers", "--json"}).out,
              "{\"歌星名\":\"singer\",\"歌星種類\":\"1\",\"歌曲種類\":\"4\"}\n"
              "{\"歌星名\":\"singer\",\"歌星種類\":\"2\",\"歌曲種類\":\"4\"}\n"
              "{\"歌星名\":\"Adele\",\"歌星種類\":\"4\",\"歌曲種類\":\"4\"}\n");
    EXPECT_EQ(Ok({"singers", "--json", "--display"}).out,
              "{\"歌星名\":\"singer\",\"歌星種類\":\"男歌手\",\"歌曲種類\":\"英語\"}\n"
              "{\"歌星名\":\"singer\",\"歌星種類\":\"女歌手\",\"歌曲種類\":\"英語\"}\n"
              "{\"歌星名\":\"Adele\",\"歌星種類\":\"外語歌手\",\"歌曲種類\":\"英語\"}\n");
}

}  // namespace
}  // namespace songdisk

// The foreign song lists as text: the layout checks of imported catalogues, the 統一/JETKTV
// fields, the "其他" list, songlist.txt into song1.txt and the lines of JETKTV.txt.
#include "exchange/song_lists.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "catalogue_lines.h"
#include "text/codec.h"
#include "text/lines.h"

namespace songdisk {
namespace {

using test::Pad;
using test::PlainLine;

std::string B(const char* utf8) {
    return Big5Literal(utf8);
}

// position is 1-based, like the columns in the messages: position 6 changes index 5, the colon
// after the five-digit number.
std::string WithByte(std::string line, std::size_t position, char byte) {
    line[position - 1] = byte;
    return line;
}

// A null expectation means no problem is reported.
std::optional<std::string> Expect(const char* utf8) {
    if (!utf8) return std::nullopt;
    return B(utf8);
}

TEST(CatalogueLayoutTest, ChecksInOrderWithTheLineNumber) {
    // A song.qj line is 119 bytes long. Qj2 also wants semicolons at 121 and 123, so a 123-byte
    // line passes Qj2.
    const std::string good = PlainLine("00101", "song");  // 125 bytes: both layouts
    const std::string qj = good.substr(0, 119);           // the song.qj line
    const struct {
        const char* what;
        std::vector<std::string> lines;
        CatalogueLayout layout;
        const char* problem;  // UTF-8, or null for none
    } cases[] = {
        {"plain song.qj2 as song.qj", {good, good}, CatalogueLayout::Qj, nullptr},
        {"song.qj line", {qj}, CatalogueLayout::Qj, nullptr},
        {"song.qj line lacks 121 and 123",
         {qj},
         CatalogueLayout::Qj2,
         "檔案格式有誤:第1行第67,78,81,98,100,102,104,107,109,111,113,115,117,119,121,"
         "123字元不是分號(;)"},
        {"123-byte song.qj2 line", {good.substr(0, 123)}, CatalogueLayout::Qj2, nullptr},
        {"no colon on line 3",
         {good, good, WithByte(good, 6, 'X')},
         CatalogueLayout::Qj2,
         "檔案格式有誤:第3行第6字元不是冒號(:)"},
        {"empty lines counted, not checked",
         {good, "", WithByte(good, 6, 'X')},
         CatalogueLayout::Qj,
         "檔案格式有誤:第3行第6字元不是冒號(:)"},
        {"a missing semicolon",
         {WithByte(good, 98, ' ')},
         CatalogueLayout::Qj,
         "檔案格式有誤:第1行第67,78,81,98,100,102,104,107,109,111,113,115,117,119字元不是分號(;)"},
        {"a line too short",
         {good.substr(0, 118)},
         CatalogueLayout::Qj,
         "檔案格式有誤:第1行第67,78,81,98,100,102,104,107,109,111,113,115,117,119字元不是分號(;)"},
        {"only the colon",
         {"00101:"},
         CatalogueLayout::Qj,
         "檔案格式有誤:第1行第67,78,81,98,100,102,104,107,109,111,113,115,117,119字元不是分號(;)"},
        {"number",
         {WithByte(good, 3, 'a')},
         CatalogueLayout::Qj,
         "檔案格式有誤:第1行前5個字元不是數字"},
        {"word count",
         {WithByte(WithByte(good, 79, ' '), 80, ' ')},
         CatalogueLayout::Qj,
         "檔案格式有誤:第1行第79,80字元不是數字"},
        {"singer class",
         {WithByte(good, 101, ' ')},
         CatalogueLayout::Qj2,
         "檔案格式有誤:第1行第101字元不是數字"},
        {"song class",
         {WithByte(good, 103, 'x')},
         CatalogueLayout::Qj2,
         "檔案格式有誤:第1行第103字元不是數字"},
        {"strokes",
         {WithByte(good, 105, '?')},
         CatalogueLayout::Qj2,
         "檔案格式有誤:第1行第105,106字元不是數字"},
        {"the first bad check of the first bad line",
         {good, WithByte(WithByte(good, 103, 'x'), 3, 'a'), WithByte(good, 6, 'X')},
         CatalogueLayout::Qj,
         "檔案格式有誤:第2行前5個字元不是數字"},
        {"nothing at all", {}, CatalogueLayout::Qj2, nullptr},
    };
    // Only the first bad line is reported, by its 1-based number with empty lines counted but not
    // checked. A semicolon problem lists every semicolon column of the layout, not just the
    // missing ones, so a single bad byte at 98 still lists all fourteen. Where a line breaks both
    // the number and the song class, the number is reported.
    for (const auto& c : cases)
        EXPECT_EQ(CatalogueLayoutProblem(c.lines, c.layout), Expect(c.problem)) << c.what;
}

TEST(CatalogueLayoutTest, RecordsOfEachLayout) {
    std::string line = PlainLine("00307", B("春風"), '2', '9');
    // Index 123 is the 124th byte, which is read as SelectMark only in the Qj layout.
    line[123] = '*';  // SelectMark
    const SongRecord qj = ImportedRecord(line, CatalogueLayout::Qj);
    EXPECT_EQ(qj[SongNumber], "00307");
    EXPECT_EQ(qj[SongName], B("春風"));
    EXPECT_EQ(qj[SingerClass], "2");
    EXPECT_EQ(qj[SongClass], "9");
    EXPECT_EQ(qj[SelectMark], "*");
    EXPECT_EQ(ImportedRecord(line, CatalogueLayout::Qj2)[SelectMark], "");
    // A song.qj line ends before the volume's field: the fields beyond are empty.
    const SongRecord shortLine = ImportedRecord(line.substr(0, 119), CatalogueLayout::Qj);
    EXPECT_EQ(shortLine[Volume], "");
    EXPECT_EQ(shortLine[SelectMark], "");
}

TEST(CatalogueLayoutTest, UnscrambledUnlessPlainJudgedByTheFirstLineWithText) {
    const std::string a = PlainLine("00101", "a");
    const std::string b = PlainLine("00102", "b");
    std::vector<std::string> plain{"", a, b};
    // The first line with text decides whether the lines are scrambled: a plain first line leaves
    // them untouched and returns false.
    EXPECT_FALSE(UnscrambleImported(plain));
    EXPECT_EQ(plain, (std::vector<std::string>{"", a, b}));
    // Scrambled by their line numbers, the empty line counted.
    std::vector<std::string> scrambled = SplitLines(test::ScrambledFile({"", a, b}));
    EXPECT_TRUE(UnscrambleImported(scrambled));
    EXPECT_EQ(scrambled, (std::vector<std::string>{"", a, b}));
    std::vector<std::string> empty{"", ""};
    EXPECT_FALSE(UnscrambleImported(empty));
}

TEST(JetKtvListTest, FieldsSplitAtCommasOutsideDoubleByteCharacters) {
    using V = std::vector<std::string_view>;
    // Commas split even inside double quotes, so "b,c" becomes two fields that still carry their
    // quotes.
    EXPECT_EQ(SplitListFields("a,\"b,c\",d"), (V{"a", "\"b", "c\"", "d"}));
    EXPECT_EQ(SplitListFields(""), (V{""}));
    EXPECT_EQ(SplitListFields(",,"), (V{"", "", ""}));
    // A lead byte takes the byte after it, a comma included.
    EXPECT_EQ(SplitListFields("\xA4,x,y"), (V{"\xA4,x", "y"}));
    EXPECT_EQ(SplitListFields("x,\xA4"), (V{"x", "\xA4"}));
}

TEST(JetKtvListTest, Unquoting) {
    const struct {
        const char* in;
        const char* out;
    } cases[] = {
        {"\"abc\"", "abc"}, {"\"abc\"  ", "abc"}, {"\"abc  \"", "abc"},
        {"abc\"", "abc\""}, {"\"abc", "abc"},     {"\"", ""},
        {"\"\"", ""},       {"a\"b", "a\"b"},     {"  \"x\"", "  \"x\""},
        {"", ""},
    };
    // Unquoting applies only when the first byte is a quote. The quote is dropped, then trailing
    // spaces, the closing quote and the spaces inside it are removed. A field with a leading space
    // or no opening quote comes back unchanged.
    for (const auto& c : cases) EXPECT_EQ(UnquotedField(c.in), c.out) << c.in;
}

// A 統一 line of n fields with fields 12 and 14 given.
std::string JetLine(std::size_t n, const std::string& singerClass, const std::string& language) {
    // f is 0-based, so f[11] and f[13] are fields 12 and 14 of the messages. The drive and path
    // fields exist only when n is greater than 22.
    std::vector<std::string> f(n, "\"\"");
    f[0] = "1";
    f[2] = "\"" + B("月亮") + "\"";
    f[5] = "\"" + B("鄧麗君 張三") + "\"";
    if (n > 11) f[11] = singerClass;
    if (n > 13) f[13] = language;
    if (n > 22) {
        f[21] = "\"D:\"";
        f[22] = "\"\\songs\\a.mpg\"";
    }
    std::string line;
    for (std::size_t i = 0; i < n; ++i) line += (i ? "," : "") + f[i];
    return line;
}

TEST(JetKtvListTest, Checks) {
    const struct {
        std::string line;
        const char* problem;
    } cases[] = {
        {JetLine(23, "\"" + B("男歌手") + "\"", "\"" + B("國語") + "\""), nullptr},
        {JetLine(22, "\"" + B("男歌手") + "\"", "\"" + B("國語") + "\""),
         "檔案格式有誤:第1行少於23個欄位"},
        {JetLine(29, "MALE", "english"), nullptr},
        {JetLine(29, "\"Female\"", "\"" + B("臺語") + "\""), nullptr},
        {JetLine(29, "\"" + B("團體歌手") + "\"", "\"" + B("國語") + "\""),
         "檔案格式有誤:第1行第12欄不是[男歌手]或[女歌手]"},
        {JetLine(29, "male", "\"" + B("其他") + "\""), nullptr},
        {JetLine(29, "male", "\"English \""), nullptr},
        {JetLine(29, "male", "\"" + B("法語") + "\""),
         "檔案格式有誤:第1行第14欄不是[國語],[台語],[臺語],[粵語],[英語],[日語],[客語],[越語],["
         "兒歌],[english]或[其他]"},
    };
    // At least 23 fields are required. Field 12 takes male or female, in Chinese or English, in
    // any letter case, quoted or not; a group singer is refused. Field 14 takes only the listed
    // languages, and a space inside the quotes after English is still accepted.
    for (const auto& c : cases) EXPECT_EQ(JetKtvListProblem({c.line}), Expect(c.problem)) << c.line;
    // Empty lines are passed over, and still counted.
    EXPECT_EQ(JetKtvListProblem({JetLine(29, "male", "english"), "", "x,y"}),
              B("檔案格式有誤:第3行少於23個欄位"));
}

TEST(JetKtvListTest, ClassesOfTheFields) {
    const struct {
        const char* field;
        int singerClass;
        int songClass;
    } cases[] = {
        {"男歌手", 1, 5}, {"male", 1, 5},     {"FEMALE", 2, 5}, {"女歌手", 2, 5}, {"國語", 5, 1},
        {"台語", 5, 2},   {"臺語", 5, 2},     {"粵語", 5, 3},   {"英語", 5, 4},   {"eNglish", 5, 4},
        {"其他", 5, 5},   {"日語", 5, 6},     {"客語", 5, 7},   {"越語", 5, 8},   {"兒歌", 5, 9},
        {"", 5, 5},       {"mandarin", 5, 5},
    };
    for (const auto& c : cases) {
        // Text that is not recognised gives 5 for both classes. 台語 and 臺語 both give song class 2,
        // and English matches in any letter case.
        EXPECT_EQ(JetKtvSingerClass(B(c.field)), c.singerClass) << c.field;
        EXPECT_EQ(JetKtvSongClass(B(c.field)), c.songClass) << c.field;
    }
}

TEST(JetKtvListTest, ReadingALine) {
    const JetKtvSong s = ReadJetKtvLine(JetLine(29, "\"female\" ", "\"" + B("兒歌") + "\""));
    EXPECT_EQ(s.song.name, B("月亮"));
    // The single space between singers becomes two, the quotes are removed, and the drive is
    // joined to the path.
    EXPECT_EQ(s.song.singer, B("鄧麗君  張三"));  // widened
    EXPECT_EQ(s.song.singerClass, 2);
    EXPECT_EQ(s.song.songClass, 9);
    EXPECT_EQ(s.mediaPath, "D:\\songs\\a.mpg");
}

// A "其他" line: number (6 bytes), singer code, name, singer, language code.
std::string OtherLine(const std::string& number, char singerCode, const std::string& name,
                      const std::string& singer, char language) {
    // The widths add up to 66: the singer code is the 7th byte and the language code the 63rd
    // (6+1+1+31+2+20+1=62 bytes come before it).
    std::string line = Pad(number, 6) + singerCode + " " + Pad(name, 31) + "  " + Pad(singer, 20) +
                       " " + language + "   ";
    EXPECT_EQ(line.size(), 66u);
    return line;
}

TEST(OtherListTest, Checks) {
    const std::string good = OtherLine("12345", 'M', "song", "singer", '1');
    const struct {
        std::string line;
        const char* problem;
    } cases[] = {
        {good, nullptr},
        {good.substr(0, 65), "檔案格式有誤:第1行長度不到66個字元"},
        {OtherLine("12a45", 'M', "s", "t", '1'), "檔案格式有誤:第1行前5個字元不是數字"},
        {OtherLine("12345", 'Z', "s", "t", '1'),
         "檔案格式有誤:第1行第7個字元不屬於[M,F,O,G,X,m,f,o,g,x]"},
        {OtherLine("12345", 'x', "s", "t", '8'),
         "檔案格式有誤:第1行第63個字元不屬於[1,2,3,4,5,6,7,C,c,T,t,M,m,A,a]"},
        {OtherLine("12345", 'g', "s", "t", 'a'), nullptr},
    };
    // The checks are a length of at least 66, five digits at the start, then byte 7 and byte 63
    // each from its own set of letters and digits.
    for (const auto& c : cases) EXPECT_EQ(OtherListProblem({c.line}), Expect(c.problem)) << c.line;
    EXPECT_EQ(OtherListProblem({good, "", "short"}), B("檔案格式有誤:第3行長度不到66個字元"));
}

TEST(OtherListTest, LetterCodes) {
    const struct {
        char code;
        int singerClass;
    } singers[] = {{'M', 1}, {'m', 1}, {'F', 2}, {'f', 2}, {'O', 1},
                   {'x', 1}, {'G', 3}, {'g', 3}, {'Z', 5}};
    // Codes outside the sets, such as 'Z', give class 5.
    for (const auto& c : singers) EXPECT_EQ(OtherSingerClass(c.code), c.singerClass) << c.code;
    const struct {
        char code;
        int songClass;
    } songs[] = {{'1', 1}, {'C', 1}, {'c', 1}, {'2', 2}, {'T', 2}, {'t', 2}, {'3', 4},
                 {'4', 6}, {'5', 3}, {'6', 9}, {'7', 7}, {'A', 5}, {'a', 5}, {'M', 5}};
    // A letter not in the song code set, such as 'M', gives class 5.
    for (const auto& c : songs) EXPECT_EQ(OtherSongClass(c.code), c.songClass) << c.code;
}

TEST(OtherListTest, ReadingALine) {
    const OtherSong s = ReadOtherLine(OtherLine("12345", 'f', B("小城故事"), B("甲&乙"), 'T'));
    EXPECT_EQ(s.song.name, B("小城故事"));
    // The "&" between singers becomes two spaces.
    EXPECT_EQ(s.song.singer, B("甲  乙"));
    EXPECT_EQ(s.song.singerClass, 2);
    EXPECT_EQ(s.song.songClass, 2);
    EXPECT_EQ(s.mediaNumber, "12345");
    // Byte 6 is the number's sixth digit when it is not a blank.
    EXPECT_EQ(ReadOtherLine(OtherLine("123457", 'M', "a", "b", '1')).mediaNumber, "123457");
}

TEST(SonglistTest, LinesOfTheOldCatalogueLayout) {
    // name(20) sep singer(8) sep f3(4) sep f4(2) sep f5(2) sep f6(2) sep number(5) sep code(10)
    const std::string line = Pad(B("月亮代表我的心"), 20) + "|" + Pad(B("鄧麗君"), 8) + "|" +
                             "abcd" + "|" + "xP" + "|" + "yQ" + "|" + "zz" + "|" + "  123" + "|" +
                             "YLDBWDX   ";
    // The 108-byte line holds the number padded with zeros to five digits ("  123" becomes
    // "00123"), the name padded to 60, the code, the word count, the singer padded to 16, and the
    // second bytes of f4 and f5 ("P" and "Q").
    const std::string expected = "00123:" + Pad(B("月亮代表我的心"), 60) + ";" + "YLDBWDX   " +
                                 ";" + "7 " + ";" + Pad(B("鄧麗君"), 16) + ";" + "P" + ";" + "Q" +
                                 ";" + "4" + ";" + " ; ;";
    EXPECT_EQ(expected.size(), 108u);
    EXPECT_EQ(Song1LineOf(line), expected);
    // An empty name: one word, stroke digit 0; a short line gives blanks for what it lacks.
    EXPECT_EQ(Song1LineOf(""),
              "00000:" + Pad("", 60) + ";" + Pad("", 10) + ";1 ;" + Pad("", 16) + "; ; ;0; ; ;");
    // Eleven words and more are stored as 11.
    EXPECT_EQ(Song1LineOf("123456789012").substr(78, 2), "11");
    EXPECT_EQ(Song1LineOf("1234567890").substr(78, 2), "10");
    // Lines that begin with ";" are dropped.
    EXPECT_EQ(ConvertSonglistLines({"; comment", line, ";x"}), std::vector<std::string>{expected});
}

TEST(JetKtvFileTest, TheTwentyNineFields) {
    JetKtvEntry e;
    e.name = B("春風");
    e.wordCount = 2;
    e.singer = B("張三");
    e.singerClassName = B("團體歌手");
    e.songClassName = B("國語");
    e.drive = "D:";
    e.path = "\\songs\\a.mpg";
    // Entry i is numbered 10001+i and 20001+i, so index 12 gives 10013 and 20013.
    EXPECT_EQ(JetKtvLine(0, e), "10001,20001,\"" + B("春風") + "\",\"\",2,\"" + B("張三") +
                                    "\",\"\",\"\",\"\",\"\",\"\",\"" + B("團體歌手") +
                                    "\",\"\",\"" + B("國語") +
                                    "\",\"\",\"\",0,0,\"\",\"\",0,\"D:\",\"\\songs\\a.mpg\","
                                    "\"\",\"\",0,,,");
    EXPECT_EQ(JetKtvLine(12, e).substr(0, 12), "10013,20013,");
    EXPECT_EQ(SplitListFields(JetKtvLine(0, e)).size(), 29u);
}

TEST(JetKtvFileTest, Drives) {
    using P = std::pair<std::string, std::string>;
    EXPECT_EQ(SplitDrive("D:\\a\\b.mpg"), (P{"D:", "\\a\\b.mpg"}));
    EXPECT_EQ(SplitDrive("\\home\\b.mpg"), (P{"", "\\home\\b.mpg"}));
    // A drive is split off only when a letter comes before the colon, so "1:x" and paths with no
    // drive keep everything in the path.
    EXPECT_EQ(SplitDrive("1:x"), (P{"", "1:x"}));
    EXPECT_EQ(SplitDrive(""), (P{"", ""}));
}

}  // namespace
}  // namespace songdisk

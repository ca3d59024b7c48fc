#include "catalogue/record.h"

#include <gtest/gtest.h>

#include <string>

#include "text/codec.h"

namespace songdisk {
namespace {

std::string Blanks(std::size_t n) {
    return std::string(n, ' ');
}

// A full record and its stored line, written out field by field.
struct Sample {
    SongRecord fields;
    std::string line;
};

Sample FullSample() {
    const std::string name = Big5Literal("中文歌");        // 6 bytes
    const std::string singer = Big5Literal("張三  李四");  // 10 bytes
    Sample s;
    s.fields = {"00105", name, "5j4", "3", singer, "1", "2", "1", "4",
                "*",     "X",  "*",   "",  "*",    "",  "A", "1", "*"};
    s.line = "00105:" + name + Blanks(54) + ";" +  // number, name (7-66)
             "5j4" + Blanks(7) + ";" +             // phonetic code (68-77)
             "3 ;" +                               // words (79-80)
             singer + Blanks(6) + ";" +            // singers (82-97)
             "1;2;1;" +                            // priority, singer class, song class
             "4 ;" +                               // strokes (105-106)
             "*;X;*; ;*; ;" +                      // marks (108-118)
             "A;1;*;";                             // volume, channel, selection
    return s;
}

TEST(Record, ComposeAndSplitFollowTheFixedLayout) {
    const Sample s = FullSample();
    ASSERT_EQ(s.line.size(), 125u);
    EXPECT_EQ(ComposeRecord(s.fields), s.line);
    EXPECT_EQ(SplitRecord(s.line), s.fields);
}

TEST(Record, ComposeOfEmptyFieldsIsBlanksAndSeparators) {
    const std::string expected = Blanks(5) + ":" + Blanks(60) + ";" + Blanks(10) + ";" + Blanks(2) +
                                 ";" + Blanks(16) + ";" + " ; ; ;" + Blanks(2) + ";" +
                                 " ; ; ; ; ; ; ; ; ;";
    ASSERT_EQ(expected.size(), 125u);
    EXPECT_EQ(ComposeRecord(SongRecord{}), expected);
}

TEST(Record, ComposeCutsOverlongFields) {
    SongRecord r{};
    r[SongNumber] = "1234567";
    r[SongName] = std::string(61, 'n');
    r[PingYing] = "abcdefghijkl";
    r[SingerName] = std::string(17, 's');
    r[Strokes] = "123";
    const std::string line = ComposeRecord(r);
    ASSERT_EQ(line.size(), 125u);
    EXPECT_EQ(line.substr(0, 6), "12345:");
    EXPECT_EQ(line.substr(6, 61), std::string(60, 'n') + ";");
    EXPECT_EQ(line.substr(67, 11), "abcdefghij;");
    EXPECT_EQ(line.substr(81, 17), std::string(16, 's') + ";");
    EXPECT_EQ(line.substr(104, 3), "12;");
}

TEST(Record, SplitOfShortLinesLeavesTheMissingFieldsEmpty) {
    const Sample s = FullSample();
    // Cut inside the singer field (positions 82-97): the singer is what is there, trimmed.
    SongRecord cut = SplitRecord(std::string_view(s.line).substr(0, 86));
    EXPECT_EQ(cut[SongName], s.fields[SongName]);
    EXPECT_EQ(cut[NameWords], "3");
    EXPECT_EQ(cut[SingerName], s.fields[SingerName].substr(0, 4));
    for (int f = SingerPriority; f <= SelectMark; ++f) EXPECT_EQ(cut[f], "") << f;

    SongRecord tiny = SplitRecord("00101: a b  ");
    EXPECT_EQ(tiny[SongNumber], "00101");
    EXPECT_EQ(tiny[SongName], " a b");  // only trailing blanks go
    EXPECT_EQ(SplitRecord(""), SongRecord{});
}

TEST(Record, FitField) {
    struct Case {
        std::string text;
        std::size_t width;
        bool zeroPad;
        std::string expected;
    };
    const Case cases[] = {
        {"abc", 5, false, "abc  "}, {"abc", 5, true, "00abc"}, {"abcdef", 3, false, "abc"},
        {"abcdef", 3, true, "abc"}, {"ab", 2, false, "ab"},    {"", 2, false, "  "},
        {"", 2, true, "00"},        {"7", 0, false, ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FitField(c.text, c.width, c.zeroPad), c.expected)
            << c.text << " " << c.width << " " << c.zeroPad;
}

TEST(Record, FixCutDoubleByteBlanksOnlyALeadByteWithoutItsTrail) {
    const std::string zhong = "\xA4\xA4";  // 中: its trail byte is itself in the lead range
    const std::string wen = "\xA4\xE5";    // 文
    struct Case {
        std::string text, expected;
    };
    const Case cases[] = {
        {"", ""},
        {"ab", "ab"},
        {"a\xA4", "a "},
        {zhong + wen, zhong + wen},
        {zhong + "\xA4", zhong + " "},
        {"a" + zhong + "\xA4", "a" + zhong + " "},
        {"a" + zhong + wen, "a" + zhong + wen},
        {std::string("\xA4") + "b", std::string("\xA4") + "b"},  // 'b' is a trail byte here
    };
    for (const auto& c : cases) EXPECT_EQ(FixCutDoubleByte(c.text), c.expected) << c.text;
}

TEST(Record, NameAndSingerCutInsideACharacterKeepABlank) {
    const std::string zhong = Big5Literal("中");
    struct Case {
        std::string name;
        std::string storedName;  // bytes 7-66
    };
    const Case cases[] = {
        // The 60th byte is the lead byte of 中.
        {std::string(59, 'a') + zhong, std::string(59, 'a') + " "},
        // 中 fits exactly in bytes 59-60.
        {std::string(58, 'a') + zhong + "b", std::string(58, 'a') + zhong},
    };
    for (const auto& c : cases) {
        SongRecord r{};
        r[SongName] = c.name;
        r[SingerName] = std::string(15, 's') + zhong;
        const std::string line = ComposeRecord(r);
        EXPECT_EQ(line.substr(6, 60), c.storedName);
        EXPECT_EQ(line.substr(81, 16), std::string(15, 's') + " ");
    }
    // Thirty characters after one ASCII byte: the cut falls after the lead byte of the 30th.
    std::string thirty;
    for (int i = 0; i < 30; ++i) thirty += zhong;
    SongRecord r{};
    r[SongName] = "a" + thirty;
    EXPECT_EQ(ComposeRecord(r).substr(6, 60), "a" + thirty.substr(0, 58) + " ");
}

TEST(Record, FirstSinger) {
    const std::string zhang = Big5Literal("張三");
    const std::string li = Big5Literal("李四");
    struct Case {
        std::string field, expected;
    };
    const Case cases[] = {
        {"", ""},
        {zhang, zhang},
        {zhang + "  " + li, zhang},
        {zhang + "(" + li + ")  " + li, zhang},
        {zhang + " " + li, zhang + " " + li},  // one blank does not separate singers
        {"a(b", "a"},
        // A mark at the very start is not a cut.
        {"  " + zhang, "  " + zhang},
        {"(x)" + zhang, "(x)" + zhang},
        {"(x)  " + li, "(x)"},
        {"ab  (c)  d", "ab"},
    };
    for (const auto& c : cases) EXPECT_EQ(FirstSinger(c.field), c.expected) << c.field;
}

}  // namespace
}  // namespace songdisk

#include "text/big5.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "text/codec.h"

namespace songdisk {
namespace {

// Big5 byte strings used below. A hex escape is closed by ending the literal ("\xA4\x40" "abc")
// whenever a hex digit follows it.
#define SONG "\xBA\x71"               // 歌
#define ZHANG_SAN "\xB1\x69\xA4\x54"  // 張三
#define LI_SI "\xA7\xF5\xA5\x7C"      // 李四
#define FW_SPACE "\xA1\x40"           // full-width space
#define GONG "\xA5\x5C"               // 功: trail byte is '\'
#define CHA_OPEN "\xA4\x5B"           // a character whose trail byte is '['
#define CHA_CLOSE "\xA4\x5D"          // a character whose trail byte is ']'
#define YI2 "\xA4\x41"                // 乙: trail byte is 'A'
#define FW_OPEN "\xA1\x5D"            // （
#define FW_CLOSE "\xA1\x5E"           // ）
#define BAN "\xAA\xA9"                // 版

TEST(Big5Trim, TrimsAsciiAndFullWidthBlanksWithoutSplittingCharacters) {
    struct Case {
        std::string text, right, left, both;
    };
    const Case cases[] = {
        {"", "", "", ""},
        {"  ", "", "", ""},
        {FW_SPACE " " FW_SPACE, "", "", ""},
        {SONG FW_SPACE " ", SONG, SONG FW_SPACE " ", SONG},
        {" " FW_SPACE SONG " ", " " FW_SPACE SONG, SONG " ", SONG},
        {"a b ", "a b", "a b ", "a b"},
        // The trailing "A1 40" is the trail byte of one character plus '@', not a blank.
        {"\xA4\xA1@", "\xA4\xA1@", "\xA4\xA1@", "\xA4\xA1@"},
        // A trail byte 0x20 is part of its character.
        {"a\xA4 ", "a\xA4 ", "a\xA4 ", "a\xA4 "},
        // A lone lead byte at the end is kept.
        {"a \xA4", "a \xA4", "a \xA4", "a \xA4"},
        // The last character before the blanks ends in a trail byte from 0x80 up, below it,
        // or in '@' after a trail byte 0xA1.
        {BAN "  ", BAN, BAN "  ", BAN},
        {YI2 "  ", YI2, YI2 "  ", YI2},
        {"\xA4\xA1@ ", "\xA4\xA1@", "\xA4\xA1@ ", "\xA4\xA1@"},
        {"ab" FW_SPACE, "ab", "ab" FW_SPACE, "ab"},
        {BAN FW_SPACE "  ", BAN, BAN FW_SPACE "  ", BAN},
        // Padding as long as a catalogue field's.
        {"        ", "", "", ""},
        {SONG "                   ", SONG, SONG "                   ", SONG},
        {"a\xA4"
         "                ",
         "a\xA4 ",
         "a\xA4"
         "                ",
         "a\xA4 "},
        {"ab" FW_SPACE "         ", "ab", "ab" FW_SPACE "         ", "ab"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.text));
        EXPECT_EQ(TrimRightBlanks(c.text), c.right);
        EXPECT_EQ(TrimLeftBlanks(c.text), c.left);
        EXPECT_EQ(TrimBlanks(c.text), c.both);
    }
}

// Every text of up to five bytes from the bytes that matter (blanks, '@' and 'A' as trail bytes,
// the full-width space's lead, other lead bytes, bytes that are never lead bytes) trims as a walk
// from the start says: the end of the last character that is not a blank, a lone lead byte at the
// end kept.
TEST(Big5Trim, RightTrimAgreesWithAWalkFromTheStart) {
    const auto walk = [](const std::string& t) {
        std::size_t end = 0;
        for (std::size_t i = 0; i < t.size();) {
            const auto c = static_cast<unsigned char>(t[i]);
            if (c < 0x81 || c == 0xFF) {
                if (c != ' ') end = i + 1;
                ++i;
            } else {
                const bool blank = c == 0xA1 && i + 1 < t.size() && t[i + 1] == '\x40';
                i += 2;
                if (!blank) end = std::min(i, t.size());
            }
        }
        return t.substr(0, end);
    };
    const std::string bytes = " @A\x80\xA1\xA4\xAA\xFF";
    std::string text;
    const auto all = [&](auto&& self, std::size_t length) -> void {
        EXPECT_EQ(TrimRightBlanks(text), walk(text)) << testing::PrintToString(text);
        if (length == 5) return;
        for (char b : bytes) {
            text.push_back(b);
            self(self, length + 1);
            text.pop_back();
        }
    };
    all(all, 0);
}

TEST(Big5Bytes, HasDoubleByteSeesAnyLeadByte) {
    EXPECT_FALSE(HasDoubleByte(""));
    EXPECT_FALSE(HasDoubleByte("abc ~"));
    EXPECT_FALSE(HasDoubleByte("\x80\xFF"));
    EXPECT_TRUE(HasDoubleByte("ab\x81"));
    EXPECT_TRUE(HasDoubleByte("a" SONG));
}

TEST(Big5Bytes, ReplaceByteLeavesTrailBytesAlone) {
    EXPECT_EQ(ReplaceByte("a\\" GONG "b\\", '\\', '/'), "a/" GONG "b/");
    EXPECT_EQ(ReplaceByte(YI2 "A", 'A', 'B'), YI2 "B");
    EXPECT_EQ(ReplaceByte("", 'a', 'b'), "");
}

TEST(Big5Bytes, FindByteReturnsOneBasedPositionOfSingleByteCharacter) {
    struct Case {
        std::string text;
        std::size_t start;
        char ch;
        std::size_t expected;
    };
    const Case cases[] = {
        {"a,b,c", 1, ',', 2}, {"a,b,c", 2, ',', 2},    {"a,b,c", 3, ',', 4},
        {"a,b,c", 5, ',', 0}, {"a,b,c", 9, ',', 0},    {"abc", 1, 'z', 0},
        {GONG, 1, '\\', 0},   {GONG "\\", 1, '\\', 3}, {"x" GONG "x", 2, 'x', 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.text) + " from " + std::to_string(c.start));
        EXPECT_EQ(FindByte(c.text, c.start, c.ch), c.expected);
    }
}

TEST(Big5Brackets, RemoveBracketedDropsOutermostPairs) {
    struct Case {
        std::string text, expected;
    };
    const Case cases[] = {
        {"", ""},
        {"abc", "abc"},
        {"a(b)c(d)e", "ae"},
        {"a(b(c)d)e", "ae"},
        {"a{b}c", "ac"},
        {"a[b]c", "ac"},
        {SONG FW_OPEN "live" FW_CLOSE "x", SONG "x"},
        {FW_OPEN "live" FW_CLOSE "(DJ" BAN ")x", "x"},
        {"a(b", "a(b"},
        {"a)b(", "a)b("},
        {"x[a(b]c)y", "x[ay"},
        // Trail bytes that look like brackets are no brackets.
        {CHA_OPEN "x]y", CHA_OPEN "x]y"},
        {"[a" CHA_CLOSE, "[a" CHA_CLOSE},
        // Removing "(x)" joins "A1" (a trail byte) and "5E" into a full-width closing
        // parenthesis, which the next pass pairs with the opening one.
        {FW_OPEN "z\xA4\xA1(x)\x5E", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.text));
        EXPECT_EQ(RemoveBracketed(c.text), c.expected);
    }
}

TEST(Big5Names, IsLegalNameRejectsCharactersTheJukeboxCannotShow) {
    struct Case {
        std::string text;
        bool legal;
    };
    const Case cases[] = {
        {"", true},
        {" !az~]_[", true},
        {SONG "_1", true},
        {"\xA4\x5E", true},  // trail byte '^' is part of a character
        {"abc\xA4", true},
        {"a^b", false},
        {"a\x7F", false},
        {"a\tb", false},
        {std::string("a\0b", 3), false},
        {"\x80", false},
        {"\xFF", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.text));
        EXPECT_EQ(IsLegalName(c.text), c.legal);
    }
}

TEST(Big5Names, WidenSingerSpacesSeparatesNameBeforeChineseName) {
    struct Case {
        std::string text, expected;
    };
    const Case cases[] = {
        {"ABC " ZHANG_SAN, "ABC  " ZHANG_SAN},
        {ZHANG_SAN " " LI_SI, ZHANG_SAN "  " LI_SI},
        {"ABC  " ZHANG_SAN, "ABC  " ZHANG_SAN},
        {ZHANG_SAN " ABC", ZHANG_SAN " ABC"},
        {" " ZHANG_SAN, " " ZHANG_SAN},
        {"A B", "A B"},
        {"A ", "A "},
        {"", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.text));
        EXPECT_EQ(WidenSingerSpaces(c.text), c.expected);
    }
}

// Every text of up to 5 bytes and every needle of up to 3 bytes over letters, a lead byte, and
// trail bytes that are letters: found exactly when the lower-cased copy holds the needle.
TEST(Big5Bytes, ContainsLowerBig5AgreesWithTheLowerCasedCopy) {
    const std::string alphabet =
        "Aa\xA4"
        "B@";
    auto all = [&](std::size_t maxLength) {
        std::vector<std::string> out{""};
        for (std::size_t i = 0; i < out.size(); ++i)
            if (out[i].size() < maxLength)
                for (char c : alphabet) out.push_back(out[i] + c);
        return out;
    };
    const auto texts = all(5);
    const auto needles = all(3);
    for (const std::string& text : texts)
        for (const std::string& needle : needles) {
            const bool expected = LowerBig5(text).find(needle) != std::string::npos;
            ASSERT_EQ(ContainsLowerBig5(text, needle), expected) << text << " / " << needle;
        }
}

TEST(Big5Bytes, LowerBig5LowersOnlySingleByteLetters) {
    EXPECT_EQ(LowerBig5("AbZ@[" SONG), "abz@[" SONG);
    EXPECT_EQ(LowerBig5("X" YI2 "Y"), "x" YI2 "y");
    EXPECT_EQ(LowerBig5(""), "");
}

TEST(Big5Integer, ReadsAndParsesSignedDecimalIntegers) {
    struct Case {
        std::string text;
        bool reads;
        bool parses;
        long long value;
    };
    const Case cases[] = {
        {"0", true, true, 0},
        {"9", true, true, 9},
        {"47", true, true, 47},
        {"05", true, true, 5},
        {"+12", true, true, 12},
        {"-7", true, true, -7},
        {"007", true, true, 7},
        {"9223372036854775807", true, true, 9223372036854775807LL},
        {"-9223372036854775808", true, true, -9223372036854775807LL - 1},
        {"9223372036854775808", true, false, 0},
        {"-9223372036854775809", true, false, 0},
        {"99999999999999999999", true, false, 0},
        {"", false, false, 0},
        {" ", false, false, 0},
        {"+", false, false, 0},
        {"-", false, false, 0},
        {" 1", false, false, 0},
        {"1 ", false, false, 0},
        {"1a", false, false, 0},
        {"a", false, false, 0},
        {"/0", false, false, 0},
        {"1.0", false, false, 0},
        {"+-1", false, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.text));
        EXPECT_EQ(ReadsAsInteger(c.text), c.reads);
        long long value = 42;
        EXPECT_EQ(ParseInteger(c.text, value), c.parses);
        if (c.parses) {
            EXPECT_EQ(value, c.value);
        }
    }
}

}  // namespace
}  // namespace songdisk

namespace songdisk {
namespace {

TEST(ShownText, KeepsWhatPrintsAndMarksTheRest) {
    const std::string ai = Big5Literal("愛");
    struct Case {
        std::string text, shown;
    } cases[] = {
        {"00105", "00105"},
        {"A\nB\r\t", "A?B??"},
        {ai + "x", ai + "x"},
        {"\xA4", "?"},  // a lead byte at the end
        {"\xA4\x0A"
         "b",
         "??b"},  // a lead byte before a control character
        {std::string("\x00\x7F\xFF", 3), "???"},
    };
    for (const Case& c : cases) EXPECT_EQ(ShownText(c.text), c.shown) << c.text;
}

}  // namespace
}  // namespace songdisk

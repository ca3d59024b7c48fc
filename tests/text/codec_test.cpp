#include "text/codec.h"

#include <gtest/gtest.h>

#include <string>

namespace songdisk {
namespace {

TEST(Codec, RoundTripOfAsciiChineseAndKana) {
    struct Case {
        std::string utf8, big5;
    };
    const Case cases[] = {
        {"", ""},
        {"Song 01 (live)", "Song 01 (live)"},
        {"中文歌", "\xA4\xA4\xA4\xE5\xBA\x71"},
        {"功夫", "\xA5\x5C\xA4\xD2"},  // a trail byte that is '\'
        {"\u3000", "\xA1\x40"},        // full-width space
        {"€", "\xA3\xE1"},
        // Kana rows, as Big5-HKSCS has them.
        {"ぁ", "\xC6\xE7"},
        {"ア", "\xC7\x7C"},
        {"愛してる ABC", "\xB7\x52\xC6\xFD\xC7\x4D\xC7\x72 ABC"},
    };
    for (const auto& c : cases) {
        Big5Result r = Big5FromUtf8(c.utf8);
        EXPECT_TRUE(r.ok) << c.utf8;
        EXPECT_EQ(r.text, c.big5) << c.utf8;
        EXPECT_EQ(Utf8FromBig5(c.big5), c.utf8) << c.utf8;
    }
}

TEST(Codec, TextThatBig5CannotHoldIsRefusedWhole) {
    struct Case {
        std::string utf8, badChar;
        char32_t badCode;
        std::string message;
    };
    const Case cases[] = {
        {"ab😀cd", "😀", 0x1F600, "文字中有Big5無法表示的字元: ab?cd (字元 U+1F600)"},
        // In Big5-HKSCS, but outside code page 950 and the kana rows.
        {"嘅歌", "嘅", 0x5605, "文字中有Big5無法表示的字元: ?歌 (字元 U+5605)"},
        {"é", "é", 0xE9, "文字中有Big5無法表示的字元: ? (字元 U+00E9)"},
        {"ok\xFF", "\\xFF", 0, "文字中有Big5無法表示的字元: ok? (字元 \\xFF)"},
        {"\xE4\xB8", "\\xE4", 0, "文字中有Big5無法表示的字元: ? (字元 \\xE4)"},
    };
    for (const auto& c : cases) {
        Big5Result r = Big5FromUtf8(c.utf8);
        EXPECT_FALSE(r.ok) << c.utf8;
        EXPECT_EQ(r.text, "") << c.utf8;
        EXPECT_EQ(r.badChar, c.badChar) << c.utf8;
        EXPECT_EQ(r.badCode, c.badCode) << c.utf8;
        EXPECT_EQ(Utf8FromBig5(NotBig5Message(c.utf8, r)), c.message);
    }
}

TEST(Codec, BytesThatAreNotBig5DecodeToReplacementKeepingWhatFollows) {
    struct Case {
        std::string big5, utf8;
    };
    // clang-format off
    const Case cases[] = {
        {"\x80" "abc", "\uFFFD" "abc"},
        {"a\xFF" "b", "a\uFFFD" "b"},
        {"\xA4" "0x", "\uFFFD" "0x"},          // a lead byte before a byte that cannot trail
        {"\xA4\r\n", "\uFFFD\r\n"},
        {"ab\xA4", "ab\uFFFD"},                // lead byte cut off at the end
        {"\xA3\xC0" "z", "\uFFFD" "z"},        // a code no table maps
        {"\xA4\xA4\xA4", "中\uFFFD"},
    };
    // clang-format on
    for (const auto& c : cases) EXPECT_EQ(Utf8FromBig5(c.big5), c.utf8) << c.utf8;
}

TEST(Codec, OutsideTheKanaRowsCodePage950Decides) {
    // Big5-HKSCS has 嘅 at 9DEF; code page 950 has a private-use character there.
    EXPECT_EQ(Utf8FromBig5("\x9D\xEF"), "\uECD1");
    EXPECT_EQ(Big5FromUtf8("\uECD1").text, "\x9D\xEF");
    // The ends of the kana rows come from Big5-HKSCS.
    EXPECT_EQ(Utf8FromBig5("\xC6\xA1"), "①");
    EXPECT_EQ(Utf8FromBig5("\xC8\xFE"), "ɪ");
}

TEST(Codec, Big5LiteralAndLossy) {
    EXPECT_EQ(Big5Literal("歌ぁ"), "\xBA\x71\xC6\xE7");
    EXPECT_EQ(Big5Lossy("a😀中\xFF"), "a?\xA4\xA4?");
}

TEST(Codec, ControlCharactersAreRemovedButLineBreaks) {
    const struct {
        std::string in;
        std::string out;
    } cases[] = {
        {"a\x1B[2Jb", "a[2Jb"},
        {std::string("x\0y\x07z\x7F", 6), "xyz"},
        {"line\r\nnext\tcell\n", "line\r\nnext\tcell\n"},
        {"\xC2\x9B"
         "31m\xC2\x85"
         "end",
         "31mend"},                                        // C1 controls: CSI, NEL
        {"\xC2\xA0\xE5\x8A\x9F", "\xC2\xA0\xE5\x8A\x9F"},  // no-break space, 功
    };
    for (const auto& c : cases) EXPECT_EQ(WithoutControlCharacters(c.in), c.out) << c.in;
}

}  // namespace
}  // namespace songdisk

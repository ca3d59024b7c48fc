/*
 * Tests for line scrambling and the table it uses. Each line is substituted byte by byte through a
 * row of the table chosen by its line index modulo 256. Row k keeps the 32 control bytes and
 * rotates the upper 224 entries of kScrambleBase by k places. LooksPlain and UnscrambleIfScrambled
 * decide whether a file is plain by looking only at the start of the first line.
 */
#include "catalogue/scramble.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <set>
#include <string>
#include <vector>

#include "text/big5.h"

namespace songdisk {
namespace {

// Every byte value once and in order, so scrambling this string yields the table row itself.
std::string AllBytes() {
    std::string s(256, '\0');
    for (int b = 0; b < 256; ++b) s[b] = static_cast<char>(b);
    return s;
}

// Row k of the table as the file format defines it: control bytes kept, the upper 224 entries
// of the base rotated by k places.
std::string TableRow(std::size_t k) {
    std::string row(256, '\0');
    for (int b = 0; b < 256; ++b) {
        // For example, with k = 1, b = 32 reads from entry 33 and b = 255 wraps around to entry
        // 32. The rotation also makes row 224 identical to row 0.
        const int from = b < 32 ? b : 32 + static_cast<int>((b - 32 + k) % 224);
        row[b] = static_cast<char>(kScrambleBase[from]);
    }
    return row;
}

TEST(ScrambleBase, IsAPermutationFixingTheControlBytes) {
    std::set<int> seen;
    for (int b = 0; b < 256; ++b) {
        if (b < 32) {
            EXPECT_EQ(kScrambleBase[b], b);
        } else {
            // Keeping the upper entries at 32 or above means scrambling can never produce a CR or
            // LF.
            EXPECT_GE(kScrambleBase[b], 32) << b;
        }
        seen.insert(kScrambleBase[b]);
    }
    EXPECT_EQ(seen.size(), 256u);
}

TEST(ScrambleBase, IsFrozen) {
    // Catalogues on disk depend on every byte of it.
    for (int j = 0; j < 224; ++j) EXPECT_EQ(kScrambleBase[32 + j], 32 + (73 * j + 101) % 224) << j;
    const std::pair<int, int> pinned[] = {{' ', 0x85}, {'0', 0xB5},  {'1', 0xFE},
                                          {'9', 0xA6}, {':', 0xEF},  {';', 0x58},
                                          {'*', 0xBF}, {0xA4, 0x89}, {0xFF, 0x3C}};
    for (auto [from, to] : pinned) EXPECT_EQ(kScrambleBase[from], to) << from;
}

TEST(Scramble, LineNumberPicksTheTableRowModulo256) {
    const std::string bytes = AllBytes();
    for (std::size_t k : {0, 1, 2, 100, 223, 224, 255}) {
        // Line numbers 256 apart, including very large ones, must select the same row.
        for (std::size_t n : {k, k + 256, k + 2 * 256 * 1000}) {
            const std::string scrambled = ScrambleLine(n, bytes);
            EXPECT_EQ(scrambled, TableRow(k)) << "line " << n;
            EXPECT_EQ(UnscrambleLine(n, scrambled), bytes) << "line " << n;
        }
    }
}

TEST(Scramble, KeepsLineStructure) {
    const std::string text = "a\r\nb\tc";
    const std::string s = ScrambleLine(7, text);
    EXPECT_EQ(s[1], '\r');
    EXPECT_EQ(s[2], '\n');
    EXPECT_EQ(s[4], '\t');
    EXPECT_NE(s[0], 'a');
}

TEST(Scramble, AScrambledFirstLineNeverLooksPlain) {
    // The first line of a catalogue begins with a five-digit song number.
    for (int number = 0; number <= 99999; ++number) {
        char plain[16];
        std::snprintf(plain, sizeof plain, "%05d:", number);
        std::vector<std::string> lines = {ScrambleLine(0, plain)};
        ASSERT_FALSE(LooksPlain(lines)) << plain;
        ASSERT_TRUE(UnscrambleIfScrambled(lines));
        ASSERT_EQ(lines[0], plain);
    }
}

TEST(Scramble, LooksPlainReadsTheFirstFiveBytesOfTheFirstLine) {
    struct Case {
        std::vector<std::string> lines;
        bool plain;
    };
    const Case cases[] = {
        {{}, false},        {{"00101:song"}, true}, {{"99980"}, true},
        {{"-1234x"}, true}, {{"12"}, true},         {{"1234:x"}, false},
        {{" 0010"}, false}, {{""}, false},          {{"abcde", "00101"}, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(LooksPlain(c.lines), c.plain) << (c.lines.empty() ? "-" : c.lines[0]);
}

TEST(Scramble, UnscrambleIfScrambled) {
    // Plain in the first five bytes: left alone, whatever the other lines hold.
    std::vector<std::string> plain = {"00101:one", ScrambleLine(1, "00102:two")};
    const auto before = plain;
    EXPECT_FALSE(UnscrambleIfScrambled(plain));
    EXPECT_EQ(plain, before);

    std::vector<std::string> none;
    EXPECT_FALSE(UnscrambleIfScrambled(none));

    // Scrambled: each line with its own row.
    std::vector<std::string> lines;
    // 300 lines carry the indices past 256, so the row selection wraps around within one file.
    for (std::size_t n = 0; n < 300; ++n) lines.push_back(ScrambleLine(n, "00101:same text"));
    EXPECT_TRUE(UnscrambleIfScrambled(lines));
    for (std::size_t n = 0; n < lines.size(); ++n) EXPECT_EQ(lines[n], "00101:same text") << n;
}

}  // namespace
}  // namespace songdisk

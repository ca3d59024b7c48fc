/*
 * Checks how stroke counts are looked up for Big5 codes and for the first character of a text, how
 * song names are counted in words and capped for storage, and the name tables for song classes and
 * word counts. Each stroke area is a RangeStart list that a helper expands code by code, so one
 * list states the whole area. Expected texts are Big5 byte strings.
 */
#include "text/counts.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace songdisk {
namespace {

// Each macro is one Big5 character as a byte-string literal, so adjacent literals can build mixed
// names such as "ABC" ZHONG_WEN.
#define ZHONG_WEN "\xA4\xA4\xA4\xE5"  // 中文
#define YI "\xA4\x40"                 // 一
#define SONG "\xBA\x71"               // 歌
#define FW_OPEN "\xA1\x5D"            // （
#define FW_CLOSE "\xA1\x5E"           // ）

// Formats a code as upper-case hex padded to four digits for failure messages: 0xA440 gives
// "A440", and 0x10000 gives "10000", which still fits the eight-byte buffer.
std::string Hex(unsigned code) {
    char buf[8];
    std::snprintf(buf, sizeof buf, "%04X", code);
    return buf;
}

// First code of each stroke count in an area that runs in stroke order; every code up to the
// next entry has the same count. A count of 0 marks a gap.
struct RangeStart {
    unsigned code;
    int strokes;
};

void ExpectAreaRunsInStrokeOrder(const std::vector<RangeStart>& starts, unsigned last) {
    for (std::size_t i = 0; i < starts.size(); ++i) {
        // A range runs from its start to one below the next start, and the last range ends at
        // last. For {0xA440, 1}, {0xA442, 2} only A440 and A441 must count 1. A 0 entry such as
        // A47F expects no count for every code up to A4A0.
        const unsigned end = i + 1 < starts.size() ? starts[i + 1].code - 1 : last;
        // ASSERT stops at the first wrong code rather than reporting every code of a long range.
        for (unsigned code = starts[i].code; code <= end; ++code)
            ASSERT_EQ(StrokeCountOfCode(code), starts[i].strokes) << Hex(code);
    }
    // The code just before the first start must have no count, so the area cannot begin early.
    EXPECT_EQ(StrokeCountOfCode(starts.front().code - 1), 0) << Hex(starts.front().code - 1);
}

TEST(StrokeCount, FrequentAreaRunsInStrokeOrder) {
    ExpectAreaRunsInStrokeOrder(
        {{0xA440, 1},  {0xA442, 2},  {0xA454, 3},  {0xA47F, 0},  {0xA4A1, 4},  {0xA4FE, 5},
         {0xA5E0, 6},  {0xA6EA, 7},  {0xA8C3, 8},  {0xAB45, 9},  {0xADBC, 10}, {0xB0AE, 11},
         {0xB3C3, 12}, {0xB6C3, 13}, {0xB9AC, 14}, {0xBBF5, 15}, {0xBEA7, 16}, {0xC075, 17},
         {0xC24F, 18}, {0xC35F, 19}, {0xC455, 20}, {0xC4D7, 21}, {0xC56B, 22}, {0xC5C8, 23},
         {0xC5F1, 24}, {0xC655, 25}, {0xC665, 26}, {0xC66C, 27}, {0xC676, 28}, {0xC679, 29},
         {0xC67D, 30}, {0xC67E, 32}},
        0xC67E);
}

// Stroke order breaks at F9C6, which counts 33 between the 28 and 29 runs; as a one-code range it
// still fits the scheme.
TEST(StrokeCount, LessFrequentAreaRunsInStrokeOrder) {
    ExpectAreaRunsInStrokeOrder(
        {{0xC940, 2},  {0xC945, 3},  {0xC94D, 4},  {0xC963, 5},  {0xC9AB, 6},  {0xCA5A, 7},
         {0xCBB1, 8},  {0xCDDD, 9},  {0xD0C8, 10}, {0xD44B, 11}, {0xD851, 12}, {0xDCB1, 13},
         {0xE0F0, 14}, {0xE4E6, 15}, {0xE8F4, 16}, {0xECB9, 17}, {0xEFB7, 18}, {0xF1EB, 19},
         {0xF3FD, 20}, {0xF5C0, 21}, {0xF6D6, 22}, {0xF7D0, 23}, {0xF8A5, 24}, {0xF8EE, 25},
         {0xF96B, 26}, {0xF9A2, 27}, {0xF9BA, 28}, {0xF9C6, 33}, {0xF9C7, 29}, {0xF9CC, 30},
         {0xF9D0, 31}, {0xF9D1, 32}, {0xF9D2, 33}, {0xF9D3, 35}, {0xF9D4, 36}, {0xF9D5, 48}},
        0xF9D5);
}

// A259 to A261 carry counts while their neighbours A258 and A262 have none. C6A1 and F9D6 to F9DC
// sit outside both areas. Codes below, between or above the areas, up to 0x10000, give 0.
TEST(StrokeCount, SingleCodesAndCodesOutsideTheTable) {
    const RangeStart cases[] = {
        {0xA259, 9},  {0xA25A, 10}, {0xA25B, 11}, {0xA25C, 11}, {0xA25D, 13}, {0xA25E, 16},
        {0xA25F, 13}, {0xA260, 8},  {0xA261, 15}, {0xA258, 0},  {0xA262, 0},  {0xA140, 0},
        {0xA141, 0},  {0xA3FE, 0},  {0xC67F, 0},  {0xC6A1, 13}, {0xC6A2, 0},  {0xC8FE, 0},
        {0xF9D6, 13}, {0xF9D7, 16}, {0xF9D8, 13}, {0xF9D9, 16}, {0xF9DA, 9},  {0xF9DB, 12},
        {0xF9DC, 14}, {0xF9DD, 0},  {0xFEFE, 0},  {0x0000, 0},  {0x8140, 0},  {0xFFFF, 0},
        {0x10000, 0},
    };
    for (const RangeStart& c : cases)
        EXPECT_EQ(StrokeCountOfCode(c.code), c.strokes) << Hex(c.code);
}

// Only the first character is read, with nothing skipped: a leading space, A140, A141, a lone lead
// byte or an ASCII letter gives 0 even when a counted character follows.
TEST(StrokeCount, CountsFirstCharacterOfText) {
    struct Case {
        std::string text;
        int strokes;
    };
    const Case cases[] = {
        {"\xA4\x40", 1},   // 一
        {"\xA4\x41", 1},   // 乙
        {"\xA4\x42", 2},   // 丁
        {"\xC9\x40", 2},   // 乂
        {"\xC6\x7E", 32},  // 籲
        {"\xF9\xD5", 48},  // 龘
        {"\xF9\xC6", 33},  // 爩
        {"\xF9\xD6", 13},  // 碁
        {"\xF9\xDA", 9},   // 恒
        {YI "abc", 1},     // only the first character counts
        {"", 0},          {"\xA4", 0},     {"abc", 0}, {" \xA4\x40", 0}, {"\xA1\x40\xA4\x40", 0},
        {"\xA1\x41", 0},  {"\x80\x40", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.text));
        EXPECT_EQ(StrokeCount(c.text), c.strokes);
    }
}

// By these cases, bracketed parts are dropped, each double-byte character and each digit counts
// one, letters joined by punctuation such as - or ` form one word, blanks separate words, and a
// name left with nothing still counts 1. "A1B" is the digit plus the word AB, so 2.
TEST(WordCount, CountsCharactersDigitsAndLetterRuns) {
    struct Case {
        std::string text;
        int words;
    };
    const Case cases[] = {
        {"", 1},
        {"   ", 1},
        {"()", 1},
        {"!!!", 1},
        {"Go Home Now", 3},
        {"  Go  ", 1},
        {"ABC" ZHONG_WEN, 3},
        {ZHONG_WEN "ABC", 3},
        {"\xA4\xA4 \xA4\xE5", 2},  // 中 文
        {"\xA4\xA4-A", 2},         // punctuation after a character
        {"\xA4\xA4!", 1},
        {"A-B", 1},
        {"A - B", 2},
        {"A--B", 1},
        {"-A", 1},
        {"A`B", 1},  // the grave accent is a letter here
        {ZHONG_WEN "(Live)", 2},
        {FW_OPEN "Live" FW_CLOSE SONG, 1},
        {"1999\xA6\x7E\xAA\xBA\xA4\x70\xAB\x42", 8},  // 1999年的小雨
        {"12", 2},
        {"A1B", 2},  // digits are taken out first
        {"A 1B", 3},
        {"(12)", 1},
        {YI YI YI YI YI YI YI YI YI YI YI YI, 12},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.text));
        EXPECT_EQ(WordCount(c.text), c.words);
    }
}

// Counts of 11 and above are stored as 11, and smaller counts are stored unchanged.
TEST(WordCount, StoredWordCountCapsAtEleven) {
    const int cases[][2] = {{1, 1}, {9, 9}, {10, 10}, {11, 11}, {12, 11}, {99, 11}};
    for (const auto& c : cases) EXPECT_EQ(StoredWordCount(c[0]), c[1]) << c[0];
}

// A name that is no class maps to 5, even the empty name or the first character of a class name.
// Codes outside 1 to 9 have no name.
TEST(CountNames, SongClassNamesAndCodesMatch) {
    EXPECT_EQ(SongClassName(1), "\xB0\xEA\xBB\x79");    // 國語
    EXPECT_EQ(SongClassName(9), "\xA8\xE0\xBA\x71");    // 兒歌
    EXPECT_EQ(SongClassOfName("\xA5\x78\xBB\x79"), 2);  // 台語
    EXPECT_EQ(SongClassOfName("\xA8\xE0\xBA\x71"), 9);  // 兒歌
    EXPECT_EQ(SongClassOfName("\xA5\x78"), 5);          // 台
    EXPECT_EQ(SongClassOfName(""), 5);
    for (int code = 1; code <= 9; ++code) EXPECT_EQ(SongClassOfName(SongClassName(code)), code);
    EXPECT_EQ(SongClassName(0), "");
    EXPECT_EQ(SongClassName(10), "");
}

// WordCountName covers 0 to 11 and WordCountPickerName 1 to 11, the range StoredWordCount can
// produce; both give an empty name outside it.
TEST(CountNames, WordCountNamesCoverStoredCounts) {
    EXPECT_EQ(WordCountName(0), "\xB9\x73");                   // 零
    EXPECT_EQ(WordCountName(1), "\xA4\x40");                   // 一
    EXPECT_EQ(WordCountName(11), "\xA4\x51\xA5\x48\xA4\x57");  // 十以上
    EXPECT_EQ(WordCountName(-1), "");
    EXPECT_EQ(WordCountName(12), "");
    EXPECT_EQ(WordCountPickerName(1), "\xA4\x40\xA6\x72\xB3\xA1");                   // 一字部
    EXPECT_EQ(WordCountPickerName(11), "\xA4\x51\xA6\x72\xB3\xA1\xA5\x48\xA4\x57");  // 十字部以上
    EXPECT_EQ(WordCountPickerName(0), "");
    EXPECT_EQ(WordCountPickerName(12), "");
    for (int n = 0; n <= 11; ++n) EXPECT_FALSE(WordCountName(n).empty()) << n;
    for (int n = 1; n <= 11; ++n) EXPECT_FALSE(WordCountPickerName(n).empty()) << n;
}

}  // namespace
}  // namespace songdisk

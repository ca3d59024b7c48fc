/*
 * Derives counts and category names for catalogue entries from Big5 text. The stroke count of a
 * text's first character comes from a table of code ranges, which is expanded on first use into a
 * 64K-byte lookup indexed by the 16-bit code. WordCount removes bracketed parts and digits, then
 * runs a small state machine over what remains. The rest maps numeric song-class, word-count and
 * singer-class codes to and from their texts in T, returning a shared empty string for any code
 * out of range.
 */
#include "text/counts.h"

#include <array>
#include <cstdint>

#include "text/big5.h"
#include "text/texts.h"

namespace songdisk {
namespace {

// An inclusive range of codes, first through last, whose characters all have the same stroke
// count.
struct StrokeRow {
    std::uint16_t first;
    std::uint16_t last;
    std::uint8_t strokes;
};

// The Big5 stroke table, in stroke order. The frequent area (A440-C67E) and the less frequent
// area (C940-F9D5) each run in stroke order; a few symbols and extension codes stand alone.
// Every code in no row has the count 0.
// clang-format off
constexpr StrokeRow kStrokeRows[] = {
    {0xA440, 0xA441, 1},
    {0xA442, 0xA453, 2},  {0xC940, 0xC944, 2},
    {0xA454, 0xA47E, 3},  {0xC945, 0xC94C, 3},
    {0xA4A1, 0xA4FD, 4},  {0xC94D, 0xC962, 4},
    {0xA4FE, 0xA5DF, 5},  {0xC963, 0xC9AA, 5},
    {0xA5E0, 0xA6E9, 6},  {0xC9AB, 0xCA59, 6},
    {0xA6EA, 0xA8C2, 7},  {0xCA5A, 0xCBB0, 7},
    {0xA8C3, 0xAB44, 8},  {0xCBB1, 0xCDDC, 8},  {0xA260, 0xA260, 8},
    {0xAB45, 0xADBB, 9},  {0xCDDD, 0xD0C7, 9},  {0xA259, 0xA259, 9},  {0xF9DA, 0xF9DA, 9},
    {0xADBC, 0xB0AD, 10}, {0xD0C8, 0xD44A, 10}, {0xA25A, 0xA25A, 10},
    {0xB0AE, 0xB3C2, 11}, {0xD44B, 0xD850, 11}, {0xA25B, 0xA25C, 11},
    {0xB3C3, 0xB6C2, 12}, {0xD851, 0xDCB0, 12}, {0xF9DB, 0xF9DB, 12},
    {0xB6C3, 0xB9AB, 13}, {0xDCB1, 0xE0EF, 13}, {0xA25D, 0xA25D, 13}, {0xA25F, 0xA25F, 13},
                                                {0xC6A1, 0xC6A1, 13}, {0xF9D6, 0xF9D6, 13},
                                                {0xF9D8, 0xF9D8, 13},
    {0xB9AC, 0xBBF4, 14}, {0xE0F0, 0xE4E5, 14}, {0xF9DC, 0xF9DC, 14},
    {0xBBF5, 0xBEA6, 15}, {0xE4E6, 0xE8F3, 15}, {0xA261, 0xA261, 15},
    {0xBEA7, 0xC074, 16}, {0xE8F4, 0xECB8, 16}, {0xA25E, 0xA25E, 16}, {0xF9D7, 0xF9D7, 16},
                                                {0xF9D9, 0xF9D9, 16},
    {0xC075, 0xC24E, 17}, {0xECB9, 0xEFB6, 17},
    {0xC24F, 0xC35E, 18}, {0xEFB7, 0xF1EA, 18},
    {0xC35F, 0xC454, 19}, {0xF1EB, 0xF3FC, 19},
    {0xC455, 0xC4D6, 20}, {0xF3FD, 0xF5BF, 20},
    {0xC4D7, 0xC56A, 21}, {0xF5C0, 0xF6D5, 21},
    {0xC56B, 0xC5C7, 22}, {0xF6D6, 0xF7CF, 22},
    {0xC5C8, 0xC5F0, 23}, {0xF7D0, 0xF8A4, 23},
    {0xC5F1, 0xC654, 24}, {0xF8A5, 0xF8ED, 24},
    {0xC655, 0xC664, 25}, {0xF8EE, 0xF96A, 25},
    {0xC665, 0xC66B, 26}, {0xF96B, 0xF9A1, 26},
    {0xC66C, 0xC675, 27}, {0xF9A2, 0xF9B9, 27},
    {0xC676, 0xC678, 28}, {0xF9BA, 0xF9C5, 28},
    {0xC679, 0xC67C, 29}, {0xF9C7, 0xF9CB, 29},
    {0xC67D, 0xC67D, 30}, {0xF9CC, 0xF9CF, 30},
                          {0xF9D0, 0xF9D0, 31},
    {0xC67E, 0xC67E, 32}, {0xF9D1, 0xF9D1, 32},
                          {0xF9D2, 0xF9D2, 33}, {0xF9C6, 0xF9C6, 33},
                          {0xF9D3, 0xF9D3, 35},
                          {0xF9D4, 0xF9D4, 36},
                          {0xF9D5, 0xF9D5, 48},
};
// clang-format on

// One byte per 16-bit code, filled from the rows on first use.
const std::array<std::uint8_t, 0x10000>& StrokeByCode() {
    // The lambda runs once, on the first call. Codes that are in no row keep the 0 given by
    // value-initialisation, and where two rows overlap, the later row wins.
    static const auto table = [] {
        std::array<std::uint8_t, 0x10000> t{};
        for (const StrokeRow& row : kStrokeRows)
            for (unsigned code = row.first; code <= row.last; ++code) t[code] = row.strokes;
        return t;
    }();
    return table;
}

// Printable ASCII other than letters, digits, the space and the grave accent.
bool IsPunctuation(unsigned char b) {
    // The four ranges are "!" through "/", ":" through "@", "[" through "_", and "{" through "~".
    // WordCount skips these bytes without changing its state.
    return (b >= 0x21 && b <= 0x2F) || (b >= 0x3A && b <= 0x40) || (b >= 0x5B && b <= 0x5F) ||
           (b >= 0x7B && b <= 0x7E);
}

// Returned by reference, so the name lookups can give a string that stays valid for codes out of
// range.
const std::string& EmptyText() {
    static const std::string empty;
    return empty;
}

constexpr Txt kSongClassNames[] = {
    Txt::SongClass1, Txt::SongClass2, Txt::SongClass3, Txt::SongClass4, Txt::SongClass5,
    Txt::SongClass6, Txt::SongClass7, Txt::SongClass8, Txt::SongClass9,
};

constexpr Txt kWordCountNames[] = {
    Txt::Words0, Txt::Words1, Txt::Words2, Txt::Words3, Txt::Words4,  Txt::Words5,
    Txt::Words6, Txt::Words7, Txt::Words8, Txt::Words9, Txt::Words10, Txt::Words11,
};

constexpr Txt kWordCountPickerNames[] = {
    Txt::WordsPick1, Txt::WordsPick2,  Txt::WordsPick3,  Txt::WordsPick4,
    Txt::WordsPick5, Txt::WordsPick6,  Txt::WordsPick7,  Txt::WordsPick8,
    Txt::WordsPick9, Txt::WordsPick10, Txt::WordsPick11,
};

// The code given to any name that matches none of the nine class texts. It is the same as the
// fifth class's own code, so an unmatched name and that class's name both yield 5.
constexpr int kOtherSongClass = 5;

}  // namespace

// A code above 0xFFFF returns 0 without indexing the table.
int StrokeCountOfCode(unsigned code) {
    return code > 0xFFFF ? 0 : StrokeByCode()[code];
}

// Only the first character counts, and its trail byte is not checked. A text shorter than two
// bytes, or one that starts with a single-byte character, gives 0. For example, bytes A4 40 give
// code 0xA440, which falls in the row {A440, A441} and so has 1 stroke.
int StrokeCount(std::string_view text) {
    if (text.size() < 2 || !IsLeadByte(text[0])) return 0;
    const unsigned code =
        static_cast<unsigned char>(text[0]) * 256u + static_cast<unsigned char>(text[1]);
    return StrokeCountOfCode(code);
}

int WordCount(std::string_view text) {
    std::string s = RemoveBracketed(text);

    // Every digit is a word of its own; take the digits out before counting the rest.
    int digits = 0;
    // After an erase, i stays where it is, so the byte that moved into that place is examined
    // next. Lead bytes skip their trail byte, which keeps the walk on character boundaries.
    for (std::size_t i = 0; i < s.size();) {
        if (IsLeadByte(s[i])) {
            i += 2;
        } else if (s[i] >= '0' && s[i] <= '9') {
            s.erase(i, 1);
            ++digits;
        } else {
            ++i;
        }
    }

    int words = 0;
    // Each double-byte character is one word, and a run of single-byte characters is one word
    // until a space or a double-byte character ends it. Punctuation is skipped without changing
    // the state, so "ab-cd" counts as one word. For "Love" followed by a space and one Chinese
    // character, the first letter starts word 1 and the space sets Space; the lead byte then makes
    // word 2, and its trail byte is skipped.
    const std::size_t start = s.find_first_not_of(' ');
    if (start != std::string::npos) {
        enum class State { Double, Single, Space };
        words = 1;
        State state = IsLeadByte(s[start]) ? State::Double : State::Single;
        std::size_t i = start + 1;
        while (i < s.size()) {
            if (state == State::Double) ++i;  // past the trail byte
            while (i < s.size() && IsPunctuation(static_cast<unsigned char>(s[i]))) ++i;
            if (i < s.size()) {
                const char b = s[i];
                if (IsLeadByte(b)) {
                    ++words;
                    state = State::Double;
                } else if (b == ' ') {
                    state = State::Space;
                } else if (state != State::Single) {
                    ++words;
                    state = State::Single;
                }
            }
            ++i;
        }
    }

    // A text with no words and no digits, such as an empty or all-blank text, still counts as 1.
    // Digits add to the total: "12" erases both digits and gives 0 + 2 = 2.
    const int total = words + digits;
    return total == 0 ? 1 : total;
}

// Every count above ten is stored as 11, the last index in both name tables. For example, a count
// of 14 is stored as 11.
int StoredWordCount(int wordCount) {
    return wordCount > 10 ? 11 : wordCount;
}

int SongClassOfName(std::string_view name) {
    for (int code = 1; code <= 9; ++code)
        if (T(kSongClassNames[code - 1]) == name) return code;
    return kOtherSongClass;
}

const std::string& SongClassName(int code) {
    if (code < 1 || code > 9) return EmptyText();
    return T(kSongClassNames[code - 1]);
}

// Accepts stored counts 0 through 11, which index kWordCountNames directly. The picker names below
// start at 1, so 0 has no picker entry.
const std::string& WordCountName(int storedCount) {
    if (storedCount < 0 || storedCount > 11) return EmptyText();
    return T(kWordCountNames[storedCount]);
}

const std::string& WordCountPickerName(int storedCount) {
    if (storedCount < 1 || storedCount > 11) return EmptyText();
    return T(kWordCountPickerNames[storedCount - 1]);
}

}  // namespace songdisk

namespace songdisk {

// The text for class n is taken as SingerClass1 plus n - 1, so the six singer-class texts must be
// consecutive values in Txt.
const std::string& SingerClassName(int code) {
    static const std::string kNone;
    if (code < 1 || code > 6) return kNone;
    return T(static_cast<Txt>(static_cast<int>(Txt::SingerClass1) + code - 1));
}

}  // namespace songdisk

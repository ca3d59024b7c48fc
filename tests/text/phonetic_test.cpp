/*
 * Checks how song names become short key codes. PhoneticCodeChar maps a keyboard key to a code
 * under one of three methods, and PhoneticCode walks a Big5 name, looking up each double-byte
 * character in a PhoneticTable and taking the first letter of ASCII words. Kana names are coded
 * the same way through KanaTables built from text lines, in which kanji reach a code through their
 * group's kana. The last test covers typing into the phonetic field.
 */
#include "text/phonetic.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "text/codec.h"
#include "text/kana_tables.h"
#include "text/phonetic_table.h"
#include "text/texts.h"

namespace songdisk {
namespace {

// Converts a readable UTF-8 literal to the Big5 bytes that the code under test takes.
std::string B(const char* utf8) {
    return Big5Literal(utf8);
}

// ---- The key table ----

TEST(PhoneticCodeChar, EveryKeyUnderEveryMethod) {
    // One keyboard key, its symbol and its code under methods 0, 1 and 2.
    struct Row {
        char key;
        const char* symbol;
        char codes[3];  // methods 0, 1, 2
    };
    const Row rows[] = {
        {'1', "ㄅ", {'1', 'B', 'B'}}, {'q', "ㄆ", {'2', 'P', 'P'}}, {'a', "ㄇ", {'3', 'M', 'M'}},
        {'z', "ㄈ", {'4', 'F', 'F'}}, {'2', "ㄉ", {'5', 'D', 'D'}}, {'w', "ㄊ", {'6', 'T', 'T'}},
        {'s', "ㄋ", {'7', 'N', 'N'}}, {'x', "ㄌ", {'8', 'L', 'L'}}, {'e', "ㄍ", {'9', 'G', 'G'}},
        {'d', "ㄎ", {'a', 'K', 'K'}}, {'c', "ㄏ", {'b', 'H', 'H'}}, {'r', "ㄐ", {'c', 'J', 'J'}},
        {'f', "ㄑ", {'d', 'C', 'Q'}}, {'v', "ㄒ", {'e', 'C', 'X'}}, {'5', "ㄓ", {'f', 'J', 'Z'}},
        {'t', "ㄔ", {'g', 'C', 'C'}}, {'g', "ㄕ", {'h', 'S', 'S'}}, {'b', "ㄖ", {'i', 'Z', 'R'}},
        {'y', "ㄗ", {'j', 'J', 'Z'}}, {'h', "ㄘ", {'k', 'C', 'C'}}, {'n', "ㄙ", {'l', 'S', 'S'}},
        {'8', "ㄚ", {'m', 'A', 'A'}}, {'i', "ㄛ", {'n', 'O', 'O'}}, {'k', "ㄜ", {'o', 'E', 'E'}},
        {'9', "ㄞ", {'u', 'I', 'A'}}, {'l', "ㄠ", {'w', 'A', 'A'}}, {'.', "ㄡ", {'x', 'O', 'O'}},
        {'0', "ㄢ", {'y', 'I', 'A'}}, {'p', "ㄣ", {'z', 'E', 'E'}}, {';', "ㄤ", {'A', 'A', 'A'}},
        {'-', "ㄦ", {'t', 'E', 'E'}}, {'u', "ㄧ", {'q', 'E', 'Y'}}, {'j', "ㄨ", {'r', 'W', 'W'}},
        {'m', "ㄩ", {'s', 'U', 'Y'}}, {'/', "ㄥ", {'B', 'O', 'O'}},
    };
    // Pins the table at 35 keys, so a lost row fails here and not only through the loop.
    ASSERT_EQ(std::size(rows), 35u);
    for (const Row& r : rows) {
        SCOPED_TRACE(std::string("key ") + r.key);
        for (int method = 0; method < 3; ++method)
            EXPECT_EQ(PhoneticCodeChar(r.key, method), r.codes[method]) << "method " << method;
        // Any other method value is method 0.
        EXPECT_EQ(PhoneticCodeChar(r.key, 3), r.codes[0]);
        // Method values outside 0 to 2, both above and below, fall back to method 0.
        EXPECT_EQ(PhoneticCodeChar(r.key, -1), r.codes[0]);
        // The method-0 code names the key's symbol.
        EXPECT_EQ(ZhuyinSymbolOfCode(r.codes[0]), B(r.symbol));
    }
    // A key outside the keyboard is its own code.
    EXPECT_EQ(PhoneticCodeChar('Q', 2), 'Q');
    // Keys off the keyboard pass through unchanged; upper-case 'Q' is not the key 'q'.
    EXPECT_EQ(PhoneticCodeChar('#', 0), '#');
}

// 'p' and 'v' are codes that no key produces under method 0 yet still name a symbol, while 'C' and
// NUL name nothing.
TEST(ZhuyinSymbolOfCode, KeylessSymbolsAndOutsiders) {
    EXPECT_EQ(ZhuyinSymbolOfCode('p'), B("ㄝ"));
    EXPECT_EQ(ZhuyinSymbolOfCode('v'), B("ㄟ"));
    EXPECT_EQ(ZhuyinSymbolOfCode('C'), "");
    EXPECT_EQ(ZhuyinSymbolOfCode('\0'), "");
}

// ---- The walk ----

class PhoneticCodeTest : public ::testing::Test {
protected:
    // A small table of five characters; 中 gets '#', a key off the keyboard, to show that such a
    // key passes through every method.
    PhoneticCodeTest() {
        Add("天", 'w');
        Add("五", 'j');
        Add("八", '1');
        Add("愛", '9');
        Add("中", '#');  // not a key of the keyboard
    }
    void Add(const char* utf8, char key) {
        const std::string c = B(utf8);
        // The table is keyed by the lead and trail byte of the character.
        table.Add(static_cast<unsigned char>(c[0]), static_cast<unsigned char>(c[1]), key);
    }
    PhoneticTable table;
};

// Method 0 codes only double-byte characters through their keys. Methods 1 and 2 also take the
// upper-cased first letter of each ASCII word. For "ABC" + 八 under method 1, ABC gives A and 八's
// key '1' gives B, so "AB". A word that starts with a digit or punctuation gives nothing.
TEST_F(PhoneticCodeTest, WalkUnderEachMethod) {
    struct Case {
        std::string name;
        const char* codes[3];  // methods 0, 1, 2
    };
    const Case cases[] = {
        {B("天五"), {"6r", "TW", "TW"}},
        {"Go Home Now", {"", "GHN", "GHN"}},
        {"go  home", {"", "GH", "GH"}},
        // A double-byte character ends the word: the next byte starts one.
        {"ABC" + B("八"), {"1", "AB", "AB"}},
        {B("八") + "ABC", {"1", "BA", "BA"}},
        {"ABC" + B("八") + "DEF", {"1", "ABD", "ABD"}},
        // Digits and punctuation start a word that gives nothing.
        {"9 Moon 8", {"", "M", "M"}},
        {"-Go .x", {"", "", ""}},
        // A character without an entry gives nothing; its neighbours still count.
        {B("天星五"), {"6r", "TW", "TW"}},
        {B("星") + "abc", {"", "A", "A"}},
        // Bracketed parts are dropped, half- and full-width.
        {B("愛") + "(Live)", {"u", "I", "A"}},
        {B("愛（天）") + " [x] {y}Tom", {"u", "IT", "AT"}},
        {B("中"), {"#", "#", "#"}},
        {"", {"", "", ""}},
    };
    for (const Case& c : cases) {
        for (int method = 0; method < 3; ++method)
            EXPECT_EQ(PhoneticCode(c.name, method, table), c.codes[method])
                << Utf8FromBig5(c.name) << " method " << method;
    }
}

// A lead byte with no trail byte is not looked up, so the walk ends without reading past the text:
// "a\xA4" gives only the A of the word.
TEST_F(PhoneticCodeTest, LoneLeadByteAtTheEndGivesNothing) {
    EXPECT_EQ(PhoneticCode(B("天") + "\xA4", 2, table), "T");
    EXPECT_EQ(PhoneticCode("a\xA4", 2, table), "A");
}

// With an empty table, 愛 and 你 give nothing and only the word Baby gives B.
TEST(PhoneticCode, EmptyTableGivesOnlyWords) {
    const PhoneticTable empty;
    EXPECT_EQ(PhoneticCode(B("愛你") + " Baby", 2, empty), "B");
}

// ---- Kana codes over the built-in tables ----

class KanaTest : public ::testing::Test {
protected:
    // Every kana test uses the built-in tables; an empty message means they were built.
    KanaTest() { EXPECT_EQ(BuildBuiltInKanaTables(kana), ""); }
    KanaTables kana;
};

// Kana map to their letter and kanji to the letter of their group's kana, so 川 gives K through か.
// As with PhoneticCode, method 0 leaves out ASCII words and the other methods add their first
// letters.
TEST_F(KanaTest, KanaCode) {
    struct Case {
        std::string name;
        const char* codes[3];  // methods 0, 1, 2
    };
    const Case cases[] = {
        {B("アイ"), {"AI", "AI", "AI"}},
        {B("ちち"), {"CC", "CC", "CC"}},
        {B("しつふじぢづをん"), {"STHJDDWN", "STHJDDWN", "STHJDDWN"}},
        {B("川"), {"K", "K", "K"}},            // かわ
        {B("愛の歌"), {"MNU", "MNU", "MNU"}},  // め, の, う
        // Small kana, ヴ and symbols are not in the kana list.
        {B("ぁゃヴ　。"), {"", "", ""}},
        {"Love " + B("ラブ"), {"RB", "LRB", "LRB"}},
        {B("ハ") + "ppy" + B("ハ"), {"HH", "HPH", "HPH"}},
        {B("(ア)"), {"A", "A", "A"}},
    };
    for (const Case& c : cases) {
        for (int method = 0; method < 3; ++method)
            EXPECT_EQ(KanaCode(c.name, method, kana), c.codes[method])
                << Utf8FromBig5(c.name) << " method " << method;
    }
}

// Only the first character decides: a kana gives itself and a kanji gives its group's kana. A
// leading ASCII letter, a full-width blank, a small kana, empty text or a lone byte gives "".
TEST_F(KanaTest, FirstKana) {
    EXPECT_EQ(FirstKana(B("アイ"), kana), B("ア"));
    EXPECT_EQ(FirstKana(B("川の流れ"), kana), B("か"));
    EXPECT_EQ(FirstKana("A" + B("川"), kana), "");
    EXPECT_EQ(FirstKana(B("ゃ"), kana), "");
    EXPECT_EQ(FirstKana(B("　あ"), kana), "");
    EXPECT_EQ(FirstKana("", kana), "");
    EXPECT_EQ(FirstKana("\xC6", kana), "");
}

// The index is a position in the kana list, where hiragana sit at even and katakana at odd
// positions: う is 4, so ウ is 5, and ポ at 141 is the last. A kanji takes its group's kana, so 川
// gives か's 10.
TEST_F(KanaTest, KanaIndex) {
    EXPECT_EQ(KanaIndex(B("あ"), kana), 0);
    EXPECT_EQ(KanaIndex(B("ア"), kana), 1);
    EXPECT_EQ(KanaIndex(B("ウ"), kana), 5);
    EXPECT_EQ(KanaIndex(B("か"), kana), 10);
    EXPECT_EQ(KanaIndex(B("川"), kana), 10);
    EXPECT_EQ(KanaIndex(B("一"), kana), KanaIndex(B("ひ"), kana));  // ひとつ
    EXPECT_EQ(KanaIndex(B("ポ"), kana), 141);
    EXPECT_EQ(KanaIndex(B("ヴ"), kana), -1);
    EXPECT_EQ(KanaIndex(B("　"), kana), -1);
    EXPECT_EQ(KanaIndex("A", kana), -1);
    EXPECT_EQ(KanaIndex("", kana), -1);
}

// ---- Building the kana tables ----

TEST(BuildKanaTables, ReadsKanjiGroupsThenKanaList) {
    // Before "****", lines come in pairs: a kana line, whose first two bytes are the kana, then a
    // line of kanji two bytes each. A trailing lone byte and an empty kanji line add nothing.
    // After "****", each line is a kana, a space and a romanisation, whose upper-cased first
    // letter goes into letters; empty lines are skipped.
    const std::string ka = B("か"), ki = B("き"), kaKata = B("カ");
    const std::vector<std::string> lines = {
        ka + kaKata, B("川花"),  ka, B("海") + "\xA4", ki, "",
        "****",      ka + " Ka", "", kaKata + " ka",
    };
    // BuildKanaTables reads string_views, so lines must outlive views.
    const std::vector<std::string_view> views(lines.begin(), lines.end());
    KanaTables tables;
    EXPECT_EQ(BuildKanaTables(views, tables), "");
    EXPECT_EQ(tables.kanji(), (std::vector<std::string>{B("川"), B("花"), B("海")}));
    EXPECT_EQ(tables.kanjiKana(), (std::vector<std::string>{ka, ka, ka}));
    EXPECT_EQ(tables.kana(), (std::vector<std::string>{ka, kaKata}));
    EXPECT_EQ(tables.letters(), "KK");
    EXPECT_EQ(tables.romanisations(), (std::vector<std::string>{"Ka", "ka"}));
    // KanjiPosition is the index in the kanji list, or -1 for a kanji in no group.
    EXPECT_EQ(tables.KanjiPosition(B("海")), 2);
    EXPECT_EQ(tables.KanjiPosition(B("山")), -1);
}

// A malformed line stops the build with one shared message, and the tables keep what was added
// before it. In the first case the third line, 川, is taken as a kana line outside rows C6 and C7,
// so only the first group's kanji stays.
TEST(BuildKanaTables, MalformedLineStopsWithTheMessage) {
    const std::string ka = B("か");
    struct Case {
        const char* what;
        std::vector<std::string> lines;
        std::size_t kanji, kana;  // what the tables keep
    };
    const Case cases[] = {
        {"kana line outside rows C6/C7", {ka, B("川"), B("川"), B("花"), "****", ka + " Ka"}, 1, 0},
        {"empty kana line", {"", B("川"), "****"}, 0, 0},
        {"kana line of one byte", {"\xC6", B("川"), "****"}, 0, 0},
        {"kana line without its kanji line", {ka, B("川"), ka}, 1, 0},
        {"kana list line too short", {"****", ka + " Ka", ka + " ", ka + " Ki"}, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::vector<std::string_view> views(c.lines.begin(), c.lines.end());
        KanaTables tables;
        EXPECT_EQ(BuildKanaTables(views, tables), B("Zr50.bin檔案格式錯誤"));
        EXPECT_EQ(tables.kanji().size(), c.kanji);
        EXPECT_EQ(tables.kana().size(), c.kana);
    }
}

// ---- The data the program ships ----

TEST(BuiltInKanaData, KanaListInOrder) {
    // The list interleaves 71 hiragana with their katakana, and both of a pair share one letter.
    KanaTables kana;
    EXPECT_EQ(BuildBuiltInKanaTables(kana), "");

    const std::string hiragana =
        B("あいうえおかきくけこさしすせそたちつてとなにぬねのはひふへほまみむめも"
          "やゆよらりるれろわをんがぎぐげござじずぜぞだぢづでどばびぶべぼぱぴぷぺぽ");
    const std::string katakana =
        B("アイウエオカキクケコサシスセソタチツテトナニヌネノハヒフヘホマミムメモ"
          "ヤユヨラリルレロワヲンガギグゲゴザジズゼゾダヂヅデドバビブベボパピプペポ");
    const std::string letters =
        "AIUEOKKKKKSSSSSTCTTTNNNNNHHHHHMMMMMYYYRRRRRWWNGGGGGZJZZZDDDDDBBBBBPPPPP";
    // hiragana is counted in bytes, two per character, while kana() is counted in entries, so both
    // are 142.
    ASSERT_EQ(hiragana.size(), 142u);
    ASSERT_EQ(kana.kana().size(), 142u);
    for (std::size_t i = 0; i < 71; ++i) {
        EXPECT_EQ(kana.kana()[2 * i], hiragana.substr(2 * i, 2)) << i;
        EXPECT_EQ(kana.kana()[2 * i + 1], katakana.substr(2 * i, 2)) << i;
        EXPECT_EQ(kana.letters()[2 * i], letters[i]) << i;
        EXPECT_EQ(kana.letters()[2 * i + 1], letters[i]) << i;
    }
    EXPECT_EQ(kana.kana()[0], "\xC6\xE8");  // あ
    EXPECT_EQ(kana.kana()[1], "\xC7\x7C");  // ア
    EXPECT_EQ(kana.kana()[5], "\xC7\xA2");  // ウ
    // Entries 22 and 23 are the pair at list position 11, and 54 is the hiragana at position 27.
    EXPECT_EQ(kana.romanisations()[22], "Shi");
    EXPECT_EQ(kana.romanisations()[23], "Shi");
    EXPECT_EQ(kana.romanisations()[54], "Hu");
}

// Each group's kana must be a hiragana at an even position, and groups must follow the kana list
// in order without stepping back.
TEST(BuiltInKanaData, KanjiGroupsFollowTheKanaList) {
    KanaTables kana;
    ASSERT_EQ(BuildBuiltInKanaTables(kana), "");
    ASSERT_GT(kana.kanji().size(), 2954u);
    int last = 0;
    for (std::size_t i = 0; i < kana.kanji().size(); ++i) {
        const int head = kana.KanaPosition(kana.kanjiKana()[i]);
        ASSERT_GE(head, last) << i;
        ASSERT_EQ(head % 2, 0) << i;  // a hiragana
        last = head;
    }
    struct Known {
        const char* kanji;
        const char* kana;
    };
    // Spot checks that known kanji land in the group of the expected kana.
    const Known known[] = {{"一", "ひ"}, {"愛", "め"}, {"川", "か"}, {"歌", "う"}, {"戀", "こ"},
                           {"櫻", "さ"}, {"月", "つ"}, {"風", "か"}, {"中", "な"}};
    for (const Known& k : known) {
        const int at = kana.KanjiPosition(B(k.kanji));
        ASSERT_GE(at, 0) << k.kanji;
        EXPECT_EQ(kana.kanjiKana()[at], B(k.kana)) << k.kanji;
    }
}

// ---- The phonetic field of the add form ----

TEST(TypeIntoPhoneticField, LettersUpperCasedUpToTenAndBackspace) {
    // Returns the new field text, or nullopt when the key is refused. Letters are upper-cased up
    // to ten, backspace removes the last character and leaves an empty field as it is, and digits,
    // blanks, punctuation, high bytes and CR are refused.
    std::string text;
    for (char c : std::string("abc")) text = TypeIntoPhoneticField(text, c).value();
    EXPECT_EQ(text, "ABC");
    EXPECT_EQ(TypeIntoPhoneticField("ABC", 'Z'), "ABCZ");
    for (char refused : {'1', ' ', '-', '\x80', '\xA4', '\r'})
        EXPECT_EQ(TypeIntoPhoneticField("ABC", refused), std::nullopt) << int(refused);
    EXPECT_EQ(TypeIntoPhoneticField("ABCDEFGHI", 'j'), "ABCDEFGHIJ");
    EXPECT_EQ(TypeIntoPhoneticField("ABCDEFGHIJ", 'k'), std::nullopt);
    EXPECT_EQ(TypeIntoPhoneticField("ABCDEFGHIJ", '\b'), "ABCDEFGHI");
    EXPECT_EQ(TypeIntoPhoneticField("", '\b'), "");
}

}  // namespace
}  // namespace songdisk

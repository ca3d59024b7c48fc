/*
 * Turns names into short codes by walking them character by character. WalkName handles ASCII
 * words and blanks, and a per-character callback adds either the method's code character for the
 * character's zhuyin key from the PhoneticTable or the letter of its kana from KanaTables.
 * Method-0 code characters are also mapped back to zhuyin symbols, and the add form's phonetic
 * field is edited one key at a time.
 */
#include "text/phonetic.h"

#include "text/big5.h"
#include "text/codec.h"
#include "text/kana_tables.h"
#include "text/phonetic_table.h"

namespace songdisk {
namespace {

// The code characters of the 35 keys, in key order, under methods 0, 1 and 2.
constexpr std::string_view kMethodCodes[] = {
    "123456789abcdefghijklmnouwxyzAtqrsB",
    "BPMFDTNLGKHJCCJCSZJCSAOEIAOIEAEEWUO",
    "BPMFDTNLGKHJQXZCSRZCSAOEAAOAEAEYWYO",
};
// Each method row must hold one code per key, since PhoneticCodeChar indexes the row by the key's
// position.
static_assert(kMethodCodes[0].size() == kZhuyinKeys.size());
static_assert(kMethodCodes[1].size() == kZhuyinKeys.size());
static_assert(kMethodCodes[2].size() == kZhuyinKeys.size());

// Any other method falls back to row 0, so method 7 gives zhuyin codes and no ASCII letters.
int MethodColumn(int method) {
    return method == kQjPinyin || method == kHanyuPinyin ? method : 0;
}

bool IsAsciiLetter(unsigned char b) {
    return (b >= 'A' && b <= 'Z') || (b >= 'a' && b <= 'z');
}

char UpperAscii(unsigned char b) {
    return static_cast<char>(b >= 'a' && b <= 'z' ? b - 'a' + 'A' : b);
}

// The walk shared by the phonetic and the kana code. Each double-byte character goes to
// codeOfChar, which appends what it gives; a lead byte at the very end is dropped.
template <class CodeOfChar>
std::string WalkName(std::string_view name, int method, CodeOfChar codeOfChar) {
    // ASCII words add letters only under methods 1 and 2; under method 0 they add nothing.
    const bool letters = MethodColumn(method) != 0;
    std::string code;
    bool inWord = false;
    for (std::size_t i = 0; i < name.size();) {
        const unsigned char b = static_cast<unsigned char>(name[i]);
        if (IsLeadByte(b)) {
            if (i + 1 < name.size()) codeOfChar(name.substr(i, 2), code);
            // A double-byte character ends the current word, so "ab中cd" under method 1 gives A,
            // the character's code, then C.
            inWord = false;
            i += 2;
            continue;
        }
        if (b == ' ') {
            inWord = false;
        } else if (!inWord) {
            if (letters && IsAsciiLetter(b)) code.push_back(UpperAscii(b));
            inWord = true;
        }
        ++i;
    }
    return code;
}

// A kanji's kana, any other character itself.
std::string_view KanaOf(std::string_view character, const KanaTables& kana) {
    const int kanji = kana.KanjiPosition(character);
    return kanji < 0 ? character : std::string_view(kana.kanjiKana()[kanji]);
}

}  // namespace

char PhoneticCodeChar(char key, int method) {
    const std::size_t at = kZhuyinKeys.find(key);
    if (at == std::string_view::npos) return key;
    // Key 'q' is at position 1, giving '2' under method 0 and 'P' under methods 1 and 2.
    return kMethodCodes[MethodColumn(method)][at];
}

std::string ZhuyinSymbolOfCode(char code) {
    // Converted to Big5 once, on the first call.
    static const std::string symbols =
        Big5Literal("ㄅㄆㄇㄈㄉㄊㄋㄌㄍㄎㄏㄐㄑㄒㄓㄔㄕㄖㄗㄘㄙㄚㄛㄜㄝㄧㄨㄩㄦㄞㄟㄠㄡㄢㄣㄤㄥ");
    const std::size_t at = kZhuyinCodeAlphabet.find(code);
    if (code == '\0' || at == std::string_view::npos) return {};
    // Each symbol is two Big5 bytes, so the code at position at takes bytes at*2 and at*2+1; code
    // 'a', at position 9, gives the tenth symbol.
    return symbols.substr(at * 2, 2);
}

std::string PhoneticCode(std::string_view name, int method, const PhoneticTable& table) {
    // Bracketed parts are dropped before the walk; KanaCode keeps them.
    const std::string bare = RemoveBracketed(name);
    return WalkName(bare, method, [&](std::string_view character, std::string& code) {
        if (const auto key = table.PhoneticKeyOf(character))
            code.push_back(PhoneticCodeChar(*key, method));
    });
}

std::string KanaCode(std::string_view name, int method, const KanaTables& kana) {
    return WalkName(name, method, [&](std::string_view character, std::string& code) {
        // A kanji is first replaced by its kana from the kanji list and then looked up in the kana
        // list; a character found in neither adds nothing.
        const int at = kana.KanaPosition(KanaOf(character, kana));
        if (at >= 0) code.push_back(kana.letters()[at]);
    });
}

std::string FirstKana(std::string_view name, const KanaTables& kana) {
    // Only a name at least two bytes long that starts with a lead byte can give a kana.
    if (name.size() < 2 || !IsLeadByte(name[0])) return {};
    const std::string_view first = KanaOf(name.substr(0, 2), kana);
    if (kana.KanaPosition(first) < 0) return {};
    return std::string(first);
}

int KanaIndex(std::string_view character, const KanaTables& kana) {
    if (character.size() < 2) return -1;
    return kana.KanaPosition(KanaOf(character.substr(0, 2), kana));
}

std::optional<std::string> TypeIntoPhoneticField(std::string_view text, char key) {
    if (key == kBackspaceKey) {
        std::string shorter(text);
        // Backspace on an empty field gives the empty text, not nothing.
        if (!shorter.empty()) shorter.pop_back();
        return shorter;
    }
    // Backspace is handled above, so it still works when the field is full; any key that is not a
    // letter is refused.
    if (!IsAsciiLetter(static_cast<unsigned char>(key)) || text.size() >= kPhoneticFieldLength)
        return std::nullopt;
    std::string longer(text);
    longer.push_back(UpperAscii(static_cast<unsigned char>(key)));
    return longer;
}

}  // namespace songdisk

// Phonetic codes of song names: one character per Chinese character (by the zhuyin keyboard key
// of its reading) plus the first letter of each ASCII word, under one of three methods; and the
// kana-initial codes of Japanese names.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace songdisk {

class PhoneticTable;
class KanaTables;

// The phonetic method (setting "PingYing"): 0 zhuyin codes, 1 QJ pinyin letters, 2 Hanyu pinyin
// letters. Any other value counts as 0.
enum PhoneticMethod : int { kZhuyinCodes = 0, kQjPinyin = 1, kHanyuPinyin = 2 };

// The 35 keys of the zhuyin keyboard, in the order of their symbols.
inline constexpr std::string_view kZhuyinKeys = "1qaz2wsxedcrfv5tgbyhn8ik9l.0p;-ujm/";
// The 37 characters that stand for the zhuyin symbols in method-0 codes, in symbol order.
inline constexpr std::string_view kZhuyinCodeAlphabet = "123456789abcdefghijklmnopqrstuvwxyzAB";

// The code character of a zhuyin key under a method; a key that is not one of the 35 is its own
// code.
char PhoneticCodeChar(char key, int method);

// The zhuyin symbol (Big5) that a method-0 code character stands for, or empty.
std::string ZhuyinSymbolOfCode(char code);

// The phonetic code of a name: bracketed parts are dropped; each double-byte character with a
// key in the table gives its code character; each run of single bytes between blanks and
// double-byte characters gives its first byte upper-cased when that is an ASCII letter and the
// method is 1 or 2. Not cut to any width.
std::string PhoneticCode(std::string_view name, int method, const PhoneticTable& table);

// The kana-initial code of a Japanese name: each double-byte character, through the kanji list
// for a kanji, gives the letter of its kana when that is in the kana list. ASCII words as in
// PhoneticCode.
std::string KanaCode(std::string_view name, int method, const KanaTables& kana);

// The kana of the name's first character (through the kanji list for a kanji) when it is in the
// kana list; else empty.
std::string FirstKana(std::string_view name, const KanaTables& kana);

// The position in the kana list of a double-byte character, through the kanji list for a kanji;
// -1 if none.
int KanaIndex(std::string_view character, const KanaTables& kana);

// The phonetic field of the add form holds at most this many letters.
inline constexpr std::size_t kPhoneticFieldLength = 10;
inline constexpr char kBackspaceKey = '\b';

// The field's text after a key is typed at its end: a letter goes in upper-cased while the field
// holds fewer than 10 characters; Backspace removes the last character. Nothing when the key is
// refused.
std::optional<std::string> TypeIntoPhoneticField(std::string_view text, char key);

}  // namespace songdisk

// Conversion between the internal Big5 text and UTF-8, used only at the program's edges
// (file names, the terminal, the GUI).
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace songdisk {

// Decodes Big5 bytes to UTF-8. Code page 950 decides every code, its user-defined areas going
// to private-use characters, except the kana rows C6A1-C8FE, where it has only private-use
// placeholders and Big5-HKSCS gives the real characters. A code that does not map, and a lone
// 0x80 or 0xFF, becomes U+FFFD.
std::string Utf8FromBig5(std::string_view big5);
// Utf8FromBig5, appended to out.
void AppendUtf8FromBig5(std::string& out, std::string_view big5);
// Appends the UTF-8 bytes of a code point; nothing for a surrogate or a value past U+10FFFF.
void AppendUtf8(std::string& out, char32_t codePoint);
// True when the bytes are well-formed UTF-8 (no overlong forms, surrogates or cut sequences).
[[nodiscard]] bool IsUtf8(std::string_view text);

struct Big5Result {
    std::string text;      // the Big5 bytes when ok
    std::string badChar;   // UTF-8 of the first character that Big5 cannot hold
    char32_t badCode = 0;  // its code point (0 for a byte that is not UTF-8)
    bool ok = false;
};

// Encodes UTF-8 into code page 950 (which holds F9D6-F9FE) plus the kana rows. Text holding a
// character outside that set, or invalid UTF-8, is refused whole: ok is false and badChar
// names the offending character.
Big5Result Big5FromUtf8(std::string_view utf8);

// As Big5FromUtf8, with every character that cannot be held shown as "?". For messages only.
std::string Big5Lossy(std::string_view utf8);

// The Big5 message that names text which Big5 cannot hold, and the character that stops it.
std::string NotBig5Message(std::string_view utf8, const Big5Result& failure);

// UTF-8 text as a terminal may show it: every control character (C0, DEL and C1: an escape
// sequence could rewrite the screen) removed but the line breaks "\n" and "\r" and the tab.
std::string WithoutControlCharacters(std::string_view utf8);

// For literals of the program's own texts, which are known to convert: aborts otherwise.
std::string Big5Literal(std::string_view utf8);

}  // namespace songdisk

#include "text/big5.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <limits>

namespace songdisk {
namespace {

constexpr unsigned char kFullWidthLead = 0xA1;
constexpr unsigned char kFullWidthTrail = 0x40;

unsigned char Byte(std::string_view text, std::size_t i) {
    return static_cast<unsigned char>(text[i]);
}

bool IsFullWidthSpaceAt(std::string_view text, std::size_t i) {
    return i + 1 < text.size() && Byte(text, i) == kFullWidthLead &&
           Byte(text, i + 1) == kFullWidthTrail;
}

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// One removal step for one bracket pair. Single-byte brackets are searched character by
// character so that a trail byte never counts as a bracket; the two-byte full-width pair is
// searched byte by byte.
std::string RemoveOnePair(const std::string& text, std::string_view open, std::string_view close) {
    const bool wholeCharacters = open.size() == 1;
    auto matchesAt = [&](std::size_t i, std::string_view what) {
        return text.compare(i, what.size(), what) == 0;
    };
    std::size_t openPos = std::string::npos;
    std::size_t closeEnd = std::string::npos;
    std::size_t i = 0;
    while (i < text.size()) {
        if (wholeCharacters && IsLeadByte(text[i])) {
            i += 2;
            continue;
        }
        if (openPos == std::string::npos) {
            if (matchesAt(i, open)) {
                openPos = i;
                i += open.size();
                continue;
            }
        } else if (matchesAt(i, close)) {
            closeEnd = i + close.size();
        }
        ++i;
    }
    if (openPos == std::string::npos || closeEnd == std::string::npos) return text;
    return text.substr(0, openPos) + text.substr(closeEnd);
}

}  // namespace

std::size_t TrimmedRightLength(std::string_view text) {
    const auto* p = reinterpret_cast<const unsigned char*>(text.data());
    const std::size_t n = text.size();
    // Past the last byte that is not a blank, only single blanks follow; a lead byte just
    // before them takes the first as its trail byte.
    std::size_t last = n;
    // Catalogue fields are padded with blanks: eight at a time first.
    constexpr std::uint64_t kEightBlanks = 0x2020202020202020ULL;
    for (std::uint64_t word; last >= 8; last -= 8) {
        std::memcpy(&word, p + last - 8, 8);
        if (word != kEightBlanks) break;
    }
    while (last > 0 && p[last - 1] == ' ') --last;
    if (last == 0) return 0;
    // Whatever follows a lead byte is its trail byte, so any other byte ends a character. A
    // byte that is not a lead byte therefore ends the text's last character here, unless it
    // ends a full-width space. A lead byte ends a run of lead bytes that begins on a character:
    // an even run is whole characters, an odd one a lead byte that takes the first blank.
    const unsigned char lastByte = p[last - 1];
    if (!IsLeadByte(lastByte)) {
        if (lastByte != kFullWidthTrail || last < 2 || p[last - 2] != kFullWidthLead) return last;
    } else {
        std::size_t start = last - 1;
        while (start > 0 && IsLeadByte(p[start - 1])) --start;
        return (last - start) % 2 == 0 ? last : std::min(last + 1, n);
    }
    // A text ending in a full-width space (or in '@' after a trail byte 0xA1): walk it.
    std::size_t end = 0;  // one past the last non-blank byte
    std::size_t i = 0;
    while (i < last) {
        const unsigned char c = p[i];
        if (!IsLeadByte(c)) {
            if (c != ' ') end = i + 1;
            ++i;
        } else {
            // A full-width space is blank; any other double-byte character is not.
            const bool blank = c == kFullWidthLead && i + 1 < n && p[i + 1] == kFullWidthTrail;
            i += 2;
            if (!blank) end = i;
        }
    }
    return end > n ? n : end;  // a lone lead byte at the very end
}

std::string TrimRightBlanks(std::string_view text) {
    return std::string(text.substr(0, TrimmedRightLength(text)));
}

std::string TrimLeftBlanks(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size()) {
        if (text[i] == ' ') {
            ++i;
        } else if (IsFullWidthSpaceAt(text, i)) {
            i += 2;
        } else {
            break;
        }
    }
    return std::string(text.substr(i));
}

std::string TrimBlanks(std::string_view text) {
    return TrimLeftBlanks(TrimRightBlanks(text));
}

bool HasDoubleByte(std::string_view text) {
    for (char c : text)
        if (IsLeadByte(c)) return true;
    return false;
}

std::string ReplaceByte(std::string_view text, char from, char to) {
    std::string out(text);
    for (std::size_t i = 0; i < out.size();) {
        if (IsLeadByte(out[i])) {
            i += 2;
        } else {
            if (out[i] == from) out[i] = to;
            ++i;
        }
    }
    return out;
}

std::size_t FindByte(std::string_view text, std::size_t start, char ch) {
    if (text.find(ch) == std::string_view::npos) return 0;
    // The walk begins at `start`, which callers give on a character boundary.
    for (std::size_t i = start == 0 ? 0 : start - 1; i < text.size();) {
        if (IsLeadByte(text[i])) {
            i += 2;
        } else {
            if (text[i] == ch) return i + 1;
            ++i;
        }
    }
    return 0;
}

std::string RemoveBracketed(std::string_view text) {
    static constexpr std::string_view kPairs[][2] = {
        {"\xA1\x5D", "\xA1\x5E"},  // full-width parentheses
        {"{", "}"},
        {"(", ")"},
        {"[", "]"},
    };
    std::string current(text);
    for (;;) {
        std::string before = current;
        for (const auto& pair : kPairs) current = RemoveOnePair(current, pair[0], pair[1]);
        if (current == before) return current;
    }
}

std::string RemoveBracketPair(std::string_view text, std::string_view open,
                              std::string_view close) {
    return RemoveOnePair(std::string(text), open, close);
}

std::string ShownText(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        const auto b = static_cast<unsigned char>(text[i]);
        if (IsLeadByte(b) && i + 1 < text.size()) {
            const auto t = static_cast<unsigned char>(text[i + 1]);
            if ((t >= 0x40 && t <= 0x7E) || (t >= 0xA1 && t <= 0xFE)) {
                out.append(text.substr(i, 2));
                i += 2;
                continue;
            }
        }
        out += (b >= 0x20 && b <= 0x7E) ? static_cast<char>(b) : '?';
        ++i;
    }
    return out;
}

bool IsLegalName(std::string_view text) {
    for (std::size_t i = 0; i < text.size();) {
        const unsigned char b = Byte(text, i);
        if (IsLeadByte(b)) {
            i += 2;
            continue;
        }
        if (b < 0x20 || b > 0x7E || b == '^') return false;
        ++i;
    }
    return true;
}

std::string WidenSingerSpaces(std::string_view text) {
    std::string out;
    out.reserve(text.size() + 4);
    for (std::size_t i = 0; i < text.size();) {
        if (IsLeadByte(text[i])) {
            out.append(text.substr(i, 2));
            i += 2;
            continue;
        }
        if (text[i] == ' ' && i > 0 && text[i - 1] != ' ' && i + 1 < text.size() &&
            IsLeadByte(text[i + 1]))
            out.append(kSingerSeparator);
        else
            out.push_back(text[i]);
        ++i;
    }
    return out;
}

std::string LowerBig5(std::string_view text) {
    std::string out(text);
    for (std::size_t i = 0; i < out.size();) {
        if (IsLeadByte(out[i])) {
            i += 2;
            continue;
        }
        if (out[i] >= 'A' && out[i] <= 'Z') out[i] = static_cast<char>(out[i] - 'A' + 'a');
        ++i;
    }
    return out;
}

bool ContainsLowerBig5(std::string_view text, std::string_view lowerNeedle) {
    const std::size_t m = lowerNeedle.size();
    if (m == 0) return true;
    if (m > text.size()) return false;
    // Most texts do not hold the needle's first byte (in either letter case) at all: memchr
    // tells that without walking the characters.
    const char first = lowerNeedle[0];
    const std::size_t starts = text.size() - m + 1;
    if (!std::memchr(text.data(), first, starts) &&
        !(first >= 'a' && first <= 'z' &&
          std::memchr(text.data(), static_cast<char>(first - 'a' + 'A'), starts)))
        return false;
    // A byte is lowered unless it is the second byte of a double-byte character, as LowerBig5
    // walks the text from its start; trail tells that for the byte at `start`.
    bool trail = false;
    for (std::size_t start = 0; start + m <= text.size(); ++start) {
        bool second = trail;
        std::size_t j = 0;
        for (; j < m; ++j) {
            char c = text[start + j];
            const bool lead = !second && IsLeadByte(c);
            if (!second && c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
            if (c != lowerNeedle[j]) break;
            second = lead;
        }
        if (j == m) return true;
        trail = !trail && IsLeadByte(text[start]);
    }
    return false;
}

bool ReadsAsInteger(std::string_view text) {
    std::size_t i = 0;
    if (!text.empty() && (text[0] == '+' || text[0] == '-')) i = 1;
    if (i == text.size()) return false;
    for (; i < text.size(); ++i)
        if (!IsDigit(text[i])) return false;
    return true;
}

bool ParseInteger(std::string_view text, long long& value) {
    // Most cells hold a code or a count of one or two digits.
    if (text.size() == 1 && IsDigit(text[0])) {
        value = text[0] - '0';
        return true;
    }
    if (text.size() == 2 && IsDigit(text[0]) && IsDigit(text[1])) {
        value = (text[0] - '0') * 10 + (text[1] - '0');
        return true;
    }
    if (!ReadsAsInteger(text)) return false;
    const bool negative = text[0] == '-';
    const std::size_t first = (text[0] == '+' || text[0] == '-') ? 1 : 0;
    // Accumulate the magnitude unsigned so that the most negative value is representable.
    const unsigned long long limit =
        negative ? static_cast<unsigned long long>(std::numeric_limits<long long>::max()) + 1
                 : static_cast<unsigned long long>(std::numeric_limits<long long>::max());
    unsigned long long magnitude = 0;
    for (std::size_t i = first; i < text.size(); ++i) {
        const unsigned digit = static_cast<unsigned>(text[i] - '0');
        if (magnitude > (limit - digit) / 10) return false;
        magnitude = magnitude * 10 + digit;
    }
    value = negative ? static_cast<long long>(0 - magnitude) : static_cast<long long>(magnitude);
    return true;
}

}  // namespace songdisk

#include "text/codec.h"

#include <unicode/utf8.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <string>
#include <vector>

#include "text/texts.h"

namespace songdisk {
namespace {

constexpr char32_t kReplacement = 0xFFFD;
constexpr char32_t kNone = 0;

bool IsTrailByte(unsigned char b) {
    return (b >= 0x40 && b <= 0x7E) || (b >= 0xA1 && b <= 0xFE);
}

struct EncodeEntry {
    char32_t unicode;
    unsigned code;
};

#include "codec_tables.inc"

// The double-byte code of a character, 0 when Big5 cannot hold it.
unsigned Encode(char32_t u) {
    const auto* end = std::end(kEncodeTable);
    const auto* it =
        std::lower_bound(std::begin(kEncodeTable), end, u,
                         [](const EncodeEntry& e, char32_t c) { return e.unicode < c; });
    return it != end && it->unicode == u ? it->code : 0;
}

}  // namespace

void AppendUtf8(std::string& out, char32_t u) {
    char buf[4];
    int32_t len = 0;
    UBool error = false;
    U8_APPEND(reinterpret_cast<uint8_t*>(buf), len, 4, static_cast<UChar32>(u), error);
    if (!error) out.append(buf, static_cast<std::size_t>(len));
}

bool IsUtf8(std::string_view text) {
    const auto* s = reinterpret_cast<const uint8_t*>(text.data());
    const auto len = static_cast<int32_t>(text.size());
    for (int32_t i = 0; i < len;) {
        UChar32 c = 0;
        U8_NEXT(s, i, len, c);
        if (c < 0) return false;
    }
    return true;
}

std::string Utf8FromBig5(std::string_view big5) {
    std::string out;
    AppendUtf8FromBig5(out, big5);
    return out;
}

namespace {

// The UTF-8 bytes of every double-byte code (the replacement character where Big5 has none),
// made once from the decode table: up to three bytes, then their count in the fourth.
using Utf8Bytes = std::array<char, 4>;
const std::vector<Utf8Bytes>& Utf8Table() {
    static const std::vector<Utf8Bytes> table = [] {
        std::vector<Utf8Bytes> t(std::size(kDecodeTable));
        std::string bytes;
        for (std::size_t i = 0; i < t.size(); ++i) {
            bytes.clear();
            AppendUtf8(bytes, kDecodeTable[i] == kNone ? kReplacement : kDecodeTable[i]);
            std::copy(bytes.begin(), bytes.end(), t[i].begin());
            t[i][3] = static_cast<char>(bytes.size());
        }
        return t;
    }();
    return table;
}

}  // namespace

void AppendUtf8FromBig5(std::string& out, std::string_view big5) {
    // No character takes more than three bytes for each of its Big5 bytes: room for that, then
    // cut to what was written.
    const std::size_t before = out.size();
    out.resize(before + big5.size() * 3);
    char* o = out.data() + before;
    const std::vector<Utf8Bytes>* utf8 = nullptr;
    const auto* in = reinterpret_cast<const unsigned char*>(big5.data());
    const std::size_t n = big5.size();
    for (std::size_t i = 0; i < n;) {
        const unsigned char b = in[i];
        if (b < 0x80) {  // ASCII is the same in UTF-8
            *o++ = static_cast<char>(b);
            ++i;
            continue;
        }
        if (b >= 0x81 && b <= 0xFE && i + 1 < n && IsTrailByte(in[i + 1])) {
            if (!utf8) utf8 = &Utf8Table();
            const Utf8Bytes& bytes =
                (*utf8)[static_cast<std::size_t>((b << 8 | in[i + 1]) - 0x8100)];
            // Three bytes always fit (two Big5 bytes have room for six); only the real count
            // of them stays.
            std::memcpy(o, bytes.data(), 3);
            o += bytes[3];
            i += 2;
            continue;
        }
        // A lone 0x80 or 0xFF, a lead byte cut off at the end, or one followed by a byte that
        // cannot be a trail byte: one replacement character, and the next byte is read anew.
        *o++ = static_cast<char>(0xEF);
        *o++ = static_cast<char>(0xBF);
        *o++ = static_cast<char>(0xBD);
        ++i;
    }
    out.resize(static_cast<std::size_t>(o - out.data()));
}

Big5Result Big5FromUtf8(std::string_view utf8) {
    Big5Result r;
    r.text.reserve(utf8.size());
    const auto* s = reinterpret_cast<const uint8_t*>(utf8.data());
    const auto len = static_cast<int32_t>(utf8.size());
    for (int32_t i = 0; i < len;) {
        int32_t start = i;
        UChar32 c;
        U8_NEXT(s, i, len, c);
        if (c < 0) {
            r.text.clear();
            r.badCode = 0;
            r.badChar = "\\x";
            static const char* hex = "0123456789ABCDEF";
            r.badChar += hex[s[start] >> 4];
            r.badChar += hex[s[start] & 15];
            return r;
        }
        if (c < 0x80) {
            r.text.push_back(static_cast<char>(c));
            continue;
        }
        const unsigned code = Encode(static_cast<char32_t>(c));
        if (code == 0) {
            r.text.clear();
            r.badCode = static_cast<char32_t>(c);
            r.badChar.assign(
                utf8.substr(static_cast<std::size_t>(start), static_cast<std::size_t>(i - start)));
            return r;
        }
        r.text.push_back(static_cast<char>(code >> 8));
        r.text.push_back(static_cast<char>(code & 0xFF));
    }
    r.ok = true;
    return r;
}

std::string Big5Lossy(std::string_view utf8) {
    std::string out;
    const auto* s = reinterpret_cast<const uint8_t*>(utf8.data());
    const auto len = static_cast<int32_t>(utf8.size());
    for (int32_t i = 0; i < len;) {
        UChar32 c;
        U8_NEXT(s, i, len, c);
        if (c >= 0 && c < 0x80) {
            out.push_back(static_cast<char>(c));
            continue;
        }
        const unsigned code = c < 0 ? 0 : Encode(static_cast<char32_t>(c));
        if (code == 0) {
            out.push_back('?');
            continue;
        }
        out.push_back(static_cast<char>(code >> 8));
        out.push_back(static_cast<char>(code & 0xFF));
    }
    return out;
}

std::string NotBig5Message(std::string_view utf8, const Big5Result& failure) {
    char code[16];
    if (failure.badCode != 0)
        std::snprintf(code, sizeof code, "U+%04X", static_cast<unsigned>(failure.badCode));
    else
        std::snprintf(code, sizeof code, "%s", failure.badChar.c_str());
    return T(Txt::NotBig5Text) + Big5Lossy(utf8) + T(Txt::NotBig5Char) + code +
           T(Txt::NotBig5CharEnd);
}

std::string Big5Literal(std::string_view utf8) {
    Big5Result r = Big5FromUtf8(utf8);
    if (!r.ok) {
        std::fprintf(stderr, "internal text cannot be held in Big5: %.*s\n",
                     static_cast<int>(utf8.size()), utf8.data());
        std::abort();
    }
    return std::move(r.text);
}

std::string WithoutControlCharacters(std::string_view utf8) {
    std::string out;
    out.reserve(utf8.size());
    for (std::size_t i = 0; i < utf8.size(); ++i) {
        const auto c = static_cast<unsigned char>(utf8[i]);
        if (c < 0x20 && c != '\n' && c != '\r' && c != '\t') continue;
        if (c == 0x7F) continue;
        // U+0080..U+009F, the C1 controls (CSI among them), are C2 80..C2 9F.
        if (c == 0xC2 && i + 1 < utf8.size() && static_cast<unsigned char>(utf8[i + 1]) >= 0x80 &&
            static_cast<unsigned char>(utf8[i + 1]) <= 0x9F) {
            ++i;
            continue;
        }
        out += utf8[i];
    }
    return out;
}

}  // namespace songdisk

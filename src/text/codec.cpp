#include "text/codec.h"

#include <unicode/ucnv.h>
#include <unicode/utf8.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <unordered_map>
#include <vector>

#include "text/texts.h"

namespace songdisk {
namespace {

constexpr char32_t kReplacement = 0xFFFD;
constexpr char32_t kNone = 0;

bool IsTrailByte(unsigned char b) {
    return (b >= 0x40 && b <= 0x7E) || (b >= 0xA1 && b <= 0xFE);
}
bool IsPrivateUse(char32_t u) {
    return u >= 0xE000 && u <= 0xF8FF;
}
bool InKanaRows(unsigned code) {
    return code >= 0xC6A1 && code <= 0xC8FE;
}

struct ConverterCloser {
    void operator()(UConverter* c) const { ucnv_close(c); }
};
using Converter = std::unique_ptr<UConverter, ConverterCloser>;

Converter OpenStrict(const char* name) {
    UErrorCode err = U_ZERO_ERROR;
    Converter c(ucnv_open(name, &err));
    if (U_FAILURE(err) || !c) {
        std::fprintf(stderr, "ICU converter %s is not available\n", name);
        std::abort();
    }
    ucnv_setToUCallBack(c.get(), UCNV_TO_U_CALLBACK_STOP, nullptr, nullptr, nullptr, &err);
    ucnv_setFromUCallBack(c.get(), UCNV_FROM_U_CALLBACK_STOP, nullptr, nullptr, nullptr, &err);
    return c;
}

// One double-byte code through a converter; kNone when it does not map to one BMP character.
char32_t DecodeOne(UConverter* c, unsigned code) {
    char bytes[2] = {static_cast<char>(code >> 8), static_cast<char>(code & 0xFF)};
    UChar out[4];
    UErrorCode err = U_ZERO_ERROR;
    ucnv_resetToUnicode(c);
    int32_t n = ucnv_toUChars(c, out, 4, bytes, 2, &err);
    if (U_FAILURE(err) || n != 1 || U16_IS_SURROGATE(out[0])) return kNone;
    return out[0];
}

unsigned EncodeOne(UConverter* c, char32_t u) {
    UChar in[1] = {static_cast<UChar>(u)};
    char out[8];
    UErrorCode err = U_ZERO_ERROR;
    ucnv_resetFromUnicode(c);
    int32_t n = ucnv_fromUChars(c, out, 8, in, 1, &err);
    if (U_FAILURE(err) || n != 2) return 0;
    return (static_cast<unsigned char>(out[0]) << 8) | static_cast<unsigned char>(out[1]);
}

// Built once from ICU: code page 950 gives every code it maps; in the kana rows C6A1-C8FE,
// where it only has private-use placeholders, Big5-HKSCS gives the real characters.
struct Tables {
    std::vector<char32_t> decode;  // indexed by code - 0x8100
    std::unordered_map<char32_t, unsigned> encode;

    Tables() : decode(0x10000 - 0x8100, kNone) {
        Converter cp950 = OpenStrict("windows-950-2000");
        Converter hkscs = OpenStrict("ibm-1375");
        for (unsigned code = 0x8140; code <= 0xFEFE; ++code) {
            if (!IsTrailByte(code & 0xFF)) continue;
            char32_t u = DecodeOne(cp950.get(), code);
            if (InKanaRows(code)) {
                char32_t h = DecodeOne(hkscs.get(), code);
                if (h != kNone && !IsPrivateUse(h)) u = h;
            }
            if (u == kNone) continue;
            decode[code - 0x8100] = u;
        }
        // Encoding: where code page 950 can encode a character, its own choice wins (it holds
        // a few duplicates); the kana-row characters it lacks map to their kana-row code.
        for (unsigned code = 0x8140; code <= 0xFEFE; ++code) {
            char32_t u = decode[code - 0x8100];
            if (u == kNone || encode.count(u)) continue;
            unsigned canonical = EncodeOne(cp950.get(), u);
            encode.emplace(u, canonical != 0 ? canonical : code);
        }
    }
};

const Tables& GetTables() {
    static const Tables tables;
    return tables;
}

void AppendUtf8(std::string& out, char32_t u) {
    char buf[4];
    int32_t len = 0;
    UBool error = false;
    U8_APPEND(reinterpret_cast<uint8_t*>(buf), len, 4, static_cast<UChar32>(u), error);
    if (!error) out.append(buf, static_cast<std::size_t>(len));
}

}  // namespace

std::string Utf8FromBig5(std::string_view big5) {
    std::string out;
    out.reserve(big5.size() * 3 / 2);
    const Tables* tables = nullptr;
    for (std::size_t i = 0; i < big5.size();) {
        auto b = static_cast<unsigned char>(big5[i]);
        if (b < 0x80) {
            out.push_back(static_cast<char>(b));
            ++i;
            continue;
        }
        if (b >= 0x81 && b <= 0xFE && i + 1 < big5.size()) {
            auto t = static_cast<unsigned char>(big5[i + 1]);
            if (IsTrailByte(t)) {
                if (!tables) tables = &GetTables();
                char32_t u = tables->decode[(b << 8 | t) - 0x8100];
                AppendUtf8(out, u == kNone ? kReplacement : u);
                i += 2;
                continue;
            }
        }
        // A lone 0x80 or 0xFF, a lead byte cut off at the end, or one followed by a byte that
        // cannot be a trail byte: one replacement character, and the next byte is read anew.
        AppendUtf8(out, kReplacement);
        ++i;
    }
    return out;
}

Big5Result Big5FromUtf8(std::string_view utf8) {
    Big5Result r;
    r.text.reserve(utf8.size());
    const Tables* tables = nullptr;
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
        if (!tables) tables = &GetTables();
        auto it = tables->encode.find(static_cast<char32_t>(c));
        if (it == tables->encode.end()) {
            r.text.clear();
            r.badCode = static_cast<char32_t>(c);
            r.badChar.assign(
                utf8.substr(static_cast<std::size_t>(start), static_cast<std::size_t>(i - start)));
            return r;
        }
        r.text.push_back(static_cast<char>(it->second >> 8));
        r.text.push_back(static_cast<char>(it->second & 0xFF));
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
        const auto& encode = GetTables().encode;
        auto it = c < 0 ? encode.end() : encode.find(static_cast<char32_t>(c));
        if (it == encode.end()) {
            out.push_back('?');
            continue;
        }
        out.push_back(static_cast<char>(it->second >> 8));
        out.push_back(static_cast<char>(it->second & 0xFF));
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

}  // namespace songdisk

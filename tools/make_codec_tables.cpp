// Writes the Big5 tables of the codec as C++ source, from ICU: code page 950 gives every code
// it maps; in the kana rows C6A1-C8FE, where it only has private-use placeholders, Big5-HKSCS
// gives the real characters. Run by the build; the program itself makes no ICU conversion.
#include <unicode/ucnv.h>
#include <unicode/utf16.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <unordered_map>
#include <vector>

namespace {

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

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_codec_tables OUTPUT\n");
        return 2;
    }
    const Tables tables;
    std::FILE* out = std::fopen(argv[1], "w");
    if (!out) {
        std::perror(argv[1]);
        return 1;
    }
    std::fprintf(out, "// Made by make_codec_tables from ICU's code page 950 and Big5-HKSCS.\n");
    std::fprintf(out, "// Unicode of each double-byte code 0x8100..0xFFFF, 0 where none.\n");
    std::fprintf(out, "constexpr char32_t kDecodeTable[%zu] = {", tables.decode.size());
    for (std::size_t i = 0; i < tables.decode.size(); ++i)
        std::fprintf(out, "%s0x%X,", i % 12 ? "" : "\n", static_cast<unsigned>(tables.decode[i]));
    std::fprintf(out, "\n};\n");
    const std::map<char32_t, unsigned> sorted(tables.encode.begin(), tables.encode.end());
    std::fprintf(out, "// The double-byte code of each character Big5 holds, by character.\n");
    std::fprintf(out, "constexpr EncodeEntry kEncodeTable[%zu] = {", sorted.size());
    std::size_t i = 0;
    for (const auto& [u, code] : sorted)
        std::fprintf(out, "%s{0x%X,0x%X},", i++ % 6 ? "" : "\n", static_cast<unsigned>(u), code);
    std::fprintf(out, "\n};\n");
    return std::fclose(out) == 0 ? 0 : 1;
}

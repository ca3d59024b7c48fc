/*
 * Orders Big5 texts with ICU's zh_TW collator, which LocaleCollator opens once at construction,
 * aborting the program when ICU cannot open it. Each text is first decoded to UTF-8 by
 * Utf8FromBig5 and then to UTF-16 by ToUtf16, because the ucol calls take UTF-16. Compare and
 * SortKey both go through that same conversion, so a sort key orders texts exactly as Compare
 * does.
 */
#include "text/collation.h"

#include <unicode/ucol.h>
#include <unicode/ustring.h>

#include <cstdio>
#include <cstdlib>
#include <vector>

#include "text/codec.h"

namespace songdisk {
namespace {

// UTF-8 never has fewer bytes than the UTF-16 units it decodes to, so utf8.size() units plus one
// for the terminating NUL always suffice. If the conversion fails, the result is empty, and the
// text then sorts as an empty text.
std::u16string ToUtf16(std::string_view big5) {
    const std::string utf8 = Utf8FromBig5(big5);
    std::u16string out(utf8.size() + 1, u'\0');
    int32_t length = 0;
    UErrorCode err = U_ZERO_ERROR;
    u_strFromUTF8(reinterpret_cast<UChar*>(out.data()), static_cast<int32_t>(out.size()), &length,
                  utf8.data(), static_cast<int32_t>(utf8.size()), &err);
    out.resize(U_SUCCESS(err) ? static_cast<std::size_t>(length) : 0);
    return out;
}

}  // namespace

void LocaleCollator::Closer::operator()(UCollator* c) const {
    ucol_close(c);
}

LocaleCollator::LocaleCollator() {
    UErrorCode err = U_ZERO_ERROR;
    collator_.reset(ucol_open("zh_TW", &err));
    if (U_FAILURE(err) || !collator_) {
        std::fprintf(stderr, "the Traditional Chinese collation is not available\n");
        std::abort();
    }
}

LocaleCollator::~LocaleCollator() = default;

int LocaleCollator::Compare(std::string_view a, std::string_view b) const {
    const std::u16string ua = ToUtf16(a);
    const std::u16string ub = ToUtf16(b);
    return static_cast<int>(ucol_strcoll(
        collator_.get(), reinterpret_cast<const UChar*>(ua.data()), static_cast<int32_t>(ua.size()),
        reinterpret_cast<const UChar*>(ub.data()), static_cast<int32_t>(ub.size())));
}

std::string LocaleCollator::SortKey(std::string_view big5) const {
    const std::u16string s = ToUtf16(big5);
    std::string key(64, '\0');
    // ucol_getSortKey returns the key's full length, counting the final NUL. When that length is
    // larger than the buffer, the buffer grows to exactly that length and the call is repeated, so
    // the loop runs at most twice. A result of 0 means an error and gives an empty key.
    for (;;) {
        const int32_t n =
            ucol_getSortKey(collator_.get(), reinterpret_cast<const UChar*>(s.data()),
                            static_cast<int32_t>(s.size()), reinterpret_cast<uint8_t*>(key.data()),
                            static_cast<int32_t>(key.size()));
        if (n <= static_cast<int32_t>(key.size())) {
            key.resize(n > 0 ? static_cast<std::size_t>(n - 1) : 0);  // without the final NUL
            return key;
        }
        key.resize(static_cast<std::size_t>(n));
    }
}

}  // namespace songdisk

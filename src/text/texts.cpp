#include "text/texts.h"

#include <array>

#include "text/codec.h"

namespace songdisk {
namespace {

constexpr std::array<const char*, static_cast<std::size_t>(Txt::Count_)> kUtf8 = {
#define X(id, text) text,
#include "text/texts.def"
#undef X
};

const std::array<std::string, kUtf8.size()>& Big5Table() {
    static const auto table = [] {
        std::array<std::string, kUtf8.size()> t;
        for (std::size_t i = 0; i < kUtf8.size(); ++i) t[i] = Big5Literal(kUtf8[i]);
        return t;
    }();
    return table;
}

}  // namespace

const std::string& T(Txt id) {
    return Big5Table()[static_cast<std::size_t>(id)];
}
const char* TUtf8(Txt id) {
    return kUtf8[static_cast<std::size_t>(id)];
}

}  // namespace songdisk

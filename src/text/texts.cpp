#include "text/texts.h"

#include <array>
#include <mutex>

#include "text/codec.h"

namespace songdisk {
namespace {

constexpr std::array<const char*, static_cast<std::size_t>(Txt::Count_)> kUtf8 = {
#define X(id, text) text,
#include "text/texts.def"
#undef X
};

// Each text is converted on its first use: a command uses a few of the hundreds of texts.
struct Big5Texts {
    std::array<std::string, kUtf8.size()> text;
    std::array<std::once_flag, kUtf8.size()> made;
};

Big5Texts& Table() {
    static Big5Texts table;
    return table;
}

}  // namespace

const std::string& T(Txt id) {
    Big5Texts& table = Table();
    const auto i = static_cast<std::size_t>(id);
    std::call_once(table.made[i], [&] { table.text[i] = Big5Literal(kUtf8[i]); });
    return table.text[i];
}
const char* TUtf8(Txt id) {
    return kUtf8[static_cast<std::size_t>(id)];
}

}  // namespace songdisk

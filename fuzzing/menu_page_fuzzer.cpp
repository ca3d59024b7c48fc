// A screen-menu file as the fuzzer writes it (mlist.txt, mlist1.txt, 3Mlist.txt and menu.zrx
// all the same bytes), loaded and applied by the three menu pages of the settings dialog.
// A file too short for its part of a page is left byte for byte as it was, the others written;
// when every file takes the page, the applied file
// keeps its number of lines, loads back as the same page (but for blanks the fields gain at
// the end), and a second apply changes no byte.

#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz_support.h"
#include "lists/menu_pages.h"
#include "text/lines.h"

namespace {

using namespace songdisk;
using namespace songdisk::fuzz;
using menu::MenuPageId;

constexpr const char* kTarget = "menu_page";

// The apply pads fields with single-byte blanks, so they are dropped byte by byte (a Big5 trim
// would keep the first blank after a field ending in a lone lead byte as its trail byte).
std::string_view WithoutPadding(std::string_view text) {
    while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
    return text;
}

bool SameButTrailingBlanks(const menu::MenuPage& a, const menu::MenuPage& b) {
    if (a.texts.size() != b.texts.size()) return false;
    for (std::size_t i = 0; i < a.texts.size(); ++i)
        if (WithoutPadding(a.texts[i]) != WithoutPadding(b.texts[i])) return false;
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const ScratchDir dir(kTarget);
    const std::string input(AsText(data, size));
    for (MenuPageId id : {MenuPageId::Ver1, MenuPageId::Ver2, MenuPageId::Ver3}) {
        dir.Empty();
        for (std::string_view name : menu::LayoutOf(id).files)
            WriteWhole(dir.path() / std::string(name), input);
        const menu::MenuPage page = menu::LoadMenuPage(dir.path(), id);
        const auto problems = menu::ApplyMenuPage(dir.path(), page);
        // Each file of the page is written on its own: one too short for its part of the page
        // stays as it was, whatever the others' fate.
        const auto& files = menu::LayoutOf(id).files;
        for (std::size_t i = 0; i < files.size(); ++i) {
            const auto after = ReadWhole(dir.path() / std::string(files[i]));
            if (!after) Broken(kTarget, "a menu file is gone after an apply");
            const auto applied = menu::AppliedMenuText(page, static_cast<int>(i), input);
            if (!applied && *after != input)
                Broken(kTarget, "a file too short for the page was changed");
            if (applied && *after != *applied) Broken(kTarget, "a file was not written as applied");
        }
        const auto stored = ReadWhole(dir.path() / std::string(files[0]));
        if (!problems.empty()) continue;
        if (SplitLines(*stored).size() != SplitLines(input).size())
            Broken(kTarget, "the apply changed the number of lines");
        const menu::MenuPage again = menu::LoadMenuPage(dir.path(), id);
        if (!SameButTrailingBlanks(page, again))
            Broken(kTarget, "the applied page loads back differently");
        if (!menu::ApplyMenuPage(dir.path(), again).empty())
            Broken(kTarget, "a second apply failed");
        if (ReadWhole(dir.path() / std::string(menu::LayoutOf(id).files[0])) != stored)
            Broken(kTarget, "a second apply changed the file");
    }
    return 0;
}

// A screen-menu file as the fuzzer writes it (mlist.txt, mlist1.txt, 3Mlist.txt and menu.zrx
// all the same bytes), loaded and applied by the three menu pages of the settings dialog.
// A file too short for a page is left byte for byte as it was; otherwise the applied file
// keeps its number of lines, loads back as the same page (but for blanks the fields gain at
// the end), and a second apply changes no byte.

#include <cstdint>
#include <string>

#include "fuzz_support.h"
#include "lists/menu_pages.h"
#include "text/big5.h"
#include "text/lines.h"

namespace {

using namespace songdisk;
using namespace songdisk::fuzz;
using menu::MenuPageId;

constexpr const char* kTarget = "menu_page";

bool SameButTrailingBlanks(const menu::MenuPage& a, const menu::MenuPage& b) {
    if (a.texts.size() != b.texts.size()) return false;
    for (std::size_t i = 0; i < a.texts.size(); ++i)
        if (TrimRightBlanks(a.texts[i]) != TrimRightBlanks(b.texts[i])) return false;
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
        const auto stored = ReadWhole(dir.path() / std::string(menu::LayoutOf(id).files[0]));
        if (!stored) Broken(kTarget, "the menu file is gone after an apply");
        if (!problems.empty()) {
            if (*stored != input) Broken(kTarget, "a file too short for the page was changed");
            continue;
        }
        if (SplitLines(*stored).size() != SplitLines(input).size())
            Broken(kTarget, "the apply changed the number of lines");
        const menu::MenuPage again = menu::LoadMenuPage(dir.path(), id);
        if (!SameButTrailingBlanks(page, again)) Broken(kTarget, "the applied page loads back differently");
        if (!menu::ApplyMenuPage(dir.path(), again).empty())
            Broken(kTarget, "a second apply failed");
        if (ReadWhole(dir.path() / std::string(menu::LayoutOf(id).files[0])) != stored)
            Broken(kTarget, "a second apply changed the file");
    }
    return 0;
}

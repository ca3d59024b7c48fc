// MenuTopSet.zrx as the fuzzer writes it, read by the ZR settings page. The page chooses one
// of its items or none, and applying the page writes a file that loads back as the same page.

#include <cstdint>
#include <string>

#include "catalogue/settings.h"
#include "fuzz_support.h"
#include "lists/zr_files.h"
#include "lists/zr_page.h"

namespace {

using namespace songdisk;
using namespace songdisk::fuzz;

constexpr const char* kTarget = "zr_page";

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const ScratchDir dir(kTarget);
    dir.Empty();
    const auto listDir = dir.path() / "000";
    std::filesystem::create_directories(listDir);
    WriteWhole(listDir / zr::kMenuTopSet, AsText(data, size));

    Settings settings;
    zr::ZrPage page = zr::ZrPageFrom(settings, dir.path());
    if (page.menuTop < -1 || page.menuTop >= static_cast<int>(zr::kMenuTopItems.size()))
        Broken(kTarget, "ComboBox5 chooses item " + std::to_string(page.menuTop));
    if (zr::ApplyZrPage(dir.path(), page, settings))
        Broken(kTarget, "the page could not be applied in a scratch directory");
    const zr::ZrPage again = zr::ZrPageFrom(settings, dir.path());
    if (page.menuTop < 0) page.menuTop = 3;  // no item chosen is written as "03"
    if (!(again == page)) Broken(kTarget, "the page applied loads back differently");
    return 0;
}

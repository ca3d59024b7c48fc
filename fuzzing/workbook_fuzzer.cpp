// A song book template as the fuzzer writes it, read as flat OpenDocument text. A text that is
// taken for a workbook keeps what is written into it: a page copied from its first sheet,
// filled, formatted and renamed, reads back the same after the workbook is written out and
// read again; the template's sheets are left as they were.

#include <cstdint>
#include <string>

#include "fuzz_support.h"
#include "platform/workbook.h"

namespace {

using namespace songdisk;
using namespace songdisk::fuzz;

constexpr const char* kTarget = "workbook";

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::optional<Workbook> wb = Workbook::Parse(AsText(data, size));
    if (!wb || wb->SheetCount() == 0) return 0;
    const int sheets = wb->SheetCount();
    Workbook::Sheet* source = wb->SheetAt(1);
    const std::string before = wb->CellText(source, 3, 2);
    Workbook::Sheet* page = wb->CopySheetBefore(source, 1);
    // A name another page of the input holds is refused: the page keeps its own, which the
    // checks below follow.
    (void)wb->SetSheetName(page, "國語-1");
    const std::string name = wb->SheetName(page);
    wb->SetCell(page, 3, 2, "愛你  一萬年\nx");
    wb->SetCharactersFontSize(page, 3, 2, 1, 1, 24);
    CellFormat look;
    look.background = 0xC0C0C0;
    look.bold = true;
    look.border = ContinuousBorder(4);
    wb->FormatRange(page, 2, 1, 2, 2, look);
    wb->SetCell(page, 40, 12, "far");

    std::optional<Workbook> again = Workbook::Parse(wb->Serialize());
    if (!again) Broken(kTarget, "the workbook written out cannot be read again");
    if (again->SheetCount() != sheets + 1)
        Broken(kTarget, "the workbook read again has " + std::to_string(again->SheetCount()) +
                            " sheets, not " + std::to_string(sheets + 1));
    Workbook::Sheet* p = again->SheetAt(1);
    if (again->SheetName(p) != name) Broken(kTarget, "the page's name changed when read again");
    if (again->CellText(p, 3, 2) != "愛你  一萬年\nx")
        Broken(kTarget, "a cell's text changed when read again");
    if (again->CellText(p, 40, 12) != "far")
        Broken(kTarget, "a cell beyond the sheet's rows was lost");
    const auto sizes = again->LookOf(p, 3, 2).characterSizes;
    if (sizes.empty() || sizes[0] != 24) Broken(kTarget, "the first character's size was lost");
    if (!again->LookOf(p, 2, 1).bold) Broken(kTarget, "a format was lost");
    if (again->CellText(again->SheetAt(2), 3, 2) != before)
        Broken(kTarget, "the copied sheet changed");
    return 0;
}

// The workbook held as flat OpenDocument text: cells inside repeated rows and columns, copies
// and names of sheets, formats shared between cells, and what survives writing it out.
#include "platform/workbook.h"

#include <gtest/gtest.h>

namespace songdisk {
namespace {

// A sheet as a spreadsheet program writes it: rows and cells folded into repeated runs, and a
// style in the automatic font colour, as styles read from a .xls workbook are.
constexpr std::string_view kBook = R"(<?xml version="1.0" encoding="UTF-8"?>
<office:document xmlns:office="urn:oasis:names:tc:opendocument:xmlns:office:1.0" xmlns:style="urn:oasis:names:tc:opendocument:xmlns:style:1.0" xmlns:text="urn:oasis:names:tc:opendocument:xmlns:text:1.0" xmlns:table="urn:oasis:names:tc:opendocument:xmlns:table:1.0" xmlns:fo="urn:oasis:names:tc:opendocument:xmlns:xsl-fo-compatible:1.0" office:mimetype="application/vnd.oasis.opendocument.spreadsheet">
 <office:automatic-styles>
  <style:style style:name="ce1" style:family="table-cell" style:parent-style-name="Default">
   <style:table-cell-properties fo:border="0.5pt solid #000000"/>
   <style:text-properties style:use-window-font-color="true" fo:font-size="12pt" style:font-size-asian="12pt"/>
  </style:style>
 </office:automatic-styles>
 <office:body><office:spreadsheet>
  <table:table table:name="Page" table:print-ranges="Page.A1:Page.F27">
   <table:table-column table:number-columns-repeated="3" table:default-cell-style-name="ce1"/>
   <table:table-column table:number-columns-repeated="1021"/>
   <table:table-row><table:table-cell office:value-type="string"><text:p>Head</text:p></table:table-cell><table:table-cell table:number-columns-repeated="1023"/></table:table-row>
   <table:table-row table:number-rows-repeated="5"><table:table-cell table:style-name="ce1" table:number-columns-repeated="3"/><table:table-cell table:number-columns-repeated="1021"/></table:table-row>
   <table:table-row table:number-rows-repeated="1048570"><table:table-cell table:number-columns-repeated="1024"/></table:table-row>
  </table:table>
  <table:table table:name="Other"><table:table-row><table:table-cell/></table:table-row></table:table>
 </office:spreadsheet></office:body>
</office:document>)";

Workbook Book() {
    std::optional<Workbook> wb = Workbook::Parse(kBook);
    EXPECT_TRUE(wb);
    return std::move(*wb);
}

TEST(Workbook, RejectsWhatIsNotASpreadsheet) {
    EXPECT_FALSE(Workbook::Parse(""));
    EXPECT_FALSE(Workbook::Parse("<office:document/>"));
    EXPECT_FALSE(Workbook::Parse("<a><b></a>"));
}

TEST(Workbook, CellsInsideRepeatedRunsStandAlone) {
    Workbook wb = Book();
    Workbook::Sheet* page = wb.FindSheet("Page");
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(wb.CellText(page, 1, 1), "Head");
    wb.SetCell(page, 4, 2, "middle");
    wb.SetCell(page, 2, 1, "first");
    wb.SetCell(page, 40, 12, "far");  // in the last run
    EXPECT_EQ(wb.CellText(page, 4, 2), "middle");
    EXPECT_EQ(wb.CellText(page, 3, 2), "");
    EXPECT_EQ(wb.CellText(page, 5, 2), "");
    EXPECT_EQ(wb.CellText(page, 4, 1), "");
    EXPECT_EQ(wb.CellText(page, 2, 1), "first");
    EXPECT_EQ(wb.CellText(page, 40, 12), "far");
    EXPECT_EQ(wb.CellText(page, 41, 12), "");
    // The cells keep the style of their run.
    EXPECT_EQ(wb.LookOf(page, 4, 2).border, "0.5pt solid #000000");
    // Written out and read again, everything is where it was.
    std::optional<Workbook> again = Workbook::Parse(wb.Serialize());
    ASSERT_TRUE(again);
    Workbook::Sheet* p = again->FindSheet("Page");
    EXPECT_EQ(again->CellText(p, 4, 2), "middle");
    EXPECT_EQ(again->CellText(p, 40, 12), "far");
    EXPECT_EQ(again->CellText(p, 6, 3), "");
}

TEST(Workbook, LinesSpacesAndCharacterSizesSurviveWritingOut) {
    Workbook wb = Book();
    Workbook::Sheet* page = wb.FindSheet("Page");
    const std::string text = "  Two  spaces\n第二行 end ";
    wb.SetCell(page, 2, 2, text);
    wb.SetCell(page, 3, 2, "愛你一萬年");
    wb.SetCharactersFontSize(page, 3, 2, 1, 1, 24);
    wb.SetCharactersFontSize(page, 3, 2, 2, 4, 20);
    std::optional<Workbook> again = Workbook::Parse(wb.Serialize());
    ASSERT_TRUE(again);
    Workbook::Sheet* p = again->FindSheet("Page");
    EXPECT_EQ(again->CellText(p, 2, 2), text);
    EXPECT_EQ(again->CellText(p, 3, 2), "愛你一萬年");
    EXPECT_EQ(again->LookOf(p, 3, 2).characterSizes, (std::vector<double>{24, 20, 20, 20, 20}));
    // The sizes are given for Asian text too, or CJK characters would not take them.
    const std::string xml = wb.Serialize();
    EXPECT_NE(xml.find("style:font-size-asian=\"24pt\""), std::string::npos);
    // A new text replaces the old one with its sizes.
    wb.SetCell(page, 3, 2, "x");
    EXPECT_EQ(wb.LookOf(page, 3, 2).characterSizes, (std::vector<double>{12}));  // the cell's
}

TEST(Workbook, FormatsDeriveFromTheCellsStyleAndAreShared) {
    Workbook wb = Book();
    Workbook::Sheet* page = wb.FindSheet("Page");
    CellFormat grey;
    grey.background = 0xC0C0C0;
    grey.bold = true;
    grey.fontColour = 0x0000FF;
    wb.FormatRange(page, 2, 1, 3, 2, grey);
    for (int r : {2, 3})
        for (int c : {1, 2}) {
            const Workbook::CellLook look = wb.LookOf(page, r, c);
            EXPECT_EQ(look.background, "#c0c0c0");
            EXPECT_TRUE(look.bold);
            EXPECT_EQ(look.fontColour, "#ff0000");
            EXPECT_EQ(look.border, "0.5pt solid #000000");  // kept from ce1
            EXPECT_EQ(look.fontSize, 12);
        }
    EXPECT_FALSE(wb.LookOf(page, 4, 1).background);
    EXPECT_FALSE(wb.LookOf(page, 4, 1).fontColour);  // automatic
    CellFormat thick;
    thick.border = ContinuousBorder(4);
    thick.fontSize = 18;
    wb.FormatCell(page, 2, 1, thick);
    EXPECT_EQ(wb.LookOf(page, 2, 1).border, "2.5pt solid #000000");
    EXPECT_EQ(wb.LookOf(page, 2, 1).background, "#c0c0c0");
    EXPECT_EQ(wb.LookOf(page, 2, 1).fontSize, 18);
    // A cell without a style of its own derives from its column's default.
    wb.FormatCell(page, 1, 1, thick);
    EXPECT_EQ(wb.LookOf(page, 1, 1).fontSize, 18);
    // One derived style per distinct change of a base style.
    const std::string xml = wb.Serialize();
    std::size_t styles = 0;
    for (std::size_t at = xml.find("style:family=\"table-cell\""); at != std::string::npos;
         at = xml.find("style:family=\"table-cell\"", at + 1))
        ++styles;
    EXPECT_EQ(styles, 4u);  // ce1, grey on ce1, thick on grey, thick on ce1
}

TEST(Workbook, CopiesNamesAndRemovesSheets) {
    Workbook wb = Book();
    Workbook::Sheet* page = wb.FindSheet("Page");
    wb.SetCell(page, 2, 2, "template");
    Workbook::Sheet* first = wb.CopySheetBefore(page, 1);
    Workbook::Sheet* second = wb.CopySheetBefore(page, 2);
    EXPECT_EQ(wb.SheetCount(), 4);
    EXPECT_EQ(wb.PositionOf(first), 1);
    EXPECT_EQ(wb.PositionOf(second), 2);
    EXPECT_EQ(wb.PositionOf(page), 3);
    EXPECT_EQ(wb.CellText(first, 2, 2), "template");
    wb.SetCell(first, 2, 2, "copy");
    EXPECT_EQ(wb.CellText(page, 2, 2), "template");

    EXPECT_TRUE(wb.SetSheetName(first, "國語-1"));
    EXPECT_EQ(wb.SheetName(first), "國語-1");
    EXPECT_EQ(wb.FindSheet("國語-1"), first);
    for (const char* refused :
         {"", "a/b", "a:b", "x?", "[x]", "'x", "x'", "other", "Page",
          "這是一個超過三十一個字元長度的工作表名稱而且還要更長一點才行因為要超過"})
        EXPECT_FALSE(wb.SetSheetName(second, refused)) << refused;
    EXPECT_TRUE(wb.SetSheetName(second, "第2頁"));
    // The print range follows the name.
    const std::string xml = wb.Serialize();
    EXPECT_NE(xml.find("table:print-ranges=\"'國語-1'.A1:'國語-1'.F27\""), std::string::npos)
        << xml.substr(xml.find("print-ranges"), 80);

    wb.RemoveSheet(wb.FindSheet("Other"));
    wb.RemoveSheet(page);
    EXPECT_EQ(wb.SheetCount(), 2);
    std::optional<Workbook> again = Workbook::Parse(wb.Serialize());
    ASSERT_TRUE(again);
    EXPECT_EQ(again->SheetCount(), 2);
    EXPECT_EQ(again->SheetName(again->SheetAt(2)), "第2頁");
    EXPECT_EQ(again->CellText(again->SheetAt(1), 2, 2), "copy");
}

TEST(Workbook, CompactCutsTheRunsToTheFarEndOnly) {
    Workbook wb = Book();
    Workbook::Sheet* page = wb.FindSheet("Page");
    wb.Compact(page);
    const std::string xml = wb.Serialize();
    EXPECT_EQ(xml.find("1048570"), std::string::npos);
    EXPECT_EQ(xml.find("1021"), std::string::npos);
    EXPECT_EQ(xml.find("office:forms"), std::string::npos);
    EXPECT_NE(xml.find("table:number-rows-repeated=\"5\""), std::string::npos);  // short runs stay
    EXPECT_EQ(wb.CellText(page, 1, 1), "Head");
    EXPECT_EQ(wb.LookOf(page, 4, 2).border, "0.5pt solid #000000");
    wb.SetCell(page, 40, 12, "far");
    EXPECT_EQ(wb.CellText(page, 40, 12), "far");
}

TEST(Workbook, CellNames) {
    EXPECT_EQ(CellName(1, 1), "A1");
    EXPECT_EQ(CellName(27, 6), "F27");
    EXPECT_EQ(CellName(3, 26), "Z3");
    EXPECT_EQ(CellName(3, 27), "AA3");
}

}  // namespace
}  // namespace songdisk

// A spreadsheet workbook held in memory as a flat OpenDocument spreadsheet (.fods): the sheets
// of a template are found and copied, named, and their cells filled and formatted; the whole
// book is then written out as .fods text, which the office converter (office.h) turns into a
// .xls workbook or a PDF.
//
// Texts are UTF-8. Rows and columns are 1-based; character positions inside a cell's text count
// characters (code points), not bytes. A cell's formatting is changed by deriving a new cell
// style from the one it has, so cells that look alike share their styles.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace songdisk {

// A change of a cell's look; what is not set stays as it was.
struct CellFormat {
    std::optional<double> fontSize = {};           // points
    std::optional<std::uint32_t> fontColour = {};  // 0xBBGGRR: red in the low byte
    std::optional<bool> bold = {};
    std::optional<std::uint32_t> background = {};  // 0xBBGGRR
    std::optional<std::string> border = {};        // an fo:border value, e.g. "0.5pt solid #000000"
};

// The border of a given weight and continuous line, as a spreadsheet program draws it:
// 1 hairline, 2 thin, 3 medium, 4 thick.
std::string ContinuousBorder(int weight);

class Workbook {
public:
    class Sheet;

    // The workbook of a flat OpenDocument spreadsheet text; nothing when it is not one.
    static std::optional<Workbook> Parse(std::string_view fods);

    Workbook(Workbook&&) noexcept;
    Workbook& operator=(Workbook&&) noexcept;
    ~Workbook();

    int SheetCount() const;
    // The sheet at a position, 1-based; nullptr outside 1..SheetCount().
    Sheet* SheetAt(int position);
    // The first sheet of that name; nullptr when there is none.
    Sheet* FindSheet(std::string_view name);
    // The position of a sheet, 1-based.
    int PositionOf(const Sheet* sheet) const;
    std::string SheetName(const Sheet* sheet) const;
    // A copy of source placed before the sheet at position (1-based; SheetCount()+1 for the
    // end), named after the source with a number appended until the name is free.
    Sheet* CopySheetBefore(const Sheet* source, int position);
    // Renames a sheet. False, with the name unchanged, when a spreadsheet program refuses the
    // name: empty, longer than 31 characters, holding one of : \ / ? * [ ], beginning or ending
    // with an apostrophe, or the name of another sheet (letter case aside).
    [[nodiscard]] bool SetSheetName(Sheet* sheet, std::string_view name);
    void RemoveSheet(Sheet* sheet);
    // Makes a sheet cheap to copy many times: the runs of empty rows, columns and cells that a
    // spreadsheet program writes out to the sheet's far end (a million rows, sixteen thousand
    // columns) are cut to one, and the sheet's empty form layer goes. The cells in use stay.
    void Compact(Sheet* sheet);

    // The text of a cell, its paragraphs joined by line feeds; empty for an empty cell.
    std::string CellText(const Sheet* sheet, int row, int column) const;
    // Sets a cell's text; line feeds start new paragraphs (lines) of the cell.
    void SetCell(Sheet* sheet, int row, int column, std::string_view text);
    // Changes the look of the cells of rows first..last, columns first..last.
    void FormatRange(Sheet* sheet, int firstRow, int firstColumn, int lastRow, int lastColumn,
                     const CellFormat& format);
    void FormatCell(Sheet* sheet, int row, int column, const CellFormat& format) {
        FormatRange(sheet, row, column, row, column, format);
    }
    // Sets the height of rows first..last, which then keep it whatever their cells hold.
    void SetRowHeight(Sheet* sheet, int firstRow, int lastRow, double points);
    // The height a row's style gives it; nothing for the optimal (automatic) height.
    std::optional<double> RowHeight(const Sheet* sheet, int row) const;
    // Sets the font size of characters start..start+length-1 of the cell's text.
    void SetCharactersFontSize(Sheet* sheet, int row, int column, int start, int length,
                               double points);

    // What a cell looks like, as far as the tests and the converter's output are concerned: the
    // values of its effective cell style (the style's own, else its parents') and the font
    // size each character of its text is printed in (its own, else the cell's; 0 when neither
    // is known).
    struct CellLook {
        std::optional<double> fontSize;
        std::optional<std::string> fontColour;  // "#rrggbb"; nothing for the automatic colour
        bool bold = false;
        std::optional<std::string> background;  // "#rrggbb"
        std::optional<std::string> border;      // the fo:border value, or the top border
        std::vector<double> characterSizes;
    };
    CellLook LookOf(const Sheet* sheet, int row, int column) const;

    // The workbook as flat OpenDocument text.
    std::string Serialize() const;

private:
    struct Impl;
    explicit Workbook(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
};

// "A1" notation of a cell.
std::string CellName(int row, int column);

}  // namespace songdisk

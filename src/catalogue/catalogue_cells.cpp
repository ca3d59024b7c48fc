/*
 * Writes one field of chosen catalogue lines straight into the file at computed byte offsets, each
 * text fitted to the field's width and scrambled for its own row.
 */
#include "catalogue/catalogue_cells.h"

#include "catalogue/catalogue_file.h"
#include "catalogue/record.h"
#include "catalogue/scramble.h"
#include "platform/files.h"

namespace songdisk {

bool WriteCatalogueCells(CatalogueFile& catalogue, int column,
                         const std::vector<std::pair<std::size_t, std::string>>& cells) {
    if (catalogue.flags().writesSuspended) return true;
    const auto path = catalogue.Path();
    if (!FileExists(path)) return false;
    const auto field = static_cast<std::size_t>(column);
    std::vector<std::pair<std::uint64_t, std::string>> pieces;
    pieces.reserve(cells.size());
    for (const auto& [row, text] : cells) {
        // Noting the row drops the checked text and adds the row to those the .bak copy must take
        // later.
        catalogue.NoteRowChanging(row);
        // Row r's field starts r records (line plus CR LF) into the file; kFieldStart is 1-based,
        // hence the minus one.
        pieces.emplace_back(
            static_cast<std::uint64_t>(row) * kRecordStride + kFieldStart[field] - 1,
            ScrambleLine(row, FitField(text, kFieldWidth[field])));
    }
    return WriteAtMany(path, pieces);
}

}  // namespace songdisk

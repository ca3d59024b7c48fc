/*
 * Overwrites one field of chosen catalogue records in place, each scrambled for its row, at
 * offsets computed from the fixed record layout.
 */
#include "lists/catalogue_cells.h"

#include "catalogue/library.h"
#include "catalogue/record.h"
#include "catalogue/scramble.h"
#include "platform/files.h"

namespace songdisk {

// A row's field starts at row * kRecordStride + kFieldStart[field] - 1, since field starts count
// from 1. Rows past the table are skipped, and one failed write does not stop the others.
bool SaveCatalogueCells(const Library& lib, int column, const std::vector<std::size_t>& rows) {
    if (lib.catalogue.flags.writesSuspended) return true;
    const auto path = lib.catalogue.Path();
    if (!FileExists(path)) return false;
    const auto field = static_cast<std::size_t>(column);
    bool ok = true;
    for (std::size_t row : rows) {
        if (row >= lib.allSong.size()) continue;
        const std::string cell =
            ScrambleLine(row, FitField(lib.allSong.Cell(row, column), kFieldWidth[field]));
        const std::uint64_t at =
            static_cast<std::uint64_t>(row) * kRecordStride + kFieldStart[field] - 1;
        ok = WriteAt(path, at, cell) && ok;
    }
    return ok;
}

}  // namespace songdisk

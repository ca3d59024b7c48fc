#include "catalogue/catalogue_cells.h"

#include "catalogue/catalogue_file.h"
#include "catalogue/record.h"
#include "catalogue/scramble.h"
#include "catalogue/song_table.h"
#include "platform/files.h"

namespace songdisk {

bool SaveCatalogueCells(const CatalogueFile& catalogue, const SongTable& songs, int column,
                        const std::vector<std::size_t>& rows) {
    if (catalogue.flags.writesSuspended) return true;
    const auto path = catalogue.Path();
    if (!FileExists(path)) return false;
    const auto field = static_cast<std::size_t>(column);
    bool ok = true;
    for (std::size_t row : rows) {
        if (row >= songs.size()) continue;
        const std::string cell =
            ScrambleLine(row, FitField(songs.Cell(row, column), kFieldWidth[field]));
        const std::uint64_t at =
            static_cast<std::uint64_t>(row) * kRecordStride + kFieldStart[field] - 1;
        ok = WriteAt(path, at, cell) && ok;
    }
    return ok;
}

bool SaveCatalogueColumn(const CatalogueFile& catalogue, const SongTable& songs, int column) {
    if (catalogue.flags.writesSuspended) return true;
    std::vector<std::size_t> rows(songs.size());
    for (std::size_t r = 0; r < rows.size(); ++r) rows[r] = r;
    if (!FileExists(catalogue.Path()) && !WriteFileAtomic(catalogue.Path(), "")) return false;
    return SaveCatalogueCells(catalogue, songs, column, rows);
}

}  // namespace songdisk

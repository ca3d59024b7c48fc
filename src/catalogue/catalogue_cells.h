// Writing single cells of the catalogue file in place, without rewriting whole records.
#pragma once

#include <cstddef>
#include <string>
#include <utility>
#include <vector>

namespace songdisk {

class CatalogueFile;
class SongTable;

// Writes the field `column` of each of the rows into its catalogue line, scrambled for that
// line. Nothing is written while writes are suspended. False when the catalogue file is
// missing or a write failed.
bool SaveCatalogueCells(CatalogueFile& catalogue, const SongTable& songs, int column,
                        const std::vector<std::size_t>& rows);
// Writes the texts of field `column` into the lines of their rows, the file opened once.
bool WriteCatalogueCells(CatalogueFile& catalogue, int column,
                         const std::vector<std::pair<std::size_t, std::string>>& cells);
// The same for every row; a missing catalogue file is made first.
bool SaveCatalogueColumn(CatalogueFile& catalogue, const SongTable& songs, int column);

}  // namespace songdisk

// Writing single cells of the catalogue file in place, without rewriting whole records.
#pragma once

#include <cstddef>
#include <string>
#include <utility>
#include <vector>

namespace songdisk {

class CatalogueFile;

// Writes the texts of field `column` into the lines of their rows, scrambled for each line,
// the file opened once. Nothing is written while writes are suspended. False when the
// catalogue file is missing or a write failed.
[[nodiscard]] bool WriteCatalogueCells(
    CatalogueFile& catalogue, int column,
    const std::vector<std::pair<std::size_t, std::string>>& cells);
}  // namespace songdisk

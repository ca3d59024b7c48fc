// Writing single cells of the catalogue file in place, without rewriting whole records.
#pragma once

#include <cstddef>
#include <vector>

namespace songdisk {

class Library;

// Writes the field `column` of each of the rows into its catalogue line, scrambled for that
// line. Nothing is written while writes are suspended. False when the catalogue file is
// missing or a write failed.
bool SaveCatalogueCells(const Library& lib, int column, const std::vector<std::size_t>& rows);

}  // namespace songdisk

// Writing one field of many catalogue lines at once: the bulk commands and the selection
// commands change a whole column.
#pragma once

#include <cstddef>
#include <string>
#include <utility>
#include <vector>

namespace songdisk {

class CatalogueFile;

enum class ColumnWrite {
    Written,     // the file holds the new texts (or nothing needed writing)
    Unreadable,  // the catalogue file could not be read
    OutOfStep,   // the file does not hold `rows` whole lines: nothing was written
    Failed,      // the new file could not be written; the catalogue is as it was
};

// Writes the texts of field `column` into the lines of their rows (each fitted to the field and
// scrambled for its line) in one pass: the file is read, patched in memory and replaced as one
// step, so that a failure leaves it as it was. The file as it was becomes the ".bak" copy,
// unless backups are suspended. The file must hold exactly `rows` lines. Nothing is written
// while writes are suspended, nor when no line changes.
ColumnWrite SaveCatalogueColumn(CatalogueFile& catalogue, int column,
                                const std::vector<std::pair<std::size_t, std::string>>& cells,
                                std::size_t rows);

}  // namespace songdisk

/*
 * Rewrites one field across many catalogue lines by patching the whole file in memory. Nothing is
 * written when the file's size disagrees with the row count. The result is then written back as
 * one replacement.
 */
#include "catalogue/catalogue_column.h"

#include <cstring>

#include "catalogue/catalogue_file.h"
#include "catalogue/record.h"
#include "catalogue/scramble.h"
#include "platform/files.h"

namespace songdisk {

ColumnWrite SaveCatalogueColumn(CatalogueFile& catalogue, int column,
                                const std::vector<std::pair<std::size_t, std::string>>& cells,
                                std::size_t rows) {
    if (catalogue.flags().writesSuspended || cells.empty()) return ColumnWrite::Written;
    const auto path = catalogue.Path();
    auto data = ReadFile(path);
    if (!data) return ColumnWrite::Unreadable;
    // Any size other than rows whole records means the rows and the file's lines disagree, so the
    // computed offsets would land in the wrong bytes.
    if (data->size() != rows * kRecordStride) return ColumnWrite::OutOfStep;
    const auto field = static_cast<std::size_t>(column);
    const std::size_t start = kFieldStart[field] - 1;
    const std::size_t width = kFieldWidth[field];
    bool changed = false;
    for (const auto& [row, text] : cells) {
        // Returning here is harmless: so far only the in-memory copy has been patched.
        if (row >= rows) return ColumnWrite::OutOfStep;
        const std::string piece = ScrambleLine(row, FitField(text, width));
        char* at = data->data() + row * kRecordStride + start;
        // Pieces already in place are skipped, so that a column that already holds these texts
        // causes no file write and leaves the .bak copy untouched.
        if (std::memcmp(at, piece.data(), width) == 0) continue;
        std::memcpy(at, piece.data(), width);
        changed = true;
    }
    if (!changed) return ColumnWrite::Written;
    const bool ok = catalogue.flags().backupSuspended
                        ? WriteFileAtomic(path, *data)
                        : ReplaceFileKeepingOld(path, *data, catalogue.BakPath());
    // Either way the ".bak" copy no longer follows the line changes noted before.
    catalogue.NoteFileReplaced();
    // Failed means the replacement write did not succeed.
    return ok ? ColumnWrite::Written : ColumnWrite::Failed;
}

}  // namespace songdisk

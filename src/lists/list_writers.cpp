/*
 * Low-level writers for the list files. They append a line before the terminator, rewrite a file's
 * tail from a given line and cut off the rest, write 3M3.txt's 7-byte records, and save whole
 * images by writing a temporary file and renaming it. Each failed write adds a message to
 * flags.unwrittenLists through Noted, for the change to report later. Most of them do nothing
 * while writes are suspended, but Write3M3From and SaveListImage still write, which is how the
 * start-up rebuild gets its files onto disk.
 */
#include "lists/list_writers.h"

#include <system_error>

#include "catalogue/catalogue_file.h"
#include "catalogue/settings.h"
#include "catalogue/song_table.h"
#include "lists/list_context.h"
#include "lists/list_files.h"
#include "lists/list_lines.h"
#include "lists/list_state.h"
#include "platform/files.h"
#include "text/collation.h"

namespace songdisk {

namespace {

// Writes data at offset (creating the file when missing) and cuts the file just after it.
bool WriteAndCut(const std::filesystem::path& path, std::uint64_t offset, std::string_view data) {
    if (!WriteAt(path, offset, data)) return false;
    std::error_code ec;
    // The cut removes any older, longer tail that would otherwise remain after the new end.
    std::filesystem::resize_file(path, offset + data.size(), ec);
    return !ec;
}

// A list write that failed is noted for the change to report.
bool Noted(const CatalogueFlags& flags, const std::filesystem::path& path, bool written) {
    if (!written) flags.unwrittenLists.push_back(CannotWriteMessage(path));
    return written;
}

}  // namespace

bool AppendListLine(const CatalogueFlags& flags, const std::filesystem::path& path,
                    std::string_view line, bool beforeTerminator) {
    if (flags.writesSuspended) return true;
    std::string data(line);
    data += "\r\n";
    if (!beforeTerminator) return Noted(flags, path, AppendToFile(path, data));
    // The new line overwrites the old terminator, and the terminator is then written again after
    // the line. A missing file counts as size 0.
    const std::uint64_t size = FileSize(path).value_or(0);
    // A file shorter than the terminator is overwritten from its start.
    const std::uint64_t at = size >= kTerminatorLine.size() ? size - kTerminatorLine.size() : 0;
    data += kTerminatorLine;
    return Noted(flags, path, WriteAt(path, at, data));
}

bool RewriteListFrom(const CatalogueFlags& flags, const std::filesystem::path& path,
                     const FixedLines& list, bool withTerminator, std::size_t first) {
    // An empty list leaves the file as it is; UpdateAutolist removes the emptied file itself.
    if (flags.writesSuspended || list.empty()) return true;
    const std::size_t lineLength = list.width() + 2;
    std::string data(list.BytesFrom(first));
    if (withTerminator) data += kTerminatorLine;
    return Noted(flags, path,
                 WriteAndCut(path, static_cast<std::uint64_t>(first) * lineLength, data));
}

bool RewriteListFrom(const CatalogueFlags& flags, const std::filesystem::path& path,
                     const std::vector<std::string>& list, bool withTerminator, std::size_t first) {
    if (flags.writesSuspended || list.empty()) return true;
    // Every offset uses the first entry's length, so the entries are expected to be equal in
    // length.
    const std::size_t lineLength = list.front().size() + 2;
    std::string data;
    if (first < list.size()) data.reserve((list.size() - first) * lineLength + 3);
    for (std::size_t i = first; i < list.size(); ++i) {
        data += list[i];
        data += "\r\n";
    }
    if (withTerminator) data += kTerminatorLine;
    return Noted(flags, path,
                 WriteAndCut(path, static_cast<std::uint64_t>(first) * lineLength, data));
}

bool TruncateListAt(const CatalogueFlags& flags, const std::filesystem::path& path,
                    std::size_t lineLength, bool withTerminator, std::size_t index) {
    if (flags.writesSuspended) return true;
    // lineLength excludes CR LF, so index 2 of 4-byte entries cuts at byte 12.
    return Noted(flags, path,
                 WriteAndCut(path, static_cast<std::uint64_t>(index) * (lineLength + 2),
                             withTerminator ? kTerminatorLine : std::string_view()));
}

bool Rewrite3M3From(const ListContext& ctx, std::size_t first) {
    // SaveAllLists calls Write3M3From directly, so that it still writes during the start-up
    // rebuild.
    if (ctx.flags.writesSuspended) return true;
    return Write3M3From(ctx, first);
}

bool Write3M3From(const ListContext& ctx, std::size_t first) {
    // The row count comes from M51's list. For example, with 5 rows and first 2, records 2 to 4
    // and the 7-byte end go at byte 14, and the file is cut at 42.
    const std::size_t rows = ctx.lists.m5x[0].size();
    std::string data;
    if (first < rows) data.reserve((rows - first) * 7 + 7);
    for (std::size_t row = first; row < rows; ++row) data += MarkRecord(ctx.lists, row);
    data += kMarkRecordEnd;
    const auto path = ListPath(ctx.listDirectory, listfile::kMarks3);
    return Noted(ctx.flags, path, WriteAndCut(path, static_cast<std::uint64_t>(first) * 7, data));
}

std::string Marks3Image(const ListState& lists) {
    const std::size_t rows = lists.m5x[0].size();
    std::string data;
    data.reserve(rows * 7 + 7);
    for (std::size_t row = 0; row < rows; ++row) data += MarkRecord(lists, row);
    data += kMarkRecordEnd;
    return data;
}

std::string ListFileImage(const FixedLines& list) {
    // The image is the stored line bytes followed by the terminator, the same bytes as a file
    // rebuilt line by line.
    const std::string_view lines = list.BytesFrom(0);
    std::string data;
    data.reserve(lines.size() + kTerminatorLine.size());
    data.append(lines);
    data.append(kTerminatorLine);
    return data;
}

std::string ListFileImage(const std::vector<std::string>& list) {
    return ListFileImage(list.size(), [&](std::size_t i) -> const std::string& { return list[i]; });
}

bool SaveListImage(const std::filesystem::path& path, std::string_view image) {
    // Written beside the file and renamed over it, so that a failure leaves the old file whole.
    // Not flushed to the disk first: the lists are derived data, rebuilt at every start-up.
    const auto temp = TempBeside(path);
    if (!AppendToFile(temp, image) || !RenameFile(temp, path)) {
        (void)RemoveFile(temp);  // a temporary file; the failure is the one to tell
        return false;
    }
    return true;
}

bool SaveListFile(const std::filesystem::path& path, const std::vector<std::string>& list) {
    // An empty list gives a file holding only the terminator, which EnsureListFile relies on.
    return SaveListImage(path, ListFileImage(list));
}

}  // namespace songdisk

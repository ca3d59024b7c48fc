// The low-level writers of the list files. Lines have one fixed length per file, so line k
// starts at byte k * (length + 2); every file but 3M3.txt ends with the terminator line ";".
// A file that cannot be opened or created makes a writer return false without a message.
// While the catalogue's writes are suspended, every writer returns true and writes nothing.
#pragma once

#include <algorithm>
#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "lists/fixed_lines.h"

namespace songdisk {

struct CatalogueFlags;
struct ListContext;
struct ListState;

inline constexpr std::string_view kTerminatorLine = ";\r\n";

// Appends a line (CR LF is added). With beforeTerminator the line goes in place of the
// terminator line, which is written again after it; a new file becomes the line and the
// terminator.
[[nodiscard]] bool AppendListLine(const CatalogueFlags& flags, const std::filesystem::path& path,
                                  std::string_view line, bool beforeTerminator);
// Rewrites the file from line `first` on with the list's lines (and the terminator), and cuts
// it there. An empty list writes nothing.
[[nodiscard]] bool RewriteListFrom(const CatalogueFlags& flags, const std::filesystem::path& path,
                                   const FixedLines& list, bool withTerminator, std::size_t first);
[[nodiscard]] bool RewriteListFrom(const CatalogueFlags& flags, const std::filesystem::path& path,
                                   const std::vector<std::string>& list, bool withTerminator,
                                   std::size_t first);
// Cuts the file after `index` lines of lineLength bytes (plus CR LF), writing the terminator
// there first when asked.
[[nodiscard]] bool TruncateListAt(const CatalogueFlags& flags, const std::filesystem::path& path,
                                  std::size_t lineLength, bool withTerminator, std::size_t index);
// Rewrites 3M3.txt from the record of row `first` on, ending it with the terminator record.
[[nodiscard]] bool Rewrite3M3From(const ListContext& ctx, std::size_t first);
// The same, even while the catalogue's writes are suspended (the whole-list saves).
[[nodiscard]] bool Write3M3From(const ListContext& ctx, std::size_t first);

// The bytes of the whole of 3M3.txt: every song's 7-byte mark record and the end record.
std::string Marks3Image(const ListState& lists);
// The bytes of a whole list file: every line followed by CR LF, then the terminator line.
std::string ListFileImage(const std::vector<std::string>& list);
std::string ListFileImage(const FixedLines& list);
// The same bytes for lines reached through an accessor: line(i) for i in [0, count).
template <class LineAt>
std::string ListFileImage(std::size_t count, LineAt line) {
    std::size_t size = kTerminatorLine.size();
    for (std::size_t i = 0; i < count; ++i) size += std::string_view(line(i)).size() + 2;
    std::string data(size, '\0');
    char* out = data.data();
    for (std::size_t i = 0; i < count; ++i) {
        const std::string_view text = line(i);
        out = std::copy(text.begin(), text.end(), out);
        *out++ = '\r';
        *out++ = '\n';
    }
    std::copy(kTerminatorLine.begin(), kTerminatorLine.end(), out);
    return data;
}

// Replaces a list file with these bytes as one step. Not held back by suspended writes (the
// start-up rebuild saves with them on).
[[nodiscard]] bool SaveListImage(const std::filesystem::path& path, std::string_view image);
// A whole list file from its lines: SaveListImage of ListFileImage.
[[nodiscard]] bool SaveListFile(const std::filesystem::path& path,
                                const std::vector<std::string>& list);

}  // namespace songdisk

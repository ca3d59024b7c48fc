/*
 * Builds the cloud song book text from catalogue rows and turns a received copy back into
 * favourite-mark changes. CloudBookLine joins one row's cells with "##", and CloudBookText stacks
 * those lines with CR LF. CloudFavouriteChanges splits each received line with SplitFields and
 * matches it to a row by number and name. It reports only the marks that end up different from the
 * table.
 */
#include "online/cloud_book.h"

#include <algorithm>
#include <map>

#include "catalogue/record.h"
#include "catalogue/song_table.h"
#include "text/lines.h"

namespace songdisk {
namespace {

// Splits at every "##". "a##b" gives "a" and "b", text without a separator gives one field, and
// "a####b" gives "a", an empty field and "b".
std::vector<std::string_view> SplitFields(std::string_view line) {
    std::vector<std::string_view> fields;
    std::size_t start = 0;
    for (;;) {
        const std::size_t sep = line.find("##", start);
        if (sep == std::string_view::npos) break;
        fields.push_back(line.substr(start, sep - start));
        start = sep + 2;
    }
    fields.push_back(line.substr(start));
    return fields;
}

}  // namespace

std::string CloudBookLine(const SongTable& songs, std::size_t row) {
    // Any cell other than "*" is written as "0", so the file's mark fields hold only "*" or "0".
    auto mark = [&](int column) { return songs.Cell(row, column) == "*" ? "*" : "0"; };
    std::string line;
    line.reserve(64);
    line += songs.Cell(row, SongNumber);
    line += "##";
    line += FixCutDoubleByte(songs.Cell(row, SongName));
    line += "##";
    line += FixCutDoubleByte(songs.Cell(row, SingerName));
    line += "##";
    line += songs.Cell(row, SongClass);
    line += "##";
    line += songs.Cell(row, NameWords);
    line += "##";
    line += songs.Cell(row, Strokes);
    line += "##";
    line += mark(NewMark);
    line += "##";
    line += mark(FavouriteMark);
    return line;
}

std::string CloudBookText(const SongTable& songs, const std::vector<int>& rows) {
    std::string text;
    text.reserve(rows.size() * 56);
    for (int row : rows) {
        // Negative or out-of-range row numbers are skipped without writing a line.
        if (row < 0 || static_cast<std::size_t>(row) >= songs.size()) continue;
        text += CloudBookLine(songs, static_cast<std::size_t>(row));
        text += "\r\n";
    }
    return text;
}

std::vector<std::pair<std::size_t, std::string>> CloudFavouriteChanges(const SongTable& songs,
                                                                       std::string_view file) {
    std::vector<std::pair<std::size_t, std::string>> changes;
    // An empty table leaves no row to match, and returning here keeps songs.size() - 1 below from
    // wrapping.
    if (songs.empty()) return changes;
    std::vector<std::string> lines = SplitLines(file);
    // The sort is stable, so lines sharing their first five bytes keep their file order, and the
    // later line's mark wins.
    std::stable_sort(lines.begin(), lines.end(), [](const std::string& a, const std::string& b) {
        return std::string_view(a).substr(0, 5) < std::string_view(b).substr(0, 5);
    });
    // The marks as the walk leaves them; a later line of the same song sees an earlier one's.
    std::map<std::size_t, std::string> marks;
    std::size_t r = 0;
    const std::size_t last = songs.size() - 1;
    for (const std::string& line : lines) {
        const std::vector<std::string_view> fields = SplitFields(line);
        if (fields.size() < 8) continue;
        // Only an exact "*" sets the mark; "0" or anything else clears it.
        const std::string favourite = fields[7] == "*" ? "*" : "";
        while (fields[0] > songs.Cell(r, SongNumber) && r < last) ++r;
        // The cursor has moved forward until its row's number is not below the line's, or to the
        // last row. A number absent from the catalogue then meets a different number here, and the
        // line is passed over.
        if (fields[0] != songs.Cell(r, SongNumber) || fields[1] != songs.Cell(r, SongName))
            continue;
        const auto known = marks.find(r);
        const std::string current =
            known != marks.end() ? known->second : std::string(songs.Cell(r, FavouriteMark));
        if (current != favourite) marks[r] = favourite;
    }
    // Example: a row marked "*" meets a line with "0" and then one with "*". marks ends at "*",
    // equal to the table, so nothing is reported. The map's key order gives the row order.
    for (auto& [row, mark] : marks)
        if (songs.Cell(row, FavouriteMark) != mark) changes.emplace_back(row, std::move(mark));
    return changes;
}

}  // namespace songdisk

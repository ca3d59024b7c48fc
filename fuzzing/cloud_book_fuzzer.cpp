// A received cbook.txt as the fuzzer writes it, walked over a catalogue made of the input's
// first lines. The changes name rows of the catalogue once each, in order, each a real change
// to "*" or ""; applied, the same file changes nothing more; and the book the catalogue itself
// gives changes nothing.

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "catalogue/record.h"
#include "catalogue/song_table.h"
#include "fuzz_support.h"
#include "online/cloud_book.h"
#include "text/lines.h"

namespace {

using namespace songdisk;
using namespace songdisk::fuzz;

constexpr const char* kTarget = "cloud_book";

// Up to 40 songs numbered 00101.. in order, named and marked by the input's first lines
// ("name" or "name##*"): the favourite mark when the line ends in "*".
SongTable CatalogueOf(const std::vector<std::string>& lines) {
    SongTable songs;
    for (std::size_t i = 0; i < lines.size() && i < 40; ++i) {
        SongRow row;
        char number[8];
        std::snprintf(number, sizeof number, "%03zu%02zu", 1 + i / 80, 1 + i % 80);
        row[SongNumber] = number;
        std::string name = lines[i];
        const bool favourite = !name.empty() && name.back() == '*';
        if (favourite) name.pop_back();
        row[SongName] = name.substr(0, 40);
        row[SingerName] = "s";
        row[SongClass] = "1";
        row[FavouriteMark] = favourite ? "*" : "";
        songs.Append(row);
    }
    return songs;
}

void Check(const SongTable& songs,
           const std::vector<std::pair<std::size_t, std::string>>& changes) {
    std::size_t last = 0;
    bool first = true;
    for (const auto& [row, mark] : changes) {
        if (row >= songs.size()) Broken(kTarget, "a change names a row beyond the catalogue");
        if (!first && row <= last) Broken(kTarget, "changes out of row order or repeated");
        if (mark != "*" && !mark.empty()) Broken(kTarget, "a mark other than * or empty");
        if (songs.Cell(row, FavouriteMark) == mark)
            Broken(kTarget, "a change that changes nothing");
        last = row;
        first = false;
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes = AsText(data, size);
    const std::size_t cut = bytes.find('\0');
    const std::string_view catalogue = bytes.substr(0, cut);
    const std::string_view file = cut == std::string_view::npos ? bytes : bytes.substr(cut + 1);

    SongTable songs = CatalogueOf(SplitLines(catalogue));
    const auto changes = CloudFavouriteChanges(songs, file);
    Check(songs, changes);
    for (const auto& [row, mark] : changes) songs.SetCell(row, FavouriteMark, mark);
    if (!CloudFavouriteChanges(songs, file).empty())
        Broken(kTarget, "the same file changes the catalogue again");

    // The catalogue's own book, when every name stands in it as it is.
    std::vector<int> rows;
    for (std::size_t r = songs.size(); r-- > 0;) {
        const std::string_view name = songs.Cell(r, SongName);
        if (name.find("##") != std::string_view::npos ||
            name.find_first_of("\r\n") != std::string_view::npos ||
            FixCutDoubleByte(name) != name || (!name.empty() && name.back() == '#'))
            return 0;
        rows.push_back(static_cast<int>(r));
    }
    const std::string book = CloudBookText(songs, rows);
    if (SplitLines(book).size() != songs.size()) Broken(kTarget, "the book has a line per song");
    if (!CloudFavouriteChanges(songs, book).empty())
        Broken(kTarget, "the catalogue's own book changes its favourites");
    return 0;
}

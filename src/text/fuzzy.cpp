#include "text/fuzzy.h"

#include <algorithm>
#include <array>
#include <string>

#include "catalogue/song_table.h"
#include "platform/prompts.h"
#include "text/big5.h"
#include "text/texts.h"

namespace songdisk {
namespace {

constexpr int kSimilarDistance = 2;

std::string_view Cut(std::string_view text) {
    return text.substr(0, kEditDistanceMaxBytes);
}

// The edit distance of a and b when it is at most limit; otherwise some value above limit.
// Every row of the distance table holds a value no greater than the final one, so the work stops
// at the first row whose least value is above limit.
int BoundedEditDistance(std::string_view a, std::string_view b, int limit) {
    a = Cut(a);
    b = Cut(b);
    std::array<int, kEditDistanceMaxBytes + 1> previous;
    std::array<int, kEditDistanceMaxBytes + 1> current;
    for (std::size_t j = 0; j <= b.size(); ++j) previous[j] = static_cast<int>(j);
    for (std::size_t i = 1; i <= a.size(); ++i) {
        current[0] = static_cast<int>(i);
        int rowLeast = current[0];
        for (std::size_t j = 1; j <= b.size(); ++j) {
            const int substitute = previous[j - 1] + (a[i - 1] == b[j - 1] ? 0 : 1);
            current[j] = std::min({substitute, previous[j] + 1, current[j - 1] + 1});
            rowLeast = std::min(rowLeast, current[j]);
        }
        if (rowLeast > limit) return rowLeast;
        std::swap(previous, current);
    }
    return previous[b.size()];
}

}  // namespace

int EditDistance(std::string_view a, std::string_view b) {
    return BoundedEditDistance(a, b, static_cast<int>(2 * kEditDistanceMaxBytes));
}

bool FuzzyFindSongs(const SongTable& songs, std::string_view name, Prompts& prompts) {
    const std::string lowerName = LowerBig5(Cut(name));
    std::string message = T(Txt::FuzzySimilarSongs);
    bool found = false;
    for (std::size_t row = 0; row < songs.size(); ++row) {
        const std::string& songName = songs.Cell(row, SongName);
        const std::string_view cutName = Cut(songName);
        // The distance is at least the difference in length.
        const std::size_t longer = std::max(cutName.size(), lowerName.size());
        const std::size_t shorter = std::min(cutName.size(), lowerName.size());
        if (longer - shorter > static_cast<std::size_t>(kSimilarDistance)) continue;
        if (BoundedEditDistance(lowerName, LowerBig5(cutName), kSimilarDistance) > kSimilarDistance)
            continue;
        message += "\n\r";
        message += songName;
        message += '(';
        message += songs.Cell(row, SingerName);
        message += ')';
        found = true;
    }
    if (found) prompts.ShowInfo(message);
    return found;
}

}  // namespace songdisk

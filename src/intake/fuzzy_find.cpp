/*
 * Compares the new name with every catalogue row through a bounded edit distance on lower-cased
 * heads of at most kEditDistanceMaxBytes bytes. Each row within distance 2 is added to a single
 * message as "name(singer)", which is shown once after the scan.
 */
#include "intake/fuzzy_find.h"

#include <algorithm>
#include <string>

#include "catalogue/song_table.h"
#include "platform/prompts.h"
#include "text/big5.h"
#include "text/fuzzy.h"
#include "text/texts.h"

namespace songdisk {
namespace {

// Both the match limit and the bound passed to BoundedEditDistance.
constexpr int kSimilarDistance = 2;

}  // namespace

bool FuzzyFindSongs(const SongTable& songs, std::string_view name, Prompts& prompts) {
    // Both sides are cut to the same byte limit, so names longer than it are compared on their
    // heads only; the new name is lowered once outside the loop.
    const std::string lowerName = LowerBig5(name.substr(0, kEditDistanceMaxBytes));
    std::string message = T(Txt::FuzzySimilarSongs);
    bool found = false;
    for (std::size_t row = 0; row < songs.size(); ++row) {
        const std::string_view songName = songs.Cell(row, SongName);
        const std::string_view cutName =
            std::string_view(songName).substr(0, kEditDistanceMaxBytes);
        // The distance is at least the difference in length.
        const std::size_t longer = std::max(cutName.size(), lowerName.size());
        const std::size_t shorter = std::min(cutName.size(), lowerName.size());
        // A length gap above 2 already rules out a match, so for example "abc" against "abcdef" is
        // skipped without computing any distance.
        if (longer - shorter > static_cast<std::size_t>(kSimilarDistance)) continue;
        if (BoundedEditDistance(lowerName, LowerBig5(cutName), kSimilarDistance) > kSimilarDistance)
            continue;
        // Each match starts a new line under the heading text.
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

/*
 * Produces the extra per-singer copies of duet songs, those whose SingerClass cell is exactly "6".
 * Each duet's singer field is split into A and B. Their classes come from the singer database, and
 * their 優先 is borrowed from the first catalogue song filed under that singer. That priority map is
 * built lazily on the first call and then reused for the whole run.
 */
#include "lists/zr_duets.h"

#include <optional>
#include <unordered_map>

#include "catalogue/song_table.h"
#include "lists/singer_updates.h"
#include "text/big5.h"

namespace songdisk::zr {

std::pair<int, int> DuetSingerClasses(std::string_view a, std::string_view b,
                                      const SingerClassLookup& classOf) {
    const auto known = [&](std::string_view singer) {
        // With no lookup set, every singer counts as unknown, and so do classes outside 1..4.
        const int c = classOf ? classOf(singer) : 0;
        return c >= 1 && c <= 4 ? c : 0;
    };
    const int classA = known(a) ? known(a) : 1;
    const int foundB = known(b);
    // Examples: both unknown give (1, 2); A of class 3 with B unknown gives (3, 1).
    const int classB = foundB ? foundB : (classA == 1 ? 2 : 1);
    return {classA, classB};
}

std::vector<DuetCopy> MakeDuetCopies(const SongTable& allSong, const SingerClassLookup& classOf) {
    std::vector<DuetCopy> copies;
    // The priority of the first song of each singer field, letter case ignored; made when the
    // first duet needs it.
    std::optional<std::unordered_map<std::string, std::string>> firstPriority;
    const auto priorityOf = [&](const std::string& singer, std::string_view own) {
        // Built once by scanning every row; emplace ignores a repeated lowered name, so the first
        // row's priority is the one kept.
        if (!firstPriority) {
            firstPriority.emplace();
            for (std::size_t r = 0; r < allSong.size(); ++r)
                firstPriority->emplace(LowerBig5(allSong.Cell(r, SingerName)),
                                       std::string(allSong.Cell(r, SingerPriority)));
        }
        const auto it = firstPriority->find(LowerBig5(singer));
        return it != firstPriority->end() ? it->second : std::string(own);
    };
    for (std::size_t row = 0; row < allSong.size(); ++row) {
        if (std::string_view(allSong.Cell(row, SingerClass)) != "6") continue;
        const std::string field(allSong.Cell(row, SingerName));
        const std::string own(allSong.Cell(row, SingerPriority));
        const auto [a, b] = SplitDuet(field);
        const auto [classA, classB] = DuetSingerClasses(a, b, classOf);
        // With B empty, A's copy shows only A as its singers.
        if (!a.empty())
            copies.push_back(
                {row, a, std::to_string(classA), priorityOf(a, own), b.empty() ? a : a + " " + b});
        if (!b.empty())
            copies.push_back({row, b, std::to_string(classB), priorityOf(b, own), b + " " + a});
    }
    return copies;
}

}  // namespace songdisk::zr

// The duet copies of the ZR export: a duet song is exported under each of its two singers as
// well as under its own singer field.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace songdisk {

class SongTable;

namespace zr {

// The SingerClass code of a singer in the singer database, 0 when it is not there.
using SingerClassLookup = std::function<int(std::string_view singer)>;

// One copy of a duet song under one of its singers.
struct DuetCopy {
    std::size_t row = 0;      // the duet song
    std::string singer;       // the singer field of the copy: A or B
    std::string singerClass;  // its SingerClass code
    std::string priority;     // 優先
    std::string duetText;     // what the copy shows as its singers: "A B" or "B A"
};

// The singer classes of a duet's two singers, A and B: A's class in the singer database, 1
// when it is not there or is 5 or 6; B's likewise, but then 2 when A's is 1, else 1.
std::pair<int, int> DuetSingerClasses(std::string_view a, std::string_view b,
                                      const SingerClassLookup& classOf);

// The copies of every song of SingerClass 6, in catalogue order, A's before B's; a part that is
// empty gets no copy. A copy's 優先 is that of the first song whose singer field is its singer,
// letter case ignored, else the duet's own.
std::vector<DuetCopy> MakeDuetCopies(const SongTable& allSong, const SingerClassLookup& classOf);

}  // namespace zr
}  // namespace songdisk

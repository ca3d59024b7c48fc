// Clearing the priorities of the singer lists.
#pragma once

#include <cstddef>
#include <vector>

namespace songdisk {

struct ListContext;

// Forgets every singer entry's priority and gives each 3Singerlist record its stroke group
// again (by the stroke count of the singer's name). The entries keep their places.
void ForgetSingerPriorities(ListContext& ctx);
// Puts the singer entries in the given order (order[i] is the place of the entry that goes to
// place i) and writes Singerlist.txt and 3Singerlist.txt whole, each with its terminator line.
// False when a file could not be written.
[[nodiscard]] bool ReorderAndSaveSingerLists(ListContext& ctx,
                                             const std::vector<std::size_t>& order);

}  // namespace songdisk

#include "lists/list_state.h"

namespace songdisk {

void ListState::Clear() {
    for (auto* list : {&slist, &m1, &m2, &m32, &m3, &m4, &m5}) list->clear();
    autolist.clear();
    for (auto& list : m5x) list.clear();
    singers.Clear();
}

std::size_t SingerEntryCount(const ListState& lists) {
    return lists.singers.size();
}

}  // namespace songdisk

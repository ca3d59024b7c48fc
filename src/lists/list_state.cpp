/*
 * Empties and pre-sizes the in-memory lists of ListState, and counts the singer table's entries.
 */
#include "lists/list_state.h"

namespace songdisk {

void ListState::Clear() {
    for (auto* list : {&slist, &m1, &m2, &m32, &m3, &m4, &m5}) list->clear();
    autolist.clear();
    for (auto& list : m5x) list.clear();
    singers.Clear();
}

void ListState::Reserve(std::size_t songs) {
    // The second figure is the list's line length in bytes: an slist line is a 20-byte name, ';'
    // and 8 singer bytes.
    slist.reserve(songs, 29);
    m1.reserve(songs, 4);
    m2.reserve(songs, 1);
    m32.reserve(songs, 2);
    m3.reserve(songs, 1);
    m4.reserve(songs, 5);
    m5.reserve(songs, 10);
    for (auto& list : m5x) list.reserve(songs, 1);
}

std::size_t SingerEntryCount(const ListState& lists) {
    return lists.singers.size();
}

}  // namespace songdisk

// The in-memory copies of the list files of the list directory, and the singer table. Each
// list holds its file's lines without the ";" terminator line; line i of a song list belongs
// to catalogue row i, and is kept as the file's bytes (FixedLines). The singer files' lines
// are kept in the singer table's entries.
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <vector>

#include "lists/fixed_lines.h"
#include "lists/singer_table.h"

namespace songdisk {

struct ListState {
    FixedLines slist;                   // slist.txt, 3Slist.txt
    FixedLines m1;                      // M1.txt, 3M1.txt: singer codes
    FixedLines m2;                      // M2.txt: language
    FixedLines m32;                     // 3M2.txt: language and word-count group
    FixedLines m3;                      // M3.txt: word-count group
    FixedLines m4;                      // M4.txt, 3M4.txt: song numbers
    FixedLines m5;                      // the phonetic list: M5.txt and 3M5.txt, or 3M51.txt
    std::array<FixedLines, 5> m5x;      // M51.txt .. M55.txt: the marks
    std::vector<std::string> autolist;  // autolist.txt: selected song numbers
    SingerTable singers;

    // Empties every list and the singer table.
    void Clear();
    // Makes room in the song lists for this many songs.
    void Reserve(std::size_t songs);
};

// The number of singer entries of the library's singer lists.
std::size_t SingerEntryCount(const ListState& lists);

}  // namespace songdisk

/*
 * Both functions step through Big5 text one character at a time, moving two bytes past a lead byte
 * and one otherwise. So a byte taken as a blank or as a match start is never a trail byte.
 */
#include "text/names.h"

#include "text/big5.h"

namespace songdisk {

std::vector<std::string> SplitSingers(std::string_view field) {
    std::vector<std::string> parts;
    if (field.empty()) return parts;
    std::size_t start = 0;
    std::size_t i = 0;
    while (i < field.size()) {
        std::size_t blank = 0;  // length of the blank at i, 0 if none
        if (field[i] == ' ') {
            blank = 1;
        } else if (field.substr(i, kFullWidthSpace.size()) == kFullWidthSpace) {
            blank = kFullWidthSpace.size();
        }
        if (blank > 0) {
            parts.emplace_back(field.substr(start, i - start));
            i += blank;
            start = i;
        } else {
            // A lead byte in the last position moves i past the end and ends the loop; the rest
            // from start is still added below.
            i += IsLeadByte(field[i]) ? 2 : 1;
        }
    }
    // The part after the last blank is always added, and it is empty when the field ends in a
    // blank.
    parts.emplace_back(field.substr(start));
    return parts;
}

std::size_t FindOnCharBoundary(std::string_view text, std::string_view part, std::size_t from) {
    if (part.empty()) return std::string_view::npos;
    // `next` is the first character start at or after the previous candidate.
    std::size_t next = from;
    std::size_t pos = text.find(part, from);
    while (pos != std::string_view::npos) {
        while (next < pos) next += IsLeadByte(text[next]) ? 2 : 1;
        if (next == pos) return pos;
        pos = text.find(part, pos + 1);
    }
    return std::string_view::npos;
}

}  // namespace songdisk

/*
 * Works out song numbers: the successor of a number steps the place FF from 01 to 80, then moves
 * on to place 01 of the next directory DDD.
 */
#include "catalogue/song_numbers.h"

#include "text/big5.h"

namespace songdisk {

std::string NextSongNumber(std::string_view last) {
    if (last.empty()) return "00101";
    // A damaged number (not five characters) has no successor.
    if (last.size() != 5) return {};
    long long ddd = 0;
    long long ff = 0;
    if (!ParseInteger(last.substr(0, 3), ddd) || !ParseInteger(last.substr(3, 2), ff)) return {};
    // Example: "00180" makes ff 81, so ddd becomes 2 and ff 1, giving "00201"; "99980" reaches ddd
    // 1000 and gives empty.
    ff += 1;
    if (ff > 80) {
        ddd += 1;
        ff = 1;
    }
    if (ddd >= 1000) return {};
    return ZeroPad(ddd, 3) + ZeroPad(ff, 2);
}

std::string ZeroPad(long long n, std::size_t w) {
    std::string s = std::to_string(n);
    if (s.size() < w) s.insert(0, w - s.size(), '0');
    return s.substr(0, w);
}

bool IsSongNumber(std::string_view text) {
    if (text.size() != 5) return false;
    for (char c : text)
        if (c < '0' || c > '9') return false;
    return true;
}

}  // namespace songdisk

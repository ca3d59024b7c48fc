/*
 * Names the split directories under SPEED and recognises the file names they may hold. SplitDir
 * joins the list directory, SPEED and a split's name. IsSplitFileName accepts one letter for
 * PinYin, one digit from 0 to 6 for Like, and two digits for every other split.
 */
#include "lists/zr_files.h"

#include "text/big5.h"

namespace songdisk::zr {

std::string_view SplitDirName(Split split) {
    switch (split) {
        case Split::Index:
            return "Index";
        case Split::PinYin:
            return "PinYin";
        case Split::ZhuYin:
            return "ZhuYin";
        case Split::SiSlist:
            return "SiSlist";
        case Split::Language:
            return "Language";
        case Split::Singer:
            return "Singer";
        case Split::Like:
            return "Like";
    }
    // Reached only for a value outside the enumerators, which gets an empty name.
    return "";
}

std::filesystem::path SplitDir(const std::filesystem::path& listDirectory, Split split) {
    return listDirectory / kSpeed / SplitDirName(split);
}

bool IsSplitFileName(Split split, std::string_view fileName) {
    // The name is lowered before the checks, so "A.ZRX" passes the PinYin test against 'a'..'z'.
    const std::string name = LowerBig5(fileName);
    if (!name.ends_with(".zrx")) return false;
    const std::string_view stem = std::string_view(name).substr(0, name.size() - 4);
    const auto digit = [](char c) { return c >= '0' && c <= '9'; };
    switch (split) {
        case Split::PinYin:
            return stem.size() == 1 && stem[0] >= 'a' && stem[0] <= 'z';
        case Split::Like:
            return stem.size() == 1 && stem[0] >= '0' && stem[0] <= '6';
        default:
            // Index, ZhuYin, SiSlist, Language and Singer all take two digits.
            return stem.size() == 2 && digit(stem[0]) && digit(stem[1]);
    }
}

}  // namespace songdisk::zr

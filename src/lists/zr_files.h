// The files of the ZR jukebox's index in the list directory: the data file of every song,
// okdata.zrx, the index files that point into it, their split copies under SPEED, and the
// small files the jukebox reads at boot.
#pragma once

#include <array>
#include <filesystem>
#include <string>
#include <string_view>

namespace songdisk::zr {

// The data file, enciphered, and the plain copy that earlier exports left behind.
inline constexpr std::string_view kOkdata = "okdata.zrx";
inline constexpr std::string_view kOkdataPlain = "okData_ori.zrx";
inline constexpr std::string_view kSingers = "singer.zrx";
inline constexpr std::string_view kSingerSongs = "sislist.zrx";
inline constexpr std::string_view kPinyin = "sopinyin.zrx";
inline constexpr std::string_view kZhuyin = "sozhuyin.zrx";
inline constexpr std::string_view kNumbers = "index.zrx";
inline constexpr std::string_view kLanguages = "language.zrx";
inline constexpr std::string_view kCollections = "like.zrx";
inline constexpr std::string_view kMenu = "menu.zrx";
inline constexpr std::string_view kPlayList = "PlayList.zrx";
inline constexpr std::string_view kMenuTopSet = "MenuTopSet.zrx";
inline constexpr std::string_view kOkMode = "OKMODE.zrx";
inline constexpr std::string_view kRandPlay = "RandPlay.zrx";

// The index files beside okdata.zrx, in the order they are written.
inline constexpr std::array<std::string_view, 7> kIndexFiles = {
    kSingers, kSingerSongs, kPinyin, kZhuyin, kNumbers, kLanguages, kCollections};

// The directory of the split files and its subdirectories, in the order they are made.
inline constexpr std::string_view kSpeed = "SPEED";
enum class Split { Index, PinYin, ZhuYin, SiSlist, Language, Singer, Like };
inline constexpr std::array<Split, 7> kSplits = {Split::Index,   Split::PinYin,   Split::ZhuYin,
                                                 Split::SiSlist, Split::Language, Split::Singer,
                                                 Split::Like};
// "Index", "PinYin", ...
std::string_view SplitDirName(Split split);
// SPEED/<name> below the list directory.
std::filesystem::path SplitDir(const std::filesystem::path& listDirectory, Split split);
// True for the names of the split files a directory may hold, letter case ignored:
// 00.zrx .. 99.zrx, A.zrx .. Z.zrx for PinYin, 0.zrx .. 6.zrx for Like.
[[nodiscard]] bool IsSplitFileName(Split split, std::string_view fileName);

}  // namespace songdisk::zr

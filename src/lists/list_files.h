// Names of the list files in the list directory.
#pragma once

#include <filesystem>
#include <string_view>

namespace songdisk {

namespace listfile {
inline constexpr std::string_view kSlist = "slist.txt";
inline constexpr std::string_view kSlist3 = "3Slist.txt";
inline constexpr std::string_view kM1 = "M1.txt";
inline constexpr std::string_view kM1_3 = "3M1.txt";
inline constexpr std::string_view kM2 = "M2.txt";
inline constexpr std::string_view kM2_3 = "3M2.txt";
inline constexpr std::string_view kM3 = "M3.txt";
inline constexpr std::string_view kM4 = "M4.txt";
inline constexpr std::string_view kM4_3 = "3M4.txt";
inline constexpr std::string_view kM5 = "M5.txt";
inline constexpr std::string_view kM5_3 = "3M5.txt";
inline constexpr std::string_view kM51_3 = "3M51.txt";  // the phonetic list under method 0
inline constexpr std::string_view kMarks3 = "3M3.txt";  // 7-byte mark records
inline constexpr std::string_view kSingers = "Singerlist.txt";
inline constexpr std::string_view kSingers3 = "3Singerlist.txt";
inline constexpr std::string_view kAutolist = "autolist.txt";
}  // namespace listfile

// The path of a list file.
std::filesystem::path ListPath(const std::filesystem::path& listDirectory, std::string_view name);
// The path of M51.txt .. M55.txt for x = 1..5.
std::filesystem::path MarkListPath(const std::filesystem::path& listDirectory, int x);

}  // namespace songdisk

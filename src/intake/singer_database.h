// The singer database: the singer lines of singer.bin (name, main language, singer class) and,
// from the same file, the phonetic table.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "text/counts.h"  // SongClassName, SingerClassName

namespace songdisk {

class PhoneticTable;

inline constexpr std::string_view kSingerFileName = "singer.bin";
// Ends the singer lines; the phonetic lines follow it.
inline constexpr std::string_view kSingerFileSeparator = "#################################";
// A singer line: name in bytes 1-30, language digit in byte 31, a space, file class digit in
// byte 33.
inline constexpr std::size_t kSingerNameWidth = 30;
inline constexpr std::size_t kSingerLineMinLength = 33;

// Parallel lists in file order. names: bytes 1-30 without trailing blanks; languages: the
// SongClass digit as a one-character text; classes: the SingerClass code as a one-character
// text, translated from the file's own coding.
struct SingerDatabase {
    std::vector<std::string> names;
    std::vector<std::string> languages;
    std::vector<std::string> classes;
    // What the last load left out, as 1-based line numbers of singer.bin: singer lines shorter
    // than 33 bytes or without a digit at byte 31 or 33, and phonetic lines that are not nine
    // digits.
    std::vector<int> skippedLines;
    std::vector<int> skippedPhoneticLines;
    // The file exists but could not be read.
    bool unreadable = false;

    std::size_t size() const { return names.size(); }
};

// Fills both from <root>/singer.bin, replacing what they held. A missing file leaves both empty
// and is not a problem.
void LoadSingerDatabase(const std::filesystem::path& root, SingerDatabase& database,
                        PhoneticTable& phonetics);
// The same from the file's bytes.
void ParseSingerFile(std::string_view data, SingerDatabase& database, PhoneticTable& phonetics);
// Messages for the operator about what the last load could not take; none when all was well.
std::vector<std::string> SingerLoadMessages(const SingerDatabase& database,
                                            const std::filesystem::path& root);

// "3, 7, 12" for line numbers; past twenty, the count of them all.
std::string LineNumbersText(const std::vector<int>& numbers);

// Byte offset of the separator line in the file's bytes, npos when there is none. Lines end at
// CR LF, CR or LF.
std::size_t SingerSeparatorOffset(std::string_view data);

// The file's singer-class coding: digit '0'-'5' to SingerClass code ('0' gives 2, '1' 1,
// '2' 3, '3' 4, '4' 6, '5' 5); 0 for any other byte.
int SingerClassOfFileDigit(char digit);

}  // namespace songdisk

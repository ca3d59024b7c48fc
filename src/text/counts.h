// Stroke and word counts of song names, and the names of song classes and word counts.
#pragma once

#include <string>
#include <string_view>

namespace songdisk {

// Stroke count of the first character of the text (0-48); 0 when it is not a double-byte
// character or its code lies in no row of the stroke table.
int StrokeCount(std::string_view text);
// Stroke count of one double-byte code (first byte * 256 + second byte).
int StrokeCountOfCode(unsigned code);
// Word count of a name: every Chinese character, every digit and every run of letters is one
// word; bracketed parts are not counted. At least 1.
int WordCount(std::string_view text);
// The count as a record stores it: 1..10 as they are, above that 11.
int StoredWordCount(int wordCount);

// Song class code 1-9 of a song class name; 5 for any other text.
int SongClassOfName(std::string_view name);
// Big5 name of a song class code 1-9, empty for any other code.
const std::string& SongClassName(int code);
// Big5 name of a singer class code 1-6, empty for any other code.
const std::string& SingerClassName(int code);
// Big5 name of a stored word count 0..11 ("零" .. "十以上"), empty otherwise.
const std::string& WordCountName(int storedCount);
// Big5 entry of the add form's word-count picker for 1..11 ("一字部" .. "十字部以上").
const std::string& WordCountPickerName(int storedCount);

}  // namespace songdisk

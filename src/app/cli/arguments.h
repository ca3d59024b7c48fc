// Reading and checking the arguments of the commands. Every function takes an argument as
// given (UTF-8) and gives its checked form, or throws UsageError naming what was wrong and
// the valid choices.
#pragma once

#include <string>

#include "ui/core/grid_view.h"

namespace songdisk::cli {

// The grid header of a column 0-18, UTF-8.
std::string ColumnHeader(int column);

// Accepted values, UTF-8, for the help and the usage messages.
// "歌號 (0), 歌名 (1), ..., 刪 (18)"; with a predicate only the columns it accepts.
std::string ColumnList(bool (*accepts)(int column) = nullptr);
std::string SingerClassList();  // "1 男歌手, 2 女歌手, ..."
std::string SongClassList();    // "1 國語, 2 台語, ..."
std::string SortKeyList();      // "name, singer, class"

// A song number of 1 to 5 digits, zero-padded to five ("101" gives "00101").
std::string SongNumberArg(const std::string& arg, const std::string& what = "NUMBER");
// A grid column by its header or its number 0-18.
int ColumnArg(const std::string& arg);
// A class by its shown name or its code; `what` names the argument in the message.
int SingerClassArg(const std::string& arg, const std::string& what);
int SongClassArg(const std::string& arg, const std::string& what);
// A whole number from low to high, written in digits.
int NumberArg(const std::string& arg, int low, int high, const std::string& what);
// A number of the range dialog (export-range, the range song book): what its field takes,
// digits only and at most five.
std::string RangeFieldArg(const std::string& arg, const std::string& what);
// The phonetic field's typing rule: letters only, upper-cased, at most 10; the rest dropped.
std::string PhoneticArg(const std::string& arg);

struct SortArg {
    SortKey key = SortKey::Name;
    int state = 0;
};
// "KEY:STATE": name, singer or class; 0 catalogue order, 1 grouped, 2 ordered.
SortArg SortKeyArg(const std::string& arg);

// The value `set` gives the grid editor of a column, as the editor shows it: a class code
// becomes its name, a volume loses its leading zeros, a phonetic code is typed as the field
// takes it. Refuses what the column's editor does not offer.
std::string SetValueArg(int column, const std::string& value);

}  // namespace songdisk::cli

/*
 * Checks and normalises command arguments given in UTF-8: digit strings become numbers or
 * zero-padded song numbers, class and column names are matched through their Big5 texts, and
 * phonetic codes are typed through the phonetic field's own rule. The exported checks throw
 * UsageError carrying the accepted choices. Those choices come from the list builders here, which
 * read the same tables the lookups use, so a message lists what the check accepts. SetValueArg
 * picks, column by column, which of these checks a grid value goes through.
 */
#include "app/cli/arguments.h"

#include "app/cli/cli.h"
#include "app/core/grid_commands.h"
#include "catalogue/record.h"
#include "catalogue/song_table.h"
#include "text/codec.h"
#include "text/counts.h"
#include "text/phonetic.h"
#include "text/texts.h"

namespace songdisk::cli {
namespace {

// Empty text is not a number, so every caller refuses an empty argument where digits are needed.
bool AllDigits(const std::string& s) {
    if (s.empty()) return false;
    for (char c : s)
        if (c < '0' || c > '9') return false;
    return true;
}

// The value of up to 9 digits; -1 for anything else.
long DigitsValue(const std::string& s) {
    // Nine digits at most keep the value below 1,000,000,000, which fits even a 32-bit long, so
    // std::stol cannot throw here. "12a" or a tenth digit gives -1, which is below the low bounds
    // used in this file.
    if (!AllDigits(s) || s.size() > 9) return -1;
    return std::stol(s);
}

// Codes run from 1 to last, and each Big5 name is converted for the UTF-8 message, giving "1 name,
// 2 name, ...".
std::string ClassList(int last, const std::string& (*name)(int)) {
    std::string list;
    for (int code = 1; code <= last; ++code)
        list += (code > 1 ? ", " : "") + std::to_string(code) + " " + Utf8FromBig5(name(code));
    return list;
}

// A code is tried first, and leading zeros are allowed ("03" gives 3). Text that is no code in
// range is then matched against each shown name. 0 means no match, and the callers turn it into a
// usage error.
int ClassArg(const std::string& arg, int last, const std::string& (*name)(int)) {
    const long n = DigitsValue(arg);
    if (n >= 1 && n <= last) return static_cast<int>(n);
    for (int code = 1; code <= last; ++code)
        if (arg == Utf8FromBig5(name(code))) return code;
    return 0;
}

// ColumnList takes this as its predicate in set's refusal messages, so those messages list only
// the text and choice columns.
bool IsSettable(int column) {
    return IsTextColumn(column) || IsChoiceColumn(column);
}

}  // namespace

std::string ColumnHeader(int column) {
    // Relies on the header texts following Txt::Header0 in column order, so column 3 gives the
    // third text after it.
    return TUtf8(static_cast<Txt>(static_cast<int>(Txt::Header0) + column));
}

std::string ColumnList(bool (*accepts)(int column)) {
    std::string list;
    for (int c = 0; c < static_cast<int>(kGridColumns); ++c) {
        // A null predicate accepts every column. The separator depends on whether the list is
        // still empty, not on c, because skipped columns may come first.
        if (accepts && !accepts(c)) continue;
        list += (list.empty() ? "" : ", ") + ColumnHeader(c) + " (" + std::to_string(c) + ")";
    }
    return list;
}

std::string SingerClassList() {
    return ClassList(6, SingerClassName);
}
std::string SongClassList() {
    return ClassList(9, SongClassName);
}
std::string SortKeyList() {
    return "name, singer, class";
}

std::string SongNumberArg(const std::string& arg, const std::string& what) {
    // Empty text fails AllDigits. "0" passes and becomes "00000".
    if (!AllDigits(arg) || arg.size() > 5)
        throw UsageError(what + " 須為 1 到 5 位數字的歌號, 而非 '" + arg + "' (101 即 00101)");
    return std::string(5 - arg.size(), '0') + arg;
}

int ColumnArg(const std::string& arg) {
    const Big5Result big5 = Big5FromUtf8(arg);
    // Text that Big5 cannot hold can name no column, so it gets the same refusal as an unknown
    // name.
    const int column = big5.ok ? GridColumnOf(big5.text) : -1;
    if (column < 0) throw UsageError("沒有 " + arg + " 這個欄位; 欄位: " + ColumnList());
    return column;
}

int SingerClassArg(const std::string& arg, const std::string& what) {
    const int code = ClassArg(arg, 6, SingerClassName);
    if (code == 0)
        throw UsageError(what + " 沒有 '" + arg + "' 這個歌星種類; 歌星種類: " + SingerClassList());
    return code;
}

int SongClassArg(const std::string& arg, const std::string& what) {
    const int code = ClassArg(arg, 9, SongClassName);
    if (code == 0)
        throw UsageError(what + " 沒有 '" + arg + "' 這個歌曲種類; 歌曲種類: " + SongClassList());
    return code;
}

int NumberArg(const std::string& arg, int low, int high, const std::string& what) {
    // Non-digits give -1, which the same range check refuses whenever low is 0 or more. For
    // example, --words 12 is refused against 1..11, while "007" gives 7.
    const long n = DigitsValue(arg);
    if (n < low || n > high)
        throw UsageError(what + " 須為 " + std::to_string(low) + " 到 " + std::to_string(high) +
                         " 的數字, 而非 '" + arg + "'");
    return static_cast<int>(n);
}

std::string PhoneticArg(const std::string& arg) {
    std::string typed;
    // Each character is fed in as a keystroke, and what the field refuses is dropped. A backspace
    // character is ignored rather than erasing what was typed.
    for (char c : arg)
        if (auto next = TypeIntoPhoneticField(typed, c); next && c != kBackspaceKey) typed = *next;
    return typed;
}

SortArg SortKeyArg(const std::string& arg) {
    // Without a colon, find gives npos, so the whole text is the key and the state is empty. The
    // check below refuses that, so "name" alone is not accepted but "name:2" is.
    const auto colon = arg.find(':');
    const std::string key = arg.substr(0, colon);
    SortArg s;
    if (key == "name")
        s.key = SortKey::Name;
    else if (key == "singer")
        s.key = SortKey::Singer;
    else if (key == "class")
        s.key = SortKey::Class;
    else
        throw UsageError("沒有 '" + key + "' 這個排序鍵; 排序鍵: " + SortKeyList() +
                         ", 寫成 KEY:STATE (name:1)");
    const std::string state = colon == std::string::npos ? "" : arg.substr(colon + 1);
    if (state != "0" && state != "1" && state != "2")
        throw UsageError(key + " 的排序狀態須為 1 (分組), 2 (排序) 或 " + "0 (歌庫順序), 而非 '" +
                         state + "'");
    // The check above leaves exactly one digit, so this gives 0, 1 or 2.
    s.state = state[0] - '0';
    return s;
}

std::string SetValueArg(int column, const std::string& value) {
    const std::string header = ColumnHeader(column);
    auto refuse = [&](const std::string& choices) {
        return UsageError(header + " 可為 " + choices + ", 而非 '" + value + "'");
    };
    switch (column) {
        case PingYing:
            return PhoneticArg(value);
        case NameWords:
            return std::to_string(NumberArg(value, 1, 11, header));
        case SingerPriority:
            // Empty clears the priority, and digits are normalised, so "07" gives "7".
            if (value.empty()) return value;
            if (DigitsValue(value) < 1 || DigitsValue(value) > 9) throw refuse("1-9 或空白");
            return std::to_string(DigitsValue(value));
        case SingerClass:
            return Utf8FromBig5(SingerClassName(SingerClassArg(value, header)));
        case SongClass:
            return Utf8FromBig5(SongClassName(SongClassArg(value, header)));
        case Volume:
            // Volume follows the same rule with 1-15, so "015" gives "15".
            if (value.empty()) return value;
            if (DigitsValue(value) < 1 || DigitsValue(value) > 15) throw refuse("1-15 或空白");
            return std::to_string(DigitsValue(value));
        case Channel:
            // Only the editor's two channel texts or empty are accepted, compared exactly.
            if (value.empty() || value == TUtf8(Txt::ChannelLeft) ||
                value == TUtf8(Txt::ChannelRight))
                return value;
            throw refuse(std::string(TUtf8(Txt::ChannelLeft)) + ", " + TUtf8(Txt::ChannelRight) +
                         " 或空白");
        case SongName:
        case SingerName:
            return value;
        default:
            break;
    }
    // For a column without a case, toggle columns are pointed to the toggle command and the rest
    // are refused. Both messages list the settable columns.
    if (IsToggleColumn(column))
        throw UsageError("欄位 " + header + " 是標示: 請用 songdisk-cli toggle 切換; " +
                         "set 可改 " + ColumnList(IsSettable));
    throw UsageError("欄位 " + header + " 不能修改; set 可改 " + ColumnList(IsSettable));
}

std::string RangeFieldArg(const std::string& arg, const std::string& what) {
    // Only the length and the characters are tested, so leading zeros stay as typed and the text
    // is returned unchanged.
    if (arg.size() > 5 || arg.find_first_not_of("0123456789") != std::string::npos)
        throw UsageError(what + " 須為 1 到 5 位數字, 與範圍對話框相同");
    return arg;
}

}  // namespace songdisk::cli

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

bool AllDigits(const std::string& s) {
    if (s.empty()) return false;
    for (char c : s)
        if (c < '0' || c > '9') return false;
    return true;
}

// The value of up to 9 digits; -1 for anything else.
long DigitsValue(const std::string& s) {
    if (!AllDigits(s) || s.size() > 9) return -1;
    return std::stol(s);
}

std::string ClassList(int last, const std::string& (*name)(int)) {
    std::string list;
    for (int code = 1; code <= last; ++code)
        list += (code > 1 ? ", " : "") + std::to_string(code) + " " + Utf8FromBig5(name(code));
    return list;
}

int ClassArg(const std::string& arg, int last, const std::string& (*name)(int)) {
    const long n = DigitsValue(arg);
    if (n >= 1 && n <= last) return static_cast<int>(n);
    for (int code = 1; code <= last; ++code)
        if (arg == Utf8FromBig5(name(code))) return code;
    return 0;
}

bool IsSettable(int column) {
    return IsTextColumn(column) || IsChoiceColumn(column);
}

}  // namespace

std::string ColumnHeader(int column) {
    return TUtf8(static_cast<Txt>(static_cast<int>(Txt::Header0) + column));
}

std::string ColumnList(bool (*accepts)(int column)) {
    std::string list;
    for (int c = 0; c < static_cast<int>(kGridColumns); ++c) {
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
    if (!AllDigits(arg) || arg.size() > 5)
        throw UsageError(what + " must be a song number of 1 to 5 digits, not '" + arg +
                         "' (101 stands for 00101)");
    return std::string(5 - arg.size(), '0') + arg;
}

int ColumnArg(const std::string& arg) {
    const Big5Result big5 = Big5FromUtf8(arg);
    const int column = big5.ok ? GridColumnOf(big5.text) : -1;
    if (column < 0) throw UsageError("unknown column " + arg + "; columns: " + ColumnList());
    return column;
}

int SingerClassArg(const std::string& arg, const std::string& what) {
    const int code = ClassArg(arg, 6, SingerClassName);
    if (code == 0)
        throw UsageError("unknown singer class '" + arg + "' for " + what +
                         "; singer classes: " + SingerClassList());
    return code;
}

int SongClassArg(const std::string& arg, const std::string& what) {
    const int code = ClassArg(arg, 9, SongClassName);
    if (code == 0)
        throw UsageError("unknown song class '" + arg + "' for " + what +
                         "; song classes: " + SongClassList());
    return code;
}

int NumberArg(const std::string& arg, int low, int high, const std::string& what) {
    const long n = DigitsValue(arg);
    if (n < low || n > high)
        throw UsageError(what + " takes a number from " + std::to_string(low) + " to " +
                         std::to_string(high) + ", not '" + arg + "'");
    return static_cast<int>(n);
}

std::string PhoneticArg(const std::string& arg) {
    std::string typed;
    for (char c : arg)
        if (auto next = TypeIntoPhoneticField(typed, c); next && c != kBackspaceKey) typed = *next;
    return typed;
}

SortArg SortKeyArg(const std::string& arg) {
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
        throw UsageError("unknown sort key '" + key + "'; keys: " + SortKeyList() +
                         ", as KEY:STATE (name:1)");
    const std::string state = colon == std::string::npos ? "" : arg.substr(colon + 1);
    if (state != "0" && state != "1" && state != "2")
        throw UsageError("sort state of " + key + " must be 1 (grouped), 2 (ordered) or " +
                         "0 (catalogue order), not '" + state + "'");
    s.state = state[0] - '0';
    return s;
}

std::string SetValueArg(int column, const std::string& value) {
    const std::string header = ColumnHeader(column);
    auto refuse = [&](const std::string& choices) {
        return UsageError(header + " takes " + choices + ", not '" + value + "'");
    };
    switch (column) {
        case PingYing:
            return PhoneticArg(value);
        case NameWords:
            return std::to_string(NumberArg(value, 1, 11, header));
        case SingerPriority:
            if (value.empty()) return value;
            if (DigitsValue(value) < 1 || DigitsValue(value) > 9) throw refuse("1-9 or empty");
            return std::to_string(DigitsValue(value));
        case SingerClass:
            return Utf8FromBig5(SingerClassName(SingerClassArg(value, header)));
        case SongClass:
            return Utf8FromBig5(SongClassName(SongClassArg(value, header)));
        case Volume:
            if (value.empty()) return value;
            if (DigitsValue(value) < 1 || DigitsValue(value) > 15) throw refuse("1-15 or empty");
            return std::to_string(DigitsValue(value));
        case Channel:
            if (value.empty() || value == TUtf8(Txt::ChannelLeft) ||
                value == TUtf8(Txt::ChannelRight))
                return value;
            throw refuse(std::string(TUtf8(Txt::ChannelLeft)) + ", " + TUtf8(Txt::ChannelRight) +
                         " or empty");
        case SongName:
        case SingerName:
            return value;
        default:
            break;
    }
    if (IsToggleColumn(column))
        throw UsageError("column " + header + " is a mark: toggle it with songdisk-cli toggle; " +
                         "set changes " + ColumnList(IsSettable));
    throw UsageError("column " + header + " cannot be changed; set changes " +
                     ColumnList(IsSettable));
}

std::string RangeFieldArg(const std::string& arg, const std::string& what) {
    if (arg.size() > 5 || arg.find_first_not_of("0123456789") != std::string::npos)
        throw UsageError(what + " takes 1 to 5 digits, as the range dialog does");
    return arg;
}

}  // namespace songdisk::cli

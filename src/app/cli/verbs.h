// The verb table of songdisk-cli: one row per command. The parser, the help and the usage
// messages are all made from it.
#pragma once

#include <string>
#include <vector>

#include "app/cli/cli.h"

namespace songdisk::cli {

// A positional argument ("NUMBER") or an option ("--class").
struct Param {
    std::string name;
    std::string values;     // an option's value names ("TEXT", "FIRST LAST"); empty for a flag
    std::string help;       // one line
    bool required = false;  // a positional that must be given
    bool many = false;      // a positional taking any number of values, an option repeatable

    [[nodiscard]] bool IsOption() const { return name.rfind("--", 0) == 0; }
    [[nodiscard]] bool IsFlag() const { return IsOption() && values.empty(); }
    // The number of values an option takes at each use, a positional in all (1 unless many).
    std::size_t ValueCount() const;
};

// Blocks of accepted values that a command's help lists.
enum class Topic {
    Columns,        // the 19 grid headers with their numbers
    SetValues,      // what set takes for each column it edits
    Marks,          // the columns toggle takes
    SingerClasses,  // 1 男歌手 .. 6 雙人對唱
    SongClasses,    // 1 國語 .. 9 兒歌
    Formats,        // the file-name formats 0-8, an example file name each
    SortKeys,       // name, singer, class and their states
};

struct Verb {
    std::string name;
    std::string summary;             // one line, for the list of commands
    std::vector<std::string> about;  // more lines for the command's own help
    std::vector<Param> params;       // positionals in order, then options
    std::vector<Topic> topics;
    std::vector<std::string> examples;  // whole command lines
    Handler handler = nullptr;
};

// Every command, in the order the help lists them.
const std::vector<Verb>& Verbs();
// The command of that name; nullptr for none.
const Verb* FindVerb(std::string_view name);
// "init, check, ..., close".
std::string VerbNames();

// "songdisk-cli set NUMBER COLUMN VALUE", "songdisk-cli list [OPTIONS]".
std::string Synopsis(const Verb& verb);

}  // namespace songdisk::cli

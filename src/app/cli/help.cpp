#include "app/cli/help.h"

#include <algorithm>

#include "app/cli/arguments.h"
#include "app/core/grid_commands.h"
#include "catalogue/settings.h"
#include "intake/file_name_format.h"
#include "text/codec.h"

#ifndef SONGDISK_VERSION
#error "SONGDISK_VERSION must be defined by the build"
#endif

namespace songdisk::cli {
namespace {

constexpr const char* kGlobalUsage =
    "songdisk-cli [--library DIR] [--yes | --no] [--format N] COMMAND [ARGS...]";

// Lines of "  NAME  text" with the names padded to one width (the names are ASCII).
std::string Table(const std::vector<std::pair<std::string, std::string>>& rows) {
    std::size_t width = 0;
    for (const auto& r : rows) width = std::max(width, r.first.size());
    std::string out;
    for (const auto& [name, text] : rows)
        out += "  " + name + std::string(width - name.size() + 2, ' ') + text + "\n";
    return out;
}

// A comma-separated list broken into indented lines of `perLine` items.
std::string Wrapped(const std::string& list, int perLine) {
    std::string out = "  ";
    int items = 0;
    std::size_t start = 0;
    while (start < list.size()) {
        std::size_t end = list.find(", ", start);
        const std::string item = list.substr(start, end - start);
        start = end == std::string::npos ? list.size() : end + 2;
        if (items > 0) out += items % perLine == 0 ? ",\n  " : ", ";
        out += item;
        ++items;
    }
    return out + "\n";
}

// The nine file-name formats, each with a file name it reads. The custom forms show the
// pieces of one choice of SelfDefine1-8.
std::string FormatsTopic() {
    struct Example {
        int format;
        std::array<int, 8> selfDefine;
        const char* path;
    };
    static constexpr int n = -1;
    const Example examples[] = {
        {0,
         {n, n, n, n, n, n, n, n},
         "012_張三_春風(Live).mpg (known singers are looked for, "
         "bracketed parts dropped)"},
        {1, {n, n, n, n, n, n, n, n}, "春風_張三&&李四_男_國語.mpg"},
        {2, {n, n, n, n, n, n, n, n}, "國語/男/春風_張三.mpg"},
        {3, {n, n, n, n, n, n, n, n}, "男/國語/春風_張三.mpg"},
        {4, {n, n, n, n, n, n, n, n}, "國語/男/張三/春風.mpg"},
        {5, {n, n, n, n, n, n, n, n}, "國語/男/張三/春風.mpg (add-batch takes the folder)"},
        {6, {1, 2, 3, 0, n, n, n, n}, "國語/男/張三/春風.mpg (SelfDefine1-4 = 1 2 3 0)"},
        {7, {n, n, n, n, 1, 2, 3, 4}, "國語_男_張三_春風.mpg (SelfDefine5-8 = 1 2 3 4)"},
        {8, {n, n, n, n, n, n, n, n}, "012_張三_春風(Live).mpg (as 0, bracketed parts kept)"},
    };
    std::string out = "file-name formats (setting.ini's SongNameFormat, or --format N):\n";
    for (const Example& e : examples) {
        Settings settings;
        settings.songNameFormat = e.format;
        settings.selfDefine = e.selfDefine;
        const FileNameFormatLabel label = DescribeFileNameFormat(settings);
        std::string kind = Utf8FromBig5(label.kind);
        kind.erase(0, kind.find(": ") == std::string::npos ? 0 : kind.find(": ") + 2);
        out += "  " + std::to_string(e.format) + "  " + Utf8FromBig5(label.format) + "  [" + kind +
               "]\n     e.g. " + e.path + "\n";
    }
    return out;
}

std::string TopicText(Topic topic) {
    switch (topic) {
        case Topic::Columns:
            return "columns (by header or number):\n" + Wrapped(ColumnList(), 7);
        case Topic::SetValues:
            return "values by column:\n"
                   "  歌名 (1), 歌星名 (4): any text (Big5); blanks around it are dropped\n"
                   "  拼音 (2): letters only, upper-cased, at most 10; other characters are "
                   "dropped\n"
                   "  字數 (3): 1-11 (11: more than ten)\n"
                   "  優先 (5): 1-9 or empty\n"
                   "  歌星種類 (6): a singer class, by name or code\n"
                   "  歌曲種類 (7): a song class, by name or code\n"
                   "  音量 (15): 1-15 or empty\n"
                   "  聲道 (16): 左, 右 or empty\n"
                   "  the marks are toggled with songdisk-cli toggle;\n"
                   "  歌號 (0), 筆劃 (8) and 特刪 (10) are not changed by set\n";
        case Topic::Marks:
            return "marks (by header or number):\n" + Wrapped(ColumnList(IsToggleColumn), 7) +
                   "  刪 lives in memory only and ends with the command;\n"
                   "  delete-marked takes the songs to delete as arguments\n";
        case Topic::SingerClasses:
            return "singer classes (by name or code):\n  " + SingerClassList() + "\n";
        case Topic::SongClasses:
            return "song classes (by name or code):\n  " + SongClassList() + "\n";
        case Topic::Formats:
            return FormatsTopic();
        case Topic::SortKeys:
            return "sort keys (--sort KEY:STATE, pressed in the order given):\n"
                   "  " +
                   SortKeyList() + "; states 1 grouped, 2 ordered, 0 catalogue order\n";
    }
    return {};
}

std::string ParamName(const Param& p) {
    if (p.IsOption()) return p.values.empty() ? p.name : p.name + " " + p.values;
    return p.many ? p.name + "..." : p.name;
}

}  // namespace

std::string VersionLine() {
    return std::string("songdisk-cli ") + SONGDISK_VERSION;
}

std::string GeneralHelp() {
    std::string out = VersionLine() +
                      ": the command line of songdisk, the karaoke jukebox disk library manager\n"
                      "\nusage: " +
                      std::string(kGlobalUsage) + "\n\nglobal options:\n";
    out += Table({
        {"--library DIR", "the library directory (default: the current directory)"},
        {"--yes", "answer yes to every question the command asks"},
        {"--no", "answer no to every question the command asks"},
        {"--format N", "the file-name format 0-8 for this run, instead of setting.ini's"},
        {"", "SongNameFormat (see songdisk-cli help add-batch)"},
        {"--help", "this help; COMMAND --help or help COMMAND for one command"},
        {"--version", "print the version"},
    });
    out += "\ncommands:\n";
    std::vector<std::pair<std::string, std::string>> rows;
    for (const Verb& v : Verbs()) rows.emplace_back(v.name, v.summary);
    out += Table(rows);
    out +=
        "\nWithout --yes or --no a question is asked on the terminal; when standard input is not\n"
        "one, the command stops with exit code 3. Data go to standard output; messages go to\n"
        "standard error, one a line, starting with error:, warning:, info: or question:.\n"
        "exit codes: 0 done, 1 failed, 2 usage error, 3 question not answered, 4 batch done in "
        "part\n"
        "see: songdisk-cli help COMMAND\n";
    return out;
}

std::string VerbHelp(const Verb& verb) {
    std::string out = "usage: " + Synopsis(verb) + "\n\n" + verb.summary + "\n";
    for (const std::string& line : verb.about) out += line + "\n";
    std::vector<std::pair<std::string, std::string>> arguments, options;
    for (const Param& p : verb.params)
        (p.IsOption() ? options : arguments).emplace_back(ParamName(p), p.help);
    if (!arguments.empty()) out += "\narguments:\n" + Table(arguments);
    if (!options.empty()) out += "\noptions:\n" + Table(options);
    for (Topic t : verb.topics) out += "\n" + TopicText(t);
    out += "\nexample" + std::string(verb.examples.size() > 1 ? "s" : "") + ":\n";
    for (const std::string& e : verb.examples) out += "  " + e + "\n";
    out +=
        "\nglobal options (before the command): --library DIR, --yes, --no, --format N; see "
        "songdisk-cli help\n";
    return out;
}

}  // namespace songdisk::cli

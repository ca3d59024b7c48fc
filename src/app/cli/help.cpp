/*
 * Builds the help texts of songdisk-cli. The general help lists the global options and then every
 * verb, grouped as in the desktop menus. One verb's help gives its synopsis, arguments, options,
 * topics and examples. Each English text passes through T, so the catalogue's translation shows
 * under a Chinese locale. The two-column tables are laid out for an 80-column terminal by Table,
 * which measures with DisplayWidth and splits an overlong word with WidePieces. The topic texts
 * are built from calls such as ColumnList and DescribeFileNameFormat.
 */
#include "app/cli/help.h"

#include <algorithm>

#include "app/cli/arguments.h"
#include "app/core/grid_commands.h"
#include "catalogue/settings.h"
#include "intake/file_name_format.h"
#include "platform/messages.h"
#include "text/codec.h"

#ifndef SONGDISK_VERSION
#error "SONGDISK_VERSION must be defined by the build"
#endif

namespace songdisk::cli {
namespace {

// The help is written in English; under a Chinese locale the catalogue's texts are shown.
std::string T(const std::string& english) {
    return Translated(english);
}

constexpr const char* kGlobalUsage =
    "songdisk-cli [--library DIR] [--yes | --no] [--format N] [--wait SECONDS]\n"
    "                    [--quiet] COMMAND [ARGS...]";

// The help is laid out for a terminal of this many columns.
constexpr std::size_t kColumns = 80;

// The columns a UTF-8 text takes on a terminal: the wide characters of East Asian scripts
// (and the full-width forms) take two.
std::size_t DisplayWidth(std::string_view utf8) {
    std::size_t width = 0;
    for (std::size_t i = 0; i < utf8.size();) {
        const unsigned char c = static_cast<unsigned char>(utf8[i]);
        // The byte length comes from the lead byte alone: below 0x80 one byte, below 0xE0 two,
        // below 0xF0 three, else four. Continuation bytes are not checked.
        const std::size_t len = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
        char32_t code = c;
        // Only three-byte characters are decoded, since the wide ranges tested lie there; two-byte
        // characters count one column and four-byte ones two. Example: "國" is U+570B, inside
        // 0x2E80–0xA4CF, so it adds 2, while "A" adds 1.
        if (len == 3 && i + 2 < utf8.size())
            code = ((c & 0x0F) << 12) | ((utf8[i + 1] & 0x3F) << 6) | (utf8[i + 2] & 0x3F);
        const bool wide =
            len == 4 || (code >= 0x1100 && code <= 0x115F) || (code >= 0x2E80 && code <= 0xA4CF) ||
            (code >= 0xAC00 && code <= 0xD7A3) || (code >= 0xF900 && code <= 0xFAFF) ||
            (code >= 0xFE30 && code <= 0xFE4F) || (code >= 0xFF00 && code <= 0xFF60) ||
            (code >= 0xFFE0 && code <= 0xFFE6);
        width += wide ? 2 : 1;
        i += len;
    }
    return width;
}

// A character that a line may be broken before or after without a blank: the wide
// characters, but for the punctuation that closes a clause or a bracket (which stays with the
// character before it).
bool IsWideBreak(std::string_view ch) {
    // Closing punctuation is left out so a break never puts "，" or "。" at the start of a line.
    if (DisplayWidth(ch) != 2) return false;
    for (const char* closing : {"，", "。", "、", "；", "：", "）", "」", "』", "！", "？"})
        if (ch == closing) return false;
    return true;
}

// The length in bytes of the UTF-8 character at text[i].
std::size_t CharLength(std::string_view text, std::size_t i) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    const std::size_t len = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
    // The length is clamped to the bytes left, so a truncated last character never makes substr or
    // the caller step past the end.
    return std::min(len, text.size() - i);
}

// A word cut before and after each wide character (the closing punctuation after one kept
// with it): the pieces a word too long for a line is broken into.
std::vector<std::string> WidePieces(std::string_view word) {
    // Example: "春風，好" gives the pieces 春 | 風， | 好, because the comma joins the wide character
    // before it. "春ab" gives 春 | ab, since the first narrow character after a wide one starts a
    // piece and the next joins it.
    std::vector<std::string> pieces;
    bool afterWide = false;
    for (std::size_t i = 0; i < word.size();) {
        const std::size_t len = CharLength(word, i);
        const std::string_view ch = word.substr(i, len);
        const bool wide = IsWideBreak(ch);
        const bool closing = !wide && DisplayWidth(ch) == 2;
        if (pieces.empty() || wide || (afterWide && !closing)) pieces.emplace_back();
        pieces.back() += ch;
        // Closing punctuation keeps the after-wide state, so a narrow character after "風，" still
        // starts its own piece.
        afterWide = wide || (afterWide && closing);
        i += len;
    }
    return pieces;
}

// Lines of "  NAME  text" with the names padded to one width (the names are ASCII); a text too
// long for the terminal goes on in lines indented to its column, broken at blanks, and a word
// longer than a line (a Chinese sentence) around its wide characters.
std::string Table(const std::vector<std::pair<std::string, std::string>>& rows,
                  std::size_t width = 0) {
    // The name column is at least the longest name. GeneralHelp passes one width for every group,
    // so all its tables line up.
    for (const auto& r : rows) width = std::max(width, r.first.size());
    const std::size_t indent = width + 4;
    std::string out;
    for (const auto& [name, text] : rows) {
        // Example: with width 8 and the name "list", the line is two blanks, "list" and six
        // blanks, 12 columns, which equals indent.
        std::string line = "  " + name + std::string(width - name.size() + 2, ' ');
        std::size_t used = indent;
        bool first = true;
        const auto newLine = [&] {
            out += line + "\n";
            line = std::string(indent, ' ');
            used = indent;
            first = true;
        };
        std::size_t start = 0;
        while (start < text.size()) {
            std::size_t end = text.find(' ', start);
            if (end == std::string::npos) end = text.size();
            const std::string word = text.substr(start, end - start);
            start = end + 1;
            const std::size_t w = DisplayWidth(word);
            // A blank goes only between words on the same line. Example: with used at 78, a word
            // of width 3 gives 78 + 1 + 3 = 82 > 80, so a new line starts at the indent with no
            // blank.
            if (!first && used + 1 + w > kColumns) {
                newLine();
            } else if (!first) {
                line += ' ';
                ++used;
            }
            // A word that does not fit even at the start of a line is split into WidePieces. A new
            // line starts only when a piece does not fit after other text.
            if (used + w <= kColumns) {
                line += word;
                used += w;
                first = false;
                continue;
            }
            for (const std::string& piece : WidePieces(word)) {
                const std::size_t pw = DisplayWidth(piece);
                if (!first && used + pw > kColumns) newLine();
                line += piece;
                used += pw;
                first = false;
            }
        }
        // The last line is always written, so a row with empty text still prints its name.
        out += line + "\n";
    }
    return out;
}

// The commands as the desktop program's menus hold them.
struct CommandGroup {
    const char* title;
    std::vector<const char*> names;
};
// Built once on first use. A name must match a Verb's name exactly for GeneralHelp to place it;
// unmatched names are skipped.
const std::vector<CommandGroup>& CommandGroups() {
    static const std::vector<CommandGroup> groups = {
        {"library (檔案)", {"init", "demo", "open", "check", "dump", "close", "mkdirs"}},
        {"songs (the grid and the add area)",
         {"list", "set", "toggle", "select", "add", "add-batch", "delete", "delete-marked",
          "special-delete", "replace"}},
        {"tools (工具)",
         {"clear-new", "clear-priority", "regen-phonetic", "regen-strokes", "rejudge-duets",
          "reset-volume", "clear-ranking", "zr-export", "reorganise", "folder-library", "doctor"}},
        {"import and export (匯入, 匯出)",
         {"import", "import-qj2", "import-jetktv", "import-other", "convert-songlist",
          "jetktv-from-folder", "export-new", "export-range"}},
        {"song books (歌簿)", {"songbook"}},
        {"settings (系統設定)", {"page", "settings", "singers"}},
        {"online (線上服務)", {"server-check", "whats-new", "cloud"}},
        {"names (facts about a name)", {"text", "parse-name"}},
    };
    return groups;
}

// A comma-separated list broken into indented lines of `perLine` items.
std::string Wrapped(const std::string& list, int perLine) {
    // Example: "a, b, c, d" with perLine 2 gives "  a, b,\n  c, d\n": every perLine items the
    // separator becomes a comma and a new indented line.
    std::string out = "  ";
    int items = 0;
    std::size_t start = 0;
    while (start < list.size()) {
        std::size_t end = list.find(", ", start);
        const std::string item = list.substr(start, end - start);
        // When no ", " is left, end is npos, so substr takes the rest and start jumps to the end,
        // ending the loop.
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
        const char* note;  // English, or nullptr
    };
    // n fills the SelfDefine slots an example does not set; only the custom formats 6 and 7 set
    // any.
    static constexpr int n = -1;
    const Example examples[] = {
        {0,
         {n, n, n, n, n, n, n, n},
         "012_張三_春風(Live).mpg",
         "known singers are looked for, bracketed parts dropped"},
        {1, {n, n, n, n, n, n, n, n}, "春風_張三&&李四_男_國語.mpg", nullptr},
        {2, {n, n, n, n, n, n, n, n}, "國語/男/春風_張三.mpg", nullptr},
        {3, {n, n, n, n, n, n, n, n}, "男/國語/春風_張三.mpg", nullptr},
        {4, {n, n, n, n, n, n, n, n}, "國語/男/張三/春風.mpg", nullptr},
        {5, {n, n, n, n, n, n, n, n}, "國語/男/張三/春風.mpg", "add-batch takes the folder"},
        {6, {1, 2, 3, 0, n, n, n, n}, "國語/男/張三/春風.mpg", "SelfDefine1-4 = 1 2 3 0"},
        {7, {n, n, n, n, 1, 2, 3, 4}, "國語_男_張三_春風.mpg", "SelfDefine5-8 = 1 2 3 4"},
        {8, {n, n, n, n, n, n, n, n}, "012_張三_春風(Live).mpg", "as 0, bracketed parts kept"},
    };
    std::string out = T("file-name formats (setting.ini's SongNameFormat, or --format N):") + "\n";
    for (const Example& e : examples) {
        Settings settings;
        settings.songNameFormat = e.format;
        settings.selfDefine = e.selfDefine;
        const FileNameFormatLabel label = DescribeFileNameFormat(settings);
        std::string kind = Utf8FromBig5(label.kind);
        // Drops everything up to and including the first ": " of the kind label; a label without
        // one is kept whole.
        kind.erase(0, kind.find(": ") == std::string::npos ? 0 : kind.find(": ") + 2);
        out += "  " + std::to_string(e.format) + "  " + Utf8FromBig5(label.format) + "  [" + kind +
               "]\n     " + T("e.g.") + " " + e.path +
               (e.note ? " (" + T(e.note) + ")" : std::string()) + "\n";
    }
    return out;
}

std::string TopicText(Topic topic) {
    switch (topic) {
        case Topic::Columns:
            return T("columns (by header or number):") + "\n" + Wrapped(ColumnList(), 7);
        case Topic::SetValues:
            return T("values by column:\n"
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
                     "  歌號 (0), 筆劃 (8) and 特刪 (10) are not changed by set") +
                   "\n";
        case Topic::Marks:
            return T("marks (by header or number):") + "\n" +
                   Wrapped(ColumnList(IsToggleColumn), 7) +
                   T("  刪 lives in memory only and ends with the command;\n"
                     "  delete-marked takes the songs to delete as arguments") +
                   "\n";
        case Topic::SingerClasses:
            return T("singer classes (by name or code):") + "\n  " + SingerClassList() + "\n";
        case Topic::SongClasses:
            return T("song classes (by name or code):") + "\n  " + SongClassList() + "\n";
        case Topic::Formats:
            return FormatsTopic();
        case Topic::SortKeys:
            return T("sort keys (--sort KEY:STATE, pressed in the order given):") + "\n  " +
                   SortKeyList() + "; " + T("states 1 grouped, 2 ordered, 0 catalogue order") +
                   "\n";
    }
    // Reached only for a topic value outside the switch, giving an empty text.
    return {};
}

std::string ParamName(const Param& p) {
    // Example: the option "--sort" with values "KEY:STATE" shows as "--sort KEY:STATE", and a
    // repeatable argument "NUMBER" shows as "NUMBER...".
    if (p.IsOption()) return p.values.empty() ? p.name : p.name + " " + p.values;
    return p.many ? p.name + "..." : p.name;
}

}  // namespace

std::string VersionLine() {
    // The build must define SONGDISK_VERSION as a string literal; the #error above stops the build
    // otherwise.
    return std::string("songdisk-cli ") + SONGDISK_VERSION;
}

std::string GeneralHelp() {
    std::string out = VersionLine() + ": " +
                      T("the command line of songdisk,\nthe karaoke jukebox disk library manager") +
                      "\n\n" + T("usage:") + " " + kGlobalUsage + "\n\n" + T("global options:") +
                      "\n";
    out += Table({
        {"--library DIR",
         T("the library directory (default: $SONGDISK_LIBRARY, else the current directory)")},
        {"--yes", T("answer yes to every question the command asks")},
        {"--no", T("answer no to every question the command asks")},
        {"--format N",
         T("the file-name format 0-8 for this run, instead of setting.ini's SongNameFormat "
           "(see songdisk-cli help add-batch)")},
        {"--wait SECONDS",
         T("a command that writes waits up to SECONDS for another program writing the library "
           "(default: exit 5 at once)")},
        {"--quiet", T("show only error: lines on standard error")},
        {"--help, -h", T("this help; COMMAND --help or help COMMAND for one command")},
        {"--version, -V", T("print the version")},
    });
    // Every command once: those of no group (there should be none) come last.
    std::vector<const Verb*> left;
    // The width is taken over all verbs, not only the grouped ones, so every group's table has the
    // same name column.
    std::size_t width = 0;  // one column for the commands of every group
    for (const Verb& v : Verbs()) {
        left.push_back(&v);
        width = std::max(width, v.name.size());
    }
    const auto group = [&](const char* title, const std::vector<const char*>& names) {
        std::vector<std::pair<std::string, std::string>> rows;
        for (const char* name : names) {
            const auto it = std::find_if(left.begin(), left.end(),
                                         [&](const Verb* v) { return v->name == name; });
            if (it == left.end()) continue;
            rows.emplace_back((*it)->name, T((*it)->summary));
            // A verb is taken out of left once it is placed, so a verb named in two groups appears
            // only under the first. Whatever remains is listed under "other".
            left.erase(it);
        }
        if (!rows.empty()) out += "\n" + T(title) + ":\n" + Table(rows, width);
    };
    for (const CommandGroup& g : CommandGroups()) group(g.title, g.names);
    std::vector<const char*> rest;
    for (const Verb* v : left) rest.push_back(v->name.c_str());
    // The names in rest point into the verbs from Verbs(); a group with no rows prints no heading
    // at all.
    group("other", rest);
    out += "\n" +
           T("Without --yes or --no a question is asked on the terminal; when standard input\n"
             "is not one, the command stops with exit code 3. Data go to standard output;\n"
             "messages go to standard error, one a line, starting with error:, warning:, info:\n"
             "or question:.\n"
             "exit codes: 0 done, 1 failed, 2 usage error, 3 question not answered, 4 batch\n"
             "done in part\n"
             "see: songdisk-cli help COMMAND") +
           "\n";
    return out;
}

std::string VerbHelp(const Verb& verb) {
    std::string out = T("usage:") + " " + Synopsis(verb) + "\n\n" + T(verb.summary) + "\n";
    std::string about;
    // The about lines are joined with newlines and translated as one text, not line by line.
    for (const std::string& line : verb.about) about += (about.empty() ? "" : "\n") + line;
    if (!about.empty()) out += T(about) + "\n";
    std::vector<std::pair<std::string, std::string>> arguments, options;
    for (const Param& p : verb.params)
        (p.IsOption() ? options : arguments).emplace_back(ParamName(p), T(p.help));
    if (!arguments.empty()) out += "\n" + T("arguments:") + "\n" + Table(arguments);
    if (!options.empty()) out += "\n" + T("options:") + "\n" + Table(options);
    for (Topic t : verb.topics) out += "\n" + TopicText(t);
    // More than one example gets the plural heading; otherwise the singular heading is used.
    out += "\n" + T(verb.examples.size() > 1 ? "examples:" : "example:") + "\n";
    for (const std::string& e : verb.examples) out += "  " + e + "\n";
    out += "\n" +
           T("global options (before the command): --library DIR, --yes, --no, --format N,\n"
             "--wait SECONDS, --quiet; see songdisk-cli help") +
           "\n";
    return out;
}

}  // namespace songdisk::cli

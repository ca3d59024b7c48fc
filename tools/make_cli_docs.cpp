// Writes the manual pages of songdisk-cli and songdisk and the bash completion of songdisk-cli,
// all from the verb table that the command line itself is made from, with the command
// reference and the template of the help's translations (songdisk.pot); or, given a language
// and the directory of the built catalogues, the manual pages in that language. Run by the
// build.
#include <cstdio>
#include <fstream>
#include <iostream>
#include <set>
#include <string>
#include <vector>

#include "app/cli/arguments.h"
#include "app/cli/help.h"
#include "app/cli/verbs.h"
#include "app/core/grid_commands.h"
#include "platform/messages.h"

namespace {

using songdisk::cli::Verb;
using songdisk::cli::Verbs;

std::string T(const std::string& english) {
    return songdisk::Translated(english);
}

// Text for a no-fill block of a manual page: backslashes and lines that would read as requests
// are escaped.
std::string Roff(const std::string& text) {
    // The output is built fresh, and lineStart starts true so that the very first character is
    // checked the same way as one that follows a newline.
    std::string out;
    bool lineStart = true;
    for (char c : text) {
        // A leading dot or apostrophe would make roff read the line as a request, so the
        // zero-width "\&" goes in front of it; for example ".hidden" becomes "\&.hidden".
        if (lineStart && (c == '.' || c == '\'')) out += "\\&";
        // A backslash becomes "\e" so it prints as itself, and a dash becomes "\-" so roff sets a
        // minus sign, which keeps options like --library typed as shown.
        if (c == '\\')
            out += "\\e";
        else if (c == '-')
            out += "\\-";
        else
            out += c;
        lineStart = c == '\n';
    }
    // The closing newline lets whatever request follows (.fi, .SS, .TP) start on its own line;
    // empty text stays empty.
    if (!out.empty() && out.back() != '\n') out += '\n';
    return out;
}

// The text with every `name` in bold.
std::string Bold(std::string text, const std::string& name) {
    // Each match gets "\fB" and "\fR" around it, which are 6 characters in all, so the next search
    // starts past the closing font change. The name must be given in its Roff form, for example
    // "songdisk\-cli", because Bold runs on text that Roff has already escaped.
    for (std::size_t at = text.find(name); at != std::string::npos;
         at = text.find(name, at + name.size() + 6)) {
        // The closing "\fR" goes in first, so the offset at still points at the start of the name
        // for the opening "\fB".
        text.insert(at + name.size(), "\\fR");
        text.insert(at, "\\fB");
    }
    return text;
}

std::string CliManual() {
    // The leading line is a roff comment that tells man the page's encoding; .TH leaves the date
    // field empty, and ".ad l" turns off justification.
    std::string page = ".\\\" -*- coding: UTF-8 -*-\n";
    page += ".TH SONGDISK-CLI 1 \"\" \"" + songdisk::cli::VersionLine() + "\" \"" +
            T("User Commands") + "\"\n.ad l\n";
    page += ".SH " + T("NAME") + "\nsongdisk\\-cli \\- " +
            Roff(T("the command-line twin of the songdisk karaoke library manager"));
    page += ".SH " + T("SYNOPSIS") +
            "\n.B songdisk\\-cli\n[\\-\\-library DIR] [\\-\\-yes | \\-\\-no] [\\-\\-format "
            "N] [\\-\\-quiet] COMMAND [ARGS...]\n";
    // The help text sits between .nf and .fi, so its own line breaks and indentation are kept;
    // Roff's closing newline puts .fi on its own line.
    page += ".SH " + T("DESCRIPTION") + "\n.nf\n" + Roff(songdisk::cli::GeneralHelp()) + ".fi\n";
    page += ".SH " + T("COMMANDS") + "\n";
    for (const Verb& verb : Verbs()) {
        // Roff ends the name with a newline, which closes the .SS heading line.
        page += ".SS " + Roff(verb.name);
        page += ".nf\n" + Roff(songdisk::cli::VerbHelp(verb)) + ".fi\n";
    }
    page += ".SH " + T("ENVIRONMENT") + "\n.TP\n.B SONGDISK_LIBRARY\n" +
            Roff(T("The library directory when --library is not given."));
    page += ".SH " + T("EXIT STATUS") + "\n" +
            Roff(T("0 done; 1 the command failed; 2 usage error; 3 a question needed an answer; "
                   "4 a batch command did part of its work."));
    page += ".SH " + T("SEE ALSO") + "\n.BR songdisk (1)\n";
    return page;
}

std::string GuiManual() {
    std::string page = ".\\\" -*- coding: UTF-8 -*-\n";
    // The first 13 characters of the command-line version line are dropped before it goes into the
    // footer.
    page += ".TH SONGDISK 1 \"\" \"" + songdisk::cli::VersionLine().substr(13) + "\" \"" +
            T("User Commands") + "\"\n.ad l\n";
    page += ".SH " + T("NAME") + "\nsongdisk \\- " +
            Roff(T("the karaoke jukebox disk song library manager"));
    page += ".SH " + T("SYNOPSIS") + "\n.B songdisk\n[LIBRARY_DIR]\n";
    page += ".SH " + T("DESCRIPTION") + "\n" +
            Roff(T("Opens the song library of a karaoke jukebox disk in LIBRARY_DIR in its main "
                   "window (without LIBRARY_DIR: the current directory when it holds a library, "
                   "and otherwise a start window that opens a library folder, one of the last "
                   "five opened, or makes a new library in a chosen folder): the song grid with "
                   "its filters, sorts and editors, the preview, and the menus that add, delete "
                   "and export songs, write the jukeboxes' list, menu and index files, and print "
                   "song books.")) +
            Bold(Roff(T("Every command of the window has a twin in songdisk-cli(1), which runs "
                        "the same code without a display.")),
                 "songdisk\\-cli");
    page += ".SH " + T("OPTIONS") + "\n";
    // The option names stay untranslated; only their English descriptions go through T in the loop
    // below.
    const std::pair<const char*, const char*> options[] = {
        {"--screenshot FILE",
         "Saves the window as a PNG file once the grid has been painted, then ends."},
        {"--quit-after-first-paint", "Ends once the grid has been painted."},
        {"--list-menus",
         "Prints the window title and every menu item of this edition, one \"menu<TAB>item\" "
         "line each, then ends."},
        {"--help", "Prints the usage and ends (no display needed)."},
        {"--version", "Prints the version and ends (no display needed)."},
    };
    // Each entry becomes a .TP tagged paragraph: Roff's newline ends the ".B option" tag line, and
    // the translated description is its body.
    for (const auto& [option, text] : options) page += ".TP\n.B " + Roff(option) + Roff(T(text));
    page += ".SH " + T("SEE ALSO") + "\n.BR songdisk\\-cli (1)\n";
    return page;
}

// The words completed for a command's arguments, by the number of arguments before the one
// being typed. The lists are those the commands accept (their usage errors name the same).
struct ArgumentWords {
    const char* verb;
    int position;
    std::string words;
};

std::vector<ArgumentWords> ArgumentWordList() {
    std::string columns, marks;
    // Every column header joins columns, and only the headers that IsToggleColumn accepts also
    // join marks, each list separated by single spaces.
    for (int c = 0; c < 19; ++c) {
        columns += (columns.empty() ? "" : " ") + songdisk::cli::ColumnHeader(c);
        if (songdisk::IsToggleColumn(c))
            marks += (marks.empty() ? "" : " ") + songdisk::cli::ColumnHeader(c);
    }
    return {
        {"page", 0, "basic menu-1 menu-2 menu-3 zr report singers cloud"},
        {"page", 1, "set defaults learn import"},
        {"cloud", 0, "upload sync"},
        {"select", 0, "clear invert"},
        {"folder-library", 0, "make restore"},
        {"songbook", 0,
         "all new popular favourite oldies classic selected singer singer-new range"},
        {"set", 1, columns},
        {"toggle", 1, marks},
    };
}

std::string Completion() {
    std::string verbs;
    for (const Verb& verb : Verbs()) verbs += (verbs.empty() ? "" : " ") + verb.name;
    std::string sortValues;
    // The sort values are every key paired with every state, nine words from "name:0" to
    // "class:2".
    for (const char* key : {"name", "singer", "class"})
        for (const char* state : {"0", "1", "2"})
            sortValues += (sortValues.empty() ? "" : " ") + std::string(key) + ":" + state;
    // The script first completes the value of an option that takes one, and offers nothing for
    // --class or --singer-class. Its loop then finds the first word that is not an option,
    // skipping the value word after --library, --format or --wait. When the loop breaks, i is left
    // on the verb's index, which the argument count later relies on.
    std::string out =
        "# bash completion for songdisk-cli, made from its verb table\n"
        "_songdisk_cli() {\n"
        "    local cur prev verb i j args\n"
        "    cur=\"${COMP_WORDS[COMP_CWORD]}\"\n"
        "    prev=\"${COMP_WORDS[COMP_CWORD-1]}\"\n"
        "    case \"$prev\" in\n"
        "        --library) COMPREPLY=($(compgen -d -- \"$cur\")); return ;;\n"
        "        --format) COMPREPLY=($(compgen -W \"0 1 2 3 4 5 6 7 8\" -- \"$cur\")); return ;;\n"
        "        --sort) COMPREPLY=($(compgen -W \"" +
        sortValues +
        "\" -- \"$cur\")); return ;;\n"
        "        --class|--singer-class) return ;;\n"
        "    esac\n"
        "    verb=\n"
        "    for ((i = 1; i < COMP_CWORD; i++)); do\n"
        "        case \"${COMP_WORDS[i]}\" in\n"
        "            --library|--format|--wait) ((i++)) ;;\n"
        "            -*) ;;\n"
        "            *) verb=\"${COMP_WORDS[i]}\"; break ;;\n"
        "        esac\n"
        "    done\n"
        "    if [[ -z \"$verb\" ]]; then\n"
        "        if [[ \"$cur\" == -* ]]; then\n"
        "            COMPREPLY=($(compgen -W \"--library --yes --no --format --quiet --help "
        "--version\" -- \"$cur\"))\n"
        "        else\n"
        "            COMPREPLY=($(compgen -W \"" +
        verbs +
        " help\" -- \"$cur\"))\n"
        "        fi\n"
        "        return\n"
        "    fi\n"
        "    case \"$verb\" in\n"
        "        help) COMPREPLY=($(compgen -W \"" +
        verbs + "\" -- \"$cur\")); return ;;\n";
    // Each verb gets its own case branch that offers its options only while the typed word starts
    // with a dash; otherwise control falls through to the positional lists below.
    for (const Verb& verb : Verbs()) {
        // std::set sorts the option names and merges duplicates, and --help is in every verb's
        // list.
        std::set<std::string> options{"--help"};
        for (const auto& p : verb.params)
            if (p.IsOption()) options.insert(p.name);
        std::string words;
        for (const std::string& o : options) words += (words.empty() ? "" : " ") + o;
        out += "        " + verb.name +
               ") if [[ \"$cur\" == -* ]]; then COMPREPLY=($(compgen -W \"" + words +
               "\" -- \"$cur\")); return; fi ;;\n";
    }
    // args counts the words after the verb that do not start with a dash, so the case key reads
    // like "set 1".
    out +=
        "    esac\n"
        "    args=0\n"
        "    for ((j = i + 1; j < COMP_CWORD; j++)); do\n"
        "        [[ \"${COMP_WORDS[j]}\" == -* ]] || args=$((args + 1))\n"
        "    done\n"
        "    case \"$verb $args\" in\n";
    // The key is quoted because it contains a space.
    for (const ArgumentWords& a : ArgumentWordList())
        out += "        \"" + std::string(a.verb) + " " + std::to_string(a.position) +
               "\") COMPREPLY=($(compgen -W \"" + a.words + "\" -- \"$cur\")); return ;;\n";
    // Anything not matched above falls back to file-name completion, and "-o filenames" makes bash
    // treat those results as paths.
    out +=
        "    esac\n"
        "    COMPREPLY=($(compgen -f -- \"$cur\"))\n"
        "}\n"
        "complete -o filenames -F _songdisk_cli songdisk-cli\n";
    return out;
}

// The command reference of the repository (docs/commands.md): the general help and every
// command's help, as songdisk-cli prints them.
std::string Reference() {
    std::string out =
        "# songdisk-cli: the command reference\n\n"
        "Made by the build from the command table (`tools/make_cli_docs.cpp`), with the manual "
        "pages; `songdisk-cli help` and `songdisk-cli help COMMAND` print the same texts.\n\n"
        "```\n" +
        songdisk::cli::GeneralHelp() + "```\n";
    for (const Verb& verb : Verbs())
        out += "\n## " + verb.name + "\n\n```\n" + songdisk::cli::VerbHelp(verb) + "```\n";
    return out;
}

// A gettext template of the English texts: one entry each, in the order they were asked for.
std::string Template(const std::vector<std::string>& ids) {
    // A quote or backslash is escaped, and an inner newline becomes "\n" that closes the string
    // and opens a new one on the next line; for example "a\nb" becomes "a\n" followed by "b" on
    // the next line. A final newline only adds "\n".
    const auto quoted = [](const std::string& text) {
        std::string lines = "\"";
        for (std::size_t i = 0; i < text.size(); ++i) {
            const char c = text[i];
            if (c == '"' || c == '\\')
                lines += std::string("\\") + c;
            else if (c == '\n')
                lines += i + 1 < text.size() ? "\\n\"\n\"" : "\\n";
            else
                lines += c;
        }
        return lines + "\"";
    };
    std::string out =
        "# The texts of songdisk-cli's help and of the manual pages, made by the build.\n"
        "msgid \"\"\nmsgstr \"\"\n"
        "\"Project-Id-Version: songdisk\\n\"\n"
        "\"Content-Type: text/plain; charset=UTF-8\\n\"\n"
        "\"Content-Transfer-Encoding: 8bit\\n\"\n";
    for (const std::string& id : ids) {
        // An id with a newline starts with an empty msgid string, so each of its lines begins on
        // its own quoted line.
        const bool multiline = id.find('\n') != std::string::npos;
        out += "\nmsgid " + std::string(multiline ? "\"\"\n" : "") + quoted(id) + "\nmsgstr \"\"\n";
    }
    return out;
}

bool Write(const std::string& path, const std::string& text) {
    // Binary mode writes the text byte for byte, with no newline translation.
    std::ofstream out(path, std::ios::binary);
    out << text;
    // Closing before the check means a failed flush also counts as a failed write.
    out.close();
    if (!out) std::cerr << "cannot write " << path << "\n";
    return static_cast<bool>(out);
}

}  // namespace

int main(int argc, char** argv) {
    // With no arguments, first is empty and falls through to the argument-count check.
    const std::string first = argc > 1 ? argv[1] : "";
    // The translated mode takes exactly a language, a catalogue directory and the two manual
    // paths, and writes no completion, reference or template.
    if (first == "--translated" && argc == 6) {
        songdisk::UseMessageCatalogue(argv[2], argv[3]);
        // && stops at the first failure, so the GUI manual is not written when the CLI manual
        // fails.
        return Write(argv[4], CliManual()) && Write(argv[5], GuiManual()) ? 0 : 1;
    }
    // A first argument that starts with "--", for example --translated with the wrong count, is
    // refused instead of being used as a file path.
    if (argc != 6 || first.rfind("--", 0) == 0) {
        std::cerr << "usage: make_cli_docs CLI_MANUAL GUI_MANUAL COMPLETION REFERENCE POT\n"
                     "       make_cli_docs --translated LANGUAGE LOCALE_DIR CLI_MANUAL "
                     "GUI_MANUAL\n";
        return 2;
    }
    std::vector<std::string> ids;
    // Recording is switched on only while the four texts are generated and switched off before ids
    // is read, so the template lists the ids gathered during those calls.
    songdisk::RecordMessageIds(&ids);
    // If one write fails, the later ones are skipped, and because written is then false the
    // template is not written either.
    const bool written = Write(argv[1], CliManual()) && Write(argv[2], GuiManual()) &&
                         Write(argv[3], Completion()) && Write(argv[4], Reference());
    songdisk::RecordMessageIds(nullptr);
    return written && Write(argv[5], Template(ids)) ? 0 : 1;
}

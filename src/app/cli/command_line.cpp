/*
 * Turns argv into a CommandLine. A CLI11 parser built from the verb table only splits the words
 * into parameters, and every check and message is done here afterwards. ReadCommandLine works in a
 * fixed order: parse errors, stray words before the command, --version, help, the global options,
 * then the chosen verb's parameters through ReadParams. The first problem found ends the run with
 * exit 2 after ShowUsageError. Only when every step passes does it fill result.run with the
 * Invocation and set exit 0.
 */
#include "app/cli/command_line.h"

#include <CLI/CLI.hpp>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <vector>

#include "app/cli/arguments.h"
#include "app/cli/help.h"
#include "app/cli/verbs.h"

namespace songdisk::cli {
namespace {

const char* const kGlobalOptions =
    "--library DIR, --yes, --no, --format N, --wait SECONDS, --quiet, --help, --version";

// Any "=value" is cut off, so "--wait=10" counts as --wait. --help is not in this list, because
// each command takes its own --help.
bool IsGlobalOption(const std::string& arg) {
    const std::string name = arg.substr(0, arg.find('='));
    return name == "--library" || name == "--yes" || name == "--no" || name == "--format" ||
           name == "--wait" || name == "--quiet" || name == "--version";
}

// Used when a global option is misplaced after the command, to show it with a value, either the
// one given or a name such as "--format N".
bool TakesValue(const std::string& option) {
    return option == "--library" || option == "--format" || option == "--wait";
}
std::string ValueName(const std::string& option) {
    return option == "--library" ? "DIR" : option == "--wait" ? "SECONDS" : "N";
}

// An argument that CLI11 reads as an option: "-x", "--x", not "-" nor a negative number.
bool LooksLikeOption(const std::string& arg) {
    // "-5" and "-" count as values, so a negative number or a lone dash stays an argument.
    return arg.size() > 1 && arg[0] == '-' && !(arg[1] >= '0' && arg[1] <= '9');
}

// A verb without options is named as having none; otherwise the message lists its options plus
// --help.
std::string OptionList(const Verb& verb) {
    std::string list;
    for (const Param& p : verb.params)
        if (p.IsOption()) list += (list.empty() ? "" : ", ") + p.name;
    return list.empty() ? verb.name + " 沒有選項" : "選項: " + list + ", --help";
}

// Written as it is, with no line ending added, because help and version texts carry their own.
void PrintOut(const std::string& text) {
    std::fwrite(text.data(), 1, text.size(), stdout);
}

// The edit distance of two command names, a swap of two neighbouring letters counting as one
// slip ("lsit" is one from "list").
int SlipDistance(const std::string& a, const std::string& b) {
    // d[i][j] is the distance between the first i letters of a and the first j letters of b, and
    // row and column 0 count insertions.
    std::vector<std::vector<int>> d(a.size() + 1, std::vector<int>(b.size() + 1));
    for (std::size_t i = 0; i <= a.size(); ++i) d[i][0] = static_cast<int>(i);
    for (std::size_t j = 0; j <= b.size(); ++j) d[0][j] = static_cast<int>(j);
    for (std::size_t i = 1; i <= a.size(); ++i)
        for (std::size_t j = 1; j <= b.size(); ++j) {
            const int cost = a[i - 1] == b[j - 1] ? 0 : 1;
            d[i][j] = std::min({d[i - 1][j] + 1, d[i][j - 1] + 1, d[i - 1][j - 1] + cost});
            // This is the swap step: "lsit" against "list" costs 2 by substitutions but 1 here,
            // because "si" and "is" are swapped neighbours.
            if (i > 1 && j > 1 && a[i - 1] == b[j - 2] && a[i - 2] == b[j - 1])
                d[i][j] = std::min(d[i][j], d[i - 2][j - 2] + 1);
        }
    return d[a.size()][b.size()];
}

// The usage error of a command that is not in the table, with the nearest command's name when
// one is near enough to be a slip of the fingers.
std::string UnknownCommand(const std::string& name) {
    const Verb* nearest = nullptr;
    int best = 0;
    // On a tie the earlier verb in the table is kept, since only a smaller distance replaces it.
    for (const Verb& verb : Verbs()) {
        const int d = SlipDistance(name, verb.name);
        if (!nearest || d < best) nearest = &verb, best = d;
    }
    // Longer names allow more slips: a 4-letter name allows 2, and a 9-letter name allows 3.
    const int allowed = std::max<int>(2, static_cast<int>(name.size()) / 3);
    if (nearest && best <= allowed)
        return "沒有 " + name + " 這個命令; 您是指 " + nearest->name + " 嗎?";
    return "沒有 " + name + " 這個命令; 命令: " + VerbNames();
}

// The parser built from the verb table, with the CLI11 objects of every parameter.
struct Parser {
    CLI::App app{"", "songdisk-cli"};
    CLI::Option* library = nullptr;
    CLI::Option* yes = nullptr;
    CLI::Option* no = nullptr;
    CLI::Option* format = nullptr;
    CLI::Option* wait = nullptr;
    CLI::Option* help = nullptr;
    CLI::Option* version = nullptr;
    CLI::Option* quiet = nullptr;
    CLI::App* helpCommand = nullptr;
    // Maps each subcommand to its row, so the chosen CLI11 subcommand leads back to its verb. The
    // help command has no entry.
    std::map<const CLI::App*, const Verb*> verbOf;

    Parser() {
        // Help, usage errors and the checks of the values are ours: CLI11 only splits the
        // command line into the parameters of the table.
        app.set_help_flag();
        // Unknown words are kept in remaining() instead of throwing, so ReadCommandLine and
        // ReadParams can name them.
        app.allow_extras();
        app.require_subcommand(0, 1);  // later words are arguments, even a command's name
        // A global option given twice keeps its last value.
        const auto last = CLI::MultiOptionPolicy::TakeLast;
        library = app.add_option("--library")->multi_option_policy(last);
        yes = app.add_flag("--yes");
        no = app.add_flag("--no");
        format = app.add_option("--format")->multi_option_policy(last);
        wait = app.add_option("--wait")->multi_option_policy(last);
        help = app.add_flag("--help,-h");
        version = app.add_flag("--version,-V");
        quiet = app.add_flag("--quiet");

        helpCommand = Command("help");
        helpCommand->add_option("COMMAND");
        for (const Verb& verb : Verbs()) {
            CLI::App* sub = Command(verb.name);
            verbOf[sub] = &verb;
            for (const Param& p : verb.params) {
                if (p.IsFlag()) {
                    sub->add_flag(p.name);
                    continue;
                }
                CLI::Option* o = sub->add_option(p.name);
                // TakeAll keeps every value, so ReadParams can check the count and choose which
                // values to keep.
                o->multi_option_policy(CLI::MultiOptionPolicy::TakeAll);
                // An option takes exactly ValueCount values per use, while a repeating argument
                // takes any number.
                if (p.IsOption())
                    o->expected(static_cast<int>(p.ValueCount()));
                else if (p.many)
                    o->expected(-1);  // one or more when given at all
            }
        }
    }

    CLI::App* Command(const std::string& name) {
        CLI::App* sub = app.add_subcommand(name);
        // Each subcommand gets its own --help flag, so "add --help" is counted for AnswerHelp
        // rather than left as an extra.
        sub->set_help_flag();
        sub->allow_extras();
        sub->add_flag("--help,-h");
        return sub;
    }

    CLI::App* Chosen() const {
        const auto chosen = app.get_subcommands();
        // require_subcommand(0, 1) allows at most one subcommand, so the front is the command, or
        // null when none was given.
        return chosen.empty() ? nullptr : chosen.front();
    }
    const Verb* ChosenVerb() const {
        // The help command and no command both give null here.
        const auto it = verbOf.find(Chosen());
        return it == verbOf.end() ? nullptr : it->second;
    }
};

// An option given without its values: CLI11 says "NAME: ...".
int ShowMissingValues(const CLI::ParseError& e, const Verb* verb) {
    // Relies on CLI11's message starting with the option's name before a colon. When no name
    // matches, the raw message is shown.
    const std::string what = e.what();
    const std::string name = what.substr(0, what.find(':'));
    if (verb)
        for (const Param& p : verb->params)
            if (p.name == name) return ShowUsageError(name + " 須接 " + p.values, verb);
    if (name == "--library") return ShowUsageError("--library 須接 DIR", nullptr);
    if (name == "--format") return ShowUsageError("--format 須接 N, 格式 0-8", nullptr);
    if (name == "--wait") return ShowUsageError("--wait 須接 SECONDS, 0-86400", nullptr);
    return ShowUsageError(what, verb);
}

// The values of the verb's parameters; a usage error for a missing argument or one too many.
std::optional<std::string> ReadParams(const CLI::App& sub, const Verb& verb, Invocation& inv) {
    // CLI11 keeps the "--" that ends the options among the extras.
    auto extras = sub.remaining();
    std::erase(extras, "--");
    if (!extras.empty()) {
        // Only the first stray word is reported.
        const std::string& extra = extras.front();
        if (LooksLikeOption(extra) && IsGlobalOption(extra)) {
            // The option as it is to be given: with its value, or the value's name.
            std::string given = extra;
            // For example, "add --format 5" suggests "songdisk-cli --format 5 add ...": the next
            // word is taken as the value when there is one, otherwise the value's name is shown.
            if (extra.find('=') == std::string::npos && TakesValue(extra))
                given += " " + (extras.size() > 1 ? extras[1] : ValueName(extra));
            return extra.substr(0, extra.find('=')) + " 是全域選項: 請放在命令之前 (songdisk-cli " +
                   given + " " + verb.name + " ...)";
        }
        if (LooksLikeOption(extra))
            return verb.name + " 沒有 " + extra + " 這個選項; " + OptionList(verb) +
                   " (以 - 開頭的值請放在 -- 之後)";
        return "多餘的參數 " + extra + "; 用法: " + Synopsis(verb);
    }
    for (const Param& p : verb.params) {
        const CLI::Option* o = sub.get_option(p.name);
        if (p.IsFlag()) {
            // A flag used twice stores two empty values, one for each use.
            if (o->count() > 0) inv.given[p.name].assign(o->count(), "");
            continue;
        }
        std::vector<std::string> values = o->results();
        const std::size_t n = p.ValueCount();
        // Values arrive flat across all uses, so a count that is not a multiple of ValueCount
        // means some use was short.
        if (p.IsOption() && values.size() % n != 0)
            return p.name + " 須接 " + p.values + "; 用法: " + Synopsis(verb);
        if (!p.IsOption() && values.empty() && p.required)
            return "缺少 " + p.name + "; 用法: " + Synopsis(verb);
        // An option given more than once counts with its last values, unless it may repeat.
        if (p.IsOption() && !p.many && values.size() > n)
            values.erase(values.begin(), values.end() - static_cast<std::ptrdiff_t>(n));
        // With one value per use, --class given as 1 and then 2 has been cut to 2 by now. A
        // parameter that was not given gets no entry at all.
        if (!values.empty()) inv.given[p.name] = std::move(values);
    }
    return std::nullopt;
}

// Help: --help, help, help COMMAND, COMMAND --help. The exit code once help was asked for.
std::optional<int> AnswerHelp(const Parser& parser) {
    const CLI::App* chosen = parser.Chosen();
    const Verb* helpFor = parser.ChosenVerb();
    // "help" alone and "help help" print the general help, while "help add" prints that verb's
    // help.
    if (chosen == parser.helpCommand) {
        if (!chosen->remaining().empty())
            return ShowUsageError("help 只取一個 COMMAND, 而非 " + chosen->remaining().front(),
                                  nullptr);
        const auto named = chosen->get_option("COMMAND")->results();
        if (!named.empty() && named.front() != "help") {  // "help help" is the general help
            helpFor = FindVerb(named.front());
            // An unknown name gets the same near-miss suggestion as an unknown command.
            if (!helpFor) return ShowUsageError(UnknownCommand(named.front()), nullptr);
        }
    } else if (parser.help->count() == 0 &&
               !(helpFor && chosen->get_option("--help")->count() > 0)) {
        // Neither the global --help nor the chosen verb's own --help was given, so this is no help
        // request.
        return std::nullopt;
    }
    // The global --help given together with a verb still shows that verb's help.
    PrintOut(helpFor ? VerbHelp(*helpFor) : GeneralHelp());
    return kDone;
}

}  // namespace

// Returns kUsage so that callers can pass it straight on as the exit code.
int ShowUsageError(const std::string& text, const Verb* verb) {
    const std::string out = "error: " + text + "\n說明: songdisk-cli help" +
                            (verb ? " " + verb->name : std::string()) + "\n";
    // Standard output is flushed first, so anything printed earlier stays ahead of the error when
    // both streams go to the same place.
    std::fflush(stdout);
    std::fwrite(out.data(), 1, out.size(), stderr);
    return kUsage;
}

CommandLine ReadCommandLine(int argc, const char* const* argv) {
    Parser parser;
    CommandLine result;
    // Every early return below leaves exit 2 and no run.
    result.exit = kUsage;
    try {
        parser.app.parse(argc, argv);
    } catch (const CLI::ArgumentMismatch& e) {
        ShowMissingValues(e, parser.ChosenVerb());
        return result;
    } catch (const CLI::ParseError& e) {
        ShowUsageError(e.what(), parser.ChosenVerb());
        return result;
    }
    const CLI::App* chosen = parser.Chosen();
    const Verb* verb = parser.ChosenVerb();

    // These are words CLI11 left at the top level: an unknown option before the command, or a word
    // that names no command.
    const auto extras = parser.app.remaining();
    if (!extras.empty()) {
        const std::string& extra = extras.front();
        if (LooksLikeOption(extra))
            ShowUsageError("沒有 " + extra + " 這個選項; 全域選項: " + kGlobalOptions, nullptr);
        else
            ShowUsageError(UnknownCommand(extra), nullptr);
        return result;
    }
    // --version is answered before help and before any check of the other global options.
    if (parser.version->count() > 0) {
        PrintOut(VersionLine() + "\n");
        result.exit = kDone;
        return result;
    }

    if (auto helped = AnswerHelp(parser)) {
        result.exit = *helped;
        return result;
    }

    Invocation inv;
    if (parser.yes->count() > 0 && parser.no->count() > 0) {
        ShowUsageError("--yes 與 --no 不能同時使用; 請擇一", nullptr);
        return result;
    }
    if (parser.yes->count() > 0) inv.answer = ConsolePrompts::Preset::Yes;
    if (parser.no->count() > 0) inv.answer = ConsolePrompts::Preset::No;
    // --library wins over SONGDISK_LIBRARY. An empty variable is ignored, so "." stays.
    if (parser.library->count() > 0) {
        inv.library = parser.library->results().back();
    } else if (const char* env = std::getenv("SONGDISK_LIBRARY"); env && *env) {
        inv.library = env;
    }
    inv.quiet = parser.quiet->count() > 0;
    if (parser.format->count() > 0) {
        try {
            // Formats run from 0 to 8, and the message points to add-batch's help, which lists
            // them.
            inv.format = NumberArg(parser.format->results().back(), 0, 8, "--format");
        } catch (const UsageError& e) {
            ShowUsageError(std::string(e.what()) + "; 格式列於 songdisk-cli help add-batch",
                           nullptr);
            return result;
        }
    }
    if (parser.wait->count() > 0) {
        try {
            // The wait runs from 0 to 86400 seconds, so a day at most.
            inv.waitSeconds = NumberArg(parser.wait->results().back(), 0, 86400, "--wait");
        } catch (const UsageError& e) {
            ShowUsageError(e.what(), nullptr);
            return result;
        }
    }
    // "help" was already answered above, so no verb here means no command was given.
    if (!verb) {
        ShowUsageError("沒有指定命令; 命令: " + VerbNames(), nullptr);
        return result;
    }
    inv.verb = verb;
    // ReadParams returns the complaint text, which is reported with a pointer to this verb's help.
    if (auto complaint = ReadParams(*chosen, *verb, inv)) {
        ShowUsageError(*complaint, verb);
        return result;
    }
    // run is filled only here, together with exit 0.
    result.run = std::move(inv);
    result.exit = kDone;
    return result;
}

}  // namespace songdisk::cli

#include "app/cli/command_line.h"

#include <CLI/CLI.hpp>
#include <cstdio>
#include <map>

#include "app/cli/arguments.h"
#include "app/cli/help.h"
#include "app/cli/verbs.h"

namespace songdisk::cli {
namespace {

const char* const kGlobalOptions =
    "--library DIR, --yes, --no, --format N, --wait SECONDS, --help, --version";

bool IsGlobalOption(const std::string& arg) {
    const std::string name = arg.substr(0, arg.find('='));
    return name == "--library" || name == "--yes" || name == "--no" || name == "--format" ||
           name == "--wait" || name == "--version";
}

// An argument that CLI11 reads as an option: "-x", "--x", not "-" nor a negative number.
bool LooksLikeOption(const std::string& arg) {
    return arg.size() > 1 && arg[0] == '-' && !(arg[1] >= '0' && arg[1] <= '9');
}

std::string OptionList(const Verb& verb) {
    std::string list;
    for (const Param& p : verb.params)
        if (p.IsOption()) list += (list.empty() ? "" : ", ") + p.name;
    return list.empty() ? verb.name + " takes no options" : "options: " + list + ", --help";
}

void PrintOut(const std::string& text) {
    std::fwrite(text.data(), 1, text.size(), stdout);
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
    CLI::App* helpCommand = nullptr;
    std::map<const CLI::App*, const Verb*> verbOf;

    Parser() {
        // Help, usage errors and the checks of the values are ours: CLI11 only splits the
        // command line into the parameters of the table.
        app.set_help_flag();
        app.allow_extras();
        app.require_subcommand(0, 1);  // later words are arguments, even a command's name
        const auto last = CLI::MultiOptionPolicy::TakeLast;
        library = app.add_option("--library")->multi_option_policy(last);
        yes = app.add_flag("--yes");
        no = app.add_flag("--no");
        format = app.add_option("--format")->multi_option_policy(last);
        wait = app.add_option("--wait")->multi_option_policy(last);
        help = app.add_flag("--help,-h");
        version = app.add_flag("--version");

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
                o->multi_option_policy(CLI::MultiOptionPolicy::TakeAll);
                if (p.IsOption())
                    o->expected(static_cast<int>(p.ValueCount()));
                else if (p.many)
                    o->expected(-1);  // one or more when given at all
            }
        }
    }

    CLI::App* Command(const std::string& name) {
        CLI::App* sub = app.add_subcommand(name);
        sub->set_help_flag();
        sub->allow_extras();
        sub->add_flag("--help,-h");
        return sub;
    }

    CLI::App* Chosen() const {
        const auto chosen = app.get_subcommands();
        return chosen.empty() ? nullptr : chosen.front();
    }
    const Verb* ChosenVerb() const {
        const auto it = verbOf.find(Chosen());
        return it == verbOf.end() ? nullptr : it->second;
    }
};

// An option given without its values: CLI11 says "NAME: ...".
int ShowMissingValues(const CLI::ParseError& e, const Verb* verb) {
    const std::string what = e.what();
    const std::string name = what.substr(0, what.find(':'));
    if (verb)
        for (const Param& p : verb->params)
            if (p.name == name) return ShowUsageError(name + " needs " + p.values, verb);
    if (name == "--library") return ShowUsageError("--library needs DIR", nullptr);
    if (name == "--format") return ShowUsageError("--format needs N, a format 0-8", nullptr);
    if (name == "--wait") return ShowUsageError("--wait needs SECONDS, 0-86400", nullptr);
    return ShowUsageError(what, verb);
}

// The values of the verb's parameters; a usage error for a missing argument or one too many.
std::optional<std::string> ReadParams(const CLI::App& sub, const Verb& verb, Invocation& inv) {
    // CLI11 keeps the "--" that ends the options among the extras.
    auto extras = sub.remaining();
    std::erase(extras, "--");
    if (!extras.empty()) {
        const std::string& extra = extras.front();
        if (LooksLikeOption(extra) && IsGlobalOption(extra))
            return extra + " is a global option: give it before the command (songdisk-cli " +
                   extra + " " + verb.name + " ...)";
        if (LooksLikeOption(extra))
            return "unknown option " + extra + " for " + verb.name + "; " + OptionList(verb) +
                   " (a value starting with - goes after --)";
        return "unexpected argument " + extra + "; usage: " + Synopsis(verb);
    }
    for (const Param& p : verb.params) {
        const CLI::Option* o = sub.get_option(p.name);
        if (p.IsFlag()) {
            if (o->count() > 0) inv.given[p.name].assign(o->count(), "");
            continue;
        }
        std::vector<std::string> values = o->results();
        const std::size_t n = p.ValueCount();
        if (p.IsOption() && values.size() % n != 0)
            return p.name + " needs " + p.values + "; usage: " + Synopsis(verb);
        if (!p.IsOption() && values.empty() && p.required)
            return "missing " + p.name + "; usage: " + Synopsis(verb);
        // An option given more than once counts with its last values, unless it may repeat.
        if (p.IsOption() && !p.many && values.size() > n)
            values.erase(values.begin(), values.end() - static_cast<std::ptrdiff_t>(n));
        if (!values.empty()) inv.given[p.name] = std::move(values);
    }
    return std::nullopt;
}

// Help: --help, help, help COMMAND, COMMAND --help. The exit code once help was asked for.
std::optional<int> AnswerHelp(const Parser& parser) {
    const CLI::App* chosen = parser.Chosen();
    const Verb* helpFor = parser.ChosenVerb();
    if (chosen == parser.helpCommand) {
        if (!chosen->remaining().empty())
            return ShowUsageError("help takes one COMMAND, not " + chosen->remaining().front(),
                                  nullptr);
        const auto named = chosen->get_option("COMMAND")->results();
        if (!named.empty() && named.front() != "help") {  // "help help" is the general help
            helpFor = FindVerb(named.front());
            if (!helpFor)
                return ShowUsageError(
                    "unknown command " + named.front() + "; commands: " + VerbNames(), nullptr);
        }
    } else if (parser.help->count() == 0 &&
               !(helpFor && chosen->get_option("--help")->count() > 0)) {
        return std::nullopt;
    }
    PrintOut(helpFor ? VerbHelp(*helpFor) : GeneralHelp());
    return kDone;
}

}  // namespace

int ShowUsageError(const std::string& text, const Verb* verb) {
    const std::string out = "error: " + text + "\nsee: songdisk-cli help" +
                            (verb ? " " + verb->name : std::string()) + "\n";
    std::fflush(stdout);
    std::fwrite(out.data(), 1, out.size(), stderr);
    return kUsage;
}

CommandLine ReadCommandLine(int argc, const char* const* argv) {
    Parser parser;
    CommandLine result;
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

    const auto extras = parser.app.remaining();
    if (!extras.empty()) {
        const std::string& extra = extras.front();
        if (LooksLikeOption(extra))
            ShowUsageError("unknown option " + extra + "; global options: " + kGlobalOptions,
                           nullptr);
        else
            ShowUsageError("unknown command " + extra + "; commands: " + VerbNames(), nullptr);
        return result;
    }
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
        ShowUsageError("--yes and --no exclude each other; give one of them", nullptr);
        return result;
    }
    if (parser.yes->count() > 0) inv.answer = ConsolePrompts::Preset::Yes;
    if (parser.no->count() > 0) inv.answer = ConsolePrompts::Preset::No;
    if (parser.library->count() > 0) inv.library = parser.library->results().back();
    if (parser.format->count() > 0) {
        try {
            inv.format = NumberArg(parser.format->results().back(), 0, 8, "--format");
        } catch (const UsageError& e) {
            ShowUsageError(
                std::string(e.what()) + "; the formats are listed by songdisk-cli help add-batch",
                nullptr);
            return result;
        }
    }
    if (parser.wait->count() > 0) {
        try {
            inv.waitSeconds = NumberArg(parser.wait->results().back(), 0, 86400, "--wait");
        } catch (const UsageError& e) {
            ShowUsageError(e.what(), nullptr);
            return result;
        }
    }
    if (!verb) {
        ShowUsageError("no command given; commands: " + VerbNames(), nullptr);
        return result;
    }
    inv.verb = verb;
    if (auto complaint = ReadParams(*chosen, *verb, inv)) {
        ShowUsageError(*complaint, verb);
        return result;
    }
    result.run = std::move(inv);
    result.exit = kDone;
    return result;
}

}  // namespace songdisk::cli

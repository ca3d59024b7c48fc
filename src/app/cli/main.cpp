#include <cstdio>
#include <cstring>
#include <map>
#include <string>

#include "app/cli/cli.h"
#include "text/big5.h"
#include "text/codec.h"
#include "text/texts.h"

namespace songdisk::cli {

int Usage(const std::string& why) {
    std::fprintf(stderr,
                 "error: %s\n"
                 "usage: songdisk-cli [--library DIR] [--yes | --no] [--format N] COMMAND "
                 "[ARGS...]\n"
                 "commands: init, check, dump, open, list, close, settings, singers, set, toggle,\n"
                 "          select, parse-name, text\n",
                 why.c_str());
    return kUsage;
}

void PrintLine(const std::string& big5) {
    std::string line = Utf8FromBig5(big5);
    line += '\n';
    std::fwrite(line.data(), 1, line.size(), stdout);
}

std::optional<std::string> ArgToBig5(const std::string& utf8, Prompts& prompts) {
    Big5Result r = Big5FromUtf8(utf8);
    if (r.ok) return std::move(r.text);
    prompts.ShowError(NotBig5Message(utf8, r));
    return std::nullopt;
}

namespace {

using Handler = int (*)(const Invocation&, Prompts&);

const std::map<std::string, Handler>& Commands() {
    static const std::map<std::string, Handler> commands = {
        {"init", CmdInit},
        {"check", CmdCheck},
        {"dump", CmdDump},
        {"text", CmdText},
        {"parse-name", CmdParseName},
        {"open", CmdOpen},
        {"list", CmdList},
        {"close", CmdClose},
        {"settings", CmdSettings},
        {"singers", CmdSingers},
        {"set", CmdSet},
        {"toggle", CmdToggle},
        {"select", CmdSelect},
        {"add", CmdAdd},
        {"add-batch", CmdAddBatch},
        {"mkdirs", CmdMkdirs},
    };
    return commands;
}

}  // namespace
}  // namespace songdisk::cli

int main(int argc, char** argv) {
    using namespace songdisk;
    using namespace songdisk::cli;
    Invocation inv;
    int i = 1;
    for (; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "--library") {
            if (++i >= argc) return Usage("--library needs a directory");
            inv.library = argv[i];
        } else if (a == "--yes") {
            inv.answer = ConsolePrompts::Preset::Yes;
        } else if (a == "--no") {
            inv.answer = ConsolePrompts::Preset::No;
        } else if (a == "--format") {
            long long n = 0;
            if (++i >= argc || !ParseInteger(argv[i], n) || n < 0 || n > 8)
                return Usage("--format needs a number from 0 to 8");
            inv.format = static_cast<int>(n);
        } else if (a.rfind("--", 0) == 0 && inv.command.empty()) {
            return Usage("unknown option " + a);
        } else {
            break;
        }
    }
    if (i >= argc) return Usage("no command given");
    inv.command = argv[i++];
    for (; i < argc; ++i) inv.args.emplace_back(argv[i]);

    auto it = Commands().find(inv.command);
    if (it == Commands().end()) return Usage("unknown command " + inv.command);
    ConsolePrompts prompts(inv.answer);
    try {
        int rc = it->second(inv, prompts);
        std::fflush(stdout);
        return rc;
    } catch (const QuestionUnanswered&) {
        std::fflush(stdout);
        return kUnanswered;
    }
}

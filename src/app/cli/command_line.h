// Reading the command line of songdisk-cli with CLI11, from the verb table.
#pragma once

#include <optional>
#include <string>

#include "app/cli/cli.h"

namespace songdisk::cli {

// What the command line asks for: a command to run, or an exit code once the command line
// itself was answered (help, version) or refused (a usage error, already printed).
struct CommandLine {
    std::optional<Invocation> run;
    int exit = kDone;
};
CommandLine ReadCommandLine(int argc, const char* const* argv);

// Prints "error: TEXT" and the pointer to the help of the command (of all commands when verb
// is null) to standard error; gives kUsage.
int ShowUsageError(const std::string& text, const Verb* verb);

}  // namespace songdisk::cli

// songdisk-cli: the command-line front end.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/prompts.h"

namespace songdisk {
class Library;
}

namespace songdisk::cli {

enum ExitCode { kDone = 0, kFailed = 1, kUsage = 2, kUnanswered = 3 };

struct Invocation {
    std::filesystem::path library = ".";
    ConsolePrompts::Preset answer = ConsolePrompts::Preset::None;
    std::optional<int> format;
    std::string command;
    std::vector<std::string> args;  // UTF-8, as given
};

int Usage(const std::string& why);

// Commands of the catalogue file.
int CmdInit(const Invocation& inv, Prompts& prompts);
int CmdCheck(const Invocation& inv, Prompts& prompts);
int CmdDump(const Invocation& inv, Prompts& prompts);
// Runs the start-up on lib, then applies the options of this run.
bool OpenForCommand(const Invocation& inv, Prompts& prompts, Library& lib);

// Opening, listing and closing a library.
int CmdOpen(const Invocation& inv, Prompts& prompts);
int CmdList(const Invocation& inv, Prompts& prompts);
int CmdClose(const Invocation& inv, Prompts& prompts);
int CmdSettings(const Invocation& inv, Prompts& prompts);
int CmdSingers(const Invocation& inv, Prompts& prompts);
// Editing songs as the grid does.
int CmdSet(const Invocation& inv, Prompts& prompts);
int CmdToggle(const Invocation& inv, Prompts& prompts);
int CmdSelect(const Invocation& inv, Prompts& prompts);
// Facts about a name.
int CmdText(const Invocation& inv, Prompts& prompts);
// The file-name parser's result for a path.
int CmdParseName(const Invocation& inv, Prompts& prompts);
// Adding songs, and the blank directories of a new library disk.
int CmdAdd(const Invocation& inv, Prompts& prompts);
int CmdAddBatch(const Invocation& inv, Prompts& prompts);
int CmdMkdirs(const Invocation& inv, Prompts& prompts);

// Prints UTF-8 of Big5 text to standard output.
void PrintLine(const std::string& big5);
// Converts an argument to Big5, reporting text that Big5 cannot hold.
std::optional<std::string> ArgToBig5(const std::string& utf8, Prompts& prompts);

}  // namespace songdisk::cli

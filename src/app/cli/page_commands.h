// The pages of the settings dialog from the command line (songdisk-cli page NAME ...): one
// handler per page, each in its own file; page_command.cpp checks the arguments and picks
// the page.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "app/cli/cli.h"

namespace songdisk::cli {

// A page's command: action is "" (print the page), "set" (changes, then 套用) or "defaults".
// changes are FIELD=VALUE texts, UTF-8, each with a "=" (checked by CmdPage).
using PageHandler = int (*)(const Invocation& inv, ConsolePrompts& prompts,
                            const std::string& action, const std::vector<std::string>& changes);

int BasicPageCommand(const Invocation& inv, ConsolePrompts& prompts, const std::string& action,
                     const std::vector<std::string>& changes);
int MenuPage1Command(const Invocation& inv, ConsolePrompts& prompts, const std::string& action,
                     const std::vector<std::string>& changes);
int MenuPage2Command(const Invocation& inv, ConsolePrompts& prompts, const std::string& action,
                     const std::vector<std::string>& changes);
int MenuPage3Command(const Invocation& inv, ConsolePrompts& prompts, const std::string& action,
                     const std::vector<std::string>& changes);
int SingerPageCommand(const Invocation& inv, ConsolePrompts& prompts, const std::string& action,
                      const std::vector<std::string>& changes);
int ReportPageCommand(const Invocation& inv, ConsolePrompts& prompts, const std::string& action,
                      const std::vector<std::string>& changes);
// Fields: Enable=yes|no, Password=TEXT.
int CloudPageCommand(const Invocation& inv, ConsolePrompts& prompts, const std::string& action,
                     const std::vector<std::string>& changes);

// FIELD and VALUE of a FIELD=VALUE text.
std::pair<std::string, std::string> SplitChange(const std::string& change);
// yes -> true, no -> false; anything else is a usage error naming the field.
[[nodiscard]] bool YesNoArg(const std::string& field, const std::string& value);
inline const char* YesNo(bool b) {
    return b ? "yes" : "no";
}

}  // namespace songdisk::cli

// The pages of the settings dialog that the command page reaches, each in its own file.
#pragma once

#include <string>
#include <vector>

#include "app/cli/cli.h"

namespace songdisk::cli {

// page report: prints the page, or sets fields and applies it, or restores its defaults.
int ReportPageCommand(const Invocation& inv, ConsolePrompts& prompts, const std::string& action,
                      const std::vector<std::string>& changes);

}  // namespace songdisk::cli

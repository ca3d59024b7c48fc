// The settings page "雲端歌簿" from the command line.
#pragma once

#include <string>
#include <vector>

#include "app/cli/cli.h"

namespace songdisk::cli {

// `page cloud [set FIELD=VALUE... | defaults]`. Fields: Enable=yes|no, Password=TEXT.
int CloudPageCommand(const Invocation& inv, ConsolePrompts& prompts, const std::string& action,
                     const std::vector<std::string>& changes);

}  // namespace songdisk::cli

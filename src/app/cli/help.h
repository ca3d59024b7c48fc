// The help texts of songdisk-cli, made from the verb table. UTF-8.
#pragma once

#include <string>

#include "app/cli/verbs.h"

namespace songdisk::cli {

// The global options and every command with its summary.
std::string GeneralHelp();
// One command: its arguments, options, accepted values and examples.
std::string VerbHelp(const Verb& verb);
// "songdisk-cli VERSION".
std::string VersionLine();

}  // namespace songdisk::cli

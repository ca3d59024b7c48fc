// Running songdisk-cli as a separate process from the tests.
#pragma once

#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

namespace songdisk::test {

struct CliResult {
    int exit = -1;
    std::string out;  // standard output
    std::string err;  // standard error
    bool operator==(const CliResult&) const = default;
};
std::ostream& operator<<(std::ostream& os, const CliResult& r);

// The locale the tests run songdisk-cli in unless they name another: its help in English.
inline constexpr const char* kEnglishLocale = "LC_ALL=C.UTF-8 LANGUAGE=";

// Runs the built songdisk-cli with args, standard input empty, under the environment variables
// of `locale` ("LANG=zh_TW.UTF-8", the others of the locale unset); its output is kept in files
// under ioDir.
CliResult RunCli(const std::vector<std::string>& args, const std::filesystem::path& ioDir,
                 const std::string& locale = kEnglishLocale);

// Runs the built songdisk-cli with args on a pseudo-terminal (through script(1)); exit is its
// exit status, out what the terminal received from both of its outputs, err empty.
// RunCli on the library in `library` (the option --library put before the arguments).
CliResult RunCliOn(const std::filesystem::path& library, std::vector<std::string> args,
                   const std::filesystem::path& ioDir);
CliResult RunCliOnTerminal(const std::vector<std::string>& args,
                           const std::filesystem::path& ioDir);

}  // namespace songdisk::test

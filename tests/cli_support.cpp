#include "cli_support.h"

#include <sys/wait.h>

#include <cstdlib>

#include "test_support.h"

namespace songdisk::test {
namespace {

std::string Quoted(const std::string& s) {
    std::string q = "'";
    for (char c : s) q += (c == '\'') ? std::string("'\\''") : std::string(1, c);
    return q + "'";
}

}  // namespace

std::ostream& operator<<(std::ostream& os, const CliResult& r) {
    return os << "exit " << r.exit << "\nstdout:\n" << r.out << "stderr:\n" << r.err;
}

CliResult RunCli(const std::vector<std::string>& args, const std::filesystem::path& ioDir) {
    std::string command = Quoted(SONGDISK_CLI_PATH);
    for (const auto& a : args) command += " " + Quoted(a);
    command += " >" + Quoted((ioDir / "out").string()) + " 2>" + Quoted((ioDir / "err").string()) +
               " </dev/null";
    const int status = std::system(command.c_str());
    CliResult r;
    r.exit = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    r.out = ReadBytes(ioDir / "out");
    r.err = ReadBytes(ioDir / "err");
    return r;
}

}  // namespace songdisk::test

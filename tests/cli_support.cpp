/*
 * Builds shell command lines that run the built songdisk-cli under a chosen locale, and collects
 * its exit status and output. Every argument is single-quoted for the shell. RunCli redirects both
 * outputs into files under ioDir and reads them back. RunCliOnTerminal runs the same command
 * through script(1) on a pseudo-terminal.
 */
#include "cli_support.h"

#include <sys/wait.h>

#include <cstdlib>

#include "test_files.h"

namespace songdisk::test {
namespace {

std::string Quoted(const std::string& s) {
    std::string q = "'";
    // Each embedded quote becomes '\'', which closes the quoting, adds an escaped quote and
    // reopens it: it's becomes 'it'\''s'.
    for (char c : s) q += (c == '\'') ? std::string("'\\''") : std::string(1, c);
    return q + "'";
}

// The command line, run in `locale` whatever the locale of the one running the tests.
std::string CliCommand(const std::vector<std::string>& args,
                       const std::string& locale = kEnglishLocale) {
    // env -u first removes the variables that would override the locale, then the locale's own
    // assignments apply.
    std::string command = "env -u LC_ALL -u LC_MESSAGES -u LANG -u LANGUAGE " + locale + " " +
                          Quoted(SONGDISK_CLI_PATH);
    for (const auto& a : args) command += " " + Quoted(a);
    return command;
}

int ExitOf(int status) {
    // A normal exit gives its status code; a process ended any other way gives -1.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace

std::ostream& operator<<(std::ostream& os, const CliResult& r) {
    return os << "exit " << r.exit << "\nstdout:\n" << r.out << "stderr:\n" << r.err;
}

CliResult RunCli(const std::vector<std::string>& args, const std::filesystem::path& ioDir,
                 const std::string& locale) {
    std::string command = CliCommand(args, locale);
    // Standard input comes from /dev/null, so a program that waits for input ends at once instead
    // of hanging.
    command += " >" + Quoted((ioDir / "out").string()) + " 2>" + Quoted((ioDir / "err").string()) +
               " </dev/null";
    CliResult r;
    r.exit = ExitOf(std::system(command.c_str()));
    r.out = ReadBytes(ioDir / "out");
    r.err = ReadBytes(ioDir / "err");
    return r;
}

CliResult RunCliOnTerminal(const std::vector<std::string>& args,
                           const std::filesystem::path& ioDir) {
    // script -q -e -c runs the command on a pseudo-terminal and passes its exit status through
    // (-e). Its typescript goes to /dev/null, while what the terminal showed comes out on standard
    // output and is caught in the "terminal" file.
    const std::string command = "script -qec " + Quoted(CliCommand(args)) + " /dev/null >" +
                                Quoted((ioDir / "terminal").string()) + " 2>&1 </dev/null";
    CliResult r;
    r.exit = ExitOf(std::system(command.c_str()));
    r.out = ReadBytes(ioDir / "terminal");
    return r;
}

CliResult RunCliOn(const std::filesystem::path& library, std::vector<std::string> args,
                   const std::filesystem::path& ioDir) {
    // --library is put before every given argument.
    args.insert(args.begin(), {"--library", library.string()});
    return RunCli(args, ioDir);
}

}  // namespace songdisk::test

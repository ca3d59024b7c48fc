// songdisk-cli: the command-line front end.
//
// Every command is a row of the verb table (verbs.cpp): its name, summary, arguments, options,
// accepted values, examples and handler. The command line is parsed by CLI11 from that table
// (command_line.cpp); help is printed from it (help.cpp). A handler reads and checks its
// arguments (arguments.h), then calls the core.
#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "app/cli/console_prompts.h"

namespace songdisk {
class Library;
struct Outcome;
struct Services;
}  // namespace songdisk

namespace songdisk::cli {

enum ExitCode {
    kDone = 0,
    kFailed = 1,
    kUsage = 2,
    kUnanswered = 3,
    kPartlyDone = 4,
    kLibraryBusy = 5,  // another program writes the library; nothing was done
};

// Thrown for a usage error of the command being run: the text names what was wrong and the
// valid choices (UTF-8). Printed as "error: TEXT" and a pointer to the command's help.
class UsageError : public std::runtime_error {
public:
    explicit UsageError(const std::string& text) : std::runtime_error(text) {}
};

struct Verb;

// One run of songdisk-cli: the global options and the command with its arguments.
struct Invocation {
    std::filesystem::path library = ".";  // --library, else SONGDISK_LIBRARY, else here
    ConsolePrompts::Preset answer = ConsolePrompts::Preset::None;
    std::optional<int> format;
    int waitSeconds = 0;  // how long a writing command waits for another program's lock
    bool quiet = false;   // --quiet: only error lines on standard error
    const Verb* verb = nullptr;
    // The values given, by parameter name as in the verb table ("NUMBER", "--class"); a flag
    // holds one empty value per use. UTF-8, as given.
    std::map<std::string, std::vector<std::string>, std::less<>> given;

    // The value of an argument or option given once; empty when it is absent.
    const std::string& Arg(std::string_view name) const;
    std::optional<std::string> Option(std::string_view name) const;
    // Every value of a parameter, in order.
    const std::vector<std::string>& Values(std::string_view name) const;
    [[nodiscard]] bool Flag(std::string_view name) const;
};

using Handler = int (*)(const Invocation& inv, ConsolePrompts& prompts);

// Commands of the catalogue file.
int CmdInit(const Invocation& inv, ConsolePrompts& prompts);
// The demo library, from the demo media shipped with the program.
int CmdDemo(const Invocation& inv, ConsolePrompts& prompts);
int CmdCheck(const Invocation& inv, ConsolePrompts& prompts);
int CmdDump(const Invocation& inv, ConsolePrompts& prompts);
// Opening, listing and closing a library.
int CmdOpen(const Invocation& inv, ConsolePrompts& prompts);
int CmdList(const Invocation& inv, ConsolePrompts& prompts);
int CmdClose(const Invocation& inv, ConsolePrompts& prompts);
int CmdSettings(const Invocation& inv, ConsolePrompts& prompts);
int CmdSingers(const Invocation& inv, ConsolePrompts& prompts);
// Editing songs as the grid does.
int CmdSet(const Invocation& inv, ConsolePrompts& prompts);
int CmdToggle(const Invocation& inv, ConsolePrompts& prompts);
int CmdSelect(const Invocation& inv, ConsolePrompts& prompts);
// Facts about a name.
int CmdText(const Invocation& inv, ConsolePrompts& prompts);
// The file-name parser's result for a path.
int CmdParseName(const Invocation& inv, ConsolePrompts& prompts);
// Adding songs, and the blank directories of a new library disk.
int CmdAdd(const Invocation& inv, ConsolePrompts& prompts);
int CmdAddBatch(const Invocation& inv, ConsolePrompts& prompts);
int CmdMkdirs(const Invocation& inv, ConsolePrompts& prompts);
// The bulk commands of the tools menu.
int CmdClearNew(const Invocation& inv, ConsolePrompts& prompts);
int CmdClearPriority(const Invocation& inv, ConsolePrompts& prompts);
int CmdRegenPhonetic(const Invocation& inv, ConsolePrompts& prompts);
int CmdRegenStrokes(const Invocation& inv, ConsolePrompts& prompts);
int CmdRejudgeDuets(const Invocation& inv, ConsolePrompts& prompts);
int CmdResetVolume(const Invocation& inv, ConsolePrompts& prompts);
int CmdClearRanking(const Invocation& inv, ConsolePrompts& prompts);
// Exporting songs.
int CmdExportNew(const Invocation& inv, ConsolePrompts& prompts);
int CmdExportRange(const Invocation& inv, ConsolePrompts& prompts);

// Deleting and replacing songs, reorganising the library disk, the folder-form library.
int CmdDelete(const Invocation& inv, ConsolePrompts& prompts);
int CmdDeleteMarked(const Invocation& inv, ConsolePrompts& prompts);
int CmdSpecialDelete(const Invocation& inv, ConsolePrompts& prompts);
int CmdReplace(const Invocation& inv, ConsolePrompts& prompts);
int CmdReorganise(const Invocation& inv, ConsolePrompts& prompts);
int CmdFolderLibrary(const Invocation& inv, ConsolePrompts& prompts);

// The ZR jukebox index, and the pages of the settings dialog.
int CmdZrExport(const Invocation& inv, ConsolePrompts& prompts);
int CmdPage(const Invocation& inv, ConsolePrompts& prompts);
// The song books of the menu 歌簿.
int CmdSongbook(const Invocation& inv, ConsolePrompts& prompts);
// Imports of other catalogues and foreign song lists; songlist.txt and JETKTV.txt.
int CmdImport(const Invocation& inv, ConsolePrompts& prompts);
int CmdImportQj2(const Invocation& inv, ConsolePrompts& prompts);
int CmdImportJetKtv(const Invocation& inv, ConsolePrompts& prompts);
int CmdImportOther(const Invocation& inv, ConsolePrompts& prompts);
int CmdConvertSonglist(const Invocation& inv, ConsolePrompts& prompts);
int CmdJetKtvFromFolder(const Invocation& inv, ConsolePrompts& prompts);
// The health check of the library disk.
int CmdDoctor(const Invocation& inv, ConsolePrompts& prompts);

// The online services: the server checks, the new-functions page, the cloud song book.
int CmdServerCheck(const Invocation& inv, ConsolePrompts& prompts);
int CmdWhatsNew(const Invocation& inv, ConsolePrompts& prompts);
int CmdCloud(const Invocation& inv, ConsolePrompts& prompts);

// False, after "error: no library directory DIR", when the library directory does not exist.
// Every command but init and text checks this before doing anything.
[[nodiscard]] bool LibraryDirExists(const Invocation& inv, Prompts& prompts);
// The library of this run's command, made on the heap and never freed: main ends the process
// as soon as the command's output is out (EndProcess), since freeing a full library's hundreds
// of thousands of strings would only cost time.
Library& CommandLibrary(const std::filesystem::path& root, const Services& services);
// Flushes the output and ends the process with rc, without freeing the command's library.
[[noreturn]] void EndProcess(int rc);
// What a command does to the library: a command that writes holds the library's lock for its
// run (another program holding it ends the process with exit 5, after --wait); one that only
// looks opens it read-only, beside any writer, and writes nothing in it; one that only lists
// songs does not make the lists either.
enum class Access { Writes, Looks, LooksAtRows };
// Takes the library's lock for a command that writes, waiting up to --wait; another program
// holding it ends the process with exit 5 and a message, before anything is read or written.
void LockForWriting(const Invocation& inv, Prompts& prompts, Library& lib);
// Checks the library directory, runs the start-up on lib (for `access`), then applies the
// options of this run.
[[nodiscard]] bool OpenForCommand(const Invocation& inv, Prompts& prompts, Library& lib,
                                  Access access = Access::Writes);
// The exit code of a command's outcome: 0 done, nothing to do or declined at a question (a
// refusal without a message), 4 part of a batch done, 1 otherwise.
int ExitOfOutcome(const Outcome& r);
// The outcome of a command for which any refusal (a check of its input, an unreadable file, a
// value not allowed) is a failure: exit 1 through ExitOfOutcome.
Outcome RefusalFails(Outcome r);
// Opens the library of this run, checks that the songs numbers exist, runs command on it and
// gives the exit code of its outcome.
int RunOnLibrary(const Invocation& inv, ConsolePrompts& prompts,
                 const std::function<Outcome(Library&)>& command,
                 const std::vector<std::string>& numbers = {}, Access access = Access::Writes);
// False, after "error: no song NUMBER", when the catalogue has no song of that number.
[[nodiscard]] bool SongExists(const Library& lib, const std::string& number, Prompts& prompts);

// Prints UTF-8 of Big5 text to standard output.
void PrintLine(const std::string& big5);
// A path argument as the file browser would give it: whole, without "." and ".." steps, so that
// every command reads the same path the same way.
std::filesystem::path BrowserPath(const std::string& arg);
// Prints UTF-8 text to standard output as it is.
void PrintUtf8Line(const std::string& utf8);
// Converts an argument to Big5, reporting text that Big5 cannot hold.
std::optional<std::string> ArgToBig5(const std::string& utf8, Prompts& prompts);

}  // namespace songdisk::cli

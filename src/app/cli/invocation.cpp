// What every handler shares: the values of the command line, the library directory and
// catalogue checks, and the output of data lines.
#include <cstdio>
#include <cstdlib>
#include <string>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

#include "app/cli/cli.h"
#include "app/core/library.h"
#include "app/core/outcome.h"
#include "app/core/startup.h"
#include "platform/clock.h"
#include "platform/files.h"
#include "text/codec.h"
#include "text/texts.h"

namespace songdisk::cli {

const std::string& Invocation::Arg(std::string_view name) const {
    static const std::string none;
    const auto& values = Values(name);
    return values.empty() ? none : values.front();
}

std::optional<std::string> Invocation::Option(std::string_view name) const {
    const auto& values = Values(name);
    if (values.empty()) return std::nullopt;
    return values.front();
}

const std::vector<std::string>& Invocation::Values(std::string_view name) const {
    static const std::vector<std::string> none;
    const auto it = given.find(name);
    return it == given.end() ? none : it->second;
}

bool Invocation::Flag(std::string_view name) const {
    return !Values(name).empty();
}

Library& CommandLibrary(const std::filesystem::path& root, const Services& services) {
    auto* lib = new Library(root, services);
#if defined(__SANITIZE_ADDRESS__)
    // Kept on purpose until the process ends.
    __lsan_ignore_object(lib);
#endif
    return *lib;
}

void EndProcess(int rc) {
    std::fflush(stdout);
    std::fflush(stderr);
    std::_Exit(rc);
}

bool LibraryDirExists(const Invocation& inv, Prompts& prompts) {
    if (DirExists(inv.library)) return true;
    prompts.ShowError(T(Txt::NoLibraryDirectory) + PathText(inv.library));
    return false;
}

void LockForWriting(const Invocation& inv, Prompts& prompts, Library& lib) {
    if (LockLibrary(lib, std::chrono::seconds(inv.waitSeconds)) != LibraryLock::Result::Busy)
        return;
    // Nothing has been read or written yet: the other program's work stays whole.
    prompts.ShowError(T(Txt::LibraryInUse) + PathText(lib.Root()));
    EndProcess(kLibraryBusy);
}

bool OpenForCommand(const Invocation& inv, Prompts& prompts, Library& lib, Access access) {
    if (!LibraryDirExists(inv, prompts)) return false;
    if (access == Access::Looks)
        lib.store().OpenReadOnly();
    else if (access == Access::LooksAtRows)
        lib.store().OpenReadOnly(LooksAt::RowsOnly);
    else
        LockForWriting(inv, prompts, lib);
    if (!OpenLibrary(lib)) return false;
    if (inv.format) lib.settings().songNameFormat = *inv.format;
    return true;
}

int ExitOfOutcome(const Outcome& r) {
    switch (r.status) {
        case Status::Done:
        case Status::Unchanged:
            return kDone;
        case Status::Partial:
            return kPartlyDone;
        case Status::Refused:
            return r.message.empty() ? kDone : kFailed;
        case Status::Failed:
            return kFailed;
    }
    return kFailed;
}

Outcome RefusalFails(Outcome r) {
    if (r.status == Status::Refused) r.status = Status::Failed;
    return r;
}

int RunOnLibrary(const Invocation& inv, ConsolePrompts& prompts,
                 const std::function<Outcome(Library&)>& command,
                 const std::vector<std::string>& numbers, Access access) {
    SystemClock clock;
    Library& lib = CommandLibrary(inv.library, {clock, prompts});
    if (!OpenForCommand(inv, prompts, lib, access)) return kFailed;
    for (const std::string& number : numbers)
        if (!SongExists(lib, number, prompts)) return kFailed;
    return ExitOfOutcome(command(lib));
}

bool SongExists(const Library& lib, const std::string& number, Prompts& prompts) {
    if (lib.allSong().FindRowByNumber(number) >= 0) return true;
    prompts.ShowError(T(Txt::NoSongOfNumber) + number);
    return false;
}

std::filesystem::path BrowserPath(const std::string& arg) {
    std::error_code ec;
    std::filesystem::path p = std::filesystem::absolute(std::filesystem::path(arg), ec);
    return ec ? std::filesystem::path(arg) : p.lexically_normal();
}

void PrintLine(const std::string& big5) {
    PrintUtf8Line(Utf8FromBig5(big5));
}

void PrintUtf8Line(const std::string& utf8) {
    std::string line = utf8;
    line += '\n';
    std::fwrite(line.data(), 1, line.size(), stdout);
}

std::optional<std::string> ArgToBig5(const std::string& utf8, Prompts& prompts) {
    Big5Result r = Big5FromUtf8(utf8);
    if (r.ok) return std::move(r.text);
    prompts.ShowError(NotBig5Message(utf8, r));
    return std::nullopt;
}

}  // namespace songdisk::cli

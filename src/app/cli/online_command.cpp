// The online services from the command line: the start-up's server checks, the new-functions
// page and the cloud song book.
#include <optional>
#include <string>

#include "app/cli/cli.h"
#include "app/core/library.h"
#include "app/core/online_commands.h"
#include "app/core/startup.h"
#include "online/answers.h"
#include "online/curl_client.h"
#include "online/server_checks.h"
#include "platform/clock.h"
#include "text/codec.h"

namespace songdisk::cli {
namespace {

// A page as the window shows it, as text.
void PrintPage(const std::string& page) {
    // The server's page may hold any bytes: none of its control characters reach the terminal.
    const std::string text = WithoutControlCharacters(HtmlToText(PageUtf8(page)));
    // Splits the text on '\n' and prints each piece as its own line; a final newline ends the loop
    // without an extra empty line, while two newlines in a row print one empty line.
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t end = text.find('\n', start);
        PrintUtf8Line(text.substr(start, end - start));
        // When no newline is left, substr with npos - start took the rest of the text, so the loop
        // stops here.
        if (end == std::string::npos) break;
        start = end + 1;
    }
}

// The library of this run and an online session over libcurl with its deployment values.
struct OnlineRun {
    // Members are initialised in declaration order, clock before lib and client before online, so
    // the library gets a constructed clock and the session a created client; LoadOnlineConfig runs
    // only after all of them exist.
    OnlineRun(const Invocation& inv, Prompts& prompts)
        : lib(CommandLibrary(inv.library, {clock, prompts})) {
        LoadOnlineConfig(lib, online);
    }
    SystemClock clock;
    Library& lib;
    std::unique_ptr<NetClient> client = MakeCurlClient();
    OnlineSession online{*client};
};

}  // namespace

// Only the directory is checked; the library is not opened before the server checks run.
int CmdServerCheck(const Invocation& inv, ConsolePrompts& prompts) {
    if (!LibraryDirExists(inv, prompts)) return kFailed;
    OnlineRun run(inv, prompts);
    Library& lib = run.lib;
    OnlineSession& online = run.online;
    const bool reachable = ProbeServer(lib, online);
    PrintUtf8Line(std::string("reachable: ") + (reachable ? "yes" : "no"));

    bool messagePrinted = false;
    std::optional<std::string> updaterLine;
    ServerCheckHooks hooks;
    // Called by RunServerChecks with a server message page: prints its number and text, and
    // answers whether the message was read according to --read.
    hooks.showMessage = [&](const std::string& page) {
        PrintUtf8Line("message: " + std::to_string(online.currentMessage));
        messagePrinted = true;
        PrintPage(page);
        return inv.Flag("--read");
    };
    // No updater is started: its command line is kept and printed at the end, and true is returned
    // as if it had started.
    hooks.startUpdater = [&](const std::string& commandLine) {
        updaterLine = commandLine;
        return true;
    };
    const ServerCheckResult result = RunServerChecks(lib, online, hooks);
    // When the message hook was not called, the result's message number, or "none", is printed
    // instead.
    if (!messagePrinted)
        PrintUtf8Line("message: " + (result.message ? std::to_string(*result.message) : "none"));
    PrintUtf8Line("latest-version: " + VersionText(result.latestVersion));
    if (updaterLine) PrintUtf8Line(*updaterLine);
    return kDone;
}

int CmdWhatsNew(const Invocation& inv, ConsolePrompts& prompts) {
    if (!LibraryDirExists(inv, prompts)) return kFailed;
    OnlineRun run(inv, prompts);
    Library& lib = run.lib;
    OnlineSession& online = run.online;
    return ExitOfOutcome(ShowNewFunctions(lib, online, PrintPage));
}

int CmdCloud(const Invocation& inv, ConsolePrompts& prompts) {
    const std::string& action = inv.Arg("ACTION");
    // The action is checked before the library is created, so an unknown action fails as a usage
    // error with no file access.
    if (action != "upload" && action != "sync")
        throw UsageError("沒有 " + action + " 這個動作; 可為 upload 或 sync");
    OnlineRun run(inv, prompts);
    Library& lib = run.lib;
    if (!OpenForCommand(inv, prompts, lib)) return kFailed;
    // The probe's result is ignored; the probe is only made when the cloud song book is enabled in
    // the settings.
    if (lib.settings().cbookEnable) (void)ProbeServer(lib, run.online);
    return ExitOfOutcome(action == "upload" ? UploadCloudBookCommand(lib, run.online)
                                            : SyncCloudFavouritesCommand(lib, run.online));
}

}  // namespace songdisk::cli

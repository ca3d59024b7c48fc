// The online services as the program's commands: the start-up's probe and server checks, the
// message and new-functions pages, the updater, and the cloud song book (upload, the
// synchronisation of the favourite marks, its settings page).
//
// The network work of every command goes through the session's runner: the command-line
// program runs it in place, the desktop program away from its window, so that no network wait
// freezes it. The work touches nothing of the library; the rest runs where the command runs.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "app/core/outcome.h"
#include "online/net_client.h"
#include "online/online_config.h"

namespace songdisk {

class Library;

// Network work: true when it succeeded. Progress 0..100 may come from any thread.
using NetWork = std::function<bool(const TransferProgress& progress)>;
// Runs network work and returns its result once it ended.
using NetRunner = std::function<bool(const NetWork& work)>;

// What a run of the program keeps of the online services.
struct OnlineSession {
    explicit OnlineSession(NetClient& c) : client(c) {}
    NetClient& client;
    OnlineConfig config;
    bool serverReachable = false;  // decided once, by the start-up's probe
    int currentMessage = 0;        // the number of the message shown
    NetRunner runner;              // unset: in place, progress to the prompts
};

// Reads setting.ini's section "Online" of the library.
void LoadOnlineConfig(const Library& lib, OnlineSession& online);
// The start-up's probe: sets and returns serverReachable.
[[nodiscard]] bool ProbeServer(const Library& lib, OnlineSession& online);

struct ServerCheckHooks {
    // Shows the message window modally with the message page (as the check received it); true
    // when it was closed with "已讀過的訊息，不再出現" checked.
    std::function<bool(const std::string& page)> showMessage;
    // Starts the updater with its command line; true when it started (the program then ends).
    // Unset: StartUpdater.
    std::function<bool(const std::string& commandLine)> startUpdater;
};

struct ServerCheckResult {
    std::optional<int> message;  // the message number of a message answer
    bool messageShown = false;
    double latestVersion = 0;
    bool updaterStarted = false;  // the program ends now
};

// The start-up's message and version checks, when the probe found the server: the message
// window for a message not put away yet, then the update question. Silent on every failure but
// an updater that would not start.
ServerCheckResult RunServerChecks(const Library& lib, OnlineSession& online,
                                  const ServerCheckHooks& hooks);

// The page of one of the two page windows as the window loads it; after
// "您的電腦目前並非連網狀態，請連上網路後再試試！" nothing when the request failed.
std::optional<std::string> LoadServerPage(const Library& lib, OnlineSession& online,
                                          std::string_view path);
// "新增功能說明": the page is requested; when it comes, showWindow opens the window with it,
// otherwise the error is shown.
Outcome ShowNewFunctions(const Library& lib, OnlineSession& online,
                         const std::function<void(const std::string& page)>& showWindow);

// Starts "updater.exe 4.3 QJ03" from the program's directory. When it does not start the
// operator is told so and the program goes on.
[[nodiscard]] bool StartUpdater(const Library& lib);

// The cloud song book of the catalogue: every song, specially deleted ones too, in song book
// order.
std::string CloudBookOf(const Library& lib);
// Builds cbook.txt in the library directory and uploads it. False when the server was not
// reachable at start-up, there is no InstallationId, or the exchange failed.
[[nodiscard]] bool UploadCloudBook(Library& lib, OnlineSession& online);
// Downloads cbook.txt and stores its favourite marks in the catalogue, M53.txt and 3M3.txt.
[[nodiscard]] bool SyncCloudFavourites(Library& lib, OnlineSession& online);
// The favourite marks of a received cloud book stored as the synchronisation stores them.
// False when the catalogue could not be written (reported).
[[nodiscard]] bool ApplyCloudFavourites(Library& lib, std::string_view file);

// Uploads the cloud song book over a session of its own (libcurl): the deployment values read
// and the server probed first, as at start-up.
[[nodiscard]] bool UploadCloudBookOnce(Library& lib);

// "上傳雲端歌簿" and "從雲端歌簿同步最愛歌曲", with their wait window and messages; on success
// LastUpdate takes the catalogue file's time. CloudUploadCommand runs the same around the
// upload it is given.
Outcome CloudUploadCommand(Library& lib, const std::function<bool()>& upload);
Outcome UploadCloudBookCommand(Library& lib, OnlineSession& online);
Outcome SyncCloudFavouritesCommand(Library& lib, OnlineSession& online);

// The settings page "雲端歌簿".
struct CloudPage {
    bool enable = false;
    std::string password;  // Big5, as typed (at most 10 bytes)

    bool operator==(const CloudPage&) const = default;
};
inline constexpr std::size_t kCloudPasswordMax = 10;
// The page as it loads from setting.ini; CloudBookEnabled is set from Enable.
CloudPage LoadCloudPage(Library& lib);
// "套用": with the box checked an empty password is refused ("請輸入自訂密碼."); otherwise the
// settings are written and "啟用成功" shown. With the box not checked the password is emptied
// and the feature switched off.
Outcome ApplyCloudPage(Library& lib, CloudPage& page);

}  // namespace songdisk

// The questions the program asks the maker's web server at start-up: is it there, is there a
// message for the operator, which version is the latest. Each request goes to the primary
// server first and to the secondary when that fails; failures are silent.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "online/net_client.h"
#include "online/online_config.h"

namespace songdisk {

inline constexpr std::string_view kMessagePagePath = "/QJ_message/qj02se_message.php";
inline constexpr std::string_view kNewFunctionsPagePath = "/QJ_song_readme/qj03/qj_song_readme.htm";
inline constexpr double kProgramVersionNumber = 4.3;

std::string MessageTarget(std::string_view installationId);
std::string VersionTarget(std::string_view installationId);

// The reachability probe: a TCP connection to the primary server's HTTP port within the probe's
// time-out. False without a primary server.
[[nodiscard]] bool ProbeServer(NetClient& client, const OnlineConfig& config);

// A GET from the primary server, then from the secondary when the primary fails.
std::optional<std::string> GetWithFallback(NetClient& client, const OnlineConfig& config,
                                           std::string_view target);
// A page of the primary server; nothing when the request fails.
std::optional<std::string> GetPage(NetClient& client, const OnlineConfig& config,
                                   std::string_view path);

struct MessageCheck {
    std::optional<int> number;        // the answer's message number when it was a message answer
    bool show = false;                // newer than the last one put away, and its page came
    std::optional<std::string> page;  // that page, which the message window shows
};
// The message check: the message answer, and when it carries a number above the last message
// put away, the request of the message page.
MessageCheck CheckMessage(NetClient& client, const OnlineConfig& config);

// The version check: the latest version by the primary server's answer, or the secondary's
// when the primary's request fails or is not a number; 0 when neither gives one.
double CheckVersion(NetClient& client, const OnlineConfig& config);

// True when the latest version is newer than this program's.
[[nodiscard]] bool OffersUpdate(double latestVersion);

// The updater and the arguments it is started with.
inline constexpr std::string_view kUpdaterName = "updater.exe";
inline constexpr std::array<std::string_view, 2> kUpdaterArguments = {"4.3", "QJ03"};
// The updater's command line: "updater.exe 4.3 QJ03".
std::string UpdaterCommandLine();

}  // namespace songdisk

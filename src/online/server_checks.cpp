/*
 * Asks the web servers at start-up whether they are reachable, what message awaits the operator
 * and which version is latest, and builds the updater's command line. GetWithFallback and
 * CheckVersion try the primary and then the secondary, while ProbeServer and GetPage use the
 * primary alone. CheckMessage fetches the message page only for a number above the stored one.
 */
#include "online/server_checks.h"

#include "online/answers.h"

namespace songdisk {

std::string MessageTarget(std::string_view installationId) {
    // The id is appended as given; HttpUrl escapes its bytes outside printable ASCII when the URL
    // is built.
    return "/song2.php?action=getmessage&serial=" + std::string(installationId);
}

std::string VersionTarget(std::string_view installationId) {
    return "/song2.php?action=getcurrentversion&serial=" + std::string(installationId);
}

bool ProbeServer(NetClient& client, const OnlineConfig& config) {
    return config.primary && client.Probe(*config.primary, config.probeTimeoutMs);
}

std::optional<std::string> GetWithFallback(NetClient& client, const OnlineConfig& config,
                                           std::string_view target) {
    if (config.primary)
        if (auto body = client.Get(*config.primary, target, config.httpTimeoutMs)) return body;
    if (config.secondary) return client.Get(*config.secondary, target, config.httpTimeoutMs);
    return std::nullopt;
}

std::optional<std::string> GetPage(NetClient& client, const OnlineConfig& config,
                                   std::string_view path) {
    if (!config.primary) return std::nullopt;
    return client.Get(*config.primary, path, config.httpTimeoutMs);
}

MessageCheck CheckMessage(NetClient& client, const OnlineConfig& config) {
    MessageCheck check;
    const std::string answer =
        GetWithFallback(client, config, MessageTarget(config.installationId)).value_or("");
    check.number = MessageNumber(answer);
    // Example: with -1 stored, an answer of 5 fetches the page. With 5 stored, the same answer
    // fetches nothing and show stays false.
    if (check.number && config.lastMessageNumber < *check.number) {
        check.page = GetPage(client, config, kMessagePagePath);
        check.show = check.page.has_value();
    }
    return check;
}

double CheckVersion(NetClient& client, const OnlineConfig& config) {
    const std::string target = VersionTarget(config.installationId);
    if (config.primary)
        if (const auto body = client.Get(*config.primary, target, config.httpTimeoutMs))
            if (const auto version = ParseVersion(*body)) return *version;
    // Unlike GetWithFallback, the secondary is also asked when the primary's body is one
    // ParseVersion rejects.
    if (config.secondary)
        if (const auto body = client.Get(*config.secondary, target, config.httpTimeoutMs))
            if (const auto version = ParseVersion(*body)) return *version;
    // 0 is below the program's version, so OffersUpdate gives false when no version came.
    return 0;
}

bool OffersUpdate(double latestVersion) {
    return latestVersion > kProgramVersionNumber;
}

std::string UpdaterCommandLine() {
    std::string line(kUpdaterName);
    // The arguments are joined with single spaces and no quoting.
    for (std::string_view argument : kUpdaterArguments) line.append(" ").append(argument);
    return line;
}

}  // namespace songdisk

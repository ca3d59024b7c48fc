/*
 * Parses the Online section of setting.ini into an OnlineConfig and writes back the last message
 * number. Host entries go through ParseHostPort, which takes a plain host name or a bracketed IPv6
 * address, each with an optional port. An entry that fails leaves only that server unset, not the
 * whole load. Time-outs and size bounds are not read from the file and keep their defaults.
 */
#include "online/online_config.h"

#include <algorithm>
#include <charconv>

#include "catalogue/settings.h"
#include "platform/files.h"
#include "text/big5.h"

namespace songdisk {
namespace {

bool HostChar(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' ||
           c == '-' || c == '_';
}

}  // namespace

std::optional<HostPort> ParseHostPort(std::string_view text, int defaultPort) {
    HostPort hp;
    hp.port = defaultPort;
    std::string_view portText;
    if (!text.empty() && text.front() == '[') {
        const std::size_t close = text.find(']');
        if (close == std::string_view::npos) return std::nullopt;
        // Example: "[::1]:8080" gives "::1" here, which must hold only hex digits, ':' and '.',
        // and then port 8080.
        hp.host = std::string(text.substr(1, close - 1));
        if (hp.host.empty() || !std::all_of(hp.host.begin(), hp.host.end(), [](char c) {
                return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F') ||
                       c == ':' || c == '.';
            }))
            return std::nullopt;
        const std::string_view rest = text.substr(close + 1);
        if (!rest.empty()) {
            if (rest.front() != ':') return std::nullopt;
            portText = rest.substr(1);
            if (portText.empty()) return std::nullopt;
        }
        // The brackets go back on so the host can stand directly before ":port" in a URL.
        hp.host = "[" + hp.host + "]";
    } else {
        const std::size_t colon = text.find(':');
        // The split is at the first colon, so "a:b:c" leaves port text "b:c", which fails below;
        // an unbracketed IPv6 address is refused this way.
        hp.host = std::string(text.substr(0, colon));
        if (colon != std::string_view::npos) {
            portText = text.substr(colon + 1);
            if (portText.empty()) return std::nullopt;
        }
        if (hp.host.empty() || !std::all_of(hp.host.begin(), hp.host.end(), HostChar))
            return std::nullopt;
    }
    if (!portText.empty()) {
        int port = 0;
        const auto [end, ec] =
            std::from_chars(portText.data(), portText.data() + portText.size(), port);
        // The whole port text must be digits within 1..65535, so "0", "70000" and "80x" all give
        // nothing.
        if (ec != std::errc() || end != portText.data() + portText.size() || port < 1 ||
            port > 65535)
            return std::nullopt;
        hp.port = port;
    }
    return hp;
}

OnlineConfig ParseOnlineConfig(std::string_view iniText) {
    const IniText ini(iniText);
    OnlineConfig config;
    auto value = [&](std::string_view key) {
        return ini.Value(kOnlineSection, key).value_or(std::string());
    };
    // A missing key reads as empty, which ParseHostPort refuses, so that server stays unset.
    config.primary = ParseHostPort(value("Primary"), 80);
    config.secondary = ParseHostPort(value("Secondary"), 80);
    config.ftp = ParseHostPort(value("FtpHost"), 21);
    config.ftpUser = value("FtpUser");
    config.ftpPassword = value("FtpPassword");
    config.installationId = value("InstallationId");
    long long number = -1;
    // lastMessageNumber stays -1 unless the value parses and fits an int; "3000000000" leaves it
    // at -1.
    if (ParseInteger(value("LastMessageNumber"), number) && number >= -2147483647LL - 1 &&
        number <= 2147483647LL)
        config.lastMessageNumber = static_cast<int>(number);
    return config;
}

OnlineConfig LoadOnlineConfig(const std::filesystem::path& iniPath) {
    return ParseOnlineConfig(ReadFile(iniPath).value_or(std::string()));
}

bool StoreLastMessageNumber(const std::filesystem::path& iniPath, int number) {
    return WriteSetting(iniPath, kOnlineSection, "LastMessageNumber", std::to_string(number));
}

}  // namespace songdisk

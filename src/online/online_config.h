// Where the online services go: setting.ini's section "Online", which the program reads and
// never requires. Without a primary server the server counts as not reachable and nothing is
// sent.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace songdisk {

inline constexpr std::string_view kOnlineSection = "Online";

struct HostPort {
    std::string host;
    int port = 0;
    bool operator==(const HostPort&) const = default;
};

// "host" or "host:port" ("[::1]:8080" for an IPv6 address). Nothing for an empty text, a bad
// port or a host holding characters no host name has.
std::optional<HostPort> ParseHostPort(std::string_view text, int defaultPort);

struct OnlineConfig {
    std::optional<HostPort> primary;    // the web server probed and asked first
    std::optional<HostPort> secondary;  // asked when the primary fails
    std::optional<HostPort> ftp;        // the cloud song book's FTP server
    std::string ftpUser;
    std::string ftpPassword;
    std::string installationId;  // names the installation's account (Big5 as stored)
    int lastMessageNumber = -1;  // the last message the operator asked not to see again

    // Time-outs of the clients, in milliseconds.
    int probeTimeoutMs = 3000;
    int httpTimeoutMs = 10000;
    int ftpTimeoutMs = 10000;
    // Bounds of one FTP transfer: its whole time, and the size of a file sent or received (a
    // whole library's song book is under 10 MB).
    int ftpTransferTimeoutMs = 60000;
    std::uint64_t ftpMaxBytes = 32u * 1024 * 1024;
};

OnlineConfig ParseOnlineConfig(std::string_view iniText);
// The values of the INI file; a missing or unreadable file gives an empty configuration.
OnlineConfig LoadOnlineConfig(const std::filesystem::path& iniPath);
// Keeps LastMessageNumber; false, with the file unchanged, when it cannot be written.
[[nodiscard]] bool StoreLastMessageNumber(const std::filesystem::path& iniPath, int number);

}  // namespace songdisk

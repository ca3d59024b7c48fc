// The network as the online services see it: a reachability probe, HTTP GET and an FTP session.
// The program's client is libcurl's (curl_client.h); every call ends within its time-out.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "online/online_config.h"

namespace songdisk {

// Progress of a transfer, 0..100; may be called from the thread the transfer runs on.
using TransferProgress = std::function<void(int percent)>;

struct FtpEndpoint {
    HostPort server;
    std::string user;
    std::string password;
    int timeoutMs = 10000;  // connecting, each answer of the server, and a transfer that stalls
    int transferTimeoutMs = 60000;               // the whole of one request, transfer included
    std::uint64_t maxBytes = 32u * 1024 * 1024;  // the largest file sent or received
};

// One FTP account, in active mode (the server connects back for every transfer).
class FtpSession {
public:
    virtual ~FtpSession() = default;
    // Connects and logs in. False when the server cannot be reached or refuses the login.
    [[nodiscard]] virtual bool Connect() = 0;
    // STOR of a local file under a remote name. True when the server took the whole file; a
    // file larger than maxBytes is not sent.
    [[nodiscard]] virtual bool Upload(const std::filesystem::path& local, std::string_view remote,
                                      const TransferProgress& progress) = 0;
    // RETR of a remote file into a local file, which is replaced only by a whole transfer.
    // The bytes go to a temporary file as they come; more than maxBytes end the transfer.
    [[nodiscard]] virtual bool Download(std::string_view remote, const std::filesystem::path& local,
                                        const TransferProgress& progress) = 0;
    // A raw command line; true when the server accepted it.
    [[nodiscard]] virtual bool Command(std::string_view line) = 0;
    virtual void Disconnect() = 0;
};

class NetClient {
public:
    virtual ~NetClient() = default;
    // True when a TCP connection to the server's port could be made within the time-out.
    [[nodiscard]] virtual bool Probe(const HostPort& server, int timeoutMs) = 0;
    // The body of a GET of the target ("/path?query"); nothing on any failure (no connection,
    // time-out, an HTTP error status).
    virtual std::optional<std::string> Get(const HostPort& server, std::string_view target,
                                           int timeoutMs) = 0;
    virtual std::unique_ptr<FtpSession> Ftp(const FtpEndpoint& endpoint) = 0;
};

// "http://host:port/path": the URL of a target on a server.
std::string HttpUrl(const HostPort& server, std::string_view target);

}  // namespace songdisk

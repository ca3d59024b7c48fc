// The servers of the online tests, run by the tests themselves: each a child process of
// /usr/bin/python3 on 127.0.0.1 and a free port, killed when the object goes.
#pragma once

#include <sys/types.h>

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "online/online_config.h"

namespace songdisk::test {

class ServerProcess {
public:
    // Starts tests/online/test_servers.py with the arguments; port() is 0 when it did not come up.
    explicit ServerProcess(const std::vector<std::string>& args);
    ~ServerProcess();
    ServerProcess(const ServerProcess&) = delete;
    ServerProcess& operator=(const ServerProcess&) = delete;

    int port() const { return port_; }
    HostPort address() const { return {"127.0.0.1", port_}; }
    // Kills the server now; its port then refuses connections.
    void Stop();

private:
    pid_t pid_ = -1;
    int port_ = 0;
};

// An answer of the HTTP test server.
struct Route {
    std::string body;  // bytes
    int status = 200;
    double delay = 0;  // seconds before the answer
};

// The HTTP test server with its routes, changeable between requests.
class HttpTestServer {
public:
    explicit HttpTestServer(const std::filesystem::path& dir);
    void Set(const std::string& target, const Route& route);
    // Every request target it received, in order.
    std::vector<std::string> Requests() const;
    HostPort address() const { return process_->address(); }
    int port() const { return process_->port(); }
    void Stop() { process_->Stop(); }

private:
    void Write() const;
    std::filesystem::path routesFile_;
    std::map<std::string, Route> routes_;
    std::unique_ptr<ServerProcess> process_;
};

// The FTP test server working in dir: mode "ok", "refuse" or "stall".
class FtpTestServer {
public:
    FtpTestServer(const std::filesystem::path& dir, const std::string& mode);
    HostPort address() const { return process_.address(); }
    int port() const { return process_.port(); }

private:
    ServerProcess process_;
};

inline constexpr const char* kFtpUser = "user";
inline constexpr const char* kFtpPassword = "12345";

}  // namespace songdisk::test

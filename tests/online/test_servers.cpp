/*
 * Runs the online tests' Python script as a child process, with its standard output piped back,
 * and takes the port it prints on its first line. HttpTestServer keeps its routes in a map and
 * writes them as a JSON file whose path is the script's argument, once before the process starts
 * and again after every Set. It reads the received requests back from a log next to that file.
 * FtpTestServer only passes its directory and mode. Stop or the destructor kills the process and
 * reaps it.
 */
#include "online/test_servers.h"

#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <sstream>

// Passed to posix_spawn so the server runs with the test's environment.
extern char** environ;

namespace songdisk::test {
namespace {

const char* kPython = "/usr/bin/python3";

std::string Script() {
    return std::string(SONGDISK_DATA_DIR) + "/../tests/online/test_servers.py";
}

// Bodies may hold any bytes, including Big5 and NUL, so they go into the JSON as two lowercase hex
// digits per byte, high half first; the body "ok" becomes 6f6b.
std::string Hex(const std::string& bytes) {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string out;
    for (unsigned char c : bytes) {
        out += kDigits[c >> 4];
        out += kDigits[c & 0x0F];
    }
    return out;
}

// Escapes only the double quote and the backslash.
std::string JsonString(const std::string& ascii) {
    std::string out = "\"";
    for (char c : ascii) {
        if (c == '"' || c == '\\') out += '\\';
        out += c;
    }
    return out + "\"";
}

}  // namespace

ServerProcess::ServerProcess(const std::vector<std::string>& args) {
    int fds[2];
    // If the pipe cannot be made, the object keeps pid -1 and port 0.
    if (pipe(fds) != 0) return;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    posix_spawn_file_actions_addclose(&actions, fds[1]);
    std::vector<std::string> all = {kPython, Script()};
    all.insert(all.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& a : all) argv.push_back(a.data());
    argv.push_back(nullptr);
    if (posix_spawn(&pid_, kPython, &actions, nullptr, argv.data(), environ) != 0) pid_ = -1;
    posix_spawn_file_actions_destroy(&actions);
    // The parent closes its write end so that read returns end of file once the child exits,
    // instead of waiting until poll times out.
    close(fds[1]);
    // The first line is the port; a server that does not come up within 20 s is a failure.
    std::string line;
    pollfd p{fds[0], POLLIN, 0};
    while (pid_ > 0 && line.find('\n') == std::string::npos && poll(&p, 1, 20000) > 0) {
        char buffer[64];
        const ssize_t n = read(fds[0], buffer, sizeof buffer);
        if (n <= 0) break;
        line.append(buffer, static_cast<std::size_t>(n));
    }
    close(fds[0]);
    try {
        // stoi reads the leading digits and stops at the newline. Empty or non-numeric output
        // throws, which leaves port 0.
        port_ = std::stoi(line);
    } catch (...) {
        port_ = 0;
    }
}

ServerProcess::~ServerProcess() {
    Stop();
}

void ServerProcess::Stop() {
    if (pid_ <= 0) return;
    // waitpid reaps the killed child, and setting pid to -1 makes a later Stop or the destructor
    // do nothing.
    kill(pid_, SIGKILL);
    int status = 0;
    waitpid(pid_, &status, 0);
    pid_ = -1;
}

HttpTestServer::HttpTestServer(const std::filesystem::path& dir)
    : routesFile_(dir / "routes.json") {
    // Writes the file, empty if no routes are set yet, so it exists before the script starts.
    Write();
    process_ =
        std::make_unique<ServerProcess>(std::vector<std::string>{"http", routesFile_.string()});
}

void HttpTestServer::Set(const std::string& target, const Route& route) {
    // Replaces any earlier route for the same target, then rewrites the whole file.
    routes_[target] = route;
    Write();
}

void HttpTestServer::Write() const {
    std::ostringstream json;
    json << "{";
    bool first = true;
    for (const auto& [target, route] : routes_) {
        json << (first ? "" : ",") << JsonString(target) << ": {\"hex\": \"" << Hex(route.body)
             << "\", \"status\": " << route.status << ", \"delay\": " << route.delay << "}";
        first = false;
    }
    json << "}";
    // Replaced whole, so a request never reads half a file.
    const auto temp = routesFile_.string() + ".new";
    std::ofstream(temp, std::ios::binary) << json.str();
    std::filesystem::rename(temp, routesFile_);
}

std::vector<std::string> HttpTestServer::Requests() const {
    std::vector<std::string> lines;
    // A missing log gives an empty list.
    std::ifstream in(routesFile_.string() + ".log");
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

FtpTestServer::FtpTestServer(const std::filesystem::path& dir, const std::string& mode)
    : process_({"ftp", dir.string(), mode}) {}

}  // namespace songdisk::test

/*
 * Finds the running program's directory and starts other programs without waiting for them.
 */
#include "platform/process.h"

#include <spawn.h>
#include <unistd.h>

#include <system_error>

extern char** environ;

namespace songdisk {

std::filesystem::path ProgramDirectory() {
    std::error_code ec;
    // The /proc/self/exe link names the program's file. When it cannot be read, the current
    // directory is used instead, or an empty path if that fails too.
    const auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec) return std::filesystem::current_path(ec);
    return exe.parent_path();
}

bool StartDetached(const std::filesystem::path& program, const std::vector<std::string>& args) {
    if (access(program.c_str(), X_OK) != 0) return false;
    std::vector<std::string> argStore;
    argStore.push_back(program.string());
    argStore.insert(argStore.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& a : argStore) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawnattr_t attr;
    if (posix_spawnattr_init(&attr) != 0) return false;
    // POSIX_SPAWN_SETSID starts the child in a new session. Its pid is never waited on, and only
    // whether the spawn itself succeeded is returned.
    posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSID);
    pid_t pid = 0;
    const int rc = posix_spawn(&pid, program.c_str(), nullptr, &attr, argv.data(), environ);
    posix_spawnattr_destroy(&attr);
    return rc == 0;
}

}  // namespace songdisk

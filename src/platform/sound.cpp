#include "platform/sound.h"

#include <spawn.h>
#include <sys/wait.h>

#include <csignal>

#include "platform/files.h"

extern char** environ;

namespace songdisk {

void SystemSoundPlayer::PlayAsync(const std::string& path) {
    const auto file = PathFromBig5(path);
    if (!file || !FileExists(*file)) return;
    static const char* kPlayer = "/usr/bin/aplay";
    if (!FileExists(kPlayer)) return;
    // Children that end are reaped by the system: the program never waits for a sound.
    std::signal(SIGCHLD, SIG_IGN);
    const std::string f = file->string();
    char* argv[] = {const_cast<char*>(kPlayer), const_cast<char*>("-q"),
                    const_cast<char*>(f.c_str()), nullptr};
    pid_t pid = 0;
    posix_spawn(&pid, kPlayer, nullptr, nullptr, argv, environ);
}

}  // namespace songdisk

// Playing a wave file without waiting for it.
#pragma once

#include <string>
#include <vector>

namespace songdisk {

class SoundPlayer {
public:
    virtual ~SoundPlayer() = default;
    // Starts playing the file and returns at once; a file that does not exist is skipped.
    // The path is the program's own (Big5) text.
    virtual void PlayAsync(const std::string& path) = 0;
};

// Plays through the system's sound player (aplay) when the file and the player exist.
class SystemSoundPlayer final : public SoundPlayer {
public:
    void PlayAsync(const std::string& path) override;
};

// For tests: remembers what it was asked to play.
class RecordingSoundPlayer final : public SoundPlayer {
public:
    void PlayAsync(const std::string& path) override { played.push_back(path); }
    std::vector<std::string> played;
};

}  // namespace songdisk

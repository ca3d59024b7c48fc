// The preview player: libmpv playing a song's media file in the top right panel, with the
// balance of the three buttons (left only, centred, right only).
#pragma once

#include <QObject>
#include <cstdint>
#include <filesystem>
#include <string>

struct mpv_handle;

namespace songdisk::gui {

class PreviewPlayer final : public QObject {
    Q_OBJECT
public:
    struct Options {
        std::int64_t window = 0;  // native window to draw in; 0 for no video
        std::string audioOutput;  // mpv's ao; empty for the system's default
        std::string audioFile;    // with ao "pcm": the WAVE file written
    };
    explicit PreviewPlayer(const Options& options, QObject* parent = nullptr);
    ~PreviewPlayer() override;
    PreviewPlayer(const PreviewPlayer&) = delete;
    PreviewPlayer& operator=(const PreviewPlayer&) = delete;

    // False when libmpv could not be started; nothing plays then.
    bool ok() const { return mpv_ != nullptr; }
    // Plays a file from its start, centred.
    void PlayFile(const std::filesystem::path& file);
    // -100 left only, 0 centred, 100 right only; lasts until the next file.
    void SetBalance(int balance);
    int balance() const { return balance_; }
    // Lets go of the file, so that it can be renamed, moved or deleted.
    void Release();
    // The file given last (empty after Release).
    const std::filesystem::path& file() const { return file_; }
    // Waits for the file being played to end; false when it did not end in time or could not
    // be played. For tests and tools that run without an event loop.
    [[nodiscard]] bool WaitForEnd(double seconds);

private:
    void DrainEvents();

    mpv_handle* mpv_ = nullptr;
    int balance_ = 0;
    std::filesystem::path file_;
};

// The audio filter that gives a balance: the other channel scaled down, to silence at +-100.
std::string BalanceFilter(int balance);

}  // namespace songdisk::gui

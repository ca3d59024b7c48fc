/*
 * Wraps one libmpv handle that plays a song's media file, either drawn into a native window or as
 * sound only. When creating or initializing libmpv fails, mpv_ stays null: ok() is false and every
 * other method does nothing beyond recording its argument. libmpv's wakeup callback posts
 * DrainEvents to the object's thread, which empties the event queue. Balance is applied as an "af"
 * pan filter built by BalanceFilter, and PlayFile centres it again before loading each file.
 */
#include "app/gui/preview_player.h"

#include <mpv/client.h>

#include <QMetaObject>
#include <algorithm>
#include <chrono>
#include <cstdio>

namespace songdisk::gui {
namespace {

// Writes a percentage as a gain with two decimals, so 75 becomes "0.75" and 100 becomes "1.00".
std::string Gain(int percent) {
    char text[16];
    std::snprintf(text, sizeof text, "%d.%02d", percent / 100, percent % 100);
    return text;
}

}  // namespace

// Positive values scale the left channel down and negative values the right. For balance 30 this
// gives left 70 and right 100, so the pan reads c0=0.70*c0|c1=1.00*c1; at 100 the left gain is
// 0.00. A balance of 0 yields an empty string, which clears the "af" filter chain.
std::string BalanceFilter(int balance) {
    balance = std::clamp(balance, -100, 100);
    if (balance == 0) return {};
    const int left = balance > 0 ? 100 - balance : 100;
    const int right = balance < 0 ? 100 + balance : 100;
    // Mono sources are made stereo first, so both channels exist to be weighed.
    return "lavfi=[aformat=channel_layouts=stereo,pan=stereo|c0=" + Gain(left) +
           "*c0|c1=" + Gain(right) + "*c1]";
}

PreviewPlayer::PreviewPlayer(const Options& options, QObject* parent) : QObject(parent) {
    mpv_handle* mpv = mpv_create();
    if (!mpv) return;
    // The program's own settings only: no user configuration, keys or on-screen controls.
    mpv_set_option_string(mpv, "config", "no");
    mpv_set_option_string(mpv, "terminal", "no");
    mpv_set_option_string(mpv, "input-default-bindings", "no");
    mpv_set_option_string(mpv, "input-vo-keyboard", "no");
    mpv_set_option_string(mpv, "osc", "no");
    // With idle set, the player stays alive with no file loaded, so it survives the stop sent by
    // Release.
    mpv_set_option_string(mpv, "idle", "yes");
    mpv_set_option_string(mpv, "audio-channels", "stereo");
    if (options.window != 0) {
        // libmpv reads the wid option as a 64-bit integer through a pointer, which is why a local
        // copy is passed.
        std::int64_t wid = options.window;
        mpv_set_option(mpv, "wid", MPV_FORMAT_INT64, &wid);
        // Only outputs that draw into the panel's window: without OpenGL, libmpv would fall
        // back to outputs (sdl, ...) that open a window of their own. None working: sound alone.
        mpv_set_option_string(mpv, "vo", "gpu,xv,x11");
        mpv_set_option_string(mpv, "force-window", "no");
    } else {
        mpv_set_option_string(mpv, "vo", "null");
        mpv_set_option_string(mpv, "vid", "no");
    }
    if (!options.audioOutput.empty()) mpv_set_option_string(mpv, "ao", options.audioOutput.c_str());
    // Writes the sound to the given file as a WAVE file with 16-bit samples instead of playing it.
    if (!options.audioFile.empty()) {
        mpv_set_option_string(mpv, "ao-pcm-file", options.audioFile.c_str());
        mpv_set_option_string(mpv, "ao-pcm-waveheader", "yes");
        mpv_set_option_string(mpv, "audio-format", "s16");
    }
    // On failure the handle is destroyed here, and mpv_ stays null.
    if (mpv_initialize(mpv) < 0) {
        mpv_terminate_destroy(mpv);
        return;
    }
    mpv_ = mpv;
    // Events are taken on the window's thread when the player says there are some.
    mpv_set_wakeup_callback(
        mpv_,
        [](void* self) {
            QMetaObject::invokeMethod(
                static_cast<PreviewPlayer*>(self),
                [p = static_cast<PreviewPlayer*>(self)] { p->DrainEvents(); },
                Qt::QueuedConnection);
        },
        this);
}

PreviewPlayer::~PreviewPlayer() {
    if (mpv_) {
        // The callback is removed first, so no new post can name this object while it is being
        // destroyed.
        mpv_set_wakeup_callback(mpv_, nullptr, nullptr);
        mpv_terminate_destroy(mpv_);
    }
}

void PreviewPlayer::DrainEvents() {
    if (!mpv_) return;
    // A timeout of 0 returns at once; the events are read and dropped until the queue is empty.
    while (mpv_wait_event(mpv_, 0)->event_id != MPV_EVENT_NONE) {
    }
}

void PreviewPlayer::SetBalance(int balance) {
    // The value is kept even without a player, so balance() still reports it.
    balance_ = std::clamp(balance, -100, 100);
    if (!mpv_) return;
    const std::string filter = BalanceFilter(balance_);
    mpv_set_property_string(mpv_, "af", filter.c_str());
}

void PreviewPlayer::PlayFile(const std::filesystem::path& file) {
    // Resetting the balance here is what limits a balance to a single file.
    SetBalance(0);
    file_ = file;
    if (!mpv_) return;
    const std::string path = file.string();
    // "replace" stops the current file; mpv_command expects a null-terminated argument array.
    const char* command[] = {"loadfile", path.c_str(), "replace", nullptr};
    mpv_command(mpv_, command);
}

void PreviewPlayer::Release() {
    file_.clear();
    if (!mpv_) return;
    // "stop" unloads the file so that it is no longer held open; the idle option keeps the player
    // running afterwards.
    const char* command[] = {"stop", nullptr};
    mpv_command(mpv_, command);
}

// Waits up to 0.5 s per event, so it can run past the deadline by that much. An END_FILE seen
// before any START_FILE is ignored, since it belongs to the file that was replaced, and only a
// natural end of file (EOF) counts as success.
bool PreviewPlayer::WaitForEnd(double seconds) {
    if (!mpv_) return false;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    bool started = false;
    while (std::chrono::steady_clock::now() < deadline) {
        const mpv_event* event = mpv_wait_event(mpv_, 0.5);
        if (event->event_id == MPV_EVENT_START_FILE) started = true;
        if (event->event_id == MPV_EVENT_END_FILE && started) {
            const auto* end = static_cast<const mpv_event_end_file*>(event->data);
            return end->reason == MPV_END_FILE_REASON_EOF;
        }
    }
    return false;
}

}  // namespace songdisk::gui

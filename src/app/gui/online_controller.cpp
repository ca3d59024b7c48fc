/*
 * Connects the desktop window to the online session and its commands. The constructor builds the
 * session on the given network client, or on a libcurl one, and sets the session's runner to
 * RunAway. RunAway runs each piece of network work on a worker thread while a local event loop
 * keeps the window painting. Probe loads the Online settings into the session before probing the
 * server. ServerChecks can end the process through terminate_ once the updater has started.
 */
#include "app/gui/online_controller.h"

#include <QEventLoop>
#include <QMetaObject>
#include <cstdio>
#include <cstdlib>
#include <thread>

#include "app/core/library.h"
#include "app/gui/server_page_window.h"
#include "online/curl_client.h"
#include "online/server_checks.h"
#include "platform/prompts.h"

namespace songdisk::gui {

OnlineController::OnlineController(Library& lib, QWidget* window, std::unique_ptr<NetClient> client)
    : QObject(window),
      lib_(lib),
      window_(window),
      client_(client ? std::move(client) : MakeCurlClient()) {
    // The session holds a reference to *client_; client_ is declared before online_, so it is
    // built first and destroyed last.
    online_ = std::make_unique<OnlineSession>(*client_);
    online_->runner = [this](const NetWork& work) { return RunAway(work); };
    // _Exit skips destructors and atexit handlers, so stdout and stderr are flushed by hand first,
    // or buffered output would be lost.
    terminate_ = [] {
        std::fflush(stdout);
        std::fflush(stderr);
        std::_Exit(0);
    };
}

OnlineController::~OnlineController() = default;

// Disables the window only for the duration of the work and re-enables it only when it had been
// enabled before. The worker posts its progress steps and then loop.quit as queued calls, so the
// quit reaches the loop even when the work ends before exec starts. The locals captured by
// reference stay valid because the thread is joined before returning.
bool OnlineController::RunAway(const NetWork& work) {
    // The window keeps painting but takes no input while the work runs.
    const bool wasEnabled = window_ && window_->isEnabled();
    if (window_) window_->setEnabled(false);
    QEventLoop loop;
    bool result = false;
    Prompts& prompts = lib_.prompts();
    std::thread worker([&] {
        result = work([this, &prompts](int percent) {
            QMetaObject::invokeMethod(
                this, [&prompts, percent] { prompts.SetProgress(percent); }, Qt::QueuedConnection);
        });
        QMetaObject::invokeMethod(&loop, &QEventLoop::quit, Qt::QueuedConnection);
    });
    loop.exec(QEventLoop::ExcludeUserInputEvents);
    worker.join();
    if (window_ && wasEnabled) window_->setEnabled(true);
    return result;
}

void OnlineController::Probe() {
    LoadOnlineConfig(lib_, *online_);
    (void)ProbeServer(lib_, *online_);
}

void OnlineController::ServerChecks() {
    ServerCheckHooks hooks;
    // Runs as a modal window inside this call, so the captured page stays valid; the result
    // reports whether the message was marked as read.
    hooks.showMessage = [this](const std::string& page) {
        ServerPageWindow window(
            ServerPageWindow::Kind::Message, [&page] { return std::optional<std::string>(page); },
            window_);
        window.exec();
        return window.markedRead();
    };
    // Only a hook that has been set replaces the default that ServerCheckHooks already holds.
    if (startUpdater_) hooks.startUpdater = startUpdater_;
    if (RunServerChecks(lib_, *online_, hooks).updaterStarted && terminate_) terminate_();
}

void OnlineController::NewFunctions() {
    (void)ShowNewFunctions(lib_, *online_, [this](const std::string& page) {
        ServerPageWindow window(
            ServerPageWindow::Kind::NewFunctions,
            [&page] { return std::optional<std::string>(page); }, window_);
        window.exec();
    });
}

void OnlineController::UploadCloudBook() {
    (void)UploadCloudBookCommand(lib_, *online_);
}

void OnlineController::SyncCloudFavourites() {
    (void)SyncCloudFavouritesCommand(lib_, *online_);
}

ShutdownActions OnlineController::shutdownActions() {
    ShutdownActions actions;
    // The action calls back into this controller's session, so it is usable only while the
    // controller lives.
    actions.uploadCloudBook = [this] { return songdisk::UploadCloudBook(lib_, *online_); };
    return actions;
}

}  // namespace songdisk::gui

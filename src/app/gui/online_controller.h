// The online services of the desktop program: the start-up's probe and server checks, the menu
// commands "新增功能說明", "上傳雲端歌簿" and "從雲端歌簿同步最愛歌曲", and the cloud upload of
// the closing question. Every network wait runs on a worker thread while the window goes on
// painting; the window takes no input until the work has ended.
#pragma once

#include <QObject>
#include <QPointer>
#include <QWidget>
#include <functional>
#include <memory>

#include "app/core/online_commands.h"
#include "app/core/shutdown.h"

namespace songdisk {
class Library;
}

namespace songdisk::gui {

class OnlineController final : public QObject {
public:
    // client: nullptr for the program's own (libcurl).
    OnlineController(Library& lib, QWidget* window, std::unique_ptr<NetClient> client = nullptr);
    ~OnlineController() override;

    OnlineSession& session() { return *online_; }
    // How the program ends after the updater started; the default ends the process.
    void SetTerminate(std::function<void()> terminate) { terminate_ = std::move(terminate); }
    // How the updater is started; the default starts updater.exe of the program's directory.
    void SetUpdaterStart(std::function<bool(const std::string&)> start) {
        startUpdater_ = std::move(start);
    }

    // Start-up: reads the Online settings and probes the server.
    void Probe();
    // Start-up: the message and version checks; ends the program when the updater started.
    void ServerChecks();
    // The menu commands.
    void NewFunctions();
    void UploadCloudBook();
    void SyncCloudFavourites();
    // The closing questions' upload.
    ShutdownActions shutdownActions();

private:
    [[nodiscard]] bool RunAway(const NetWork& work);

    Library& lib_;
    QPointer<QWidget> window_;
    std::unique_ptr<NetClient> client_;
    std::unique_ptr<OnlineSession> online_;
    std::function<void()> terminate_;
    std::function<bool(const std::string&)> startUpdater_;
};

}  // namespace songdisk::gui

// The prompts of the desktop program: message boxes, the sky-blue question box, the wait
// window and the main window's progress bar. A long command may run off the window's thread
// (RunInBackground): its prompts are then shown by the window's thread, which keeps painting
// meanwhile, with the command's progress and a stop button in the wait window.
#pragma once

#include <QMessageBox>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QWidget>
#include <atomic>
#include <functional>

#include "platform/prompts.h"

namespace songdisk::gui {

// A small frameless window centred on the screen, slightly transparent, with one line of text;
// while a command runs in the background, also its progress and, where stopping is safe, a
// stop button.
class WaitWindow final : public QWidget {
public:
    explicit WaitWindow(const QString& text);

    // The progress bar and (when stop is set) the stop button of a command in the background.
    void AddProgress(const std::function<void()>& stop);
    QProgressBar* progress() const { return progress_; }
    // The command's progress; until the first step the bar only shows that it is busy.
    void SetValue(int percent);
    QPushButton* stopButton() const { return stop_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString text_;
    QProgressBar* progress_ = nullptr;
    QPushButton* stop_ = nullptr;
};

class QtPrompts final : public Prompts {
public:
    // The window that owns the boxes, and the progress bar of long commands.
    void SetWindow(QWidget* window, QProgressBar* progress);

    void ShowError(const std::string& text) override;
    void ShowWarning(const std::string& text) override;
    void ShowInfo(const std::string& text) override;
    void ShowFileDone(const std::string& text, const std::filesystem::path& file) override;
    [[nodiscard]] bool AskYesNo(const std::string& text) override;
    void ShowWaitWindow(const std::string& text) override;
    void CloseWaitWindow() override;
    std::optional<std::filesystem::path> ChooseFolder(const std::string& title,
                                                      const std::filesystem::path& start) override;
    void SetProgress(int percent) override;
    [[nodiscard]] bool CancelRequested() override { return cancelRequested_; }

    // Runs work on a thread of its own while this thread keeps the windows painted; the
    // widgets given are disabled until it ends (the grid and menus: nothing may change the
    // library meanwhile). With cancellable, the wait window offers to stop it. A command that
    // opens no wait window of its own gets one titled waitText once its progress moves.
    void RunInBackground(const std::function<void()>& work, const std::vector<QWidget*>& locked,
                         bool cancellable, const std::string& waitText = {});
    // Told on the window's thread while the command in the background waits for one of its
    // prompts (true; it changes nothing until the prompt is answered) and when it goes on.
    std::function<void(bool waiting)> commandWaiting;
    // True while a command runs in the background.
    bool busy() const { return busy_; }
    // Asks the command in the background to stop at its next safe point.
    void RequestCancel() { cancelRequested_ = true; }

    // The wait window, while one is open.
    WaitWindow* waitWindow() const { return wait_; }
    // Shown by ShowFileDone's button; QDesktopServices unless replaced (tests).
    std::function<void(const std::filesystem::path&)> openFile;

private:
    QString Title() const;
    void Show(int icon, const std::string& text);
    static void WidenBox(QMessageBox& box);
    // Runs f on the window's thread, waiting for it when called from another.
    void OnWindowThread(const std::function<void()>& f);
    // Opens the wait window on the window's thread.
    void OpenWaitWindow(const QString& text);

    QPointer<QWidget> window_;
    QPointer<QProgressBar> progress_;
    QPointer<WaitWindow> wait_;
    std::atomic<bool> busy_{false};
    std::atomic<bool> cancellable_{false};
    std::atomic<bool> cancelRequested_{false};
    std::atomic<int> shownPercent_{-1};
    QString waitText_;
};

// Runs a part of a command that takes long: on another thread in the window (the window's
// own runner), here when empty.
using BackgroundRunner = std::function<void(const std::function<void()>& work)>;

// Keeps the windows painted while a long command runs on the window's thread.
void PumpEvents();
// Runs f on the window's thread, waiting for it when called from another (a command in the
// background letting the preview player go of its files).
void RunOnWindowThread(const std::function<void()>& f);

}  // namespace songdisk::gui

// The prompts of the desktop program: message boxes, the sky-blue question box, the wait
// window and the main window's progress bar.
#pragma once

#include <QPointer>
#include <QProgressBar>
#include <QWidget>

#include "platform/prompts.h"

namespace songdisk::gui {

// A small frameless window centred on the screen, slightly transparent, with one line of text.
class WaitWindow final : public QWidget {
public:
    explicit WaitWindow(const QString& text);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString text_;
};

class QtPrompts final : public Prompts {
public:
    // The window that owns the boxes, and the progress bar of long commands.
    void SetWindow(QWidget* window, QProgressBar* progress);

    void ShowError(const std::string& text) override;
    void ShowWarning(const std::string& text) override;
    void ShowInfo(const std::string& text) override;
    bool AskYesNo(const std::string& text) override;
    void ShowWaitWindow(const std::string& text) override;
    void CloseWaitWindow() override;
    std::optional<std::filesystem::path> ChooseFolder(const std::string& title,
                                                      const std::filesystem::path& start) override;
    void SetProgress(int percent) override;

    // The wait window, while one is open.
    QWidget* waitWindow() const { return wait_; }

private:
    QPointer<QWidget> window_;
    QPointer<QProgressBar> progress_;
    QPointer<WaitWindow> wait_;
};

// Keeps the windows painted while a long command runs on the window's thread.
void PumpEvents();

}  // namespace songdisk::gui

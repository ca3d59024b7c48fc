// The start window, shown when the program starts without a library: open a library folder,
// reopen one of the last five opened, or make a new library in a chosen folder. Nothing is
// created until the operator chooses. The list of recent libraries is kept in the program's
// settings (QSettings), newest first.
#pragma once

#include <QDialog>
#include <QListWidget>
#include <QStringList>
#include <filesystem>
#include <functional>
#include <optional>

namespace songdisk {
class Prompts;
}

namespace songdisk::gui {

inline constexpr int kRecentLibraries = 5;

// The libraries opened last, newest first, those whose folder is gone left out.
QStringList RecentLibraries();
// Puts a library first among the recent ones.
void RememberLibrary(const std::filesystem::path& dir);

// True when a folder holds a library's catalogue (song.qj2, or an older song.qj).
[[nodiscard]] bool HoldsLibrary(const std::filesystem::path& dir);

class StartWindow final : public QDialog {
    Q_OBJECT
public:
    StartWindow(Prompts& prompts, QWidget* parent = nullptr);

    // The library chosen, once the window was accepted.
    const std::filesystem::path& chosen() const { return chosen_; }

    // The folder dialogs; QFileDialog unless replaced (tests).
    std::function<QString(const QString& title)> chooseFolder;

    QListWidget& recentList() { return *recent_; }
    void OpenFolder();
    void OpenRecent();
    void NewLibrary();

private:
    [[nodiscard]] bool Choose(const std::filesystem::path& dir);

    Prompts& prompts_;
    QListWidget* recent_ = nullptr;
    std::filesystem::path chosen_;
};

// Shows the start window; the library chosen, or nothing when the operator quit.
std::optional<std::filesystem::path> AskForLibrary(Prompts& prompts);

}  // namespace songdisk::gui

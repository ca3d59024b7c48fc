// The main window: menus, filter controls, command buttons, progress bar, the preview panel
// and the song grid over one library.
#pragma once

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QSplitter>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/core/edition.h"
#include "app/core/songbook_commands.h"
#include "app/gui/import_menu.h"
#include "app/gui/preview_player.h"
#include "app/gui/qt_prompts.h"
#include "text/texts.h"
#include "ui/core/grid_view.h"

namespace songdisk {
class Library;
}

namespace songdisk::gui {

class AddArea;
class OnlineController;
class QtPrompts;
class SongGrid;
class SongFilterModel;
class SongModel;
struct DeleteButtonsHost;

class MainWindow final : public QMainWindow {
    Q_OBJECT
public:
    struct Config {
        Edition edition = kBuildEdition;
        std::string audioOutput;  // the preview's audio output; empty for the default
        bool embedVideo = true;   // draw the preview's video in the panel (on X11)
        bool closingQuestions = true;
        bool rememberLayout = false;  // the window's geometry, splitter and column widths
        FileChooser chooseFile;       // the imports' file dialogs; empty for the desktop's own
    };
    // prompts may be null when the library's prompts are not the window's (tests).
    MainWindow(Library& lib, QtPrompts* prompts, const Config& config);
    ~MainWindow() override;

    // Runs the start-up; false when it stopped (the window then closes).
    [[nodiscard]] bool Start();
    // Refreshes the grid from the filter controls.
    void RefreshGrid();
    // Previews a song; lets go of the file before a command touches it.
    void PlaySong(const std::string& songNumber);
    void ReleasePlayer();

    SongGrid& grid() { return *grid_; }
    // What the grid shows (the filter over the song model), and the song model.
    SongFilterModel& model() { return *filter_; }
    SongModel& songModel() { return *model_; }
    GridView& view() { return view_; }
    // The preview player, started when first needed.
    PreviewPlayer* player();
    QLineEdit& searchEdit() { return *searchEdit_; }
    QPushButton& searchButton() { return *searchButton_; }
    QCheckBox& newOnlyBox() { return *newOnly_; }
    QCheckBox& selectedOnlyBox() { return *selectedOnly_; }
    QCheckBox& specialDeletedOnlyBox() { return *specialDeletedOnly_; }
    QComboBox& showOnlyCombo() { return *showOnly_; }
    QComboBox& favourCombo() { return *favour_; }
    QPushButton& balanceButton(int which);  // -1 left, 0 middle, 1 right
    QPushButton& invertSelectionButton() { return *invertSelection_; }
    QPushButton& clearSelectionButton() { return *clearSelection_; }
    AddArea& addArea() { return *area_; }
    const std::string& lastPreviewed() const { return lastPreviewed_; }
    bool startupSucceeded() const;
    OnlineController& online() { return *online_; }
    // The library 檔案 -> 開啟歌庫 chose to open once this window has closed.
    const std::optional<std::filesystem::path>& nextLibrary() const { return nextLibrary_; }
    // Closes this window to open another library (false when it holds none).
    [[nodiscard]] bool OpenOtherLibrary(const std::filesystem::path& dir);

signals:
    // The grid was painted with the library's songs for the first time.
    void gridPainted();

protected:
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BuildMenus();
    // A library opened only to look: the title says so, and what would change it is disabled.
    void EnterReadOnly();
    void FillRecentMenu();
    void RestoreLayout();
    void SaveLayout();
    QWidget* BuildControls();
    QWidget* BuildPreview();
    void FilterChanged();
    void NotAvailable(Txt caption);
    // A command of the delete buttons or the disk menu items, given what it needs of the window;
    // the menu items run off the window's thread, with a wait window titled wait.
    void DiskCommand(void (*command)(DeleteButtonsHost&), Txt wait = Txt::MenuReorganise);
    // Runs the command of a menu item; false when the item has none in this program yet.
    [[nodiscard]] bool RunMenuCommand(Txt item);
    void About();
    // "設定": the settings dialog, then the format labels again.
    void Settings();
    void SelectionCommand(bool invert);
    // Runs a long command off the window's thread, the grid and menus locked meanwhile (here,
    // when the window has no prompts of its own: tests); its wait window is titled waitText when
    // it opens none of its own. The grid shows what the command changed while it waits for the
    // operator and once it has ended.
    void Background(const std::function<void()>& work, bool cancellable,
                    const std::string& waitText = {});
    // The same, as a runner for the dialogs and menus that call a command in parts.
    BackgroundRunner Runner(bool cancellable, const std::string& waitText);
    // The catalogue rows the grid shows (and some more below them).
    std::vector<int> ShownRows() const;
    void AddingBegun();

    Library& lib_;
    QtPrompts* prompts_;
    Config config_;
    BookTools bookTools_;  // the converter of the song books, found at start-up
    GridView view_;
    std::unique_ptr<SongModel> model_;
    std::unique_ptr<SongFilterModel> filter_;
    SongGrid* grid_ = nullptr;
    OnlineController* online_ = nullptr;  // a child of the window
    std::unique_ptr<PreviewPlayer> player_;
    QWidget* videoPanel_ = nullptr;
    QCheckBox* newOnly_ = nullptr;
    QCheckBox* selectedOnly_ = nullptr;
    QCheckBox* specialDeletedOnly_ = nullptr;
    QComboBox* showOnly_ = nullptr;
    QComboBox* favour_ = nullptr;
    QLineEdit* searchEdit_ = nullptr;
    QPushButton* searchButton_ = nullptr;
    QPushButton* invertSelection_ = nullptr;
    QPushButton* clearSelection_ = nullptr;
    QPushButton* balance_[3] = {};
    QProgressBar* progress_ = nullptr;
    AddArea* area_ = nullptr;
    QSplitter* split_ = nullptr;
    QMenu* recentMenu_ = nullptr;
    std::optional<std::filesystem::path> nextLibrary_;
    std::string lastPreviewed_;
    bool started_ = false;
    bool startupFailed_ = false;
    bool painted_ = false;
};

}  // namespace songdisk::gui

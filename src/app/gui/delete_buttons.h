// The buttons "刪除", "特刪", "取代" and "選刪" of the main window, the ask dialog of "刪除"
// (TDeleteSongAskForm), and the menu items "歌庫磁碟重組", "產生資料夾形式的歌庫" and
// "復原資料夾形式的歌庫". The commands are the core's; this is their Qt side.
#pragma once

#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "app/gui/qt_prompts.h"

namespace songdisk {
class Library;
}

namespace songdisk::gui {

// "Confirm": a warning picture, one bold line "注意:此動怍會永遠清除[" + the song's name in red +
// "]這首歌. 確定要執行?", and the buttons Yes (accepted) and No (rejected), laid out around
// the dialog's centre.
class DeleteSongAskForm final : public QDialog {
    Q_OBJECT
public:
    DeleteSongAskForm(const std::string& songName, QWidget* parent = nullptr);

    QLabel* label1() const { return label1_; }
    QLabel* songNameLabel() const { return songNameLabel_; }
    QLabel* label2() const { return label2_; }
    QPushButton* yesButton() const { return yesButton_; }
    QPushButton* noButton() const { return noButton_; }

private:
    QLabel* label1_;
    QLabel* songNameLabel_;
    QLabel* label2_;
    QPushButton* yesButton_;
    QPushButton* noButton_;
};

// What the buttons need of the main window.
struct DeleteButtonsHost {
    explicit DeleteButtonsHost(Library& library) : lib(library) {}
    Library& lib;
    QWidget* parent = nullptr;
    // The song number of the grid's current row; empty when there is none.
    std::function<std::string()> currentSong;
    // Lets the preview player go of a song's file when it is the one last previewed.
    std::function<void(std::string_view songNumber)> release;
    // Lets the player go of whatever it holds (called from the command, on any thread).
    std::function<void()> releaseAll;
    // Runs the commands of the menu items, off the window's thread; here when unset.
    BackgroundRunner run;
    // Rebuilds the grid's rows.
    std::function<void()> refresh;
    // The files selected as sources of "取代".
    std::function<std::vector<std::filesystem::path>()> selectedSources;
    // The ask dialog of "刪除": true for Yes. Unset: DeleteSongAskForm.
    std::function<bool(const std::string& songName)> ask;
};

void DeleteClicked(DeleteButtonsHost& host);
void DeleteMarkedClicked(DeleteButtonsHost& host);
void SpecialDeleteClicked(DeleteButtonsHost& host);
void ReplaceClicked(DeleteButtonsHost& host);
void ReorganiseTriggered(DeleteButtonsHost& host);
void MakeFolderLibraryTriggered(DeleteButtonsHost& host);
void RestoreFolderLibraryTriggered(DeleteButtonsHost& host);

}  // namespace songdisk::gui

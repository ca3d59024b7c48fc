// The add area of the main window: a file browser (a place chooser standing in for the drive
// list, a directory tree and a file list where several files may be selected), the format
// labels, the add form with its singer picker, class radio groups and caption labels, the
// fuzzy-match box and the status line "訊息:". "新增" and "批量" run the add commands.
#pragma once

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFileSystemModel>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QTreeView>
#include <QWidget>
#include <array>
#include <filesystem>
#include <functional>
#include <vector>

#include "intake/add_form.h"
#include "intake/singer_picker.h"

namespace songdisk {
class Library;
}

namespace songdisk::gui {

class TSongsResultForm;

class AddArea final : public QWidget {
    Q_OBJECT
public:
    explicit AddArea(Library& lib, QWidget* parent = nullptr);

    // The two format labels from the settings in memory (after start-up and the settings dialog).
    void RefreshFormatLabels();
    // The singer combo box from the picker, its first entry selected (after start-up).
    void RefreshSingerCombo();

    // The browser: a place (the root of the directory tree; the home folder when it cannot be
    // shown) and the directory whose files the file list shows.
    void SetPlace(const QString& root);
    void SetDirectory(const QString& dir);
    QString shownDirectory() const { return directory_; }
    std::vector<std::filesystem::path> SelectedFiles() const;

    // A click on a file of the list fills the form from its path; a double click previews it.
    void FileClicked(QListWidgetItem* item);
    void FileDoubleClicked(QListWidgetItem* item);

    // "新增" and "批量".
    void AddSong();
    void AddBatch();

    // The form as its widgets hold it; nothing, after an error, when a field cannot be held in
    // Big5. And the widgets set from a form.
    std::optional<AddForm> Form() const;
    void ShowForm(const AddForm& form);
    void SetStatus(const std::string& big5);

    // Shows the result dialog; exec() unless replaced (tests).
    std::function<void(TSongsResultForm&)> showResult;

    QComboBox& placeChooser() { return *places_; }
    QTreeView& directoryTree() { return *tree_; }
    QListWidget& fileList() { return *files_; }
    QLineEdit& nameEdit() { return *name_; }
    QLineEdit& phoneticEdit() { return *phonetic_; }
    QComboBox& wordList() { return *words_; }
    QLineEdit& strokesEdit() { return *strokes_; }
    QLineEdit& singerEdit() { return *singer_; }
    QComboBox& singerCombo() { return *singerCombo_; }
    QButtonGroup& singerClassGroup() { return *singerClass_; }
    QButtonGroup& songClassGroup() { return *songClass_; }
    QLabel& singerClassLabel(int code) {
        return *singerLabels_[static_cast<std::size_t>(code - 1)];
    }
    QLabel& songClassLabel(int code) { return *songLabels_[static_cast<std::size_t>(code - 1)]; }
    QCheckBox& fuzzyBox() { return *fuzzy_; }
    QLabel& fuzzyLabel() { return *fuzzyLabel_; }
    QLabel& statusLine() { return *status_; }
    QLabel& formatKindLabel() { return *formatKind_; }
    QLabel& formatLabel() { return *format_; }

signals:
    // A media file to preview.
    void previewRequested(const QString& path);
    // A command is about to copy media files: the preview lets go of its file.
    void mediaCommandStarting();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* BuildBrowser();
    QWidget* BuildForm();
    void NameChanged();
    void SingerTextChanged();
    void SingerChosen(int index);

    Library& lib_;
    QComboBox* places_ = nullptr;
    QFileSystemModel* dirModel_ = nullptr;
    QTreeView* tree_ = nullptr;
    QListWidget* files_ = nullptr;
    QString directory_;
    QLabel* formatKind_ = nullptr;
    QLabel* format_ = nullptr;
    QLineEdit* name_ = nullptr;
    QLineEdit* phonetic_ = nullptr;
    QComboBox* words_ = nullptr;
    QLineEdit* strokes_ = nullptr;
    QLineEdit* singer_ = nullptr;
    QComboBox* singerCombo_ = nullptr;
    std::vector<SingerPicker::Entry> singerEntries_;  // what the combo box lists
    QButtonGroup* singerClass_ = nullptr;
    QButtonGroup* songClass_ = nullptr;
    std::array<QLabel*, 6> singerLabels_{};
    std::array<QLabel*, 9> songLabels_{};
    QCheckBox* fuzzy_ = nullptr;
    QLabel* fuzzyLabel_ = nullptr;
    QLabel* status_ = nullptr;
    bool settingForm_ = false;  // the widgets are being set from a form: no recomputing
};

}  // namespace songdisk::gui

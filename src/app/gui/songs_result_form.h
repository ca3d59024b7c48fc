// The batch-add result dialog "批量加歌結果" (TSongsResultForm): the result lines in a text
// area, "確定" to close and "另存新檔" to save them as a text file.
#pragma once

#include <QDialog>
#include <QPlainTextEdit>
#include <QPushButton>
#include <functional>
#include <string>
#include <vector>

namespace songdisk {
class Prompts;
}

namespace songdisk::gui {

class TSongsResultForm final : public QDialog {
    Q_OBJECT
public:
    // lines: Big5, as BatchResultLines gives them.
    TSongsResultForm(std::vector<std::string> lines, Prompts& prompts, QWidget* parent = nullptr);

    // Asks for the file to save to; empty when none is chosen. A save dialog with the filter
    // "Text files (*.txt)" unless replaced (tests).
    std::function<QString()> chooseFile;
    // Where the save dialog starts (the library's folder).
    QString startFolder;

    // "另存新檔": a name without an extension gets ".txt".
    void Save();

    QPlainTextEdit& text() { return *text_; }
    QPushButton& okButton() { return *ok_; }
    QPushButton& saveButton() { return *save_; }

private:
    std::vector<std::string> lines_;
    Prompts& prompts_;
    QPlainTextEdit* text_ = nullptr;
    QPushButton* ok_ = nullptr;
    QPushButton* save_ = nullptr;
};

}  // namespace songdisk::gui

// "歌庫健康檢查" of the tools menu and the "預覽" button beside "批量": the health check's report
// with its repair, and what a batch would do before it runs.
#pragma once

#include <QDialog>
#include <vector>

#include "app/core/add_batch.h"
#include "app/core/doctor_command.h"
#include "app/gui/qt_prompts.h"

class QPlainTextEdit;
class QPushButton;
class QTableWidget;

namespace songdisk {
class Library;
}

namespace songdisk::gui {

// The report of the open library, one finding a line; "修復" repairs what is safe, shows what it
// did, and checks again. The check and the repair run through run (off the window's thread in
// the main window); the dialog stays locked, and open, until they end.
class DoctorDialog : public QDialog {
    Q_OBJECT
public:
    DoctorDialog(Library& lib, QWidget* parent = nullptr, BackgroundRunner run = {});

    QPlainTextEdit* text() const { return text_; }
    QPushButton* repairButton() const { return repair_; }
    const DoctorReport& report() const { return report_; }
    void Repair();

    void reject() override;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void Show(const std::vector<std::string>& before);
    void Run(const std::function<void()>& work);

    Library& lib_;
    BackgroundRunner run_;
    bool running_ = false;
    DoctorReport report_;
    QPlainTextEdit* text_ = nullptr;
    QPushButton* repair_ = nullptr;
};

// One row a file: the file, name, singers, classes, number and outcome with its reason.
class BatchPreviewDialog : public QDialog {
    Q_OBJECT
public:
    BatchPreviewDialog(const std::vector<BatchFile>& files, QWidget* parent = nullptr);

    QTableWidget* table() const { return table_; }

private:
    QTableWidget* table_ = nullptr;
};

// The tools-menu item: the check of the open library, shown.
void ShowDoctorReport(Library& lib, QWidget* parent, const BackgroundRunner& run = {});
// The button: the files "批量" would take (the add area's selection), previewed and shown.
void PreviewBatch(Library& lib, const BatchSelection& selection, QWidget* parent);

}  // namespace songdisk::gui

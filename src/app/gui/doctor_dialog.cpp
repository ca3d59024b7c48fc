/*
 * Provides two dialogs: a library health check with repair, and a preview of a batch import.
 * DoctorDialog runs the check in its constructor and shows the report's lines. Repair runs
 * RepairLibrary on the held report, checks again, and shows the repair lines above the new report.
 * Run brackets each piece of work with running_ and a disabled dialog; reject and closeEvent
 * consult running_, so the dialog cannot close mid-run. BatchPreviewDialog fills a read-only
 * seven-column table with one row per file, and the two free functions open each dialog modally.
 */
#include "app/gui/doctor_dialog.h"

#include <QCloseEvent>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QHeaderView>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "app/core/library.h"
#include "app/gui/gui_text.h"
#include "text/big5.h"

namespace songdisk::gui {

DoctorDialog::DoctorDialog(Library& lib, QWidget* parent, BackgroundRunner run)
    : QDialog(parent), lib_(lib), run_(std::move(run)) {
    setWindowTitle(Q(Txt::DoctorMenuItem));
    auto* layout = new QVBoxLayout(this);
    text_ = new QPlainTextEdit(this);
    text_->setReadOnly(true);
    text_->setLineWrapMode(QPlainTextEdit::NoWrap);
    layout->addWidget(text_);
    auto* buttons = new QDialogButtonBox(this);
    repair_ = buttons->addButton(Q(Txt::DoctorRepairButton), QDialogButtonBox::ActionRole);
    repair_->setObjectName(QStringLiteral("repair"));
    QPushButton* close =
        buttons->addButton(Q(Txt::DoctorCloseButton), QDialogButtonBox::AcceptRole);
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    connect(repair_, &QPushButton::clicked, this, &DoctorDialog::Repair);
    layout->addWidget(buttons);
    resize(720, 420);
    // The first check runs before exec shows the dialog. Show then follows with no repair lines.
    Run([this] { report_ = CheckLibraryHealth(lib_, false); });
    Show({});
}

void DoctorDialog::Run(const std::function<void()>& work) {
    running_ = true;
    // Disabling the dialog blocks its buttons during the work. running_ also covers Escape and the
    // window's close button, through reject and closeEvent.
    setEnabled(false);
    if (run_)
        run_(work);
    else
        work();
    setEnabled(true);
    running_ = false;
}

void DoctorDialog::Repair() {
    // A repair is ignored while other work is still marked as running.
    if (running_) return;
    std::vector<std::string> done;
    Run([this, &done] {
        done = RepairLibrary(lib_, report_);
        // The re-check makes the shown report and the repair button describe the library after the
        // repair.
        report_ = CheckLibraryHealth(lib_, false);
    });
    Show(done);
}

void DoctorDialog::reject() {
    if (!running_) QDialog::reject();  // the report stays until the repair has ended
}

void DoctorDialog::closeEvent(QCloseEvent* event) {
    if (running_) {
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}

void DoctorDialog::Show(const std::vector<std::string>& before) {
    text_->clear();
    // Repair lines come first, then a blank separator only when there were any, then the report.
    for (const std::string& line : before) text_->appendPlainText(Q(line));
    if (!before.empty()) text_->appendPlainText(QString());
    for (const std::string& line : DoctorReportLines(report_)) text_->appendPlainText(Q(line));
    bool repairable = false;
    // The button is enabled when at least one finding is of a repairable kind. An empty report
    // disables it.
    for (const Finding& f : report_.findings) repairable = repairable || IsRepairable(f.kind);
    repair_->setEnabled(repairable);
}

BatchPreviewDialog::BatchPreviewDialog(const std::vector<BatchFile>& files, QWidget* parent)
    : QDialog(parent) {
    setWindowTitle(Q(Txt::BatchPreviewTitle));
    auto* layout = new QVBoxLayout(this);
    table_ = new QTableWidget(static_cast<int>(files.size()), 7, this);
    table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table_->verticalHeader()->setVisible(false);
    // These five header texts sit between an unlabelled file column and an unlabelled result
    // column, seven in all to match the table.
    const Txt headers[] = {Txt::Header1, Txt::Header4, Txt::Header6, Txt::Header7, Txt::Header0};
    QStringList labels;
    labels << QString();
    for (Txt h : headers) labels << Q(h);
    labels << QString();
    table_->setHorizontalHeaderLabels(labels);
    for (int r = 0; r < static_cast<int>(files.size()); ++r) {
        const BatchFile& f = files[static_cast<std::size_t>(r)];
        // Any outcome other than Added or Warning shows as failed.
        Txt outcome = Txt::BatchPreviewFailed;
        if (f.outcome == BatchFileOutcome::Added) outcome = Txt::BatchPreviewAdded;
        if (f.outcome == BatchFileOutcome::Warning) outcome = Txt::BatchPreviewWarning;
        QString result = Q(outcome);
        if (!f.reason.empty()) result += QStringLiteral(" ") + Q(TrimBlanks(f.reason));
        // A warning without a number gets the left-out text appended.
        if (f.outcome == BatchFileOutcome::Warning && f.number.empty())
            result += Q(Txt::BatchPreviewLeftOut);
        // A class of 0 shows as an empty cell rather than "0".
        const QString cells[] = {QString::fromStdString(f.path.filename().string()),
                                 Q(f.name),
                                 Q(f.singer),
                                 f.singerClass ? QString::number(f.singerClass) : QString(),
                                 f.songClass ? QString::number(f.songClass) : QString(),
                                 QString::fromStdString(f.number),
                                 result};
        for (int c = 0; c < 7; ++c) table_->setItem(r, c, new QTableWidgetItem(cells[c]));
    }
    table_->resizeColumnsToContents();
    layout->addWidget(table_);
    auto* ok = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    connect(ok, &QDialogButtonBox::accepted, this, &QDialog::accept);
    layout->addWidget(ok);
    resize(820, 420);
}

void ShowDoctorReport(Library& lib, QWidget* parent, const BackgroundRunner& run) {
    DoctorDialog dialog(lib, parent, run);
    dialog.exec();
}

void PreviewBatch(Library& lib, const BatchSelection& selection, QWidget* parent) {
    const std::vector<BatchFile> files = PreviewSongBatch(lib, selection);
    // No files means no dialog at all.
    if (files.empty()) return;
    BatchPreviewDialog dialog(files, parent);
    dialog.exec();
}

}  // namespace songdisk::gui

/*
 * A dialog that shows the batch-add result lines read-only, with a close button and a save button.
 * Saving asks chooseFile for a name and passes the unconverted lines to SaveBatchResult.
 */
#include "app/gui/songs_result_form.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include "app/core/add_batch.h"
#include "app/gui/gui_text.h"

namespace songdisk::gui {

TSongsResultForm::TSongsResultForm(std::vector<std::string> lines, Prompts& prompts,
                                   QWidget* parent)
    : QDialog(parent), lines_(std::move(lines)), prompts_(prompts) {
    setObjectName(QStringLiteral("TSongsResultForm"));
    setWindowTitle(Q(Txt::BatchResultCaption));
    auto* layout = new QVBoxLayout(this);
    text_ = new QPlainTextEdit(this);
    text_->setReadOnly(true);
    QStringList shown;
    // Only the shown text is converted with Q; lines_ keeps the lines as given, and those are what
    // a save writes.
    for (const std::string& line : lines_) shown << Q(line);
    text_->setPlainText(shown.join(QLatin1Char('\n')));
    layout->addWidget(text_, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    ok_ = new QPushButton(Q(Txt::BatchResultClose), this);
    save_ = new QPushButton(Q(Txt::BatchResultSave), this);
    buttons->addWidget(ok_);
    buttons->addWidget(save_);
    layout->addLayout(buttons);
    resize(560, 420);

    // startFolder is read at each call, so it may be set after construction.
    chooseFile = [this] {
        return QFileDialog::getSaveFileName(this, Q(Txt::BatchResultSave), startFolder,
                                            Q(Txt::SaveFileFilter));
    };
    connect(ok_, &QPushButton::clicked, this, &QDialog::accept);
    connect(save_, &QPushButton::clicked, this, &TSongsResultForm::Save);
}

void TSongsResultForm::Save() {
    // An unset chooseFile and a cancelled dialog both give an empty name, and nothing is saved.
    QString file = chooseFile ? chooseFile() : QString();
    if (file.isEmpty()) return;
    // "songs" becomes "songs.txt", while "songs.csv" is kept as typed.
    if (QFileInfo(file).suffix().isEmpty()) file += QStringLiteral(".txt");
    (void)SaveBatchResult(lines_, std::filesystem::path(file.toStdString()), prompts_);
}

}  // namespace songdisk::gui

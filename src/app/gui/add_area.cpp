/*
 * Builds the add area as a file browser and an add form, and keeps the form's widgets and an
 * AddForm in step. A click on a file fills an AddForm from its path, an edit of the song name
 * recomputes the fields derived from it, and a pick in the singer list copies that singer's name
 * and classes. Each of these reads the widgets with Form(), which stops on text that Big5 cannot
 * hold, and writes them back with ShowForm. While ShowForm runs, settingForm_ keeps NameChanged
 * from recomputing. The browser's folder is kept in QSettings under addArea/folder.
 */
#include "app/gui/add_area.h"

#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QRadioButton>
#include <QSettings>
#include <QSplitter>
#include <QStorageInfo>
#include <QVBoxLayout>
#include <algorithm>

#include "app/core/add_batch.h"
#include "app/core/add_song.h"
#include "app/core/library.h"
#include "app/gui/gui_text.h"
#include "app/gui/songs_result_form.h"
#include "intake/file_name_format.h"
#include "platform/prompts.h"

namespace songdisk::gui {
namespace {

// The path is built from the QString's UTF-8 bytes.
std::filesystem::path PathOf(const QString& s) {
    return std::filesystem::path(s.toStdString());
}

}  // namespace

AddArea::AddArea(Library& lib, QWidget* parent) : QWidget(parent), lib_(lib) {
    setObjectName(QStringLiteral("AddArea"));
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(BuildBrowser(), 1);
    layout->addWidget(BuildForm(), 1);
    // By default the result dialog runs modally; tests can replace this.
    showResult = [](TSongsResultForm& form) { form.exec(); };
    // The home folder gives the tree a root even when no saved folder is left.
    SetPlace(QDir::homePath());
    // The browser starts in the folder last shown, when it is still there.
    const QString last = QSettings().value(QStringLiteral("addArea/folder")).toString();
    // setCurrentIndex already reaches SetDirectory through currentChanged; the direct call also
    // covers a folder that the model gives no valid index for.
    if (!last.isEmpty() && QFileInfo(last).isDir()) {
        const QModelIndex at = dirModel_->index(last);
        if (at.isValid()) {
            tree_->setCurrentIndex(at);
            tree_->scrollTo(at);
        }
        SetDirectory(last);
    }
}

QWidget* AddArea::BuildBrowser() {
    auto* box = new QWidget(this);
    auto* layout = new QVBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    places_ = new QComboBox(box);
    places_->setObjectName(QStringLiteral("DriveComboBox"));
    // The home folder first, then every mounted volume.
    places_->addItem(Q(Txt::HomeFolder) + QLatin1Char(' ') + QDir::homePath(), QDir::homePath());
    for (const QStorageInfo& volume : QStorageInfo::mountedVolumes())
        if (volume.isValid() && volume.isReady() && places_->findData(volume.rootPath()) < 0)
            places_->addItem(volume.rootPath(), volume.rootPath());
    layout->addWidget(places_);
    auto* split = new QSplitter(Qt::Vertical, box);
    dirModel_ = new QFileSystemModel(box);
    // Dot folders and files are the desktop's hidden ones: media are never kept there.
    dirModel_->setFilter(QDir::AllDirs | QDir::NoDotAndDotDot | QDir::System);
    tree_ = new QTreeView(split);
    tree_->setObjectName(QStringLiteral("DirectoryListBox"));
    tree_->setModel(dirModel_);
    // Only the name column stays visible.
    for (int c = 1; c < dirModel_->columnCount(); ++c) tree_->hideColumn(c);
    tree_->setHeaderHidden(true);
    files_ = new QListWidget(split);
    files_->setObjectName(QStringLiteral("FileListBox"));
    // Several files can be selected, for an add or a batch.
    files_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    layout->addWidget(split, 1);

    connect(places_, &QComboBox::activated, this,
            [this](int index) { SetPlace(places_->itemData(index).toString()); });
    connect(tree_->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex& current) {
                // An invalid current index, as when the selection is cleared, leaves the file list
                // as it is.
                if (current.isValid()) SetDirectory(dirModel_->filePath(current));
            });
    connect(files_, &QListWidget::itemClicked, this, &AddArea::FileClicked);
    connect(files_, &QListWidget::itemDoubleClicked, this, &AddArea::FileDoubleClicked);
    return box;
}

QWidget* AddArea::BuildForm() {
    auto* box = new QWidget(this);
    auto* layout = new QGridLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    formatKind_ = new QLabel(box);
    format_ = new QLabel(box);
    layout->addWidget(formatKind_, 0, 0, 1, 4);
    layout->addWidget(format_, 1, 0, 1, 4);

    name_ = new QLineEdit(box);
    phonetic_ = new QLineEdit(box);
    words_ = new QComboBox(box);
    // The items come from kWordItems consecutive Txt values starting at WordsPick1, and the item's
    // index is what form.wordItem holds.
    for (int i = 0; i < kWordItems; ++i)
        words_->addItem(Q(static_cast<Txt>(static_cast<int>(Txt::WordsPick1) + i)));
    strokes_ = new QLineEdit(box);
    singer_ = new QLineEdit(box);
    singerCombo_ = new QComboBox(box);       // not editable: a singer is only chosen from the list
    singerCombo_->installEventFilter(this);  // and its key presses are dropped
    name_->setObjectName(QStringLiteral("SongNameEdit"));
    singer_->setObjectName(QStringLiteral("SingerEdit"));
    int row = 2;
    for (auto [caption, widget] :
         {std::pair{Txt::AddLabelName, static_cast<QWidget*>(name_)},
          std::pair{Txt::AddLabelPhonetic, static_cast<QWidget*>(phonetic_)},
          std::pair{Txt::AddLabelWords, static_cast<QWidget*>(words_)},
          std::pair{Txt::AddLabelStrokes, static_cast<QWidget*>(strokes_)},
          std::pair{Txt::AddLabelSinger, static_cast<QWidget*>(singer_)}}) {
        layout->addWidget(new QLabel(Q(caption), box), row, 0);
        layout->addWidget(widget, row, 1, 1, 3);
        ++row;
    }
    // The singer list sits in its own row under the singer edit, in the same columns.
    layout->addWidget(singerCombo_, row++, 1, 1, 3);

    // The class radio buttons, each with its caption label beside it; a click on the label
    // selects the button.
    auto radios = [&](QButtonGroup*& group, auto& labels, int count, Txt first) {
        auto* grid = new QGridLayout;
        group = new QButtonGroup(box);
        for (int code = 1; code <= count; ++code) {
            auto* radio = new QRadioButton(box);
            group->addButton(radio, code);
            auto* label = new QLabel(Q(static_cast<Txt>(static_cast<int>(first) + code - 1)), box);
            label->installEventFilter(this);
            labels[static_cast<std::size_t>(code - 1)] = label;
            const int r = (code - 1) / 3;
            const int c = ((code - 1) % 3) * 2;
            grid->addWidget(radio, r, c);
            grid->addWidget(label, r, c + 1);
        }
        // Columns 0 to 5 hold the pairs, so stretching column 6 keeps them to the left.
        grid->setColumnStretch(6, 1);  // packed to the left
        return grid;
    };
    // Six singer classes and nine song classes, matching the sizes of singerLabels_ and
    // songLabels_.
    layout->addLayout(radios(singerClass_, singerLabels_, 6, Txt::SingerClass1), row++, 0, 1, 4);
    layout->addLayout(radios(songClass_, songLabels_, 9, Txt::SongClass1), row++, 0, 1, 4);
    fuzzy_ = new QCheckBox(box);
    fuzzyLabel_ = new QLabel(Q(Txt::AddFuzzyLabel), box);
    fuzzyLabel_->installEventFilter(this);
    auto* fuzzyRow = new QHBoxLayout;
    fuzzyRow->addWidget(fuzzy_);
    fuzzyRow->addWidget(fuzzyLabel_);
    fuzzyRow->addStretch(1);
    layout->addLayout(fuzzyRow, row++, 0, 1, 4);
    status_ = new QLabel(Q(Txt::LabelStatus), box);
    status_->setObjectName(QStringLiteral("StatusLabel"));
    layout->addWidget(status_, row++, 0, 1, 4);
    layout->setRowStretch(row, 1);

    connect(name_, &QLineEdit::textChanged, this, &AddArea::NameChanged);
    connect(singer_, &QLineEdit::textChanged, this, &AddArea::SingerTextChanged);
    connect(singerCombo_, &QComboBox::activated, this, &AddArea::SingerChosen);
    return box;
}

// Returning true consumes the event. Key events on the singer list never reach it, and a press on
// a caption label acts on its button without going to the label itself.
bool AddArea::eventFilter(QObject* watched, QEvent* event) {
    if (watched == singerCombo_ &&
        (event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease))
        return true;
    if (event->type() == QEvent::MouseButtonPress) {
        if (watched == fuzzyLabel_) {
            fuzzy_->toggle();
            return true;
        }
        for (std::size_t i = 0; i < singerLabels_.size(); ++i)
            if (watched == singerLabels_[i]) {
                // Label i belongs to button id i+1, because the ids start at 1.
                singerClass_->button(static_cast<int>(i) + 1)->setChecked(true);
                return true;
            }
        for (std::size_t i = 0; i < songLabels_.size(); ++i)
            if (watched == songLabels_[i]) {
                songClass_->button(static_cast<int>(i) + 1)->setChecked(true);
                return true;
            }
    }
    return QWidget::eventFilter(watched, event);
}

void AddArea::RefreshFormatLabels() {
    const FileNameFormatLabel label = DescribeFileNameFormat(lib_.settings());
    formatKind_->setText(Q(label.kind));
    format_->setText(Q(label.format));
}

void AddArea::RefreshSingerCombo() {
    SingerTextChanged();
}

void AddArea::SetPlace(const QString& root) {
    QString place = root;
    // A place that cannot be shown: back to the home folder, as the drive list goes back to C.
    if (!QFileInfo(place).isDir()) place = QDir::homePath();
    // For a folder that is not in the chooser, findData gives -1, and the chooser is left showing
    // no item.
    const int index = places_->findData(place);
    places_->setCurrentIndex(index);
    dirModel_->setRootPath(place);
    tree_->setRootIndex(dirModel_->index(place));
    SetDirectory(place);
}

void AddArea::SetDirectory(const QString& dir) {
    // The folder is saved only when it changes from one that was already shown. On the
    // constructor's first call directory_ is still empty, so the home folder does not replace the
    // saved one.
    if (directory_ != dir && !directory_.isEmpty())
        QSettings().setValue(QStringLiteral("addArea/folder"), dir);
    directory_ = dir;
    files_->clear();
    // Only files are listed, sorted by name, with system files included; without QDir::Hidden,
    // hidden files stay out. Each item keeps its absolute path under Qt::UserRole for
    // SelectedFiles and the click handlers.
    const QFileInfoList entries = QDir(dir).entryInfoList(QDir::Files | QDir::System, QDir::Name);
    for (const QFileInfo& info : entries) {
        auto* item = new QListWidgetItem(info.fileName(), files_);
        item->setData(Qt::UserRole, info.absoluteFilePath());
    }
}

std::vector<std::filesystem::path> AddArea::SelectedFiles() const {
    std::vector<std::filesystem::path> selected;
    // The files come in list order, not in the order they were selected.
    for (int i = 0; i < files_->count(); ++i)
        if (files_->item(i)->isSelected())
            selected.push_back(PathOf(files_->item(i)->data(Qt::UserRole).toString()));
    return selected;
}

void AddArea::FileClicked(QListWidgetItem* item) {
    if (!item) return;
    // The form is read first, so a field that Big5 cannot hold stops the click before the file is
    // looked at. The widgets change only when FillFormFromFile returns true.
    auto form = Form();
    if (!form) return;
    if (FillFormFromFile(*form, lib_.intakeContext(), PathOf(item->data(Qt::UserRole).toString()),
                         lib_.prompts()))
        ShowForm(*form);
}

void AddArea::FileDoubleClicked(QListWidgetItem* item) {
    if (!item) return;
    const QString path = item->data(Qt::UserRole).toString();
    // The suffix is compared in lower case, so "WMV" is refused just like "wmv".
    const QString suffix = QFileInfo(path).suffix().toLower();
    if (suffix == QLatin1String("wmv")) {
        lib_.prompts().ShowError(T(Txt::PlayerNoWmv));
        return;
    }
    if (suffix == QLatin1String("jpg")) {
        lib_.prompts().ShowError(T(Txt::PlayerNoJpg));
        return;
    }
    emit previewRequested(path);
}

std::optional<AddForm> AddArea::Form() const {
    AddForm form;
    std::string problem;
    // All four text fields go through Big5Of with the same problem string. If any one of them
    // fails, the whole form is given up and that message is shown.
    const auto name = Big5Of(name_->text(), &problem);
    const auto phonetic = Big5Of(phonetic_->text(), &problem);
    const auto strokes = Big5Of(strokes_->text(), &problem);
    const auto singer = Big5Of(singer_->text(), &problem);
    if (!name || !phonetic || !strokes || !singer) {
        lib_.prompts().ShowError(problem);
        return std::nullopt;
    }
    form.songName = *name;
    form.phonetic = *phonetic;
    form.strokes = *strokes;
    form.singer = *singer;
    form.wordItem = words_->currentIndex();
    // checkedId is -1 when no button is checked, and that is stored as 0. A group with nothing
    // checked gives class 0.
    form.singerClass = std::max(0, singerClass_->checkedId());
    form.songClass = std::max(0, songClass_->checkedId());
    form.fuzzy = fuzzy_->isChecked();
    return form;
}

void AddArea::ShowForm(const AddForm& form) {
    // Setting name_ fires textChanged, which would run NameChanged. Without the flag, NameChanged
    // would recompute and call ShowForm again in the middle of this one.
    settingForm_ = true;
    name_->setText(Q(form.songName));
    phonetic_->setText(Q(form.phonetic));
    strokes_->setText(Q(form.strokes));
    words_->setCurrentIndex(form.wordItem);
    singer_->setText(Q(form.singer));
    for (QButtonGroup* group : {singerClass_, songClass_}) {
        const int code = group == singerClass_ ? form.singerClass : form.songClass;
        // An exclusive group will not uncheck its checked button, so exclusivity is turned off
        // while clearing. A code with no button, such as 0, leaves the group with nothing checked.
        group->setExclusive(false);
        for (QAbstractButton* b : group->buttons()) b->setChecked(false);
        group->setExclusive(true);
        if (QAbstractButton* b = group->button(code)) b->setChecked(true);
    }
    fuzzy_->setChecked(form.fuzzy);
    settingForm_ = false;
}

void AddArea::SetStatus(const std::string& big5) {
    status_->setText(Q(Txt::LabelStatus) + Q(big5));
}

void AddArea::NameChanged() {
    if (settingForm_) return;
    auto form = Form();
    if (!form) return;
    // The recomputed form is written back by ShowForm, and settingForm_ stops the name edit from
    // starting another round.
    RecomputeNameFields(*form, lib_.intakeContext());
    ShowForm(*form);
}

void AddArea::SingerTextChanged() {
    std::string text;
    // Text that Big5 cannot hold is sent to the picker as an empty string.
    if (const auto big5 = Big5Of(singer_->text())) text = *big5;
    singerEntries_ = lib_.singerPicker().EntriesContaining(text);
    // The list is refilled with its signals blocked; afterwards the first entry is current, or no
    // entry when the list is empty.
    const QSignalBlocker block(singerCombo_);
    singerCombo_->clear();
    for (const SingerPicker::Entry& e : singerEntries_) singerCombo_->addItem(Q(e.display));
    singerCombo_->setCurrentIndex(singerEntries_.empty() ? -1 : 0);
}

void AddArea::SingerChosen(int index) {
    // singerEntries_ holds the entries in the list's order, so a valid index picks the entry the
    // user saw.
    if (index < 0 || static_cast<std::size_t>(index) >= singerEntries_.size()) return;
    const PickedSinger picked = PickSinger(singerEntries_[static_cast<std::size_t>(index)]);
    auto form = Form();
    if (!form) return;
    form->singer = picked.name;
    form->singerClass = picked.singerClass;
    form->songClass = picked.songClass;
    ShowForm(*form);
    // The list keeps the entries it showed when the choice was made.
    const QSignalBlocker block(singerCombo_);
    singerCombo_->setCurrentIndex(index);
}

void AddArea::AddSong() {
    // The signal is emitted before the form is read, so the preview lets go of its file even when
    // the form then fails.
    emit mediaCommandStarting();
    auto form = Form();
    if (!form) return;
    const std::vector<std::filesystem::path> files = SelectedFiles();
    (void)AddOneSong(lib_, *form, files);
    ShowForm(*form);
    if (!form->status.empty()) SetStatus(form->status);
}

void AddArea::AddBatch() {
    emit mediaCommandStarting();
    BatchSelection selection;
    selection.selectedFiles = SelectedFiles();
    // Besides the selection, the batch receives the folder the file list shows.
    selection.shownDirectory = PathOf(directory_);
    const BatchResult result = AddSongBatch(lib_, selection);
    if (!result.status.empty()) SetStatus(result.status);
    if (result.ShowsResultDialog()) {
        TSongsResultForm dialog(BatchResultLines(result), lib_.prompts(), this);
        // The result dialog opens at the library's root.
        dialog.startFolder = QString::fromStdString(lib_.Root().string());
        showResult(dialog);
    }
    // The progress bar goes back to 0 after every batch, whatever its result.
    lib_.prompts().SetProgress(0);
}

}  // namespace songdisk::gui

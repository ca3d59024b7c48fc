/*
 * A start dialog that yields a library folder in one of three ways: through a folder dialog, by
 * picking from a recent list kept in QSettings, or by initialising a new library. Each of the
 * three ways ends in Choose. Choose accepts the dialog only when the folder holds song.qj2 or
 * song.qj; otherwise it shows an error and the dialog stays open. RecentLibraries and
 * RememberLibrary keep the recent list without duplicates, newest first, at most kRecentLibraries
 * long. AskForLibrary runs the dialog modally.
 */
#include "app/gui/start_window.h"

#include <QDir>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSettings>
#include <QVBoxLayout>

#include "app/gui/gui_text.h"
#include "catalogue/library_init.h"
#include "platform/data_dir.h"
#include "platform/files.h"
#include "platform/prompts.h"

namespace songdisk::gui {
namespace {

constexpr const char* kRecentKey = "recentLibraries";

std::filesystem::path PathOf(const QString& dir) {
    return std::filesystem::path(dir.toStdString());
}

}  // namespace

bool HoldsLibrary(const std::filesystem::path& dir) {
    return FileExists(dir / "song.qj2") || FileExists(dir / "song.qj");
}

QStringList RecentLibraries() {
    QStringList out;
    // Duplicates and folders that no longer exist are dropped as the list is read; the stored list
    // itself is left as it is.
    for (const QString& dir : QSettings().value(QLatin1String(kRecentKey)).toStringList())
        if (!out.contains(dir) && QDir(dir).exists()) out << dir;
    while (out.size() > kRecentLibraries) out.removeLast();
    return out;
}

void RememberLibrary(const std::filesystem::path& dir) {
    // The path is made absolute and normalised, so a folder reached as "./a" or "b/../a" is stored
    // once.
    const QString text =
        QString::fromStdString(std::filesystem::absolute(dir).lexically_normal().string());
    QStringList recent = QSettings().value(QLatin1String(kRecentKey)).toStringList();
    // Removing before prepending moves an entry already listed to the front instead of listing it
    // twice.
    recent.removeAll(text);
    recent.prepend(text);
    while (recent.size() > kRecentLibraries) recent.removeLast();
    QSettings().setValue(QLatin1String(kRecentKey), recent);
}

StartWindow::StartWindow(Prompts& prompts, QWidget* parent) : QDialog(parent), prompts_(prompts) {
    setObjectName(QStringLiteral("StartWindow"));
    setWindowTitle(Q(Txt::ProgramTitle));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(Q(Txt::StartWindowPrompt), this));
    auto* open = new QPushButton(Q(Txt::MenuOpenLibrary), this);
    open->setObjectName(QStringLiteral("open"));
    layout->addWidget(open);
    layout->addWidget(new QLabel(Q(Txt::MenuRecentLibraries), this));
    recent_ = new QListWidget(this);
    recent_->addItems(RecentLibraries());
    // The newest library is preselected, so reopen works at once; reopen is enabled only when the
    // list has entries.
    if (recent_->count() > 0) recent_->setCurrentRow(0);
    layout->addWidget(recent_, 1);
    auto* buttons = new QHBoxLayout;
    auto* reopen = new QPushButton(Q(Txt::StartOpenButton), this);
    reopen->setObjectName(QStringLiteral("reopen"));
    reopen->setEnabled(recent_->count() > 0);
    auto* make = new QPushButton(Q(Txt::StartNewLibrary), this);
    make->setObjectName(QStringLiteral("new"));
    auto* quit = new QPushButton(Q(Txt::StartQuit), this);
    buttons->addWidget(reopen);
    buttons->addWidget(make);
    buttons->addStretch(1);
    buttons->addWidget(quit);
    layout->addLayout(buttons);
    resize(520, 320);

    chooseFolder = [this](const QString& title) {
        return QFileDialog::getExistingDirectory(this, title, QDir::homePath());
    };
    connect(open, &QPushButton::clicked, this, &StartWindow::OpenFolder);
    connect(reopen, &QPushButton::clicked, this, &StartWindow::OpenRecent);
    connect(recent_, &QListWidget::itemActivated, this, &StartWindow::OpenRecent);
    connect(make, &QPushButton::clicked, this, &StartWindow::NewLibrary);
    connect(quit, &QPushButton::clicked, this, &QDialog::reject);
}

bool StartWindow::Choose(const std::filesystem::path& dir) {
    if (!HoldsLibrary(dir)) {
        prompts_.ShowError(T(Txt::StartNoCatalogue) + PathText(dir));
        return false;
    }
    // chosen_ is set before accept, so AskForLibrary can read it once exec returns.
    chosen_ = dir;
    accept();
    return true;
}

void StartWindow::OpenFolder() {
    const QString dir = chooseFolder(Q(Txt::MenuOpenLibrary));
    // A folder without a library has been said; the start window stays.
    if (!dir.isEmpty()) (void)Choose(PathOf(dir));
}

void StartWindow::OpenRecent() {
    // A folder that no longer holds a library has been said; the start window stays.
    if (QListWidgetItem* item = recent_->currentItem()) (void)Choose(PathOf(item->text()));
}

void StartWindow::NewLibrary() {
    const QString dir = chooseFolder(Q(Txt::StartChooseNewFolder));
    if (dir.isEmpty()) return;
    const std::filesystem::path path = PathOf(dir);
    // A folder that already holds a catalogue is refused rather than initialised over.
    if (HoldsLibrary(path)) {
        prompts_.ShowError(T(Txt::StartHasCatalogue) + PathText(path));
        return;
    }
    // What songdisk-cli init does: an empty catalogue, the folder 000 and the singer database.
    if (InitLibrary(path, ShippedDataDir(), prompts_)) (void)Choose(path);  // it holds one now
}

std::optional<std::filesystem::path> AskForLibrary(Prompts& prompts) {
    StartWindow window(prompts);
    // Quit, Escape or closing the window all reject the dialog, which gives nothing.
    if (window.exec() != QDialog::Accepted) return std::nullopt;
    return window.chosen();
}

}  // namespace songdisk::gui

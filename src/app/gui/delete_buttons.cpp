/*
 * Holds the Qt side of deleting and replacing songs and of the library-wide folder and reorganise
 * commands. DeleteSongAskForm lays out by hand a warning icon, three bold labels in one row and
 * Yes/No buttons, and sizes itself from the labels. Each click handler reads what it needs from
 * DeleteButtonsHost through optional callbacks. It calls the matching core command with a release
 * callback for the preview player, and refreshes the grid according to the outcome. The three menu
 * commands go through the host's runner, or run in place when it is unset.
 */
#include "app/gui/delete_buttons.h"

#include <QApplication>
#include <QFontMetrics>
#include <QScreen>
#include <QStyle>

#include "app/core/delete_commands.h"
#include "app/core/library.h"
#include "app/core/reorganise_commands.h"
#include "app/gui/gui_text.h"

namespace songdisk::gui {

DeleteSongAskForm::DeleteSongAskForm(const std::string& songName, QWidget* parent)
    : QDialog(parent) {
    setWindowTitle(Q(Txt::DelAskCaption));
    setObjectName(QStringLiteral("DeleteSongAskForm"));
    auto* picture = new QLabel(this);
    // The icon size comes from the current style, and the positions below are all derived from it.
    const int icon = style()->pixelMetric(QStyle::PM_MessageBoxIconSize, nullptr, this);
    picture->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxWarning).pixmap(icon, icon));
    picture->setGeometry(16, 16, icon, icon);

    QFont bold = font();
    bold.setBold(true);
    auto label = [&](const QString& text, const char* name) {
        auto* l = new QLabel(text, this);
        l->setObjectName(QString::fromLatin1(name));
        l->setFont(bold);
        // adjustSize gives each label its natural size now, so later positions can be read from
        // its geometry.
        l->adjustSize();
        return l;
    };
    label1_ = label(Q(Txt::DelAskLabel1), "Label1");
    songNameLabel_ = label(Q(songName), "SongNameLabel");
    songNameLabel_->setStyleSheet(QStringLiteral("color: red;"));
    label2_ = label(Q(Txt::DelAskLabel2), "Label2");
    // Centres the text row on the icon: with a 32-pixel icon and a 16-pixel label the row starts
    // at 16 + 8 = 24.
    const int top = 16 + (icon - label1_->height()) / 2;
    label1_->move(16 + icon + 12, top);
    // geometry().right() is the label's last pixel column, so adding 1 places the next label
    // directly after it.
    songNameLabel_->move(label1_->geometry().right() + 1, top);
    // Label2 three pixels after the song's name; the dialog as wide as that plus 30.
    label2_->move(songNameLabel_->geometry().right() + 1 + 3, top);
    const int width = label2_->geometry().right() + 1 + 30;

    yesButton_ = new QPushButton(Q(Txt::DelAskYes), this);
    yesButton_->setObjectName(QStringLiteral("YesButton"));
    noButton_ = new QPushButton(Q(Txt::DelAskNo), this);
    noButton_->setObjectName(QStringLiteral("NoButton"));
    yesButton_->adjustSize();
    noButton_->adjustSize();
    const int buttonsTop = 16 + icon + 16;
    const int centre = width / 2;
    // Yes ends 4 pixels left of the centre and No starts 4 pixels right of it, leaving an 8-pixel
    // gap in the middle.
    yesButton_->move(centre - 4 - yesButton_->width(), buttonsTop);
    noButton_->move(centre + 4, buttonsTop);
    // The height is the button row plus a 16-pixel bottom margin.
    setFixedSize(width, buttonsTop + yesButton_->height() + 16);
    // Enter presses Yes, which accepts and so confirms the deletion.
    yesButton_->setDefault(true);
    connect(yesButton_, &QPushButton::clicked, this, &QDialog::accept);
    connect(noButton_, &QPushButton::clicked, this, &QDialog::reject);
    // Centred on the desktop.
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

namespace {

// The callback keeps a reference to host, so host must outlive the command's calls. An unset
// release makes it do nothing.
ReleaseMedia Release(DeleteButtonsHost& host) {
    return [&host](std::string_view number) {
        if (host.release) host.release(number);
    };
}

void Refresh(DeleteButtonsHost& host) {
    if (host.refresh) host.refresh();
}

void Run(DeleteButtonsHost& host, const std::function<void()>& work) {
    if (host.run)
        host.run(work);
    else
        work();
}

}  // namespace

void DeleteClicked(DeleteButtonsHost& host) {
    const std::string number = host.currentSong ? host.currentSong() : std::string();
    if (number.empty()) return;  // the header row
    // An unset ask falls back to the modal form, parented to the host's window.
    AskDeleteSong ask = host.ask;
    if (!ask)
        ask = [&host](const std::string& name) {
            DeleteSongAskForm form(name, host.parent);
            return form.exec() == QDialog::Accepted;
        };
    const Outcome r = DeleteOneSong(host.lib, number, ask, Release(host));
    // Only a Done outcome rebuilds the grid.
    if (r.status == Status::Done) Refresh(host);
}

void DeleteMarkedClicked(DeleteButtonsHost& host) {
    const Outcome r = DeleteMarkedSongs(host.lib, Release(host));
    // Done, Partial and Failed all refresh here, unlike the single delete. Other statuses leave
    // the grid as it is.
    if (r.status == Status::Done || r.status == Status::Partial || r.status == Status::Failed)
        Refresh(host);
}

void SpecialDeleteClicked(DeleteButtonsHost& host) {
    const std::string number = host.currentSong ? host.currentSong() : std::string();
    if (number.empty()) return;
    if (SpecialDeleteOneSong(host.lib, number, Release(host)).status == Status::Done) Refresh(host);
}

void ReplaceClicked(DeleteButtonsHost& host) {
    // Unset callbacks give an empty source list and an empty number, and the core command is still
    // called with them.
    const std::vector<std::filesystem::path> sources =
        host.selectedSources ? host.selectedSources() : std::vector<std::filesystem::path>{};
    const std::string number = host.currentSong ? host.currentSong() : std::string();
    if (ReplaceSongMedia(host.lib, sources, number, Release(host)).status == Status::Done)
        Refresh(host);
}

void ReorganiseTriggered(DeleteButtonsHost& host) {
    // The command receives releaseAll itself and decides when to call it.
    Run(host, [&host] { (void)ReorganiseCommand(host.lib, host.releaseAll); });
}

void MakeFolderLibraryTriggered(DeleteButtonsHost& host) {
    // Here the player lets go on the calling thread, before the command is handed to the runner.
    if (host.releaseAll) host.releaseAll();
    Run(host, [&host] { (void)MakeFolderLibrary(host.lib); });
}

void RestoreFolderLibraryTriggered(DeleteButtonsHost& host) {
    // Restoring calls no release at all.
    Run(host, [&host] { (void)RestoreFolderLibrary(host.lib); });
}

}  // namespace songdisk::gui

/*
 * Builds the settings dialog: a tab widget of settings pages above two buttons that act on
 * whichever page is current. Each page is loaded as it is added, so constructing the dialog reads
 * every page's files. The zr page is added only when the edition sets zrTools. Apply and Defaults
 * close the dialog only when the page returns true, and both buttons are enabled only for pages
 * whose HasButtons is true. OpenSettingsDialog reads the phonetic setting before the dialog runs
 * and passes it to SettingsDialogClosed afterwards.
 */
#include "app/gui/settings_dialog.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QScreen>
#include <QVBoxLayout>

#include "app/core/library.h"
#include "app/core/settings_commands.h"
#include "app/gui/basic_settings_page.h"
#include "app/gui/cloud_settings_page.h"
#include "app/gui/gui_text.h"
#include "app/gui/menu_settings_page.h"
#include "app/gui/report_page.h"
#include "app/gui/singer_settings_page.h"
#include "app/gui/zr_settings_page.h"

namespace songdisk::gui {

TSetupForm::TSetupForm(Library& lib, const Edition& edition, QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("TSetupForm"));
    setWindowTitle(Q(Txt::SetupCaption));
    // Sky blue, as the program's other windows.
    setStyleSheet(QStringLiteral("QDialog#TSetupForm { background-color: #A6CAF0; }"));
    auto* layout = new QVBoxLayout(this);
    tabs_ = new QTabWidget(this);
    layout->addWidget(tabs_, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    apply_ = new QPushButton(Q(Txt::SetupApply), this);
    defaults_ = new QPushButton(Q(Txt::SetupDefaults), this);
    apply_->setObjectName(QStringLiteral("OkButton"));
    defaults_->setObjectName(QStringLiteral("DefaultButton"));
    buttons->addWidget(apply_);
    buttons->addWidget(defaults_);
    layout->addLayout(buttons);

    // The menu pages load right after the basic page, before the others.
    AddPage(new BasicSettingsPage(lib, edition));
    for (auto id : {menu::MenuPageId::Ver1, menu::MenuPageId::Ver2, menu::MenuPageId::Ver3})
        AddPage(new MenuSettingsPage(lib, id));
    AddPage(new ReportSettingsPage(lib));
    if (edition.zrTools) AddPage(new ZrSettingsPage(lib));
    AddPage(new SingerSettingsPage(lib));
    AddPage(new CloudSettingsPage(lib));
    tabs_->setCurrentIndex(0);

    connect(tabs_, &QTabWidget::currentChanged, this, &TSetupForm::PageShown);
    connect(apply_, &QPushButton::clicked, this, [this] {
        // Every tab is a SettingsPage added through AddPage, which is what the static_cast relies
        // on. With no current widget, nothing happens.
        auto* page = static_cast<SettingsPage*>(tabs_->currentWidget());
        if (page && page->Apply()) accept();
    });
    connect(defaults_, &QPushButton::clicked, this, [this] {
        auto* page = static_cast<SettingsPage*>(tabs_->currentWidget());
        if (page && page->Defaults()) accept();
    });
    // Called directly because setCurrentIndex(0) ran before the signal was connected. Without this
    // call the buttons would not match the first page.
    PageShown();

    // The width grows by 15 pixels when the primary screen is above 96 logical dpi. The dialog is
    // then centred on that screen's available area.
    int width = 760;
    if (QScreen* screen = QGuiApplication::primaryScreen();
        screen && screen->logicalDotsPerInchX() > 96)
        width += 15;
    resize(width, 620);
    if (QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

void TSetupForm::AddPage(SettingsPage* page) {
    // The tab widget becomes the page's parent and owner. pages_ only holds pointers, which stay
    // valid as long as the dialog does.
    page->setParent(tabs_);
    pages_.push_back(page);
    tabs_->addTab(page, page->Title());
    page->Load();
}

SettingsPage* TSetupForm::Page(const QString& title) const {
    for (SettingsPage* page : pages_)
        if (page->Title() == title) return page;
    return nullptr;
}

void TSetupForm::PageShown() {
    auto* page = static_cast<SettingsPage*>(tabs_->currentWidget());
    const bool buttons = page && page->HasButtons();
    apply_->setEnabled(buttons);
    defaults_->setEnabled(buttons);
}

void OpenSettingsDialog(Library& lib, const Edition& edition, QWidget* parent) {
    // Read before any page can write settings, so that SettingsDialogClosed gets the value from
    // before the dialog.
    const int pingYing = lib.settings().pingYing;
    {
        TSetupForm dialog(lib, edition, parent);
        dialog.exec();
    }
    (void)SettingsDialogClosed(lib, pingYing);
}

}  // namespace songdisk::gui

/*
 * A settings page that edits a zr::ZrPage through a menu-top combo, three language checkboxes, a
 * play-mode combo and two more checkboxes. Show copies a page into the widgets and Page reads them
 * back. Load fills the widgets from the library, and Apply writes Page() to it. Defaults shows a
 * default-constructed page and then resets the library's values. Apply and Defaults return what
 * SettingsPageCloses makes of the command's result.
 */
#include "app/gui/zr_settings_page.h"

#include <QLabel>
#include <QVBoxLayout>

#include "app/core/settings_commands.h"
#include "app/core/zr_commands.h"
#include "app/gui/gui_text.h"

namespace songdisk::gui {

ZrSettingsPage::ZrSettingsPage(Library& lib, QWidget* parent) : SettingsPage(parent), lib_(lib) {
    setObjectName(QStringLiteral("ZrPage"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(Q(Txt::ZrMenuTopLabel), this));
    menuTop_ = new QComboBox(this);
    menuTop_->setObjectName(QStringLiteral("ComboBox5"));
    // Items are added in the order of zr::kMenuTopItems, so the combo index is the menuTop value
    // that gets stored.
    for (std::string_view item : zr::kMenuTopItems) menuTop_->addItem(Q(item));
    layout->addWidget(menuTop_);
    layout->addWidget(new QLabel(Q(Txt::ZrIncludeLabel), this));
    chi_ = new QCheckBox(Q(Txt::ZrIncludeChinese), this);
    jpn_ = new QCheckBox(Q(Txt::ZrIncludeJapanese), this);
    eng_ = new QCheckBox(Q(Txt::ZrIncludeEnglish), this);
    chi_->setObjectName(QStringLiteral("CheckBox12"));
    jpn_->setObjectName(QStringLiteral("CheckBox11"));
    eng_->setObjectName(QStringLiteral("CheckBox13"));
    for (QCheckBox* box : {chi_, jpn_, eng_}) layout->addWidget(box);
    layout->addWidget(new QLabel(Q(Txt::ZrPlayModeLabel), this));
    playMode_ = new QComboBox(this);
    playMode_->setObjectName(QStringLiteral("ComboBox16"));
    // The order of these three items fixes the stored playMode: list 0, replay 1 and random 2.
    for (Txt item : {Txt::ZrPlayModeList, Txt::ZrPlayModeReplay, Txt::ZrPlayModeRandom})
        playMode_->addItem(Q(item));
    layout->addWidget(playMode_);
    okMode_ = new QCheckBox(Q(Txt::ZrOkModeBox), this);
    randPlay_ = new QCheckBox(Q(Txt::ZrRandPlayBox), this);
    okMode_->setObjectName(QStringLiteral("CheckBox8"));
    randPlay_->setObjectName(QStringLiteral("CheckBox9"));
    layout->addWidget(okMode_);
    layout->addWidget(randPlay_);
    layout->addStretch(1);
}

QString ZrSettingsPage::Title() const {
    return Q(Txt::ZrPageTitle);
}

zr::ZrPage ZrSettingsPage::Page() const {
    zr::ZrPage page;
    page.menuTop = menuTop_->currentIndex();
    page.includeChi = chi_->isChecked();
    page.includeJpn = jpn_->isChecked();
    page.includeEng = eng_->isChecked();
    // With no item selected the play mode is taken as 1, the replay item; menuTop, unlike it,
    // passes -1 through unchanged.
    page.playMode = playMode_->currentIndex() < 0 ? 1 : playMode_->currentIndex();
    page.okMode = okMode_->isChecked();
    page.randPlay = randPlay_->isChecked();
    return page;
}

void ZrSettingsPage::Show(const zr::ZrPage& page) {
    menuTop_->setCurrentIndex(page.menuTop);
    chi_->setChecked(page.includeChi);
    jpn_->setChecked(page.includeJpn);
    eng_->setChecked(page.includeEng);
    playMode_->setCurrentIndex(page.playMode);
    okMode_->setChecked(page.okMode);
    randPlay_->setChecked(page.randPlay);
}

void ZrSettingsPage::Load() {
    Show(LoadZrPage(lib_));
}

bool ZrSettingsPage::Apply() {
    return SettingsPageCloses(ApplyZrPage(lib_, Page()), false);
}

bool ZrSettingsPage::Defaults() {
    // The widgets show the defaults before the library is reset, whatever ZrPageDefaults returns.
    Show(zr::ZrPage{});
    return SettingsPageCloses(ZrPageDefaults(lib_), true);
}

}  // namespace songdisk::gui

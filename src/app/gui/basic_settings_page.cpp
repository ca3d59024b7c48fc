/*
 * Builds the basic settings page and moves a BasicPage between its widgets and the library. Load
 * fills the widgets through Show with LoadBasicPage's values. Apply reads them back with Page and
 * passes them to ApplyBasicPage. Defaults shows a default BasicPage and then applies it the same
 * way. Radio ids and chooser indices are positions in their item lists, starting at 0, so the
 * order of items in each list decides the values that get stored.
 */
#include "app/gui/basic_settings_page.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QRadioButton>
#include <QVBoxLayout>

#include "app/core/library.h"
#include "app/core/settings_commands.h"
#include "app/gui/gui_text.h"

namespace songdisk::gui {
namespace {

QGroupBox* RadioGroup(Txt caption, std::initializer_list<Txt> items, QButtonGroup*& group,
                      QWidget* parent) {
    auto* box = new QGroupBox(Q(caption), parent);
    auto* layout = new QVBoxLayout(box);
    group = new QButtonGroup(box);
    // Ids count from 0 in item order, so the first item is stored as 0.
    int id = 0;
    for (Txt item : items) {
        auto* radio = new QRadioButton(Q(item), box);
        group->addButton(radio, id++);
        layout->addWidget(radio);
    }
    return box;
}

QComboBox* Chooser(std::initializer_list<Txt> items, QWidget* parent) {
    auto* combo = new QComboBox(parent);
    for (Txt item : items) combo->addItem(Q(item));
    return combo;
}

// Exclusivity is switched off so that the checked button can be cleared. For example, id 9 in the
// nine-item format group (ids 0 to 8) leaves nothing checked.
void Check(QButtonGroup& group, int id) {
    // No item checked for a value outside the group.
    group.setExclusive(false);
    for (QAbstractButton* b : group.buttons()) b->setChecked(false);
    group.setExclusive(true);
    if (QAbstractButton* b = group.button(id)) b->setChecked(true);
}

}  // namespace

BasicSettingsPage::BasicSettingsPage(Library& lib, const Edition& edition, QWidget* parent)
    : SettingsPage(parent), lib_(lib) {
    setObjectName(QStringLiteral("BasicPage"));
    auto* layout = new QGridLayout(this);
    layout->addWidget(
        RadioGroup(Txt::BasicLanguageGroup, {Txt::BasicLanguageBig5, Txt::BasicLanguageEnglish},
                   language_, this),
        0, 0);
    layout->addWidget(
        RadioGroup(Txt::BasicSpellGroup, {Txt::BasicSpellTw, Txt::BasicSpellQj, Txt::BasicSpellCn},
                   spell_, this),
        1, 0);

    auto* formats = RadioGroup(Txt::BasicFormatGroup,
                               {Txt::BasicFormat0, Txt::BasicFormat8, Txt::BasicFormat1,
                                Txt::BasicFormat2, Txt::BasicFormat3, Txt::BasicFormat4,
                                Txt::BasicFormat5, Txt::BasicFormat6, Txt::BasicFormat7},
                               format_, this);
    // The custom forms' choosers beside their items.
    auto* folderForm = new QHBoxLayout;
    // Choosers 0 to 2 are the folder pieces, each followed by "/", and chooser 3 is the file-name
    // form. Choosers 4 to 7 are the file-name pieces joined by "_" and followed by ".xxx".
    for (int i = 0; i < 3; ++i) {
        choosers_[static_cast<std::size_t>(i)] =
            Chooser({Txt::BasicPieceNone, Txt::FormPieceLanguage, Txt::FormPieceSingerClass,
                     Txt::FormPieceSinger},
                    formats);
        folderForm->addWidget(choosers_[static_cast<std::size_t>(i)]);
        folderForm->addWidget(new QLabel(QStringLiteral("/"), formats));
    }
    choosers_[3] =
        Chooser({Txt::FormPartName, Txt::FormPartSingerUnderscoreName, Txt::FormPartSingerDashName,
                 Txt::FormPartNameUnderscoreSinger, Txt::FormPartNameDashSinger},
                formats);
    folderForm->addWidget(choosers_[3]);
    auto* fileForm = new QHBoxLayout;
    for (int i = 4; i < 8; ++i) {
        if (i > 4) fileForm->addWidget(new QLabel(QStringLiteral("_"), formats));
        choosers_[static_cast<std::size_t>(i)] =
            Chooser({Txt::BasicPieceNone, Txt::FormPieceLanguage, Txt::FormPieceGender,
                     Txt::FormPieceSinger, Txt::FormPieceName},
                    formats);
        fileForm->addWidget(choosers_[static_cast<std::size_t>(i)]);
    }
    fileForm->addWidget(new QLabel(QStringLiteral(".xxx"), formats));
    auto* formatLayout = static_cast<QVBoxLayout*>(formats->layout());
    // The nine radios sit at positions 0 to 8. Inserting at 8 puts the folder row just ahead of
    // the last radio (BasicFormat7), and the file-name row goes after that radio.
    formatLayout->insertLayout(8, folderForm);
    formatLayout->addLayout(fileForm);
    layout->addWidget(formats, 0, 1, 4, 1);
    for (int i = 0; i < 8; ++i)
        choosers_[static_cast<std::size_t>(i)]->setObjectName(
            QStringLiteral("SelfDefine%1").arg(i + 1));

    auto* volumeBox = new QGroupBox(Q(Txt::BasicVolumeGroup), this);
    auto* volumeLayout = new QVBoxLayout(volumeBox);
    volume_ = new QComboBox(volumeBox);
    volume_->addItem(Q(Txt::BasicVolumeBlank));
    // Index 0 is the blank item and indices 1 to 15 show their own number, so the index stored as
    // defaultSongVolumn equals the volume.
    for (int v = 1; v <= 15; ++v) volume_->addItem(QString::number(v));
    volumeLayout->addWidget(volume_);
    layout->addWidget(volumeBox, 2, 0);

    importGroup_ = new QGroupBox(Q(Txt::BasicImportGroup), this);
    auto* importLayout = new QVBoxLayout(importGroup_);
    sameName_ = new QCheckBox(Q(Txt::BasicSameNameBox), importGroup_);
    importLayout->addWidget(sameName_);
    // Page reads sameName_ even while the group is hidden, so its value is still stored.
    layout->addWidget(importGroup_, 4, 0, 1, 2);
    // The import rule only matters where the edition imports songs.
    importGroup_->setVisible(edition.serverEdition || edition.advancedEdition);

    auto* batchGroup = new QGroupBox(Q(Txt::BasicBatchGroup), this);
    auto* batchLayout = new QVBoxLayout(batchGroup);
    excludeWarning_ = new QCheckBox(Q(Txt::BasicExcludeWarningBox), batchGroup);
    batchLayout->addWidget(excludeWarning_);
    layout->addWidget(batchGroup, 5, 0, 1, 2);
    layout->setRowStretch(6, 1);
}

QString BasicSettingsPage::Title() const {
    return Q(Txt::BasicPageTitle);
}

BasicPage BasicSettingsPage::Page() const {
    BasicPage page;
    // checkedId gives -1 for a group with nothing checked; the checks below replace that with 0.
    page.language = language_->checkedId();
    page.pingYing = spell_->checkedId();
    page.formatItem = format_->checkedId();
    page.defaultSongVolumn = volume_->currentIndex();
    for (std::size_t i = 0; i < 8; ++i) page.selfDefine[i] = choosers_[i]->currentIndex();
    page.sameNameIsSameSong = sameName_->isChecked();
    page.excludeWarningSongs = excludeWarning_->isChecked();
    // A group without a checked item stores its first item.
    if (page.language < 0) page.language = 0;
    if (page.pingYing < 0) page.pingYing = 0;
    if (page.formatItem < 0) page.formatItem = 0;
    return page;
}

void BasicSettingsPage::Show(const BasicPage& page) {
    Check(*language_, page.language);
    Check(*spell_, page.pingYing);
    Check(*format_, page.formatItem);
    // A value past the last item shows no item. Page then reads -1 back for that value.
    volume_->setCurrentIndex(page.defaultSongVolumn < volume_->count() ? page.defaultSongVolumn
                                                                       : -1);
    for (std::size_t i = 0; i < 8; ++i) {
        const int item = page.selfDefine[i];
        choosers_[i]->setCurrentIndex(item < choosers_[i]->count() ? item : -1);
    }
    sameName_->setChecked(page.sameNameIsSameSong);
    excludeWarning_->setChecked(page.excludeWarningSongs);
}

void BasicSettingsPage::Load() {
    Show(LoadBasicPage(lib_));
}

bool BasicSettingsPage::Apply() {
    // The outcome of ApplyBasicPage goes to SettingsPageCloses, which decides the result of Apply.
    return SettingsPageCloses(ApplyBasicPage(lib_, Page()), false);
}

bool BasicSettingsPage::Defaults() {
    // The defaults are shown first and then read back through Page, so the applied values pass
    // through the same clamping as a normal Apply.
    Show(BasicPage{});
    return SettingsPageCloses(ApplyBasicPage(lib_, Page()), true);
}

}  // namespace songdisk::gui

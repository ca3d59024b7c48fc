// The settings page "基本設定(Basic Setup)": language, phonetic method, file-name format with
// the two custom forms, default volume and the two rules.
#pragma once

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <array>

#include "app/core/edition.h"
#include "app/gui/settings_page.h"
#include "catalogue/settings.h"

namespace songdisk {
class Library;
}

namespace songdisk::gui {

class BasicSettingsPage final : public SettingsPage {
public:
    BasicSettingsPage(Library& lib, const Edition& edition, QWidget* parent = nullptr);

    QString Title() const override;
    void Load() override;
    [[nodiscard]] bool Apply() override;
    [[nodiscard]] bool Defaults() override;

    // The controls as a page, and the page shown in the controls.
    BasicPage Page() const;
    void Show(const BasicPage& page);

    QButtonGroup& languageGroup() { return *language_; }
    QButtonGroup& spellGroup() { return *spell_; }
    QButtonGroup& formatGroup() { return *format_; }
    QComboBox& chooser(int i) {
        return *choosers_[static_cast<std::size_t>(i)];
    }  // SelfDefine1..8 as 0..7
    QComboBox& volumeChooser() { return *volume_; }
    QCheckBox& sameNameBox() { return *sameName_; }
    QCheckBox& excludeWarningBox() { return *excludeWarning_; }
    QGroupBox& importGroup() { return *importGroup_; }

private:
    Library& lib_;
    QButtonGroup* language_ = nullptr;
    QButtonGroup* spell_ = nullptr;
    QButtonGroup* format_ = nullptr;
    std::array<QComboBox*, 8> choosers_{};
    QComboBox* volume_ = nullptr;
    QCheckBox* sameName_ = nullptr;
    QCheckBox* excludeWarning_ = nullptr;
    QGroupBox* importGroup_ = nullptr;
};

}  // namespace songdisk::gui

// The settings page "ZR點歌機設定": the menu's distance from the top, the songs of the pinyin
// index, the selected songs' play mode and the two start-up switches of the ZR jukebox.
#pragma once

#include <QCheckBox>
#include <QComboBox>

#include "app/gui/settings_page.h"
#include "lists/zr_page.h"

namespace songdisk {
class Library;
}

namespace songdisk::gui {

class ZrSettingsPage final : public SettingsPage {
public:
    explicit ZrSettingsPage(Library& lib, QWidget* parent = nullptr);

    QString Title() const override;
    void Load() override;
    [[nodiscard]] bool Apply() override;
    [[nodiscard]] bool Defaults() override;

    zr::ZrPage Page() const;
    void Show(const zr::ZrPage& page);

    QComboBox& menuTop() { return *menuTop_; }
    QComboBox& playMode() { return *playMode_; }
    QCheckBox& okMode() { return *okMode_; }
    QCheckBox& randPlay() { return *randPlay_; }

private:
    Library& lib_;
    QComboBox* menuTop_ = nullptr;
    QCheckBox* chi_ = nullptr;
    QCheckBox* jpn_ = nullptr;
    QCheckBox* eng_ = nullptr;
    QComboBox* playMode_ = nullptr;
    QCheckBox* okMode_ = nullptr;
    QCheckBox* randPlay_ = nullptr;
};

}  // namespace songdisk::gui

// The settings page "雲端歌簿": the group "雲端歌簿設定" with the check box "啟用雲端歌簿", the
// password field "自訂密碼" and "套用".
#pragma once

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>

#include "app/gui/settings_page.h"

namespace songdisk {
class Library;
}

namespace songdisk::gui {

class CloudSettingsPage final : public SettingsPage {
public:
    explicit CloudSettingsPage(Library& lib, QWidget* parent = nullptr);

    QString Title() const override;
    void Load() override;
    [[nodiscard]] bool Apply() override;
    // The controls to their defaults (box not checked, no password), then 套用.
    [[nodiscard]] bool Defaults() override;

    QCheckBox& enableBox() { return *enable_; }
    QLineEdit& passwordEdit() { return *password_; }
    QPushButton& applyButton() { return *apply_; }

private:
    Library& lib_;
    QCheckBox* enable_ = nullptr;
    QLineEdit* password_ = nullptr;
    QPushButton* apply_ = nullptr;
};

}  // namespace songdisk::gui

// The settings pages "自定螢幕選單 VER 1.0", "VER 2.0" and "VER 3.0": one edit field per menu
// entry, each with its label (the entry's default text) and, for a sub-menu entry, its fixed
// prefix. A field takes at most as many Big5 bytes as the menu line holds.
#pragma once

#include <QLabel>
#include <QLineEdit>
#include <QValidator>
#include <vector>

#include "app/gui/settings_page.h"
#include "lists/menu_pages.h"

namespace songdisk {
class Library;
}

namespace songdisk::gui {

// Accepts a text of at most `bytes` Big5 bytes.
class Big5LengthValidator final : public QValidator {
public:
    Big5LengthValidator(int bytes, QObject* parent) : QValidator(parent), bytes_(bytes) {}
    State validate(QString& input, int& pos) const override;

private:
    int bytes_;
};

class MenuSettingsPage final : public SettingsPage {
public:
    MenuSettingsPage(Library& lib, menu::MenuPageId id, QWidget* parent = nullptr);

    QString Title() const override;
    void Load() override;
    [[nodiscard]] bool Apply() override;
    [[nodiscard]] bool Defaults() override;

    // The edit field of a control name ("Edit1", "Edit_11", ...); nullptr when there is none.
    QLineEdit* Field(std::string_view name) const;

private:
    void Show(const menu::MenuPage& page);

    Library& lib_;
    menu::MenuPageId id_;
    std::vector<QLineEdit*> edits_;  // in the layout's order
};

}  // namespace songdisk::gui

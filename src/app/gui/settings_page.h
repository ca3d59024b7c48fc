// One page of the settings dialog "設定(Setup)". The dialog shows each page as a tab; when it
// opens, every page loads from its files; the dialog's "套用" applies the page on show and
// "回復預設值" sets its defaults (and applies them). Each page lives in its own file and only
// the dialog knows the list of pages.
#pragma once

#include <QString>
#include <QWidget>

namespace songdisk::gui {

class SettingsPage : public QWidget {
public:
    using QWidget::QWidget;
    ~SettingsPage() override = default;

    // The page's tab caption.
    virtual QString Title() const = 0;
    // Fills the page's controls from its files.
    virtual void Load() = 0;
    // 套用. Returns true when the dialog closes after it.
    [[nodiscard]] virtual bool Apply() = 0;
    // 回復預設值. Returns true when the dialog closes after it.
    [[nodiscard]] virtual bool Defaults() = 0;
    // False for a page that writes every change at once and has neither button (歌手資料庫):
    // the dialog's buttons are then disabled while it is shown.
    [[nodiscard]] virtual bool HasButtons() const { return true; }
};

}  // namespace songdisk::gui

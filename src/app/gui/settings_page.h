// One page of the settings dialog (系統設定). The dialog shows each page as a tab; when it opens,
// every page loads from its files; "套用" applies the page on show, "回復預設值" sets its
// defaults. Each page lives in its own file and only the dialog knows the list of pages.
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
    virtual bool Apply() = 0;
    // 回復預設值. Returns true when the dialog closes after it.
    virtual bool Defaults() = 0;
};

}  // namespace songdisk::gui

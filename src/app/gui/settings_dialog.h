// The settings dialog "設定(Setup)" (TSetupForm): a page control holding the settings pages,
// with "套用" and "回復預設值" acting on the page on show. Made anew for each "設定" command;
// every page loads from its files when the dialog is made.
#pragma once

#include <QDialog>
#include <QPushButton>
#include <QTabWidget>
#include <vector>

#include "app/core/edition.h"
#include "app/gui/settings_page.h"

namespace songdisk {
class Library;
}

namespace songdisk::gui {

class TSetupForm final : public QDialog {
    Q_OBJECT
public:
    TSetupForm(Library& lib, const Edition& edition, QWidget* parent = nullptr);

    // Adds a page as the last tab and loads it.
    void AddPage(SettingsPage* page);
    // The page whose Title() is title; nullptr when there is none.
    SettingsPage* Page(const QString& title) const;
    const std::vector<SettingsPage*>& pages() const { return pages_; }
    QTabWidget& tabs() { return *tabs_; }
    QPushButton& applyButton() { return *apply_; }
    QPushButton& defaultsButton() { return *defaults_; }

private:
    void PageShown();

    QTabWidget* tabs_ = nullptr;
    QPushButton* apply_ = nullptr;
    QPushButton* defaults_ = nullptr;
    std::vector<SettingsPage*> pages_;
};

// "設定": shows the dialog modally; after it closed, rebuilds the phonetic list files when the
// phonetic method changed. The caller refreshes what shows the settings (the format labels).
void OpenSettingsDialog(Library& lib, const Edition& edition, QWidget* parent);

}  // namespace songdisk::gui

// The settings page "輸出歌簿規則(Report Rule)": the rules of the song books.
#pragma once

#include <QButtonGroup>
#include <QCheckBox>
#include <QColor>
#include <QComboBox>
#include <QPushButton>
#include <array>
#include <functional>
#include <optional>

#include "app/gui/settings_page.h"
#include "songbook/report_page.h"

namespace songdisk {
class Library;
}

namespace songdisk::gui {

class ReportSettingsPage final : public SettingsPage {
public:
    ReportSettingsPage(Library& lib, QWidget* parent = nullptr);

    QString Title() const override;
    void Load() override;
    [[nodiscard]] bool Apply() override;
    [[nodiscard]] bool Defaults() override;

    // The colour chooser: the chosen colour, nothing when it is cancelled. Tests replace it.
    std::function<std::optional<QColor>(const QColor& current)> chooseColour;

    // The page's controls as they stand.
    ReportPage Controls() const;
    void SetControls(const ReportPage& page);

    QCheckBox& box(int i) { return *boxes_[static_cast<std::size_t>(i)]; }
    QComboBox& combo(int i) { return *combos_[static_cast<std::size_t>(i)]; }
    QPushButton& colourPanel(int i) { return *panels_[static_cast<std::size_t>(i)]; }
    QButtonGroup& backgroundGroup() { return *background_; }
    QButtonGroup& rowsGroup() { return *rows_; }

private:
    void ShowColour(int panel, int bgr);

    Library& lib_;
    // 主要語言歌簿連續, 其他類歌簿連續, 連同拼音輸出, 歌手連續, 歌手依語言分類,
    // 輸出時不包含特刪歌曲
    std::array<QCheckBox*, 6> boxes_{};
    // song lead, song normal, songs a page, singer lead, singer normal
    std::array<QComboBox*, 5> combos_{};
    // 男歌手, 女歌手, 團體歌手, 外語歌手, 雙人對唱, 其他
    std::array<QPushButton*, 6> panels_{};
    std::array<int, 6> colours_{};
    QButtonGroup* background_ = nullptr;
    QButtonGroup* rows_ = nullptr;
};

}  // namespace songdisk::gui

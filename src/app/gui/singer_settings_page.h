// The settings page "歌手資料庫": the singer lines of singer.bin in a grid, with the add,
// delete and search buttons, the button that learns the singers of the catalogue, and editing
// in the grid. Every change is written at once; the
// page has nothing to apply.
#pragma once

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <optional>
#include <vector>

#include "app/gui/settings_page.h"
#include "intake/singer_rows.h"

namespace songdisk {
class Library;
}

namespace songdisk::gui {

class SingerSettingsPage final : public SettingsPage {
public:
    explicit SingerSettingsPage(Library& lib, QWidget* parent = nullptr);

    QString Title() const override;
    void Load() override;
    [[nodiscard]] bool Apply() override { return false; }
    [[nodiscard]] bool Defaults() override { return false; }
    [[nodiscard]] bool HasButtons() const override { return false; }

    const std::vector<SingerRow>& rows() const { return rows_; }
    QTableWidget& grid() { return *grid_; }
    QLineEdit& nameEdit() { return *name_; }
    QComboBox& languageList() { return *language_; }
    QComboBox& classList() { return *class_; }
    QLineEdit& searchEdit() { return *search_; }
    QPushButton& addButton() { return *add_; }
    QPushButton& deleteButton() { return *delete_; }
    QPushButton& searchButton() { return *find_; }
    QPushButton& learnButton() { return *learn_; }

    // What the grid's editors hand in: a name typed into row's name cell (false when refused),
    // a language or class chosen from a cell's list.
    [[nodiscard]] bool RenameRow(int row, const QString& text);
    void ChooseLanguage(int row, const QString& text);
    void ChooseClass(int row, const QString& text);

private:
    void ShowRows();
    std::optional<std::size_t> SelectedRow() const;
    [[nodiscard]] bool Write(const std::vector<SingerRow>& rows);
    void AddClicked();
    void DeleteClicked();
    void SearchClicked();
    void LearnClicked();

    Library& lib_;
    std::vector<SingerRow> rows_;
    QTableWidget* grid_ = nullptr;
    QLineEdit* name_ = nullptr;
    QComboBox* language_ = nullptr;
    QComboBox* class_ = nullptr;
    QLineEdit* search_ = nullptr;
    QPushButton* add_ = nullptr;
    QPushButton* delete_ = nullptr;
    QPushButton* find_ = nullptr;
    QPushButton* learn_ = nullptr;
};

}  // namespace songdisk::gui

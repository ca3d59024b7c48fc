/*
 * Edits the singer database as a three-column grid of name, language and class, next to fields for
 * a new row and buttons to add, delete, search and learn. rows_ is the page's copy of the rows.
 * Each action changes rows_ through a library function that is given Write as its save callback,
 * and then ShowRows rebuilds the grid from rows_. Write saves the rows and reloads the library's
 * singer database, so changes take effect at once rather than on Apply. Cell edits go through
 * SingerCellDelegate, which passes the typed or chosen text to the page on a later event-loop pass
 * instead of storing it in the model.
 */
#include "app/gui/singer_settings_page.h"

#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QStyledItemDelegate>
#include <QTimer>

#include "app/core/library.h"
#include "app/gui/gui_text.h"
#include "platform/prompts.h"

namespace songdisk::gui {
namespace {

// Passes each string through Q and keeps their order, which becomes the order of the list items.
QStringList Items(const std::vector<std::string>& big5) {
    QStringList items;
    for (const std::string& s : big5) items << Q(s);
    return items;
}

// The grid's editors: an entry field over a name cell, a list of the nine languages or the six
// classes over the other cells. What they hold goes to the page's rules, not into the cell.
class SingerCellDelegate final : public QStyledItemDelegate {
public:
    explicit SingerCellDelegate(SingerSettingsPage& page)
        : QStyledItemDelegate(&page), page_(page) {}

    // Column 0 keeps the default editor, a line edit. Columns 1 and 2 get a non-editable combo, so
    // unlike the page's own lists it only offers the listed items.
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override {
        if (index.column() == 0) return QStyledItemDelegate::createEditor(parent, option, index);
        auto* list = new QComboBox(parent);
        list->addItems(Items(index.column() == 1 ? SingerLanguageItems() : SingerClassCellItems()));
        return list;
    }
    void setEditorData(QWidget* editor, const QModelIndex& index) const override {
        if (auto* list = qobject_cast<QComboBox*>(editor)) {
            // findText gives -1 when the cell's text is not an item, so the list then opens with
            // nothing chosen.
            list->setCurrentIndex(list->findText(index.data().toString()));
            return;
        }
        QStyledItemDelegate::setEditorData(editor, index);
    }
    void setModelData(QWidget* editor, QAbstractItemModel*,
                      const QModelIndex& index) const override {
        const int row = index.row();
        if (auto* list = qobject_cast<QComboBox*>(editor)) {
            if (list->currentIndex() < 0) return;  // nothing chosen: nothing changes
            const QString text = list->currentText();
            // The page redraws the grid; not from inside the editor's own handler.
            QTimer::singleShot(0, &page_, [this, row, column = index.column(), text] {
                // Stored only while the grid is still on the cell the list was opened for.
                const QTableWidget& grid = page_.grid();
                if (grid.currentRow() != row || grid.currentColumn() != column) return;
                if (column == 1)
                    page_.ChooseLanguage(row, text);
                else
                    page_.ChooseClass(row, text);
            });
            return;
        }
        // The only other editor made by createEditor is the column-0 line edit, which is what this
        // cast relies on.
        const QString text = static_cast<QLineEdit*>(editor)->text();
        // RenameRow rebuilds the grid through ShowRows, so it is deferred out of setModelData. The
        // timer belongs to the page and does not fire once the page is gone.
        QTimer::singleShot(0, &page_, [this, row, text] {
            if (!page_.RenameRow(row, text)) {
                // Refused: the entry field opens again on the typed name.
                QTableWidget& grid = page_.grid();
                grid.setCurrentCell(row, 0);
                grid.editItem(grid.item(row, 0));
                if (auto* edit = grid.findChild<QLineEdit*>()) edit->setText(text);
            }
        });
    }

private:
    SingerSettingsPage& page_;
};

}  // namespace

SingerSettingsPage::SingerSettingsPage(Library& lib, QWidget* parent)
    : SettingsPage(parent), lib_(lib) {
    setObjectName(QStringLiteral("SingerPage"));
    auto* layout = new QGridLayout(this);
    // The grid starts with no rows; Load fills it.
    grid_ = new QTableWidget(0, 3, this);
    grid_->setHorizontalHeaderLabels(
        {Q(Txt::SingerHeaderName), Q(Txt::SingerHeaderLanguage), Q(Txt::SingerHeaderClass)});
    grid_->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid_->setSelectionMode(QAbstractItemView::SingleSelection);
    // An edit starts on a double click or on a click on a cell that is already selected, not on a
    // key press.
    grid_->setEditTriggers(QAbstractItemView::SelectedClicked | QAbstractItemView::DoubleClicked);
    grid_->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    grid_->setItemDelegate(new SingerCellDelegate(*this));
    // The grid spans rows 0 to 7 of column 0, and the search field sits below it in row 8.
    layout->addWidget(grid_, 0, 0, 8, 1);

    name_ = new QLineEdit(this);
    language_ = new QComboBox(this);
    class_ = new QComboBox(this);
    // Both lists also take typed text.
    language_->setEditable(true);
    class_->setEditable(true);
    language_->addItems(Items(SingerLanguageItems()));
    class_->addItems(Items(SingerClassListItems()));
    // Both lists start with nothing chosen, so their currentText is empty until something is
    // chosen or typed.
    language_->setCurrentIndex(-1);
    class_->setCurrentIndex(-1);
    add_ = new QPushButton(Q(Txt::SingerAddButton), this);
    delete_ = new QPushButton(Q(Txt::SingerDeleteButton), this);
    search_ = new QLineEdit(this);
    find_ = new QPushButton(Q(Txt::SingerSearchButton), this);
    layout->addWidget(new QLabel(Q(Txt::SingerNameLabel), this), 0, 1);
    layout->addWidget(name_, 1, 1);
    layout->addWidget(new QLabel(Q(Txt::SingerLanguageLabel), this), 2, 1);
    layout->addWidget(language_, 3, 1);
    layout->addWidget(new QLabel(Q(Txt::SingerClassLabel), this), 4, 1);
    layout->addWidget(class_, 5, 1);
    layout->addWidget(add_, 6, 1);
    layout->addWidget(delete_, 7, 1);
    layout->addWidget(search_, 8, 0);
    layout->addWidget(find_, 8, 1);
    learn_ = new QPushButton(Q(Txt::SingerLearnButton), this);
    layout->addWidget(learn_, 9, 1);

    connect(add_, &QPushButton::clicked, this, &SingerSettingsPage::AddClicked);
    connect(delete_, &QPushButton::clicked, this, &SingerSettingsPage::DeleteClicked);
    connect(find_, &QPushButton::clicked, this, &SingerSettingsPage::SearchClicked);
    connect(learn_, &QPushButton::clicked, this, &SingerSettingsPage::LearnClicked);
}

QString SingerSettingsPage::Title() const {
    return Q(Txt::SingerPageTitle);
}

void SingerSettingsPage::Load() {
    // When the read gives nothing, the page shows an empty grid.
    rows_ = ReadSingerRows(lib_.Root(), lib_.prompts()).value_or(std::vector<SingerRow>{});
    ShowRows();
}

void SingerSettingsPage::ShowRows() {
    // The selected row is read before the items are replaced, then selected again by index if
    // rows_ is still long enough. After a delete, that index marks the row that moved into the
    // deleted row's place.
    const auto selected = SelectedRow();
    grid_->setRowCount(static_cast<int>(rows_.size()));
    for (std::size_t i = 0; i < rows_.size(); ++i) {
        const SingerRow& r = rows_[i];
        const std::string cells[3] = {r.name, r.language, r.singerClass};
        for (int c = 0; c < 3; ++c) {
            auto* item = new QTableWidgetItem(Q(cells[c]));
            grid_->setItem(static_cast<int>(i), c, item);
        }
    }
    if (selected && *selected < rows_.size()) grid_->selectRow(static_cast<int>(*selected));
}

std::optional<std::size_t> SingerSettingsPage::SelectedRow() const {
    const QList<QTableWidgetItem*> items = grid_->selectedItems();
    if (items.isEmpty()) return std::nullopt;
    // With whole-row single selection, every selected item is in the same row, so the first item's
    // row is the selected row.
    return static_cast<std::size_t>(items.front()->row());
}

bool SingerSettingsPage::Write(const std::vector<SingerRow>& rows) {
    if (!WriteSingerRows(lib_.Root(), rows, lib_.prompts())) return false;
    // The file-name parser of this window knows the new singers at once, so that a batch after
    // the page takes their songs without a restart.
    LoadSingerDatabase(lib_.Root(), lib_.singerDatabase(), lib_.phoneticTable());
    return true;
}

void SingerSettingsPage::LearnClicked() {
    LearnSingerRows(rows_, lib_.allSong(), lib_.prompts(),
                    [this](const std::vector<SingerRow>& rows) { return Write(rows); });
    ShowRows();
}

void SingerSettingsPage::AddClicked() {
    std::string problem;
    // All three conversions run before the check and share one problem string, which is shown when
    // any of them fails.
    const auto name = Big5Of(name_->text(), &problem);
    const auto language = Big5Of(language_->currentText(), &problem);
    const auto cls = Big5Of(class_->currentText(), &problem);
    if (!name || !language || !cls) {
        lib_.prompts().ShowError(problem);
        return;
    }
    AddSingerRow(rows_, *name, *language, *cls, lib_.prompts(),
                 [this](const std::vector<SingerRow>& rows) { return Write(rows); });
    ShowRows();
}

void SingerSettingsPage::DeleteClicked() {
    DeleteSingerRow(rows_, SelectedRow(), lib_.prompts(),
                    [this](const std::vector<SingerRow>& rows) { return Write(rows); });
    ShowRows();
}

void SingerSettingsPage::SearchClicked() {
    std::string problem;
    const auto text = Big5Of(search_->text(), &problem);
    if (!text) {
        lib_.prompts().ShowError(problem);
        return;
    }
    // The search starts from the selected row, if there is one. A found row is selected and
    // scrolled into view; otherwise the grid stays as it was.
    if (const auto row = SearchSingerRows(rows_, *text, SelectedRow(), lib_.prompts())) {
        grid_->selectRow(static_cast<int>(*row));
        grid_->scrollToItem(grid_->item(static_cast<int>(*row), 0));
    }
}

bool SingerSettingsPage::RenameRow(int row, const QString& text) {
    // A row outside rows_ returns true, so the delegate does not reopen the editor.
    if (row < 0 || static_cast<std::size_t>(row) >= rows_.size()) return true;
    std::string problem;
    const auto name = Big5Of(text, &problem);
    if (!name) {
        lib_.prompts().ShowError(problem);
        // Returning false makes the delegate reopen the name editor with the typed text.
        return false;
    }
    const bool ok =
        RenameSingerRow(rows_, static_cast<std::size_t>(row), *name, lib_.prompts(),
                        [this](const std::vector<SingerRow>& rows) { return Write(rows); });
    ShowRows();
    // ShowRows runs whether or not the rename succeeded, so the grid shows what rows_ holds rather
    // than what was typed.
    return ok;
}

void SingerSettingsPage::ChooseLanguage(int row, const QString& text) {
    if (row < 0 || static_cast<std::size_t>(row) >= rows_.size()) return;
    // Text that Big5Of cannot convert changes nothing and shows no message, but the grid is still
    // rebuilt.
    if (const auto big5 = Big5Of(text))
        SetSingerRowLanguage(rows_, static_cast<std::size_t>(row), *big5,
                             [this](const std::vector<SingerRow>& rows) { return Write(rows); });
    ShowRows();
}

void SingerSettingsPage::ChooseClass(int row, const QString& text) {
    if (row < 0 || static_cast<std::size_t>(row) >= rows_.size()) return;
    // Works like ChooseLanguage: unconvertible text is dropped without a message, and the grid is
    // rebuilt either way.
    if (const auto big5 = Big5Of(text))
        SetSingerRowClass(rows_, static_cast<std::size_t>(row), *big5,
                          [this](const std::vector<SingerRow>& rows) { return Write(rows); });
    ShowRows();
}

}  // namespace songdisk::gui

/*
 * A table view over the filter model that paints each 歌號 cell as a play button, turns header
 * clicks into sort keys, and edits cells in place. A click, or F2, Return or Space on the current
 * cell, is routed by column: a play request, a mark toggled, or a line editor or choice list
 * placed over the cell. The editors only report confirmed or cancelled. SongGrid then writes
 * through EditText or EditChoice, keeps the editor open when the write is refused, and closes it
 * otherwise. Each open closes the editor before it, and a reset or layout change of the model
 * closes the one that is open.
 */
#include "app/gui/song_grid.h"

#include <QApplication>
#include <QFocusEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPainter>
#include <QStyledItemDelegate>
#include <QTimer>
#include <array>

#include "app/core/grid_commands.h"
#include "app/core/library.h"
#include "app/gui/gui_text.h"
#include "app/gui/song_filter_model.h"
#include "catalogue/song_table.h"
#include "platform/prompts.h"
#include "text/big5.h"
#include "text/phonetic.h"
#include "ui/core/grid_view.h"

namespace songdisk::gui {
namespace {

// Default widths at 96 dots per inch, columns 0..18.
constexpr std::array<int, kGridColumns> kWidths = {40, 190, 46, 28, 92, 32, 52, 52, 28, 28,
                                                   28, 28,  28, 28, 28, 28, 28, 28, 20};
// Rows and the header (one pixel taller) both use this height.
constexpr int kRowHeight = 20;

QFont MingFont(int points) {
    QFont font(QString::fromLatin1(kMingFamily));
    font.setPointSize(points);
    return font;
}

// Paints the cells: the play button over 歌號, the text 2 pixels in from the left and top.
class GridDelegate final : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        const QString text = index.data(Qt::DisplayRole).toString();
        // The 歌號 cell is drawn only as a raised button labelled with its text, with no stripe and
        // no focus frame.
        if (index.column() == SongNumber) {
            QStyleOptionButton button;
            button.rect = option.rect.adjusted(1, 0, -1, 0);
            button.text = text;
            button.state = QStyle::State_Enabled | QStyle::State_Raised;
            button.fontMetrics = option.fontMetrics;
            QApplication::style()->drawControl(QStyle::CE_PushButton, &button, painter);
            return;
        }
        const QVariant background = index.data(Qt::BackgroundRole);
        // The model gives grey only for odd grid rows; other rows keep the view's own background.
        if (background.isValid()) painter->fillRect(option.rect, background.value<QColor>());
        if (option.state & QStyle::State_HasFocus) {
            painter->save();
            painter->setPen(option.palette.color(QPalette::Highlight));
            painter->drawRect(option.rect.adjusted(0, 0, -1, -1));
            painter->restore();
        }
        painter->setPen(option.palette.color(QPalette::Text));
        painter->drawText(option.rect.adjusted(2, 2, -1, 0),
                          Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, text);
    }
};

}  // namespace

CellTextEditor::CellTextEditor(int column, QWidget* parent) : QLineEdit(parent), column_(column) {
    // 拼音 takes letters only; every other editor takes what the input method types.
    if (column_ == PingYing) setAttribute(Qt::WA_InputMethodEnabled, false);
}

bool CellTextEditor::event(QEvent* event) {
    // Tab confirms here, before the widget would pass the focus on.
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Tab || key == Qt::Key_Backtab) {
            emit confirmed();
            return true;
        }
    }
    return QLineEdit::event(event);
}

void CellTextEditor::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        emit cancelled();
        return;
    }
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        emit confirmed();
        return;
    }
    // Every key but Backspace goes through TypeIntoPhoneticField, which gets the current text and
    // one ASCII character and returns the new text, or nothing when the key is refused. Keys with
    // no single-character text, arrows among them, are swallowed too.
    if (column_ == PingYing && event->key() != Qt::Key_Backspace) {
        const QString typed = event->text();
        if (typed.size() != 1 || typed[0].unicode() > 0x7F) return;
        const auto next =
            TypeIntoPhoneticField(text().toStdString(), static_cast<char>(typed[0].unicode()));
        if (next) setText(QString::fromStdString(*next));
        return;
    }
    QLineEdit::keyPressEvent(event);
}

void CellTextEditor::focusOutEvent(QFocusEvent* event) {
    QLineEdit::focusOutEvent(event);
    // Losing focus to a popup, such as a context menu, does not confirm; any other loss does.
    if (event->reason() != Qt::PopupFocusReason) emit confirmed();
}

CellChoiceEditor::CellChoiceEditor(QWidget* parent) : QComboBox(parent) {
    // An item picked in the open list is the operator's choice.
    connect(this, &QComboBox::activated, this, [this] {
        // Arrow keys on the closed box also emit activated. popupOpen_ keeps those from
        // confirming, so only a pick from the open list does.
        if (popupOpen_) emit confirmed();
    });
}

void CellChoiceEditor::showPopup() {
    popupOpen_ = true;
    QComboBox::showPopup();
}

void CellChoiceEditor::hidePopup() {
    QComboBox::hidePopup();
    // The list's own click is delivered after it closed: the flag goes once that is done.
    QTimer::singleShot(0, this, [this] {
        // The flag is read back rather than set to false, because the list may be showing again.
        // The deferred check then confirms if the focus moved elsewhere while the list was open.
        popupOpen_ = view() && view()->isVisible();
        FocusMayHaveLeft();
    });
}

bool CellChoiceEditor::event(QEvent* event) {
    // While the list is open, Tab is left to the list.
    if (event->type() == QEvent::KeyPress && !popupOpen_) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Tab || key == Qt::Key_Backtab) {
            emit confirmed();
            return true;
        }
    }
    return QComboBox::event(event);
}

void CellChoiceEditor::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        emit cancelled();
        return;
    }
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        emit confirmed();
        return;
    }
    QComboBox::keyPressEvent(event);
}

void CellChoiceEditor::focusOutEvent(QFocusEvent* event) {
    QComboBox::focusOutEvent(event);
    if (popupOpen_ || event->reason() == Qt::PopupFocusReason) return;
    // The focus went to another widget of the program (a cell, a button): confirmed at once.
    if (QApplication::focusWidget() && !HoldsFocus()) {
        emit confirmed();
        return;
    }
    // Otherwise asked once the window system's events of this change of focus are all in.
    QTimer::singleShot(0, this, &CellChoiceEditor::FocusMayHaveLeft);
}

bool CellChoiceEditor::HoldsFocus() const {
    const QWidget* focus = QApplication::focusWidget();
    if (!focus) return false;
    if (focus == this || isAncestorOf(focus)) return true;
    // The editor's own list view counts as inside, since it holds the focus while it is open.
    return view() && (focus == view() || view()->isAncestorOf(focus));
}

void CellChoiceEditor::FocusMayHaveLeft() {
    // A hidden editor is already being closed by CloseEditor, so a check that arrives late does
    // nothing.
    if (popupOpen_ || isHidden()) return;
    // A focus that left the whole program (another application's window) is a loss too.
    if (!HoldsFocus()) emit confirmed();
}

SongGrid::SongGrid(Library& lib, SongFilterModel& model, QWidget* parent)
    : QTableView(parent), lib_(lib), model_(model) {
    setModel(&model_);
    setItemDelegate(new GridDelegate(this));
    // Qt's own editing never opens a cell; CellClicked and keyPressEvent open the editors.
    setEditTriggers(NoEditTriggers);
    setSelectionMode(NoSelection);
    setWordWrap(false);
    setCornerButtonEnabled(false);
    verticalHeader()->hide();
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setDefaultSectionSize(kRowHeight);
    verticalHeader()->setMinimumSectionSize(kRowHeight);
    horizontalHeader()->setSectionsClickable(true);
    horizontalHeader()->setHighlightSections(false);
    horizontalHeader()->setFixedHeight(kRowHeight + 1);
    horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // Rows all have one height and widths are set: the view need not measure any cell.
    horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    setFont(MingFont(10));
    const int dpi = logicalDpiX();
    for (int c = 0; c < static_cast<int>(kGridColumns); ++c)
        setColumnWidth(c, std::max(ScaledWidth(c, dpi), NeededWidth(c)));

    connect(horizontalHeader(), &QHeaderView::sectionClicked, this, &SongGrid::HeaderClicked);
    connect(this, &QTableView::clicked, this, &SongGrid::CellClicked);
    connect(this, &QTableView::doubleClicked, this, [this](const QModelIndex& index) {
        if (index.column() == SongNumber)
            emit playRequested(QString::fromStdString(model_.SongNumberAt(index.row())));
    });
    // A rebuild of the rows leaves no editor behind over a row that now shows another song.
    connect(&model_, &QAbstractItemModel::modelReset, this, &SongGrid::CloseEditor);
    connect(&model_, &QAbstractItemModel::layoutChanged, this, &SongGrid::CloseEditor);
}

int SongGrid::ScaledWidth(int column, int dpi) {
    if (column < 0 || column >= static_cast<int>(kGridColumns)) return 0;
    // Adding 48, half of 96, rounds to the nearest pixel: 190 at 120 dpi gives (22800 + 48) / 96 =
    // 238.
    return (kWidths[static_cast<std::size_t>(column)] * dpi + 48) / 96;
}

int SongGrid::NeededWidth(int column) const {
    // The header whole, and in the class columns the longest class name (團體歌手, 雙人對唱).
    const QFontMetrics metrics(font());
    const int margin = style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, horizontalHeader());
    int needed = metrics.horizontalAdvance(Q(GridHeader(column))) + 2 * margin + 4;
    if (column == SingerClass || column == SongClass) {
        // Codes 1 through count are measured as DisplayCellText shows them, and the widest wins if
        // it beats the header.
        const int count = column == SingerClass ? 6 : 9;
        for (int code = 1; code <= count; ++code)
            needed = std::max(
                needed,
                metrics.horizontalAdvance(Q(DisplayCellText(std::to_string(code), column))) + 4);
    }
    return needed;
}

QWidget* SongGrid::openEditor() const {
    // At most one editor pointer is set at a time, and the text editor is checked first.
    if (textEditor_) return textEditor_;
    return choiceEditor_;
}

void SongGrid::HeaderClicked(int section) {
    SortKey key;
    // Only the SongName, SingerName and SongClass headers sort; the others do nothing.
    if (section == SongName)
        key = SortKey::Name;
    else if (section == SingerName)
        key = SortKey::Singer;
    else if (section == SongClass)
        key = SortKey::Class;
    else
        return;
    model_.PressSort(key);
    // After a sort the view starts again at the first row.
    scrollToTop();
}

void SongGrid::CellClicked(const QModelIndex& index) {
    if (!index.isValid()) return;
    const std::string number = model_.SongNumberAt(index.row());
    // An empty number means the grid row shows no song, so the click does nothing.
    if (number.empty()) return;
    const int column = index.column();
    if (column == SongNumber) {
        emit playRequested(QString::fromStdString(number));  // the row's play button
    } else if (lib_.readOnly()) {
        return;  // a library opened only to look: the cells do not open for editing
    } else if (IsToggleColumn(column)) {
        (void)ToggleMark(lib_, number, column);  // failures were reported
    } else if (IsTextColumn(column)) {
        OpenTextEditor(index);
    } else if (IsChoiceColumn(column)) {
        OpenChoiceEditor(index);
    }
}

void SongGrid::keyPressEvent(QKeyEvent* event) {
    const QModelIndex current = currentIndex();
    const int key = event->key();
    // The keypad flag is masked off so the keypad Enter counts as unmodified. Any other modifier
    // leaves the key to the table view.
    if (current.isValid() && (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
        const int column = current.column();
        if ((key == Qt::Key_F2 || key == Qt::Key_Return || key == Qt::Key_Enter) &&
            (IsTextColumn(column) || IsChoiceColumn(column) || column == SongNumber)) {
            CellClicked(current);
            return;
        }
        if (key == Qt::Key_Space && IsToggleColumn(column)) {
            CellClicked(current);
            return;
        }
        // Delete only emits deleteRequested; this grid deletes nothing itself.
        if (key == Qt::Key_Delete) {
            emit deleteRequested();
            return;
        }
    }
    QTableView::keyPressEvent(event);
}

void SongGrid::OpenTextEditor(const QModelIndex& index) {
    CloseEditor();
    const int row = model_.CatalogueRow(index.row());
    if (row < 0) return;
    // The edit is addressed by song number. The grid row and column are kept so the choice can be
    // checked later and cleared on close.
    editedNumber_ = model_.SongNumberAt(index.row());
    editedRow_ = index.row();
    editedColumn_ = index.column();
    auto* editor = new CellTextEditor(editedColumn_, viewport());
    editor->setObjectName(QStringLiteral("edit_create%1").arg(index.row() + 1));
    editor->setFont(MingFont(10));
    editor->setFrame(false);
    editor->setGeometry(visualRect(index));
    // The editor starts from the stored cell text with trailing blanks removed, not from the
    // displayed text.
    editor->setText(
        Q(TrimRightBlanks(lib_.allSong().Cell(static_cast<std::size_t>(row), editedColumn_))));
    textEditor_ = editor;
    connect(editor, &CellTextEditor::confirmed, this, &SongGrid::ConfirmText);
    connect(editor, &CellTextEditor::cancelled, this, &SongGrid::CloseEditor);
    editor->show();
    editor->setFocus(Qt::OtherFocusReason);
}

void SongGrid::OpenChoiceEditor(const QModelIndex& index) {
    CloseEditor();
    if (model_.CatalogueRow(index.row()) < 0) return;
    editedNumber_ = model_.SongNumberAt(index.row());
    editedRow_ = index.row();
    editedColumn_ = index.column();
    choiceItems_ = ChoiceItems(lib_, model_.view(), editedColumn_);
    auto* editor = new CellChoiceEditor(viewport());
    editor->setObjectName(QStringLiteral("combo_create%1%2")
                              .arg(editedColumn_, 4, 10, QLatin1Char('0'))
                              .arg(index.row() + 1, 6, 10, QLatin1Char('0')));
    editor->setFont(MingFont(10));
    for (const std::string& item : choiceItems_) editor->addItem(Q(item));
    // The whole list is shown without scrolling.
    editor->setMaxVisibleItems(static_cast<int>(choiceItems_.size()));
    // The item first chosen follows the cell as it is shown.
    const std::string shown = TrimRightBlanks(DisplayCellText(
        lib_.allSong().Cell(static_cast<std::size_t>(model_.CatalogueRow(index.row())),
                            editedColumn_),
        editedColumn_));
    int chosen = 0;
    // The shown number is the item index: "3" picks item 3. Text that does not parse or falls out
    // of range picks item 0.
    if (editedColumn_ == SingerPriority || editedColumn_ == Volume) {
        long long v = 0;
        chosen = ParseInteger(shown, v) && v >= 0 && v < static_cast<long long>(choiceItems_.size())
                     ? static_cast<int>(v)
                     : 0;
    } else if (editedColumn_ == Channel) {
        // An empty cell picks item 0, the left-channel text picks item 1, and any other text picks
        // item 2.
        chosen = shown.empty() ? 0 : shown == T(Txt::ChannelLeft) ? 1 : 2;
    } else {
        // Other columns search by text. When nothing matches, the index stays at -1 (no item);
        // when several items match, the last one is chosen.
        chosen = -1;
        for (std::size_t i = 0; i < choiceItems_.size(); ++i)
            if (choiceItems_[i] == shown) chosen = static_cast<int>(i);
    }
    editor->setCurrentIndex(chosen);
    editor->setGeometry(visualRect(index));
    choiceEditor_ = editor;
    connect(editor, &CellChoiceEditor::confirmed, this, &SongGrid::ConfirmChoice);
    connect(editor, &CellChoiceEditor::cancelled, this, &SongGrid::CloseEditor);
    editor->show();
    editor->setFocus(Qt::OtherFocusReason);
}

void SongGrid::ConfirmText() {
    // A confirmed emitted again while this call runs, as by a focus loss during a prompt, is
    // ignored.
    if (confirming_ || !textEditor_) return;
    confirming_ = true;
    std::string problem;
    // Text that cannot be put into Big5 is reported with its problem and counts as refused, so the
    // editor stays open.
    const auto text = Big5Of(textEditor_->text(), &problem);
    Outcome result = Outcome::Refused();
    if (!text)
        lib_.prompts().ShowError(problem);
    else
        result = EditText(lib_, editedNumber_, editedColumn_, *text);
    confirming_ = false;
    // A refused text keeps the editor open, so the operator can correct it or press Escape.
    if (result.status == Status::Refused)
        RefocusEditor();
    else
        CloseEditor();
}

void SongGrid::ConfirmChoice() {
    if (confirming_ || !choiceEditor_) return;
    const int chosen = choiceEditor_->currentIndex();
    // A choice for a cell that is no longer the one shown there is dropped.
    if (chosen < 0 || chosen >= static_cast<int>(choiceItems_.size()) ||
        model_.SongNumberAt(editedRow_) != editedNumber_) {
        CloseEditor();
        return;
    }
    confirming_ = true;
    const Outcome result = EditChoice(lib_, model_.view(), editedNumber_, editedColumn_,
                                      choiceItems_[static_cast<std::size_t>(chosen)]);
    confirming_ = false;
    if (result.status == Status::Refused)
        RefocusEditor();
    else
        CloseEditor();
}

void SongGrid::RefocusEditor() {
    QWidget* editor = openEditor();
    if (editor) editor->setFocus(Qt::OtherFocusReason);
}

void SongGrid::CloseEditor() {
    QWidget* editor = openEditor();
    // Checked before hiding, because hiding the editor moves the focus away from it.
    const bool hadFocus =
        editor && (editor->hasFocus() || editor->isAncestorOf(QApplication::focusWidget()));
    // The editor is freed once its own event has been handled.
    if (textEditor_) {
        // Disconnected first, so the focus loss that hide causes sends no confirmed back into this
        // grid.
        textEditor_->disconnect(this);
        textEditor_->hide();
        textEditor_->deleteLater();
    }
    if (choiceEditor_) {
        choiceEditor_->disconnect(this);
        choiceEditor_->hide();
        choiceEditor_->deleteLater();
    }
    textEditor_ = nullptr;
    choiceEditor_ = nullptr;
    editedNumber_.clear();
    editedRow_ = editedColumn_ = -1;
    // The keyboard goes back to the grid when the editor had it.
    if (hadFocus) setFocus(Qt::OtherFocusReason);
}

}  // namespace songdisk::gui

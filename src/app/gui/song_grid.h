// The song grid: a virtual table over the model, with the play button of each row, the mark
// toggles, the sort keys in the headers of 歌名, 歌星名 and 歌曲種類, and the editors placed
// over a cell. Every change goes through the grid commands of the core.
#pragma once

#include <QComboBox>
#include <QLineEdit>
#include <QPointer>
#include <QTableView>
#include <string>
#include <vector>

namespace songdisk {
class Library;
}

namespace songdisk::gui {

class SongFilterModel;

// The text editor of a cell. Escape cancels; Enter, Tab and losing the focus confirm. In 拼音
// only letters go in, upper-cased, ten at most.
class CellTextEditor final : public QLineEdit {
    Q_OBJECT
public:
    CellTextEditor(int column, QWidget* parent);

signals:
    void confirmed();
    void cancelled();

protected:
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    int column_;
};

// The drop-down list of a choice cell. A click or F4 opens the list and picking an item
// confirms it; Escape cancels; Enter, Tab and losing the focus to another widget confirm.
// The focus the list itself takes while it is open is not a loss: on X11 the window system
// reports it as a second focus-out of another reason, so the editor asks whether its list is
// open rather than trusting the reason.
class CellChoiceEditor final : public QComboBox {
    Q_OBJECT
public:
    explicit CellChoiceEditor(QWidget* parent);

    void showPopup() override;
    void hidePopup() override;
    bool popupOpen() const { return popupOpen_; }

signals:
    void confirmed();
    void cancelled();

protected:
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    [[nodiscard]] bool HoldsFocus() const;
    void FocusMayHaveLeft();

    bool popupOpen_ = false;
};

class SongGrid final : public QTableView {
    Q_OBJECT
public:
    SongGrid(Library& lib, SongFilterModel& model, QWidget* parent = nullptr);

    SongFilterModel& songModel() { return model_; }
    // The default column widths, scaled by the screen's horizontal dots per inch.
    static int ScaledWidth(int column, int dpi);
    // The width a column needs in the grid's font: its header and class names whole.
    int NeededWidth(int column) const;
    // The editor open over a cell, if any (for tests).
    QWidget* openEditor() const;
    // What a click on a data cell does (the view's own click handler calls it).
    void CellClicked(const QModelIndex& index);

signals:
    // The operator pressed the play button of a row, or double-clicked its song number.
    void playRequested(const QString& songNumber);
    // The operator pressed Delete on a row: the command of "刪除".
    void deleteRequested();

protected:
    // F2 or Enter opens the current cell's editor (or plays the song on 歌號), Space toggles a
    // mark cell, Delete deletes the current song.
    void keyPressEvent(QKeyEvent* event) override;

private:
    void HeaderClicked(int section);
    void OpenTextEditor(const QModelIndex& index);
    void OpenChoiceEditor(const QModelIndex& index);
    void ConfirmText();
    void ConfirmChoice();
    void CloseEditor();
    void RefocusEditor();

    Library& lib_;
    SongFilterModel& model_;
    QPointer<CellTextEditor> textEditor_;
    QPointer<CellChoiceEditor> choiceEditor_;
    std::string editedNumber_;  // the song of the open editor
    int editedRow_ = -1, editedColumn_ = -1;
    std::vector<std::string> choiceItems_;  // Big5, as the choice editor offers them
    bool confirming_ = false;
};

}  // namespace songdisk::gui

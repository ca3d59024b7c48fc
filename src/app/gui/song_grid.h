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

class SongTableModel;

// The text editor of a cell. Escape cancels; in 拼音 only letters go in, upper-cased, ten at
// most. Losing the focus confirms.
class CellTextEditor final : public QLineEdit {
    Q_OBJECT
public:
    CellTextEditor(int column, QWidget* parent);

signals:
    void confirmed();
    void cancelled();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    int column_;
};

// The drop-down list of a choice cell. Escape cancels; losing the focus confirms.
class CellChoiceEditor final : public QComboBox {
    Q_OBJECT
public:
    explicit CellChoiceEditor(QWidget* parent);

signals:
    void confirmed();
    void cancelled();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
};

class SongGrid final : public QTableView {
    Q_OBJECT
public:
    SongGrid(Library& lib, SongTableModel& model, QWidget* parent = nullptr);

    SongTableModel& songModel() { return model_; }
    // The default column widths, scaled by the screen's horizontal dots per inch.
    static int ScaledWidth(int column, int dpi);
    // The editor open over a cell, if any (for tests).
    QWidget* openEditor() const;
    // What a click on a data cell does (the view's own click handler calls it).
    void CellClicked(const QModelIndex& index);

signals:
    // The operator pressed the play button of a row, or double-clicked its song number.
    void playRequested(const QString& songNumber);

private:
    void HeaderClicked(int section);
    void OpenTextEditor(const QModelIndex& index);
    void OpenChoiceEditor(const QModelIndex& index);
    void ConfirmText();
    void ConfirmChoice();
    void CloseEditor();
    void RefocusEditor();

    Library& lib_;
    SongTableModel& model_;
    QPointer<CellTextEditor> textEditor_;
    QPointer<CellChoiceEditor> choiceEditor_;
    std::string editedNumber_;  // the song of the open editor
    int editedRow_ = -1, editedColumn_ = -1;
    std::vector<std::string> choiceItems_;  // Big5, as the choice editor offers them
    bool confirming_ = false;
};

}  // namespace songdisk::gui

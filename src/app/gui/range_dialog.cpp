/*
 * Asks for two index numbers in a modal dialog with two digit-only fields and returns them exactly
 * as typed. The OK button's handler checks the pair with CheckIndexRange before it accepts. The
 * dialog can therefore only end accepted with a pair that passed that check. A failed check shows
 * its problem through the given prompts and leaves the dialog open for another try.
 */
#include "app/gui/range_dialog.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>

#include "app/gui/gui_text.h"
#include "exchange/song_export.h"
#include "platform/prompts.h"

namespace songdisk::gui {

std::optional<std::pair<std::string, std::string>> AskIndexRange(QWidget* parent,
                                                                 Prompts& prompts) {
    QDialog dialog(parent);
    dialog.setObjectName(QStringLiteral("TIndexRangeForm"));
    dialog.setWindowTitle(Q(Txt::RangeCaption));
    auto* form = new QFormLayout(&dialog);
    // A single validator, owned by the dialog, serves both fields. It accepts from zero up to
    // kRangeFieldLength ASCII digits, so an empty start or end is not blocked here and still
    // reaches CheckIndexRange.
    auto* digits = new QRegularExpressionValidator(
        QRegularExpression(QStringLiteral("[0-9]{0,%1}").arg(kRangeFieldLength)), &dialog);
    auto* start = new QLineEdit(&dialog);
    auto* end = new QLineEdit(&dialog);
    for (QLineEdit* e : {start, end}) {
        e->setValidator(digits);
        e->setMaxLength(static_cast<int>(kRangeFieldLength));
    }
    start->setObjectName(QStringLiteral("start"));
    end->setObjectName(QStringLiteral("end"));
    form->addRow(Q(Txt::RangeStartLabel), start);
    form->addRow(Q(Txt::RangeEndLabel), end);
    auto* buttons = new QDialogButtonBox(&dialog);
    QPushButton* ok = buttons->addButton(Q(Txt::RangeOk), QDialogButtonBox::AcceptRole);
    QPushButton* cancel = buttons->addButton(Q(Txt::RangeCancel), QDialogButtonBox::RejectRole);
    ok->setObjectName(QStringLiteral("ok"));
    form->addRow(buttons);
    QObject::connect(cancel, &QPushButton::clicked, &dialog, &QDialog::reject);
    // The handler takes the dialog and both fields by reference. It can only run inside exec()
    // below, while all three still exist.
    QObject::connect(ok, &QPushButton::clicked, &dialog, [&] {
        const auto problem =
            CheckIndexRange(start->text().toStdString(), end->text().toStdString());
        if (problem) {
            prompts.ShowError(*problem);
            return;
        }
        dialog.accept();
    });
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    return std::make_pair(start->text().toStdString(), end->text().toStdString());
}

}  // namespace songdisk::gui

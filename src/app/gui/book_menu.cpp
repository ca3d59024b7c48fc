#include "app/gui/book_menu.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QRegularExpressionValidator>

#include "app/core/library.h"
#include "app/gui/gui_text.h"
#include "exchange/song_export.h"
#include "platform/prompts.h"

namespace songdisk::gui {

std::optional<BookKind> BookKindOfMenuItem(Txt item) {
    switch (item) {
        case Txt::MenuBookAll: return BookKind::All;
        case Txt::MenuBookNew: return BookKind::New;
        case Txt::MenuBookPopular: return BookKind::Popular;
        case Txt::MenuBookFavourite: return BookKind::Favourite;
        case Txt::MenuBookOldies: return BookKind::Oldies;
        case Txt::MenuBookClassic: return BookKind::Classic;
        case Txt::MenuBookSelected: return BookKind::Selected;
        case Txt::MenuBookBySinger: return BookKind::Singer;
        case Txt::MenuBookBySingerNew: return BookKind::SingerNew;
        case Txt::MenuBookRange: return BookKind::Range;
        default: return std::nullopt;
    }
}

std::optional<TypedRange> AskBookRange(QWidget* parent, Library& lib) {
    QDialog dialog(parent);
    dialog.setObjectName(QStringLiteral("TIndexRangeForm"));
    dialog.setWindowTitle(Q(Txt::RangeCaption));
    auto* form = new QFormLayout(&dialog);
    auto* first = new QLineEdit(&dialog);
    auto* last = new QLineEdit(&dialog);
    for (QLineEdit* e : {first, last}) {
        e->setMaxLength(static_cast<int>(kRangeFieldLength));
        e->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), e));
    }
    first->setObjectName(QStringLiteral("StartEdit"));
    last->setObjectName(QStringLiteral("EndEdit"));
    form->addRow(Q(Txt::RangeStartLabel), first);
    form->addRow(Q(Txt::RangeEndLabel), last);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    form->addRow(buttons);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, [&] {
        if (const auto error = CheckIndexRange(first->text().toStdString(), last->text().toStdString())) {
            lib.prompts().ShowError(*error);
            return;
        }
        dialog.accept();
    });
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    return TypedRange{first->text().toStdString(), last->text().toStdString()};
}

Outcome RunBookMenuItem(QWidget* parent, Library& lib, const BookTools& tools, BookKind kind) {
    BookRequest request;
    request.kind = kind;
    if (kind == BookKind::Range) {
        // Without a converter the dialog would only lead to the same message.
        if (tools.office) {
            const std::optional<TypedRange> range = AskBookRange(parent, lib);
            if (!range) return Outcome::Refused();
            request.rangeStart = range->first;
            request.rangeEnd = range->last;
        } else {
            request.rangeStart = request.rangeEnd = "0";
        }
    }
    return MakeBook(lib, tools, request);
}

}  // namespace songdisk::gui

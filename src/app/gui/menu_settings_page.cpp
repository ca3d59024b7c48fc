/*
 * Builds one settings page of edit fields from a menu page's layout and moves the texts between
 * those fields and the library. The constructor appends one QLineEdit per layout field, in layout
 * order, to edits_, so index i of edits_ is field i of the layout and text i of a MenuPage; Field,
 * Show and Apply all rely on that order. Load and Defaults fill the fields through Show, while
 * Apply converts every field back to Big5 and hands the whole page to ApplyMenuPage.
 */
#include "app/gui/menu_settings_page.h"

#include <QGridLayout>
#include <QHBoxLayout>

#include "app/core/library.h"
#include "app/core/settings_commands.h"
#include "app/gui/gui_text.h"
#include "platform/prompts.h"

namespace songdisk::gui {

// Converts the whole input to Big5 and never answers Intermediate: a text with no Big5 form is
// refused, and so is one longer than bytes_. With bytes_ 4, two Chinese characters (two Big5 bytes
// each) are accepted and the keystroke that adds a third (6 bytes) is rejected.
QValidator::State Big5LengthValidator::validate(QString& input, int& pos) const {
    (void)pos;
    const auto big5 = Big5Of(input);
    if (!big5) return Invalid;
    return static_cast<int>(big5->size()) <= bytes_ ? Acceptable : Invalid;
}

MenuSettingsPage::MenuSettingsPage(Library& lib, menu::MenuPageId id, QWidget* parent)
    : SettingsPage(parent), lib_(lib), id_(id) {
    setObjectName(QString::fromLatin1(id == menu::MenuPageId::Ver1   ? "MenuPage1"
                                      : id == menu::MenuPageId::Ver2 ? "MenuPage2"
                                                                     : "MenuPage3"));
    auto* layout = new QGridLayout(this);
    const auto& fields = menu::LayoutOf(id).fields;
    // Main entries in the first column, each sub-menu group in a column of its own.
    int column = 0;
    int row = 0;
    bool sub = false;
    for (const menu::MenuField& f : fields) {
        // A prefixed field opens a new column pair when it is the first prefixed field or when its
        // prefix begins with '1'. With prefixes "", "", "1", "2", "1", the first two fields fill
        // column 0, the next two fill column 2, and the last starts column 4.
        if (!f.prefix.empty() && (!sub || f.prefix[0] == '1')) {
            column += 2;
            row = 0;
            sub = true;
        }
        auto* label = new QLabel(Q(f.caption), this);
        auto* box = new QHBoxLayout;
        if (!f.prefix.empty()) box->addWidget(new QLabel(Q(f.prefix), this));
        auto* edit = new QLineEdit(this);
        edit->setObjectName(
            QString::fromLatin1(f.name.data(), static_cast<qsizetype>(f.name.size())));
        edit->setValidator(new Big5LengthValidator(f.length, edit));
        box->addWidget(edit);
        // Each field takes two rows of its column: the caption above, and the prefix plus the edit
        // below.
        layout->addWidget(label, row, column);
        layout->addLayout(box, row + 1, column);
        row += 2;
        edits_.push_back(edit);
    }
    layout->setRowStretch(row + 1, 1);
}

QString MenuSettingsPage::Title() const {
    return Q(menu::PageTitle(id_));
}

// FieldIndex gives a position in the layout, which is also the field's position in edits_.
QLineEdit* MenuSettingsPage::Field(std::string_view name) const {
    const auto index = menu::FieldIndex(id_, name);
    return index ? edits_[*index] : nullptr;
}

// Only positions present in both are set: fields beyond the page's texts keep their text, and
// texts beyond the fields are ignored.
void MenuSettingsPage::Show(const menu::MenuPage& page) {
    for (std::size_t i = 0; i < edits_.size() && i < page.texts.size(); ++i)
        edits_[i]->setText(Q(page.texts[i]));
}

void MenuSettingsPage::Load() {
    Show(LoadMenuPage(lib_, id_));
}

// Stops at the first field that has no Big5 form: the error is shown, that field gets the focus,
// and nothing is applied.
bool MenuSettingsPage::Apply() {
    menu::MenuPage page{id_, {}};
    for (QLineEdit* edit : edits_) {
        std::string problem;
        const auto text = Big5Of(edit->text(), &problem);
        if (!text) {
            lib_.prompts().ShowError(problem);
            edit->setFocus();
            return false;
        }
        page.texts.push_back(*text);
    }
    return SettingsPageCloses(ApplyMenuPage(lib_, page), false);
}

bool MenuSettingsPage::Defaults() {
    // The default texts are shown in the fields first, and then the library is asked to restore
    // the defaults.
    Show(menu::DefaultMenuPage(id_));
    return SettingsPageCloses(MenuPageDefaults(lib_, id_), true);
}

}  // namespace songdisk::gui

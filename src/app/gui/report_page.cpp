/*
 * Builds the report-rules settings page and moves a ReportPage between its widgets and the
 * library. The widgets are check boxes, editable size combos, two-choice radio groups and colour
 * buttons, set out in three group boxes. Controls() reads the widgets into a ReportPage and
 * SetControls() writes one back. Load, Apply and Defaults connect these to LoadReportPage and
 * ApplyReportPage. Colours are kept in colours_ as packed BGR integers and shown as button
 * backgrounds. Choosing a colour goes through the replaceable chooseColour hook.
 */
#include "app/gui/report_page.h"

#include <QColorDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QRadioButton>
#include <QVBoxLayout>

#include "app/core/library.h"
#include "app/core/songbook_commands.h"
#include "app/gui/gui_text.h"

namespace songdisk::gui {
namespace {

// Stored colours put red in the low byte and blue in the third byte. For example, 0x0000FF unpacks
// to red 255, green 0, blue 0, and ToBgr packs that back to 0x0000FF. Bits above the third byte
// are ignored.
QColor FromBgr(int bgr) {
    return QColor(bgr & 0xFF, (bgr >> 8) & 0xFF, (bgr >> 16) & 0xFF);
}
int ToBgr(const QColor& c) {
    return c.red() | (c.green() << 8) | (c.blue() << 16);
}

// "字首" [combo] "號字型" and the like.
QComboBox* SizeRow(QWidget* parent, QBoxLayout* layout, Txt before, Txt after, auto const& items) {
    auto* row = new QHBoxLayout;
    row->addWidget(new QLabel(Q(before), parent));
    auto* combo = new QComboBox(parent);
    combo->setEditable(true);
    for (std::string_view item : items)
        combo->addItem(QString::fromLatin1(item.data(), static_cast<qsizetype>(item.size())));
    row->addWidget(combo);
    row->addWidget(new QLabel(Q(after), parent));
    row->addStretch(1);
    layout->addLayout(row);
    return combo;
}

// The buttons get ids 0 and 1 in the order given. checkedId() is then 0 or 1, or -1 when neither
// is checked, and that number is what ReportPage stores.
QButtonGroup* RadioGroup(QWidget* parent, QBoxLayout* layout, Txt title, Txt first, Txt second) {
    auto* box = new QGroupBox(Q(title), parent);
    auto* inner = new QHBoxLayout(box);
    auto* group = new QButtonGroup(box);
    int id = 0;
    for (Txt item : {first, second}) {
        auto* radio = new QRadioButton(Q(item), box);
        inner->addWidget(radio);
        group->addButton(radio, id++);
    }
    layout->addWidget(box);
    return group;
}

}  // namespace

ReportSettingsPage::ReportSettingsPage(Library& lib, QWidget* parent)
    : SettingsPage(parent), lib_(lib) {
    // The default chooser opens Qt's colour dialog over the page. A cancelled dialog returns an
    // invalid colour, which becomes nothing, so the panel keeps its colour.
    chooseColour = [this](const QColor& current) -> std::optional<QColor> {
        const QColor c = QColorDialog::getColor(current, this);
        if (!c.isValid()) return std::nullopt;
        return c;
    };
    auto* layout = new QVBoxLayout(this);

    auto* books = new QGroupBox(Q(Txt::ReportGroupBooks), this);
    auto* booksLayout = new QVBoxLayout(books);
    const Txt boxTexts[] = {Txt::ReportMainContinue, Txt::ReportOtherContinue,
                            Txt::ReportWithPhonetic, Txt::ReportSingerContinue,
                            Txt::ReportByLanguage,   Txt::ReportNoSpecialDeleted};
    // All the boxes are made here but placed in different groups below: 0 to 2 under books, 3 and
    // 4 under singers, 5 under all. Controls and SetControls use this same index order.
    for (std::size_t i = 0; i < boxes_.size(); ++i) boxes_[i] = new QCheckBox(Q(boxTexts[i]), this);
    for (std::size_t i = 0; i < 3; ++i) booksLayout->addWidget(boxes_[i]);
    combos_[0] =
        SizeRow(books, booksLayout, Txt::ReportLead, Txt::ReportSizeSuffix, kReportFontSizes);
    combos_[1] =
        SizeRow(books, booksLayout, Txt::ReportNormal, Txt::ReportSizeSuffix, kReportFontSizes);
    combos_[2] =
        SizeRow(books, booksLayout, Txt::ReportPerPage, Txt::ReportPerPageSuffix, kReportPageSizes);
    layout->addWidget(books);

    auto* singers = new QGroupBox(Q(Txt::ReportGroupSingers), this);
    auto* singersLayout = new QVBoxLayout(singers);
    singersLayout->addWidget(boxes_[3]);
    singersLayout->addWidget(boxes_[4]);
    background_ = RadioGroup(singers, singersLayout, Txt::ReportBackground,
                             Txt::ReportBackgroundBlack, Txt::ReportBackgroundFrame);
    rows_ = RadioGroup(singers, singersLayout, Txt::ReportRows, Txt::ReportRowsFour,
                       Txt::ReportRowsThree);
    combos_[3] =
        SizeRow(singers, singersLayout, Txt::ReportLead, Txt::ReportSizeSuffix, kReportFontSizes);
    combos_[4] =
        SizeRow(singers, singersLayout, Txt::ReportNormal, Txt::ReportSizeSuffix, kReportFontSizes);
    singersLayout->addWidget(new QLabel(Q(Txt::ReportColours), singers));
    auto* colourGrid = new QGridLayout;
    // The labels follow the order of panels_ and colours_, which puts class 6 before class 5. The
    // index i is what ties a panel to its stored colour.
    const Txt classes[] = {Txt::SingerClass1, Txt::SingerClass2, Txt::SingerClass3,
                           Txt::SingerClass4, Txt::SingerClass6, Txt::SingerClass5};
    for (std::size_t i = 0; i < panels_.size(); ++i) {
        panels_[i] = new QPushButton(singers);
        panels_[i]->setFixedSize(40, 20);
        panels_[i]->setObjectName(QStringLiteral("ColourPanel%1").arg(i));
        // Panels run three to a grid row, each using a label column and a button column. For
        // example, i = 4 gives grid row 1, label column 2 and button column 3.
        const int column = static_cast<int>(i % 3) * 2;
        colourGrid->addWidget(new QLabel(Q(classes[i]), singers), static_cast<int>(i / 3), column);
        colourGrid->addWidget(panels_[i], static_cast<int>(i / 3), column + 1);
        // i is captured by value, so each button acts on its own panel. A cancelled choice leaves
        // colours_ and the panel unchanged.
        connect(panels_[i], &QPushButton::clicked, this, [this, i] {
            if (const auto chosen = chooseColour(FromBgr(colours_[i])))
                ShowColour(static_cast<int>(i), ToBgr(*chosen));
        });
    }
    singersLayout->addLayout(colourGrid);
    layout->addWidget(singers);

    auto* all = new QGroupBox(Q(Txt::ReportGroupAll), this);
    auto* allLayout = new QVBoxLayout(all);
    allLayout->addWidget(boxes_[5]);
    layout->addWidget(all);
    layout->addStretch(1);
}

QString ReportSettingsPage::Title() const {
    return Q(Txt::ReportPageTitle);
}

void ReportSettingsPage::ShowColour(int panel, int bgr) {
    // Keeps colours_ and the panel's background in step. panel must be below panels_.size().
    colours_[static_cast<std::size_t>(panel)] = bgr;
    panels_[static_cast<std::size_t>(panel)]->setStyleSheet(
        QStringLiteral("background-color: %1;").arg(FromBgr(bgr).name()));
}

ReportPage ReportSettingsPage::Controls() const {
    ReportPage page;
    page.mainLanguageContinue = boxes_[0]->isChecked();
    page.otherReportContinue = boxes_[1]->isChecked();
    page.withPhonetic = boxes_[2]->isChecked();
    page.singerContinue = boxes_[3]->isChecked();
    page.singerByLanguage = boxes_[4]->isChecked();
    page.withoutSpecialDeleted = boxes_[5]->isChecked();
    page.singerBackground = background_->checkedId();
    // When no radio button is checked, -1 is stored.
    page.singerRowStyle = rows_->checkedId();
    // The size texts are digits; Big5 and UTF-8 agree on them.
    page.songLeadSize = combos_[0]->currentText().toStdString();
    page.songNormalSize = combos_[1]->currentText().toStdString();
    page.songsPerPage = combos_[2]->currentText().toStdString();
    page.singerLeadSize = combos_[3]->currentText().toStdString();
    page.singerNormalSize = combos_[4]->currentText().toStdString();
    page.colours = colours_;
    return page;
}

void ReportSettingsPage::SetControls(const ReportPage& page) {
    const bool values[] = {page.mainLanguageContinue, page.otherReportContinue,
                           page.withPhonetic,         page.singerContinue,
                           page.singerByLanguage,     page.withoutSpecialDeleted};
    for (std::size_t i = 0; i < boxes_.size(); ++i) boxes_[i]->setChecked(values[i]);
    // An id that matches no button clears the group instead. An exclusive group will not uncheck
    // its checked button, so exclusivity is turned off for the clearing and then turned back on.
    for (auto [group, id] :
         {std::pair{background_, page.singerBackground}, std::pair{rows_, page.singerRowStyle}}) {
        if (QAbstractButton* b = group->button(id)) {
            b->setChecked(true);
        } else {
            group->setExclusive(false);
            for (QAbstractButton* other : group->buttons()) other->setChecked(false);
            group->setExclusive(true);
        }
    }
    const std::string* texts[] = {&page.songLeadSize, &page.songNormalSize, &page.songsPerPage,
                                  &page.singerLeadSize, &page.singerNormalSize};
    // On these editable combos, setCurrentText shows the text even when it is not one of the
    // items.
    for (std::size_t i = 0; i < combos_.size(); ++i)
        combos_[i]->setCurrentText(QString::fromStdString(*texts[i]));
    for (std::size_t i = 0; i < panels_.size(); ++i)
        ShowColour(static_cast<int>(i), page.colours[i]);
}

void ReportSettingsPage::Load() {
    SetControls(LoadReportPage(lib_));
}

bool ReportSettingsPage::Apply() {
    const ReportPage page = Controls();
    // On failure the controls keep what was typed. The false result keeps the settings dialog
    // open.
    if (!ApplyReportPage(lib_, page)) return false;
    // A size that is not among the items shows the default the program now uses.
    ReportPage shown = page;
    // Only the four font sizes fall back; songsPerPage is shown as typed. For example, a lead size
    // typed as 99 that kReportFontSizes does not list is shown again as 24.
    const std::pair<std::string ReportPage::*, const char*> sizes[] = {
        {&ReportPage::songLeadSize, "24"},
        {&ReportPage::songNormalSize, "20"},
        {&ReportPage::singerLeadSize, "18"},
        {&ReportPage::singerNormalSize, "14"}};
    for (const auto& [member, fallback] : sizes)
        if (std::find(kReportFontSizes.begin(), kReportFontSizes.end(), shown.*member) ==
            kReportFontSizes.end())
            shown.*member = fallback;
    SetControls(shown);
    return true;
}

// Resets the controls from a default-constructed ReportPage and writes those defaults. The result
// of the write is ignored.
bool ReportSettingsPage::Defaults() {
    SetControls(ReportPage{});
    (void)ApplyReportPage(lib_, ReportPage{});  // a failed write has been shown
    return false;                               // the dialog stays open
}

}  // namespace songdisk::gui

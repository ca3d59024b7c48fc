/*
 * Shows and edits the cloud song-book settings: a check box, a password field and an apply button
 * in one group. Load copies the stored page into the controls. Apply converts the password to
 * Big5, stores both values through ApplyCloudPage and shows the password back. Defaults clears the
 * controls and applies them. The password is capped twice: by characters through setMaxLength, and
 * by Big5 bytes while the operator types.
 */
#include "app/gui/cloud_settings_page.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QVBoxLayout>

#include "app/core/library.h"
#include "app/core/online_commands.h"
#include "app/gui/gui_text.h"
#include "platform/prompts.h"

namespace songdisk::gui {

CloudSettingsPage::CloudSettingsPage(Library& lib, QWidget* parent)
    : SettingsPage(parent), lib_(lib) {
    auto* layout = new QVBoxLayout(this);
    auto* group = new QGroupBox(Q(Txt::CloudPageGroup), this);
    auto* form = new QFormLayout(group);
    enable_ = new QCheckBox(Q(Txt::CloudEnableBox), group);
    enable_->setObjectName(QStringLiteral("Enable"));
    password_ = new QLineEdit(group);
    password_->setObjectName(QStringLiteral("Password"));
    // A character cap equal to the byte cap still lets two-byte characters exceed the bytes, which
    // the handler below catches.
    password_->setMaxLength(static_cast<int>(kCloudPasswordMax));
    apply_ = new QPushButton(Q(Txt::CloudApplyButton), group);
    form->addRow(enable_);
    form->addRow(Q(Txt::CloudPasswordLabel), password_);
    form->addRow(apply_);
    layout->addWidget(group);
    layout->addStretch(1);
    // No more than 10 bytes of Big5: a Chinese character takes two.
    connect(password_, &QLineEdit::textEdited, this, [this](const QString& text) {
        QString kept = text;
        // One trailing character is dropped at a time until the Big5 form fits. Text with no Big5
        // form loses characters from the end until it converts or is empty. With a cap of 10, six
        // Chinese characters give 12 bytes, and one chop leaves 10.
        while (!kept.isEmpty()) {
            const auto big5 = Big5Of(kept);
            if (big5 && big5->size() <= kCloudPasswordMax) break;
            kept.chop(1);
        }
        // textEdited is emitted only for the operator's edits, not for setText, so this reset does
        // not re-enter the handler.
        if (kept != text) password_->setText(kept);
    });
    connect(apply_, &QPushButton::clicked, this, [this] { (void)Apply(); });
}

QString CloudSettingsPage::Title() const {
    return Q(Txt::CloudPageTitle);
}

void CloudSettingsPage::Load() {
    const CloudPage page = LoadCloudPage(lib_);
    enable_->setChecked(page.enable);
    password_->setText(Q(page.password));
}

bool CloudSettingsPage::Apply() {
    std::string problem;
    // A character outside Big5 stops here with the message Big5Of filled in, and nothing is
    // stored.
    const auto password = Big5Of(password_->text(), &problem);
    if (!password) {
        lib_.prompts().ShowError(problem);
        return false;
    }
    CloudPage page{enable_->isChecked(), *password};
    (void)ApplyCloudPage(lib_, page);
    password_->setText(Q(page.password));
    return false;  // the dialog stays open
}

bool CloudSettingsPage::Defaults() {
    enable_->setChecked(false);
    password_->clear();
    // The result is Apply's, which is false on both of Apply's paths.
    return Apply();
}

}  // namespace songdisk::gui

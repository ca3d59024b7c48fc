// Qt's standard dialogs speak Traditional Chinese with the program's texts.
#include "app/gui/qt_translations.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialogButtonBox>
#include <QPushButton>
#include <QTranslator>

namespace songdisk::gui {
namespace {

TEST(QtTranslations, StandardButtonsShowTraditionalChinese) {
    ASSERT_TRUE(InstallQtTranslations(*QCoreApplication::instance()));
    QDialogButtonBox box(QDialogButtonBox::Ok | QDialogButtonBox::Cancel | QDialogButtonBox::Yes |
                         QDialogButtonBox::No);
    EXPECT_EQ(box.button(QDialogButtonBox::Cancel)->text().toStdString(), "取消");
    EXPECT_EQ(box.button(QDialogButtonBox::Yes)->text().toStdString(), "是(&Y)");
    EXPECT_EQ(box.button(QDialogButtonBox::No)->text().toStdString(), "否(&N)");
    // Tests after this one see Qt's English texts again.
    for (QTranslator* t : QCoreApplication::instance()->findChildren<QTranslator*>()) {
        QCoreApplication::removeTranslator(t);
        delete t;
    }
}

}  // namespace
}  // namespace songdisk::gui

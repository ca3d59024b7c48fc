// The settings dialog: its pages, which buttons close it, and each page's load, apply and
// defaults through its controls.
#include "app/gui/settings_dialog.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QCoreApplication>
#include <QTest>

#include "app/core/library.h"
#include "app/gui/basic_settings_page.h"
#include "app/gui/menu_settings_page.h"
#include "app/gui/singer_settings_page.h"
#include "app/gui/zr_settings_page.h"
#include "list_fixture.h"
#include "lists/menu_defaults.h"
#include "platform/files.h"
#include "text/codec.h"

namespace songdisk::gui {
namespace {

namespace fs = std::filesystem;
using K = ScriptedPrompts::Kind;

// Prompt expectations are passed through Big5Literal so they can be written as UTF-8 literals.
std::string B(const char* utf8) {
    return Big5Literal(utf8);
}

QString U(const char* utf8) {
    return QString::fromUtf8(utf8);
}

class SettingsDialogTest : public ::testing::Test {
protected:
    // A singer.bin without singers, so that the singer page opens quietly.
    void SetUp() override {
        // Singer rows go before this line of 33 '#' characters, as the singer page test's files
        // show.
        test::WriteBytes(t.root() / "singer.bin", std::string(33, '#') + "\r\n");
    }
    // Each call builds a fresh dialog from the current files, so a second dialog shows what the
    // first one saved.
    std::unique_ptr<TSetupForm> Open(Edition edition = kBuildEdition) {
        return std::make_unique<TSetupForm>(t.lib(), edition);
    }
    // PageOf looks a page up by its tab title and checks its type with dynamic_cast. It also makes
    // the page the current tab, since the apply button follows the current page.
    template <class Page>
    Page& PageOf(TSetupForm& dialog, Txt title) {
        auto* page = dynamic_cast<Page*>(dialog.Page(QString::fromUtf8(TUtf8(title))));
        EXPECT_NE(page, nullptr);
        dialog.tabs().setCurrentWidget(page);
        return *page;
    }
    std::string Ini() { return test::ReadBytes(t.root() / "setting.ini"); }
    std::vector<std::string> Errors() { return t.prompts().TextsOf(K::Error); }

    test::ListLibrary t;
};

// The build edition shows eight tabs in this order and opens on the first. Its basic page hides
// the import group.
TEST_F(SettingsDialogTest, PagesOfTheEdition) {
    auto dialog = Open();
    EXPECT_EQ(dialog->windowTitle(), U("設定(Setup)"));
    QStringList titles;
    for (int i = 0; i < dialog->tabs().count(); ++i) titles << dialog->tabs().tabText(i);
    EXPECT_EQ(titles, (QStringList{U("基本設定(Basic Setup)"), U("自定螢幕選單 VER 1.0"),
                                   U("自定螢幕選單 VER 2.0"), U("自定螢幕選單 VER 3.0"),
                                   U("輸出歌簿規則(Report Rule)"), U("ZR點歌機設定"),
                                   U("歌手資料庫"), U("雲端歌簿")}));
    EXPECT_EQ(dialog->tabs().currentIndex(), 0);
    EXPECT_TRUE(PageOf<BasicSettingsPage>(*dialog, Txt::BasicPageTitle).importGroup().isHidden());
    // The singer page has nothing to apply.
    PageOf<SingerSettingsPage>(*dialog, Txt::SingerPageTitle);
    EXPECT_FALSE(dialog->applyButton().isEnabled());

    // This edition drops the ZR page and shows the import group. Pages therefore depend on the
    // Edition passed in.
    Edition server{true, false, false};
    auto other = Open(server);
    EXPECT_EQ(other->Page(U("ZR點歌機設定")), nullptr);
    EXPECT_FALSE(PageOf<BasicSettingsPage>(*other, Txt::BasicPageTitle).importGroup().isHidden());
}

TEST_F(SettingsDialogTest, BasicPageLoadsAppliesAndRefusesWrongCustomForms) {
    test::WriteBytes(t.root() / "setting.ini",
                     "[Basic Setting]\r\nSongNameFormat=8\r\nIsBatchAddIncludeWarningSong=no\r\n"
                     "SelfDefine2=3\r\n");
    auto dialog = Open();
    auto& page = PageOf<BasicSettingsPage>(*dialog, Txt::BasicPageTitle);
    // Radio ids are not the stored numbers: SongNameFormat=8 checks id 1, and id 7 is saved as 6
    // further down.
    EXPECT_EQ(page.formatGroup().checkedId(), 1);  // the second item stores 8
    // The exclude box is ticked when IsBatchAddIncludeWarningSong reads no. SelfDefine2=3 fills
    // chooser 1, and chooser 0, which has no key, stays at index -1.
    EXPECT_TRUE(page.excludeWarningBox().isChecked());
    EXPECT_EQ(page.chooser(1).currentText(), U("歌手名稱"));
    EXPECT_EQ(page.chooser(0).currentIndex(), -1);

    // The custom folder form with 歌手名稱 twice: refused, the dialog stays, nothing written.
    const std::string before = Ini();
    // A chooser's index is its stored value. Index 3 on chooser 0 is 歌手名稱, the same as chooser 1
    // holds, so the form has a duplicate.
    page.formatGroup().button(7)->setChecked(true);
    page.chooser(0).setCurrentIndex(3);
    page.chooser(3).setCurrentIndex(0);
    // The refused apply shows the error, leaves the dialog unclosed and leaves setting.ini byte
    // for byte the same.
    QTest::mouseClick(&dialog->applyButton(), Qt::LeftButton);
    EXPECT_EQ(Errors(), std::vector<std::string>{B("自訂資料夾形式有誤, 請檢查!")});
    EXPECT_EQ(dialog->result(), QDialog::Rejected);
    EXPECT_EQ(Ini(), before);
    // Clearing chooser 1 removes the duplicate. The apply then closes the dialog and saves
    // selfDefine[0] = 3 and format 6.
    page.chooser(1).setCurrentIndex(0);  // (無)
    QTest::mouseClick(&dialog->applyButton(), Qt::LeftButton);
    EXPECT_EQ(dialog->result(), QDialog::Accepted);
    EXPECT_EQ(t.lib().settings().songNameFormat, 6);
    EXPECT_EQ(t.lib().settings().selfDefine[0], 3);
    EXPECT_NE(Ini().find("SongNameFormat=6\r\n"), std::string::npos);

    // 回復預設值 stores the defaults and leaves the dialog open.
    auto again = Open();
    auto& fresh = PageOf<BasicSettingsPage>(*again, Txt::BasicPageTitle);
    EXPECT_EQ(fresh.formatGroup().checkedId(), 7);
    // 回復預設值 rewrites setting.ini so that it loads back as a default Settings, and resets the
    // page's controls.
    QTest::mouseClick(&again->defaultsButton(), Qt::LeftButton);
    EXPECT_EQ(again->result(), QDialog::Rejected);
    EXPECT_EQ(fresh.formatGroup().checkedId(), 0);
    EXPECT_EQ(fresh.chooser(0).currentIndex(), -1);
    EXPECT_FALSE(fresh.excludeWarningBox().isChecked());
    EXPECT_EQ(LoadSettings(t.root() / "setting.ini"), Settings{});
}

TEST_F(SettingsDialogTest, MenuPagesWriteTheirFilesAndTellWhatIsMissing) {
    const fs::path list = t.lib().ListDirectory();
    // Only mlist.txt exists, so the VER 1.0 page reads its fields from it. A field whose own list
    // file is absent shows its caption instead.
    ASSERT_TRUE(WriteDefaultMenu(list, MenuFile::Mlist));
    auto dialog = Open();
    auto& one = PageOf<MenuSettingsPage>(*dialog, Txt::MenuPageVer1Title);
    ASSERT_NE(one.Field("Edit_11"), nullptr);
    EXPECT_EQ(one.Field("Edit_11")->text(), U("國語男星"));
    EXPECT_EQ(one.Field("Edit4")->text(), U("收藏歌曲"));  // mlist1.txt missing: the caption
    // The fields take no more than the line holds.
    const QValidator* validator = one.Field("Edit1")->validator();
    ASSERT_NE(validator, nullptr);
    int pos = 0;
    QString five = U("一二三四五");
    QString four = U("一二三四");
    QString notBig5 = U("😀");
    EXPECT_EQ(validator->validate(five, pos), QValidator::Invalid);
    EXPECT_EQ(validator->validate(four, pos), QValidator::Acceptable);
    EXPECT_EQ(validator->validate(notBig5, pos), QValidator::Invalid);
    one.Field("Edit1")->setText(four);
    // Apply writes mlist.txt, reports the missing mlist1.txt, and still closes the dialog.
    QTest::mouseClick(&dialog->applyButton(), Qt::LeftButton);
    EXPECT_EQ(Errors(),
              std::vector<std::string>{B("錯誤:") + PathText(list / "mlist1.txt") + B("不存在")});
    EXPECT_EQ(dialog->result(), QDialog::Accepted);  // closes all the same
    // The 12 checked bytes from offset 50 are "1 ", four characters at two bytes each, and CRLF.
    EXPECT_EQ(test::ReadBytes(list / "mlist.txt").substr(50, 12), B("1 一二三四\r\n"));

    // 回復預設值 on a page whose file is missing: the message, and the dialog stays.
    t.prompts().entries.clear();
    auto again = Open();
    auto& three = PageOf<MenuSettingsPage>(*again, Txt::MenuPageVer3Title);
    EXPECT_EQ(three.Field("Edit3_6")->text(), U("點播排行榜"));
    // Defaults on the VER 3.0 page reports the missing menu.zrx, does not create it, and leaves
    // the dialog open.
    QTest::mouseClick(&again->defaultsButton(), Qt::LeftButton);
    EXPECT_EQ(Errors(),
              std::vector<std::string>{B("錯誤:") + PathText(list / "menu.zrx") + B("不存在")});
    EXPECT_EQ(again->result(), QDialog::Rejected);
    EXPECT_FALSE(fs::exists(list / "menu.zrx"));
}

// The menu top choice is written as two digits, so index 7 gives "07". The OKMODE and RandPlay
// switches exist as files only while their boxes are ticked. Play mode index 2 is stored as
// "RANDOM".
TEST_F(SettingsDialogTest, ZrPageAppliesTheSwitchFiles) {
    auto dialog = Open();
    auto& zr = PageOf<ZrSettingsPage>(*dialog, Txt::ZrPageTitle);
    EXPECT_EQ(zr.menuTop().currentText(), U("20"));
    zr.menuTop().setCurrentIndex(7);
    zr.okMode().setChecked(true);
    zr.randPlay().setChecked(false);
    zr.playMode().setCurrentIndex(2);
    QTest::mouseClick(&dialog->applyButton(), Qt::LeftButton);
    EXPECT_EQ(dialog->result(), QDialog::Accepted);
    const fs::path list = t.lib().ListDirectory();
    EXPECT_EQ(test::ReadBytes(list / "MenuTopSet.zrx"), "07\r\n");
    EXPECT_TRUE(fs::exists(list / "OKMODE.zrx"));
    EXPECT_FALSE(fs::exists(list / "RandPlay.zrx"));
    EXPECT_EQ(t.lib().settings().zrSelectedSongPlayMode, "RANDOM");
}

TEST_F(SettingsDialogTest, SingerPageEditsSingerBin) {
    // Without singer.bin: the error when the page loads, an empty grid.
    fs::remove(t.root() / "singer.bin");
    {
        auto dialog = Open();
        EXPECT_EQ(Errors(), std::vector<std::string>{B("找不到singer.bin")});
        EXPECT_EQ(PageOf<SingerSettingsPage>(*dialog, Txt::SingerPageTitle).grid().rowCount(), 0);
    }
    t.prompts().entries.clear();
    const std::string rest = std::string(33, '#') + "\r\n117064164\r\n";
    // A row is a name padded to 30 bytes (here 4 bytes plus 26 spaces), then a language digit, a
    // space, a class digit and CRLF, 35 bytes in all. Here "1 1" shows as 國語 and 男歌手.
    test::WriteBytes(t.root() / "singer.bin", B("張三") + std::string(26, ' ') + "1 1\r\n" + rest);
    auto dialog = Open();
    auto& page = PageOf<SingerSettingsPage>(*dialog, Txt::SingerPageTitle);
    ASSERT_EQ(page.grid().rowCount(), 1);
    EXPECT_EQ(page.grid().item(0, 1)->text(), U("國語"));
    EXPECT_EQ(page.grid().item(0, 2)->text(), U("男歌手"));

    // The first click has an empty name and raises the error. The second adds " Band " trimmed to
    // "Band", written as "4 2" for 英語 and 團體歌手.
    QTest::mouseClick(&page.addButton(), Qt::LeftButton);
    page.nameEdit().setText(U(" Band "));
    page.languageList().setCurrentText(U("英語"));
    page.classList().setCurrentText(U("團體歌手"));
    QTest::mouseClick(&page.addButton(), Qt::LeftButton);
    EXPECT_EQ(Errors(), std::vector<std::string>{B("請輸入歌手/團體名稱")});
    EXPECT_EQ(t.prompts().TextsOf(K::Info), std::vector<std::string>{B("新增完成")});
    ASSERT_EQ(page.grid().rowCount(), 2);
    EXPECT_EQ(test::ReadBytes(t.root() / "singer.bin"),
              B("張三") + std::string(26, ' ') + "1 1\r\n" + "Band" + std::string(26, ' ') +
                  "4 2\r\n" + rest);

    // A name taken by another row is refused; a new one is written.
    EXPECT_FALSE(page.RenameRow(1, U("張三")));
    EXPECT_EQ(Errors().back(), B("已有相同的歌手/團體"));
    EXPECT_TRUE(page.RenameRow(1, U("The Band")));
    page.ChooseClass(1, U("其他"));
    EXPECT_EQ(page.grid().item(1, 0)->text(), U("The Band"));
    EXPECT_NE(test::ReadBytes(t.root() / "singer.bin")
                  .find("The Band" + std::string(22, ' ') + "4 5\r\n"),
              std::string::npos);

    // A class chosen from the cell's list is written; the list offers the file's order.
    page.grid().setCurrentCell(0, 2);
    page.grid().editItem(page.grid().item(0, 2));
    auto* list = page.grid().viewport()->findChild<QComboBox*>();
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->itemText(0), U("女歌手"));
    EXPECT_EQ(list->currentText(), U("男歌手"));
    list->setCurrentIndex(3);  // 外語歌手
    emit page.grid().itemDelegate()->commitData(list);
    emit page.grid().itemDelegate()->closeEditor(list);
    QCoreApplication::processEvents();
    EXPECT_EQ(page.grid().item(0, 2)->text(), U("外語歌手"));
    EXPECT_EQ(test::ReadBytes(t.root() / "singer.bin").substr(0, 35),
              B("張三") + std::string(26, ' ') + "1 3\r\n");
    // The class is set back so the file matches the original once the added row is deleted.
    page.ChooseClass(0, U("男歌手"));

    // Search from the selected row on, then delete after the question.
    page.searchEdit().setText(U("band"));
    QTest::mouseClick(&page.searchButton(), Qt::LeftButton);
    EXPECT_EQ(page.grid().selectedItems().front()->row(), 1);
    // The scripted yes answers the delete question; without it the row would stay.
    t.prompts().Answer(true);
    QTest::mouseClick(&page.deleteButton(), Qt::LeftButton);
    EXPECT_EQ(page.grid().rowCount(), 1);
    EXPECT_EQ(test::ReadBytes(t.root() / "singer.bin"),
              B("張三") + std::string(26, ' ') + "1 1\r\n" + rest);
}

// "學習歌庫歌手" adds the catalogue's singers; the window's file-name parser knows them at once.
TEST_F(SettingsDialogTest, SingerPageLearnsTheSingersOfTheCatalogue) {
    t.Add(test::Song("00101", "Hello", "Adele", '2', '4'));
    t.Add(test::Song("00102", "Other", "adele", '2', '4'));
    auto dialog = Open();
    auto& page = PageOf<SingerSettingsPage>(*dialog, Txt::SingerPageTitle);
    ASSERT_EQ(page.grid().rowCount(), 0);
    QTest::mouseClick(&page.learnButton(), Qt::LeftButton);
    ASSERT_EQ(page.grid().rowCount(), 1);
    EXPECT_EQ(page.grid().item(0, 0)->text(), U("Adele"));
    EXPECT_EQ(page.grid().item(0, 1)->text(), U("英語"));
    EXPECT_EQ(page.grid().item(0, 2)->text(), U("女歌手"));
    EXPECT_EQ(t.prompts().TextsOf(K::Info),
              std::vector<std::string>{B("已將歌庫中的1位歌手加入歌手資料庫")});
    EXPECT_EQ(t.lib().singerDatabase().names, std::vector<std::string>{"Adele"});
}

}  // namespace
}  // namespace songdisk::gui

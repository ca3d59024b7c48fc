// The online services in the desktop program: the two page windows, the cloud settings page,
// and the menu commands, whose network work leaves the window painting.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "app/core/library.h"
#include "app/core/online_commands.h"
#include "app/gui/cloud_settings_page.h"
#include "app/gui/main_window.h"
#include "app/gui/online_controller.h"
#include "app/gui/server_page_window.h"
#include "list_fixture.h"
#include "online/cipher.h"
#include "online/test_servers.h"
#include "platform/files.h"
#include "text/codec.h"
#include "text/texts.h"

namespace songdisk::gui {
namespace {

namespace fs = std::filesystem;
using K = ScriptedPrompts::Kind;

// Expected prompt texts are compared after passing through Big5Literal, so each expectation is
// written as a readable UTF-8 literal and converted here.
std::string B(const char* utf8) {
    return Big5Literal(utf8);
}

// The loader lambda stands in for fetching the page. Its HTML is shown as plain text with the
// entity resolved, so "&amp;" reads as "&".
TEST(ServerPageWindowTest, MessageWindowShowsThePageWithoutAContextMenu) {
    ServerPageWindow window(ServerPageWindow::Kind::Message,
                            [] { return std::optional<std::string>("<p>news &amp; more</p>"); });
    EXPECT_EQ(window.windowTitle(), QString::fromUtf8("訊息視窗"));
    EXPECT_EQ(window.browser().toPlainText(), QString::fromUtf8("news & more"));
    EXPECT_EQ(window.browser().contextMenuPolicy(), Qt::NoContextMenu);
    ASSERT_NE(window.readBox(), nullptr);
    EXPECT_EQ(window.readBox()->text(), QString::fromUtf8("已讀過的訊息，不再出現"));

    // Right-button presses, releases and double clicks are eaten before the browser sees them.
    QWidget* viewport = window.browser().viewport();
    // Every mouse event type is tried with each button. The filter must answer true for the right
    // button, meaning the event is consumed, and false for the left button, so normal clicks still
    // reach the browser.
    for (QEvent::Type type :
         {QEvent::MouseButtonPress, QEvent::MouseButtonRelease, QEvent::MouseButtonDblClick}) {
        QMouseEvent right(type, QPointF(5, 5), QPointF(5, 5), Qt::RightButton, Qt::RightButton,
                          Qt::NoModifier);
        // The filter is called directly with the viewport as the watched object, the same object
        // the window filters, so no real mouse input is needed.
        EXPECT_TRUE(window.eventFilter(viewport, &right));
        QMouseEvent left(type, QPointF(5, 5), QPointF(5, 5), Qt::LeftButton, Qt::LeftButton,
                         Qt::NoModifier);
        EXPECT_FALSE(window.eventFilter(viewport, &left));
    }

    // Closing through the button named "CloseButton" with the box ticked both records the page as
    // read and accepts the dialog.
    window.readBox()->setChecked(true);
    window.findChild<QPushButton*>(QStringLiteral("CloseButton"))->click();
    EXPECT_TRUE(window.markedRead());
    EXPECT_EQ(window.result(), QDialog::Accepted);
}

// A loader that returns an empty optional stands for a failed fetch. The window still opens with
// its title and an empty browser.
TEST(ServerPageWindowTest, NewFunctionsWindowStaysEmptyWhenThePageFails) {
    ServerPageWindow window(ServerPageWindow::Kind::NewFunctions,
                            [] { return std::optional<std::string>(); });
    EXPECT_EQ(window.windowTitle(), QString::fromUtf8("新增功能說明"));
    // This kind gets no read box at all, so callers must check readBox() for null before using it.
    EXPECT_EQ(window.readBox(), nullptr);
    EXPECT_TRUE(window.browser().toPlainText().isEmpty());
}

TEST(CloudSettingsPageTest, LoadApplyAndTheTenBytePassword) {
    test::ListLibrary t;
    // The ini file is written before the page is built, and Load reads the [Cbook Setting]
    // section. The stored password value loads into the edit as the plain text checked below.
    test::WriteBytes(t.root() / "setting.ini",
                     "[Cbook Setting]\r\nEnable=yes\r\nPassword=6389C2\r\n");
    CloudSettingsPage page(t.lib());
    page.Load();
    EXPECT_EQ(page.Title(), QString::fromUtf8("雲端歌簿"));
    EXPECT_TRUE(page.enableBox().isChecked());
    EXPECT_EQ(page.passwordEdit().text(), QStringLiteral("abc"));

    page.passwordEdit().clear();
    // The limit counts bytes, not characters. Of twelve typed digits, ten fill it and the last two
    // are dropped.
    QTest::keyClicks(&page.passwordEdit(), QStringLiteral("123456789012"));
    EXPECT_EQ(page.passwordEdit().text(), QStringLiteral("1234567890"));
    page.passwordEdit().clear();
    // Typed as an input method gives them, one character a key press.
    for (const QChar c : QString::fromUtf8("雲端歌簿設定")) {
        QKeyEvent key(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QApplication::sendEvent(&page.passwordEdit(), &key);
    }
    EXPECT_EQ(page.passwordEdit().text(), QString::fromUtf8("雲端歌簿設"));

    // Applying with an empty password raises only the error prompt; the success message below
    // comes from the second apply.
    page.passwordEdit().clear();
    page.applyButton().click();
    EXPECT_EQ(t.prompts().TextsOf(K::Error), std::vector<std::string>{B("請輸入自訂密碼.")});
    page.passwordEdit().setText(QStringLiteral("xyz"));
    page.applyButton().click();
    EXPECT_EQ(t.prompts().TextsOf(K::Info), std::vector<std::string>{B("啟用成功")});
    // The ini keeps only the enciphered form, checked through EncipherPassword rather than a
    // literal.
    EXPECT_NE(ReadFile(t.root() / "setting.ini")->find("Password=" + EncipherPassword("xyz")),
              std::string::npos);
    // Defaults returns false here. It also unticks the box and turns cbookEnable off in the
    // library's live settings, not just on the page.
    EXPECT_FALSE(page.Defaults());
    EXPECT_FALSE(page.enableBox().isChecked());
    EXPECT_FALSE(t.lib().settings().cbookEnable);
}

// Each test builds a library holding one song and a main window with null audio output, no
// embedded video and no questions on closing, so nothing blocks or plays.
class OnlineMenuTest : public ::testing::Test {
protected:
    void SetUp() override {
        t.Add(test::Song("00101", "Hello", "Adele", '2', '4'));
        MainWindow::Config config;
        config.audioOutput = "null";
        config.embedVideo = false;
        config.closingQuestions = false;
        window = std::make_unique<MainWindow>(t.lib(), nullptr, config);
    }
    void Trigger(const char* item) {
        // Menu actions are looked up by object name, which equals their UTF-8 caption. A missing
        // caption fails the test with the item's name in the message.
        QAction* action = window->findChild<QAction*>(QString::fromUtf8(item));
        ASSERT_NE(action, nullptr) << item;
        action->trigger();
    }

    test::ListLibrary t;
    std::unique_ptr<MainWindow> window;
};

// With no online server configured, the command reports how to add one in the [Online] section
// instead of trying the network.
TEST_F(OnlineMenuTest, NewFunctionsWithoutServerSaysSo) {
    Trigger("新增功能說明");
    EXPECT_EQ(t.prompts().TextsOf(K::Error),
              std::vector<std::string>{B("尚未設定線上服務的伺服器: 請在歌庫的 setting.ini 的 "
                                         "[Online] 段加入 Primary=主機名稱 (或 主機名稱:埠號)")});
}

TEST_F(OnlineMenuTest, CloudCommandsRunWhileTheWindowKeepsPainting) {
    test::TempDir ftpRoot;
    // The FTP test server runs in "stall" mode and never answers, so the command can only end by
    // timing out.
    test::FtpTestServer ftp(ftpRoot.path(), "stall");
    // A port of 0 means the test server did not start.
    ASSERT_NE(ftp.port(), 0);
    OnlineSession& online = window->online().session();
    online.config.ftp = ftp.address();
    online.config.ftpUser = test::kFtpUser;
    online.config.ftpPassword = test::kFtpPassword;
    online.config.installationId = "G1";
    // The session is pointed at the stalling server with a 1000 ms timeout. Reachability and cloud
    // books are set by hand before the trigger.
    online.config.ftpTimeoutMs = 1000;
    online.serverReachable = true;
    t.lib().settings().cbookEnable = true;

    int ticks = 0;
    QTimer timer;
    // Trigger returns only after the command finishes. The 20 ms timer can therefore tick during
    // it only if the event loop kept running while the upload waited on the server.
    QObject::connect(&timer, &QTimer::timeout, [&] { ++ticks; });
    timer.start(20);
    Trigger("上傳雲端歌簿");
    EXPECT_GT(ticks, 0);  // the event loop ran while the server stalled
    // The timeout is reported through an Info prompt, not an Error one, and the window is left
    // enabled afterwards.
    EXPECT_EQ(t.prompts().TextsOf(K::Info),
              std::vector<std::string>{B("雲端歌簿上傳失敗, 請檢查電腦是否連上網路.")});
    EXPECT_TRUE(window->isEnabled());
}

}  // namespace
}  // namespace songdisk::gui

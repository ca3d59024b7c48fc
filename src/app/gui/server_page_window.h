// The two page windows of the maker's server: "訊息視窗" (the message, with the check box
// "已讀過的訊息，不再出現" and "關閉") and "新增功能說明". Each shows its page in a text browser
// that offers no context menu.
#pragma once

#include <QCheckBox>
#include <QDialog>
#include <QTextBrowser>
#include <functional>
#include <optional>
#include <string>

namespace songdisk::gui {

class ServerPageWindow final : public QDialog {
public:
    enum class Kind { Message, NewFunctions };
    // The page's bytes as the window loads them on creation; nothing when the request failed
    // (the loader has told the operator), and the window stays empty.
    using Loader = std::function<std::optional<std::string>()>;

    ServerPageWindow(Kind kind, const Loader& load, QWidget* parent = nullptr);

    QTextBrowser& browser() { return *browser_; }
    // The message window's check box; nullptr in the new-functions window.
    QCheckBox* readBox() { return readBox_; }
    // Closed with the check box checked.
    bool markedRead() const { return markedRead_; }

    // Eats the right button and the context menu on the browser and its viewport.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QTextBrowser* browser_ = nullptr;
    QCheckBox* readBox_ = nullptr;
    bool markedRead_ = false;
};

}  // namespace songdisk::gui

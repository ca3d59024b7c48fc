/*
 * Builds a dialog around a text browser that shows a page, fetched once by the loader during
 * construction. The message kind adds a check box and a close button. That button records the
 * box's state in markedRead_ before accepting. The dialog's event filter swallows right-button
 * mouse events and context-menu events on the browser and on its viewport.
 */
#include "app/gui/server_page_window.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/gui/gui_text.h"
#include "online/answers.h"

namespace songdisk::gui {

ServerPageWindow::ServerPageWindow(Kind kind, const Loader& load, QWidget* parent)
    : QDialog(parent) {
    const bool message = kind == Kind::Message;
    setWindowTitle(Q(message ? Txt::OnlineMessageCaption : Txt::OnlineNewFunctionsCaption));
    auto* layout = new QVBoxLayout(this);
    browser_ = new QTextBrowser(this);
    browser_->setObjectName(QStringLiteral("WebBrowser"));
    browser_->setOpenExternalLinks(true);
    browser_->setContextMenuPolicy(Qt::NoContextMenu);
    // Right-button presses, releases and double clicks never reach the browser or its parts.
    browser_->installEventFilter(this);
    // The viewport needs its own filter because a scroll area's mouse events are delivered to its
    // viewport, not to the browser widget itself.
    browser_->viewport()->installEventFilter(this);
    layout->addWidget(browser_, 1);
    if (message) {
        auto* row = new QHBoxLayout;
        readBox_ = new QCheckBox(Q(Txt::OnlineMessageReadBox), this);
        auto* close = new QPushButton(Q(Txt::OnlineMessageClose), this);
        close->setObjectName(QStringLiteral("CloseButton"));
        row->addWidget(readBox_);
        row->addStretch(1);
        row->addWidget(close);
        layout->addLayout(row);
        connect(close, &QPushButton::clicked, this, [this] {
            markedRead_ = readBox_->isChecked();
            accept();
        });
    }
    resize(message ? 520 : 640, message ? 420 : 520);
    if (load)
        if (const std::optional<std::string> page = load()) {
            // PageUtf8 turns the fetched bytes into UTF-8 before Qt decodes them.
            const std::string utf8 = PageUtf8(*page);
            browser_->setHtml(QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size())));
        }
}

bool ServerPageWindow::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
            // Returning true ends the event here. Left and middle buttons fall through to normal
            // handling, so links still open.
            if (static_cast<QMouseEvent*>(event)->button() == Qt::RightButton) return true;
            break;
        case QEvent::ContextMenu:
            return true;
        default:
            break;
    }
    return QDialog::eventFilter(watched, event);
}

}  // namespace songdisk::gui

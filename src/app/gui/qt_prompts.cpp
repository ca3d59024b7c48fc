#include "app/gui/qt_prompts.h"

#include <QApplication>
#include <QFileDialog>
#include <QMessageBox>
#include <QPainter>
#include <QScreen>
#include <QThread>

#include "app/gui/gui_text.h"
#include "text/big5.h"

namespace songdisk::gui {
namespace {

QString Title() {
    return Q(Txt::ProgramTitle);
}

void CentreOnScreen(QWidget& w) {
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen) return;
    const QRect area = screen->availableGeometry();
    w.move(area.center() - QPoint(w.width() / 2, w.height() / 2));
}

}  // namespace

void PumpEvents() {
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

WaitWindow::WaitWindow(const QString& text)
    : QWidget(nullptr, Qt::FramelessWindowHint | Qt::Tool | Qt::WindowStaysOnTopHint),
      text_(text) {
    setAttribute(Qt::WA_DeleteOnClose);
    setAttribute(Qt::WA_ShowWithoutActivating);
    setFixedSize(262, 37);
    setWindowOpacity(200.0 / 255.0);
    CentreOnScreen(*this);
}

void WaitWindow::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), palette().color(QPalette::Window));
    QFont font(QString::fromLatin1(kMingFamily));
    font.setPixelSize(15);
    p.setFont(font);
    p.drawText(QRect(32, 8, width() - 32, height() - 8), Qt::AlignLeft | Qt::AlignTop, text_);
}

void QtPrompts::SetWindow(QWidget* window, QProgressBar* progress) {
    window_ = window;
    progress_ = progress;
}

void QtPrompts::ShowError(const std::string& text) {
    QMessageBox::critical(window_, Title(), Q(text));
}

void QtPrompts::ShowWarning(const std::string& text) {
    QMessageBox::warning(window_, Title(), Q(text));
}

void QtPrompts::ShowInfo(const std::string& text) {
    QMessageBox::information(window_, Title(), Q(text));
}

bool QtPrompts::AskYesNo(const std::string& text) {
    QMessageBox box(QMessageBox::Question, Title(), Q(text), QMessageBox::Yes | QMessageBox::No,
                    window_);
    // Sky blue, centred on the screen.
    box.setStyleSheet(QStringLiteral("QMessageBox { background-color: #A6CAF0; }"));
    box.setDefaultButton(QMessageBox::Yes);
    box.adjustSize();
    CentreOnScreen(box);
    return box.exec() == QMessageBox::Yes;
}

void QtPrompts::ShowWaitWindow(const std::string& text) {
    CloseWaitWindow();
    wait_ = new WaitWindow(Q(text));
    wait_->show();
    wait_->repaint();
    PumpEvents();
}

void QtPrompts::CloseWaitWindow() {
    if (!wait_) return;
    wait_->close();
    wait_ = nullptr;
    PumpEvents();
}

std::optional<std::filesystem::path> QtPrompts::ChooseFolder(const std::string& title,
                                                             const std::filesystem::path& start) {
    const QString dir = QFileDialog::getExistingDirectory(
        window_, Q(title), QString::fromStdString(start.string()));
    if (dir.isEmpty()) return std::nullopt;
    return std::filesystem::path(dir.toStdString());
}

void QtPrompts::SetProgress(int percent) {
    if (progress_) progress_->setValue(std::clamp(percent, 0, 100));
    PumpEvents();
}

}  // namespace songdisk::gui

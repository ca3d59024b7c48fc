/*
 * Puts the program's prompts onto Qt: message boxes, a folder choice, a floating wait window and a
 * progress bar. RunInBackground runs a command on its own QThread, sets busy_, disables the given
 * widgets and spins a local event loop until the thread ends. Meanwhile the command's prompts
 * reach the window's thread through OnWindowThread, which blocks, or through SetProgress, which
 * does not. Outside a command, nothing else runs the event loop, so calls made on the window's
 * thread pump events themselves. At most one wait window exists: opening one closes the last,
 * every message closes it, and RunInBackground closes it at the end.
 */
#include "app/gui/qt_prompts.h"

#include <QApplication>
#include <QDesktopServices>
#include <QEventLoop>
#include <QFileDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QPainter>
#include <QScreen>
#include <QThread>
#include <QUrl>
#include <QVBoxLayout>
#include <algorithm>

#include "app/gui/gui_text.h"
#include "platform/files.h"
#include "text/big5.h"

namespace songdisk::gui {
namespace {

// Boxes carry the program's title (the window's, which names the edition), wide enough that
// the window manager shows it whole rather than an ellipsis.
constexpr int kMinimumBoxWidth = 360;

// Uses the widget's current size, so it must follow every size change; AddProgress centres again
// after resizing.
void CentreOnScreen(QWidget& w) {
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen) return;
    const QRect area = screen->availableGeometry();
    w.move(area.center() - QPoint(w.width() / 2, w.height() / 2));
}

// Counts as the window's thread when there is no application object, so calls then run directly.
bool OnGuiThread() {
    return !qApp || QThread::currentThread() == qApp->thread();
}

}  // namespace

// Paints and runs posted events but leaves clicks and keys queued.
void PumpEvents() {
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

// A blocking queued call from the window's thread itself would deadlock, hence the check;
// otherwise the caller waits until f has run, which keeps the reference f valid.
void RunOnWindowThread(const std::function<void()>& f) {
    if (OnGuiThread())
        f();
    else
        QMetaObject::invokeMethod(qApp, f, Qt::BlockingQueuedConnection);
}

WaitWindow::WaitWindow(const QString& text)
    : QWidget(nullptr, Qt::FramelessWindowHint | Qt::Tool | Qt::WindowStaysOnTopHint), text_(text) {
    // Deleted on close, so closing is enough to free it and owners only drop the pointer.
    setAttribute(Qt::WA_DeleteOnClose);
    setAttribute(Qt::WA_ShowWithoutActivating);
    setFixedSize(262, 37);
    setWindowOpacity(200.0 / 255.0);
    CentreOnScreen(*this);
}

void WaitWindow::AddProgress(const std::function<void()>& stop) {
    auto* layout = new QVBoxLayout(this);
    // The top margin of 34 leaves free the band where paintEvent draws the text, which spans y 8
    // to 37.
    layout->setContentsMargins(8, 34, 8, 6);
    auto* row = new QHBoxLayout;
    // A bar that shows it is busy until the command tells how far it has come.
    progress_ = new QProgressBar(this);
    // A range of 0 to 0 shows a busy bar until SetValue receives a first positive value.
    progress_->setRange(0, 0);
    row->addWidget(progress_, 1);
    if (stop) {
        stop_ = new QPushButton(Q(Txt::StopButton), this);
        stop_->setObjectName(QStringLiteral("stop"));
        connect(stop_, &QPushButton::clicked, this, [this, stop] {
            // The button disables itself on its first click, so one stop request is sent per
            // window.
            stop_->setEnabled(false);
            stop();
        });
        row->addWidget(stop_);
    }
    layout->addLayout(row);
    setFixedSize(300, 72);
    CentreOnScreen(*this);
}

void WaitWindow::SetValue(int percent) {
    // Ignores 0 and below, so the bar stays busy until real progress arrives; once switched to
    // 0..100 it stays so.
    if (!progress_ || percent <= 0) return;
    progress_->setRange(0, 100);
    progress_->setValue(percent);
}

void WaitWindow::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), palette().color(QPalette::Window));
    QFont font(QString::fromLatin1(kMingFamily));
    font.setPixelSize(15);
    p.setFont(font);
    p.drawText(QRect(32, 8, width() - 32, 29), Qt::AlignLeft | Qt::AlignTop, text_);
}

void QtPrompts::SetWindow(QWidget* window, QProgressBar* progress) {
    window_ = window;
    progress_ = progress;
}

// Called from a command's thread, the command waits for f, and commandWaiting brackets the call so
// the window knows the command is stopped meanwhile.
void QtPrompts::OnWindowThread(const std::function<void()>& f) {
    if (OnGuiThread()) {
        f();
        return;
    }
    // The command waits here: the window may look at the library meanwhile.
    QMetaObject::invokeMethod(
        qApp,
        [this, &f] {
            if (commandWaiting) commandWaiting(true);
            f();
            if (commandWaiting) commandWaiting(false);
        },
        Qt::BlockingQueuedConnection);
}

QString QtPrompts::Title() const {
    if (window_ && !window_->windowTitle().isEmpty()) return window_->windowTitle();
    return Q(Txt::ProgramTitle);
}

void QtPrompts::Show(int icon, const std::string& text) {
    OnWindowThread([&] {
        // A message is never hidden behind the wait window of the command that reports it.
        CloseWaitWindow();
        // icon carries a QMessageBox::Icon value, as the three Show callers pass.
        QMessageBox box(static_cast<QMessageBox::Icon>(icon), Title(), Q(text), QMessageBox::Ok,
                        window_);
        WidenBox(box);
        box.exec();
    });
}

void QtPrompts::WidenBox(QMessageBox& box) {
    // QMessageBox keeps its own width; a spacer across its grid sets the least one.
    if (auto* grid = qobject_cast<QGridLayout*>(box.layout()))
        grid->addItem(
            new QSpacerItem(kMinimumBoxWidth, 0, QSizePolicy::Minimum, QSizePolicy::Expanding),
            grid->rowCount(), 0, 1, grid->columnCount());
}

void QtPrompts::ShowError(const std::string& text) {
    Show(QMessageBox::Critical, text);
}

void QtPrompts::ShowWarning(const std::string& text) {
    Show(QMessageBox::Warning, text);
}

void QtPrompts::ShowInfo(const std::string& text) {
    Show(QMessageBox::Information, text);
}

void QtPrompts::ShowFileDone(const std::string& text, const std::filesystem::path& file) {
    OnWindowThread([&] {
        CloseWaitWindow();
        QMessageBox box(QMessageBox::Information, Title(), Q(text + "\n" + PathText(file)),
                        QMessageBox::Ok, window_);
        QPushButton* open = box.addButton(Q(Txt::OpenFileButton), QMessageBox::ActionRole);
        open->setObjectName(QStringLiteral("openFile"));
        box.setDefaultButton(QMessageBox::Ok);
        WidenBox(box);
        box.exec();
        // The openFile hook takes precedence; without one, the file is opened through the
        // desktop's handler for its type.
        if (box.clickedButton() == open) {
            if (openFile)
                openFile(file);
            else
                QDesktopServices::openUrl(
                    QUrl::fromLocalFile(QString::fromStdString(file.string())));
        }
    });
}

bool QtPrompts::AskYesNo(const std::string& text) {
    bool yes = false;
    OnWindowThread([&] {
        CloseWaitWindow();
        QMessageBox box(QMessageBox::Question, Title(), Q(text), QMessageBox::Yes | QMessageBox::No,
                        window_);
        WidenBox(box);
        // Sky blue, centred on the screen.
        box.setStyleSheet(QStringLiteral("QMessageBox { background-color: #A6CAF0; }"));
        box.setDefaultButton(QMessageBox::Yes);
        // The size is settled before centring so that CentreOnScreen uses the final size; yes is
        // read after the blocking call has set it.
        box.adjustSize();
        CentreOnScreen(box);
        yes = box.exec() == QMessageBox::Yes;
    });
    return yes;
}

void QtPrompts::ShowWaitWindow(const std::string& text) {
    OnWindowThread([&] { OpenWaitWindow(Q(text)); });
}

// Only a wait window opened during a command gets a progress bar, starting at the main bar's
// value, and its stop button appears only when the command can be cancelled.
void QtPrompts::OpenWaitWindow(const QString& text) {
    CloseWaitWindow();
    wait_ = new WaitWindow(text);
    if (busy_) {
        std::function<void()> stop;
        if (cancellable_) stop = [this] { RequestCancel(); };
        wait_->AddProgress(stop);
        if (progress_) wait_->SetValue(progress_->value());
    }
    wait_->show();
    // repaint draws at once; outside a command no event loop runs, so events are pumped here too.
    wait_->repaint();
    if (!busy_) PumpEvents();
}

void QtPrompts::CloseWaitWindow() {
    // The callers' lambdas already run on the window's thread, and there the inner OnWindowThread
    // calls f directly.
    OnWindowThread([&] {
        if (!wait_) return;
        wait_->close();
        wait_ = nullptr;
        if (!busy_) PumpEvents();
    });
}

std::optional<std::filesystem::path> QtPrompts::ChooseFolder(const std::string& title,
                                                             const std::filesystem::path& start) {
    std::optional<std::filesystem::path> chosen;
    OnWindowThread([&] {
        CloseWaitWindow();
        const QString dir = QFileDialog::getExistingDirectory(
            window_, Q(title), QString::fromStdString(start.string()));
        if (!dir.isEmpty()) chosen = std::filesystem::path(dir.toStdString());
    });
    return chosen;
}

void QtPrompts::SetProgress(int percent) {
    percent = std::clamp(percent, 0, 100);
    auto show = [this](int value) {
        if (progress_) progress_->setValue(value);
        if (wait_) wait_->SetValue(value);
    };
    if (OnGuiThread()) {
        show(percent);
        if (!busy_) PumpEvents();
        return;
    }
    // From the command's thread: only a new value is sent, and the command does not wait for it.
    if (shownPercent_.exchange(percent) == percent) return;
    QMetaObject::invokeMethod(
        qApp,
        [this, show, percent] {
            // A command without a wait window of its own shows its progress in one all the same
            // (again after a message closed it), until it sets the bar back to 0.
            if (!wait_ && busy_ && percent > 0 && !waitText_.isEmpty()) OpenWaitWindow(waitText_);
            show(percent);
        },
        Qt::QueuedConnection);
}

void QtPrompts::RunInBackground(const std::function<void()>& work,
                                const std::vector<QWidget*>& locked, bool cancellable,
                                const std::string& waitText) {
    // While a command runs, a second call returns at once and its work is not run.
    if (busy_) return;
    busy_ = true;
    cancellable_ = cancellable;
    waitText_ = waitText.empty() ? QString() : Q(waitText);
    cancelRequested_ = false;
    shownPercent_ = -1;
    std::vector<QPointer<QWidget>> disabled;
    // Only widgets that were enabled are disabled and later restored; QPointer skips any that were
    // deleted meanwhile.
    for (QWidget* w : locked)
        if (w && w->isEnabled()) {
            w->setEnabled(false);
            disabled.emplace_back(w);
        }
    QThread* thread = QThread::create(work);
    QEventLoop loop;
    QObject::connect(thread, &QThread::finished, &loop, &QEventLoop::quit);
    thread->start();
    // The window's thread paints, shows the command's prompts and takes the stop button.
    if (!thread->isFinished()) loop.exec();
    thread->wait();
    delete thread;
    waitText_.clear();
    // Runs the queued progress posts now, while the wait window and busy_ still belong to this
    // command.
    QCoreApplication::sendPostedEvents();  // the last progress step
    // No wait window outlives its command (nor its stop button).
    if (wait_) {
        wait_->close();
        wait_ = nullptr;
    }
    for (const QPointer<QWidget>& w : disabled)
        if (w) w->setEnabled(true);
    // busy_ is cleared last, so progress posts handled above still see a running command.
    busy_ = false;
    cancellable_ = false;
    cancelRequested_ = false;
}

}  // namespace songdisk::gui

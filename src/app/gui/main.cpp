// songdisk [LIBRARY_DIR]: the desktop program over one library directory (the current
// directory when none is given).
#include <QApplication>
#include <QFont>
#include <QImage>
#include <QPixmap>
#include <QTimer>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "app/core/library.h"
#include "app/gui/gui_text.h"
#include "app/gui/main_window.h"
#include "app/gui/qt_prompts.h"
#include "app/gui/qt_translations.h"
#include "platform/clock.h"
#include "platform/files.h"

namespace {

[[noreturn]] void End(int rc) {
    // The library is not freed: the process simply ends.
    std::fflush(stdout);
    std::fflush(stderr);
    std::_Exit(rc);
}

void Usage() {
    std::fputs(
        "usage: songdisk [LIBRARY_DIR] [--screenshot FILE] [--quit-after-first-paint]\n"
        "  --screenshot FILE          save the main window as a PNG once the grid is painted, "
        "then end\n"
        "  --quit-after-first-paint   end once the grid is painted (for timing the start)\n",
        stderr);
}

}  // namespace

int main(int argc, char** argv) {
    using namespace songdisk;
    using namespace songdisk::gui;
    QApplication app(argc, argv);
    InstallQtTranslations(app);
    // libmpv reads numbers with the C locale.
    std::setlocale(LC_NUMERIC, "C");

    std::filesystem::path root = std::filesystem::current_path();
    std::string screenshot;
    bool quitAfterPaint = false;
    const QStringList args = QCoreApplication::arguments();
    for (int i = 1; i < args.size(); ++i) {
        const QString& a = args[i];
        if (a == QLatin1String("--screenshot") && i + 1 < args.size()) {
            screenshot = args[++i].toStdString();
        } else if (a == QLatin1String("--quit-after-first-paint")) {
            quitAfterPaint = true;
        } else if (a == QLatin1String("--help") || a == QLatin1String("-h")) {
            Usage();
            return 0;
        } else if (a.startsWith(QLatin1String("--"))) {
            Usage();
            return 2;
        } else {
            root = std::filesystem::path(a.toStdString());
        }
    }

    QFont font(QString::fromLatin1(kMingFamily));
    font.setPointSize(10);
    QApplication::setFont(font);

    QtPrompts prompts;
    if (!DirExists(root)) {
        prompts.ShowError(T(Txt::NoLibraryDirectory) + PathText(root));
        return 1;
    }
    SystemClock clock;
    auto* lib = new Library(std::filesystem::absolute(root).lexically_normal(), {clock, prompts});
    MainWindow::Config config;
#if defined(SONGDISK_EDITION_SERVER)
    config.edition = Edition{true, false, true};
#elif defined(SONGDISK_EDITION_ADVANCED)
    config.edition = Edition{false, true, true};
#endif
    const bool unattended = quitAfterPaint || !screenshot.empty();
    config.closingQuestions = !unattended;
    MainWindow window(*lib, &prompts, config);
    if (unattended) {
        QObject::connect(&window, &MainWindow::gridPainted, &window, [&] {
            int rc = 0;
            if (!screenshot.empty()) {
                const QPixmap shot = window.grab();
                rc = !shot.isNull() && shot.save(QString::fromStdString(screenshot), "PNG") ? 0 : 1;
            }
            End(rc);
        });
    }
    window.show();
    QTimer::singleShot(0, &window, [&] {
        if (!window.Start() && unattended) End(1);
    });
    const int rc = app.exec();
    End(rc);
}

// songdisk [LIBRARY_DIR]: the desktop program over one library directory. Without one it opens
// the current directory when that holds a library, and otherwise shows the start window.
#include <QApplication>
#include <QFont>
#include <QImage>
#include <QMenu>
#include <QMenuBar>
#include <QPixmap>
#include <QTimer>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "app/core/library.h"
#include "app/gui/gui_text.h"
#include "app/gui/main_window.h"
#include "app/gui/qt_prompts.h"
#include "app/gui/qt_translations.h"
#include "app/gui/start_window.h"
#include "platform/clock.h"
#include "platform/files.h"

namespace {

// std::_Exit skips destructors and atexit handlers and does not flush stdio, hence the explicit
// flushes so printed lines are not lost.
[[noreturn]] void End(int rc) {
    // The library is not freed: the process simply ends.
    std::fflush(stdout);
    std::fflush(stderr);
    std::_Exit(rc);
}

void Usage(std::FILE* out) {
    std::fputs(
        "usage: songdisk [LIBRARY_DIR] [--screenshot FILE] [--quit-after-first-paint] "
        "[--list-menus]\n"
        "  --screenshot FILE          save the main window as a PNG once the grid is painted, "
        "then end\n"
        "  --quit-after-first-paint   end once the grid is painted (for timing the start)\n"
        "  --list-menus               print the window title and every menu item of this "
        "edition, then end\n"
        "  --help                     print this and end\n"
        "  --version                  print the version and end\n",
        out);
}

}  // namespace

int main(int argc, char** argv) {
    using namespace songdisk;
    using namespace songdisk::gui;
    // What needs no display is answered before Qt looks for one.
    for (int i = 1; i < argc; ++i) {
        const std::string_view a = argv[i];
        if (a == "--help" || a == "-h") {
            Usage(stdout);
            return 0;
        }
        if (a == "--version") {
            std::printf("songdisk %s\n", SONGDISK_VERSION);
            return 0;
        }
        // The value after --screenshot is skipped, so it is neither rejected as an option nor read
        // as a directory.
        if (a == "--screenshot") {
            ++i;
        } else if (a.starts_with("--") && a != "--quit-after-first-paint" && a != "--list-menus") {
            Usage(stderr);
            return 2;
        }
    }
    QApplication app(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("songdisk"));
    QCoreApplication::setApplicationName(QStringLiteral("songdisk"));
    // Without Qt's own Chinese texts its standard buttons stay English: nothing else changes.
    (void)InstallQtTranslations(app);
    // libmpv reads numbers with the C locale.
    std::setlocale(LC_NUMERIC, "C");

    std::optional<std::filesystem::path> root;
    std::string screenshot;
    bool quitAfterPaint = false;
    bool listMenus = false;
    const QStringList args = QCoreApplication::arguments();
    // In this second pass, a --screenshot with no value falls through to the "--" test and ends
    // with usage. Each bare argument overwrites root, so the last one is used.
    for (int i = 1; i < args.size(); ++i) {
        const QString& a = args[i];
        if (a == QLatin1String("--screenshot") && i + 1 < args.size()) {
            screenshot = args[++i].toStdString();
        } else if (a == QLatin1String("--quit-after-first-paint")) {
            quitAfterPaint = true;
        } else if (a == QLatin1String("--list-menus")) {
            listMenus = true;
        } else if (a.startsWith(QLatin1String("--"))) {
            Usage(stderr);
            return 2;
        } else {
            root = std::filesystem::path(a.toStdString());
        }
    }

    // The font is set application-wide before any window exists, so every widget starts with it.
    QFont font(QString::fromLatin1(kMingFamily));
    font.setPointSize(10);
    QApplication::setFont(font);

    QtPrompts prompts;
    // With --list-menus and no directory, the current directory is used below even when it holds
    // no library.
    if (!root && !listMenus) {
        const std::filesystem::path here = std::filesystem::current_path();
        if (HoldsLibrary(here)) {
            root = here;
        } else if (!screenshot.empty()) {
            // The start window's own picture.
            StartWindow start(prompts);
            start.show();
            // The start window is grabbed 300 ms after it is shown. End then ends the process from
            // inside the event loop, with 1 when the picture is null or cannot be saved.
            QTimer::singleShot(300, &start, [&] {
                const QPixmap shot = start.grab();
                End(!shot.isNull() && shot.save(QString::fromStdString(screenshot), "PNG") ? 0 : 1);
            });
            return app.exec();
        } else {
            // Nothing is created until the operator chooses.
            root = AskForLibrary(prompts);
            if (!root) return 0;
        }
    }
    if (!root) root = std::filesystem::current_path();
    SystemClock clock;
    // Screenshot and timing runs skip the closing questions and the saved layout. A failed start
    // there ends with 1.
    const bool unattended = quitAfterPaint || !screenshot.empty();
    // One library a window; 檔案 -> 開啟歌庫 closes the window and opens the next one here.
    for (;;) {
        // The directory is checked on every round, including libraries chosen later from the
        // window.
        if (!DirExists(*root)) {
            prompts.ShowError(T(Txt::NoLibraryDirectory) + PathText(*root));
            return 1;
        }
        // The absolute, lexically normalised path has no "." or ".." parts. The library is deleted
        // below, after the window that refers to it is gone.
        auto* lib =
            new Library(std::filesystem::absolute(*root).lexically_normal(), {clock, prompts});
        std::optional<std::filesystem::path> next;
        {
            MainWindow::Config config;
#if defined(SONGDISK_EDITION_SERVER)
            config.edition = Edition{true, false, true};
#elif defined(SONGDISK_EDITION_ADVANCED)
            config.edition = Edition{false, true, true};
#endif
            // Builds without either edition macro keep the config's default edition.
            config.closingQuestions = !unattended;
            config.rememberLayout = !unattended;
            MainWindow window(*lib, &prompts, config);
            if (listMenus) {
                // The edition's window title, then one "menu<TAB>item" line per menu item.
                std::printf("%s\n", window.windowTitle().toUtf8().constData());
                // Menus are named by their objectName and items by their visible text.
                for (QAction* menu : window.menuBar()->actions())
                    for (QAction* item : menu->menu()->actions())
                        std::printf("%s\t%s\n", menu->menu()->objectName().toUtf8().constData(),
                                    item->text().toUtf8().constData());
                End(0);
            }
            if (unattended) {
                // The handler ends the process on the first painted grid, with 1 when the
                // screenshot is null or cannot be saved.
                QObject::connect(&window, &MainWindow::gridPainted, &window, [&] {
                    int rc = 0;
                    if (!screenshot.empty()) {
                        const QPixmap shot = window.grab();
                        rc = !shot.isNull() && shot.save(QString::fromStdString(screenshot), "PNG")
                                 ? 0
                                 : 1;
                    }
                    End(rc);
                });
            }
            window.show();
            // Start runs once the event loop is running, so the window is already shown. Only an
            // attended, successful start is remembered.
            QTimer::singleShot(0, &window, [&] {
                const bool started = window.Start();
                if (!started && unattended) End(1);
                if (started && !unattended) RememberLibrary(lib->Root());
            });
            const int rc = app.exec();
            // Without a next library, the program ends with exec's return code.
            next = window.nextLibrary();
            if (!next) End(rc);
        }
        delete lib;  // its files are let go before the next library is opened
        // The loop opens the chosen library in a fresh window.
        root = next;
    }
}

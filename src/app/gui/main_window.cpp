/*
 * Builds and runs the main window over one library. The constructor lays out the menus, the filter
 * and command controls, a preview panel, and a splitter with the scrolling add area above the song
 * grid, then wires signals to the window's methods. Start locks and opens the library, read-only
 * when asked, and RefreshGrid turns the filter controls into a GridFilter for the filter model.
 * Long commands go through Background or Runner, which hold the song model on the shown rows while
 * the work runs off the window's thread. The preview player starts on first use and is released
 * before media files are touched; closing saves the layout and runs the closing steps.
 */
#include "app/gui/main_window.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QMenuBar>
#include <QScrollArea>
#include <QSettings>
#include <QShortcut>
#include <QSplitter>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>

#include "app/core/grid_commands.h"
#include "app/core/library.h"
#include "app/core/preview.h"
#include "app/core/shutdown.h"
#include "app/core/startup.h"
#include "app/gui/add_area.h"
#include "app/gui/book_menu.h"
#include "app/gui/delete_buttons.h"
#include "app/gui/doctor_dialog.h"
#include "app/gui/gui_text.h"
#include "app/gui/online_controller.h"
#include "app/gui/qt_prompts.h"
#include "app/gui/settings_dialog.h"
#include "app/gui/song_filter_model.h"
#include "app/gui/song_grid.h"
#include "app/gui/song_model.h"
#include "app/gui/start_window.h"
#include "platform/files.h"
#include "platform/office.h"
#include "platform/prompts.h"

namespace songdisk::gui {
namespace {

// The items of each menu, in menu order. BuildMenus skips any whose text is among the edition's
// removed commands, and EnterReadOnly scans kBookMenu to keep the book items enabled.
constexpr Txt kFileMenu[] = {
    Txt::MenuImportSongs, Txt::MenuExportNewSongs,   Txt::MenuImportJetKtv, Txt::MenuImportOther,
    Txt::MenuImportQj2,   Txt::MenuImportQj2ByWords, Txt::MenuExportRange,  Txt::MenuClose};
constexpr Txt kBookMenu[] = {
    Txt::MenuBookAll,         Txt::MenuBookNew,     Txt::MenuBookPopular,  Txt::MenuBookFavourite,
    Txt::MenuBookOldies,      Txt::MenuBookClassic, Txt::MenuBookSelected, Txt::MenuBookBySinger,
    Txt::MenuBookBySingerNew, Txt::MenuBookRange};
constexpr Txt kToolMenu[] = {
    Txt::MenuClearNewMarks,        Txt::MenuClearPriorities, Txt::MenuRemakePhonetic,
    Txt::MenuRemakeStrokes,        Txt::MenuSonglistToSong1, Txt::MenuMakeBlankDirs,
    Txt::MenuJetKtvFromFolders,    Txt::MenuReorganise,      Txt::MenuMakeFolderLibrary,
    Txt::MenuRestoreFolderLibrary, Txt::MenuResetVolumes,    Txt::MenuZrExport,
    Txt::MenuRejudgeDuets,         Txt::MenuClearRanking,    Txt::MenuUploadCloudBook,
    Txt::MenuSyncCloudFavourites,  Txt::MenuSettings,        Txt::DoctorMenuItem};
constexpr Txt kHelpMenu[] = {Txt::MenuNewFunctions, Txt::MenuAbout};

// The add area's height at the default size, and the least the splitter leaves it.
constexpr int kDefaultAddAreaHeight = 230;
// Set as the scroll area's minimum height; with children not collapsible, the splitter cannot push
// the add area below it.
constexpr int kLeastAddAreaHeight = 120;

// A font of kMingFamily at the given point size, used for the About text.
QFont MingFont(int points) {
    QFont font(QString::fromLatin1(kMingFamily));
    font.setPointSize(points);
    return font;
}

}  // namespace

// The order of steps matters: area_ must exist before BuildControls, whose Add and Batch buttons
// connect straight to its slots. BuildPreview must run before player() is first called, because
// the player reads videoPanel_. BuildControls must also run before SetWindow, which receives
// progress_.
MainWindow::MainWindow(Library& lib, QtPrompts* prompts, const Config& config)
    : lib_(lib), prompts_(prompts), config_(config) {
    bookTools_.office = FindOffice();  // the song books' converter, looked for once
    model_ = std::make_unique<SongModel>(lib_);
    // The filter model keeps view_ and the song model by reference, so both live as long as the
    // window.
    filter_ = std::make_unique<SongFilterModel>(lib_, view_, *model_);
    // The controller is parented to the window, so Qt deletes it with the window; online_ only
    // points to it.
    online_ = new OnlineController(lib_, this);
    setWindowTitle(Q(WindowTitle(config_.edition)));
    BuildMenus();

    auto* central = new QWidget(this);
    auto* layout = new QVBoxLayout(central);
    layout->setContentsMargins(4, 4, 4, 4);
    area_ = new AddArea(lib_, central);
    auto* top = new QHBoxLayout;
    top->addWidget(BuildControls(), 1);
    top->addWidget(BuildPreview());
    layout->addLayout(top);
    // The add area above the grid; the operator moves the border between them, but the add
    // area never disappears, and a taller window gives its height to the grid.
    // The add area scrolls when the border leaves it less than its form's height.
    split_ = new QSplitter(Qt::Vertical, central);
    auto* areaScroll = new QScrollArea(split_);
    areaScroll->setObjectName(QStringLiteral("addAreaScroll"));
    areaScroll->setWidget(area_);
    areaScroll->setWidgetResizable(true);
    areaScroll->setFrameShape(QFrame::NoFrame);
    areaScroll->setMinimumHeight(kLeastAddAreaHeight);
    split_->addWidget(areaScroll);
    grid_ = new SongGrid(lib_, *filter_, split_);
    // The window watches the grid viewport's events so eventFilter can see the first paint.
    grid_->viewport()->installEventFilter(this);
    split_->addWidget(grid_);
    split_->setChildrenCollapsible(false);
    // Stretch 0 for the add area and 1 for the grid: extra height from a taller window goes only
    // to the grid.
    split_->setStretchFactor(0, 0);
    split_->setStretchFactor(1, 1);
    // The add area asks for its default height and the grid for far more, so nearly all the
    // remaining height goes to the grid, while the scroll area's minimum still holds.
    split_->setSizes({kDefaultAddAreaHeight, 10000});
    layout->addWidget(split_, 1);
    setCentralWidget(central);
    resize(980, 720);
    // Restored after the splitter and grid exist and after the default resize, so a saved geometry
    // replaces 980 by 720.
    if (config_.rememberLayout) RestoreLayout();
    if (prompts_) prompts_->SetWindow(this, progress_);

    connect(grid_, &SongGrid::playRequested, this,
            [this](const QString& number) { PlaySong(number.toStdString()); });
    // A delete request from the grid runs the same command as the Delete button.
    connect(grid_, &SongGrid::deleteRequested, this, [this] { DiskCommand(DeleteClicked); });
    // The keyboard: Ctrl+F goes to the search field, F10 to the menu bar.
    auto* find = new QShortcut(QKeySequence::Find, this);
    connect(find, &QShortcut::activated, this, [this] {
        searchEdit_->setFocus(Qt::ShortcutFocusReason);
        searchEdit_->selectAll();
    });
    auto* menus = new QShortcut(QKeySequence(Qt::Key_F10), this);
    connect(menus, &QShortcut::activated, this, [this] {
        const QList<QAction*> items = menuBar()->actions();
        // Guard for a bar without actions. Otherwise the first menu is made active, so arrow keys
        // then move across the bar.
        if (items.isEmpty()) return;
        menuBar()->setFocus(Qt::ShortcutFocusReason);
        menuBar()->setActiveAction(items.front());
    });
    // Batch kinds arrive as ints; at the start of an adding batch, the filters that could hide new
    // songs are reset.
    connect(model_.get(), &SongModel::batchBegun, this, [this](int kind) {
        if (kind == static_cast<int>(BatchKind::Adding)) AddingBegun();
    });
    connect(model_.get(), &SongModel::batchEnded, this, [this](int kind) {
        // Only adding batches refresh here. The grid is refreshed with the filters AddingBegun
        // reset, then scrolled to its bottom.
        if (kind != static_cast<int>(BatchKind::Adding)) return;
        RefreshGrid();
        grid_->scrollToBottom();
    });
    // Before the add area runs a command on media files, the preview lets go of its file.
    connect(area_, &AddArea::mediaCommandStarting, this, &MainWindow::ReleasePlayer);
    connect(area_, &AddArea::previewRequested, this, [this](const QString& path) {
        // player() creates the player on first use, so player_ is set when it is used below.
        if (!player()->ok()) {
            lib_.prompts().ShowError(T(Txt::PreviewPlayerMissing));
            return;
        }
        player_->PlayFile(std::filesystem::path(path.toStdString()));
    });
}

MainWindow::~MainWindow() {
    // Detaches the prompts so they no longer hold this window or its progress bar.
    if (prompts_) prompts_->SetWindow(nullptr, nullptr);
}

PreviewPlayer* MainWindow::player() {
    // libmpv is started at the first preview: a window that only edits does not carry it.
    if (!player_) {
        PreviewPlayer::Options options;
        options.audioOutput = config_.audioOutput;
        // The preview draws into the panel on X11; elsewhere it plays the sound alone.
        if (config_.embedVideo && QGuiApplication::platformName() == QLatin1String("xcb"))
            options.window = static_cast<std::int64_t>(videoPanel_->winId());
        player_ = std::make_unique<PreviewPlayer>(options);
    }
    return player_.get();
}

bool MainWindow::startupSucceeded() const {
    // Both the library's start-up and the window's own must have succeeded. The window's flag is
    // set when the operator declines a busy library or the open fails.
    return lib_.startupSucceeded() && !startupFailed_;
}

void MainWindow::BuildMenus() {
    // Sky-blue items, the highlighted one blue.
    menuBar()->setStyleSheet(
        QStringLiteral("QMenuBar { background-color: #A6CAF0; }"
                       "QMenuBar::item { background-color: #A6CAF0; color: palette(window-text); "
                       "padding: 2px 8px; }"
                       "QMenuBar::item:selected { background-color: #0000FF; color: "
                       "palette(highlighted-text); }"));
    // Matched against each item's text from T, not against the Txt value.
    const std::vector<std::string> removed = RemovedMenuCommands(config_.edition);
    // Appends "(&F)" and the like to the title, so Alt with that key opens the menu. Each menu and
    // action gets its UTF-8 text as object name, which is what EnterReadOnly compares.
    auto add = [&](Txt title, char accessKey, auto& items) {
        QMenu* menu =
            menuBar()->addMenu(Q(title) + QStringLiteral("(&%1)").arg(QLatin1Char(accessKey)));
        menu->setObjectName(QString::fromUtf8(TUtf8(title)));
        // Only the File menu gets Open library and Recent libraries, placed above its listed
        // items.
        if (title == Txt::MenuFile) {
            // Another library: this window closes (with its closing questions) and the next opens.
            QAction* open = menu->addAction(Q(Txt::MenuOpenLibrary));
            open->setObjectName(QString::fromUtf8(TUtf8(Txt::MenuOpenLibrary)));
            connect(open, &QAction::triggered, this, [this] {
                const QString dir = QFileDialog::getExistingDirectory(
                    this, Q(Txt::MenuOpenLibrary),
                    QString::fromStdString(lib_.Root().parent_path().string()));
                // A folder without a library has been said; this window stays.
                if (!dir.isEmpty())
                    (void)OpenOtherLibrary(std::filesystem::path(dir.toStdString()));
            });
            recentMenu_ = menu->addMenu(Q(Txt::MenuRecentLibraries));
            recentMenu_->setObjectName(QString::fromUtf8(TUtf8(Txt::MenuRecentLibraries)));
            // The recent list is rebuilt each time the submenu is about to show, so it always
            // reflects the stored list.
            connect(recentMenu_, &QMenu::aboutToShow, this, &MainWindow::FillRecentMenu);
            menu->addSeparator();
        }
        // The first matching branch wins. An item with no branch goes to RunMenuCommand, and the
        // operator is told it is not available when that returns false.
        for (Txt item : items) {
            if (std::find(removed.begin(), removed.end(), T(item)) != removed.end()) continue;
            QAction* action = menu->addAction(Q(item));
            action->setObjectName(QString::fromUtf8(TUtf8(item)));
            if (item == Txt::MenuClose)
                connect(action, &QAction::triggered, this, &QWidget::close);
            else if (item == Txt::MenuAbout)
                connect(action, &QAction::triggered, this, &MainWindow::About);
            else if (IsImportMenuItem(item))
                connect(action, &QAction::triggered, this, [this, item] {
                    // The player is released first, since imports read or write media files.
                    ReleasePlayer();
                    // An import can be stopped between two songs: each is stored whole.
                    const bool importing = item != Txt::MenuJetKtvFromFolders;
                    (void)RunImportMenuItem(
                        lib_, item,
                        config_.chooseFile ? config_.chooseFile : DialogFileChooser(this),
                        Runner(importing, T(importing ? Txt::ImportingWait : item)));
                    // After the import, the bar is set back to empty.
                    progress_->setValue(0);
                });
            else if (item == Txt::MenuSettings)
                connect(action, &QAction::triggered, this, &MainWindow::Settings);
            else if (item == Txt::DoctorMenuItem)
                connect(action, &QAction::triggered, this, [this] {
                    // The check and repair run through a runner that cannot be cancelled.
                    ReleasePlayer();  // the repair may rename or move media files
                    // Neither the check nor the repair stops half-way.
                    ShowDoctorReport(lib_, this, Runner(false, T(Txt::DoctorRepairButton)));
                });
            else if (item == Txt::MenuReorganise)
                connect(action, &QAction::triggered, this,
                        [this] { DiskCommand(ReorganiseTriggered); });
            else if (item == Txt::MenuMakeFolderLibrary)
                connect(action, &QAction::triggered, this,
                        [this] { DiskCommand(MakeFolderLibraryTriggered, Txt::FolderMakeWait); });
            else if (item == Txt::MenuRestoreFolderLibrary)
                connect(action, &QAction::triggered, this, [this] {
                    DiskCommand(RestoreFolderLibraryTriggered, Txt::FolderRestoreWait);
                });
            else if (const auto book = BookKindOfMenuItem(item))
                connect(action, &QAction::triggered, this, [this, kind = *book] {
                    // The command has told the operator how it went. A book may be stopped
                    // between two songs: nothing is written then.
                    (void)RunBookMenuItem(this, lib_, bookTools_, kind, Runner(true, {}));
                });
            else if (item == Txt::MenuNewFunctions)
                connect(action, &QAction::triggered, this, [this] { online_->NewFunctions(); });
            else if (item == Txt::MenuUploadCloudBook)
                // The transfers wait for the server: off the window's thread, with no stop.
                connect(action, &QAction::triggered, this,
                        [this] { Background([this] { online_->UploadCloudBook(); }, false); });
            else if (item == Txt::MenuSyncCloudFavourites)
                connect(action, &QAction::triggered, this, [this] {
                    Background([this] { online_->SyncCloudFavourites(); }, false);
                    // Runs after Background returns, so the grid shows the synced favourites.
                    RefreshGrid();
                });
            else
                connect(action, &QAction::triggered, this, [this, item] {
                    if (!RunMenuCommand(item)) NotAvailable(item);
                });
        }
    };
    // The access keys give Alt+F, Alt+B, Alt+T and Alt+H.
    add(Txt::MenuFile, 'F', kFileMenu);
    add(Txt::MenuBooks, 'B', kBookMenu);
    add(Txt::MenuTools, 'T', kToolMenu);
    add(Txt::MenuHelp, 'H', kHelpMenu);
}

// Three rows: filters, search, and commands, then the progress bar. The filter and selection
// signals are wired at the end, after every widget exists.
QWidget* MainWindow::BuildControls() {
    auto* box = new QWidget(this);
    auto* layout = new QVBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);

    auto* filters = new QHBoxLayout;
    selectedOnly_ = new QCheckBox(Q(Txt::LabelSelectedOnly), box);
    specialDeletedOnly_ = new QCheckBox(Q(Txt::LabelSpecialDeletedOnly), box);
    newOnly_ = new QCheckBox(Q(Txt::LabelNewOnly), box);
    showOnly_ = new QComboBox(box);
    // Txt::ShowOnly0 onward are consecutive enum values, so entry i shows the text ShowOnly0+i.
    // RefreshGrid maps the index through SongClassOfShowOnlyItem.
    for (int i = 0; i <= 9; ++i)
        showOnly_->addItem(Q(static_cast<Txt>(static_cast<int>(Txt::ShowOnly0) + i)));
    favour_ = new QComboBox(box);
    // Five entries, Favour0 to Favour4; RefreshGrid uses the index itself as the favourite level.
    for (int i = 0; i <= 4; ++i)
        favour_->addItem(Q(static_cast<Txt>(static_cast<int>(Txt::Favour0) + i)));
    for (QWidget* w : {static_cast<QWidget*>(selectedOnly_),
                       static_cast<QWidget*>(specialDeletedOnly_), static_cast<QWidget*>(newOnly_),
                       static_cast<QWidget*>(showOnly_), static_cast<QWidget*>(favour_)})
        filters->addWidget(w);
    filters->addStretch(1);
    layout->addLayout(filters);

    auto* search = new QHBoxLayout;
    searchEdit_ = new QLineEdit(box);
    searchButton_ = new QPushButton(Q(Txt::ButtonSearch), box);
    invertSelection_ = new QPushButton(Q(Txt::ButtonInvertSelection), box);
    clearSelection_ = new QPushButton(Q(Txt::ButtonClearSelection), box);
    search->addWidget(searchEdit_, 1);
    search->addWidget(searchButton_);
    search->addWidget(invertSelection_);
    search->addWidget(clearSelection_);
    layout->addLayout(search);

    auto* commands = new QHBoxLayout;
    for (Txt caption :
         {Txt::ButtonAdd, Txt::ButtonBatch, Txt::BatchPreviewButton, Txt::ButtonDelete,
          Txt::ButtonSpecialDelete, Txt::ButtonReplace, Txt::ButtonDeleteMarked}) {
        auto* button = new QPushButton(Q(caption), box);
        // Each button is named after its UTF-8 caption.
        button->setObjectName(QString::fromUtf8(TUtf8(caption)));
        commands->addWidget(button);
        if (caption == Txt::ButtonAdd)
            connect(button, &QPushButton::clicked, area_, &AddArea::AddSong);
        else if (caption == Txt::ButtonBatch)
            connect(button, &QPushButton::clicked, area_, &AddArea::AddBatch);
        else if (caption == Txt::BatchPreviewButton)
            connect(button, &QPushButton::clicked, this, [this] {
                // A preview of the batch takes the files selected in the add area and the
                // directory it shows.
                BatchSelection selection;
                selection.selectedFiles = area_->SelectedFiles();
                selection.shownDirectory = area_->shownDirectory().toStdString();
                PreviewBatch(lib_, selection, this);
            });
        else if (caption == Txt::ButtonDelete)
            connect(button, &QPushButton::clicked, this, [this] { DiskCommand(DeleteClicked); });
        else if (caption == Txt::ButtonSpecialDelete)
            connect(button, &QPushButton::clicked, this,
                    [this] { DiskCommand(SpecialDeleteClicked); });
        else if (caption == Txt::ButtonReplace)
            connect(button, &QPushButton::clicked, this, [this] { DiskCommand(ReplaceClicked); });
        else if (caption == Txt::ButtonDeleteMarked)
            connect(button, &QPushButton::clicked, this,
                    [this] { DiskCommand(DeleteMarkedClicked); });
        else
            connect(button, &QPushButton::clicked, this, [this, caption] {
                ReleasePlayer();  // these commands touch media files
                NotAvailable(caption);
            });
    }
    commands->addStretch(1);
    layout->addLayout(commands);

    progress_ = new QProgressBar(box);
    // The bar runs from 0 to 100; imports reset it to 0 when they end.
    progress_->setRange(0, 100);
    progress_->setValue(0);
    layout->addWidget(progress_);
    layout->addStretch(1);

    // Changing a filter drops the search; the search button keeps it.
    for (QCheckBox* c : {selectedOnly_, specialDeletedOnly_, newOnly_})
        connect(c, &QCheckBox::toggled, this, &MainWindow::FilterChanged);
    connect(showOnly_, &QComboBox::currentIndexChanged, this, &MainWindow::FilterChanged);
    connect(favour_, &QComboBox::currentIndexChanged, this, &MainWindow::FilterChanged);
    // The search button and Return refresh with the search text kept, whereas a filter change
    // clears it first.
    connect(searchButton_, &QPushButton::clicked, this, &MainWindow::RefreshGrid);
    connect(searchEdit_, &QLineEdit::returnPressed, this, &MainWindow::RefreshGrid);
    connect(invertSelection_, &QPushButton::clicked, this, [this] { SelectionCommand(true); });
    connect(clearSelection_, &QPushButton::clicked, this, [this] { SelectionCommand(false); });
    return box;
}

QWidget* MainWindow::BuildPreview() {
    auto* box = new QWidget(this);
    auto* layout = new QVBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    // A fixed 240 by 180 panel, painted black, where the preview draws its video.
    videoPanel_ = new QWidget(box);
    videoPanel_->setObjectName(QStringLiteral("WindowsMediaPlayer"));
    videoPanel_->setFixedSize(240, 180);
    videoPanel_->setAutoFillBackground(true);
    QPalette black = videoPanel_->palette();
    black.setColor(QPalette::Window, Qt::black);
    videoPanel_->setPalette(black);
    if (config_.embedVideo && QGuiApplication::platformName() == QLatin1String("xcb"))
        videoPanel_->setAttribute(Qt::WA_NativeWindow);
    layout->addWidget(videoPanel_);
    auto* buttons = new QHBoxLayout;
    const Txt captions[3] = {Txt::ButtonLeft, Txt::ButtonMiddle, Txt::ButtonRight};
    for (int i = 0; i < 3; ++i) {
        balance_[i] = new QPushButton(Q(captions[i]), box);
        buttons->addWidget(balance_[i]);
        // Button i gets balance (i-1)*100: left -100, middle 0, right 100. Clicking starts the
        // player if needed.
        const int balance = (i - 1) * 100;
        connect(balance_[i], &QPushButton::clicked, this,
                [this, balance] { player()->SetBalance(balance); });
    }
    layout->addLayout(buttons);
    return box;
}

QPushButton& MainWindow::balanceButton(int which) {
    // Maps -1, 0 and 1 to slots 0, 1 and 2. Out-of-range values clamp: 5 gives the right button
    // and -7 the left.
    return *balance_[std::clamp(which, -1, 1) + 1];
}

void MainWindow::FillRecentMenu() {
    // Cleared first, so repeated openings do not stack duplicates. Each entry captures its folder
    // by value.
    recentMenu_->clear();
    for (const QString& dir : RecentLibraries()) {
        QAction* item = recentMenu_->addAction(dir);
        connect(item, &QAction::triggered, this, [this, dir] {
            // A folder that no longer holds a library has been said; this window stays.
            (void)OpenOtherLibrary(std::filesystem::path(dir.toStdString()));
        });
    }
}

bool MainWindow::OpenOtherLibrary(const std::filesystem::path& dir) {
    // A folder without a library is reported and nothing else changes.
    if (!HoldsLibrary(dir)) {
        lib_.prompts().ShowError(T(Txt::StartNoCatalogue) + PathText(dir));
        return false;
    }
    // Stored before close() so the caller can read nextLibrary() once the window has closed.
    nextLibrary_ = dir;
    close();
    return true;
}

void MainWindow::RestoreLayout() {
    // Reads keys under "window/" in the application's default settings.
    const QSettings settings;
    restoreGeometry(settings.value(QStringLiteral("window/geometry")).toByteArray());
    split_->restoreState(settings.value(QStringLiteral("window/splitter")).toByteArray());
    // The column header state is restored too.
    grid_->horizontalHeader()->restoreState(
        settings.value(QStringLiteral("window/columns")).toByteArray());
}

void MainWindow::SaveLayout() {
    // Writes the same three keys RestoreLayout reads.
    QSettings settings;
    settings.setValue(QStringLiteral("window/geometry"), saveGeometry());
    settings.setValue(QStringLiteral("window/splitter"), split_->saveState());
    settings.setValue(QStringLiteral("window/columns"), grid_->horizontalHeader()->saveState());
}

bool MainWindow::Start() {
    StartupHooks hooks;
    hooks.serverProbe = [this] { online_->Probe(); };
    hooks.serverChecks = [this] { online_->ServerChecks(); };
    // A library opened read-only is not locked. Only a Busy lock result asks the operator.
    if (!lib_.readOnly() && LockLibrary(lib_) == LibraryLock::Result::Busy) {
        // Another window or command writes this library: look at it, or leave it alone.
        const bool look =
            lib_.prompts().AskYesNo(T(Txt::LibraryInUseQuestion) + PathText(lib_.Root()) +
                                    T(Txt::LibraryInUseQuestionTail));
        if (!look) {
            // started_ is set along with the failure, and close is queued so it happens after
            // Start has returned to the event loop.
            started_ = true;
            startupFailed_ = true;
            QTimer::singleShot(0, this, &QWidget::close);
            return false;
        }
        // The store is switched to read-only before the library is opened, so the open only looks.
        lib_.store().OpenReadOnly();
    }
    const bool ok = OpenLibrary(lib_, hooks);
    // Read-only mode is entered only after a successful open.
    if (ok && lib_.readOnly()) EnterReadOnly();
    // Set whether or not the open worked; eventFilter waits for it before announcing the first
    // paint.
    started_ = true;
    if (!ok) {
        // The reason was shown; the window closes.
        startupFailed_ = true;
        QTimer::singleShot(0, this, &QWidget::close);
        return false;
    }
    // Only after a successful open are the add area's labels, the singer list and the grid filled
    // from the library.
    area_->RefreshFormatLabels();
    area_->RefreshSingerCombo();
    RefreshGrid();
    return true;
}

void MainWindow::EnterReadOnly() {
    // The title gets a suffix, and the whole add area is disabled.
    setWindowTitle(windowTitle() + Q(Txt::ReadOnlyTitleSuffix));
    // Browsing, searching, preview and the song books stay; everything that changes the library
    // is switched off.
    area_->setEnabled(false);
    // Searches the bar's children recursively, so every menu's actions are reached. Actions with
    // no object name stay enabled; the items BuildMenus adds all carry their text as name.
    for (QAction* action : menuBar()->findChildren<QAction*>()) {
        const std::string name = action->objectName().toStdString();
        const bool looks = name.empty() || name == TUtf8(Txt::MenuClose) ||
                           name == TUtf8(Txt::MenuAbout) || name == TUtf8(Txt::MenuNewFunctions) ||
                           name == TUtf8(Txt::MenuExportNewSongs) ||
                           name == TUtf8(Txt::MenuExportRange);
        bool book = false;
        // A book menu item stays enabled only when BookKindOfMenuItem gives it a book kind.
        for (Txt item : kBookMenu)
            book = book || (name == TUtf8(item) && BookKindOfMenuItem(item).has_value());
        action->setEnabled(looks || book);
    }
}

void MainWindow::RefreshGrid() {
    // While the view suspends refreshing, the controls are not read and the filter stays as it
    // was.
    if (view_.refreshSuspended) return;
    GridFilter filter;
    filter.newOnly = newOnly_->isChecked();
    filter.selectedOnly = selectedOnly_->isChecked();
    filter.specialDeletedOnly = specialDeletedOnly_->isChecked();
    filter.songClass = SongClassOfShowOnlyItem(showOnly_->currentIndex());
    // currentIndex is -1 for an empty combo; max turns that into 0.
    filter.favourite = std::max(0, favour_->currentIndex());
    std::string problem;
    // The search text is converted by Big5Of. When it cannot be converted, the problem is shown
    // and the previous filter stays in force.
    const auto search = Big5Of(searchEdit_->text(), &problem);
    if (!search) {
        lib_.prompts().ShowError(problem);
        return;
    }
    filter.searchText = *search;
    filter_->SetFilter(filter);
}

void MainWindow::FilterChanged() {
    // Clearing the search first means a filter change always shows unsearched results.
    searchEdit_->clear();
    RefreshGrid();
}

// Only the special-deleted, new, show-only and favour controls are reset; the selected-only box
// keeps its state.
void MainWindow::AddingBegun() {
    // New songs must be seen: the filters that would hide them go back to showing all.
    GridFilter filter;
    ClearHidingFilters(filter);
    // Signals are blocked so the changes do not fire FilterChanged, which would clear the search
    // and refresh mid-batch. The refresh comes when the batch ends.
    for (QWidget* w : {static_cast<QWidget*>(specialDeletedOnly_), static_cast<QWidget*>(newOnly_),
                       static_cast<QWidget*>(showOnly_), static_cast<QWidget*>(favour_)})
        w->blockSignals(true);
    specialDeletedOnly_->setChecked(filter.specialDeletedOnly);
    newOnly_->setChecked(filter.newOnly);
    showOnly_->setCurrentIndex(0);
    favour_->setCurrentIndex(0);
    for (QWidget* w : {static_cast<QWidget*>(specialDeletedOnly_), static_cast<QWidget*>(newOnly_),
                       static_cast<QWidget*>(showOnly_), static_cast<QWidget*>(favour_)})
        w->blockSignals(false);
}

void MainWindow::SelectionCommand(bool invert) {
    (void)(invert ? InvertSelection(lib_) : ClearSelection(lib_));
    // Clears the search, then refreshes so the grid shows the new selection.
    searchEdit_->clear();
    RefreshGrid();
}

void MainWindow::PlaySong(const std::string& songNumber) {
    // Recorded before the file lookup, even when there is no file to play. DiskCommand's release
    // compares against this number.
    lastPreviewed_ = songNumber;
    const auto file = PreviewSongFile(lib_, songNumber);
    if (!file) return;
    if (!player()->ok()) {
        lib_.prompts().ShowError(T(Txt::PreviewPlayerMissing));
        return;
    }
    player_->PlayFile(*file);
}

void MainWindow::ReleasePlayer() {
    if (player_) player_->Release();
}

// Builds a host of callbacks into the window and hands it to the command. wait titles the wait
// window; it defaults to the Reorganise menu text.
void MainWindow::DiskCommand(void (*command)(DeleteButtonsHost&), Txt wait) {
    DeleteButtonsHost host{lib_};
    host.parent = this;
    host.currentSong = [this]() -> std::string {
        // From the grid's current row, through view_.visibleRows, to the catalogue row and its
        // song number. No current index (row -1) or any out-of-range step gives an empty string.
        const int row = grid_->currentIndex().row();
        if (row < 0 || static_cast<std::size_t>(row) >= view_.visibleRows.size()) return {};
        const int song = view_.visibleRows[static_cast<std::size_t>(row)];
        if (song < 0 || static_cast<std::size_t>(song) >= lib_.allSong().size()) return {};
        return std::string(lib_.allSong().Cell(static_cast<std::size_t>(song), SongNumber));
    };
    host.release = [this](std::string_view number) {
        // Only releases when the song being acted on is the one last previewed.
        if (number == lastPreviewed_) ReleasePlayer();
    };
    // Posted to the window's thread, since the command may call it from its background work.
    host.releaseAll = [this] { RunOnWindowThread([this] { ReleasePlayer(); }); };
    host.refresh = [this] { RefreshGrid(); };
    // The reorganisation and the folder form move every media file: nothing stops them
    // half-way.
    host.run = Runner(false, T(wait));
    // The source files are those selected in the add area's file list.
    host.selectedSources = [this] { return area_->SelectedFiles(); };
    command(host);
}

// With no prompts (tests), the work runs at once on this thread. While another command is busy,
// the call returns without running the work.
void MainWindow::Background(const std::function<void()>& work, bool cancellable,
                            const std::string& waitText) {
    if (!prompts_) {
        work();
        return;
    }
    if (prompts_->busy()) return;
    // The grid reads the catalogue only while the command cannot change it.
    model_->Hold(ShownRows());
    // When the command waits for the operator, the model resumes reading the catalogue so the grid
    // can show the changes so far; when it goes on, the model is held again.
    prompts_->commandWaiting = [this](bool waiting) {
        if (waiting)
            model_->Resume();
        else
            model_->Hold(ShownRows());
    };
    // The central widget and the menu bar are locked while the work runs.
    prompts_->RunInBackground(work, {centralWidget(), menuBar()}, cancellable, waitText);
    // The callback is cleared once RunInBackground returns, and the model reads the catalogue
    // again.
    prompts_->commandWaiting = nullptr;
    model_->Resume();
}

BackgroundRunner MainWindow::Runner(bool cancellable, const std::string& waitText) {
    // cancellable and waitText are captured by value, so the runner can outlive this call.
    return [this, cancellable, waitText](const std::function<void()>& work) {
        Background(work, cancellable, waitText);
    };
}

std::vector<int> MainWindow::ShownRows() const {
    std::vector<int> rows;
    const int count = filter_->rowCount();
    // rowAt gives -1 when no row is at the top, so the range starts at 0.
    const int first = std::max(0, grid_->rowAt(0));
    int last = grid_->rowAt(grid_->viewport()->height() - 1);
    // -1 here means the rows end above the viewport's bottom, so the last row is taken.
    if (last < 0) last = count - 1;
    // Some rows more, for a window made taller meanwhile.
    last = std::min(count - 1, last + 100);
    // Filter rows are mapped to catalogue rows, the rows the model holds.
    for (int r = first; r <= last; ++r) rows.push_back(filter_->CatalogueRow(r));
    return rows;
}

void MainWindow::NotAvailable(Txt caption) {
    lib_.prompts().ShowInfo(T(Txt::CommandNotAvailableYet) + T(caption));
}

void MainWindow::About() {
    // A modal dialog on the stack; the label and button box are its children and go with it.
    QDialog box(this);
    box.setWindowTitle(Q(Txt::MenuAbout));
    auto* layout = new QVBoxLayout(&box);
    auto* text = new QLabel(Q(Txt::AboutText), &box);
    text->setFont(MingFont(12));
    text->setMargin(16);
    layout->addWidget(text);
    auto* ok = new QDialogButtonBox(QDialogButtonBox::Ok, &box);
    connect(ok, &QDialogButtonBox::accepted, &box, &QDialog::accept);
    layout->addWidget(ok);
    box.exec();
}

void MainWindow::Settings() {
    OpenSettingsDialog(lib_, config_.edition, this);
    // The settings dialog can change the formats, so the add area's format labels are refreshed
    // afterwards.
    area_->RefreshFormatLabels();
}

void MainWindow::closeEvent(QCloseEvent* event) {
    // A close request while a command runs is ignored.
    if (prompts_ && prompts_->busy()) {
        // A command is running in the background: the window stays until it ends.
        event->ignore();
        return;
    }
    ReleasePlayer();
    if (config_.rememberLayout) SaveLayout();
    // The closing steps, together with the online controller's shutdown actions, run only when
    // enabled and only after a successful start.
    if (config_.closingQuestions && startupSucceeded())
        CloseLibrary(lib_, online_->shutdownActions());
    event->accept();
}

void MainWindow::changeEvent(QEvent* event) {
    if (event->type() == QEvent::ActivationChange && isActiveWindow()) {
        // The wait window stays in front; a failed start-up closes the window.
        if (prompts_ && prompts_->waitWindow()) prompts_->waitWindow()->raise();
        // A second route to closing after a failed start, taken whenever the window is activated.
        if (startupFailed_) QTimer::singleShot(0, this, &QWidget::close);
    }
    QMainWindow::changeEvent(event);
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event) {
    // Only the first paint of the grid viewport after a successful start counts; painted_ makes
    // this happen once.
    if (watched == grid_->viewport() && event->type() == QEvent::Paint && started_ &&
        !startupFailed_ && !painted_) {
        // The paint is handled first, and gridPainted is queued so it is emitted after the paint
        // has finished.
        const bool result = QMainWindow::eventFilter(watched, event);
        painted_ = true;
        QTimer::singleShot(0, this, &MainWindow::gridPainted);
        return result;
    }
    return QMainWindow::eventFilter(watched, event);
}

}  // namespace songdisk::gui

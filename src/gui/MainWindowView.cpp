// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/MainWindowView.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QListWidget>
#include <QMessageBox>
#include <QMimeData>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QShortcut>
#include <QSplitter>
#include <QTabBar>
#include <QTimer>
#include <QToolButton>
#include <algorithm>
#include <array>

#include "common/TextDecoding.h"
#include "gui/AboutDialog.h"
#include "gui/AuditDialog.h"
#include "gui/CopyProgressDialog.h"
#include "gui/InputBlocker.h"
#include "gui/ListHelpers.h"
#include "gui/OtherFilesModel.h"
#include "gui/UsedFilesModel.h"
#include "platform/Shell.h"
#include "shell/Captions.h"
#include "shell/MainWindow.h"
#include "shell/WindowKinds.h"

// The icons are built into this static library; a program that links it must
// register them itself (Qt's rule for resources of static libraries).
static void RegisterIconResources() {
    Q_INIT_RESOURCE(icons);
}

namespace orphanix {

namespace {

// A text of the state as the screen shows it; a name that is not UTF-8 is
// decoded for display only.
QString Shown(const std::string& text) {
    return QString::fromStdString(DecodeText(text));
}

void ShowCheckBox(QCheckBox& box, const CheckBox& state) {
    box.setText(Shown(state.caption));
    box.setToolTip(Shown(state.toolTip));
    box.setChecked(state.checked);
    box.setEnabled(state.enabled);
    box.setVisible(state.visible);
}

void ShowButton(QAbstractButton& button, const Button& state) {
    if (!state.caption.empty()) {
        button.setText(Shown(state.caption));
    }
    if (!state.toolTip.empty()) {
        button.setToolTip(Shown(state.toolTip));
    }
    button.setEnabled(state.enabled);
    button.setVisible(state.visible);
}

void ShowTextBox(QLineEdit& edit, const TextBox& state) {
    const QString text = Shown(state.text);
    if (edit.text() != text) {
        edit.setText(text);
        edit.setCursorPosition(0);
    }
    edit.setToolTip(state.toolTip.empty() ? text : Shown(state.toolTip));
    edit.setEnabled(state.enabled);
    edit.setVisible(state.visible);
}

void ShowFrame(QGroupBox& box, const Frame& state) {
    box.setTitle(Shown(state.caption));
    box.setEnabled(state.enabled);
}

// Replaces a list widget's items when they differ from `items`.
template <typename Items, typename Text>
void ShowItems(QListWidget& list, const Items& items, int count, Text textAt) {
    bool same = list.count() == count;
    for (int i = 0; same && i < count; ++i) {
        same = list.item(i)->text() == textAt(items, i);
    }
    if (same) {
        return;
    }
    list.clear();
    for (int i = 0; i < count; ++i) {
        list.addItem(textAt(items, i));
    }
}

// The width of a list text in the list's font. Names of takes are mostly ASCII:
// those are summed from one advance per character (a few pixels more for what
// kerning might add), since shaping 300,000 names one by one takes over a second;
// the others are shaped.
std::function<int(std::string_view)> AsciiTextWidth(const QFontMetrics& metrics) {
    std::array<int, 128> advances{};
    for (int c = 0; c < 128; ++c) {
        advances[static_cast<std::size_t>(c)] = metrics.horizontalAdvance(QChar(c));
    }
    return [metrics, advances](std::string_view text) {
        int width = 4;
        for (const char c : text) {
            const auto byte = static_cast<unsigned char>(c);
            if (byte >= 128) {
                return metrics.horizontalAdvance(
                    QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
            }
            width += advances[byte];
        }
        return width;
    };
}

std::optional<SessionKind> KindOfTab(const MainWindowState& state, int index) {
    if (index < 0 || index >= static_cast<int>(state.FileTypeTab.tabs.size())) {
        return std::nullopt;
    }
    const SessionKindRow* row =
        KindRowForTabKey(state.FileTypeTab.tabs[static_cast<std::size_t>(index)].key);
    return row ? std::optional<SessionKind>(row->kind) : std::nullopt;
}

// The folder list's items carry the position of their name in the state (-1 for
// ".."), so that a name that is not UTF-8 is opened by its exact bytes.
constexpr int kParentFolder = -1;

std::string FolderItemName(const QListWidgetItem* item, const MainWindowState& state) {
    if (item == nullptr) {
        return {};
    }
    const int position = item->data(Qt::UserRole).toInt();
    if (position == kParentFolder) {
        return "..";
    }
    return position >= 0 && position < static_cast<int>(state.SESDir.items.size())
               ? state.SESDir.items[static_cast<std::size_t>(position)]
               : std::string{};
}

}  // namespace

QIcon ApplicationIcon() {
    RegisterIconResources();
    QIcon icon;
    for (const int size : {16, 32, 48, 64, 128, 256}) {
        icon.addFile(QStringLiteral(":/icons/orphanix-%1.png").arg(size), QSize(size, size));
    }
    return QIcon::fromTheme(QStringLiteral("orphanix"), icon);
}

MainWindowView::MainWindowView(MainWindow& window, MainWindowViewServices services)
    : window_(window), services_(std::move(services)) {
    widgets_ = BuildMainWindowWidgets(*this);
    setAcceptDrops(true);
    setWindowIcon(ApplicationIcon());
    MainWindowState& state = window_.State();
    usedModel_ = std::make_unique<UsedFilesModel>(
        state.UsedFiles, Shown(state.NoMediaText),
        [this](int row) { Run([this, row] { window_.ToggleUsed(row); }); });
    otherModel_ = std::make_unique<OtherFilesModel>(
        state.UnusedFiles, [this] { return window_.State().SESDir.path; },
        [this](int row, bool selected) {
            // A check set by the keyboard is a click on the entry as well, so that the
            // counter follows as it does for the mouse.
            Run([this, row, selected] {
                window_.SetOtherSelected(row, selected);
                window_.ClickOther(row);
            });
        });
    otherModel_->SetKeptByExclusions(
        [this](const OtherEntry& entry) { return KeptByExclusions(window_.State(), entry); });
    widgets_.usedList->setModel(usedModel_.get());
    widgets_.otherList->setModel(otherModel_.get());
    // Rows as wide as the widest text, so that a long name scrolls into view.
    const QFontMetrics metrics = widgets_.usedList->fontMetrics();
    auto measure = [widths = AsciiTextWidth(metrics)](std::string_view text) {
        return widths(text);
    };
    const int indicator = style()->pixelMetric(QStyle::PM_IndicatorWidth) + 16;
    usedModel_->SetTextMeasure(measure, indicator, metrics.height() + 4);
    otherModel_->SetTextMeasure(measure, indicator, metrics.height() + 4);
    for (QListView* list : {widgets_.usedList, widgets_.otherList}) {
        new ListTipFilter(*list);  // owned by the list
    }
    // Text boxes the user tabs into select their whole text, so that typing replaces it.
    widgets_.subFolderName->installEventFilter(this);
    widgets_.folderPath->installEventFilter(this);
    ConnectFiles();
    ConnectLists();
    ConnectOptions();
    ConnectMove();
    ConnectMenus();
    // The designed size, within the screen it opens on; below their own minimum the
    // lists and rows scroll.
    setMinimumSize(480, 360);
    QSize designed(960, 715);
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        designed = designed.boundedTo(screen->availableGeometry().size());
    }
    resize(designed);
    Render();
}

MainWindowView::~MainWindowView() {
    // The models leave the lists before the lists' window goes.
    widgets_.usedList->setModel(nullptr);
    widgets_.otherList->setModel(nullptr);
}

void MainWindowView::Run(const std::function<void()>& command) {
    if (running_) {
        return;
    }
    running_ = true;
    {
        InputBlocker blocker(*this);
        // While the command gives the window its turns, the title says what it is
        // doing ("Reading ...Please Wait").
        // A command that takes longer than a moment shows that work goes on.
        QTimer progress;
        QElapsedTimer running;
        running.start();
        connect(&progress, &QTimer::timeout, this, [this, &running] {
            setWindowTitle(Shown(window_.State().windowTitle));
            // A dialog that waits for the user is no work going on.
            if (QApplication::activeModalWidget() != nullptr) {
                widgets_.busyBar->hide();
                running.restart();
                return;
            }
            if (running.elapsed() >= 300) {
                widgets_.busyBar->show();
            }
        });
        progress.start(100);
        command();
    }
    widgets_.busyBar->hide();
    running_ = false;
    Render();
}

bool MainWindowView::OpenPath(const std::string& path) {
    // The path's bytes as they are (a name need not be UTF-8), made absolute
    // against the folder the program was started in.
    std::string absolute = path;
    if (!QDir::isAbsolutePath(QFile::decodeName(QByteArray::fromStdString(path)))) {
        absolute = QFile::encodeName(QDir::currentPath()).toStdString() + "/" + path;
    }
    return window_.OpenPath(absolute);
}

void MainWindowView::ShowNotOpened(const std::string& path) {
    const QString shown = QString::fromStdString(DecodeText(path));
    QMessageBox::information(
        this, QStringLiteral("Orphanix"),
        QStringLiteral("\"%1\" is neither a folder nor a session file that Orphanix reads "
                       "(.ses, .sesx, .xml, .rpp, .veg).")
            .arg(QDir::toNativeSeparators(shown)));
}

void MainWindowView::OpenFromOutside(const std::string& path) {
    bool opened = false;
    Run([&] { opened = OpenPath(path); });
    if (!opened) {
        ShowNotOpened(path);
    }
}

void MainWindowView::OpenAtStart(const std::string& path) {
    bool opened = true;
    Run([&] {
        window_.BeginBatch();  // one listing of a folder that both steps read
        window_.ShowLastFolder();
        if (!path.empty()) {
            opened = OpenPath(path);
        }
        window_.EndBatch();
    });
    if (!opened) {
        ShowNotOpened(path);
    }
}

// ---- Wiring: every user event becomes one command. ----

void MainWindowView::ConnectFiles() {
    MainWindowWidgets& w = widgets_;
    connect(w.places, &QComboBox::activated, this, [this](int index) {
        const std::vector<std::string>& drives = window_.State().SESDrive.items;
        const int position = widgets_.places->itemData(index).toInt();
        if (position < 0 || position >= static_cast<int>(drives.size())) {
            return;
        }
        const std::string drive = drives[static_cast<std::size_t>(position)];
        Run([this, drive] { window_.ChangeDrive(drive); });
    });
    connect(w.folderPath, &QLineEdit::returnPressed, this, [this] {
        // The folder as shown stands for its exact bytes; a typed one is the system's.
        const std::string& shownFolder = window_.State().SESDir.path;
        const QString typed = widgets_.folderPath->text();
        OpenFromOutside(typed == Shown(shownFolder) ? shownFolder
                                                    : QFile::encodeName(typed).toStdString());
    });
    // One click opens a folder (Enter too); styles that activate on a single click
    // already turn that click into an activation.
    auto openFolder = [this](QListWidgetItem* item) {
        const std::string name = FolderItemName(item, window_.State());
        Run([this, name] { window_.OpenSubFolder(name); });
    };
    connect(w.folders, &QListWidget::itemActivated, this, openFolder);
    if (!style()->styleHint(QStyle::SH_ItemView_ActivateItemOnSingleClick)) {
        connect(w.folders, &QListWidget::itemClicked, this, openFolder);
    }
    auto selectKind = [this](int index) {
        if (const auto kind = KindOfTab(window_.State(), index)) {
            Run([this, kind] { window_.SelectKind(*kind); });
        }
    };
    connect(w.kindTabs, &QTabBar::currentChanged, this, selectKind);
    // A click on the selected tab runs its click as well.
    connect(w.kindTabs, &QTabBar::tabBarClicked, this, [this, selectKind](int index) {
        if (index == widgets_.kindTabs->currentIndex()) {
            selectKind(index);
        }
    });
    // A session is scanned when it becomes current (click or arrow keys) and when
    // the current one is clicked again.
    auto scanSession = [this](int row) {
        const FileListBox& sessions = window_.State().SESFile;
        if (row < 0 || row >= sessions.ListCount()) {
            return;
        }
        // The list shows the state's names in their order: the row gives the exact bytes.
        const std::string name = sessions.List(row);
        Run([this, name] { window_.ClickSession(name); });
    };
    // A press on the row that is current already scans it again; a press on
    // another row makes it current, which scans it. Which of the two a press is
    // is decided before the list handles it, so that a message box shown during the
    // scan (its own event loop) cannot make one press scan twice.
    connect(w.sessions, &QListWidget::currentRowChanged, this, scanSession);
    w.sessions->viewport()->installEventFilter(this);
    connect(w.sessions, &QListWidget::itemPressed, this,
            [this, scanSession](QListWidgetItem* item) {
                const int row = widgets_.sessions->row(item);
                const bool wasCurrent = row == rowCurrentAtPress_;
                rowCurrentAtPress_ = -1;
                if (wasCurrent) {
                    scanSession(row);
                }
            });
}

void MainWindowView::ConnectLists() {
    connect(widgets_.otherList, &QListView::clicked, this, [this](const QModelIndex& index) {
        Run([this, row = index.row()] { window_.ClickOther(row); });
    });
    connect(widgets_.otherList, &QListView::doubleClicked, this, [this](const QModelIndex& index) {
        Run([this, row = index.row()] { window_.OpenOther(row); });
    });
}

void MainWindowView::ConnectOptions() {
    MainWindowWidgets& w = widgets_;
    auto onCheck = [this](QCheckBox* box, void (MainWindow::*command)(bool)) {
        connect(box, &QCheckBox::clicked, this,
                [this, command](bool checked) { Run([=, this] { (window_.*command)(checked); }); });
    };
    onCheck(w.scanAll, &MainWindow::SetScanAll);
    onCheck(w.ignoreFolders, &MainWindow::SetTrimFolders);
    onCheck(w.subFolderCheck, &MainWindow::SetAddSubFolder);
    onCheck(w.keepPeaks, &MainWindow::SetKeepPeaks);
    onCheck(w.keepOthers, &MainWindow::SetKeepOtherFiles);
    onCheck(w.guard, &MainWindow::SetGuard);
    onCheck(w.storeInSubFolder, &MainWindow::SetStoreInSubFolder);
    connect(w.subFolderButton, &QToolButton::clicked, this,
            [this] { Run([this] { window_.ChooseSubFolder(); }); });
    connect(w.fileTypes, &QComboBox::activated, this,
            [this](int index) { Run([this, index] { window_.ChooseMediaType(index); }); });
    connect(w.fileTypes, &DropDownComboBox::aboutToDropDown, this,
            [this] { SetComboDropWidth(*widgets_.fileTypes); });
    const Selection selections[] = {Selection::All, Selection::None, Selection::Invert};
    for (std::size_t i = 0; i < w.selectButtons.size(); ++i) {
        connect(w.selectButtons[i], &QPushButton::clicked, this, [this, selection = selections[i]] {
            Run([this, selection] { window_.SelectOthers(selection); });
        });
    }
}

void MainWindowView::ConnectMove() {
    MainWindowWidgets& w = widgets_;
    connect(w.folderButton, &QToolButton::clicked, this,
            [this] { Run([this] { window_.ChooseTargetFolder(); }); });
    connect(w.closeButton, &QPushButton::clicked, this, &QWidget::close);
    connect(w.moveButton, &QPushButton::clicked, this, &MainWindowView::MoveFiles);
    connect(w.copyFiles, &QPushButton::clicked, this, &MainWindowView::CopyFiles);
}

void MainWindowView::MoveFiles() {
    if (running_) {
        return;
    }
    const std::string notedSession = window_.State().SESFile.FileName();
    std::optional<MoveOrder> order;
    Run([this, &order] { order = window_.StartMove(); });
    if (!order || !services_.showMoveResults) {
        return;
    }
    services_.showMoveResults(std::move(*order));
    Run([this, &notedSession] { window_.FinishMove(notedSession); });
}

void MainWindowView::CopyFiles() {
    // The window shows the caption of the file being copied and the frames disabled,
    // at most ten times a second however small the files; its input waits until the
    // copy has ended.
    // A small window beside it shows the bytes, the file under way and Cancel, and
    // takes its own input.
    QElapsedTimer sinceShown;
    CopyProgressDialog progressWindow(this);
    Run([this, &sinceShown, &progressWindow] {
        window_.CopyUsedFiles(
            services_.fileSystem, [this, &sinceShown, &progressWindow](const CopyStatus& status) {
                const bool goOn = progressWindow.Show(status);
                if (sinceShown.isValid() && sinceShown.elapsed() < 100) {
                    return goOn;
                }
                sinceShown.start();
                Render();
                QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
                return goOn;
            });
    });
}

void MainWindowView::ConnectMenus() {
    MainWindowWidgets& w = widgets_;
    connect(w.auditAction, &QAction::triggered, this, [this] {
        ShowAuditDialog(*this, services_.fileSystem, window_.State().SESDir.path,
                        [this](const std::string& folder) {
                            OpenFromOutside(folder);
                            raise();
                            activateWindow();
                        });
    });
    connect(w.exitAction, &QAction::triggered, this, &QWidget::close);
    connect(w.centreAction, &QAction::triggered, this, &MainWindowView::CentreOnScreen);
    connect(w.aboutAction, &QAction::triggered, this, &MainWindowView::ShowAbout);
    connect(w.donateAction, &QAction::triggered, this,
            [this] { services_.shell.Open(services_.webAddress); });
    auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    escape->setContext(Qt::WindowShortcut);
    connect(escape, &QShortcut::activated, this, &QWidget::close);
}

// ---- Showing the state. ----

void MainWindowView::Render() {
    const MainWindowState& state = window_.State();
    setWindowTitle(Shown(state.windowTitle));
    RenderFiles();
    RenderUsed();
    RenderOthers();
    RenderMove();
    widgets_.infoLabel->setText(Shown(state.InfoLabel.caption));
    widgets_.infoLabel->setToolTip(widgets_.infoLabel->text());
    ApplyFocusRequest();
}

void MainWindowView::RenderFiles() {
    const MainWindowState& state = window_.State();
    MainWindowWidgets& w = widgets_;
    ShowFrame(*w.filesFrame,
              state.FilesFrame.caption.empty() ? Frame{"Files", true} : state.FilesFrame);

    const QSignalBlocker placesBlocker(w.places);
    if (w.places->count() != static_cast<int>(state.SESDrive.items.size())) {
        w.places->clear();
        for (std::size_t i = 0; i < state.SESDrive.items.size(); ++i) {
            w.places->addItem(Shown(state.SESDrive.items[i]), static_cast<int>(i));
        }
    }
    const auto& drives = state.SESDrive.items;
    const auto current = std::find(drives.begin(), drives.end(), state.SESDrive.drive);
    w.places->setCurrentIndex(current == drives.end() ? -1
                                                      : static_cast<int>(current - drives.begin()));

    if (w.folderPath->text() != Shown(state.SESDir.path) && !w.folderPath->hasFocus()) {
        w.folderPath->setText(Shown(state.SESDir.path));
    }
    if (shownFolder_ != state.SESDir.path || shownFolderCount_ != state.SESDir.items.size()) {
        const QSignalBlocker foldersBlocker(w.folders);
        w.folders->clear();
        const QIcon& folderIcon = FolderIcons().folder;
        if (QDir(QString::fromStdString(state.SESDir.path)).cdUp()) {
            auto* up = new QListWidgetItem(FolderIcons().parent, QStringLiteral(".."), w.folders);
            up->setData(Qt::UserRole, kParentFolder);
            up->setToolTip(QStringLiteral("The parent folder"));
        }
        for (std::size_t i = 0; i < state.SESDir.items.size(); ++i) {
            auto* item = new QListWidgetItem(folderIcon, Shown(state.SESDir.items[i]), w.folders);
            item->setData(Qt::UserRole, static_cast<int>(i));
        }
        shownFolder_ = state.SESDir.path;
        shownFolderCount_ = state.SESDir.items.size();
    }

    const QSignalBlocker tabsBlocker(w.kindTabs);
    const bool tabsAdded = w.kindTabs->count() < static_cast<int>(state.FileTypeTab.tabs.size());
    while (w.kindTabs->count() < static_cast<int>(state.FileTypeTab.tabs.size())) {
        w.kindTabs->addTab(QString());
    }
    for (int i = 0; i < static_cast<int>(state.FileTypeTab.tabs.size()); ++i) {
        const Tab& tab = state.FileTypeTab.tabs[static_cast<std::size_t>(i)];
        w.kindTabs->setTabText(i, Shown(tab.caption));
        w.kindTabs->setTabToolTip(i, Shown(tab.toolTip));
    }
    w.kindTabs->setCurrentIndex(state.FileTypeTab.selected);
    if (tabsAdded) {
        w.kindTabs->updateGeometry();  // a bar made before it was shown reports its new height
    }

    const QSignalBlocker sessionsBlocker(w.sessions);
    if (shownSessionRevision_ != state.SESFile.Revision()) {
        ShowItems(*w.sessions, state.SESFile, state.SESFile.ListCount(),
                  [](const FileListBox& list, int i) { return Shown(list.List(i)); });
        shownSessionRevision_ = state.SESFile.Revision();
    }
    w.sessions->setCurrentRow(state.SESFile.ListIndex());
}

const MainWindowView::FolderListIcons& MainWindowView::FolderIcons() {
    // The style reads its icons from their image files each time it is asked.
    if (!folderIcons_) {
        folderIcons_ = FolderListIcons{style()->standardIcon(QStyle::SP_DirIcon),
                                       style()->standardIcon(QStyle::SP_FileDialogToParent)};
    }
    return *folderIcons_;
}

void MainWindowView::changeEvent(QEvent* event) {
    if (event->type() == QEvent::StyleChange) {
        folderIcons_.reset();  // the next folder shown takes the new style's
    }
    QMainWindow::changeEvent(event);
}

void MainWindowView::RenderUsed() {
    const MainWindowState& state = window_.State();
    MainWindowWidgets& w = widgets_;
    ShowFrame(*w.usedFrame, state.UsedFrame);
    ShowCheckBox(*w.scanAll, state.ScanAll);
    ShowCheckBox(*w.ignoreFolders, state.IgnoreFoldersCheck);
    w.versionLabel->setText(Shown(state.SESVersionLabel.caption));
    ShowButton(*w.copyFiles, state.CopyFilesButton);
}

void MainWindowView::RenderOthers() {
    const MainWindowState& state = window_.State();
    MainWindowWidgets& w = widgets_;
    ShowFrame(*w.unusedFrame, state.UnusedFrame);
    ShowCheckBox(*w.subFolderCheck, state.SubFolderCheck);
    ShowTextBox(*w.subFolderName, state.SubFolderName);
    w.subFolderName->setEnabled(true);  // display only: read-only, still readable
    ShowButton(*w.subFolderButton, state.SubFolderButton);
    ShowFrame(*w.selectionsFrame, state.Frame1);
    for (std::size_t i = 0; i < w.selectButtons.size(); ++i) {
        ShowButton(*w.selectButtons[i], state.SelectButton[i]);
    }
    ShowFrame(*w.fileTypesFrame, state.Frame2);
    const QSignalBlocker comboBlocker(w.fileTypes);
    if (w.fileTypes->count() != state.FileTypesCombo.ListCount()) {
        w.fileTypes->clear();
        for (const std::string& item : state.FileTypesCombo.items) {
            w.fileTypes->addItem(Shown(item));
        }
    }
    w.fileTypes->setCurrentIndex(state.FileTypesCombo.listIndex);
    w.fileTypes->setEnabled(state.FileTypesCombo.enabled);
    ShowCheckBox(*w.keepPeaks, state.KeepPKCheck);
    ShowCheckBox(*w.keepOthers, state.ExcludedCheck);
    ShowCheckBox(*w.guard, state.GuardCheck);
    w.unlistedLabel->setText(Shown(state.UnlistedLabel.caption));
    w.unlistedLabel->setVisible(!state.UnlistedLabel.caption.empty());
    // The excluded entries' look follows the box and the list of patterns.
    if (shownExclusions_.first != state.ExcludedCheck.Checked() ||
        shownExclusions_.second != state.ExcludedSpecs) {
        shownExclusions_ = {state.ExcludedCheck.Checked(), state.ExcludedSpecs};
        otherModel_->SetKeptByExclusions(
            [this](const OtherEntry& entry) { return KeptByExclusions(window_.State(), entry); });
    }
}

void MainWindowView::RenderMove() {
    const MainWindowState& state = window_.State();
    MainWindowWidgets& w = widgets_;
    ShowFrame(*w.moveFrame, state.MoveFrame);
    ShowTextBox(*w.targetFolder, state.TargetFolderName);
    w.targetFolder->setEnabled(true);
    ShowButton(*w.folderButton, state.FolderButton);
    ShowCheckBox(*w.storeInSubFolder, state.StoreInSubFolderCheck);
    ShowButton(*w.moveButton, state.MoveButton);
    ShowButton(*w.closeButton, state.CloseButton);
}

void MainWindowView::ApplyFocusRequest() {
    std::string& request = window_.State().focusRequest;
    if (request == "UnusedFiles") {
        widgets_.otherList->setFocus();
    }
    request.clear();
}

// ---- Window commands of the view itself. ----

void MainWindowView::PlaceAt(WindowPosition position) {
    const QRect wanted(QPoint(position.left, position.top), size());
    for (const QScreen* screen : QGuiApplication::screens()) {
        if (screen->availableGeometry().intersects(wanted)) {
            move(wanted.topLeft());
            return;
        }
    }
    CentreOnScreen();  // stored off every screen there is now
}

void MainWindowView::CentreOnScreen() {
    const QScreen* screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
    if (screen == nullptr) {
        return;
    }
    const QRect area = screen->availableGeometry();
    const QRect frame = frameGeometry();
    move(area.left() + (area.width() - frame.width()) / 2,
         area.top() + (area.height() - frame.height()) / 2);
}

void MainWindowView::ShowAbout() {
    AboutDialog about(
        services_.aboutTexts(), windowIcon(),
        [this] { services_.shell.Open(services_.webAddress); }, this);
    about.exec();
}

bool MainWindowView::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonPress && watched == widgets_.sessions->viewport()) {
        rowCurrentAtPress_ = widgets_.sessions->currentRow();
    }
    if (event->type() == QEvent::FocusIn) {
        if (auto* edit = qobject_cast<QLineEdit*>(watched)) {
            SelectAllText(*edit);
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

void MainWindowView::closeEvent(QCloseEvent* event) {
    if (running_) {
        event->ignore();  // a scan is running; it ends within moments
        return;
    }
    if (!unloaded_) {
        unloaded_ = true;
        window_.Form_Unload();
        if (services_.unload) {
            services_.unload(WindowPosition{pos().x(), pos().y()});
        }
    }
    event->accept();
}

void MainWindowView::dragEnterEvent(QDragEnterEvent* event) {
    const QMimeData* dropped = event->mimeData();
    if (dropped->hasUrls() && !dropped->urls().isEmpty() && dropped->urls().first().isLocalFile()) {
        event->acceptProposedAction();
    }
}

void MainWindowView::dropEvent(QDropEvent* event) {
    const QList<QUrl> urls = event->mimeData()->urls();
    if (urls.isEmpty() || !urls.first().isLocalFile()) {
        return;
    }
    event->acceptProposedAction();
    const std::string path = QFile::encodeName(urls.first().toLocalFile()).toStdString();
    // The drop finishes first; the scan then runs with the window free to repaint.
    QTimer::singleShot(0, this, [this, path] { OpenFromOutside(path); });
}

}  // namespace orphanix

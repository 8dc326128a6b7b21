// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/MainWindowWidgets.h"

#include <QAction>
#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QListWidget>
#include <QMainWindow>
#include <QMenuBar>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QSplitter>
#include <QStatusBar>
#include <QStyle>
#include <QTabBar>
#include <QToolButton>
#include <QVBoxLayout>

#include "gui/FlowLayout.h"

namespace orphanix {

void DropDownComboBox::showPopup() {
    emit aboutToDropDown();
    QComboBox::showPopup();
}

namespace {

QToolButton* FolderToolButton(QWidget* parent, const QString& toolTip) {
    auto* button = new QToolButton(parent);
    button->setIcon(QIcon::fromTheme(QStringLiteral("folder-open"),
                                     parent->style()->standardIcon(QStyle::SP_DirOpenIcon)));
    button->setToolTip(toolTip);
    button->setAccessibleName(toolTip);
    return button;
}

// A list of 100,000 rows: one row height for all, no per-item widgets. A million
// rows are laid out in batches between turns of the event loop, each a few
// milliseconds' work (the first comes with the first paint). The scroll bar
// counts pixels: counted in rows it would copy every row laid out so far at
// each batch.
QListView* MediaList(QWidget* parent) {
    auto* list = new QListView(parent);
    list->setUniformItemSizes(true);
    list->setLayoutMode(QListView::Batched);
    list->setBatchSize(8'192);
    list->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    list->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    list->setMouseTracking(true);
    // A row's icon (a missing file's warning) as small as a row is high.
    const int icon = list->style()->pixelMetric(QStyle::PM_SmallIconSize, nullptr, list);
    list->setIconSize(QSize(icon, icon));
    // The lists give up their height first in a small window, down to two rows.
    const int row = list->fontMetrics().height() + 4;
    list->setMinimumHeight(2 * row + 2 * list->frameWidth());
    return list;
}

void BuildFilesSide(MainWindowWidgets& w, QWidget* parent) {
    w.filesFrame = new QGroupBox(QStringLiteral("Files"), parent);
    auto* layout = new QVBoxLayout(w.filesFrame);
    w.places = new QComboBox(w.filesFrame);
    w.places->setToolTip(QStringLiteral("Places and drives"));
    w.places->setAccessibleName(QStringLiteral("Places"));
    w.folderPath = new QLineEdit(w.filesFrame);
    w.folderPath->setToolTip(QStringLiteral("The current folder: type a folder and press Enter"));
    w.folderPath->setAccessibleName(QStringLiteral("Folder"));
    w.folders = new QListWidget(w.filesFrame);
    w.folders->setAccessibleName(QStringLiteral("Folders"));
    w.kindTabs = new QTabBar(w.filesFrame);
    w.kindTabs->setExpanding(false);
    w.kindTabs->setDrawBase(false);
    w.kindTabs->setUsesScrollButtons(false);  // the five kinds always in sight
    w.kindTabs->setFocusPolicy(Qt::StrongFocus);
    w.sessions = new QListWidget(w.filesFrame);
    w.sessions->setAccessibleName(QStringLiteral("Session files"));
    layout->addWidget(w.places);
    layout->addWidget(w.folderPath);
    layout->addWidget(w.folders, 2);
    layout->addWidget(w.kindTabs);
    layout->addWidget(w.sessions, 3);
}

void BuildUsedFrame(MainWindowWidgets& w, QWidget* parent) {
    w.usedFrame = new QGroupBox(parent);
    auto* layout = new QVBoxLayout(w.usedFrame);
    w.usedList = MediaList(w.usedFrame);
    w.usedList->setAccessibleName(QStringLiteral("Media files used"));
    // The options and the copy button wrap onto more rows in a narrow window.
    auto* row = new FlowLayout;
    w.scanAll = new QCheckBox(w.usedFrame);
    w.ignoreFolders = new QCheckBox(w.usedFrame);
    w.versionLabel = new QLabel(w.usedFrame);
    w.versionLabel->setTextInteractionFlags(Qt::TextSelectableByMouse);
    w.copyFiles = new QPushButton(w.usedFrame);
    row->addWidget(w.scanAll);
    row->addWidget(w.ignoreFolders);
    row->addWidget(w.versionLabel);
    row->addWidget(w.copyFiles);
    layout->addWidget(w.usedList, 1);
    layout->addLayout(row);
}

void BuildUnusedFrame(MainWindowWidgets& w, QWidget* parent) {
    w.unusedFrame = new QGroupBox(parent);
    auto* layout = new QVBoxLayout(w.unusedFrame);
    auto* subFolderRow = new QHBoxLayout;
    w.subFolderCheck = new QCheckBox(w.unusedFrame);
    w.subFolderName = new QLineEdit(w.unusedFrame);
    w.subFolderName->setReadOnly(true);
    w.subFolderName->setAccessibleName(QStringLiteral("Sub-folder"));
    w.subFolderButton = FolderToolButton(w.unusedFrame, QStringLiteral("Select Folder"));
    subFolderRow->addWidget(w.subFolderCheck);
    subFolderRow->addWidget(w.subFolderName, 1);
    subFolderRow->addWidget(w.subFolderButton);
    w.otherList = MediaList(w.unusedFrame);
    w.otherList->setAccessibleName(QStringLiteral("Files to be moved"));

    auto* filterRow = new FlowLayout;
    w.selectionsFrame = new QGroupBox(QStringLiteral("Selections"), w.unusedFrame);
    auto* selections = new QHBoxLayout(w.selectionsFrame);
    // Select All, Select None, Invert: the order a user reads them in.
    for (QPushButton*& button : w.selectButtons) {
        button = new QPushButton(w.selectionsFrame);
        selections->addWidget(button);
    }
    w.fileTypesFrame = new QGroupBox(QStringLiteral("File Types"), w.unusedFrame);
    // The media type and the keep options; there is room for more options, which
    // wrap as the frame narrows.
    auto* fileTypes = new FlowLayout(w.fileTypesFrame);
    fileTypes->setContentsMargins(9, 9, 9, 9);
    w.fileTypes = new DropDownComboBox(w.fileTypesFrame);
    w.fileTypes->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    w.fileTypes->setMinimumContentsLength(20);
    w.fileTypes->setAccessibleName(QStringLiteral("File Types"));
    w.keepPeaks = new QCheckBox(w.fileTypesFrame);
    w.keepOthers = new QCheckBox(w.fileTypesFrame);
    fileTypes->addWidget(w.fileTypes);
    fileTypes->addWidget(w.keepPeaks);
    fileTypes->addWidget(w.keepOthers);
    w.guard = new QCheckBox(w.fileTypesFrame);
    fileTypes->addWidget(w.guard);
    filterRow->addWidget(w.selectionsFrame);
    filterRow->addWidget(w.fileTypesFrame);

    w.unlistedLabel = new QLabel(w.unusedFrame);
    w.unlistedLabel->setWordWrap(true);
    w.unlistedLabel->setTextInteractionFlags(Qt::TextSelectableByMouse);
    w.unlistedLabel->hide();

    layout->addLayout(subFolderRow);
    layout->addWidget(w.otherList, 1);
    layout->addWidget(w.unlistedLabel);
    layout->addLayout(filterRow);
}

void BuildMoveFrame(MainWindowWidgets& w, QWidget* parent) {
    w.moveFrame = new QGroupBox(parent);
    // The target with its button, the option and the two buttons on one row that
    // wraps in a narrow window: the buttons stay in sight.
    auto* layout = new FlowLayout(w.moveFrame);
    layout->setContentsMargins(9, 9, 9, 9);
    auto* target = new QWidget(w.moveFrame);
    target->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    auto* targetRow = new QHBoxLayout(target);
    targetRow->setContentsMargins(0, 0, 0, 0);
    w.targetFolder = new QLineEdit(target);
    w.targetFolder->setReadOnly(true);
    w.targetFolder->setAccessibleName(QStringLiteral("Target folder"));
    w.targetFolder->setMinimumWidth(w.targetFolder->fontMetrics().averageCharWidth() * 24);
    w.folderButton = FolderToolButton(target, QStringLiteral("Browse"));
    w.storeInSubFolder = new QCheckBox(w.moveFrame);
    w.moveButton = new QPushButton(w.moveFrame);
    w.closeButton = new QPushButton(w.moveFrame);
    targetRow->addWidget(w.targetFolder, 1);
    targetRow->addWidget(w.folderButton);
    layout->addWidget(target);
    layout->addWidget(w.storeInSubFolder);
    layout->addWidget(w.moveButton);
    layout->addWidget(w.closeButton);
}

// The window's column of frames above the move frame. The scroll area around it
// sizes it from its minimum, never from a height for its width (which would be the
// lists' full height), so the lists shrink before the window needs to scroll.
class WindowColumn final : public QVBoxLayout {
  public:
    using QVBoxLayout::QVBoxLayout;
    bool hasHeightForWidth() const override { return false; }
};

// A frame whose caption is a long text (a session's name and counts) may be
// narrower than its caption: the caption is cut, the controls stay.
void LetCaptionBeCut(QGroupBox* frame) {
    frame->setMinimumWidth(frame->fontMetrics().averageCharWidth() * 30);
}

void BuildMenus(MainWindowWidgets& w, QMainWindow& window) {
    QMenu* file = window.menuBar()->addMenu(QStringLiteral("&File"));
    w.auditAction = file->addAction(QStringLiteral("&Audit a Folder Tree..."));
    file->addSeparator();
    w.exitAction = file->addAction(QIcon::fromTheme(QStringLiteral("application-exit")),
                                   QStringLiteral("E&xit"));
    w.exitAction->setShortcut(QKeySequence::Quit);
    QMenu* windowMenu = window.menuBar()->addMenu(QStringLiteral("&Window"));
    w.centreAction = windowMenu->addAction(QStringLiteral("&Centre"));
    QMenu* help = window.menuBar()->addMenu(QStringLiteral("&Help"));
    w.aboutAction =
        help->addAction(QIcon::fromTheme(QStringLiteral("help-about")), QStringLiteral("&About"));
    w.donateAction = help->addAction(QStringLiteral("&Donate"));
}

}  // namespace

MainWindowWidgets BuildMainWindowWidgets(QMainWindow& window) {
    MainWindowWidgets w;
    // The move frame stays at the window's foot; above it, below the lists' and
    // rows' own minimum, the frames scroll, so that every control stays reachable
    // on a small screen or at a large scale.
    auto* central = new QWidget(&window);
    auto* column = new QVBoxLayout(central);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto* scroller = new QScrollArea(central);
    scroller->setWidgetResizable(true);
    scroller->setFrameShape(QFrame::NoFrame);
    auto* content = new QWidget(scroller);
    auto* layout = new WindowColumn(content);

    w.sideSplitter = new QSplitter(Qt::Horizontal, content);
    BuildFilesSide(w, w.sideSplitter);
    w.listSplitter = new QSplitter(Qt::Vertical, w.sideSplitter);
    BuildUsedFrame(w, w.listSplitter);
    BuildUnusedFrame(w, w.listSplitter);
    w.sideSplitter->addWidget(w.filesFrame);
    w.sideSplitter->addWidget(w.listSplitter);
    w.sideSplitter->setStretchFactor(0, 0);
    w.sideSplitter->setStretchFactor(1, 1);
    w.sideSplitter->setSizes({280, 680});
    w.sideSplitter->setChildrenCollapsible(false);
    // The used files keep about four rows (or what the user drags them to); the
    // room above that goes to the files to be moved, the longer list, and a small
    // window takes it from both lists before anything else.
    const int row = w.usedList->fontMetrics().height() + 4;
    w.listSplitter->setStretchFactor(0, 0);
    w.listSplitter->setStretchFactor(1, 1);
    w.listSplitter->setSizes({4 * row + w.usedFrame->minimumSizeHint().height(), 1});
    w.listSplitter->setChildrenCollapsible(false);
    LetCaptionBeCut(w.usedFrame);
    LetCaptionBeCut(w.unusedFrame);

    BuildMoveFrame(w, central);
    layout->addWidget(w.sideSplitter, 1);
    // The move frame below has its own margin.
    layout->setContentsMargins(layout->contentsMargins() - QMargins(0, 0, 0, 4));
    scroller->setWidget(content);
    column->addWidget(scroller, 1);
    auto* foot = new QVBoxLayout;
    foot->setContentsMargins(9, 0, 9, 9);
    foot->addWidget(w.moveFrame);
    column->addLayout(foot);
    window.setCentralWidget(central);
    w.scroller = scroller;

    w.infoLabel = new QLabel(&window);
    w.infoLabel->setTextInteractionFlags(Qt::TextSelectableByMouse);
    // A narrow window cuts the line rather than growing for it.
    w.infoLabel->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    window.statusBar()->addWidget(w.infoLabel, 1);
    w.busyBar = new QProgressBar(&window);
    w.busyBar->setRange(0, 0);  // no end known: it only says that work goes on
    w.busyBar->setMaximumWidth(160);
    w.busyBar->setTextVisible(false);
    w.busyBar->hide();
    window.statusBar()->addPermanentWidget(w.busyBar);
    window.statusBar()->setSizeGripEnabled(true);
    BuildMenus(w, window);
    return w;
}

}  // namespace orphanix

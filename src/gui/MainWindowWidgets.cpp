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
#include <QSplitter>
#include <QStatusBar>
#include <QStyle>
#include <QTabBar>
#include <QToolButton>
#include <QVBoxLayout>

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
// rows are laid out in batches between turns of the event loop.
QListView* MediaList(QWidget* parent) {
    auto* list = new QListView(parent);
    list->setUniformItemSizes(true);
    list->setLayoutMode(QListView::Batched);
    list->setBatchSize(32'768);
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    list->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    list->setMouseTracking(true);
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
    auto* row = new QHBoxLayout;
    w.scanAll = new QCheckBox(w.usedFrame);
    w.ignoreFolders = new QCheckBox(w.usedFrame);
    w.versionLabel = new QLabel(w.usedFrame);
    w.versionLabel->setTextInteractionFlags(Qt::TextSelectableByMouse);
    w.copyFiles = new QPushButton(w.usedFrame);
    row->addWidget(w.scanAll);
    row->addWidget(w.ignoreFolders);
    row->addStretch(1);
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

    auto* filterRow = new QHBoxLayout;
    w.selectionsFrame = new QGroupBox(QStringLiteral("Selections"), w.unusedFrame);
    auto* selections = new QHBoxLayout(w.selectionsFrame);
    // Select All, Select None, Invert: the order a user reads them in.
    for (QPushButton*& button : w.selectButtons) {
        button = new QPushButton(w.selectionsFrame);
        selections->addWidget(button);
    }
    w.fileTypesFrame = new QGroupBox(QStringLiteral("File Types"), w.unusedFrame);
    auto* fileTypes = new QGridLayout(w.fileTypesFrame);
    w.fileTypes = new DropDownComboBox(w.fileTypesFrame);
    w.fileTypes->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    w.fileTypes->setMinimumContentsLength(24);
    w.fileTypes->setAccessibleName(QStringLiteral("File Types"));
    w.keepPeaks = new QCheckBox(w.fileTypesFrame);
    w.keepOthers = new QCheckBox(w.fileTypesFrame);
    fileTypes->addWidget(w.fileTypes, 0, 0, 1, 2);
    fileTypes->addWidget(w.keepPeaks, 1, 0);
    fileTypes->addWidget(w.keepOthers, 1, 1);
    w.guard = new QCheckBox(w.fileTypesFrame);
    fileTypes->addWidget(w.guard, 2, 0, 1, 2);
    filterRow->addWidget(w.selectionsFrame);
    filterRow->addWidget(w.fileTypesFrame, 1);

    layout->addLayout(subFolderRow);
    layout->addWidget(w.otherList, 1);
    layout->addLayout(filterRow);
}

void BuildMoveFrame(MainWindowWidgets& w, QWidget* parent) {
    w.moveFrame = new QGroupBox(parent);
    auto* layout = new QHBoxLayout(w.moveFrame);
    w.targetFolder = new QLineEdit(w.moveFrame);
    w.targetFolder->setReadOnly(true);
    w.targetFolder->setAccessibleName(QStringLiteral("Target folder"));
    w.folderButton = FolderToolButton(w.moveFrame, QStringLiteral("Browse"));
    w.storeInSubFolder = new QCheckBox(w.moveFrame);
    w.moveButton = new QPushButton(w.moveFrame);
    w.closeButton = new QPushButton(w.moveFrame);
    layout->addWidget(w.targetFolder, 1);
    layout->addWidget(w.folderButton);
    layout->addWidget(w.storeInSubFolder);
    layout->addSpacing(12);
    layout->addWidget(w.moveButton);
    layout->addWidget(w.closeButton);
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
    w.aboutAction = help->addAction(QIcon::fromTheme(QStringLiteral("help-about")),
                                    QStringLiteral("&About"));
    w.donateAction = help->addAction(QStringLiteral("&Donate"));
}

}  // namespace

MainWindowWidgets BuildMainWindowWidgets(QMainWindow& window) {
    MainWindowWidgets w;
    auto* central = new QWidget(&window);
    auto* layout = new QVBoxLayout(central);

    w.sideSplitter = new QSplitter(Qt::Horizontal, central);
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
    w.listSplitter->setStretchFactor(0, 2);
    w.listSplitter->setStretchFactor(1, 3);
    w.listSplitter->setChildrenCollapsible(false);

    BuildMoveFrame(w, central);
    layout->addWidget(w.sideSplitter, 1);
    layout->addWidget(w.moveFrame);
    window.setCentralWidget(central);

    w.infoLabel = new QLabel(&window);
    w.infoLabel->setTextInteractionFlags(Qt::TextSelectableByMouse);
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

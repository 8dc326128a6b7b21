// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QComboBox>
#include <array>

class QAction;
class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListView;
class QListWidget;
class QMainWindow;
class QProgressBar;
class QPushButton;
class QScrollArea;
class QSplitter;
class QTabBar;
class QToolButton;

namespace orphanix {

// A combo box that says when its list is about to drop down, so that the list can
// be widened to its longest item first.
class DropDownComboBox final : public QComboBox {
    Q_OBJECT

  public:
    using QComboBox::QComboBox;
    void showPopup() override;

  signals:
    void aboutToDropDown();
};

// The widgets of the main window, laid out: the folder side on the left, the two
// lists on the right, the move row below, the status line at the bottom.
struct MainWindowWidgets {
    // What scrolls in a window too small for it: all but the move row.
    QScrollArea* scroller = nullptr;

    // Files.
    QGroupBox* filesFrame = nullptr;
    QComboBox* places = nullptr;  // SESDrive
    QLineEdit* folderPath = nullptr;
    QListWidget* folders = nullptr;   // SESDir
    QTabBar* kindTabs = nullptr;      // FileTypeTab
    QListWidget* sessions = nullptr;  // SESFile

    // Used media.
    QGroupBox* usedFrame = nullptr;
    QListView* usedList = nullptr;
    QCheckBox* scanAll = nullptr;
    QCheckBox* ignoreFolders = nullptr;
    QLabel* versionLabel = nullptr;
    QPushButton* copyFiles = nullptr;

    // Other files.
    QGroupBox* unusedFrame = nullptr;
    QCheckBox* subFolderCheck = nullptr;
    QLineEdit* subFolderName = nullptr;
    QToolButton* subFolderButton = nullptr;
    QListView* otherList = nullptr;
    QLabel* unlistedLabel = nullptr;  // the added folder's files not listed
    QGroupBox* selectionsFrame = nullptr;
    std::array<QPushButton*, 3> selectButtons{};  // all, none, invert
    QGroupBox* fileTypesFrame = nullptr;
    DropDownComboBox* fileTypes = nullptr;
    QCheckBox* keepPeaks = nullptr;
    QCheckBox* keepOthers = nullptr;
    QCheckBox* guard = nullptr;  // "Keep the files of the folder's other sessions"

    // Move.
    QGroupBox* moveFrame = nullptr;
    QLineEdit* targetFolder = nullptr;
    QToolButton* folderButton = nullptr;
    QCheckBox* storeInSubFolder = nullptr;
    QPushButton* moveButton = nullptr;
    QPushButton* closeButton = nullptr;

    QLabel* infoLabel = nullptr;
    QProgressBar* busyBar = nullptr;  // shown while a long command runs
    QSplitter* sideSplitter = nullptr;
    QSplitter* listSplitter = nullptr;

    // Menus.
    QAction* auditAction = nullptr;
    QAction* exitAction = nullptr;
    QAction* centreAction = nullptr;
    QAction* aboutAction = nullptr;
    QAction* donateAction = nullptr;
};

// Creates the widgets inside `window` in the order the Tab key visits them.
MainWindowWidgets BuildMainWindowWidgets(QMainWindow& window);

}  // namespace orphanix

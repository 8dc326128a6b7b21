// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QIcon>
#include <QMainWindow>
#include <QString>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "fileops/MoveOrder.h"
#include "gui/MainWindowWidgets.h"
#include "settings/StartSettings.h"
#include "shell/AboutBox.h"

namespace orphanix {

class FileSystem;
class MainWindow;
class OtherFilesModel;
class Shell;
class UsedFilesModel;

// The program's icon: the installed theme's, else the one built in.
QIcon ApplicationIcon();

// What the view needs beyond the window's state and commands.
struct MainWindowViewServices {
    Shell& shell;
    // The file system that the copy of the used files writes to.
    FileSystem& fileSystem;
    // The About box's texts, made when the box opens (the year is that day's).
    std::function<AboutTexts()> aboutTexts;
    std::string webAddress;
    // The window's unload: called once when the window closes, with its position.
    std::function<void(WindowPosition)> unload;
    // Runs a confirmed move in the results window; returns once it has closed.
    std::function<void(MoveOrder)> showMoveResults;
};

// The Qt face of the main window: it shows the state of MainWindow after every
// command and turns every user event into one of its commands. It holds no state
// of its own beyond what Qt needs to show that state.
class MainWindowView final : public QMainWindow {
    Q_OBJECT

  public:
    MainWindowView(MainWindow& window, MainWindowViewServices services);
    ~MainWindowView() override;

    // Shows what the state holds now (after a command run from outside).
    void Render();
    // Runs one command of the window, then shows the state. Input to this window
    // waits while it runs; a command that is asked for during another is dropped.
    void Run(const std::function<void()>& command);
    bool Running() const { return running_; }
    // Opens a folder or a session file given from outside (its bytes as the system
    // gives them; a relative path is taken from the start folder); tells the user
    // when the path is neither.
    void OpenFromOutside(const std::string& path);
    // The window's start, once it is on screen: lists the folder it starts in
    // (busy meanwhile, its input waiting), then opens `path` as OpenFromOutside
    // does when one is given; a folder that both name is listed once.
    void OpenAtStart(const std::string& path);
    // The places, positions and splitter sizes the window starts with.
    void PlaceAt(WindowPosition position);
    const MainWindowWidgets& Widgets() const { return widgets_; }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void changeEvent(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

  private:
    void ConnectFiles();
    void ConnectLists();
    void ConnectOptions();
    void ConnectMove();
    void ConnectMenus();
    struct FolderListIcons {
        QIcon folder;
        QIcon parent;
    };
    // The folder list's icons, made once for the style.
    const FolderListIcons& FolderIcons();
    void RenderFiles();
    void RenderUsed();
    void RenderOthers();
    void RenderMove();
    void ApplyFocusRequest();
    void CentreOnScreen();
    // Opens `path` (as OpenFromOutside); false when it is neither a folder nor a
    // session file.
    bool OpenPath(const std::string& path);
    void ShowNotOpened(const std::string& path);
    void ShowAbout();
    // The move button: confirmed, the move runs in the results window, and the
    // session that was selected is scanned again once that window has closed.
    void MoveFiles();
    // The copy button, with the window's caption showing the progress.
    void CopyFiles();

    MainWindow& window_;
    MainWindowViewServices services_;
    MainWindowWidgets widgets_;
    std::unique_ptr<UsedFilesModel> usedModel_;
    std::unique_ptr<OtherFilesModel> otherModel_;
    std::optional<FolderListIcons> folderIcons_;
    bool running_ = false;
    bool unloaded_ = false;
    // What the session and folder lists show, to fill them only when it changed.
    std::uint64_t shownSessionRevision_ = ~std::uint64_t{0};
    std::string shownFolder_;
    std::size_t shownFolderCount_ = ~std::size_t{0};
    // The session row that was current when the mouse was pressed on the list.
    int rowCurrentAtPress_ = -1;
    // The exclusion box and patterns that the other files' look was last given.
    std::pair<bool, std::vector<std::string>> shownExclusions_;
};

}  // namespace orphanix

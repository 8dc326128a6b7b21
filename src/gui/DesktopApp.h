// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <memory>
#include <string>

#include "settings/StartSettings.h"
#include "shell/OverwritePrompt.h"

namespace orphanix {

class Clipboard;
class Clock;
class Dialogs;
class FileSystem;
class FolderPicker;
class MainWindow;
class MainWindowView;
struct MoveOrder;
class SettingsStore;
class Shell;
class Yield;

// The outside world the program runs in; every member outlives the DesktopApp.
struct DesktopAppServices {
    // The file system that the scans read and the move and the copy change.
    FileSystem& fileSystem;
    Dialogs& dialogs;
    Shell& shell;
    Yield& yield;
    FolderPicker& folderPicker;
    Clock& clock;
    Clipboard& clipboard;
    SettingsStore& settings;
    // The folder the program was started in: where stored folders that are gone fall
    // back to.
    std::string startFolder;
    std::string webAddress;
};

// The program put together: the main window's state and commands, loaded from the
// stored settings, and its Qt view, which saves them again when it closes.
class DesktopApp {
  public:
    explicit DesktopApp(DesktopAppServices services);
    ~DesktopApp();
    DesktopApp(const DesktopApp&) = delete;
    DesktopApp& operator=(const DesktopApp&) = delete;

    MainWindow& Window() { return *window_; }
    MainWindowView& View() { return *view_; }
    const StoredSettings& Loaded() const { return loaded_; }

    // The program ends next, its settings saved: the window goes, while Qt still
    // runs, and the window's lists and listings (a million entries, in memory only)
    // are left to the system, which takes the process's memory back at once where
    // freeing them entry by entry would keep the program running for a good part of
    // a second after its window has gone. Nothing else is left undone: no file, no
    // thread and no outside resource belongs to them.
    void EndKeepingListsToExit();

    // The answer the overwrite prompt gave last, kept for the whole program.
    OverwriteAnswer LastOverwriteAnswer() const { return overwriteAnswer_; }

  private:
    void Unload(WindowPosition position);
    void ShowExclusionEditor();
    void ShowMoveResults(MoveOrder order);
    void AddRestoreMenuItem();
    // File > "Restore Moved Files...": the last manifest of the target folder first.
    void ShowRestoreMovedFiles();

    DesktopAppServices services_;
    StoredSettings loaded_;
    std::unique_ptr<MainWindow> window_;
    std::unique_ptr<MainWindowView> view_;
    OverwriteAnswer overwriteAnswer_ = OverwriteAnswer::Yes;
    PromptAsker overwriteAsker_;
};

}  // namespace orphanix

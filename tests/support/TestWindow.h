// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QLocale>
#include <string>
#include <vector>

#include "catalogue/IgnoreRule.h"
#include "fakes/FakeFolderPicker.h"
#include "fakes/FakeShell.h"
#include "fakes/ScriptedDialogs.h"
#include "platform/StdFileSystem.h"
#include "platform/Yield.h"
#include "readers/SessionKind.h"
#include "shell/MainWindow.h"

namespace orphanix::test {

// Yields counted, so a test can see that a long handler gave the window a turn.
class CountingYield final : public Yield {
  public:
    void ToMessageLoop() override { ++count; }
    int count = 0;
};

class TestWindow;

// One pass of the other-files collection over the window's lists, as the core
// runs it for the request the controls stand for; what it finds is appended to
// the window's list.
class WindowCatalogue {
  public:
    explicit WindowCatalogue(TestWindow& window) : window_(window) {}

    void FillUnused(const std::string& mpath, const std::string& sFolder, const std::string& extn,
                    const IgnoreRule& ignore);
    // The list emptied and filled for the selected kind.
    void UpdateUnusedFileSpec();

  private:
    TestWindow& window_;
};

// The main window over the real file system, with scripted boxes, a fake shell
// and folder picker, and an English locale for the size line. Loaded with the
// given settings, pointed at `folder`; started in `startFolder` (empty: `folder`).
class TestWindow {
  public:
    explicit TestWindow(const std::string& folder, StartSettings settings = {},
                        const std::string& startFolder = {});

    MainWindowState& State() { return window.State(); }
    WindowCatalogue Catalogue() { return WindowCatalogue(*this); }

    // Selects the kind's tab and runs its click (as the user clicking the tab).
    void SelectKind(SessionKind kind);
    // Makes `fileName` the current session file and scans it; fails the test when
    // the session list does not hold it.
    void Click(const std::string& fileName);
    // The check boxes' commands.
    void CheckScanAll(bool checked = true);
    void CheckTrimFolders(bool checked = true);
    void CheckKeepPeaks(bool checked = true);
    void CheckSubFolder(bool checked = true);
    void ChooseMediaType(int index);

    std::vector<std::string> UsedTexts();
    std::vector<bool> UsedChecks();
    std::vector<std::string> UnusedTexts();
    std::vector<bool> UnusedChecks();
    // The index of the other-files entry with this text; fails the test when none.
    int UnusedIndex(const std::string& text);

    StdFileSystem fileSystem;
    ScriptedDialogs dialogs;
    FakeShell shell;
    CountingYield yield;
    FakeFolderPicker picker;
    int exclusionEditorShown = 0;
    MainWindow window;
};

}  // namespace orphanix::test

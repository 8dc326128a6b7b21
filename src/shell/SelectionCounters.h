// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QLocale>
#include <functional>
#include <string>

#include "platform/Dialogs.h"
#include "platform/Shell.h"
#include "platform/Yield.h"
#include "shell/MainWindowState.h"
#include "shell/ScanView.h"

namespace orphanix {

// What the selection handlers call outside the catalogue.
struct SelectionHooks {
    std::function<void()> rescan;               // the session list's click
    std::function<void()> showExclusionEditor;  // modal
};

// Selection of the other files, the counters of both frames, the size line, and
// the option boxes that rebuild the lists.
class SelectionCounters {
  public:
    SelectionCounters(MainWindowState& state, Dialogs& dialogs, Shell& shell, Yield& yield,
                      ScanView& scan, SelectionHooks hooks, QLocale locale = QLocale::system())
        : state_(state),
          dialogs_(dialogs),
          shell_(shell),
          yield_(yield),
          scan_(scan),
          hooks_(std::move(hooks)),
          locale_(std::move(locale)) {}

    void UpdateSelCounter();
    // The size line, from the sizes the list read when it was filled.
    void UpdateSizes();

    // 0 select all, 1 select none, 2 invert; any other index changes nothing.
    void SelectButton_Click(int index);

    void UnusedFiles_Click();
    // The user set an entry's check box.
    void UnusedFiles_ItemCheck(int index, bool selected);
    void UnusedFiles_DblClick();

    void KeepPKCheck_Click();
    void IgnoreFoldersCheck_Click();
    void ExcludedCheck_Click();

  private:
    MainWindowState& state_;
    Dialogs& dialogs_;
    Shell& shell_;
    Yield& yield_;
    ScanView& scan_;
    SelectionHooks hooks_;
    QLocale locale_;
};

}  // namespace orphanix

#pragma once

#include <QLocale>
#include <functional>
#include <string>

#include "catalogue/UnusedCatalogue.h"
#include "common/MainWindowState.h"
#include "platform/Dialogs.h"
#include "platform/FileSystem.h"
#include "platform/Shell.h"
#include "platform/Yield.h"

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
    SelectionCounters(MainWindowState& state, const FileSystem& fileSystem, Dialogs& dialogs,
                      Shell& shell, Yield& yield, UnusedCatalogue& catalogue, SelectionHooks hooks,
                      QLocale locale = QLocale::system())
        : state_(state),
          fileSystem_(fileSystem),
          dialogs_(dialogs),
          shell_(shell),
          yield_(yield),
          catalogue_(catalogue),
          hooks_(std::move(hooks)),
          locale_(std::move(locale)) {}

    void UpdateSelCounter();
    void UpdateSizes();

    // 0 select all, 1 select none, 2 invert; any other index changes nothing.
    void SelectButton_Click(int index);

    void UnusedFiles_Click();
    // The user toggled an entry's check box (the list has changed it already).
    void UnusedFiles_ItemCheck(int index);
    void UnusedFiles_DblClick();
    void UnusedFiles_MouseMove(bool buttonPressed, int itemIndex);

    void KeepPKCheck_Click();
    void IgnoreFoldersCheck_Click();
    void ExcludedCheck_Click();

    // The file an other-files entry names: a full path as it stands, anything
    // else below the session folder.
    std::string FullPathOf(const std::string& entry) const;

  private:
    std::string UsedFrameCaptionText() const;
    std::string UnusedFrameCaptionText() const;

    MainWindowState& state_;
    const FileSystem& fileSystem_;
    Dialogs& dialogs_;
    Shell& shell_;
    Yield& yield_;
    UnusedCatalogue& catalogue_;
    SelectionHooks hooks_;
    QLocale locale_;
};

}  // namespace orphanix

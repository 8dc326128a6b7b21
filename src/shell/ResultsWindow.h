// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QLocale>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "fileops/MoveManifest.h"
#include "fileops/MoveOrder.h"
#include "fileops/MoveRun.h"
#include "fileops/OverwriteAsker.h"
#include "platform/Clipboard.h"
#include "platform/Clock.h"
#include "platform/Dialogs.h"
#include "platform/FileSystem.h"
#include "platform/Shell.h"
#include "platform/Yield.h"

namespace orphanix {

// The outside world as the results window uses it; every member outlives the window.
struct ResultsWindowServices {
    FileSystem& fileSystem;
    Shell& shell;
    Dialogs& dialogs;
    Clock& clock;
    Clipboard& clipboard;
    Yield& yield;
    OverwriteAsker& overwrite;
    QLocale locale = QLocale::system();
};

// The results window without a screen: it runs the move when it is first
// activated, shows the log written from the run's records as they come, keeps its
// buttons (copy, explore and close) disabled until the run has ended, and shows
// the busy pointer while the run works (the normal one while a question is asked).
class ResultsWindow {
  public:
    // Called after each checked entry and once the run has ended, so a view can
    // repaint the log and show the progress.
    using Observer = std::function<void(const ResultsWindow&)>;

    ResultsWindow(MoveOrder order, ResultsWindowServices services);
    ResultsWindow(const ResultsWindow&) = delete;
    ResultsWindow& operator=(const ResultsWindow&) = delete;

    void SetObserver(Observer observer) { observer_ = std::move(observer); }

    // The window's load: an empty log, no run started.
    void Form_Load();
    // Its activation: the first one runs the move, later ones start nothing.
    void Form_Activate();
    void CopyButton_Click();
    void ExploreButton_Click();

    // The text box, CR LF line breaks: the run's log so far.
    const std::string& Log() const;
    bool RunStarted() const { return run_->Results().started; }
    bool ButtonsEnabled() const { return run_->Results().ended; }
    std::int64_t FilesMoved() const { return run_->Results().filesMoved; }
    std::int64_t BytesMoved() const { return run_->Results().bytesMoved; }
    int EntriesChecked() const { return run_->Results().entriesChecked; }
    int EntriesDone() const { return run_->Results().entriesDone; }

    // What the run did, entry by entry.
    const MoveResults& Results() const { return run_->Results(); }
    const MoveOrder& Order() const { return run_->Order(); }
    // The run's manifest, which an undo restores from; empty while none was written.
    const std::string& ManifestPath() const { return run_->Results().manifestPath; }
    const ResultsWindowServices& Services() const { return services_; }

  private:
    // Asks with the normal pointer, and goes back to the busy one after.
    class PointerAsker final : public OverwriteAsker {
      public:
        PointerAsker(OverwriteAsker& asker, Dialogs& dialogs) : asker_(asker), dialogs_(dialogs) {}
        OverwriteAnswer Ask(const std::string& message) override;

      private:
        OverwriteAsker& asker_;
        Dialogs& dialogs_;
    };

    void NewRun(MoveOrder order);
    void EntryDone(const MoveResults& results);

    ResultsWindowServices services_;
    PointerAsker asker_;
    std::unique_ptr<MoveManifest> manifest_;
    std::unique_ptr<MoveRun> run_;
    Observer observer_;
    // The log as written so far: it grows by the records added since it was last
    // read, so a long run writes each line once.
    mutable std::string log_;
    mutable std::size_t recordsLogged_ = 0;
    mutable bool opened_ = false;
    mutable bool closed_ = false;
};

}  // namespace orphanix

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QLocale>
#include <chrono>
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
// activated, shows the log written from the run's records as they come and the
// progress in bytes, keeps its buttons (copy, explore and close) disabled until the
// run has ended while its Cancel button stops the run after the entry under way,
// and shows the busy pointer while the run works (the normal one while a question
// is asked).
class ResultsWindow {
  public:
    // Called as each checked entry starts, as its copy goes on, after it, before
    // each question and once the run has ended, so a view can show the log and the
    // progress. A view may put off showing a call's state, but not when MustShowNow().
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
    // Stops the run once the entry under way is done; the next entry is logged
    // "...Operation cancelled.". Pressed by Esc while the run goes on.
    void CancelButton_Click();

    // The text box, CR LF line breaks: the run's log so far.
    const std::string& Log() const;
    bool RunStarted() const { return run_->Results().started; }
    bool ButtonsEnabled() const { return run_->Results().ended; }
    std::int64_t FilesMoved() const { return run_->Results().filesMoved; }
    std::int64_t BytesMoved() const { return run_->Results().bytesMoved; }
    int EntriesChecked() const { return run_->Results().entriesChecked; }
    int EntriesDone() const { return run_->Results().entriesDone; }
    bool CancelEnabled() const { return !Results().ended && !Results().cancelRequested; }

    // The progress: the bytes done of the listed sizes of the checked entries, the
    // entry under way (empty between entries), and the milliseconds since the run
    // started.
    std::int64_t BytesChecked() const { return Results().bytesChecked; }
    std::int64_t BytesDone() const { return Results().bytesDone; }
    std::string CurrentEntry() const;
    // "Moving file 3 of 10 - Audio/take 3.wav" while an entry is under way, with
    // "Stopping after" in place of "Moving" once Cancel was pressed; empty otherwise.
    std::string StatusText() const;
    std::int64_t ElapsedMs() const;
    // Whether the state of this call must be on screen before the call returns: a
    // question is about to be asked, or the run has ended.
    bool MustShowNow() const { return questionComing_ || Results().ended; }
    const QLocale& Locale() const { return services_.locale; }

    // What the run did, entry by entry.
    const MoveResults& Results() const { return run_->Results(); }
    const MoveOrder& Order() const { return run_->Order(); }
    // The run's manifest, which an undo restores from; empty while none was written.
    const std::string& ManifestPath() const { return run_->Results().manifestPath; }
    const ResultsWindowServices& Services() const { return services_; }

  private:
    // Asks with the normal pointer, and goes back to the busy one after.
    // The log and the progress are shown up to the question first.
    class PointerAsker final : public OverwriteAsker {
      public:
        PointerAsker(ResultsWindow& window) : window_(window) {}
        OverwriteAnswer Ask(const std::string& message) override;

      private:
        ResultsWindow& window_;
    };

    void NewRun(MoveOrder order);
    void EntryDone(const MoveResults& results);
    void Notify();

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
    bool questionComing_ = false;
    std::chrono::system_clock::time_point startedAt_{};
    std::chrono::system_clock::time_point endedAt_{};
};

}  // namespace orphanix

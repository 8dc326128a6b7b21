// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/ResultsWindow.h"

#include <algorithm>

#include "fileops/MoveLog.h"

namespace orphanix {

// Drives a move and keeps what a view needs to show it. Activation starts the run, whose callbacks
// give the message loop its turns, notify the observer and, at the end, stamp the time and bring
// back the normal pointer. A question from the run passes through the asker, which notifies the
// observer first and drops the busy pointer until the answer is there. Loading the window again
// after a run replaces the run and its manifest and empties the log.
OverwriteAnswer ResultsWindow::PointerAsker::Ask(const std::string& message) {
    ResultsWindowServices& services = window_.services_;
    // Makes MustShowNow() true for this one notification, so a view that puts off its painting
    // still shows the log before the question covers it.
    window_.questionComing_ = true;
    window_.Notify();
    window_.questionComing_ = false;
    services.dialogs.SetBusyPointer(false);
    const OverwriteAnswer answer = services.overwrite.Ask(message);
    services.dialogs.SetBusyPointer(true);
    return answer;
}

ResultsWindow::ResultsWindow(MoveOrder order, ResultsWindowServices services)
    : services_(std::move(services)), asker_(*this) {
    NewRun(std::move(order));
}

void ResultsWindow::NewRun(MoveOrder order) {
    // The run gets a plain pointer to the manifest, so the manifest is made first; being declared
    // before run_, it is also destroyed after it.
    manifest_ = std::make_unique<MoveManifest>(services_.clock);
    run_ = std::make_unique<MoveRun>(
        std::move(order), MoveServices{services_.fileSystem, services_.shell, services_.clock,
                                       asker_, services_.locale, manifest_.get()});
    run_->SetObserver([this](const MoveResults& results) { EntryDone(results); });
    run_->SetProgressObserver([this](const MoveResults&) { Notify(); });
    // The text and its position go back together: a count left from the old run would skip the
    // first records of the new one.
    log_.clear();
    recordsLogged_ = 0;
    opened_ = false;
    closed_ = false;
}

void ResultsWindow::Form_Load() {
    if (RunStarted()) {
        // NewRun takes the order by value, so it is copied out of the old run before that run is
        // destroyed.
        NewRun(run_->Order());
    }
}

void ResultsWindow::Form_Activate() {
    // The turn comes before the check because an activation handled during it may already have
    // started the run; this call then returns.
    services_.yield.ToMessageLoop();
    if (RunStarted()) {
        return;
    }
    services_.dialogs.SetBusyPointer(true);
    // Set before the run begins, since observers called during it read ElapsedMs(), which counts
    // from here.
    startedAt_ = services_.clock.Now();
    run_->Run();
}

void ResultsWindow::EntryDone(const MoveResults& results) {
    if (results.ended) {
        // Stamped before Notify(), because ElapsedMs() uses this time as soon as the results say
        // ended.
        endedAt_ = services_.clock.Now();
        services_.dialogs.SetBusyPointer(false);
    } else {
        services_.yield.ToMessageLoop();
    }
    Notify();
}

void ResultsWindow::Notify() {
    if (observer_) {
        observer_(*this);
    }
}

void ResultsWindow::CancelButton_Click() {
    // Once a cancel is noted or the run has ended, a further press changes nothing.
    if (!CancelEnabled()) {
        return;
    }
    run_->RequestCancel();
    Notify();
}

std::string ResultsWindow::CurrentEntry() const {
    const int item = Results().currentItem;
    return item < 0 ? std::string() : Order().items[static_cast<std::size_t>(item)].text;
}

std::string ResultsWindow::StatusText() const {
    const std::string entry = CurrentEntry();
    if (entry.empty() || Results().ended) {
        return {};
    }
    // EntriesDone() leaves out the entry under way, hence the one added: with 2 of 10 done, the
    // text says file 3 of 10.
    return std::string(Results().cancelRequested ? "Stopping after file " : "Moving file ") +
           std::to_string(EntriesDone() + 1) + " of " + std::to_string(EntriesChecked()) + " - " +
           entry;
}

std::int64_t ResultsWindow::ElapsedMs() const {
    if (!RunStarted()) {
        return 0;
    }
    const auto until = Results().ended ? endedAt_ : services_.clock.Now();
    return std::chrono::duration_cast<std::chrono::milliseconds>(until - startedAt_).count();
}

const std::string& ResultsWindow::Log() const {
    const MoveResults& results = run_->Results();
    if (!results.started) {
        return log_;
    }
    if (!opened_) {
        log_ += OpeningLines(results);
        opened_ = true;
    }
    // A record is logged once its entry is done: the entry under way has one that
    // is still being filled in.
    const auto done =
        std::min(results.records.size(), static_cast<std::size_t>(results.entriesDone));
    // With 5 records, 4 entries done and 3 records logged, only the fourth is written now; the
    // fifth waits for a later reading.
    for (; recordsLogged_ < done; ++recordsLogged_) {
        log_ += RecordLine(results, results.records[recordsLogged_], services_.locale);
    }
    if (results.ended && !closed_) {
        log_ += ClosingLines(results, services_.locale);
        closed_ = true;
    }
    return log_;
}

void ResultsWindow::CopyButton_Click() {
    if (!ButtonsEnabled()) {
        return;
    }
    Clipboard& clipboard = services_.clipboard;
    const std::string& log = Log();
    // Emptied first, so that an older copy of the same log cannot pass the comparison below when
    // the new text was not taken.
    clipboard.SetText({});
    clipboard.SetText(log);
    if (clipboard.Text() == log) {
        services_.dialogs.ShowMessage(
            {"Copy", "Text Copied to Clipboard.", MessageIcon::Information, MessageButtons::Ok, 1});
    } else {
        services_.dialogs.ShowMessage({"Clipboard Error", "Cannot copy the text to the Clipboard.",
                                       MessageIcon::Critical, MessageButtons::Ok, 1});
    }
}

void ResultsWindow::ExploreButton_Click() {
    if (!ButtonsEnabled()) {
        return;
    }
    // The folder the files went to, which is where a look is wanted.
    const std::string folder = DestinationFolderWithSeparator(Order());
    if (!services_.shell.ShowFolder(folder).ok) {
        services_.dialogs.ShowMessage(
            {"Explore Error",
             "Error Running  '" + services_.shell.ShowFolderCommandName() + " with " + folder +
                 " as the target folder'.  Check that the program name and commands are correct.",
             MessageIcon::Critical, MessageButtons::Ok, 1});
    }
    services_.yield.ToMessageLoop();
}

}  // namespace orphanix

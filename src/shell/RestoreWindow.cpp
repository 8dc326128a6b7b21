// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/RestoreWindow.h"

namespace orphanix {

// Builds the choices a restore offers from a manifest, and runs a restore without a screen. The
// window hands its order to a run, whose callback gives the message loop a turn while work goes on
// and then tells the window's observer. The log is written only when it is read, continuing from
// where the last reading stopped.
std::string DefaultManifestOf(const std::string& targetFolder) {
    if (targetFolder.empty()) {
        return {};
    }
    const std::vector<std::string> manifests = ManifestsIn(targetFolder);
    // The front of the list is taken as the newest, so this rests on the order ManifestsIn
    // returns.
    return manifests.empty() ? std::string() : manifests.front();
}

std::vector<RestoreChoice> ChoicesOf(const Manifest& manifest) {
    std::vector<RestoreChoice> choices;
    choices.reserve(manifest.entries.size());
    for (const ManifestEntry& entry : manifest.entries) {
        // An entry with nothing to undo stays in the list, unchecked and marked done: moved, not
        // restored, but with its source Kept gives checked false and done true.
        const bool nothingToUndo = entry.restored || !entry.moved ||
                                   entry.source == SourceState::Kept ||
                                   entry.source == SourceState::CopyRemoved;
        choices.push_back(
            {entry.entry, entry.from, entry.to, entry.size, !nothingToUndo, nothingToUndo});
    }
    return choices;
}

RestoreWindow::RestoreWindow(RestoreOrder order, RestoreWindowServices services)
    : services_(std::move(services)),
      run_(std::move(order), RestoreServices{services_.fileSystem, services_.shell, services_.clock,
                                             services_.locale}) {
    run_.SetObserver([this](const RestoreResults& results) {
        if (!results.ended) {
            services_.yield.ToMessageLoop();
        }
        if (observer_) {
            observer_(*this);
        }
    });
}

void RestoreWindow::Run() {
    if (Started()) {
        return;
    }
    services_.dialogs.SetBusyPointer(true);
    run_.Run();
    services_.dialogs.SetBusyPointer(false);
    // The run's own callbacks come under the busy pointer; this last call shows the observer the
    // window with the normal one.
    if (observer_) {
        observer_(*this);
    }
}

const std::string& RestoreWindow::Log() const {
    const RestoreResults& results = run_.Results();
    if (!results.started) {
        return log_;
    }
    if (!opened_) {
        log_ += RestoreOpeningLines(results);
        opened_ = true;
    }
    for (; recordsLogged_ < results.records.size(); ++recordsLogged_) {
        log_ += RestoreRecordLine(results.records[recordsLogged_], services_.locale);
    }
    if (results.ended && !closed_) {
        log_ += RestoreClosingLines(results, services_.locale);
        closed_ = true;
    }
    return log_;
}

}  // namespace orphanix

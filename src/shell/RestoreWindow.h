// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QLocale>
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "fileops/MoveManifest.h"
#include "fileops/RestoreRun.h"
#include "platform/Clock.h"
#include "platform/Dialogs.h"
#include "platform/FileSystem.h"
#include "platform/Shell.h"
#include "platform/Yield.h"

namespace orphanix {

struct RestoreWindowServices {
    FileSystem& fileSystem;
    Shell& shell;
    Dialogs& dialogs;
    Clock& clock;
    Yield& yield;
    QLocale locale = QLocale::system();
};

// The manifest that "Restore Moved Files..." opens first: the newest of the
// target folder; empty when it holds none.
std::string DefaultManifestOf(const std::string& targetFolder);

// The list of a manifest's entries that a restore may put back, each checked
// unless it has nothing to undo.
struct RestoreChoice {
    int entry = 0;
    std::string from;
    std::string to;
    std::int64_t size = 0;
    bool checked = true;
    bool done = false;  // restored before, or never moved
};
std::vector<RestoreChoice> ChoicesOf(const Manifest& manifest);

// The results window of a restore, without a screen: it runs the restore once,
// keeps the log written from its records as they come and the entries done, with
// the busy pointer while it works.
class RestoreWindow {
  public:
    using Observer = std::function<void(const RestoreWindow&)>;

    RestoreWindow(RestoreOrder order, RestoreWindowServices services);
    void SetObserver(Observer observer) { observer_ = std::move(observer); }

    void Run();
    const std::string& Log() const;
    bool Started() const { return run_.Results().started; }
    bool Ended() const { return run_.Results().ended; }
    int EntriesChecked() const { return run_.Results().entriesChecked; }
    int EntriesDone() const { return run_.Results().entriesDone; }
    const RestoreResults& Results() const { return run_.Results(); }

  private:
    RestoreWindowServices services_;
    RestoreRun run_;
    Observer observer_;
    mutable std::string log_;
    mutable std::size_t recordsLogged_ = 0;
    mutable bool opened_ = false;
    mutable bool closed_ = false;
};

}  // namespace orphanix

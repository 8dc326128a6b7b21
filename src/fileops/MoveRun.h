// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QLocale>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "common/FileIdentitySet.h"
#include "common/FlatTextSet.h"
#include "fileops/MoveOrder.h"
#include "fileops/OverwritePrompt.h"
#include "platform/Clipboard.h"
#include "platform/Clock.h"
#include "platform/Dialogs.h"
#include "platform/FileSystem.h"
#include "platform/HeldFiles.h"
#include "platform/Shell.h"
#include "platform/Yield.h"

namespace orphanix {

// What became of one checked entry.
enum class MoveOutcome {
    Moved,             // copied, and the source is in the trash or deleted
    Excluded,          // kept by the exclusion list ("Keep other files..."): nothing done
    Skipped,           // "No" at the overwrite question
    Cancelled,         // "Cancel" at the overwrite question; the run stopped here
    Failed,            // the folder, the copy or its check failed; the source stays
    CopiedNotRemoved,  // copied, but the source could not be removed
};

struct MoveRecord {
    int index = -1;  // in the other-files list
    std::string text;
    std::string sourcePath;
    std::string destinationPath;
    MoveOutcome outcome = MoveOutcome::Failed;
    std::string resultText;  // as the log line ends; the prompt's word for Skipped/Cancelled
    std::int64_t bytes = 0;  // the size counted in BytesMoved (a copy that succeeded), else 0
    int errorNumber = 0;
};

// The results window without a screen.
struct MoveResults {
    std::string log;                  // the text box, CR LF line breaks
    std::vector<MoveRecord> records;  // one for each checked entry dealt with, in list order
    std::int64_t FilesMoved = 0;
    std::int64_t BytesMoved = 0;
    bool RunStarted = false;
    bool buttonsEnabled = false;  // copy, explore and close: off while the run is under way
    bool yesToAll = false;
    int entriesChecked = 0;
    int entriesDone = 0;  // checked entries dealt with so far, for a progress display
};

// The outside world as the move uses it; every member outlives the run.
struct MoveServices {
    FileSystem& fileSystem;
    Shell& shell;
    Dialogs& dialogs;
    Clock& clock;
    Clipboard& clipboard;
    Yield& yield;
    OverwriteAsker& overwrite;
    QLocale locale = QLocale::system();
};

// The move of the checked other files into the target folder, with its results
// log. A move is a copy followed by the removal of the source, which goes to the
// trash, or only when the trash refuses it is deleted for good; and only once its
// copy is in place, complete and checked. The source is the file the list named:
// it is opened through its folder, held for the run, and checked against the list
// before the copy, before the copy is put in place and before it is removed; a
// file that changed meanwhile stays where it is and its copy goes. A failed entry
// never stops the run.
class MoveRun {
  public:
    // Called after each checked entry (and once the run has ended), so a view can
    // repaint the log and show the progress.
    using Observer = std::function<void(const MoveResults&)>;

    MoveRun(MoveOrder order, MoveServices services);

    void SetObserver(Observer observer) { observer_ = std::move(observer); }

    // The results window's load: an empty log, no run started.
    void Form_Load();
    // Its activation: the first one runs the move, later ones start nothing.
    void Form_Activate();

    // Moves one entry, replacing an existing destination file only when
    // `overWriteFlag` is set; appends its record. Returns 0, or the number of the
    // last failure.
    int MoveSelectedFile(const MoveItem& fileToMove, bool overWriteFlag);
    // Sends one held file to the trash, when it is still that file.
    FileOpResult RecycleFile(const HeldFile& file);

    void CopyButton_Click();
    void ExploreButton_Click();

    const MoveResults& Results() const { return results_; }
    const MoveOrder& Order() const { return order_; }

  private:
    // Whether this run put a file at `destination`: that copy may be the only one
    // left, so nothing replaces it.
    bool WrittenThisRun(const std::string& destination, const std::string& name);
    void NoteWritten(const std::string& destination, const FileIdentity& copy);
    FileOpResult MakeDestinationFolder(const std::string& folder);
    // The folder of an entry's file, held once for the run; nullptr with `failure`
    // set when it cannot be opened.
    const FolderHandle* SourceFolder(const std::string& folder, FileOpResult& failure);
    // The destination folder, held once it exists; nullptr with `failure` set before.
    const FolderHandle* TargetFolder(FileOpResult& failure);
    // What the destination folder holds under `name` (links followed); nothing while
    // the folder is not there.
    FileStatus DestinationStatus(const std::string& name);
    // Takes away the copy of a source that changed after it was copied.
    void RemoveCopy(const std::string& name, const FileIdentity& copy);
    // Moves the entry through the prompt when its destination exists; false when
    // the user cancelled the run.
    bool MoveEntry(const MoveItem& item);
    void AddLine(const MoveItem& item, const std::string& result);
    void EntryDone();
    void Summarise();

    MoveOrder order_;
    MoveServices services_;
    Observer observer_;
    MoveResults results_;
    std::string sourceFolder_;
    FileIdentitySet written_;
    FlatTextSet writtenPaths_;  // WrittenKey of each destination written
    std::map<std::string, FolderHandle> sourceFolders_;
    FolderHandle targetFolder_;
};

}  // namespace orphanix

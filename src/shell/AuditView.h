// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "catalogue/TreeAudit.h"
#include "platform/FileSystem.h"

namespace orphanix {

// The columns of the audit window's list, in order.
enum class AuditColumn { Folder, Reclaimable, Peak, OtherFiles, Used, Missing, Sessions };
inline constexpr int kAuditColumnCount = 7;

// The audit window without its widgets: the audit of a tree runs on a thread of
// its own, and the window takes what it found in turns (Poll), so that a tree of
// thousands of folders never stalls it. The rows hold counts only.
class AuditView {
  public:
    AuditView() = default;
    ~AuditView();
    AuditView(const AuditView&) = delete;
    AuditView& operator=(const AuditView&) = delete;

    // Starts the audit of `root` (an absolute folder); an audit still running is
    // stopped first and the rows are emptied. False, with StatusText() saying why,
    // when `root` is no folder.
    bool Start(const std::string& root, const FileSystem& fileSystem, int jobs = 0);
    // Asks the audit to stop; it ends with what was found so far.
    void Cancel();
    // Takes over what the audit found since the last call; whether anything changed.
    bool Poll();
    bool Running() const { return running_; }

    const std::vector<FolderAudit>& Rows() const { return rows_; }
    std::size_t Found() const { return found_; }
    std::size_t Walked() const { return walked_; }
    bool Walking() const { return running_ && !walkDone_; }
    std::int64_t ReclaimableBytes() const { return reclaimable_; }
    // What the status line shows: the progress, or how the audit ended.
    std::string StatusText() const;

    static std::string ColumnTitle(AuditColumn column);
    // The cell as the list shows it, and the value it sorts by.
    static std::string CellText(const FolderAudit& row, AuditColumn column);
    static std::int64_t SortValue(const FolderAudit& row, AuditColumn column);

  private:
    // What the audit's thread hands over to the window's.
    struct Inbox {
        std::vector<FolderAudit> audited;
        std::size_t walked = 0;
        std::size_t found = 0;
        bool walkDone = false;
        bool finished = false;
        TreeAuditSummary summary;
    };
    class Observer;
    void Stop();

    std::thread thread_;
    std::mutex mutex_;
    Inbox inbox_;
    std::atomic<bool> cancel_{false};

    std::string root_;
    std::vector<FolderAudit> rows_;
    std::size_t walked_ = 0;
    std::size_t found_ = 0;
    std::int64_t reclaimable_ = 0;
    std::size_t unreadable_ = 0;
    bool running_ = false;
    bool walkDone_ = false;
    bool cancelled_ = false;
    std::string failure_;
};

}  // namespace orphanix

// SPDX-License-Identifier: GPL-3.0-or-later
#include "catalogue/TreeAudit.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <thread>
#include <unordered_set>
#include <vector>

#include "catalogue/FolderAudit.h"
#include "catalogue/TreeWalk.h"
#include "common/NormalPath.h"
#include "common/PathText.h"
#include "common/TextHash.h"
#include "platform/FolderListings.h"

namespace orphanix {

namespace {

using TextSet = std::unordered_set<std::string, TextHasher, std::equal_to<>>;

// A matching prefix is not enough: for root /a/b, /a/b/c is inside but /a/bc is not, as the
// character after the prefix must be a separator. A root that ends in one itself, such as /, has
// already met that test. An empty root holds nothing but an empty path.
bool Inside(const std::string& path, const std::string& root) {
    if (path == root) {
        return true;
    }
    if (root.empty() || path.size() <= root.size() || path.compare(0, root.size(), root) != 0) {
        return false;
    }
    return IsSeparator(root.back()) || IsSeparator(path[root.size()]);
}

// A folder's scans stop as soon as the audit is asked to stop.
class StopFlagProgress final : public ScanProgress {
  public:
    explicit StopFlagProgress(const std::atomic<bool>& stop) : stop_(stop) {}
    // Relaxed order is enough, since no other data is read on the strength of this flag.
    bool Cancelled() const override { return stop_.load(std::memory_order_relaxed); }

  private:
    const std::atomic<bool>& stop_;
};

// The folders the walk found, scanned by a pool of threads that each take the next
// one; their figures wait in their slots until every folder before them is done.
class AuditRun {
  public:
    // The slots are sized from folders_, not from the parameter, which has been moved from by
    // then. This relies on folders_ being declared before slots_.
    AuditRun(std::vector<WalkedFolder> folders, std::string root, const FileSystem& fileSystem)
        : folders_(std::move(folders)),
          root_(std::move(root)),
          fileSystem_(fileSystem),
          slots_(folders_.size()) {
        for (const WalkedFolder& folder : folders_) {
            // Unreadable folders stay out of projects_, so CountsFor does not turn one away as
            // another project's folder.
            if (folder.error.empty()) {
                projects_.insert(folder.path);
            }
        }
    }

    // The calling thread reports while the pool scans. The pool has at least one thread and no
    // more than there are folders: 8 jobs for 3 folders start 3 threads.
    void Run(int jobs, TreeAuditObserver& observer, TreeAuditSummary& summary) {
        const std::size_t threads =
            std::max<std::size_t>(1, std::min<std::size_t>(jobs, folders_.size()));
        std::vector<std::thread> pool;
        pool.reserve(threads);
        for (std::size_t i = 0; i < threads; ++i) {
            pool.emplace_back([this] { Work(); });
        }
        ReportInOrder(observer, summary);
        // Joined before the last report, so that scans still running at a stop have stored their
        // slots. Without a stop everything is reported by now and the last call finds nothing to
        // do.
        for (std::thread& thread : pool) {
            thread.join();
        }
        // After a stop: what finished before it, in order.
        ReportReady(observer, summary, true);
    }

  private:
    struct Slot {
        // Stays false for a folder no thread finished; an unreadable folder is done but has no
        // audit.
        bool done = false;
        std::optional<ProjectFolderAudit> audit;  // nothing for an unreadable folder
    };

    void Work() {
        StopFlagProgress progress(stop_);
        for (;;) {
            // The atomic increment gives each index to one thread. An index claimed just as the
            // stop comes is dropped, and its slot stays not done.
            const std::size_t index = next_.fetch_add(1);
            if (index >= folders_.size() || stop_.load()) {
                break;
            }
            Slot slot;
            if (folders_[index].error.empty()) {
                // Made anew for each folder, so what it holds is released after the scan and is
                // not shared between threads.
                FolderListings listings(fileSystem_);
                slot.audit = AuditProjectFolder(folders_[index].path, listings, progress);
            }
            slot.done = true;
            {
                std::lock_guard lock(mutex_);
                slots_[index] = std::move(slot);
            }
            ready_.notify_one();
        }
    }

    void ReportInOrder(TreeAuditObserver& observer, TreeAuditSummary& summary) {
        while (reported_ < folders_.size()) {
            {
                std::unique_lock lock(mutex_);
                // The wait ends after 50 ms even with nothing ready, so that Cancelled is asked
                // regularly during a long scan. Its result is not needed, as ReportReady checks
                // the slot itself.
                ready_.wait_for(lock, std::chrono::milliseconds(50),
                                [this] { return slots_[reported_].done; });
            }
            if (observer.Cancelled()) {
                stop_.store(true);
                summary.cancelled = true;
                return;
            }
            ReportReady(observer, summary, false);
        }
    }

    // Reports the finished folders from the first one not reported on; after a stop
    // (`skipGaps`), also those after a folder that did not finish.
    void ReportReady(TreeAuditObserver& observer, TreeAuditSummary& summary, bool skipGaps) {
        for (; reported_ < folders_.size(); ++reported_) {
            Slot slot;
            {
                // The lock covers only taking the slot out; the observer is called without it, so
                // a slow observer does not hold up the workers.
                std::lock_guard lock(mutex_);
                if (!slots_[reported_].done && !skipGaps) {
                    return;
                }
                slot = std::move(slots_[reported_]);
                // Moving from an optional leaves it engaged, so a new Slot is put in to release
                // what remains of the audit.
                slots_[reported_] = Slot{};
            }
            // A scan cut short by the stop has partial figures and is left out. An unreadable
            // folder passes this test and is reported with its error.
            if (!slot.done || (slot.audit && slot.audit->cancelled)) {
                continue;
            }
            observer.Audited(Figures(folders_[reported_], slot.audit));
            ++summary.audited;
        }
    }

    // The figures of a folder once the folders before it have claimed theirs.
    FolderAudit Figures(const WalkedFolder& walked,
                        const std::optional<ProjectFolderAudit>& audit) {
        FolderAudit figures;
        figures.folder = walked.path;
        figures.error = walked.error;
        if (!audit) {
            return figures;
        }
        figures.sessions = audit->sessions;
        figures.sessionsNotRead = audit->sessionsNotRead;
        figures.usedCount = audit->usedCount;
        figures.missingCount = audit->missingCount;
        for (const ListedFolderFigures& listed : audit->listed) {
            if (!CountsFor(walked.path, listed)) {
                continue;
            }
            figures.otherCount += listed.count;
            figures.otherBytes += listed.bytes;
            figures.peakCount += listed.peakCount;
            figures.peakBytes += listed.peakBytes;
        }
        // Peak files are also counted among the other files: 100 bytes of others with 30 of peaks
        // leave 70.
        figures.reclaimableBytes = figures.otherBytes - figures.peakBytes;
        return figures;
    }

    // Has to be called in the walk's order, because the first project to ask claims a shared
    // folder. If projects A and B both list Rec, insert succeeds for A and fails for B. The
    // project's own folder is tested before projects_, which contains it too and would refuse it.
    bool CountsFor(const std::string& project, const ListedFolderFigures& listed) {
        const std::string& real = listed.realPath;
        if (real.empty() || !Inside(real, root_)) {
            return false;
        }
        if (real == project) {
            return true;
        }
        if (projects_.contains(real)) {
            return false;  // another project's folder counts for that project
        }
        return claimed_.insert(real).second;
    }

    const std::vector<WalkedFolder> folders_;
    const std::string root_;
    const FileSystem& fileSystem_;
    TextSet projects_;
    TextSet claimed_;  // listed folders that counted for a project already

    std::mutex mutex_;
    std::condition_variable ready_;
    std::vector<Slot> slots_;
    std::atomic<std::size_t> next_{0};
    std::atomic<bool> stop_{false};
    // Touched by the reporting thread alone, so it needs no lock; the same holds for claimed_.
    std::size_t reported_ = 0;
};

}  // namespace

std::string AuditRootPath(const std::string& root) {
    return RealFolderPath(LexicallyNormal(root)).value_or(std::string());
}

TreeAuditSummary AuditTree(const TreeAuditRequest& request, const FileSystem& fileSystem,
                           TreeAuditObserver& observer, const FolderNamesReader& reader) {
    TreeAuditSummary summary;
    summary.root = AuditRootPath(request.root);
    if (summary.root.empty()) {
        summary.noSuchFolder = true;
        return summary;
    }
    // Once the observer has asked to stop, the flag in the summary keeps the answer at false,
    // whatever the observer says later.
    const auto keepGoing = [&observer, &summary] {
        if (observer.Cancelled()) {
            summary.cancelled = true;
        }
        return !summary.cancelled;
    };
    const auto walked = [&observer](std::size_t folders) { observer.Walked(folders); };
    std::vector<WalkedFolder> folders = WalkTree(summary.root, reader, keepGoing, walked);
    summary.found = folders.size();
    if (summary.cancelled) {
        return summary;
    }
    observer.Found(folders.size());
    // A stop asked for as the walk ended starts no scan.
    if (observer.Cancelled()) {
        summary.cancelled = true;
        return summary;
    }
    // hardware_concurrency may return 0 when the number is unknown, hence the minimum of 1.
    const int jobs = request.jobs > 0
                         ? request.jobs
                         : static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    AuditRun run(std::move(folders), summary.root, fileSystem);
    run.Run(jobs, observer, summary);
    return summary;
}

}  // namespace orphanix

// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/AuditView.h"

#include "common/ByteSize.h"
#include "common/TextDecoding.h"

namespace orphanix {

// Runs a tree audit on a worker thread and turns its findings into rows, totals and texts for the
// window. The worker reports through this observer, which writes to inbox_ under mutex_; Poll, on
// the window's side, moves the inbox into rows_ and the counters, which the worker never touches.
// Cancelling goes the other way, through the atomic cancel_. Start must come first, and Poll has
// to be called repeatedly, since it is what notices the end and joins the thread.
class AuditView::Observer final : public TreeAuditObserver {
  public:
    explicit Observer(AuditView& view) : view_(view) {}

    // Each report replaces the last count, so reports that arrive between two polls collapse into
    // the newest.
    void Walked(std::size_t folders) override {
        std::lock_guard lock(view_.mutex_);
        view_.inbox_.walked = folders;
    }
    // The count and walkDone change under one lock, so Poll never sees the walk as done with a
    // stale count.
    void Found(std::size_t folders) override {
        std::lock_guard lock(view_.mutex_);
        view_.inbox_.found = folders;
        view_.inbox_.walkDone = true;
    }
    void Audited(const FolderAudit& audit) override {
        std::lock_guard lock(view_.mutex_);
        view_.inbox_.audited.push_back(audit);
    }
    // Read without the mutex, since cancel_ is atomic; the audit can ask often without holding up
    // Poll.
    bool Cancelled() override { return view_.cancel_.load(); }

  private:
    AuditView& view_;
};

// Destroying a std::thread that is still joinable ends the program, and the worker uses this
// object's members, so it has to be joined first.
AuditView::~AuditView() {
    Stop();
}

// The flag goes up before the join, or the join would wait for the whole audit. The caller still
// blocks until AuditTree returns. Without a thread, or after Poll has joined it, only the flag is
// set.
void AuditView::Stop() {
    cancel_.store(true);
    if (thread_.joinable()) {
        thread_.join();
    }
}

bool AuditView::Start(const std::string& root, const FileSystem& fileSystem, int jobs) {
    // Once this returns no worker is left, so the inbox can be reset without the mutex and no late
    // row from the old audit lands in the new one.
    Stop();
    inbox_ = Inbox{};
    rows_.clear();
    walked_ = found_ = unreadable_ = 0;
    reclaimable_ = 0;
    walkDone_ = cancelled_ = false;
    failure_.clear();
    root_ = root;
    if (!fileSystem.FolderExists(root)) {
        running_ = false;
        failure_ = "\"" + DecodeText(root) + "\" is not a folder.";
        return false;
    }
    // Stop left the flag raised; it must be lowered before the thread starts, or the new audit
    // would find itself cancelled at once.
    cancel_.store(false);
    running_ = true;
    TreeAuditRequest request;
    request.root = root;
    request.jobs = jobs;
    // The request is copied because it is local to Start, but fileSystem is held by reference and
    // must outlive the thread.
    thread_ = std::thread([this, request, &fileSystem] {
        Observer observer(*this);
        const TreeAuditSummary summary = AuditTree(request, fileSystem, observer);
        std::lock_guard lock(mutex_);
        inbox_.summary = summary;
        inbox_.finished = true;
    });
    return true;
}

// Does not wait: running_ stays true until a later Poll sees the finished mark and joins the
// thread.
void AuditView::Cancel() {
    cancel_.store(true);
}

bool AuditView::Poll() {
    if (!running_) {
        return false;
    }
    Inbox taken;
    {
        std::lock_guard lock(mutex_);
        // Swapping empties the inbox, so each row is taken once, and keeps the lock short however
        // many rows wait. The counts are current values, not increments, and are simply copied.
        taken.audited.swap(inbox_.audited);
        taken.walked = inbox_.walked;
        taken.found = inbox_.found;
        taken.walkDone = inbox_.walkDone;
        taken.finished = inbox_.finished;
        taken.summary = inbox_.summary;
    }
    // A new found count needs no test of its own, because it arrives together with walkDone.
    const bool changed = !taken.audited.empty() || taken.walked != walked_ ||
                         taken.walkDone != walkDone_ || taken.finished;
    for (FolderAudit& audit : taken.audited) {
        reclaimable_ += audit.reclaimableBytes;
        unreadable_ += audit.error.empty() ? 0 : 1;
        rows_.push_back(std::move(audit));
    }
    walked_ = taken.walked;
    found_ = taken.found;
    walkDone_ = taken.walkDone;
    // The finished mark is the worker's last act, so this join is brief. The summary's found count
    // then replaces the one reported during the walk.
    if (taken.finished) {
        thread_.join();
        running_ = false;
        cancelled_ = taken.summary.cancelled;
        found_ = taken.summary.found;
    }
    return changed;
}

std::string AuditView::StatusText() const {
    // The failure comes first because a failed Start also sets root_, which would otherwise lead
    // to the text of a finished audit with no folders.
    if (!failure_.empty()) {
        return failure_;
    }
    if (root_.empty()) {
        return "Choose a folder and press Audit.";
    }
    const std::string done = GroupedCount(static_cast<std::int64_t>(rows_.size()));
    const std::string found = GroupedCount(static_cast<std::int64_t>(found_));
    const std::string bytes = HumanSize(reclaimable_);
    if (running_ && !walkDone_) {
        return "Looking for project folders: " + GroupedCount(static_cast<std::int64_t>(walked_)) +
               " folders read...";
    }
    if (running_) {
        return "Audited " + done + " of " + found + " folders: " + bytes + " reclaimable...";
    }
    std::string text = cancelled_ ? "Stopped after " + done + " of " + found + " folders: "
                                  : done + " folders audited: ";
    text += bytes + " reclaimable";
    if (unreadable_ > 0) {
        text += ", " + GroupedCount(static_cast<std::int64_t>(unreadable_)) + " could not be read";
    }
    return text + ".";
}

std::string AuditView::ColumnTitle(AuditColumn column) {
    switch (column) {
        case AuditColumn::Folder:
            return "Folder";
        case AuditColumn::Reclaimable:
            return "Reclaimable";
        case AuditColumn::Peak:
            return "Peak Files";
        case AuditColumn::OtherFiles:
            return "Other Files";
        case AuditColumn::Used:
            return "Used";
        case AuditColumn::Missing:
            return "Missing";
        case AuditColumn::Sessions:
            return "Sessions";
    }
    return {};
}

std::string AuditView::CellText(const FolderAudit& row, AuditColumn column) {
    if (column == AuditColumn::Folder) {
        return DecodeText(row.folder);
    }
    // An unreadable folder has no figures to show, so its error takes the Reclaimable cell and the
    // remaining count cells stay blank.
    if (!row.error.empty()) {
        return column == AuditColumn::Reclaimable ? "Could not be read: " + row.error
                                                  : std::string();
    }
    switch (column) {
        case AuditColumn::Reclaimable:
            return HumanSize(row.reclaimableBytes);
        case AuditColumn::Peak:
            return HumanSize(row.peakBytes);
        // The count columns show the same number they sort by, so text and order cannot drift
        // apart.
        default:
            return GroupedCount(SortValue(row, column));
    }
}

std::int64_t AuditView::SortValue(const FolderAudit& row, AuditColumn column) {
    switch (column) {
        case AuditColumn::Folder:
            // Names have no numeric order: every row gets the same value, so sorting by folder has
            // to compare the texts instead.
            return 0;
        case AuditColumn::Reclaimable:
            // An unreadable folder sorts below every project folder.
            return row.error.empty() ? row.reclaimableBytes : -1;
        case AuditColumn::Peak:
            return row.peakBytes;
        case AuditColumn::OtherFiles:
            return row.otherCount;
        case AuditColumn::Used:
            return row.usedCount;
        case AuditColumn::Missing:
            return row.missingCount;
        case AuditColumn::Sessions:
            return row.sessions;
    }
    return 0;
}

}  // namespace orphanix

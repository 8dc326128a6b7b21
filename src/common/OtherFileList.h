// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_set>
#include <utility>

#include "common/FileIdentity.h"
#include "common/FileIdentitySet.h"
#include "common/SharedRecord.h"
#include "common/StagedList.h"
#include "common/TextHash.h"

namespace orphanix {

// What marks an entry as used by another file of its folder (rare: most entries
// have none).
struct UseMark {
    // The guard: the file name of the first other session of the folder that uses
    // the file (a session file of the folder names itself), and how many more do.
    std::string guardedBy;
    int guardedByMore = 0;
    // The file name of the first editor's backup that uses the file, when no session
    // does: marked, not guarded.
    std::string backupUse;
};

// The folder part of entries' paths, held once for all the entries of a folder.
using PathFolder = SharedRecord<std::string>;

// A file of the session folders that no scanned session uses. Its path is kept as
// a folder part shared by the entries of its folder and the end of its text, so an
// entry holds one text of its own. An entry built alone owns its text; a list keeps
// the texts of its entries in its own arena (BorrowText). A copy always owns its
// text; a moved entry keeps where its text is.
class OtherEntry {
  public:
    OtherEntry() = default;
    OtherEntry(std::string_view text, std::string_view path, std::int64_t bytes = 0,
               bool checked = false, FileIdentity file = {}, std::int64_t modifiedAt = 0)
        : size(bytes), identity(file), modified(modifiedAt), selected(checked) {
        OwnText(text);
        SetPath(path);
    }
    OtherEntry(const OtherEntry& other);
    OtherEntry(OtherEntry&& other) noexcept;
    OtherEntry& operator=(const OtherEntry& other);
    OtherEntry& operator=(OtherEntry&& other) noexcept;
    ~OtherEntry() { FreeText(); }

    // As the list shows it: a name, a sub-folder and a name, or a full path.
    std::string_view Text() const { return {text_, textSize_}; }
    // The file, absolute; exactly the path it was given.
    std::string Path() const;
    // Path() in its two parts, without joining them: the folder part, then the end
    // it shares with the text.
    std::string_view PathFolderPart() const {
        return folder_ ? std::string_view(*folder_) : std::string_view();
    }
    std::string_view PathEnd() const { return Text().substr(textSize_ - shared_); }
    // Both keep the other as it was. `lastFolder` (optional) is a folder part to
    // share when the path's is the same, and becomes the entry's own.
    void SetText(std::string_view text);
    void SetPath(std::string_view path, PathFolder* lastFolder = nullptr);
    // For the list that holds the entry: its text is now `stored` (the same bytes),
    // which the list keeps for as long as the entry.
    void BorrowText(std::string_view stored);

    // A guarded entry is never selected, counted, sized or moved.
    bool Guarded() const { return mark_ && !mark_->guardedBy.empty(); }
    const std::string& GuardedBy() const;
    int GuardedByMore() const { return mark_ ? mark_->guardedByMore : 0; }
    const std::string& BackupUse() const;
    void SetGuardedBy(std::string_view by, int more = 0);
    void SetBackupUse(std::string_view by);
    // A mark that many entries can share: what SetGuardedBy and SetBackupUse would
    // give an entry without a mark, made once. `ShareMark` gives it to an entry.
    static SharedRecord<UseMark> MarkOf(UseMark mark);
    bool Marked() const { return static_cast<bool>(mark_); }
    void ShareMark(const SharedRecord<UseMark>& mark) { mark_ = mark; }

    std::int64_t size = 0;  // as read when the list was filled
    FileIdentity identity;
    std::int64_t modified = 0;  // as read when the list was filled (FileStatus::modified)

  private:
    void SetMark(UseMark mark);
    // Makes a copy of `text` the entry's own (`text` may be the entry's text).
    void OwnText(std::string_view text);
    void FreeText();

    const char* text_ = nullptr;
    PathFolder folder_;           // the path up to its end shared with the text
    SharedRecord<UseMark> mark_;  // none for most entries
    std::uint32_t textSize_ = 0;
    std::uint16_t shared_ = 0;  // how many of the text's last bytes end the path too
    bool ownsText_ = false;

  public:
    bool selected = false;  // last, in the room the sizes leave
};
static_assert(sizeof(void*) < 8 || sizeof(OtherEntry) == 64);

// Whether the guard keeps the entry's file where it is.
inline bool IsGuarded(const OtherEntry& entry) {
    return entry.Guarded();
}

// The other-files list. Sizes are read once per fill and the totals are kept, so a
// toggle costs the same at 100 and at 100,000 entries. No file is listed twice:
// an entry of the same identity (or, where none is known, of the same normalised
// path) as one listed or staged is refused. Guarded entries are listed but cannot
// be selected, and the counts and totals leave them out.
class OtherFileList : public StagedList<OtherEntry> {
  public:
    bool Selected(int index) const { return At(index).selected; }
    int SelectedCount() const { return selectedCount_; }
    // The entries that are not guarded, which the selection and the counters know.
    int CheckableCount() const { return checkableCount_; }
    std::int64_t TotalSize() const { return totalSize_; }
    std::int64_t SelectedSize() const { return selectedSize_; }

    void Clear();
    // Takes the entries of a list that a scan built, with their totals.
    void Adopt(OtherFileList&& built);
    // Whether the file of `entry` is listed (or staged) already.
    bool HoldsFile(const OtherEntry& entry) const;
    // Stages an entry; Commit() shows every staged entry in one insertion.
    void Stage(OtherEntry entry);
    void Commit() { CommitStaged(); }
    // Room for `count` more entries, their texts and their identities.
    void Reserve(std::size_t count);

    // Refused for a guarded entry.
    void SetSelected(int index, bool selected);
    // Both pass guarded entries by.
    void SetAllSelected(bool selected);
    void InvertSelection();

  private:
    // The identity of the listed or staged entry at a position.
    struct IdentityOfEntry {
        const OtherFileList* list;
        FileIdentity operator()(std::size_t position) const {
            return list->EntryAt(position).identity;
        }
    };
    IdentityOfEntry IdentityAt() const { return {this}; }

    FileIdentityPositions identities_;  // of the listed and staged entries
    std::unordered_set<std::string, TextHasher, std::equal_to<>> unidentifiedPaths_;
    int selectedCount_ = 0;
    int checkableCount_ = 0;
    std::int64_t totalSize_ = 0;
    std::int64_t selectedSize_ = 0;
};

}  // namespace orphanix

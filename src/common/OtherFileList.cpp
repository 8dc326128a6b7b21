// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/OtherFileList.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <stdexcept>

#include "common/NormalPath.h"

namespace orphanix {

namespace {

// Stores file entries compactly and keeps a list of them with running counts and sizes. An entry's
// path is a folder record plus the last shared_ bytes of its text, so text, folder and count have
// to change together. The list indexes each staged entry by identity, or by normalised path when
// the identity is unknown, and HoldsFile looks in the same two indexes. Stage and the selection
// methods update the totals as they go, leaving guarded entries out. This empty string gives the
// getters of an unmarked entry something to refer to.
const std::string kNoMark;

}  // namespace

// The text is copied even when the source borrows it from a list, so the copy can outlive that
// list. The member defaults of no text and no ownership let OwnText release the old text
// harmlessly.
OtherEntry::OtherEntry(const OtherEntry& other)
    : size(other.size),
      identity(other.identity),
      modified(other.modified),
      folder_(other.folder_),
      mark_(other.mark_),
      shared_(other.shared_),
      selected(other.selected) {
    OwnText(other.Text());
}

// The source is left without text, ownership or shared count. Resetting all of these together
// keeps its destructor from freeing the moved buffer and its Path() from reaching before the start
// of an empty text.
OtherEntry::OtherEntry(OtherEntry&& other) noexcept
    : size(other.size),
      identity(other.identity),
      modified(other.modified),
      text_(std::exchange(other.text_, nullptr)),
      folder_(std::move(other.folder_)),
      mark_(std::move(other.mark_)),
      textSize_(std::exchange(other.textSize_, 0)),
      shared_(std::exchange(other.shared_, 0)),
      ownsText_(std::exchange(other.ownsText_, false)),
      selected(other.selected) {}

OtherEntry& OtherEntry::operator=(const OtherEntry& other) {
    if (this != &other) {
        // Comes first because it can throw, and it does so before changing anything; a failed
        // allocation leaves this entry as it was.
        OwnText(other.Text());
        size = other.size;
        identity = other.identity;
        modified = other.modified;
        folder_ = other.folder_;
        mark_ = other.mark_;
        shared_ = other.shared_;
        selected = other.selected;
    }
    return *this;
}

OtherEntry& OtherEntry::operator=(OtherEntry&& other) noexcept {
    if (this != &other) {
        // The old buffer has to go before text_ is overwritten, or it would leak. The self-test
        // above keeps this from freeing the text about to be taken.
        FreeText();
        size = other.size;
        identity = other.identity;
        modified = other.modified;
        text_ = std::exchange(other.text_, nullptr);
        folder_ = std::move(other.folder_);
        mark_ = std::move(other.mark_);
        textSize_ = std::exchange(other.textSize_, 0);
        shared_ = std::exchange(other.shared_, 0);
        ownsText_ = std::exchange(other.ownsText_, false);
        selected = other.selected;
    }
    return *this;
}

std::string OtherEntry::Path() const {
    std::string path;
    const std::string_view end = Text().substr(textSize_ - shared_);
    path.reserve((folder_ ? folder_->size() : 0) + end.size());
    if (folder_) {
        path.append(*folder_);
    }
    return path.append(end);
}

void OtherEntry::SetText(std::string_view text) {
    // The path is joined before the text changes, as its end lives in the old text. SetPath then
    // splits it afresh against the new one.
    const std::string path = Path();
    OwnText(text);
    SetPath(path);
}

void OtherEntry::SetPath(std::string_view path, PathFolder* lastFolder) {
    // The longest end that the path shares with the text (a name at least, where
    // the text is the listed name), as far as its count fits.
    const std::string_view text = Text();
    std::size_t shared = 0;
    const std::size_t most = std::min(
        {path.size(), text.size(), std::size_t{std::numeric_limits<std::uint16_t>::max()}});
    // Compares bytes from the back. Text "sub/a.wav" and path "/s/sub/a.wav" share nine bytes,
    // which leaves "/s/" as the folder part. The split need not fall on a separator, since joining
    // the two parts restores the path exactly.
    while (shared < most && path[path.size() - 1 - shared] == text[text.size() - 1 - shared]) {
        ++shared;
    }
    const std::string_view folder = path.substr(0, path.size() - shared);
    shared_ = static_cast<std::uint16_t>(shared);
    // Entries added one after another from the same folder share a single record this way. On a
    // mismatch the new record replaces the caller's, ready for the next entry.
    if (lastFolder != nullptr && *lastFolder && **lastFolder == folder) {
        folder_ = *lastFolder;
        return;
    }
    folder_ = folder.empty() ? PathFolder() : PathFolder(std::string(folder));
    if (lastFolder != nullptr) {
        *lastFolder = folder_;
    }
}

// The bytes must equal the present text, because folder_ and shared_ stay as they are. `stored`
// must not point into a buffer this entry owns, which is freed first. FreeText also clears
// ownsText_, so the destructor leaves the list's storage alone.
void OtherEntry::BorrowText(std::string_view stored) {
    FreeText();
    text_ = stored.data();
    textSize_ = static_cast<std::uint32_t>(stored.size());
}

void OtherEntry::OwnText(std::string_view text) {
    if (text.size() > std::numeric_limits<std::uint32_t>::max()) {
        throw std::length_error("OtherEntry: text too long");
    }
    // The copy is complete before FreeText runs, since `text` may view the very buffer being
    // released.
    char* copy = nullptr;
    if (!text.empty()) {
        copy = new char[text.size()];
        std::memcpy(copy, text.data(), text.size());
    }
    FreeText();
    text_ = copy;
    textSize_ = static_cast<std::uint32_t>(text.size());
    ownsText_ = copy != nullptr;
}

// Leaves shared_ alone, so callers must set a matching text or count before Path() or PathEnd() is
// used again; a count above the text size would put the start of the end part out of range.
void OtherEntry::FreeText() {
    if (ownsText_) {
        delete[] text_;
    }
    text_ = nullptr;
    textSize_ = 0;
    ownsText_ = false;
}

const std::string& OtherEntry::GuardedBy() const {
    return mark_ ? mark_->guardedBy : kNoMark;
}

const std::string& OtherEntry::BackupUse() const {
    return mark_ ? mark_->backupUse : kNoMark;
}

void OtherEntry::SetGuardedBy(std::string_view by, int more) {
    // Edits a copy and stores it as a new record, because the present one may be shared with other
    // entries through ShareMark. Starting from the old mark keeps its backupUse.
    UseMark mark = mark_ ? *mark_ : UseMark{};
    mark.guardedBy = by;
    mark.guardedByMore = more;
    SetMark(std::move(mark));
}

void OtherEntry::SetBackupUse(std::string_view by) {
    UseMark mark = mark_ ? *mark_ : UseMark{};
    mark.backupUse = by;
    SetMark(std::move(mark));
}

void OtherEntry::SetMark(UseMark mark) {
    mark_ = MarkOf(std::move(mark));
}

SharedRecord<UseMark> OtherEntry::MarkOf(UseMark mark) {
    // A mark that says nothing becomes no record at all, so Marked() is false for it.
    const bool none = mark.guardedBy.empty() && mark.guardedByMore == 0 && mark.backupUse.empty();
    return none ? SharedRecord<UseMark>() : SharedRecord<UseMark>(std::move(mark));
}

void OtherFileList::Clear() {
    identities_.Clear();
    unidentifiedPaths_.clear();
    selectedCount_ = 0;
    checkableCount_ = 0;
    totalSize_ = 0;
    selectedSize_ = 0;
    ClearEntries();
}

void OtherFileList::Adopt(OtherFileList&& built) {
    // The index holds positions rather than addresses and is read through this list's
    // IdentityAt(), so it fits the entries once they have moved here too.
    identities_ = std::move(built.identities_);
    unidentifiedPaths_ = std::move(built.unidentifiedPaths_);
    selectedCount_ = built.selectedCount_;
    checkableCount_ = built.checkableCount_;
    totalSize_ = built.totalSize_;
    selectedSize_ = built.selectedSize_;
    AdoptEntries(std::move(built));
}

void OtherFileList::Reserve(std::size_t count) {
    StagedList::Reserve(count);
    identities_.Reserve(identities_.Count() + count, IdentityAt());
}

bool OtherFileList::HoldsFile(const OtherEntry& entry) const {
    // A known identity decides alone, so two different paths to one file count as the same file.
    // The path is compared only when there is no identity.
    if (entry.identity.Known()) {
        return identities_.Contains(entry.identity, IdentityAt());
    }
    return unidentifiedPaths_.contains(LexicallyNormal(entry.Path()));
}

void OtherFileList::Stage(OtherEntry entry) {
    // Taken before the entry is added, this count is the position the entry will get.
    const std::size_t position = StagedAndListedCount();
    const bool identified = entry.identity.Known();
    if (!identified) {
        // Has to happen before the entry is moved into the list below, which takes its path away.
        unidentifiedPaths_.insert(LexicallyNormal(entry.Path()));
    }
    if (IsGuarded(entry)) {
        entry.selected = false;
    } else {
        ++checkableCount_;
        totalSize_ += entry.size;
        if (entry.selected) {
            ++selectedCount_;
            selectedSize_ += entry.size;
        }
    }
    StagedList::Stage(std::move(entry));
    // Follows the staging because the index reads the identity back from the entry at that
    // position.
    if (identified) {
        identities_.Insert(position, IdentityAt());
    }
}

void OtherFileList::SetSelected(int index, bool selected) {
    OtherEntry& entry = Mutable(index);
    // Leaving early when nothing changes keeps a repeated call from counting the entry twice.
    if (entry.selected == selected || IsGuarded(entry)) {
        return;
    }
    entry.selected = selected;
    selectedCount_ += selected ? 1 : -1;
    selectedSize_ += selected ? entry.size : -entry.size;
    Touched(index, index);
}

void OtherFileList::SetAllSelected(bool selected) {
    for (OtherEntry& entry : MutableEntries()) {
        // Guarded entries are forced to false here, which matches totals that never included them.
        entry.selected = selected && !IsGuarded(entry);
    }
    selectedCount_ = selected ? checkableCount_ : 0;
    selectedSize_ = selected ? totalSize_ : 0;
    Touched(0, ListCount() - 1);
}

void OtherFileList::InvertSelection() {
    for (OtherEntry& entry : MutableEntries()) {
        entry.selected = !entry.selected && !IsGuarded(entry);
    }
    // The complement needs no walk over the sizes: with 10 checkable entries and 3 selected, 7 are
    // selected afterwards.
    selectedCount_ = checkableCount_ - selectedCount_;
    selectedSize_ = totalSize_ - selectedSize_;
    Touched(0, ListCount() - 1);
}

}  // namespace orphanix

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "common/FlatTextIndex.h"
#include "common/ListObserver.h"

namespace orphanix {

// The part the two media lists share: entries with a text, appended through a
// stage so that a pass over a folder of 100,000 files reaches an observing view
// as one insertion (Commit) while its duplicate tests already see every staged
// entry; an exact-text index; a current entry; a revision number that every
// change bumps.
template <typename Entry>
class StagedList {
  public:
    int ListCount() const { return static_cast<int>(entries_.size()); }
    const Entry& At(int index) const { return entries_.at(static_cast<std::size_t>(index)); }
    const std::string& List(int index) const { return At(index).text; }
    const std::vector<Entry>& Entries() const { return entries_; }

    // Whether an entry (listed or staged) has exactly this text.
    bool Contains(std::string_view text) const {
        return index_.Find(text, FlatTextIndex::Hash(text),
                           [this](std::size_t i) -> const std::string& { return TextAt(i); }) >= 0;
    }

    int ListIndex() const { return listIndex_; }
    void SetListIndex(int index) {
        listIndex_ = (index >= 0 && index < ListCount()) ? index : -1;
        ++revision_;
    }

    void SetObserver(ListObserver* observer) { observer_ = observer; }
    // Room for `count` more entries, where a caller knows how many may come: the
    // stage takes them, and the first commit hands its array to the list whole.
    void Reserve(std::size_t count) {
        staged_.reserve(staged_.size() + count);
        index_.Reserve(index_.Count() + count);
    }
    std::uint64_t Revision() const { return revision_; }

    // The positions of the entries (listed or staged) with the longest texts by
    // bytes, at most kLongestKept of them, in no order: where a view looks first for
    // its widest row.
    std::vector<std::size_t> LongestTexts() const {
        std::vector<std::size_t> positions;
        positions.reserve(longest_.size());
        for (const auto& [length, position] : longest_) {
            positions.push_back(position);
        }
        return positions;
    }
    static constexpr std::size_t kLongestKept = 32;

  protected:
    void ClearEntries() {
        Notify(&ListObserver::AboutToReset);
        entries_.clear();
        staged_.clear();
        index_.Clear();
        longest_.clear();
        listIndex_ = -1;
        ++revision_;
        Notify(&ListObserver::WasReset);
    }

    void Stage(Entry entry) {
        KeepIfLongest(entry.text.size(), StagedAndListedCount());
        index_.Append(FlatTextIndex::Hash(entry.text));
        staged_.push_back(std::move(entry));
        ++revision_;
    }

    // Shows the staged entries: one insertion of rows.
    void CommitStaged() {
        if (staged_.empty()) {
            return;
        }
        const int first = ListCount();
        const int last = first + static_cast<int>(staged_.size()) - 1;
        if (observer_) {
            observer_->AboutToInsert(first, last);
        }
        if (entries_.empty() && entries_.capacity() <= staged_.capacity()) {
            entries_.swap(staged_);  // the usual first pass: no copy, no second array
        } else {
            // No exact reserve: one entry at a time must still grow geometrically.
            for (Entry& entry : staged_) {
                entries_.push_back(std::move(entry));
            }
            staged_.clear();
        }
        ++revision_;
        Notify(&ListObserver::WereInserted);
    }

    // Takes the entries of a list built without a view, whole: one reset, no copy.
    void AdoptEntries(StagedList&& built) {
        built.CommitStaged();
        Notify(&ListObserver::AboutToReset);
        entries_ = std::move(built.entries_);
        staged_.clear();
        index_ = std::move(built.index_);
        longest_ = std::move(built.longest_);
        listIndex_ = -1;
        ++revision_;
        Notify(&ListObserver::WasReset);
    }

    bool HasStaged() const { return !staged_.empty(); }
    // A staged or listed entry by its position among all of them.
    Entry& EntryAt(std::size_t position) {
        return position < entries_.size() ? entries_[position]
                                          : staged_[position - entries_.size()];
    }
    std::size_t StagedAndListedCount() const { return entries_.size() + staged_.size(); }

    Entry& Mutable(int index) { return entries_.at(static_cast<std::size_t>(index)); }
    std::vector<Entry>& MutableEntries() { return entries_; }

    void Touched(int first, int last) {
        ++revision_;
        if (observer_ && first <= last) {
            observer_->Changed(first, last);
        }
    }
    void Notify(void (ListObserver::*event)()) {
        if (observer_) {
            (observer_->*event)();
        }
    }

  private:
    // Keeps the longest texts in a heap of their lengths, the shortest on top: one
    // comparison for most entries.
    void KeepIfLongest(std::size_t length, std::size_t position) {
        const auto shorter = std::greater<>();
        if (longest_.size() < kLongestKept) {
            longest_.emplace_back(length, position);
            std::push_heap(longest_.begin(), longest_.end(), shorter);
        } else if (length > longest_.front().first) {
            std::pop_heap(longest_.begin(), longest_.end(), shorter);
            longest_.back() = {length, position};
            std::push_heap(longest_.begin(), longest_.end(), shorter);
        }
    }

    const std::string& TextAt(std::size_t position) const {
        return position < entries_.size() ? entries_[position].text
                                          : staged_[position - entries_.size()].text;
    }

    std::vector<Entry> entries_;
    std::vector<Entry> staged_;
    FlatTextIndex index_;
    std::vector<std::pair<std::size_t, std::size_t>> longest_;  // (length, position)
    int listIndex_ = -1;
    ListObserver* observer_ = nullptr;
    std::uint64_t revision_ = 0;
};

}  // namespace orphanix

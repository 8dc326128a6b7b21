// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "common/FlatTextIndex.h"
#include "common/ListObserver.h"
#include "common/TextArena.h"

namespace orphanix {

// The part the two media lists share: entries with a text, appended through a
// stage so that a pass over a folder of 100,000 files reaches an observing view
// as one insertion (Commit) while its duplicate tests already see every staged
// entry; an exact-text index; a current entry; a revision number that every
// change bumps. Staged entries sit in the list's own array behind the listed ones,
// so that a commit moves no entry. An entry that can borrow its text (BorrowText)
// has it kept in the list's arena instead of a string of its own.
template <typename Entry>
class StagedList {
  public:
    StagedList() = default;
    // A copy keeps the texts in an arena of its own.
    StagedList(const StagedList& other)
        : listed_(other.listed_),
          index_(other.index_),
          longest_(other.longest_),
          listIndex_(other.listIndex_),
          observer_(other.observer_),
          revision_(other.revision_) {
        entries_.reserve(other.entries_.size());
        for (const Entry& entry : other.entries_) {
            entries_.push_back(entry);
            KeepText(entries_.back());
        }
    }
    StagedList(StagedList&&) noexcept = default;
    StagedList& operator=(const StagedList& other) {
        if (this != &other) {
            StagedList copy(other);
            *this = std::move(copy);
        }
        return *this;
    }
    StagedList& operator=(StagedList&&) noexcept = default;
    ~StagedList() = default;

    int ListCount() const { return static_cast<int>(listed_); }
    const Entry& At(int index) const { return entries_[Checked(index)]; }
    // The entry's text: a view of it for entries whose texts the list keeps.
    decltype(auto) List(int index) const { return TextOf(At(index)); }
    // The listed entries (the staged ones left out).
    std::span<const Entry> Entries() const { return {entries_.data(), listed_}; }

    // Whether an entry (listed or staged) has exactly this text.
    bool Contains(std::string_view text) const {
        return index_.Find(text, FlatTextIndex::Hash(text),
                           [this](std::size_t i) -> std::string_view { return TextAt(i); }) >= 0;
    }

    int ListIndex() const { return listIndex_; }
    void SetListIndex(int index) {
        listIndex_ = (index >= 0 && index < ListCount()) ? index : -1;
        ++revision_;
    }

    void SetObserver(ListObserver* observer) { observer_ = observer; }
    // Room for `count` more entries, where a caller knows how many may come, so
    // that staging them regrows nothing.
    void Reserve(std::size_t count) {
        const std::size_t wanted = entries_.size() + count;
        if (wanted > entries_.capacity()) {
            // Never less than geometric growth: many small reserves stay linear.
            entries_.reserve(std::max(wanted, entries_.capacity() + entries_.capacity() / 2));
        }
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
        texts_.Clear();
        listed_ = 0;
        index_.Clear();
        longest_.clear();
        listIndex_ = -1;
        ++revision_;
        Notify(&ListObserver::WasReset);
    }

    void Stage(Entry entry) {
        KeepIfLongest(TextOf(entry).size(), StagedAndListedCount());
        index_.Append(FlatTextIndex::Hash(TextOf(entry)));
        KeepText(entry);
        entries_.push_back(std::move(entry));
        ++revision_;
    }

    // Shows the staged entries: one insertion of rows.
    void CommitStaged() {
        if (!HasStaged()) {
            return;
        }
        const int first = ListCount();
        const int last = static_cast<int>(entries_.size()) - 1;
        if (observer_) {
            observer_->AboutToInsert(first, last);
        }
        listed_ = entries_.size();
        ++revision_;
        Notify(&ListObserver::WereInserted);
    }

    // Takes the entries of a list built without a view, whole: one reset, no copy.
    void AdoptEntries(StagedList&& built) {
        built.CommitStaged();
        Notify(&ListObserver::AboutToReset);
        entries_ = std::move(built.entries_);
        texts_ = std::move(built.texts_);
        listed_ = entries_.size();
        built.entries_.clear();
        built.listed_ = 0;
        index_ = std::move(built.index_);
        longest_ = std::move(built.longest_);
        listIndex_ = -1;
        ++revision_;
        Notify(&ListObserver::WasReset);
    }

    bool HasStaged() const { return entries_.size() > listed_; }
    // A staged or listed entry by its position among all of them.
    Entry& EntryAt(std::size_t position) { return entries_[position]; }
    const Entry& EntryAt(std::size_t position) const { return entries_[position]; }
    std::size_t StagedAndListedCount() const { return entries_.size(); }

    Entry& Mutable(int index) { return entries_[Checked(index)]; }
    std::span<Entry> MutableEntries() { return {entries_.data(), listed_}; }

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

    std::string_view TextAt(std::size_t position) const { return TextOf(entries_[position]); }

    // An entry's text: a field of some kinds of entry, an accessor of others.
    static decltype(auto) TextOf(const Entry& entry) {
        if constexpr (requires { entry.Text(); }) {
            return entry.Text();
        } else {
            return (entry.text);
        }
    }

    static constexpr bool kKeepsTexts = requires(Entry & entry, std::string_view text) {
        entry.BorrowText(text);
    };

    // Moves the text of an entry that can borrow it into the arena.
    void KeepText(Entry& entry) {
        if constexpr (kKeepsTexts) {
            entry.BorrowText(texts_.Add(entry.Text()));
        }
    }

    // The position of a listed entry; out_of_range for any other index.
    std::size_t Checked(int index) const {
        if (index < 0 || static_cast<std::size_t>(index) >= listed_) {
            throw std::out_of_range("StagedList: no such entry");
        }
        return static_cast<std::size_t>(index);
    }

    TextArena texts_;             // the texts of entries that borrow them
    std::vector<Entry> entries_;  // the listed entries, then the staged ones
    std::size_t listed_ = 0;
    FlatTextIndex index_;
    std::vector<std::pair<std::size_t, std::size_t>> longest_;  // (length, position)
    int listIndex_ = -1;
    ListObserver* observer_ = nullptr;
    std::uint64_t revision_ = 0;
};

}  // namespace orphanix

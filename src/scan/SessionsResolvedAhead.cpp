// SPDX-License-Identifier: GPL-3.0-or-later
#include "scan/SessionsResolvedAhead.h"

#include <algorithm>
#include <exception>
#include <utility>

#include "scan/ReferenceResolver.h"

namespace orphanix {

namespace {

// Sessions are resolved on this many threads at most, and this many ahead of the
// one taken last per thread (each holds its entries until it is taken).
constexpr std::size_t kMostThreads = 4;
constexpr std::size_t kAheadPerThread = 2;

}  // namespace

ResolvedSession ResolveSession(const SessionParseKey& key, const std::string& folder,
                               bool trimFolders, FolderListings& listings) {
    ResolvedSession session;
    try {
        session.parsed = ParseSession(key, listings);
        std::vector<Reference> references = std::move(session.parsed.read.references);
        session.parsed.read.references.clear();
        const UsedFileList noEntries;
        const ReferenceResolver resolver(folder, trimFolders, session.parsed.read.recordFolder,
                                         noEntries, listings);
        session.entries.reserve(references.size());
        for (Reference& reference : references) {
            session.entries.push_back(resolver.ResolveEntry(FormsOf(std::move(reference))));
        }
        session.resolved = true;
    } catch (const std::exception&) {
        // Only running out of memory gets here; the caller reads the session again.
        session = {};
    }
    return session;
}

SessionsResolvedAhead::SessionsResolvedAhead(std::vector<SessionParseKey> keys, std::string folder,
                                             bool trimFolders, FolderListings& listings)
    : keys_(std::move(keys)),
      folder_(std::move(folder)),
      trimFolders_(trimFolders),
      listings_(listings),
      done_(keys_.size()) {
    const std::size_t threads = std::min<std::size_t>(
        {keys_.size(), kMostThreads, std::max(1u, std::thread::hardware_concurrency())});
    ahead_ = kAheadPerThread * std::max<std::size_t>(threads, 1);
    for (std::size_t t = 0; t < threads; ++t) {
        threads_.emplace_back([this] { Work(); });
    }
}

SessionsResolvedAhead::~SessionsResolvedAhead() {
    {
        const std::lock_guard<std::mutex> held(lock_);
        stop_ = true;
    }
    room_.notify_all();
    for (std::thread& thread : threads_) {
        thread.join();
    }
}

void SessionsResolvedAhead::Work() {
    std::unique_lock<std::mutex> held(lock_);
    for (;;) {
        room_.wait(held, [&] { return stop_ || next_ >= keys_.size() || next_ < taken_ + ahead_; });
        if (stop_ || next_ >= keys_.size()) {
            return;
        }
        const std::size_t i = next_++;
        held.unlock();
        ResolvedSession session = ResolveSession(keys_[i], folder_, trimFolders_, listings_);
        held.lock();
        done_[i] = std::move(session);
        ready_.notify_one();  // only the caller waits for it
    }
}

ResolvedSession SessionsResolvedAhead::Take(std::size_t i) {
    std::unique_lock<std::mutex> held(lock_);
    ready_.wait(held, [&] { return done_[i].has_value(); });
    ResolvedSession session = std::move(*done_[i]);
    done_[i].reset();
    taken_ = std::max(taken_, i + 1);
    held.unlock();
    room_.notify_one();  // one more key may be taken up
    return session;
}

}  // namespace orphanix

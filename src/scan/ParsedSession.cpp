// SPDX-License-Identifier: GPL-3.0-or-later
#include "scan/ParsedSession.h"

#include <algorithm>
#include <exception>

#include "readers/ImportTextSession.h"

namespace orphanix {

namespace {

// Sessions are parsed on this many threads at most, and this many ahead of the
// one taken last per thread (each holds its references until it is taken).
constexpr std::size_t kMostParsingThreads = 4;
constexpr std::size_t kAheadPerThread = 2;

}  // namespace

ParsedSession ParseSession(const SessionParseKey& key, FolderListings& listings) {
    ParsedSession parsed;
    parsed.key = key;
    std::string error;
    const std::optional<std::string> bytes = listings.Files().ReadAll(key.fullPath, &error);
    if (!bytes) {
        parsed.unreadable = std::move(error);
        return parsed;
    }
    TextReaderContext context;
    context.sessionFolder = key.sessionFolder;
    context.checkAllFiles = key.checkAllFiles;
    context.recordFolder = key.recordFolder;
    context.folderExists = [&listings](const std::string& path) {
        return listings.FolderExists(path);
    };
    try {
        parsed.read = ImportTextSession(key.kind, *bytes, context);
    } catch (const std::exception& failure) {
        // Only running out of memory can escape a reader.
        parsed.readerFailure = failure.what();
        parsed.read = {};
    }
    return parsed;
}

SessionsParsedAhead::SessionsParsedAhead(std::vector<SessionParseKey> keys,
                                         FolderListings& listings, bool unbounded)
    : keys_(std::move(keys)), listings_(listings), parsed_(keys_.size()) {
    const std::size_t threads = std::min<std::size_t>(
        {keys_.size(), kMostParsingThreads, std::max(1u, std::thread::hardware_concurrency())});
    ahead_ = unbounded ? keys_.size() : kAheadPerThread * std::max<std::size_t>(threads, 1);
    for (std::size_t t = 0; t < threads; ++t) {
        threads_.emplace_back([this] { Work(); });
    }
}

SessionsParsedAhead::~SessionsParsedAhead() {
    {
        const std::lock_guard<std::mutex> held(lock_);
        stop_ = true;
    }
    changed_.notify_all();
    Finish();
}

void SessionsParsedAhead::Finish() {
    for (std::thread& thread : threads_) {
        if (thread.joinable()) {
            thread.join();
        }
    }
}

void SessionsParsedAhead::Work() {
    std::unique_lock<std::mutex> held(lock_);
    for (;;) {
        changed_.wait(held,
                      [&] { return stop_ || next_ >= keys_.size() || next_ < taken_ + ahead_; });
        if (stop_ || next_ >= keys_.size()) {
            return;
        }
        const std::size_t i = next_++;
        held.unlock();
        ParsedSession parsed = ParseSession(keys_[i], listings_);
        held.lock();
        parsed_[i] = std::move(parsed);
        changed_.notify_all();
    }
}

ParsedSession SessionsParsedAhead::Take(std::size_t i) {
    std::unique_lock<std::mutex> held(lock_);
    changed_.wait(held, [&] { return parsed_[i].has_value(); });
    ParsedSession parsed = std::move(*parsed_[i]);
    parsed_[i].reset();
    taken_ = std::max(taken_, i + 1);
    changed_.notify_all();
    return parsed;
}

}  // namespace orphanix

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <condition_variable>
#include <cstddef>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/FolderListings.h"
#include "readers/ImportRPP.h"
#include "readers/SessionKind.h"

namespace orphanix {

// What a text session is parsed with: a parse is taken only by a scan that would
// parse the same file the same way.
struct SessionParseKey {
    std::string fullPath;
    SessionKind kind = SessionKind::Rpp;
    std::string sessionFolder;  // with a trailing separator
    bool checkAllFiles = false;
    std::string recordFolder;  // before the session is read

    bool operator==(const SessionParseKey&) const = default;
};

// A text session read and parsed, its references not yet resolved: what the
// scan would tell about it, in the order it would tell it.
struct ParsedSession {
    SessionParseKey key;
    std::optional<std::string> unreadable;     // why the file could not be read
    std::optional<std::string> readerFailure;  // what escaped the reader
    TextReaderResult read;
};

// Reads and parses the session of `key`; the reader's folder test asks `listings`,
// which only looks up what is listed already (several parses may run at once).
ParsedSession ParseSession(const SessionParseKey& key, FolderListings& listings);

// Sessions parsed ahead on a few threads while the caller resolves the ones before,
// never more than a few ahead of the one taken last. Take them in order.
class SessionsParsedAhead {
  public:
    // `unbounded`: every key is parsed as soon as a thread is free, however many
    // wait to be taken.
    SessionsParsedAhead(std::vector<SessionParseKey> keys, FolderListings& listings,
                        bool unbounded = false);
    ~SessionsParsedAhead();
    SessionsParsedAhead(const SessionsParsedAhead&) = delete;
    SessionsParsedAhead& operator=(const SessionsParsedAhead&) = delete;

    std::size_t Size() const { return keys_.size(); }
    const SessionParseKey& Key(std::size_t i) const { return keys_[i]; }
    // Returns once every key is parsed (unbounded only): the threads have ended, and
    // nothing of the listings is asked any more.
    void Finish();
    // The parse of the i-th key, waited for; each is taken once, in order.
    ParsedSession Take(std::size_t i);

  private:
    void Work();

    std::vector<SessionParseKey> keys_;
    FolderListings& listings_;
    std::vector<std::optional<ParsedSession>> parsed_;
    std::mutex lock_;
    std::condition_variable changed_;
    std::size_t next_ = 0;   // the next key a thread takes up
    std::size_t taken_ = 0;  // how many the caller has taken
    std::size_t ahead_ = 0;  // how far past them the threads may parse
    bool stop_ = false;
    std::vector<std::thread> threads_;
};

}  // namespace orphanix

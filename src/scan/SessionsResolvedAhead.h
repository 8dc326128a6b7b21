// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <condition_variable>
#include <cstddef>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "common/UsedFileList.h"
#include "platform/FolderListings.h"
#include "scan/ParsedSession.h"

namespace orphanix {

// A text session parsed and its references resolved, not yet merged into a scan's
// list: `entries` are its references in order (moved out of `parsed`), each as the
// resolver gives it before the test against the entries listed so far. Nothing of
// it when `resolved` is false (the resolving failed: the scan reads it itself).
struct ResolvedSession {
    ParsedSession parsed;
    std::vector<UsedEntry> entries;
    bool resolved = false;
};

// Reads, parses and resolves the session of `key` against the session folder
// `folder`, with the record folder the session itself leaves (as the scan resolves
// its references right after reading it).
ResolvedSession ResolveSession(const SessionParseKey& key, const std::string& folder,
                               bool trimFolders, FolderListings& listings);

// Sessions parsed and resolved ahead on a few threads while the caller merges the
// ones before, never more than a few ahead of the one taken last. The caller lists
// nothing new meanwhile, so each is resolved as the caller would resolve it. Take
// them in order.
class SessionsResolvedAhead {
  public:
    SessionsResolvedAhead(std::vector<SessionParseKey> keys, std::string folder, bool trimFolders,
                          FolderListings& listings);
    ~SessionsResolvedAhead();
    SessionsResolvedAhead(const SessionsResolvedAhead&) = delete;
    SessionsResolvedAhead& operator=(const SessionsResolvedAhead&) = delete;

    std::size_t Size() const { return keys_.size(); }
    // The i-th session, waited for; each is taken once, in order.
    ResolvedSession Take(std::size_t i);

  private:
    void Work();

    std::vector<SessionParseKey> keys_;
    const std::string folder_;
    const bool trimFolders_;
    FolderListings& listings_;
    std::vector<std::optional<ResolvedSession>> done_;
    std::mutex lock_;
    std::condition_variable room_;   // a thread may take up the next key, or stop
    std::condition_variable ready_;  // a session is done
    std::size_t next_ = 0;           // the next key a thread takes up
    std::size_t taken_ = 0;          // how many the caller has taken
    std::size_t ahead_ = 0;          // how far past them the threads may go
    bool stop_ = false;
    std::vector<std::thread> threads_;
};

}  // namespace orphanix

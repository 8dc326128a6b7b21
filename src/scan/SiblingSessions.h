// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "common/FileIdentity.h"
#include "common/OtherFileList.h"
#include "common/TextHash.h"
#include "platform/FolderListings.h"
#include "scan/ParsedSession.h"
#include "scan/ScanProgress.h"
#include "scan/ScanRequest.h"
#include "scan/ScanResult.h"

namespace orphanix {

// The files that the folder's other sessions and the editors' backups use, for
// the guard: a listed file that another session uses stays where it is, one that
// only a backup uses is marked. Files are told apart by identity, or by their
// normalised path where none is known, in any letter case: a case-blind disk opens
// a name written in another case, which the listing does not hold, so such a file
// is known by its path alone.
class SessionGuard {
  public:
    // Room for this many session uses, so that adding them regrows nothing.
    void ReserveSessionUses(std::size_t count);
    // Notes that the session (or backup) with index `user` in reading order, named
    // `name`, uses the file; a user is counted once per file.
    void AddSessionUse(const FileIdentity& identity, const std::string& normalPath, int user,
                       const std::string& name);
    void AddBackupUse(const FileIdentity& identity, const std::string& normalPath, int user,
                      const std::string& name);
    // The same for many files, each known by its identity; `hashes` holds the
    // FileIdentityHasher hashes of the first of them, made already (any number).
    void AddSessionUses(std::span<const FileIdentity> identities, int user, const std::string& name,
                        std::span<const std::size_t> hashes = {});
    void AddBackupUses(std::span<const FileIdentity> identities, int user, const std::string& name,
                       std::span<const std::size_t> hashes = {});
    // Once every use is added: makes each distinct mark once, for Mark to share
    // between the entries it marks. Without it, Mark makes one for each entry.
    void ShareMarks();

    // The guard's marks on an entry about to be listed, whose file is named `name`:
    // every session file of the five kinds guards itself (it names itself); a file
    // that another session uses is guarded by it; one that only a backup uses is
    // marked with the backup.
    void Mark(OtherEntry& entry, std::string_view name) const;

    // What Mark would give a new entry of this identity, whose path is `folder` (with
    // its trailing separator) and `name` joined, found without the entry: helper
    // threads may ask it beside each other once ShareMarks has run. kMarkByEntry
    // where only Mark can tell.
    using MarkFound = std::uint16_t;
    static constexpr MarkFound kNoMark = 0;
    static constexpr MarkFound kMarkByEntry = 1;
    static constexpr MarkFound kFirstSharedMark = 2;  // the code of shared mark 0
    MarkFound MarkFor(const FileIdentity& identity, std::string_view folder,
                      std::string_view name) const;
    // Asks for the memory that MarkFor of this identity reads first, a few files
    // before it is asked.
    void PrefetchMarkFor(const FileIdentity& identity) const {
        sessions_.byIdentity.Prefetch(FileIdentityHasher{}(identity));
    }
    // The marks of Mark on an entry about to be listed, from what MarkFor found for it.
    void MarkAsFound(OtherEntry& entry, std::string_view name, MarkFound found) const;

  private:
    // How many users a file has: the first (an index in reading order), the number
    // of further ones, and the last, so that a user is counted once per file.
    struct Counted {
        int firstUser = -1;
        int more = 0;
        int lastUser = -1;
        int mark = -1;  // in marks_, once shared
    };
    // Known identities to the index of their count: a flat open-addressing table of
    // indexes beside the identities in the order they came. Every listed file is
    // looked up, and most are found; small slots keep the table in the cache.
    class IdentityTable {
      public:
        // The index of the identity, added as the next one when it is new; `hash` is
        // its FileIdentityHasher hash.
        int FindOrAdd(const FileIdentity& identity) {
            return FindOrAdd(identity, FileIdentityHasher{}(identity));
        }
        int FindOrAdd(const FileIdentity& identity, std::size_t hash);
        // The index held for the identity, or -1.
        int Find(const FileIdentity& identity) const;
        void Reserve(std::size_t count);
        std::size_t Size() const { return identities_.size(); }
        // Asks the processor to fetch the first slot of an identity of this hash: the
        // slots of many identities are fetched beside each other before they are read.
        void Prefetch(std::size_t hash) const;

      private:
        // The slot that holds the identity, or the free one where it would go.
        std::size_t SlotOf(const FileIdentity& identity, std::size_t hash) const;
        void Rehash(std::size_t size);
        // Each slot holds an index into identities_ plus one; 0 is a free slot.
        std::vector<std::uint32_t> slots_;
        std::vector<FileIdentity> identities_;
    };
    struct Uses {
        IdentityTable byIdentity;
        // Beside byIdentity's indexes.
        std::vector<Counted> counts;
        // By the upper-cased normal path.
        std::unordered_map<std::string, Counted, TextHasher, std::equal_to<>> byPath;
    };
    void Add(Uses& uses, const FileIdentity& identity, const std::string& normalPath, int user,
             const std::string& name);
    void AddAll(Uses& uses, std::span<const FileIdentity> identities, int user,
                const std::string& name, std::span<const std::size_t> hashes);
    // The first name given for the user is its name.
    void NameUser(int user, const std::string& name);
    // Counts `user` among the users of a file, once.
    static void Count(Counted& counted, int user);
    // The count of the file of this identity, or of the upper-cased normal path
    // `upperPath()` gives where the identity is not counted.
    template <typename UpperPath>
    static const Counted* Find(const Uses& uses, const FileIdentity& identity, UpperPath upperPath);
    // Gives each count of `uses` the index of its mark in marks_, made from `make`
    // (the first user and the number of more) once for each distinct one.
    template <typename MakeMark>
    void ShareMarksOf(Uses& uses, MakeMark make);

    // The file name of each user, by its index.
    std::vector<std::string> userNames_;
    Uses sessions_;
    Uses backups_;
    std::vector<SharedRecord<UseMark>> marks_;
};

// What the guard read: the uses, the files it read (siblings and backups), and
// the diagnostics of the siblings that could not be read, which count as not read.
struct SiblingReading {
    SessionGuard guard;
    std::vector<SessionRead> read;
    std::vector<ScanDiagnostic> diagnostics;
    std::vector<std::string> notRead;
    bool cancelled = false;
};

// The text siblings of a session folder that is listed already, read and parsed
// on threads of their own while the scan reads its own sessions, and looked up in
// the folder's listing; the guard takes them where it always read them, and reads
// anything else itself. Nothing of the listings is asked from the threads.
class SiblingsParsedAhead {
  public:
    // Nothing when the folder is not listed yet (the guard lists it where it did).
    static std::unique_ptr<SiblingsParsedAhead> Start(const ScanRequest& request,
                                                      FolderListings& listings);

    struct Reading;
    explicit SiblingsParsedAhead(std::unique_ptr<Reading> reading);
    ~SiblingsParsedAhead();
    SiblingsParsedAhead(const SiblingsParsedAhead&) = delete;
    SiblingsParsedAhead& operator=(const SiblingsParsedAhead&) = delete;
    // What ReadSiblingSessions takes the parses from.
    Reading& Parts() { return *reading_; }

  private:
    std::unique_ptr<Reading> reading_;
};

// Reads every session file of the five kinds in the request's folder but the
// scan's own sessions, and the editors' backups beside them (*.rpp-bak,
// Backups/*.rpp-bak, *.veg.bak); their references are resolved as the scan's are.
// The folder's listing is the one the scan lists its other files from; the files
// are read on a few threads over it, and `progress` is called on this one only.
// Siblings parsed `ahead` are taken from there, as those the guard parses from the
// folder's names while the statuses of its listing come in.
SiblingReading ReadSiblingSessions(const ScanRequest& request, FolderListings& listings,
                                   ScanProgress& progress, SiblingsParsedAhead* ahead = nullptr);

}  // namespace orphanix

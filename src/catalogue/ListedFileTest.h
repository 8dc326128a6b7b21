// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "catalogue/IgnoreRule.h"
#include "catalogue/UsedFileIndex.h"
#include "common/TextHash.h"
#include "platform/PackedFolder.h"

namespace orphanix {

// What the main pass's tests found for one listed file: kept out (used by its
// text or as a file, a peak file, a session file to ignore), the namesake of the
// missing used entry with that index (>= 0), or to be staged.
using Verdict = std::int32_t;
constexpr Verdict kStaged = -1;
constexpr Verdict kKeptOut = -2;

// The folder part of a pass's candidates and what is needed to compare listed
// files of the folder with the used entries: made once for a pass, then only read,
// by as many ListedFileTest as there are threads.
struct ListedFolderKeys {
    struct Keys {
        std::string compared;
        std::string comparedAgain;
    };
    // A listed file is compared by its path (shortened when folders are ignored),
    // and that shortened (again) for used bare names; for a name without a
    // separator, these are the folder parts below followed by the name's key.
    struct Where {
        std::string mpath;
        std::string sFolder;
        bool fullPathFolder = false;  // `sFolder` is listed as it stands
        bool trimFolders = false;
        std::string recordFolder;
        std::string sessionFolder;
    };

    ListedFolderKeys(Where where, const std::string& listedFolder, const UsedFileIndex& index,
                     const IgnoreRule& ignore, bool auditionKind, std::string_view peakExtension);

    // The candidate texts of `name` (which may hold separators) as they stand.
    Keys Candidates(const std::string& name) const;

    Where where;
    const UsedFileIndex* index;
    const IgnoreRule* ignore;
    bool auditionKind;
    std::string upperPeakExtension;
    std::string pathPrefix;  // the listed folder's normal form and a separator
    Keys prefixes;
    Keys loosePrefixes;  // their composed forms (or themselves)
    bool loosePrefixesDiffer = false;
    TextHashPrefix comparedHash;
    TextHashPrefix comparedAgainHash;
    TextHashPrefix looseComparedHash;
    TextHashPrefix looseComparedAgainHash;
};

// The tests of the main pass on one listed file that read nothing but the pass's
// keys, the used index and the listing: which is why they may run on several
// threads at once, one ListedFileTest each (the scratch texts are its own). The
// text functions they call (upper case and composed forms through QString, the
// session-file pattern) work on their own copies and share no state.
class ListedFileTest {
  public:
    explicit ListedFileTest(const ListedFolderKeys& keys) : keys_(&keys) {}

    Verdict Of(const ListedEntry& file);

  private:
    // Whether a used entry's text is `prefixes` + `rest` (IsUsedByText of those).
    bool IsUsedByName(const ListedFolderKeys::Keys& prefixes, const TextHashPrefix& compared,
                      const TextHashPrefix& comparedAgain, std::string_view rest) const;
    bool IsUsedByText(const ListedFolderKeys::Keys& keys) const;
    Verdict WithSeparator(const ListedEntry& file);
    Verdict AsFile(const ListedEntry& file);

    const ListedFolderKeys* keys_;
    std::string nameKey_;
    std::string looseNameKey_;
    std::string path_;
    ListedFolderKeys::Keys texts_;
    ListedFolderKeys::Keys looseTexts_;
};

}  // namespace orphanix

// SPDX-License-Identifier: GPL-3.0-or-later
#include "FileCensus.h"

#include <algorithm>
#include <fstream>
#include <map>
#include <optional>
#include <system_error>

namespace orphanix::killtest {

namespace fs = std::filesystem;

namespace {

// A move's manifest, which the run writes into the destination beside the files.
bool IsManifest(const std::string& name) {
    return name.starts_with("orphanix-move-") && name.ends_with(".jsonl");
}

// The hidden name a copy is written under before it is renamed into place.
bool IsCopyTemporary(const std::string& name) {
    static const std::string kPrefix = ".orphanix-copy-";
    static const std::string kSuffix = ".tmp";
    return name.size() > kPrefix.size() + kSuffix.size() && name.starts_with(kPrefix) &&
           name.ends_with(kSuffix);
}

int HexValue(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return -1;
}

// A trash information path with its %XX escapes decoded (some writers escape it,
// some do not; the originals' names hold no '%').
std::string PercentDecoded(const std::string& text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '%' && i + 2 < text.size() && HexValue(text[i + 1]) >= 0 &&
            HexValue(text[i + 2]) >= 0) {
            out.push_back(static_cast<char>(HexValue(text[i + 1]) * 16 + HexValue(text[i + 2])));
            i += 2;
        } else {
            out.push_back(text[i]);
        }
    }
    return out;
}

// The original path that a trash information file records.
std::optional<fs::path> TrashedFrom(const fs::path& infoFile) {
    std::ifstream in(infoFile);
    std::string line;
    while (std::getline(in, line)) {
        if (line.starts_with("Path=")) {
            return fs::path(PercentDecoded(line.substr(5)));
        }
    }
    return std::nullopt;
}

std::vector<std::string> NamesIn(const fs::path& folder) {
    std::vector<std::string> names;
    std::error_code error;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder, error)) {
        names.push_back(entry.path().filename().string());
    }
    return names;
}

class CensusTaker {
  public:
    CensusTaker(const Workspace& workspace, const std::vector<OriginalFile>& originals,
                ContentDigests& digests)
        : workspace_(workspace), digests_(digests) {
        for (const OriginalFile& original : originals) {
            byName_.emplace(original.name, &original);
        }
    }

    Census Take() {
        LookAtStrays();
        LookAtSession();
        LookAtDestination();
        LookAtTrash();
        AccountForOriginals();
        return std::move(census_);
    }

  private:
    void Fault(std::string text) { census_.faults.push_back(std::move(text)); }

    // Whether the file at `path` holds the bytes of the original `name`.
    bool Whole(const fs::path& path, const OriginalFile& original) {
        ++census_.filesChecked;
        const std::optional<Digest> digest = digests_.Of(path);
        return digest && *digest == original.digest;
    }

    const OriginalFile* Original(const std::string& name) const {
        const auto found = byName_.find(name);
        return found == byName_.end() ? nullptr : found->second;
    }

    // Nothing may appear beside the workspace's own folders: a trash made in the
    // working folder, say.
    void LookAtStrays() {
        static const std::set<std::string> kRoot = {"session", "moved", "data", "home", "logs"};
        for (const std::string& name : NamesIn(workspace_.Root())) {
            if (!kRoot.contains(name)) {
                Fault("unexpected entry in the workspace: " + name);
            }
        }
        for (const std::string& name : NamesIn(workspace_.DataHome())) {
            if (name != "Trash") {
                Fault("unexpected entry in the data home: " + name);
            }
        }
    }

    void LookAtSession() {
        for (const std::string& name : NamesIn(workspace_.Session())) {
            const OriginalFile* original = Original(name);
            // A restore copies back through the same hidden names.
            if (IsCopyTemporary(name)) {
                census_.temporaries.insert(name);
                continue;
            }
            if (original == nullptr) {
                Fault("unexpected file in the session folder: " + name);
            } else if (!Whole(workspace_.Session() / name, *original)) {
                Fault("changed in the session folder: " + name);
            } else {
                inSession_.insert(name);
                foundWhole_.insert(name);
            }
        }
    }

    void LookAtDestination() {
        for (const std::string& name : NamesIn(workspace_.Destination())) {
            if (IsCopyTemporary(name)) {
                census_.temporaries.insert(name);
                continue;
            }
            if (IsManifest(name)) {
                ++census_.manifests;
                continue;
            }
            const OriginalFile* original = Original(name);
            if (original == nullptr || !original->moves) {
                Fault("unexpected file in the destination: " + name);
            } else if (!Whole(workspace_.Destination() / name, *original)) {
                Fault("not whole under its final name in the destination: " + name);
            } else {
                ++census_.inDestination;
                foundWhole_.insert(name);
                if (inSession_.contains(name)) {
                    census_.inBothPlaces.insert(name);
                }
            }
        }
    }

    // Each file in the trash is named back to its original by its information
    // file. The trash creates that file empty, moves the file in and then writes
    // it, so a kill in between leaves it empty: the file's own name, less the
    // "-NNNN" the trash adds to a taken name, tells the original then.
    void LookAtTrash() {
        const fs::path files = workspace_.Trash() / "files";
        const fs::path infos = workspace_.Trash() / "info";
        for (const std::string& name : NamesIn(files)) {
            const fs::path info = infos / (name + ".trashinfo");
            if (!fs::exists(info)) {
                Fault("in the trash without information: " + name);
                continue;
            }
            std::optional<fs::path> from = TrashedFrom(info);
            if (!from) {
                census_.trashedWithoutOrigin.insert(name);
                from = workspace_.Session() / NameBeforeTrash(name);
            }
            LookAtTrashed(files / name, *from);
        }
        for (const std::string& name : NamesIn(infos)) {
            const std::string suffix = ".trashinfo";
            if (name.ends_with(suffix) &&
                !fs::exists(files / name.substr(0, name.size() - suffix.size()))) {
                census_.infosWithoutFile.insert(name);
            }
        }
    }

    void LookAtTrashed(const fs::path& file, const fs::path& from) {
        const std::string where = file.filename().string() + " (from " + from.string() + ")";
        std::error_code error;
        const OriginalFile* original = Original(from.filename().string());
        // A copy in the destination that a run's yes replaced goes to the trash
        // first, where it is kept whole.
        if (fs::equivalent(from.parent_path(), workspace_.Destination(), error)) {
            if (original == nullptr || !original->moves || !Whole(file, *original)) {
                Fault("a replaced copy not whole in the trash: " + where);
            } else {
                ++census_.replacedInTrash;
                foundWhole_.insert(original->name);
            }
            return;
        }
        if (!fs::equivalent(from.parent_path(), workspace_.Session(), error)) {
            Fault("in the trash from elsewhere: " + where);
        } else if (original == nullptr || !original->moves) {
            Fault("trashed though it is no moving original: " + where);
        } else if (!Whole(file, *original)) {
            Fault("not whole in the trash: " + where);
        } else {
            ++census_.inTrash;
            foundWhole_.insert(original->name);
        }
    }

    // The name in the trash less the "-NNNN" the trash adds when the name is taken,
    // when that gives an original's name.
    std::string NameBeforeTrash(const std::string& name) const {
        constexpr std::size_t kCounter = 5;
        if (Original(name) == nullptr && name.size() > kCounter &&
            name[name.size() - kCounter] == '-' &&
            std::all_of(name.end() - kCounter + 1, name.end(),
                        [](char c) { return c >= '0' && c <= '9'; })) {
            return name.substr(0, name.size() - kCounter);
        }
        return name;
    }

    void AccountForOriginals() {
        for (const auto& [name, original] : byName_) {
            if (!foundWhole_.contains(name)) {
                Fault("lost: " + name);
            } else if (!original->moves && !inSession_.contains(name)) {
                Fault("left the session folder though it must stay: " + name);
            }
            if (original->moves && inSession_.contains(name)) {
                ++census_.inSession;
            }
        }
    }

    const Workspace& workspace_;
    ContentDigests& digests_;
    std::map<std::string, const OriginalFile*> byName_;
    std::set<std::string> inSession_;
    std::set<std::string> foundWhole_;
    Census census_;
};

}  // namespace

Census TakeCensus(const Workspace& workspace, const std::vector<OriginalFile>& originals,
                  ContentDigests& digests) {
    return CensusTaker(workspace, originals, digests).Take();
}

}  // namespace orphanix::killtest

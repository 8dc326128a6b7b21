// SPDX-License-Identifier: GPL-3.0-or-later
#include "scan/ReferenceResolver.h"

#include "common/NameForms.h"
#include "common/NormalPath.h"
#include "common/PathText.h"
#include "common/TextLines.h"
#include "scan/FolderTrim.h"

namespace orphanix {

ReferenceForms FormsOf(Reference&& reference) {
    ReferenceForms forms{std::move(reference.text), {}, std::move(reference.relative)};
    if (!reference.raw.empty()) {
        forms.alternatives.push_back(std::move(reference.raw));
    }
    return forms;
}

ReferenceForms FormsOf(const SessionFileEntry& record) {
    ReferenceForms forms{std::string(TrimSpaces(record.FileName)), {}, {}};
    if (forms.text != record.FileName) {
        forms.alternatives.push_back(record.FileName);
    }
    if (!record.RawFileName.empty()) {
        const std::string trimmedRaw(TrimSpaces(record.RawFileName));
        forms.alternatives.push_back(trimmedRaw);
        if (trimmedRaw != record.RawFileName) {
            forms.alternatives.push_back(record.RawFileName);
        }
    }
    return forms;
}

ReferenceResolver::ReferenceResolver(const std::string& folder, bool trimFolders,
                                     const std::string& recordFolder, const UsedFileList& used,
                                     FolderListings& listings)
    : folder_(folder),
      sessionFolder_(folder),
      trimFolders_(trimFolders),
      recordFolder_(recordFolder),
      used_(used),
      listings_(listings) {
    AddBackslash(sessionFolder_);
}

ReferenceResolver::Resolved ReferenceResolver::ApplyEntryRules(const std::string& reference) const {
    const std::string& sessionFolder = sessionFolder_;
    Resolved resolved{reference, {}, {}};
    if (trimFolders_) {
        resolved.text = TrimFolders(recordFolder_, folder_, reference);
        resolved.rootProbe = folder_;
        resolved.existencePath = sessionFolder + resolved.text;
    } else if (!IsBareName(reference)) {
        // Relative references name files below the session folder, for the binary
        // kind too.
        const bool relative =
            reference.find(':') == std::string::npos && !IsSeparator(reference[0]);
        if (relative) {
            resolved.text = sessionFolder + reference;
        }
        resolved.rootProbe = resolved.text;
        resolved.existencePath = resolved.text;
    } else {
        resolved.rootProbe = sessionFolder;
        resolved.existencePath = sessionFolder + reference;
    }
    return resolved;
}

std::string ReferenceResolver::TestedPath(const Resolved& resolved) const {
    if (!listings_.Files().RootExists(resolved.rootProbe)) {
        return {};
    }
    std::string path = resolved.existencePath;
    if (!IsRootedPath(path)) {
        // Never looked up as it stands: that would ask the current folder.
        path = JoinPath(sessionFolder_, path);
    }
    return LexicallyNormal(path);
}

bool ReferenceResolver::TryPath(const std::string& path, UsedEntry& entry) const {
    if (path.empty()) {
        return false;
    }
    const FileStatus status = listings_.Status(path);
    if (!status.IsFile()) {
        return false;
    }
    entry.path = path;
    entry.exists = true;
    entry.identity = status.identity;
    return true;
}

bool ReferenceResolver::TryDiskForms(const std::string& path, UsedEntry& entry) const {
    if (path.empty()) {
        return false;
    }
    for (const std::string& form : DiskFormsOfReference(path)) {
        if (TryPath(form, entry)) {
            return true;
        }
    }
    return false;
}

std::optional<UsedEntry> ReferenceResolver::Resolve(const ReferenceForms& reference) const {
    UsedEntry entry = ResolveEntry(reference);
    if (used_.Contains(entry.text)) {
        return std::nullopt;
    }
    return entry;
}

UsedEntry ReferenceResolver::ResolveEntry(const ReferenceForms& reference) const {
    const Resolved resolved = ApplyEntryRules(reference.text);
    UsedEntry entry;
    entry.text = resolved.text;
    entry.path = TestedPath(resolved);
    TryPath(entry.path, entry);
    // Every form that names a file keeps that file: the first one found is the
    // entry's, the others are noted beside it.
    for (const std::string& alternative : reference.alternatives) {
        const std::string path = TestedPath(ApplyEntryRules(alternative));
        if (entry.exists) {
            const FileStatus status = path.empty() ? FileStatus{} : listings_.Status(path);
            if (status.IsFile() && status.identity != entry.identity) {
                entry.AddAlsoUse(status.identity);
            }
        } else {
            TryPath(path, entry);
        }
    }
    // A moved project: the path recorded relative to the session names the file
    // where the absolute one (often on a drive of another machine) names none.
    std::string relative;
    if (!entry.exists && !reference.relative.empty()) {
        relative = LexicallyNormal(JoinPath(sessionFolder_, reference.relative));
        if (TryPath(relative, entry)) {
            entry.text = relative;
        }
    }
    // Last, the name as a person reads it: the file on disk may be stored in the
    // other Unicode form, or without the dots and spaces that end the reference
    // (Windows drops them when it opens the file). The entry then names that file.
    if (!entry.exists && !TryDiskForms(entry.path, entry) && TryDiskForms(relative, entry)) {
        entry.text = relative;
    }
    return entry;
}

}  // namespace orphanix

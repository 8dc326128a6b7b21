// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/FileSystem.h"

#include "platform/HeldFiles.h"
#include "platform/NativeFiles.h"

namespace orphanix {

namespace {

// Whether two readings name the same file, where both know it.
bool SameOrUnknown(const FileIdentity& a, const FileIdentity& b) {
    // An identity unknown on either side counts as a match; only two known identities that differ
    // give false.
    return !a.Known() || !b.Known() || a == b;
}

}  // namespace

// Nothing is kept open here: the handle is made from the path and the identity read now, which
// CheckHeld later compares with a new reading. On failure `folder` is left as it was.
FileOpResult FileSystem::OpenFolder(const std::string& path, FolderHandle& folder) const {
    const FileStatus status = Status(path);
    if (!status.IsFolder()) {
        return FailureOf(status.type == FileStatus::Type::None
                             ? std::errc::no_such_file_or_directory
                             : std::errc::not_a_directory);
    }
    folder = FolderHandle(path, status.identity);
    return FileOpResult::Success();
}

FileStatus FileSystem::StatusIn(const FolderHandle& folder, const std::string& name,
                                bool followLinks) const {
    const std::string path = folder.PathOf(name);
    // Status follows links, so a link has to be recognised before it is called.
    if (!followLinks && IsLink(path)) {
        FileStatus status;
        status.type = FileStatus::Type::Other;
        status.link = true;
        return status;
    }
    return Status(path);
}

FileOpResult FileSystem::OpenHeld(const FolderHandle& folder, const std::string& name,
                                  HeldFile& file) const {
    // Only the folder's address is kept, so the FolderHandle must outlive the held file and stay
    // where it is.
    file.folder = &folder;
    file.name = name;
    const std::string path = folder.PathOf(name);
    file.link = IsLink(path);
    file.status = Status(path);
    // For a link, Status has read the target, whose identity is not the entry's own, so the
    // entry's stays unknown.
    file.entry = file.link ? FileIdentity{} : file.status.identity;
    // A link whose target is missing still opens, because the move handles the link itself.
    if (!file.link && file.status.type == FileStatus::Type::None) {
        return FailureOf(std::errc::no_such_file_or_directory);
    }
    return FileOpResult::Success();
}

FileOpResult FileSystem::CheckHeld(const HeldFile& file, const ListedFile& listed) const {
    // The folder comes first: if its path now names another folder, the checks by path below would
    // look at the wrong entry.
    if (!SameOrUnknown(Status(file.folder->Path()).identity, file.folder->Identity())) {
        return FileChanged();
    }
    const std::string path = file.Path();
    if (file.link) {
        return IsLink(path) ? FileOpResult::Success() : FileChanged();
    }
    const FileStatus now = Status(path);
    // Unknown identities and a modification time of 0 are passed over, but the size always counts:
    // a file listed with 100 bytes that now has 120 fails even where no identity is known.
    const bool same =
        now.IsFile() && SameOrUnknown(now.identity, listed.identity) &&
        SameOrUnknown(now.identity, file.entry) && now.size == listed.size &&
        (now.modified == 0 || listed.modified == 0 || now.modified == listed.modified);
    return same ? FileOpResult::Success() : FileChanged();
}

FileOpResult FileSystem::CopyHeld(const HeldFile& from, const FolderHandle& to,
                                  const std::string& name, bool overwrite,
                                  const std::function<FileOpResult()>& beforePlacing,
                                  std::optional<ContentHash>* copyHash) {
    if (copyHash != nullptr) {
        copyHash->reset();  // the copy by path reads nothing itself
    }
    // By path the copy is in place before it can be checked: a copy of a file that
    // changed meanwhile is taken away again.
    const std::string copy = to.PathOf(name);
    FileOpResult copied =
        from.link ? CopyLink(from.Path(), copy, overwrite) : CopyFile(from.Path(), copy, overwrite);
    // Without a `beforePlacing` there is nothing more to ask, and the copy's own result stands.
    if (!copied.ok || !beforePlacing) {
        return copied;
    }
    // The caller gets the reason the check failed, not the outcome of the delete.
    if (FileOpResult checked = beforePlacing(); !checked.ok) {
        DeleteFile(copy);
        return checked;
    }
    return copied;
}

FileOpResult FileSystem::ConfirmHeldCopy(const HeldFile& from, const FolderHandle& to,
                                         const std::string& name) {
    return ConfirmCopy(from.Path(), to.PathOf(name));
}

FileOpResult FileSystem::DeleteIn(const FolderHandle& folder, const std::string& name,
                                  const FileIdentity& identity) {
    const std::string path = folder.PathOf(name);
    // Links are not followed here, so a link is never judged by the identity of the file it leads
    // to.
    if (!SameOrUnknown(StatusIn(folder, name, false).identity, identity)) {
        return FileChanged();
    }
    return DeleteFile(path);
}

}  // namespace orphanix

// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/FreedesktopTrash.h"

#include "platform/Descriptor.h"
#include "platform/NativeFiles.h"
#include "platform/StdFileCopy.h"

#include <QByteArray>
#include <QList>
#include <QtGlobal>
#include <cerrno>
#include <cstdio>
#include <ctime>
#include <system_error>

#if defined(Q_OS_UNIX) && !defined(Q_OS_DARWIN)
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#define ORPHANIX_FREEDESKTOP_TRASH 1
#endif

namespace orphanix {

#ifdef ORPHANIX_FREEDESKTOP_TRASH

namespace {

// Shared by the move and the search so that both cover the same names: counters run from 0 to
// 9999, which also keeps the number at four digits.
constexpr int kMostNamesTried = 10000;

// "take.wav", then "take-0001.wav", "take-0002.wav"...: the extension stays last, so
// a file manager still knows the file.
std::string TrashedName(const std::string& name, int counter) {
    if (counter == 0) {
        return name;
    }
    char number[16];
    std::snprintf(number, sizeof number, "-%04d", counter);
    // Only the last dot counts, so "a.tar.gz" becomes "a.tar-0001.gz". A dot in front marks a
    // hidden name, not an extension: ".notes" becomes ".notes-0001".
    const std::size_t dot = name.rfind('.');
    if (dot == std::string::npos || dot == 0) {
        return name + number;
    }
    return name.substr(0, dot) + number + name.substr(dot);
}

// The information file's text: the original path, percent-encoded byte for byte
// (a name need not be UTF-8; "/" and the unreserved characters stay), and the local
// time of the deletion.
std::string InformationOf(const std::string& file) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string text = "[Trash Info]\nPath=";
    text.reserve(text.size() + file.size() + 48);
    for (const char c : file) {
        // As a signed char, a byte above 0x7F would be negative and give a wrong index into the
        // digits below.
        const auto byte = static_cast<unsigned char>(c);
        const bool kept = (byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z') ||
                          (byte >= '0' && byte <= '9') || byte == '-' || byte == '.' ||
                          byte == '_' || byte == '~' || byte == '/';
        if (kept) {
            text.push_back(c);
        } else {
            // A space, byte 0x20, becomes "%20": the high four bits give the 2, the low four the
            // 0.
            text.push_back('%');
            text.push_back(kHex[byte >> 4]);
            text.push_back(kHex[byte & 0xF]);
        }
    }
    const std::time_t now = std::time(nullptr);
    struct tm local {};
    // Zeroed, so that a failed time conversion leaves an empty date instead of stray bytes.
    char date[32] = {};
    if (::localtime_r(&now, &local) != nullptr) {
        std::strftime(date, sizeof date, "%Y-%m-%dT%H:%M:%S", &local);
    }
    return text + "\nDeletionDate=" + date + "\n";
}

// Creates the information file `record` of the held info/ folder holding `text`;
// fails with file_exists when the name is taken, and removes what a failed write
// left.
std::error_code WriteNewFile(int info, const std::string& record, const std::string& text) {
    // O_EXCL makes creation and the test for a taken name one step, so two programs trashing the
    // same name cannot both get it. Mode 0600 keeps the recorded path readable to its owner alone.
    const int descriptor =
        ::openat(info, record.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (descriptor < 0) {
        return LastError();
    }
    std::error_code error = WriteAll(descriptor, text.data(), text.size());
    // close can report a write error that came late; an earlier error is kept, being the cause.
    if (::close(descriptor) != 0 && !error) {
        error = LastError();
    }
    if (error) {
        ::unlinkat(info, record.c_str(), 0);
    }
    return error;
}

}  // namespace

namespace {

// Inode numbers repeat from disk to disk, so only the pair with the device identifies an entry.
FileIdentity IdentityOf(const struct stat& status) {
    return {static_cast<std::uint64_t>(status.st_dev), static_cast<std::uint64_t>(status.st_ino)};
}

// Puts back the entry that arrived in the trash as `trashed` but is not the file
// meant, and removes its information file; where its name has been taken again
// meanwhile it stays in the trash with its origin recorded.
FileOpResult PutBack(const HeldTrashFolder& trash, const std::string& trashed,
                     const FolderHandle& folder, const std::string& name,
                     const std::string& record) {
    // The rename refuses to replace, so a file that has meanwhile taken the old name is not
    // overwritten. On that failure the record is kept, as the entry stays in the trash.
    if (RenameNoReplaceAt(trash.files.Get(), trashed, folder.Get(), name)) {
        return FileOpResult::Failure(
            FileChanged().errorNumber,
            std::string(kFileChangedText) + "; the file found in its place is in the trash");
    }
    ::unlinkat(trash.info.Get(), record.c_str(), 0);
    // A successful return to the folder is still reported as a change: the file meant was not
    // trashed.
    return FileChanged();
}

}  // namespace

// An open descriptor outlives the removal of its folder; a link count of zero shows that the
// folder was deleted while it was held.
bool HeldTrashFolder::Gone() const {
    struct stat status {};
    return ::fstat(files.Get(), &status) != 0 || status.st_nlink == 0 ||
           ::fstat(info.Get(), &status) != 0 || status.st_nlink == 0;
}

bool OpenTrashFolder(const std::string& trashFolder, HeldTrashFolder& held) {
    const std::string files = trashFolder + "/files";
    const std::string info = trashFolder + "/info";
    HeldTrashFolder opened;
    opened.path = trashFolder;
    opened.files = Descriptor(::open(files.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    opened.info = Descriptor(::open(info.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    struct stat filesStatus {};
    struct stat infoStatus {};
    if (!opened.Open() || ::fstat(opened.files.Get(), &filesStatus) != 0 ||
        ::fstat(opened.info.Get(), &infoStatus) != 0) {
        return false;
    }
    opened.device = static_cast<std::uint64_t>(filesStatus.st_dev);
    // The caller's object is assigned only here, so a failed opening leaves it as it was.
    held = std::move(opened);
    return true;
}

std::optional<FileOpResult> MoveIntoTrashFolder(const FolderHandle& folder, const std::string& name,
                                                const FileIdentity& identity,
                                                const std::string& trashFolder,
                                                const std::function<void()>& beforeRename,
                                                std::string* trashedName) {
    // A trash that is not there stays unopened: the entry is still checked first.
    HeldTrashFolder trash;
    OpenTrashFolder(trashFolder, trash);
    return MoveIntoHeldTrash(folder, name, identity, trash, beforeRename, trashedName);
}

std::optional<FileOpResult> MoveIntoHeldTrash(const FolderHandle& folder, const std::string& name,
                                              const FileIdentity& identity,
                                              const HeldTrashFolder& trash,
                                              const std::function<void()>& beforeRename,
                                              std::string* trashedName, bool checked) {
    // The entry meant: the one the caller has just found, or the one there now.
    FileIdentity entry = identity;
    // A caller that has just checked the entry saves this status call, but only with a known
    // identity; otherwise there would be no device to compare and nothing to check the arrival
    // against.
    if (!checked || !identity.Known()) {
        struct stat status {};
        if (::fstatat(folder.Get(), name.c_str(), &status, AT_SYMLINK_NOFOLLOW) != 0) {
            return FailureOf(LastError());
        }
        entry = IdentityOf(status);
        // With an unknown identity, whatever bears the name now is taken as the entry meant.
        if (identity.Known() && entry != identity) {
            return FileChanged();
        }
    }
    // A rename cannot cross disks, so a trash on another device is turned down before anything is
    // written.
    if (!trash.Open() || trash.device != entry.device || name.empty()) {
        return std::nullopt;
    }
    // The original path is the same whatever name the trash gives, so the text is built once for
    // all tries.
    const std::string information = InformationOf(folder.PathOf(name));
    for (int counter = 0; counter < kMostNamesTried; ++counter) {
        const std::string trashed = TrashedName(name, counter);
        const std::string record = trashed + ".trashinfo";
        // The record comes first and reserves the name. It is removed again if the rename fails,
        // so that no record without a file is left behind.
        if (const std::error_code failed = WriteNewFile(trash.info.Get(), record, information)) {
            if (failed == std::errc::file_exists) {
                continue;
            }
            return FailureOf(failed);  // a name too long for the trash among others
        }
        // Runs before each rename attempt, so it may be called more than once when names in files/
        // are taken.
        if (beforeRename) {
            beforeRename();
        }
        const std::error_code renamed =
            RenameNoReplaceAt(folder.Get(), name, trash.files.Get(), trashed);
        if (!renamed) {
            struct stat arrived {};
            // The rename goes by name, and another file may have taken that name since the check
            // above. Comparing the identity after the arrival catches this.
            if (::fstatat(trash.files.Get(), trashed.c_str(), &arrived, AT_SYMLINK_NOFOLLOW) != 0 ||
                IdentityOf(arrived) != entry) {
                return PutBack(trash, trashed, folder, name, record);
            }
            if (trashedName != nullptr) {
                *trashedName = trashed;
            }
            return FileOpResult::Success();
        }
        ::unlinkat(trash.info.Get(), record.c_str(), 0);
        // files/ can hold an entry that has no record, so a name free in info/ may still be taken
        // here; the next number is tried.
        if (renamed == std::errc::file_exists) {
            continue;
        }
        // Equal device numbers do not rule this out: on Linux a rename between two mounts of one
        // file system fails this way.
        if (renamed == std::errc::cross_device_link) {
            return std::nullopt;
        }
        return FailureOf(renamed);
    }
    return FailureOf(std::errc::file_exists);
}

namespace {

// The folder where the file's disk is mounted: the last parent on the same device.
std::string TopFolderOf(const std::string& file, dev_t device) {
    // Climbs while the parent is on the same device. With a disk mounted at /mnt/disk,
    // "/mnt/disk/a/take.wav" goes to "/mnt/disk/a" and "/mnt/disk", and stops there because /mnt
    // is on another device.
    std::string top = file;
    for (;;) {
        const std::size_t slash = top.rfind('/');
        // One level below the root, cutting at the slash would leave an empty path, so the root is
        // tested by name.
        if (slash == std::string::npos || slash == 0) {
            struct stat root {};
            return ::stat("/", &root) == 0 && root.st_dev == device ? std::string("/") : top;
        }
        const std::string parent = top.substr(0, slash);
        struct stat status {};
        if (::stat(parent.c_str(), &status) != 0 || status.st_dev != device) {
            return top;
        }
        top = parent;
    }
}

// A private folder of this user: made with mode 0700 when missing, and never a
// link or someone else's.
bool PrivateFolder(const std::string& path) {
    // An existing path is no error yet; the status below decides whether it will do.
    if (::mkdir(path.c_str(), 0700) != 0 && errno != EEXIST) {
        return false;
    }
    struct stat status {};
    // lstat does not follow a link, so a link to a folder fails the folder test.
    return ::lstat(path.c_str(), &status) == 0 && S_ISDIR(status.st_mode) &&
           status.st_uid == ::getuid();
}

bool TrashWithFolders(const std::string& trash) {
    // mkdir makes one level only, so the trash itself has to come before its two folders.
    return PrivateFolder(trash) && PrivateFolder(trash + "/files") &&
           PrivateFolder(trash + "/info");
}

}  // namespace

bool OnDiskOf(std::uint64_t device, const std::string& folder) {
    std::string existing = folder;
    struct stat folderStatus {};
    // A folder still to be made is judged by its nearest existing parent: for "/mnt/disk/new/sub"
    // with only /mnt/disk there, the loop ends at /mnt/disk.
    while (::stat(existing.c_str(), &folderStatus) != 0) {
        const std::size_t slash = existing.rfind('/');
        // A relative path can run out of parents; an absolute one ends at the root.
        if (slash == std::string::npos) {
            return false;
        }
        existing = slash == 0 ? std::string("/") : existing.substr(0, slash);
    }
    return static_cast<std::uint64_t>(folderStatus.st_dev) == device;
}

std::string DiskTrashFolder(const std::string& file, std::uint64_t device) {
    std::string top = TopFolderOf(file, static_cast<dev_t>(device));
    if (top.size() > 1 && top.back() == '/') {
        top.pop_back();
    }
    // Empty for the root, so that appending gives "/.Trash" and not "//.Trash".
    const std::string base = top == "/" ? std::string() : top;
    const std::string uid = std::to_string(::getuid());
    struct stat shared {};
    const std::string sharedTrash = base + "/.Trash";
    // The shared folder must be a real folder with the sticky bit, which stops users from removing
    // each other's entries. For user 1000 on /mnt/disk the choice is /mnt/disk/.Trash/1000, then
    // /mnt/disk/.Trash-1000. The tests create missing folders as they go.
    if (::lstat(sharedTrash.c_str(), &shared) == 0 && S_ISDIR(shared.st_mode) &&
        (shared.st_mode & S_ISVTX) != 0 && TrashWithFolders(sharedTrash + "/" + uid)) {
        return sharedTrash + "/" + uid;
    }
    const std::string ownTrash = base + "/.Trash-" + uid;
    // An empty text tells the caller that no usable trash could be found or made on this disk.
    return TrashWithFolders(ownTrash) ? ownTrash : std::string();
}

namespace {

// The entry's name in its folder: the part after the last '/'.
std::string NameOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

bool EntryExists(const std::string& path, struct stat& status) {
    // A link counts as an entry of its own here, even when its target is missing.
    return ::lstat(path.c_str(), &status) == 0;
}

}  // namespace

std::optional<std::string> TrashedOrigin(const std::string& info) {
    // Opened by its bytes: the name need not be UTF-8.
    const Descriptor file(::open(info.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW));
    if (!file.Valid()) {
        return std::nullopt;
    }
    // An information file is a few lines; a larger one is no trash's.
    char buffer[16 * 1024];
    const auto got = ::read(file.Get(), buffer, sizeof buffer);
    // An empty file and a failed read both give no origin.
    if (got <= 0) {
        return std::nullopt;
    }
    const QByteArray text(buffer, static_cast<qsizetype>(got));
    for (const QByteArray& line : text.split('\n')) {
        if (line.startsWith("Path=")) {
            // Trimming comes before decoding: spaces that belong to the name are still "%20" at
            // that point and survive.
            return QByteArray::fromPercentEncoding(line.mid(5).trimmed()).toStdString();
        }
    }
    return std::nullopt;
}

std::optional<TrashedEntry> FindInTrashFolder(const std::string& trashFolder,
                                              const std::string& originPath,
                                              const FileIdentity& identity) {
    const std::string name = NameOf(originPath);
    // Without a known identity a match could not be told from another file trashed from the same
    // path.
    if (name.empty() || !identity.Known()) {
        return std::nullopt;
    }
    for (int counter = 0; counter < kMostNamesTried; ++counter) {
        const std::string trashed = TrashedName(name, counter);
        TrashedEntry entry{trashFolder + "/files/" + trashed,
                           trashFolder + "/info/" + trashed + ".trashinfo"};
        struct stat file {};
        struct stat info {};
        const bool hasFile = EntryExists(entry.file, file);
        const bool hasInfo = EntryExists(entry.info, info);
        // Names are handed out in counter order, so the search ends at the first one with neither
        // file nor record. A name with just one of the two is passed over, as the move would have
        // skipped it.
        if (!hasFile && !hasInfo) {
            return std::nullopt;  // the trash would have taken this free name
        }
        // Both must agree: a path can be trashed many times, and an inode number can be used again
        // after its file is deleted.
        if (hasFile && hasInfo && IdentityOf(file) == identity &&
            TrashedOrigin(entry.info) == originPath) {
            return entry;
        }
    }
    return std::nullopt;
}

#else

// No trash can be held on these platforms, so a held one always counts as gone.
bool HeldTrashFolder::Gone() const {
    return true;
}

bool OpenTrashFolder(const std::string&, HeldTrashFolder&) {
    return false;
}

std::optional<FileOpResult> MoveIntoHeldTrash(const FolderHandle&, const std::string&,
                                              const FileIdentity&, const HeldTrashFolder&,
                                              const std::function<void()>&, std::string*, bool) {
    // The same answer as for a trash on another disk, so callers need no separate case for the
    // platform.
    return std::nullopt;
}

std::optional<FileOpResult> MoveIntoTrashFolder(const FolderHandle&, const std::string&,
                                                const FileIdentity&, const std::string&,
                                                const std::function<void()>&, std::string*) {
    return std::nullopt;
}

bool OnDiskOf(std::uint64_t, const std::string&) {
    return false;
}

std::string DiskTrashFolder(const std::string&, std::uint64_t) {
    return {};
}

std::optional<TrashedEntry> FindInTrashFolder(const std::string&, const std::string&,
                                              const FileIdentity&) {
    return std::nullopt;
}

std::optional<std::string> TrashedOrigin(const std::string&) {
    return std::nullopt;
}

#endif

}  // namespace orphanix

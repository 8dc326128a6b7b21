// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/AppendFile.h"

#include "platform/HeldFiles.h"
#include "platform/NativeFiles.h"
#include "platform/StdFileCopy.h"

namespace orphanix {

// Writes a file that only grows, through one descriptor that CreateIn or OpenExisting fills and
// that Append, Sync and Close then use. O_APPEND puts each write at the file's current end, and
// O_EXCL makes creation fail on a taken name. Creation also records the folder and marks its entry
// as not yet synced, which Sync acts on outside Windows.
FileOpResult AppendFile::CreateIn(const FolderHandle& folder, const std::string& name) {
    constexpr int kFlags = O_WRONLY | O_CREAT | O_EXCL | O_APPEND;
#ifdef _WIN32
    file_ = Descriptor(::_open(folder.PathOf(name).c_str(), kFlags | _O_BINARY, 0644));
#else
    file_ =
        Descriptor(folder.Open() ? ::openat(folder.Get(), name.c_str(), kFlags | O_CLOEXEC, 0644)
                                 : ::open(folder.PathOf(name).c_str(), kFlags | O_CLOEXEC, 0644));
#endif
    if (!file_.Valid()) {
        return FailureOf(LastError());
    }
    folderPath_ = folder.Path();
    folderSynced_ = false;
    return FileOpResult::Success();
}

// Without O_CREAT a missing file fails instead of being made; outside Windows, O_NOFOLLOW also
// refuses a path whose last part is a link.
FileOpResult AppendFile::OpenExisting(const std::string& path) {
#ifdef _WIN32
    file_ = Descriptor(::_open(path.c_str(), O_WRONLY | O_APPEND | _O_BINARY));
#else
    file_ = Descriptor(::open(path.c_str(), O_WRONLY | O_APPEND | O_CLOEXEC | O_NOFOLLOW));
#endif
    return file_.Valid() ? FileOpResult::Success() : FailureOf(LastError());
}

FileOpResult AppendFile::Append(std::string_view bytes) {
    if (!file_.Valid()) {
        return FailureOf(std::errc::bad_file_descriptor);
    }
    const std::error_code error = WriteAll(file_.Get(), bytes.data(), bytes.size());
    return error ? FailureOf(error) : FileOpResult::Success();
}

FileOpResult AppendFile::Sync() {
    if (!file_.Valid()) {
        return FailureOf(std::errc::bad_file_descriptor);
    }
#ifndef _WIN32
    if (::fsync(file_.Get()) != 0) {
        return FailureOf(LastError());
    }
    // A new file's name lasts only once its folder is synced too.
    if (!folderSynced_) {
        const Descriptor folder(::open(folderPath_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
        if (folder.Valid() && ::fsync(folder.Get()) == 0) {
            // Set only after a successful fsync, so until then each later Sync tries the folder
            // again.
            folderSynced_ = true;
        }
    }
#else
    if (::_commit(file_.Get()) != 0) {
        return FailureOf(LastError());
    }
#endif
    return FileOpResult::Success();
}

FileOpResult AppendFile::Close() {
    const std::error_code error = file_.Close();
    return error ? FailureOf(error) : FileOpResult::Success();
}

}  // namespace orphanix

// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/FileTimes.h"

#include <chrono>
#include <filesystem>

#include "platform/HeldFiles.h"
#include "platform/NativeFiles.h"

namespace orphanix {

// Sets one entry's modification time from a count of nanoseconds since the epoch. On Windows the
// count becomes a file clock time, set through the entry's full path; elsewhere utimensat works
// relative to the held folder where its handle is open. A system error comes back as a failed
// result.
FileOpResult SetModifiedIn(const FolderHandle& folder, const std::string& name,
                           std::int64_t modified) {
#ifdef _WIN32
    std::error_code error;
    const auto moment = std::chrono::file_clock::from_sys(
        std::chrono::sys_time<std::chrono::nanoseconds>(std::chrono::nanoseconds(modified)));
    std::filesystem::last_write_time(folder.PathOf(name), moment, error);
    return error ? FailureOf(error) : FileOpResult::Success();
#else
    struct timespec times[2] = {};
    // Without UTIME_OMIT the zeroed first element would set the last access to the epoch.
    times[0].tv_nsec = UTIME_OMIT;
    times[1].tv_sec = static_cast<time_t>(modified / 1'000'000'000);
    times[1].tv_nsec = static_cast<long>(modified % 1'000'000'000);
    const int at = folder.Open() ? folder.Get() : AT_FDCWD;
    const std::string where = folder.Open() ? name : folder.PathOf(name);
    if (::utimensat(at, where.c_str(), times, AT_SYMLINK_NOFOLLOW) != 0) {
        return FailureOf(LastError());
    }
    return FileOpResult::Success();
#endif
}

}  // namespace orphanix

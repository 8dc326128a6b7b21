// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The operating system's file interfaces as the std file system and its copies use
// them, and the turning of their errors into the results the behaviour shows.

#include <cerrno>
#include <system_error>

#include "platform/FileSystem.h"

#ifdef _WIN32
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>
#include <windows.h>
// windows.h maps these names to its own functions; the interface's members win.
#undef CopyFile
#undef DeleteFile
#else
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace orphanix {

inline FileOpResult FailureOf(const std::error_code& error) {
    return FileOpResult::Failure(error.value(), error.message());
}

inline FileOpResult FailureOf(std::errc condition) {
    return FailureOf(std::make_error_code(condition));
}

// The error of the system call that failed last on this thread.
inline std::error_code LastError() {
    return {errno, std::generic_category()};
}

}  // namespace orphanix

// SPDX-License-Identifier: GPL-3.0-or-later
// The scan past the readers: a small session folder built from the input, scanned
// as orphanix-cli scan does, and the first law checked on the lists: no other-files
// entry is the same file (device and inode) as a used entry that exists.
//
// Input: byte 0 picks the session kind, byte 1 the options (bit 0 all sessions,
// bit 1 ignore leading folder names, bit 2 add files from the record folder, bit 3
// keep peak files), byte 2 the number of media names (up to 8). Each name starts
// with a byte whose low five bits give a length and whose high three bits a form:
// 0 takes that many bytes as a new name; the others derive the name from the one
// before, in the spellings a user's folders hold side by side: 1 upper case, 2
// decomposed, 3 composed, 4 with a dot after it, 5 with a space after it, 6 in the
// session's recorded-files folder, 7 named with that folder and a backslash. The
// rest is the session file, where "{dir}" stands for the session folder.
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <system_error>
#include <utility>
#include <vector>

#include "cli/ArgumentList.h"
#include "cli/ScanArguments.h"
#include "cli/ScanCommand.h"
#include "common/NameForms.h"
#include "common/TextCase.h"
#include "platform/StdFileSystem.h"
#include "readers/SessionKind.h"

namespace {

namespace fs = std::filesystem;
using orphanix::SessionKind;

constexpr SessionKind kKinds[] = {SessionKind::Rpp, SessionKind::Ses, SessionKind::Sesx,
                                  SessionKind::Xml, SessionKind::Veg};
constexpr std::string_view kRecorded = "Song_Recorded";
constexpr std::size_t kMaxNames = 8;

constexpr std::string_view kFolderPrefix = "orphanix-fuzz-scan-";

// Folders that earlier processes left when they stopped in a run (a crash, a
// timeout): each process sweeps up after those that are gone.
void RemoveFoldersOfEndedProcesses(const fs::path& base) {
    std::error_code error;
    for (const fs::directory_entry& entry : fs::directory_iterator(base, error)) {
        const std::string name = entry.path().filename().string();
        if (!name.starts_with(kFolderPrefix)) {
            continue;
        }
        const long pid = std::strtol(name.c_str() + kFolderPrefix.size(), nullptr, 10);
        if (pid > 0 && ::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH) {
            fs::remove_all(entry.path(), error);
        }
    }
}

// The folder every run rebuilds, one per process: on a memory file system where
// there is one, so that a run stays quick.
const fs::path& RunFolder() {
    static const fs::path folder = [] {
        std::error_code error;
        fs::path base = "/dev/shm";
        if (!fs::is_directory(base, error)) {
            base = fs::temp_directory_path();
        }
        RemoveFoldersOfEndedProcesses(base);
        return base / (std::string(kFolderPrefix) + std::to_string(::getpid()));
    }();
    return folder;
}

class InputReader {
  public:
    explicit InputReader(std::string_view bytes) : bytes_(bytes) {}
    unsigned char Byte() { return at_ < bytes_.size() ? bytes_[at_++] : 0; }
    std::string_view Take(std::size_t count) {
        const std::string_view taken = bytes_.substr(at_, count);
        at_ += taken.size();
        return taken;
    }
    std::string_view Rest() { return Take(bytes_.size()); }

  private:
    std::string_view bytes_;
    std::size_t at_ = 0;
};

// A media file's path below the session folder, as one path element or two.
std::string MediaName(InputReader& input, const std::string& previous) {
    const unsigned char head = input.Byte();
    const int form = previous.empty() ? 0 : head >> 5;
    switch (form) {
        case 1:
            return orphanix::UpperCase(previous);
        case 2:
            return orphanix::DecomposedForm(previous);
        case 3:
            return orphanix::ComposedForm(previous);
        case 4:
            return previous + ".";
        case 5:
            return previous + " ";
        case 6:
            return std::string(kRecorded) + "/" + previous;
        case 7:
            return std::string(kRecorded) + "\\" + previous;
        default:
            return std::string(input.Take(head & 0x1F));
    }
}

// The name as a file of the folder can hold it: no '/' inside a name (a backslash
// instead, itself a name character here), no NUL, not "." nor "..".
std::string FileNameFrom(std::string_view text) {
    std::string name(text.substr(0, 200));
    for (char& c : name) {
        if (c == '/') {
            c = '\\';
        } else if (c == '\0') {
            c = '_';
        }
    }
    return name == "." || name == ".." ? std::string() : name;
}

void WriteFile(const fs::path& path, std::string_view bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::string WithFolder(std::string_view session, const std::string& folder) {
    std::string out;
    constexpr std::string_view kPlaceholder = "{dir}";
    for (std::size_t at = 0; at < session.size();) {
        if (session.substr(at, kPlaceholder.size()) == kPlaceholder) {
            out += folder;
            at += kPlaceholder.size();
        } else {
            out += session[at++];
        }
    }
    return out;
}

// Device and inode of the file at `path`, or nothing where there is none.
std::optional<std::pair<dev_t, ino_t>> FileId(const std::string& path) {
    struct stat status {};
    if (::stat(path.c_str(), &status) != 0) {
        return std::nullopt;
    }
    return std::pair{status.st_dev, status.st_ino};
}

void CheckFirstLaw(const orphanix::MainWindowState& state) {
    std::set<std::pair<dev_t, ino_t>> used;
    for (const orphanix::UsedEntry& entry : state.UsedFiles.Entries()) {
        if (entry.exists) {
            if (const auto id = FileId(entry.path)) {
                used.insert(*id);
            }
        }
    }
    for (const orphanix::OtherEntry& other : state.UnusedFiles.Entries()) {
        const std::string otherPath = other.Path();
        const auto id = FileId(otherPath);
        if (id && used.contains(*id)) {
            std::fprintf(stderr, "first law broken: %s is offered, yet a session uses it\n",
                         otherPath.c_str());
            std::abort();
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    InputReader input(std::string_view(reinterpret_cast<const char*>(data), size));
    const SessionKind kind = kKinds[input.Byte() % std::size(kKinds)];
    const unsigned char options = input.Byte();
    const std::size_t nameCount = input.Byte() % (kMaxNames + 1);

    const fs::path& folder = RunFolder();
    std::error_code error;
    fs::remove_all(folder, error);
    fs::create_directories(folder / kRecorded, error);
    if (error) {
        return 0;
    }
    const std::string session = "Song." + std::string(orphanix::KindName(kind));
    std::string previous;
    for (std::size_t i = 0; i < nameCount; ++i) {
        std::string name = MediaName(input, previous);
        const bool recorded = name.starts_with(std::string(kRecorded) + "/");
        const std::string file = FileNameFrom(recorded ? name.substr(kRecorded.size() + 1) : name);
        if (file.empty() || file == session) {
            continue;
        }
        WriteFile(recorded ? folder / kRecorded / file : folder / file, "data");
        previous = file;
    }
    WriteFile(folder / session, WithFolder(input.Rest(), folder.string() + "/"));

    orphanix::StdFileSystem fileSystem;
    orphanix::FolderListings listings(fileSystem);
    orphanix::ScanOptions scan;
    scan.kind = kind;
    scan.all = (options & 1) != 0;
    scan.trimFolders = (options & 2) != 0;
    scan.subFolder = (options & 4) != 0;
    scan.keepPeaks = (options & 8) != 0;
    try {
        const orphanix::CommandLineScan result =
            orphanix::RunScan(scan, {folder.string(), session, kind}, listings);
        CheckFirstLaw(result.window);
    } catch (const orphanix::UsageError&) {
        // The session is not among the folder's (a name the listing hides).
    }
    fs::remove_all(folder, error);  // nothing is left behind once the process ends
    return 0;
}

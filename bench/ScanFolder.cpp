// SPDX-License-Identifier: GPL-3.0-or-later
#include "ScanFolder.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <stdexcept>

namespace orphanix::bench {

namespace {

namespace fs = std::filesystem;

// 85,000 takes, 10,000 Reaper peak files of the first takes, 4,900 Audition peak
// files, 100 projects: 100,000 files. Every 4th take is a source of the project.
constexpr int kTakes = 85'000;
constexpr int kReaperPeaks = 10'000;
constexpr int kAuditionPeaks = 4'900;
constexpr int kProjects = 100;
// The last source is take 19,999 * 4 = 79,996, below `kTakes`, so every reference in the project
// names a file that exists. Raising this or the step needs that product checked again.
constexpr int kSources = 20'000;
constexpr int kSourceStep = 4;
constexpr int kTracks = 24;

// The remainder picks the track and the quotient the take, so no two numbers share a stem: take 85
// gives 85 % 24 + 1 = 14 and 85 / 24 = 3, "Track 14 Take 0003".
std::string TakeStem(int take) {
    char stem[64];
    std::snprintf(stem, sizeof stem, "Track %02d Take %04d", take % kTracks + 1, take / kTracks);
    return stem;
}

void WriteEmpty(const fs::path& file) {
    std::ofstream out(file, std::ios::binary);
    // Opening for output is what creates the file; nothing is written to it.
    if (!out) {
        throw std::runtime_error("cannot create " + file.string());
    }
}

// A Reaper project of `kSources` items in tracks of 100, each item a block of
// the lines Reaper writes around its source.
void WriteProject(const fs::path& file, const std::string& folder) {
    std::ofstream out(file, std::ios::binary);
    out << "<REAPER_PROJECT 0.1 \"7.27/linux-x86_64\" 1734537600\n  RIPPLE 0\n"
           "  RECORD_PATH \"\" \"\"\n";
    for (int source = 0; source < kSources; ++source) {
        if (source % 100 == 0) {
            // A new track first closes the one before it. Source 0 has none to close, and the last
            // track is closed after the loop together with the project.
            out << (source == 0 ? "" : "  >\n")
                << "  <TRACK {7B2C4F1A-0D6E-4C55-9B7A-1D2E3F4A5B6C}\n    NAME \"Takes\"\n"
                   "    VOLPAN 1 0 -1 -1 1\n";
        }
        const std::string name = TakeStem(source * kSourceStep) + ".wav";
        const std::string reference = source % 2 == 0 ? name : folder + "/" + name;
        out << "    <ITEM\n      POSITION 12.5\n      SNAPOFFS 0\n      LENGTH 4.25\n"
               "      LOOP 0\n      ALLTAKES 0\n      FADEIN 1 0.01 0 1 0 0 0\n"
               "      FADEOUT 1 0.01 0 1 0 0 0\n      MUTE 0 0\n      SEL 0\n"
               "      IGUID {5A1B2C3D-4E5F-4061-8293-A4B5C6D7E8F9}\n      NAME \""
            << name
            << "\"\n      VOLPAN 1 0 1 -1\n      SOFFS 0\n      PLAYRATE 1 1 0 -1 0 0.0025\n"
               "      CHANMODE 0\n      <SOURCE WAVE\n        FILE \""
            << reference << "\"\n      >\n    >\n";
    }
    out << "  >\n>\n";
    // Stream errors stick, so this one test also catches a failed open and writes that failed
    // inside the loop.
    if (!out) {
        throw std::runtime_error("cannot write " + file.string());
    }
}

fs::path MakeUniqueFolder() {
    std::random_device seed;
    for (int attempt = 0; attempt < 16; ++attempt) {
        const fs::path folder =
            fs::temp_directory_path() / ("orphanix-bench-" + std::to_string(seed()));
        // A false result means the name is already taken, so another random number is tried; other
        // errors throw from here.
        if (fs::create_directory(folder)) {
            return folder;
        }
    }
    throw std::runtime_error("cannot create a folder below " + fs::temp_directory_path().string());
}

class OwnedScanFolder {
  public:
    OwnedScanFolder() : root_(MakeUniqueFolder()) {
        folder_.path = root_.string();
        folder_.projectName = "Session.rpp";
        folder_.sourceCount = kSources;
        for (int take = 0; take < kTakes; ++take) {
            const std::string stem = TakeStem(take);
            WriteEmpty(root_ / (stem + ".wav"));
            if (take < kReaperPeaks) {
                WriteEmpty(root_ / (stem + ".wav.reapeaks"));
            }
            // Takes 0 to 4,899 get both kinds of peak file. This one replaces ".wav" in the name,
            // while the Reaper one is added after it.
            if (take < kAuditionPeaks) {
                WriteEmpty(root_ / (stem + ".pk"));
            }
        }
        WriteProject(root_ / folder_.projectName, folder_.path);
        // Counting starts at 1 because the project written above is one of the `kProjects`; 99
        // empty ones follow.
        for (int song = 1; song < kProjects; ++song) {
            char name[32];
            std::snprintf(name, sizeof name, "Song %02d.rpp", song);
            WriteEmpty(root_ / name);
        }
        // 85,000 + 10,000 + 4,900 + 100 = 100,000. The sum must follow the loops above, as nothing
        // counts the files on disk.
        folder_.fileCount = kTakes + kReaperPeaks + kAuditionPeaks + kProjects;
    }
    // A copy would remove the same folder a second time, and while the other owner still uses it.
    OwnedScanFolder(const OwnedScanFolder&) = delete;
    OwnedScanFolder& operator=(const OwnedScanFolder&) = delete;
    ~OwnedScanFolder() {
        // The overload with an error code keeps a failed removal from throwing out of the
        // destructor.
        std::error_code ignored;
        fs::remove_all(root_, ignored);
    }

    const ScanFolder& Folder() const { return folder_; }

  private:
    fs::path root_;
    ScanFolder folder_;
};

}  // namespace

const ScanFolder& SharedScanFolder() {
    // Built once, on the first call, even if threads race for it; the returned reference holds
    // until the statics are destroyed at exit.
    static const OwnedScanFolder owned;
    return owned.Folder();
}

}  // namespace orphanix::bench

// SPDX-License-Identifier: GPL-3.0-or-later
#include "SessionFixture.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <stdexcept>

namespace orphanix::killtest {

namespace fs = std::filesystem;

namespace {

// Builds the folder that the kill tests move, and puts it back between rounds. WriteSessionFolder
// goes through the files one by one: it picks a name from the index, a size, then the bytes, and
// writes them out. Sizes and bytes come from one shared generator, so an added, dropped or
// reordered draw changes every later file of the same seed. PutMovedFilesBack relies on the names
// recorded then.
constexpr int kUnusedFiles = 298;
constexpr int kLargeFiles = 20;
constexpr std::uint64_t kMegabyte = std::uint64_t{1} << 20;

// Names kUsedName as its only source, which is what makes every other media file in the folder
// unused.
std::string SessionText() {
    return std::string(
               "<REAPER_PROJECT 0.1 \"6.0/linux64\" 1600000000\n  RIPPLE 0\n"
               "  <TRACK\n    <ITEM\n      <SOURCE WAVE\n        FILE \"") +
           kUsedName + "\"\n      >\n    >\n  >\n>\n";
}

// A name for the unused file `index`: mostly plain, every seventh with spaces,
// every eleventh with letters beyond ASCII, in a few media extensions.
std::string UnusedName(int index) {
    static constexpr const char* kExtensions[] = {".wav", ".aif", ".mp3", ".flac", ".txt"};
    const std::string number = std::to_string(index);
    std::string stem;
    // Eleven is tested before seven, so 77 becomes "Ωmega 77.mp3" and not a vocal take. The index
    // in each stem keeps the names distinct.
    if (index % 11 == 0) {
        static constexpr const char* kStems[] = {"Größe ü ", "café-", "日本語 ", "Ωmega "};
        stem = std::string(kStems[(index / 11) % 4]) + number;
    } else if (index % 7 == 0) {
        stem = "Vocal take " + number;
    } else {
        stem = "take_" + number;
    }
    return stem + kExtensions[index % 5];
}

// Most files are small (a few bytes to half a MB, spread evenly on a log scale),
// the first ones of several MB, and a few empty.
std::uint64_t UnusedSize(int index, std::mt19937_64& random) {
    if (index < kLargeFiles) {
        return std::uniform_int_distribution<std::uint64_t>(2 * kMegabyte, 8 * kMegabyte)(random);
    }
    // Index 0 never gets here, being one of the large files, so the empty ones are 50, 100, 150,
    // 200 and 250.
    if (index % 50 == 0) {
        return 0;
    }
    // Up to 2^19 bytes, with half the files below about 724; the result is at least 1.
    const double exponent = std::uniform_real_distribution<double>(0.0, 19.0)(random);
    return static_cast<std::uint64_t>(std::exp2(exponent));
}

std::string RandomBytes(std::uint64_t size, std::mt19937_64& random) {
    std::string bytes(size, '\0');
    for (std::uint64_t at = 0; at < size; at += sizeof(std::uint64_t)) {
        const std::uint64_t word = random();
        // The last word is cut to fit: for 10 bytes, the second round copies 2.
        std::memcpy(bytes.data() + at, &word, std::min<std::uint64_t>(sizeof word, size - at));
    }
    return bytes;
}

OriginalFile WriteOriginal(const fs::path& folder, std::string name, const std::string& bytes,
                           bool moves) {
    std::ofstream out(folder / name, std::ios::binary);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // Flushing brings out write errors that the destructor would swallow; a failed open ends here
    // too.
    if (!out.flush()) {
        throw std::runtime_error("cannot write " + name);
    }
    return {std::move(name), DigestOf(bytes), moves};
}

}  // namespace

std::vector<OriginalFile> WriteSessionFolder(const fs::path& folder, std::mt19937_64& random) {
    std::vector<OriginalFile> originals;
    originals.push_back(WriteOriginal(folder, kSessionName, SessionText(), false));
    originals.push_back(WriteOriginal(folder, kUsedName, RandomBytes(48000, random), false));
    for (int index = 0; index < kUnusedFiles; ++index) {
        const std::uint64_t size = UnusedSize(index, random);
        originals.push_back(
            WriteOriginal(folder, UnusedName(index), RandomBytes(size, random), true));
    }
    return originals;
}

void PutMovedFilesBack(const std::vector<OriginalFile>& originals, const fs::path& session,
                       const fs::path& destination, const fs::path& trash) {
    for (const OriginalFile& original : originals) {
        if (original.moves) {
            const fs::path name = original.name;
            // A missing file makes rename throw, before anything below is deleted.
            fs::rename(destination / name, session / name);
        }
    }
    fs::remove_all(destination);
    fs::remove_all(trash);
}

}  // namespace orphanix::killtest

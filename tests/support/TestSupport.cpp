// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/TestSupport.h"

#include <QString>
#include <fstream>
#include <random>
#include <sstream>

#include "common/PathText.h"

namespace orphanix::test {

namespace fs = std::filesystem;

// Lets tests read and write whole files, own a temporary folder and build binary fixtures. A
// TempFolder creates its directory when built, writes files below it and removes it when
// destroyed, while Bytes appends to one string and returns itself so that calls chain. The lookup
// of the real data uses error codes, so a folder that is not there gives an empty optional and not
// an exception.
std::optional<fs::path> RealDataDir() {
    std::error_code error;
    const fs::path dir = ORPHANIX_REALDATA_DIR;
    if (fs::is_directory(dir, error)) {
        return fs::canonical(dir, error);
    }
    return std::nullopt;
}

std::string ReadFileBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

void WriteFileBytes(const fs::path& path, std::string_view bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

TempFolder::TempFolder() {
    std::random_device seed;
    std::mt19937_64 random(seed());
    const fs::path base = fs::temp_directory_path();
    // create_directory returns false when the directory already exists, and another number is
    // drawn. The folder is therefore always one made here, which matters because the destructor
    // deletes it with its contents.
    for (;;) {
        path_ = base / ("orphanix-test-" + std::to_string(random()));
        if (fs::create_directory(path_)) {
            break;
        }
    }
}

TempFolder::~TempFolder() {
    // With an error code, a file that cannot be removed does not throw; an exception leaving a
    // destructor would end the test program.
    std::error_code ignored;
    fs::remove_all(path_, ignored);
}

std::string TempFolder::Text() const {
    std::string text = path_.string();
    return AddBackslash(text);
}

fs::path TempFolder::Write(const std::string& relative, std::string_view bytes) const {
    const fs::path file = path_ / fs::u8path(relative);
    fs::create_directories(file.parent_path());
    WriteFileBytes(file, bytes);
    return file;
}

Bytes& Bytes::Text(std::string_view text) {
    data_.append(text);
    return *this;
}

Bytes& Bytes::I32(std::int32_t value) {
    const auto bits = static_cast<std::uint32_t>(value);
    // Lowest byte first: 1 becomes 01 00 00 00 and -2 becomes FE FF FF FF.
    for (int shift = 0; shift < 32; shift += 8) {
        data_.push_back(static_cast<char>((bits >> shift) & 0xFF));
    }
    return *this;
}

Bytes& Bytes::U8(std::uint8_t value, std::size_t count) {
    data_.append(count, static_cast<char>(value));
    return *this;
}

Bytes& Bytes::Utf16(std::string_view utf8) {
    const QString text = QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
    // Goes by UTF-16 unit, so a character above U+FFFF adds two units, four bytes.
    for (const QChar unit : text) {
        data_.push_back(static_cast<char>(unit.unicode() & 0xFF));
        data_.push_back(static_cast<char>(unit.unicode() >> 8));
    }
    return *this;
}

Bytes& Bytes::Append(std::string_view bytes) {
    return Text(bytes);
}

Bytes& Bytes::PatchI32(std::size_t offset, std::int32_t value) {
    const auto bits = static_cast<std::uint32_t>(value);
    for (int i = 0; i < 4; ++i) {
        // at() throws when the offset lies beyond the data, so a patch can only replace bytes
        // already appended and never lengthens them.
        data_.at(offset + static_cast<std::size_t>(i)) =
            static_cast<char>((bits >> (8 * i)) & 0xFF);
    }
    return *this;
}

}  // namespace orphanix::test

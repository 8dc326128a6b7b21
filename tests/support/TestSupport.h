// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace orphanix::test {

// The folder of real session files written by the editors, when it is present.
std::optional<std::filesystem::path> RealDataDir();

// Bytes of a file (empty when it cannot be read).
std::string ReadFileBytes(const std::filesystem::path& path);
void WriteFileBytes(const std::filesystem::path& path, std::string_view bytes);

// A fresh folder below the system's temporary folder, removed with its contents.
class TempFolder {
  public:
    TempFolder();
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& Path() const { return path_; }
    // The folder as a text with a trailing separator, as the behaviour holds it.
    std::string Text() const;
    // Writes a file below the folder (creating sub-folders) and returns its full path.
    std::filesystem::path Write(const std::string& relative, std::string_view bytes = {}) const;

  private:
    std::filesystem::path path_;
};

// Little-endian byte builder for binary fixtures.
class Bytes {
  public:
    Bytes& Text(std::string_view text);
    Bytes& I32(std::int32_t value);
    Bytes& U8(std::uint8_t value, std::size_t count = 1);
    // UTF-16LE code units of an UTF-8 text, without a terminator.
    Bytes& Utf16(std::string_view utf8);
    Bytes& Append(std::string_view bytes);
    // Overwrites four bytes at `offset` with a little-endian value.
    Bytes& PatchI32(std::size_t offset, std::int32_t value);

    std::size_t Size() const { return data_.size(); }
    const std::string& Str() const { return data_; }
    operator std::string_view() const { return data_; }

  private:
    std::string data_;
};

}  // namespace orphanix::test

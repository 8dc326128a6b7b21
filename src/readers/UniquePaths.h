#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace orphanix {

// The references a reader has found: each once (exact comparison), in order of
// first appearance. Lookups go through a flat open-addressing index, so a project
// with many thousand items costs neither a scan of the list per reference nor a
// heap node per entry.
class UniquePaths {
  public:
    UniquePaths() = default;
    UniquePaths(const UniquePaths&) = delete;
    UniquePaths& operator=(const UniquePaths&) = delete;

    // Appends `path` unless an equal one is already there; true when appended.
    bool Add(std::string path);

    // Hands the list over; the object is empty afterwards.
    std::vector<std::string> Take();

  private:
    void Grow();

    std::vector<std::string> paths_;
    std::vector<std::size_t> hashes_;   // hash of each entry of paths_, for regrowing
    std::vector<std::uint32_t> slots_;  // 1-based index into paths_, 0 for a free slot
};

}  // namespace orphanix

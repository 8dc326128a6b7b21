#pragma once

#include <string>
#include <vector>

#include "common/FlatTextIndex.h"

namespace orphanix {

// The references a reader has found: each once (exact comparison), in order of
// first appearance, with a hashed index so that a project with many thousand items
// costs no scan of the list per reference.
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
    std::vector<std::string> paths_;
    FlatTextIndex index_;
};

}  // namespace orphanix

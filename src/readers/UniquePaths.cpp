/*
 * Collects distinct strings in first-seen order: the index finds a string's position by its hash,
 * and the list at that position supplies the text to compare.
 */
#include "readers/UniquePaths.h"

#include <utility>

namespace orphanix {

bool UniquePaths::Add(std::string path) {
    const std::size_t hash = FlatTextIndex::Hash(path);
    if (index_.Find(path, hash,
                    [this](std::size_t i) -> const std::string& { return paths_[i]; }) >= 0) {
        return false;
    }
    paths_.push_back(std::move(path));
    index_.Append(hash);
    return true;
}

std::vector<std::string> UniquePaths::Take() {
    index_.Clear();
    return std::exchange(paths_, {});
}

}  // namespace orphanix

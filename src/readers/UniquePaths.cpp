#include "readers/UniquePaths.h"

#include <functional>
#include <string_view>
#include <utility>

namespace orphanix {

bool UniquePaths::Add(std::string path) {
    if ((paths_.size() + 1) * 2 > slots_.size()) {
        Grow();
    }
    const std::size_t hash = std::hash<std::string_view>{}(path);
    const std::size_t mask = slots_.size() - 1;
    std::size_t slot = hash & mask;
    for (; slots_[slot] != 0; slot = (slot + 1) & mask) {
        const std::size_t index = slots_[slot] - 1;
        if (hashes_[index] == hash && paths_[index] == path) {
            return false;
        }
    }
    paths_.push_back(std::move(path));
    hashes_.push_back(hash);
    slots_[slot] = static_cast<std::uint32_t>(paths_.size());
    return true;
}

void UniquePaths::Grow() {
    slots_.assign(slots_.empty() ? 64 : slots_.size() * 2, 0);
    const std::size_t mask = slots_.size() - 1;
    for (std::size_t index = 0; index < hashes_.size(); ++index) {
        std::size_t slot = hashes_[index] & mask;
        while (slots_[slot] != 0) {
            slot = (slot + 1) & mask;
        }
        slots_[slot] = static_cast<std::uint32_t>(index + 1);
    }
}

std::vector<std::string> UniquePaths::Take() {
    hashes_.clear();
    slots_.clear();
    return std::exchange(paths_, {});
}

}  // namespace orphanix

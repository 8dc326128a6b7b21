// SPDX-License-Identifier: GPL-3.0-or-later
#include "readers/UniqueReferences.h"

#include <utility>

namespace orphanix {

bool UniqueReferences::Add(Reference reference) {
    // Only the text decides equality: a later reference with the same text is dropped along with
    // its raw bytes and relative path, and the first one stays.
    const std::size_t hash = FlatTextIndex::Hash(reference.text);
    const auto textAt = [this](std::size_t i) -> const std::string& { return references_[i].text; };
    if (index_.Find(reference.text, hash, textAt) >= 0) {
        return false;
    }
    references_.push_back(std::move(reference));
    index_.Append(hash);
    return true;
}

std::vector<Reference> UniqueReferences::Take() {
    index_.Clear();
    return std::exchange(references_, {});
}

}  // namespace orphanix

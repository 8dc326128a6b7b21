// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <vector>

#include "common/FlatTextIndex.h"
#include "readers/ReaderResult.h"

namespace orphanix {

// The references a reader has found: each once (exact comparison of their texts),
// in order of first appearance, with a hashed index so that a project with many
// thousand items costs no scan of the list per reference.
class UniqueReferences {
  public:
    UniqueReferences() = default;
    UniqueReferences(const UniqueReferences&) = delete;
    UniqueReferences& operator=(const UniqueReferences&) = delete;

    // Appends `reference` unless one with an equal text is already there; true
    // when appended.
    bool Add(Reference reference);

    // Hands the list over; the object is empty afterwards.
    std::vector<Reference> Take();

  private:
    std::vector<Reference> references_;
    FlatTextIndex index_;
};

}  // namespace orphanix

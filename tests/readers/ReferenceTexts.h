// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "readers/ReaderResult.h"

namespace orphanix {

// The texts of a read's references, in order.
inline std::vector<std::string> Texts(const ReaderResult& result) {
    std::vector<std::string> texts;
    for (const Reference& reference : result.references) {
        texts.push_back(reference.text);
    }
    return texts;
}

inline void PrintTo(const Reference& reference, std::ostream* out) {
    *out << "{text \"" << reference.text << "\", raw \"" << reference.raw << "\", relative \""
         << reference.relative << "\"}";
}

}  // namespace orphanix

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <string_view>

namespace orphanix {

// Whether every byte of `text` is plain ASCII: one pass without a branch per byte.
bool IsAscii(std::string_view text);

// Upper- and lower-cased UTF-8 texts. Plain ASCII, by far the common case in file
// names, is folded in place; other texts go through Qt's Unicode case mapping.
std::string UpperCase(std::string_view text);
std::string LowerCase(std::string_view text);

// The same into a caller's buffer, so that a loop over many names allocates once.
void UpperCaseInto(std::string_view text, std::string& out);

}  // namespace orphanix

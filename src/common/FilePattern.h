// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string_view>

namespace orphanix {

// The file-list pattern of a folder listing, as a file dialog understands it:
// one or more patterns separated by ';' (blanks after a ';' ignored), each with
// '*' and '?' only, matched case-insensitively against the whole name. "*.*"
// matches every name, with or without a dot.
bool MatchesFilePattern(std::string_view name, std::string_view patternList);

}  // namespace orphanix

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string_view>

namespace orphanix {

// The pattern rule of the exclusion list and of the session-file test of the
// other-files list. Both sides are upper-cased (Unicode), then `spec` must match the
// whole of `name`:
//   ?        any one character
//   *        any run of characters, also none, separators included
//   #        any one decimal digit 0-9 (never a literal '#')
//   [list]   any one character of the list; ranges such as A-Z
//   [!list]  any one character not in the list
//   other    itself
// A '[' without a closing ']' matches itself. Matching never fails on any input.
bool MatchesWildcard(std::string_view name, std::string_view spec);

}  // namespace orphanix

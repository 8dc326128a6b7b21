// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <string_view>

namespace orphanix {

// A path text in one canonical spelling, worked out from the text alone: native
// separators, no doubled separators, no "." elements, ".." taken back against the
// element before it (never above the root), no trailing separator but on a root.
// "/a/./b//../c.wav" and "/a\c.wav" both give "/a/c.wav". A relative text stays
// relative ("./x.wav" gives "x.wav"); an empty text stays empty.
std::string LexicallyNormal(std::string_view path);

// Whether the text names a path from a root rather than from some current folder:
// it begins with a separator, or with a drive letter and a colon.
bool IsRootedPath(std::string_view path);

}  // namespace orphanix

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string_view>

#include "readers/ReaderResult.h"

namespace orphanix {

// Reads a Vegas project: the UTF-16LE names of the media records behind the
// 0xFFFFFFFF markers, up to the first "list" after the fourth marker. Records behind
// the fourth and later markers are always taken; behind the first three, only a
// media record that carries a name (Vegas 13 puts its first media record behind the
// third marker, after two unnamed ones). Never reports anything.
ReaderResult ImportVeg(std::string_view bytes);

}  // namespace orphanix

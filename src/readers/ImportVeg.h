#pragma once

#include <string_view>

#include "readers/ReaderResult.h"

namespace orphanix {

// Reads a Vegas project: the names of the media records behind the fourth and
// later 0xFFFFFFFF markers, up to the first "list" after the fourth marker.
// Never reports anything.
ReaderResult ImportVeg(std::string_view bytes);

}  // namespace orphanix

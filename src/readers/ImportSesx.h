// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string_view>

#include "readers/ReaderResult.h"

namespace orphanix {

// Reads an Audition CS5.5+ session: the absolutePath of every "<file " element of
// the file list, with the element's relativePath; their XML entities and character
// references decoded. Never reports anything.
ReaderResult ImportSesx(std::string_view bytes);

}  // namespace orphanix

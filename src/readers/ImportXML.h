// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string_view>

#include "readers/ReaderResult.h"

namespace orphanix {

// Reads the Audition 3 XML session export by its fixed line layout: the path of a
// wave entity stands on the 18th line after the entity's opening tag; its XML
// entities and character references are decoded.
ReaderResult ImportXML(std::string_view bytes);

}  // namespace orphanix

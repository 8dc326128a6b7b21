// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <string_view>

namespace orphanix {

// The bytes in base64 (RFC 4648: the standard alphabet, '=' padding), for file
// names that are not UTF-8 and so cannot stand in a JSON string as they are.
std::string Base64(std::string_view bytes);

}  // namespace orphanix

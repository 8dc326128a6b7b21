// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <optional>
#include <string_view>

namespace orphanix {

// The five kinds of session file Orphanix reads.
enum class SessionKind { Ses, Sesx, Xml, Rpp, Veg };

// "ses", "sesx", "xml", "rpp", "veg".
std::string_view KindName(SessionKind kind);

// The kind named by `name` (as KindName gives it, any letter case).
std::optional<SessionKind> KindFromName(std::string_view name);

// The kind that a session file's extension names, if any.
std::optional<SessionKind> KindFromPath(std::string_view path);

}  // namespace orphanix

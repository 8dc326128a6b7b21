// SPDX-License-Identifier: GPL-3.0-or-later
#include "readers/SessionKind.h"

#include <array>
#include <string>

#include "common/PathText.h"

namespace orphanix {

namespace {

struct KindRow {
    SessionKind kind;
    std::string_view name;
};

constexpr std::array<KindRow, 5> kKinds{{{SessionKind::Ses, "ses"},
                                         {SessionKind::Sesx, "sesx"},
                                         {SessionKind::Xml, "xml"},
                                         {SessionKind::Rpp, "rpp"},
                                         {SessionKind::Veg, "veg"}}};

std::string AsciiLower(std::string_view text) {
    std::string lower(text);
    for (char& c : lower) {
        if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c - 'A' + 'a');
        }
    }
    return lower;
}

}  // namespace

std::string_view KindName(SessionKind kind) {
    for (const auto& row : kKinds) {
        if (row.kind == kind) {
            return row.name;
        }
    }
    return "veg";
}

std::optional<SessionKind> KindFromName(std::string_view name) {
    const std::string lower = AsciiLower(name);
    for (const auto& row : kKinds) {
        if (row.name == lower) {
            return row.kind;
        }
    }
    return std::nullopt;
}

std::optional<SessionKind> KindFromPath(std::string_view path) {
    return KindFromName(ExtensionOf(path));
}

}  // namespace orphanix

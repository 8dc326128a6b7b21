// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <string_view>

namespace orphanix {

// Which session files the other-files collection keeps out of the list: every
// file matching a session pattern (all sessions scanned), or the selected session
// file itself, told by its exact name (any letter case) and never read as a
// pattern, so that "Song#1.rpp" or "[a].sesx" keeps itself out too.
struct IgnoreRule {
    enum class Kind { None, Pattern, Name };
    Kind kind = Kind::None;
    std::string text;
    std::string upperText;  // the name upper-cased, compared with each listed name

    static IgnoreRule Pattern(std::string pattern) { return {Kind::Pattern, std::move(pattern), {}}; }
    static IgnoreRule Name(std::string name);

    // `upperFileName` is `fileName` upper-cased, which the caller has at hand.
    // Reads the rule only (the pattern is matched afresh, with no cache), so several
    // threads may ask at once.
    bool Ignores(std::string_view fileName, std::string_view upperFileName) const;
};

}  // namespace orphanix

// SPDX-License-Identifier: GPL-3.0-or-later
#include "catalogue/IgnoreRule.h"

#include "common/TextCase.h"
#include "common/WildcardPattern.h"

namespace orphanix {

// Decides whether a listed file is a session file to leave out, by wildcard or by a name
// upper-cased once here.
IgnoreRule IgnoreRule::Name(std::string name) {
    std::string upper = UpperCase(name);
    return {Kind::Name, std::move(name), std::move(upper)};
}

bool IgnoreRule::Ignores(std::string_view fileName, std::string_view upperFileName) const {
    switch (kind) {
        case Kind::None:
            return false;
        case Kind::Pattern:
            return !text.empty() && MatchesWildcard(fileName, text);
        case Kind::Name:
            // With "Song.rpp" as the name, a listed "SONG.RPP" is ignored; an empty name ignores
            // nothing.
            return !text.empty() && upperFileName == upperText;
    }
    return false;
}

}  // namespace orphanix

#include "catalogue/IgnoreRule.h"

#include "common/TextCase.h"
#include "common/WildcardPattern.h"

namespace orphanix {

bool IgnoreRule::Ignores(std::string_view fileName) const {
    switch (kind) {
        case Kind::None:
            return false;
        case Kind::Pattern:
            return !text.empty() && MatchesWildcard(fileName, text);
        case Kind::Name:
            return !text.empty() && UpperCase(fileName) == UpperCase(text);
    }
    return false;
}

IgnoreRule IgnoreRuleFor(const MainWindowState& state, std::string pattern) {
    if (state.CheckAllFiles) {
        return IgnoreRule::Pattern(std::move(pattern));
    }
    return IgnoreRule::Name(state.SESFile.FileName());
}

}  // namespace orphanix

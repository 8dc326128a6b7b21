#include "cli/ArgumentList.h"

#include <filesystem>

namespace orphanix {

std::string ArgumentList::RequireValue(const std::string& option) {
    auto value = TakeValue();
    if (!value) {
        throw UsageError{option + " needs a value"};
    }
    return *value;
}

SessionKind KindArgument(const std::string& name) {
    const auto kind = KindFromName(name);
    if (!kind) {
        throw UsageError{"unknown session kind \"" + name + "\" (use ses, sesx, xml, rpp or veg)"};
    }
    return *kind;
}

std::string AbsolutePathText(const std::string& path) {
    std::error_code error;
    const auto absolute = std::filesystem::absolute(std::filesystem::u8path(path), error);
    if (error) {
        return path;
    }
    const auto text = absolute.lexically_normal().u8string();
    return std::string(text.begin(), text.end());
}

}  // namespace orphanix

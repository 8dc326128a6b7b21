#include "cli/ArgumentList.h"

#include <filesystem>

namespace orphanix {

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

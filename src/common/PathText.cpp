#include "common/PathText.h"

#include <algorithm>

namespace orphanix {

namespace {

bool IsDriveLetter(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

// Length of the root at the start of the path: "C:\" -> 3, "C:" -> 2, "\" or "/" -> 1,
// "\\server\share\" -> up to and including the separator after the share.
std::size_t RootLength(std::string_view path) {
    if (path.size() >= 2 && IsSeparator(path[0]) && IsSeparator(path[1])) {
        std::size_t separators = 0;
        for (std::size_t i = 2; i < path.size(); ++i) {
            if (IsSeparator(path[i]) && ++separators == 2) {
                return i + 1;
            }
        }
        return path.size();
    }
    if (path.size() >= 2 && IsDriveLetter(path[0]) && path[1] == ':') {
        return path.size() >= 3 && IsSeparator(path[2]) ? 3 : 2;
    }
    if (!path.empty() && IsSeparator(path[0])) {
        return 1;
    }
    return 0;
}

// The path without one trailing separator, unless that separator ends the root.
std::string_view WithoutTrailingSeparator(std::string_view path) {
    if (path.size() > RootLength(path) && IsSeparator(path.back())) {
        path.remove_suffix(1);
    }
    return path;
}

std::size_t LastElementStart(std::string_view path) {
    const std::size_t root = RootLength(path);
    std::size_t start = path.size();
    while (start > root && !IsSeparator(path[start - 1])) {
        --start;
    }
    return start;
}

}  // namespace

std::string& AddBackslash(std::string& path) {
    if (path.empty() || !IsSeparator(path.back())) {
        path.push_back(kNativeSeparator);
    }
    return path;
}

std::string& ReplaceAll(std::string_view find, std::string& text, std::string_view replacement) {
    if (find.empty()) {
        return text;
    }
    // A replacement containing `find` would never finish; callers never pass one,
    // and the guard keeps a mistake from hanging the program.
    const bool selfFeeding = replacement.find(find) != std::string_view::npos;
    std::size_t from = 0;
    for (std::size_t at = text.find(find); at != std::string::npos; at = text.find(find, from)) {
        text.replace(at, find.size(), replacement);
        // Everything before `at` held no occurrence; a new one can begin at most
        // find.size() - 1 characters before it, so restarting there is the same as
        // restarting at the beginning.
        from = selfFeeding ? at + replacement.size()
                           : (at >= find.size() - 1 ? at - (find.size() - 1) : 0);
    }
    return text;
}

std::string FileNameOf(std::string_view path) {
    const std::string_view trimmed = WithoutTrailingSeparator(path);
    return std::string(trimmed.substr(LastElementStart(trimmed)));
}

std::string ExtensionOf(std::string_view path) {
    const std::string name = FileNameOf(path);
    const std::size_t dot = name.rfind('.');
    return dot == std::string::npos ? std::string() : name.substr(dot + 1);
}

std::string BaseNameOf(std::string_view path) {
    const std::string name = FileNameOf(path);
    const std::size_t dot = name.rfind('.');
    return dot == std::string::npos ? name : name.substr(0, dot);
}

std::string ParentFolderOf(std::string_view path) {
    const std::string_view trimmed = WithoutTrailingSeparator(path);
    const std::size_t root = RootLength(trimmed);
    std::size_t start = LastElementStart(trimmed);
    if (start == trimmed.size() && start <= root) {
        return {};  // a root, or empty: no parent
    }
    // Drop the separators between the parent and the last element, but keep a root whole.
    while (start > root && IsSeparator(trimmed[start - 1])) {
        --start;
    }
    return std::string(trimmed.substr(0, std::max(start, root)));
}

std::string JoinPath(std::string_view folder, std::string_view name) {
    std::string joined(folder);
    if (!joined.empty() && !IsSeparator(joined.back())) {
        joined.push_back(kNativeSeparator);
    }
    while (!name.empty() && IsSeparator(name.front()) && !joined.empty()) {
        name.remove_prefix(1);
    }
    joined.append(name);
    return joined;
}

std::string WithSeparators(std::string_view path, char separator) {
    std::string result(path);
    std::replace_if(result.begin(), result.end(), IsSeparator, separator);
    return result;
}

}  // namespace orphanix

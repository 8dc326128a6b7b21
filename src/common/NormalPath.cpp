// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/NormalPath.h"

#include <vector>

#include "common/PathText.h"

namespace orphanix {

namespace {

bool IsDriveLetter(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

}  // namespace

bool IsRootedPath(std::string_view path) {
    return (!path.empty() && IsSeparator(path.front())) ||
           (path.size() >= 2 && IsDriveLetter(path[0]) && path[1] == ':');
}

std::string LexicallyNormal(std::string_view path) {
    std::string normal;
    normal.reserve(path.size());
    std::size_t at = 0;
    if (path.size() >= 2 && IsDriveLetter(path[0]) && path[1] == ':') {
        normal.push_back(path[0]);
        normal.push_back(':');
        at = 2;
    }
    const bool rooted = at < path.size() && IsSeparator(path[at]);
    if (rooted) {
        normal.push_back(kNativeSeparator);
    }
    std::vector<std::string_view> elements;
    while (at < path.size()) {
        while (at < path.size() && IsSeparator(path[at])) {
            ++at;
        }
        const std::size_t start = at;
        while (at < path.size() && !IsSeparator(path[at])) {
            ++at;
        }
        const std::string_view element = path.substr(start, at - start);
        if (element.empty() || element == ".") {
            continue;
        }
        if (element == "..") {
            if (!elements.empty() && elements.back() != "..") {
                elements.pop_back();
                continue;
            }
            if (rooted) {
                continue;  // nothing lies above a root
            }
        }
        elements.push_back(element);
    }
    for (std::size_t i = 0; i < elements.size(); ++i) {
        if (i > 0) {
            normal.push_back(kNativeSeparator);
        }
        normal.append(elements[i]);
    }
    return normal;
}

}  // namespace orphanix

// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/NormalPath.h"

#include <vector>

#include "common/PathText.h"

namespace orphanix {

namespace {

// Brings a path text to one canonical spelling without touching the disk. LexicallyNormal first
// asks IsNormalAlready, which scans without allocating, and returns a plain copy when nothing
// would change. Otherwise it copies a drive prefix and root, gathers the elements on a stack that
// ".." pops, and joins them again. The quick test may say no to a normal path, at the cost of
// time, but must not say yes to one that the full pass would alter.
bool IsDriveLetter(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

// Whether LexicallyNormal gives the path back as it is: rooted at the native
// separator (or not rooted), elements split by that separator alone, none of
// them empty, "." or "..", no drive letter. Most paths a scan builds are so.
bool IsNormalAlready(std::string_view path) {
    // Broader than the drive test below, as the first character is not checked; the full pass
    // sorts such paths out.
    if (path.empty() || (path.size() >= 2 && path[1] == ':')) {
        return false;
    }
    std::size_t start = path.front() == kNativeSeparator ? 1 : 0;
    // Runs one step past the last character so that the final element is tested too; in "a/" that
    // element is empty, which sends the path to the full pass.
    for (std::size_t at = start; at <= path.size(); ++at) {
        if (at < path.size() && !IsSeparator(path[at])) {
            continue;
        }
        const std::string_view element = path.substr(start, at - start);
        if (element.empty() || element == "." || element == ".." ||
            (at < path.size() && path[at] != kNativeSeparator)) {
            return false;
        }
        start = at + 1;
    }
    return true;
}

}  // namespace

bool IsRootedPath(std::string_view path) {
    return (!path.empty() && IsSeparator(path.front())) ||
           (path.size() >= 2 && IsDriveLetter(path[0]) && path[1] == ':');
}

std::string LexicallyNormal(std::string_view path) {
    if (IsNormalAlready(path)) {
        return std::string(path);
    }
    std::string normal;
    normal.reserve(path.size());
    std::size_t at = 0;
    if (path.size() >= 2 && IsDriveLetter(path[0]) && path[1] == ':') {
        normal.push_back(path[0]);
        normal.push_back(':');
        at = 2;
    }
    // "C:/a" is rooted, while "C:a" is not and keeps its form without a separator.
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
            // A kept ".." must not be popped by the next one: "a/../../b" gives "../b", and
            // "../../b" stays as it is.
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
    // A relative text whose elements cancel out, such as "a/..", ends up empty.
    return normal;
}

}  // namespace orphanix

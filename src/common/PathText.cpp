// SPDX-License-Identifier: GPL-3.0-or-later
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

// The restart rule in one pass. The output never holds `find`, so a byte moved
// onto it can only complete an occurrence at its end, and that occurrence is then
// the first one of the whole text (the output, the bytes waiting, the rest of the
// input): it is the one the restart rule replaces next. Its replacement goes back
// in front of the input, to be moved onto the output again. As `replacement` is
// shorter than `find`, every replacement shortens the whole text, so the bytes moved
// are at most the input's bytes times one plus the replacement's length.
std::string ReplacedUntilNoneLeft(std::string_view find, std::string_view text,
                                  std::string_view replacement) {
    std::string out;
    out.reserve(text.size());
    std::string waiting;  // replacement bytes still to be moved, the next one last
    const char last = find.back();
    std::size_t next = 0;
    while (next < text.size() || !waiting.empty()) {
        if (waiting.empty()) {
            // Only a byte equal to the last of `find` can complete an occurrence.
            const std::size_t stop = text.find(last, next);
            const std::size_t end = stop == std::string_view::npos ? text.size() : stop + 1;
            out.append(text.substr(next, end - next));
            next = end;
        } else {
            out.push_back(waiting.back());
            waiting.pop_back();
        }
        if (out.size() >= find.size() && out.back() == last &&
            std::string_view(out).substr(out.size() - find.size()) == find) {
            out.resize(out.size() - find.size());
            waiting.append(replacement.rbegin(), replacement.rend());
        }
    }
    return out;
}

// Each occurrence of `find` in `text` replaced once, left to right.
std::string ReplacedOnce(std::string_view find, std::string_view text,
                         std::string_view replacement) {
    std::string out;
    std::size_t from = 0;
    for (std::size_t at = text.find(find); at != std::string_view::npos;
         at = text.find(find, from)) {
        out.append(text.substr(from, at - from)).append(replacement);
        from = at + find.size();
    }
    out.append(text.substr(from));
    return out;
}

}  // namespace

std::string& AddBackslash(std::string& path) {
    if (path.empty() || !IsSeparator(path.back())) {
        path.push_back(kNativeSeparator);
    }
    return path;
}

std::string& ReplaceAll(std::string_view find, std::string& text, std::string_view replacement) {
    if (find.empty() || text.find(find) == std::string::npos) {
        return text;
    }
    text = replacement.size() < find.size() ? ReplacedUntilNoneLeft(find, text, replacement)
                                            : ReplacedOnce(find, text, replacement);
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

// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/FilePattern.h"

#include <QList>
#include <QString>
#include <algorithm>
#include <cstddef>
#include <vector>

#include "common/TextCase.h"

namespace orphanix {

namespace {

// Tests a file name against a ';'-separated list of wildcard patterns, ignoring case.
// MatchesFilePattern cuts the list into pieces and stops at the first that matches. Each piece
// goes through MatchesWithDotStar, which may try it twice, to MatchesOnePattern, which picks the
// form to compare in. An ASCII name and pattern are folded byte by byte; otherwise both become
// case-folded code points, so that '?' takes one code point rather than one UTF-8 byte.
char FoldAscii(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

char32_t FoldAscii(char32_t c) {
    return c >= U'A' && c <= U'Z' ? c - U'A' + U'a' : c;
}

std::vector<char32_t> FoldedCodePoints(std::string_view text) {
    const QString folded =
        QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())).toCaseFolded();
    std::vector<char32_t> points;
    points.reserve(static_cast<std::size_t>(folded.size()));
    for (const uint point : folded.toUcs4()) {
        points.push_back(static_cast<char32_t>(point));
    }
    return points;
}

// '*' and '?' over already folded characters, with the star backtracking of a
// file dialog: linear in practice, never worse than name.size() * pattern.size().
template <typename Name, typename Pattern, typename Fold>
bool Matches(const Name& name, const Pattern& pattern, Fold fold) {
    constexpr std::size_t kNone = static_cast<std::size_t>(-1);
    std::size_t n = 0;
    std::size_t p = 0;
    std::size_t star = kNone;
    std::size_t starName = 0;
    while (n < name.size()) {
        // The star is tested before the literal compare, since a '*' in the name would otherwise
        // use it up as an ordinary character.
        if (p < pattern.size() && pattern[p] == '*') {
            star = p++;
            starName = n;
        } else if (p < pattern.size() && (pattern[p] == '?' || fold(pattern[p]) == name[n])) {
            ++p;
            ++n;
        } else if (star != kNone) {
            // The latest star takes one more character and the rest of the pattern starts over.
            // For "aab" against "*ab", 'b' fails at the second 'a', so the star takes the first
            // 'a' and "ab" then matches.
            p = star + 1;
            n = ++starName;
        } else {
            return false;
        }
    }
    // The name is used up: leftover stars match nothing, but any other leftover character means no
    // match.
    while (p < pattern.size() && pattern[p] == '*') {
        ++p;
    }
    return p == pattern.size();
}

bool MatchesOnePattern(std::string_view name, std::string_view pattern, bool nameIsAscii,
                       const std::vector<char32_t>* foldedName) {
    if (nameIsAscii && IsAscii(pattern)) {
        // Folding the name byte by byte on the fly keeps the common case free of
        // any allocation.
        struct FoldedView {
            std::string_view text;
            std::size_t size() const { return text.size(); }
            char operator[](std::size_t i) const { return FoldAscii(text[i]); }
        };
        return Matches(FoldedView{name}, pattern, [](char c) { return FoldAscii(c); });
    }
    const std::vector<char32_t> folded = FoldedCodePoints(pattern);
    return Matches(*foldedName, folded, [](char32_t c) { return FoldAscii(c); });
}

// As on Windows, a trailing ".*" also matches a name without any dot, so that
// "*.*" lists every file.
bool MatchesWithDotStar(std::string_view name, std::string_view pattern, bool nameIsAscii,
                        const std::vector<char32_t>* foldedName) {
    if (MatchesOnePattern(name, pattern, nameIsAscii, foldedName)) {
        return true;
    }
    // "README" fails "*.*" for want of a dot, then matches the shortened "*".
    if (pattern.size() >= 2 && pattern.substr(pattern.size() - 2) == ".*" &&
        name.find('.') == std::string_view::npos) {
        return MatchesOnePattern(name, pattern.substr(0, pattern.size() - 2), nameIsAscii,
                                 foldedName);
    }
    return false;
}

}  // namespace

bool MatchesFilePattern(std::string_view name, std::string_view patternList) {
    const bool nameIsAscii = IsAscii(name);
    std::vector<char32_t> foldedName;
    // An ASCII name needs its code points too when the list is not ASCII, because
    // MatchesOnePattern reads foldedName for every non-ASCII pattern.
    if (!nameIsAscii || !IsAscii(patternList)) {
        foldedName = FoldedCodePoints(name);
    }
    std::size_t start = 0;
    for (;;) {
        const std::size_t end = patternList.find(';', start);
        std::string_view pattern = patternList.substr(
            start, end == std::string_view::npos ? std::string_view::npos : end - start);
        if (start > 0) {
            // For a piece of blanks only, find_first_not_of gives npos; the min cuts that to the
            // piece's size, leaving an empty pattern that is skipped below.
            pattern.remove_prefix(std::min(pattern.find_first_not_of(' '), pattern.size()));
        }
        if (!pattern.empty() && MatchesWithDotStar(name, pattern, nameIsAscii, &foldedName)) {
            return true;
        }
        if (end == std::string_view::npos) {
            return false;
        }
        start = end + 1;
    }
}

}  // namespace orphanix

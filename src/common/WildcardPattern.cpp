// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/WildcardPattern.h"

#include <QList>
#include <QString>
#include <algorithm>
#include <cstddef>
#include <vector>

namespace orphanix {

namespace {

// Upper-cased code points of a UTF-8 text. Plain ASCII, by far the common case,
// is folded without a detour through QString.
std::vector<char32_t> UpperCodePoints(std::string_view text) {
    const bool ascii = std::all_of(text.begin(), text.end(),
                                   [](char c) { return static_cast<unsigned char>(c) < 0x80; });
    std::vector<char32_t> points;
    if (ascii) {
        points.reserve(text.size());
        for (const char c : text) {
            points.push_back(c >= 'a' && c <= 'z' ? static_cast<char32_t>(c - 'a' + 'A')
                                                  : static_cast<char32_t>(c));
        }
        return points;
    }
    const QString upper =
        QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())).toUpper();
    for (const uint point : upper.toUcs4()) {
        points.push_back(static_cast<char32_t>(point));
    }
    return points;
}

struct Range {
    char32_t first;
    char32_t last;
};

// One element of a compiled pattern; every kind but Star stands for exactly
// one character of the name.
struct Token {
    enum class Kind { Literal, AnyOne, Digit, Star, List };
    Kind kind = Kind::Literal;
    char32_t literal = 0;
    bool negated = false;
    std::size_t firstRange = 0;  // the list's ranges in CompiledPattern::ranges
    std::size_t rangeCount = 0;
};

struct CompiledPattern {
    std::vector<Token> tokens;
    std::vector<Range> ranges;
};

// Reads the list after a '[' at `open`; returns the position after its ']', or
// `open` itself when no ']' closes it (the '[' is then an ordinary character).
std::size_t ParseList(const std::vector<char32_t>& pattern, std::size_t open,
                      CompiledPattern& compiled, Token& token) {
    std::size_t close = open + 1;
    while (close < pattern.size() && pattern[close] != U']') {
        ++close;
    }
    if (close >= pattern.size()) {
        return open;
    }
    token.kind = Token::Kind::List;
    token.firstRange = compiled.ranges.size();
    std::size_t i = open + 1;
    if (i < close && pattern[i] == U'!') {
        token.negated = true;
        ++i;
    }
    while (i < close) {
        const char32_t first = pattern[i];
        // A '-' between two characters makes a range; one at either end is itself.
        if (i + 2 < close && pattern[i + 1] == U'-') {
            compiled.ranges.push_back({first, pattern[i + 2]});
            i += 3;
        } else {
            compiled.ranges.push_back({first, first});
            ++i;
        }
    }
    token.rangeCount = compiled.ranges.size() - token.firstRange;
    return close + 1;
}

CompiledPattern Compile(const std::vector<char32_t>& pattern) {
    CompiledPattern compiled;
    compiled.tokens.reserve(pattern.size());
    // Past the last ']' no '[' can open a list; knowing that keeps a run of
    // unclosed brackets from rescanning the rest of the pattern for each one.
    const auto lastClose = std::find(pattern.rbegin(), pattern.rend(), U']');
    const std::size_t listsEnd = static_cast<std::size_t>(pattern.rend() - lastClose);
    std::size_t i = 0;
    while (i < pattern.size()) {
        Token token;
        const char32_t c = pattern[i];
        std::size_t next = i + 1;
        if (c == U'?') {
            token.kind = Token::Kind::AnyOne;
        } else if (c == U'*') {
            // A run of stars matches what one star matches.
            if (!compiled.tokens.empty() && compiled.tokens.back().kind == Token::Kind::Star) {
                i = next;
                continue;
            }
            token.kind = Token::Kind::Star;
        } else if (c == U'#') {
            token.kind = Token::Kind::Digit;
        } else if (c == U'[' && i < listsEnd) {
            next = ParseList(pattern, i, compiled, token);
            if (next == i) {
                token.kind = Token::Kind::Literal;
                token.literal = c;
                next = i + 1;
            }
        } else {
            token.literal = c;
        }
        compiled.tokens.push_back(token);
        i = next;
    }
    return compiled;
}

bool InList(const CompiledPattern& compiled, const Token& token, char32_t c) {
    // A reversed range (Z-A) holds no character; an empty list ("[]") holds none.
    const auto begin = compiled.ranges.begin() + static_cast<std::ptrdiff_t>(token.firstRange);
    const auto end = begin + static_cast<std::ptrdiff_t>(token.rangeCount);
    const bool found =
        std::any_of(begin, end, [c](const Range& r) { return c >= r.first && c <= r.last; });
    return found != token.negated;
}

bool MatchesOne(const CompiledPattern& compiled, const Token& token, char32_t c) {
    switch (token.kind) {
        case Token::Kind::Literal:
            return c == token.literal;
        case Token::Kind::AnyOne:
            return true;
        case Token::Kind::Digit:
            return c >= U'0' && c <= U'9';
        case Token::Kind::List:
            return InList(compiled, token, c);
        case Token::Kind::Star:
            break;
    }
    return false;
}

}  // namespace

bool MatchesWildcard(std::string_view name, std::string_view pattern) {
    const std::vector<char32_t> text = UpperCodePoints(name);
    const CompiledPattern compiled = Compile(UpperCodePoints(pattern));
    const std::vector<Token>& tokens = compiled.tokens;

    // Every token but a star takes exactly one character, so on a mismatch it is
    // enough to let the most recent star take one character more and go on from
    // there: no recursion, at most text.size() * tokens.size() steps.
    constexpr std::size_t kNone = static_cast<std::size_t>(-1);
    std::size_t t = 0;
    std::size_t p = 0;
    std::size_t starToken = kNone;
    std::size_t starText = 0;
    while (t < text.size()) {
        if (p < tokens.size() && tokens[p].kind == Token::Kind::Star) {
            starToken = p++;
            starText = t;
        } else if (p < tokens.size() && MatchesOne(compiled, tokens[p], text[t])) {
            ++p;
            ++t;
        } else if (starToken != kNone) {
            p = starToken + 1;
            t = ++starText;
        } else {
            return false;
        }
    }
    while (p < tokens.size() && tokens[p].kind == Token::Kind::Star) {
        ++p;
    }
    return p == tokens.size();
}

}  // namespace orphanix

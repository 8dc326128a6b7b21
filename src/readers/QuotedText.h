// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace orphanix {

// The most characters of a session file's own text that a message quotes: a line
// of a file can be megabytes long, and a message box lays out all it is given.
constexpr std::size_t kMaxQuotedCharacters = 200;

// UTF-8 text as a message quotes it: whole when it has at most 200 characters,
// else its first 197 characters (cut between characters, never inside one)
// followed by "...".
std::string QuotedText(std::string_view text);

// A session file's bytes decoded as the readers decode them (valid UTF-8 kept,
// else Windows-1252) and quoted as QuotedText does; only the part shown is
// converted.
std::string QuotedBytes(std::string_view bytes);

}  // namespace orphanix

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace orphanix {

// Session files come from Windows editors: their texts are UTF-8 or, more often,
// the Windows-1252 code page. Valid UTF-8 is kept as it is; anything else is read
// as Windows-1252 and converted to UTF-8.
std::string DecodeText(std::string_view bytes);

bool IsValidUtf8(std::string_view bytes);

// Windows-1252 bytes to UTF-8 (the five unassigned bytes map to the C1 controls).
std::string Windows1252ToUtf8(std::string_view bytes);

// UTF-16LE code units to UTF-8; a lone surrogate becomes U+FFFD, and a trailing
// odd byte is taken as a unit with a zero high byte.
std::string Utf16LeToUtf8(std::string_view bytes);

void AppendUtf8(std::string& out, char32_t codePoint);

// The number of code points of UTF-8 text (every byte but a continuation byte
// starts one).
std::size_t CodePointCount(std::string_view text);

// The longest start of UTF-8 text that holds at most `count` code points.
std::string_view FirstCodePoints(std::string_view text, std::size_t count);

// The five predefined XML entities (&amp; &apos; &quot; &lt; &gt;) and numeric
// character references (&#233; &#xE9;) of a value, decoded in one pass over its
// bytes; a numeric reference becomes the code point's UTF-8 bytes. An unknown or
// malformed entity, and a reference to a code point that XML does not allow, stay
// as written. Every other byte is kept as it is.
std::string DecodeXmlEntities(std::string_view bytes);

}  // namespace orphanix

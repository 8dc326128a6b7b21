// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <string_view>

namespace orphanix {

// Session files come from Windows as often as from anywhere, so the path terms
// treat '\' and '/' alike on every platform; joining uses the native separator.
#ifdef _WIN32
inline constexpr char kNativeSeparator = '\\';
#else
inline constexpr char kNativeSeparator = '/';
#endif

inline bool IsSeparator(char c) {
    return c == '\\' || c == '/';
}

// Ensures a trailing separator (an empty text becomes the separator alone);
// updates the caller's text and returns it.
std::string& AddBackslash(std::string& path);

// While `text` contains `find`, its first occurrence becomes `replacement` and
// the search starts again from the beginning ("aaaa" with "aa" -> "a" gives "a");
// updates `text` and returns it, in time linear in the text. That holds for a
// replacement shorter than `find` (every caller's: decoding, removing): each
// replacement shortens the text. A longer one could make the search go on without
// end ("a" -> "aa") or grow the text without bound ("ab" -> "bba"), so then each
// occurrence in the text as given is replaced once, left to right, and the
// replacements are not searched again.
std::string& ReplaceAll(std::string_view find, std::string& text, std::string_view replacement);

// The last path element: "C:\Audio\take.wav" -> "take.wav"; a trailing separator
// is passed over ("C:\Audio\" -> "Audio"); a root has none.
std::string FileNameOf(std::string_view path);

// Text after the last '.' of the last element, without the dot; empty when none.
std::string ExtensionOf(std::string_view path);

// The last element less its extension (and less its dot).
std::string BaseNameOf(std::string_view path);

// The path less its last element: "C:\Audio\take.wav" -> "C:\Audio",
// "C:\take.wav" -> "C:\", "/take.wav" -> "/", "take.wav" -> "".
std::string ParentFolderOf(std::string_view path);

// Exactly one separator between folder and name (the native one when added).
std::string JoinPath(std::string_view folder, std::string_view name);

// Every '\' and '/' turned into `separator`.
std::string WithSeparators(std::string_view path, char separator);

}  // namespace orphanix

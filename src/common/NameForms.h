// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "common/TextCase.h"  // IsAscii

namespace orphanix {

// Names as a person sees them. Two spellings name the same file for the user where
// only the Unicode form differs (macOS writes names decomposed, Windows and Linux
// composed), and Windows drops the dots and spaces that end a name when it opens
// it, so a reference "take.wav." opens take.wav. Plain ASCII, by far the common
// case, is told by a fast test and has one form only.

// The NFC (composed) and NFD (decomposed) forms of UTF-8 text. ASCII text, and
// bytes that are not UTF-8 (they name a file byte for byte), come back unchanged.
std::string ComposedForm(std::string_view text);
std::string DecomposedForm(std::string_view text);

// `path` less the dots and spaces that end its last element; `path` itself when
// nothing else would be left of that element ("..", " ").
std::string_view WithoutTrailingDotsAndSpaces(std::string_view path);

// The spellings other than `reference` itself under which a reference also names a
// file: its composed form, and the text and its composed form less the dots and
// spaces that end it. Empty for an ASCII reference that ends in neither.
std::vector<std::string> LooseFormsOfReference(std::string_view reference);

// The spellings other than `path` under which the file a reference names may be
// stored on disk: the above and the decomposed forms. Tried in this order, after
// `path` itself.
std::vector<std::string> DiskFormsOfReference(std::string_view path);

}  // namespace orphanix

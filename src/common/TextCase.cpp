// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/TextCase.h"

#include <QString>
#include <algorithm>

namespace orphanix {

namespace {

QString ToQString(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

}  // namespace

bool IsAscii(std::string_view text) {
    unsigned char seen = 0;
    for (const char c : text) {
        // The OR keeps every high bit met: one byte 0xC3 leaves `seen` at 0x80 or more whatever
        // follows. An empty text leaves 0 and counts as ASCII.
        seen |= static_cast<unsigned char>(c);
    }
    return seen < 0x80;
}

void UpperCaseInto(std::string_view text, std::string& out) {
    if (!IsAscii(text)) {
        // Bytes that are not valid UTF-8 come out as U+FFFD, so two different malformed names can
        // fold to the same text.
        out = ToQString(text).toUpper().toStdString();
        return;
    }
    out.assign(text);
    for (char& c : out) {
        if (c >= 'a' && c <= 'z') {
            c = static_cast<char>(c - 'a' + 'A');
        }
    }
}

std::string UpperCase(std::string_view text) {
    std::string out;
    UpperCaseInto(text, out);
    return out;
}

std::string LowerCase(std::string_view text) {
    if (!IsAscii(text)) {
        return ToQString(text).toLower().toStdString();
    }
    std::string out(text);
    for (char& c : out) {
        // Explicit ranges keep the result independent of the C locale; digits and punctuation pass
        // unchanged.
        if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c - 'A' + 'a');
        }
    }
    return out;
}

}  // namespace orphanix

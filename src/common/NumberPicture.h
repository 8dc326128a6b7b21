// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <concepts>
#include <cstdint>
#include <string>
#include <string_view>

class QLocale;

namespace orphanix {

// Formats a number by a picture such as "###,###,###,##0" or "###,##0.00": '#' an
// optional digit, '0' a required digit, ',' asks for thousands separators and '.'
// places the decimal point; the separators are those of `locale`. Digits beyond the
// picture's width are shown, never cut. Rounds half away from zero.
std::string FormatPicture(double value, std::string_view picture, const QLocale& locale);
std::string FormatPicture(std::int64_t value, std::string_view picture, const QLocale& locale);

// The same with the user's locale.
std::string FormatPicture(double value, std::string_view picture);
std::string FormatPicture(std::int64_t value, std::string_view picture);

// Any other integer (a count, a size_t) formats as a 64-bit one.
template <std::integral Integer>
requires(!std::same_as<Integer, std::int64_t>) std::string
    FormatPicture(Integer value, std::string_view picture) {
    return FormatPicture(static_cast<std::int64_t>(value), picture);
}
template <std::integral Integer>
requires(!std::same_as<Integer, std::int64_t>) std::string
    FormatPicture(Integer value, std::string_view picture, const QLocale& locale) {
    return FormatPicture(static_cast<std::int64_t>(value), picture, locale);
}

}  // namespace orphanix

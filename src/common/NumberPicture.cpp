// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/NumberPicture.h"

#include <QLocale>
#include <QString>
#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstddef>

namespace orphanix {

namespace {

// Turns a number into text by a picture, working on decimal digits rather than on floating-point
// arithmetic. Both main FormatPicture overloads split the value into sign, integer digits and
// fraction digits, and ShapeOf reduces the picture to a few counts. Compose then rounds, trims,
// pads, groups and joins, in that order, since each step relies on the digits the one before it
// left. The overloads without a locale pass on the system's.
struct PictureShape {
    std::size_t minimumIntegerDigits = 0;
    std::size_t minimumDecimals = 0;
    std::size_t maximumDecimals = 0;
    bool grouped = false;
};

// Counts characters and ignores where they stand, so one comma anywhere before the point turns
// grouping on. "#,##0.0#" gives one required integer digit, one to two decimals, and grouping.
// Without a point the whole picture is the integer part and no decimals are shown.
PictureShape ShapeOf(std::string_view picture) {
    PictureShape shape;
    const std::size_t point = picture.find('.');
    const std::string_view integerPart = picture.substr(0, point);
    for (const char c : integerPart) {
        if (c == '0') {
            ++shape.minimumIntegerDigits;
        } else if (c == ',') {
            shape.grouped = true;
        }
    }
    if (point != std::string_view::npos) {
        for (const char c : picture.substr(point + 1)) {
            if (c == '0') {
                ++shape.minimumDecimals;
                ++shape.maximumDecimals;
            } else if (c == '#') {
                ++shape.maximumDecimals;
            }
        }
    }
    return shape;
}

// Adds one unit in the last place of a digit string; true when it carried out of
// the first digit.
bool Increment(std::string& digits) {
    // Works from the last digit: "129" becomes "130" and returns false, "99" becomes "00" and
    // returns true. An empty string also returns true, which lets Compose carry straight into the
    // integer when no decimals are kept.
    for (auto it = digits.rbegin(); it != digits.rend(); ++it) {
        if (*it != '9') {
            ++*it;
            return false;
        }
        *it = '0';
    }
    return true;
}

// Builds the text from the exact decimal digits of the magnitude.
std::string Compose(bool negative, std::string integer, std::string fraction,
                    const PictureShape& shape, const QLocale& locale) {
    // The first dropped digit alone decides the rounding. With two decimals, 2.675 has the
    // fraction "675", is cut to "67" and rounds up to "68".
    if (fraction.size() > shape.maximumDecimals) {
        const bool roundUp = fraction[shape.maximumDecimals] >= '5';  // half away from zero
        fraction.resize(shape.maximumDecimals);
        // The chain carries from fraction to integer and then adds a digit: 9.996 with two
        // decimals goes from "9" and "99" to "0" and "00", and the inserted '1' makes it 10.00.
        if (roundUp && Increment(fraction) && Increment(integer)) {
            integer.insert(integer.begin(), '1');
        }
    }
    // Drops zeros in optional places only; the resize after it fills required places that the
    // value did not reach.
    while (fraction.size() > shape.minimumDecimals && fraction.back() == '0') {
        fraction.pop_back();
    }
    fraction.resize(std::max(fraction.size(), shape.minimumDecimals), '0');

    // Strips all leading zeros, even a lone one, and lets the picture put back what it requires:
    // 0.5 shows no integer digit by "#.##" but a zero by "0.##".
    const std::size_t firstNonZero = integer.find_first_not_of('0');
    integer.erase(0, firstNonZero == std::string::npos ? integer.size() : firstNonZero);
    if (integer.size() < shape.minimumIntegerDigits) {
        integer.insert(0, shape.minimumIntegerDigits - integer.size(), '0');
    }

    // A value that rounds to zero is shown without a sign.
    const bool nonZero = integer.find_first_not_of('0') != std::string::npos ||
                         fraction.find_first_not_of('0') != std::string::npos;
    std::string text;
    if (negative && nonZero) {
        text.push_back('-');
    }
    const std::string group = locale.groupSeparator().toStdString();
    for (std::size_t i = 0; i < integer.size(); ++i) {
        // Counts the digits still to come, so groups are formed from the right: 1234567 gets a
        // separator before the 2 and before the 5. Padding zeros are grouped as well.
        if (shape.grouped && i > 0 && (integer.size() - i) % 3 == 0) {
            text.append(group);
        }
        text.push_back(integer[i]);
    }
    if (!fraction.empty()) {
        text.append(locale.decimalPoint().toStdString());
        text.append(fraction);
    }
    return text;
}

}  // namespace

std::string FormatPicture(double value, std::string_view picture, const QLocale& locale) {
    // Infinities and NaN have no digits to lay out, so the picture is not applied to them.
    if (!std::isfinite(value)) {
        return locale.toString(value).toStdString();
    }
    // The shortest text that reads back as the same double is the number the user
    // thinks of (2.675, not 2.67499999...), so rounding works on those digits.
    std::array<char, 400> buffer{};
    // Fixed notation keeps an exponent out of the digits, which the split at the point relies on.
    // The largest double needs 309 digits, so the buffer has room for it.
    const auto [end, error] = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value,
                                            std::chars_format::fixed);
    if (error != std::errc()) {
        return locale.toString(value).toStdString();
    }
    std::string_view digits(buffer.data(), static_cast<std::size_t>(end - buffer.data()));
    const bool negative = !digits.empty() && digits.front() == '-';
    if (negative) {
        digits.remove_prefix(1);
    }
    // A whole value such as 5.0 is written without a point; the integer part is then the entire
    // text and the fraction is empty.
    const std::size_t point = digits.find('.');
    std::string integer(digits.substr(0, point));
    std::string fraction(point == std::string_view::npos ? std::string_view()
                                                         : digits.substr(point + 1));
    return Compose(negative, std::move(integer), std::move(fraction), ShapeOf(picture), locale);
}

std::string FormatPicture(std::int64_t value, std::string_view picture, const QLocale& locale) {
    const bool negative = value < 0;
    // The magnitude in unsigned arithmetic, so that the most negative value has one.
    const std::uint64_t magnitude =
        negative ? 0 - static_cast<std::uint64_t>(value) : static_cast<std::uint64_t>(value);
    // An empty fraction still receives the required decimals, so 7 by "0.00" shows two zeros after
    // the point.
    return Compose(negative, std::to_string(magnitude), std::string(), ShapeOf(picture), locale);
}

std::string FormatPicture(double value, std::string_view picture) {
    return FormatPicture(value, picture, QLocale::system());
}

std::string FormatPicture(std::int64_t value, std::string_view picture) {
    return FormatPicture(value, picture, QLocale::system());
}

}  // namespace orphanix

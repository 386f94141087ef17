/*
 * Parses plain decimal text into doubles and rounded whole numbers, formats doubles back to text,
 * and holds the character test for digits-only boxes. ReadNumber trims blanks, checks the whole
 * form with ScanDecimal plus an exponent check, and only then converts with strtod. ReadInt32 and
 * ReadInt16 build on it through half-to-even rounding and range checks.
 */
#include "platform/NumberText.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>

namespace platform {
namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

}  // namespace

DecimalSpan ScanDecimal(std::string_view t) {
    DecimalSpan d;
    // `i` aliases d.length, so advancing it records how far the decimal reaches. For "-12.5x":
    // sign, digits 1 and 2, point, digit 5 gives length 5 and digits 3; "." alone gives length 1
    // and digits 0.
    size_t& i = d.length;
    if (i < t.size() && (t[i] == '+' || t[i] == '-')) ++i;
    while (i < t.size() && t[i] >= '0' && t[i] <= '9') ++i, ++d.digits;
    if (i < t.size() && t[i] == '.') {
        ++i;
        while (i < t.size() && t[i] >= '0' && t[i] <= '9') ++i, ++d.digits;
    }
    return d;
}

std::optional<double> ReadNumber(std::string_view text) {
    size_t b = 0, e = text.size();
    while (b < e && IsBlank(text[b])) ++b;
    while (e > b && IsBlank(text[e - 1])) --e;
    std::string_view t = text.substr(b, e - b);
    if (t.empty()) return std::nullopt;
    // Only plain decimal forms: sign, digits, one point, optional exponent.
    const DecimalSpan decimal = ScanDecimal(t);
    // At least one digit is needed on either side of the point, so ".5" and "5." both pass.
    if (decimal.digits == 0) return std::nullopt;
    size_t i = decimal.length;
    if (i < t.size() && (t[i] == 'e' || t[i] == 'E')) {
        ++i;
        if (i < t.size() && (t[i] == '+' || t[i] == '-')) ++i;
        size_t expDigits = 0;
        while (i < t.size() && t[i] >= '0' && t[i] <= '9') ++i, ++expDigits;
        // An exponent mark needs digits: "1e" and "1e+" fail, while "1e+3" passes.
        if (expDigits == 0) return std::nullopt;
    }
    // Anything left after the number fails the whole text, for example "12abc".
    if (i != t.size()) return std::nullopt;
    // A string_view need not end in NUL, so strtod reads from a terminated copy.
    std::string copy(t);
    double v = std::strtod(copy.c_str(), nullptr);
    // Overflow such as "1e999" gives infinity and is refused.
    if (!std::isfinite(v)) return std::nullopt;
    return v;
}

double RoundHalfEven(double value) {
    // With round-to-nearest, 2.5 becomes 2 and 3.5 becomes 4.
    double r = std::nearbyint(value);  // default rounding mode is to nearest, ties to even
    return r;
}

std::optional<int32_t> ReadInt32(std::string_view text) {
    auto v = ReadNumber(text);
    if (!v) return std::nullopt;
    double r = RoundHalfEven(*v);
    // The range is checked on the double before the cast: 2147483647.4 rounds in range, while
    // 2147483648 fails.
    if (r < std::numeric_limits<int32_t>::min() || r > std::numeric_limits<int32_t>::max()) return std::nullopt;
    return static_cast<int32_t>(r);
}

std::optional<int16_t> ReadInt16(std::string_view text) {
    auto v = ReadInt32(text);
    if (!v || *v < std::numeric_limits<int16_t>::min() || *v > std::numeric_limits<int16_t>::max()) return std::nullopt;
    return static_cast<int16_t>(*v);
}

std::string FormatNumber(double value) {
    char buf[64];
    // %.15g drops trailing zeros and the point: 42.0 gives "42", 13.5 gives "13.5", 1e20 gives
    // "1e+20".
    std::snprintf(buf, sizeof buf, "%.15g", value);
    return buf;
}

bool DigitsOnlyAccepts(unsigned ch) { return (ch >= '0' && ch <= '9') || ch == 8; }

}  // namespace platform

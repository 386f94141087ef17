#pragma once
// Reading numbers out of stored texts. Blanks around the number are ignored; a fraction goes to
// the nearest whole number, halves to the even one. Anything else (empty text included) gives
// nullopt, which each caller handles its own way.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

// The plain decimal at the start of a text: an optional sign, digits, and a point with more digits.
// `length` is how far it reaches; no digits (`digits` 0) is no number.
struct DecimalSpan {
    std::size_t length = 0;
    std::size_t digits = 0;
};
DecimalSpan ScanDecimal(std::string_view text);

// What a digits-only box lets the user type: a digit or Backspace.
bool DigitsOnlyAccepts(unsigned ch);
// The text as a decimal number ("12.5", "-3", " 7 ", "1e3").
std::optional<double> ReadNumber(std::string_view text);
// As a whole number of the given width (out of range is a failure).
std::optional<int32_t> ReadInt32(std::string_view text);
std::optional<int16_t> ReadInt16(std::string_view text);
// Round half to even.
double RoundHalfEven(double value);
// A number as decimal text without a fraction when it has none ("42", "13.5"), up to 15 digits.
std::string FormatNumber(double value);

}  // namespace platform

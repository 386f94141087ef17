// The number reader on any text: no fault, and what it reads is a finite number that the
// whole-number readers and the formatter agree with.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "platform/NumberText.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    std::optional<double> v = platform::ReadNumber(text);
    std::optional<int32_t> i = platform::ReadInt32(text);
    std::optional<int16_t> s = platform::ReadInt16(text);
    if (!v) {
        if (i || s) std::abort();
        return 0;
    }
    if (!std::isfinite(*v)) std::abort();
    for (char c : text)
        if (!(c == ' ' || c == '\t' || c == '+' || c == '-' || c == '.' || c == 'e' || c == 'E' ||
              (c >= '0' && c <= '9')))
            std::abort();
    double rounded = platform::RoundHalfEven(*v);
    if (i && static_cast<double>(*i) != rounded) std::abort();
    if (s && (!i || *s != *i)) std::abort();
    // What the formatter writes reads back as the same number to its 15 digits.
    std::optional<double> again = platform::ReadNumber(platform::FormatNumber(*v));
    if (!again || std::fabs(*again - *v) > std::fabs(*v) * 1e-14) std::abort();
    return 0;
}

/*
 * Keeps the mouse odometer's arithmetic apart from any window: stored texts become a unit row and
 * a distance in twips, each tick turns the cursor's pixel position into twips and adds the
 * straight-line step to the distance, and the reading divides by the unit's twips and pads the
 * result to the unit's format. StartOdometer or ResetOdometer sets the previous sample that the
 * next tick measures from. The distance stays in twips throughout; only the setting texts scale it
 * by 60000.
 */
#include "core/Odometer.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>

#include "platform/NumberText.h"

namespace core {
namespace {

// The text with the user's decimal separator turned into a point.
std::string WithPoint(std::string_view text, std::string_view decimalSep) {
    if (decimalSep.empty() || decimalSep == ".") return std::string(text);
    std::string out;
    for (size_t i = 0; i < text.size();) {
        // The separator is matched whole, so a separator of several characters is also turned into
        // one point; with ",", "2,5" becomes "2.5".
        if (text.substr(i, decimalSep.size()) == decimalSep) {
            out += '.';
            i += decimalSep.size();
        } else {
            out += text[i++];
        }
    }
    return out;
}

int32_t ClampToInt32(double v) {
    // A value at or past either limit gives that limit, so the cast only sees values inside the
    // range.
    if (v <= std::numeric_limits<int32_t>::min()) return std::numeric_limits<int32_t>::min();
    if (v >= std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
    return static_cast<int32_t>(v);
}

// Decimal digits of round(|value| * 10^decimals), taken from the 15 significant digits of the value
// so that 1.005 rounds as it reads, not as its binary neighbour does.
std::string ScaledDigits(double value, int decimals) {
    char buf[48];
    // Gives one digit, a point, 14 digits and the exponent; 1.005 prints as
    // "1.00500000000000e+00".
    std::snprintf(buf, sizeof buf, "%.14e", std::fabs(value));
    std::string digits(1, buf[0]);
    // Skips buf[1], the point.
    digits.append(buf + 2, 14);
    int exponent = std::atoi(std::strchr(buf, 'e') + 1);
    // For 1.005 with 2 decimals the exponent is 0 and keep is 3: kept is "100", the next digit is
    // '5', so the result is "101".
    int keep = exponent + 1 + decimals;  // digits left of the cut
    // When keep is 0, kept is empty and only the first digit decides; 0.006 with 2 decimals rounds
    // up to "1", that is 0.01.
    if (keep < 0) return "0";
    std::string kept;
    bool roundUp = false;
    if (keep >= static_cast<int>(digits.size())) {
        kept = digits + std::string(keep - digits.size(), '0');
    } else {
        kept = digits.substr(0, keep);
        roundUp = digits[keep] >= '5';
    }
    if (roundUp) {
        int i = static_cast<int>(kept.size()) - 1;
        // Carries turn trailing 9s into 0s; when every digit was 9, a leading 1 is added ("99"
        // becomes "100").
        for (; i >= 0 && kept[i] == '9'; --i) kept[i] = '0';
        if (i < 0)
            kept.insert(kept.begin(), '1');
        else
            ++kept[i];
    }
    size_t nonZero = kept.find_first_not_of('0');
    return nonZero == std::string::npos ? "0" : kept.substr(nonZero);
}

}  // namespace

void ApplyUnit(OdoState& s, int16_t index) {
    if (index < 0 || index >= static_cast<int16_t>(OdoUnit.size())) index = kDefaultUnit;
    const OdoUnitRow& row = OdoUnit[index];
    s.UnitIndex = index;
    s.TwipsPerUnit = row.twipsPerUnit;
    s.UnitName = row.name;
    s.UnitFormat = row.format;
}

int16_t UnitFromSetting(std::string_view stored) {
    std::optional<int16_t> v = platform::ReadInt16(stored);
    if (!v || *v < 0 || *v >= static_cast<int16_t>(OdoUnit.size())) return kDefaultUnit;
    return *v;
}

double DistanceFromSetting(std::string_view stored, std::string_view decimalSep) {
    // The user's separator becomes a point before parsing.
    std::optional<double> v = platform::ReadNumber(WithPoint(stored, decimalSep));
    if (!v) return 0;
    // A stored "2.5" becomes 150000 twips.
    double twips = *v * kStoredDistanceScale;
    if (!std::isfinite(twips) || twips < 0) return 0;
    return twips;
}

std::string DistanceSetting(double distanceTwips, std::string_view decimalSep) {
    // 150000 twips gives "2.5" here, and then the point is swapped for the user's separator.
    std::string text = platform::FormatNumber(distanceTwips / kStoredDistanceScale);
    size_t point = text.find('.');
    if (point == std::string::npos) return text;
    return text.substr(0, point) + std::string(decimalSep) + text.substr(point + 1);
}

std::string FormatReading(double value, std::string_view format, std::string_view decimalSep) {
    if (!std::isfinite(value)) value = 0;
    size_t point = format.find('.');
    // "0000.0000" gives 4 places and 4 decimals.
    int places = static_cast<int>(point == std::string_view::npos ? format.size() : point);
    int decimals = point == std::string_view::npos ? 0 : static_cast<int>(format.size() - point - 1);
    std::string digits = ScaledDigits(value, decimals);
    // Value 1.5 with "000000.00" yields digits "150", padded to "00000150", which reads
    // "000001.50".
    if (static_cast<int>(digits.size()) < places + decimals)
        digits.insert(0, static_cast<size_t>(places + decimals) - digits.size(), '0');
    // The minus sign appears only when a digit is non-zero, so -0.001 with two decimals shows as
    // "000000.00".
    std::string out = value < 0 && digits.find_first_not_of('0') != std::string::npos ? "-" : "";
    out += digits.substr(0, digits.size() - decimals);
    if (decimals > 0) {
        out += decimalSep;
        out += digits.substr(digits.size() - decimals);
    }
    return out;
}

std::string Reading(const OdoState& s, std::string_view decimalSep) {
    // TwipsPerUnit only ever holds a row of the table, never zero.
    return FormatReading(s.Distance / s.TwipsPerUnit, s.UnitFormat, decimalSep) + s.UnitName;
}

OdoPoint ToTwips(OdoPoint px, TwipsPerPixel tpp) {
    // 100 px at 15 twips per pixel gives 1500 twips.
    return {ClampToInt32(platform::RoundHalfEven(px.x * tpp.x)), ClampToInt32(platform::RoundHalfEven(px.y * tpp.y))};
}

void StartOdometer(OdoState& s, std::string_view storedUnit, std::string_view storedDistance,
                   std::string_view decimalSep, std::optional<OdoPoint> cursorPx, TwipsPerPixel tpp) {
    ApplyUnit(s, UnitFromSetting(storedUnit));
    s.Distance = DistanceFromSetting(storedDistance, decimalSep);
    // With nullopt, the last cursor position read stands.
    if (cursorPx) s.CursorPx = *cursorPx;
    s.PrevTw = ToTwips(s.CursorPx, tpp);
}

std::string TickOdometer(OdoState& s, std::optional<OdoPoint> cursorPx, TwipsPerPixel tpp,
                         std::string_view decimalSep) {
    // The reading is taken before this tick's step is added.
    std::string shown = Reading(s, decimalSep);
    if (cursorPx) s.CursorPx = *cursorPx;
    s.CurTw = ToTwips(s.CursorPx, tpp);
    // In double: a 32-bit square would overflow past 46,340 twips.
    double dx = static_cast<double>(s.CurTw.x) - s.PrevTw.x;
    double dy = static_cast<double>(s.CurTw.y) - s.PrevTw.y;
    // A step of 300 and 400 twips adds 500.
    s.Distance += std::sqrt(dx * dx + dy * dy);
    s.PrevTw = s.CurTw;
    return shown;
}

void ResetOdometer(OdoState& s, std::optional<OdoPoint> cursorPx, TwipsPerPixel tpp) {
    s.Distance = 0;
    if (cursorPx) s.CursorPx = *cursorPx;
    s.PrevTw = ToTwips(s.CursorPx, tpp);
}

}  // namespace core

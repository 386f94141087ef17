#pragma once
// The mouse odometer's sums, unit table and display, without any window.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace core {

struct OdoUnitRow {
    const char* name;
    int32_t twipsPerUnit;
    const char* format;
};

// Indexed by the unit index. The foot and mile rows keep the tool's own (larger) counts.
inline constexpr std::array<OdoUnitRow, 6> OdoUnit = {{
    {"英寸", 1440, "000000.00"},
    {"厘米", 567, "000000.00"},
    {"英尺", 14400, "000000.00"},
    {"米", 56700, "000000.00"},
    {"英里", 144000000, "0000.0000"},
    {"公里", 56700000, "0000.0000"},
}};

inline constexpr int16_t kDefaultUnit = 1;
// "Current Distance" holds the distance in these many twips.
inline constexpr double kStoredDistanceScale = 60000.0;

struct OdoPoint {
    int32_t x = 0;
    int32_t y = 0;
};

struct OdoState {
    OdoPoint CursorPx;    // last cursor position read, screen pixels
    OdoPoint PrevTw;      // previous sample, twips
    OdoPoint CurTw;       // current sample, twips
    double Distance = 0;  // twips
    int16_t UnitIndex = kDefaultUnit;
    int32_t TwipsPerUnit = OdoUnit[kDefaultUnit].twipsPerUnit;
    std::string UnitName = OdoUnit[kDefaultUnit].name;
    std::string UnitFormat = OdoUnit[kDefaultUnit].format;
};

// How the display turns pixels into twips, read afresh for every sample.
struct TwipsPerPixel {
    double x = 15;
    double y = 15;
};

// Fills the unit fields from the table; an index outside it takes the default row.
void ApplyUnit(OdoState& s, int16_t index);
// The stored "Current Unit": the default for anything that is not 0 to 5.
int16_t UnitFromSetting(std::string_view stored);
// The stored "Current Distance" in twips: 0 for anything that is not a finite, non-negative number.
// Both "." and the user's decimal separator are read as the point.
double DistanceFromSetting(std::string_view stored, std::string_view decimalSep);
// The distance as "Current Distance" holds it: twips / 60000 with up to 15 significant digits.
std::string DistanceSetting(double distanceTwips, std::string_view decimalSep);

// A number in a format of "0" places with at most one point: leading zeros up to the places
// before the point, exactly as many decimals as after it, halves rounded away from zero.
std::string FormatReading(double value, std::string_view format, std::string_view decimalSep);
// Distance in the chosen unit, followed by its name.
std::string Reading(const OdoState& s, std::string_view decimalSep);

// A pixel coordinate in twips, to the nearest whole twip.
OdoPoint ToTwips(OdoPoint px, TwipsPerPixel tpp);

// The start: unit and distance from the stored texts, the first sample from the cursor.
void StartOdometer(OdoState& s, std::string_view storedUnit, std::string_view storedDistance,
                   std::string_view decimalSep, std::optional<OdoPoint> cursorPx, TwipsPerPixel tpp);
// One tick: returns the reading as it stood before this tick, then samples the cursor (nullopt:
// the position could not be read, the last one stands) and adds the straight-line way.
std::string TickOdometer(OdoState& s, std::optional<OdoPoint> cursorPx, TwipsPerPixel tpp, std::string_view decimalSep);
// Back to zero, the next way counted from the cursor's position now.
void ResetOdometer(OdoState& s, std::optional<OdoPoint> cursorPx, TwipsPerPixel tpp);

}  // namespace core

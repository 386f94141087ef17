// The odometer's sums, units and display, without windows.
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>

#include "core/Odometer.h"

namespace {

using core::OdoPoint;
using core::OdoState;
using core::TwipsPerPixel;

constexpr TwipsPerPixel k96Dpi{15, 15};

// Each unit's name, size in twips and display format, seen through what the odometer shows.
TEST(OdoDisplay, ReadingsInEachUnit) {
    struct Case {
        double twips;
        int16_t unit;
        const char* sep;
        const char* want;
    } cases[] = {
        {0, 1, ".", "000000.00厘米"},
        {945 * 60000.0, 5, ".", "0001.0000公里"},
        {945 * 60000.0, 3, ".", "001000.00米"},
        {14400, 2, ".", "000001.00英尺"},
        {144000000, 4, ".", "0001.0000英里"},
        {123.456 * 567, 1, ".", "000123.46厘米"},
        {0.12346 * 56700000, 5, ".", "0000.1235公里"},
        {123.456 * 567, 1, ",", "000123,46厘米"},       // the user's separator
        {1234567.0 * 1440, 0, ".", "1234567.00英寸"},   // more digits than places: all shown
        {999999.996 * 1440, 0, ".", "1000000.00英寸"},  // rounding carries into a new place
        {1.005 * 1440, 0, ".", "000001.01英寸"},        // halves round up as they read
        {0.004 * 1440, 0, ".", "000000.00英寸"},
    };
    for (const Case& c : cases) {
        OdoState s;
        core::ApplyUnit(s, c.unit);
        s.Distance = c.twips;
        EXPECT_EQ(core::Reading(s, c.sep), c.want) << "twips " << c.twips << " unit " << c.unit;
    }
}

TEST(OdoStart, StoredValuesThatDoNotFitFallBackToDefaults) {
    struct Case {
        const char *unit, *distance;
        int16_t wantUnit;
        double wantTwips;
    } cases[] = {
        {"1", "0", 1, 0},  // what a first start reads (the defaults)
        {"5", "945", 5, 56700000}, {"0", "0.5", 0, 30000}, {" 3 ", "2", 3, 120000},
        {"2.5", "1", 2, 60000},  // as a 16-bit whole number, halves to even
        {"7", "1", 1, 60000},      {"-1", "1", 1, 60000},  {"40000", "1", 1, 60000},
        {"x", "1", 1, 60000},      {"", "", 1, 0},         {"4", "abc", 4, 0},
        {"4", "1e400", 4, 0},  // not finite
        {"4", "1e305", 4, 0},  // finite as stored, not once in twips
        {"4", "-3", 4, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.unit) + " / " + c.distance);
        OdoState s;
        core::StartOdometer(s, c.unit, c.distance, ".", OdoPoint{0, 0}, k96Dpi);
        EXPECT_EQ(s.UnitIndex, c.wantUnit);
        EXPECT_EQ(s.TwipsPerUnit, core::OdoUnit[c.wantUnit].twipsPerUnit);
        EXPECT_EQ(s.UnitName, core::OdoUnit[c.wantUnit].name);
        EXPECT_DOUBLE_EQ(s.Distance, c.wantTwips);
        // The tick that follows neither divides by zero nor leaves the table.
        EXPECT_FALSE(core::TickOdometer(s, OdoPoint{0, 0}, k96Dpi, ".").empty());
    }
}

TEST(OdoStart, DistanceWithTheUserSeparatorRoundTrips) {
    for (const char* sep : {".", ","}) {
        SCOPED_TRACE(sep);
        double twips = 12345.678 * 60000;
        std::string stored = core::DistanceSetting(twips, sep);
        EXPECT_NEAR(core::DistanceFromSetting(stored, sep), twips, 1e-6);
    }
    EXPECT_EQ(core::DistanceSetting(945 * 60000.0, "."), "945");
    EXPECT_EQ(core::DistanceSetting(75, ","), "0,00125");
    EXPECT_EQ(core::DistanceSetting(0, "."), "0");
}

// An odometer at 96 dpi started with no settings at the given cursor position.
OdoState Fresh(OdoPoint cursor) {
    OdoState s;
    core::StartOdometer(s, "1", "0", ".", cursor, k96Dpi);
    return s;
}

TEST(OdoTick, FirstStartShowsZeroCentimetres) {
    OdoState s = Fresh({100, 100});
    EXPECT_EQ(core::TickOdometer(s, OdoPoint{100, 100}, k96Dpi, "."), "000000.00厘米");
}

TEST(OdoTick, StraightLineMovementShowsOneTickLate) {
    OdoState s = Fresh({100, 100});
    EXPECT_EQ(s.PrevTw.x, 1500);
    EXPECT_EQ(s.PrevTw.y, 1500);
    // 3 right and 4 down: 45 and 60 twips, 75 in a straight line, sampled now, shown next tick.
    EXPECT_EQ(core::TickOdometer(s, OdoPoint{103, 104}, k96Dpi, "."), "000000.00厘米");
    EXPECT_DOUBLE_EQ(s.Distance, 75);
    EXPECT_EQ(s.CurTw.x, 1545);
    EXPECT_EQ(s.PrevTw.y, 1560);
    EXPECT_EQ(core::TickOdometer(s, OdoPoint{103, 104}, k96Dpi, "."), "000000.13厘米");  // 75 / 567
    // Still pointer: nothing added, same reading.
    EXPECT_DOUBLE_EQ(s.Distance, 75);
    EXPECT_EQ(core::TickOdometer(s, OdoPoint{103, 104}, k96Dpi, "."), "000000.13厘米");
}

TEST(OdoTick, UnreadableCursorAddsNothing) {
    OdoState s = Fresh({10, 10});
    core::TickOdometer(s, std::nullopt, k96Dpi, ".");
    EXPECT_DOUBLE_EQ(s.Distance, 0);
}

TEST(OdoTick, WideJumpAddsItsFullLength) {
    // 50,000 twips on one axis: its square leaves 32 bits.
    OdoState s = Fresh({0, 0});
    core::TickOdometer(s, OdoPoint{50000, 0}, TwipsPerPixel{1, 1}, ".");
    EXPECT_DOUBLE_EQ(s.Distance, 50000);
    core::TickOdometer(s, OdoPoint{-10000, 80000}, TwipsPerPixel{1, 1}, ".");
    EXPECT_DOUBLE_EQ(s.Distance, 150000);  // 60,000 by 80,000
}

TEST(OdoTick, TwipsPerPixelFollowTheDisplay) {
    OdoState s = Fresh({0, 0});
    // 120 dpi: 12 twips a pixel; 144 dpi: 10.
    core::TickOdometer(s, OdoPoint{10, 0}, TwipsPerPixel{12, 12}, ".");
    EXPECT_DOUBLE_EQ(s.Distance, 120);
    core::TickOdometer(s, OdoPoint{10, 10}, TwipsPerPixel{10, 10}, ".");
    EXPECT_DOUBLE_EQ(s.Distance, 120 + std::hypot(20.0, 100.0));
}

TEST(OdoReset, ZeroAndCountsOnFromTheCursorNow) {
    OdoState s = Fresh({0, 0});
    s.Distance = 5000;
    core::ResetOdometer(s, OdoPoint{20, 0}, k96Dpi);
    EXPECT_EQ(core::Reading(s, "."), "000000.00厘米");
    core::TickOdometer(s, OdoPoint{20, 0}, k96Dpi, ".");
    EXPECT_DOUBLE_EQ(s.Distance, 0);
}

}  // namespace

#pragma once
// The screensaver's rules that need no window: which window a command line asks for, the mouse test
// that ends the movie, and how the stored settings read when they are missing or hand-edited.
#include <cstdint>
#include <optional>
#include <string_view>

#include "platform/SettingsKeys.h"

namespace saver {

// The settings section of the screensaver; the settings window writes all four keys together.
inline constexpr std::string_view kSection = platform::keys::kFlashscr;
inline constexpr std::string_view kFileKey = platform::keys::kSaverFile.name;
inline constexpr std::string_view kQualityKey = platform::keys::kSaverQuality.name;
inline constexpr std::string_view kLoopKey = platform::keys::kSaverLoop.name;
inline constexpr std::string_view kSpeedKey = platform::keys::kSaverSpeed.name;
// What `file` reads when no movie was ever saved.
inline constexpr std::string_view kNoMovie = platform::keys::kSaverFile.def;
inline constexpr std::string_view kQualityDefault = platform::keys::kSaverQuality.def;

// Used where `speed` is missing or not a number: a nudge of the desk does not end the movie.
inline constexpr int kFallbackThreshold = 10;
inline constexpr int kSpeedMin = 0;
inline constexpr int kSpeedMax = 100;
inline constexpr int kQualityItems = 4;
inline constexpr int kQualityHigh = 1;

enum class Start { None, Movie, Settings };

// The arguments of a whole command line: the program's name (quoted or not) and the blanks after
// it taken off.
std::string_view ArgumentsOf(std::string_view commandLine);
// Only the second character of the arguments counts, upper-cased: "S" the movie, "C" the settings.
Start SaverSwitch(std::string_view arguments);

struct Point {
    int32_t x = 0;
    int32_t y = 0;
};
// True when the cursor went at least `threshold` pixels along either axis.
bool MouseMoved(Point cur, Point last, std::string_view threshold);

// The threshold a stored `speed` stands for.
double ThresholdOf(std::string_view speed);
// The slider position showing a stored `speed`.
int SliderValueOf(std::string_view speed);
// The list position a stored `quality` names, or none ("-1", out of range, not a number).
std::optional<int> QualityItemOf(std::string_view quality);
// The quality the player gets: the named item, else high.
int PlayerQualityOf(std::string_view quality);
// "0" is off; any other number, a missing key or a text that is no number is on.
bool LoopOf(std::string_view loop);

}  // namespace saver

/*
 * Turns the command line and the hand-editable stored settings into plain values: ArgumentsOf
 * strips the program's name, SaverSwitch reads the character after the first, and each reader
 * falls back to a fixed value when the text is missing or no number.
 */
#include "screensaver/SaverRules.h"

#include <algorithm>
#include <cstdlib>

#include "platform/NumberText.h"

namespace saver {
namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// Bytes of the UTF-8 character that starts with `lead`.
size_t CharLength(unsigned char lead) {
    // Any lead from 0xC0 up starts a multibyte character, so a non-ASCII first character is
    // skipped whole: a lead of 0xE4 gives 3, and a continuation byte gives 1.
    if (lead >= 0xF0) return 4;
    if (lead >= 0xE0) return 3;
    if (lead >= 0xC0) return 2;
    return 1;
}

}  // namespace

std::string_view ArgumentsOf(std::string_view commandLine) {
    size_t i = 0;
    if (!commandLine.empty() && commandLine[0] == '"') {
        size_t close = commandLine.find('"', 1);
        // An unclosed quote makes the whole line the name, leaving no arguments.
        i = close == std::string_view::npos ? commandLine.size() : close + 1;
    } else {
        while (i < commandLine.size() && !IsBlank(commandLine[i])) ++i;
    }
    while (i < commandLine.size() && IsBlank(commandLine[i])) ++i;
    return commandLine.substr(i);
}

Start SaverSwitch(std::string_view arguments) {
    if (arguments.empty()) return Start::None;
    size_t second = CharLength(static_cast<unsigned char>(arguments[0]));
    // For "/s" the index is 1 and reads 's'; a lone "/" has nothing after it and starts nothing.
    if (second >= arguments.size()) return Start::None;
    switch (arguments[second]) {
        case 's':
        case 'S':
            return Start::Movie;
        case 'c':
        case 'C':
            return Start::Settings;
        default:
            return Start::None;
    }
}

double ThresholdOf(std::string_view speed) { return platform::ReadNumber(speed).value_or(kFallbackThreshold); }

bool MouseMoved(Point cur, Point last, std::string_view threshold) {
    double thr = ThresholdOf(threshold);
    // In 64 bits: positions far apart on a wide desktop must not wrap.
    double dx = static_cast<double>(std::llabs(int64_t{cur.x} - last.x));
    double dy = static_cast<double>(std::llabs(int64_t{cur.y} - last.y));
    // With a threshold of 10, a move of 10 pixels along x alone already counts.
    return dx >= thr || dy >= thr;
}

int SliderValueOf(std::string_view speed) {
    double v = platform::RoundHalfEven(ThresholdOf(speed));
    // A stored 250 shows as 100 and -5 as 0.
    return static_cast<int>(std::clamp(v, double{kSpeedMin}, double{kSpeedMax}));
}

std::optional<int> QualityItemOf(std::string_view quality) {
    std::optional<int16_t> n = platform::ReadInt16(quality);
    if (!n || *n < 0 || *n >= kQualityItems) return std::nullopt;
    return *n;
}

int PlayerQualityOf(std::string_view quality) { return QualityItemOf(quality).value_or(kQualityHigh); }

bool LoopOf(std::string_view loop) {
    std::optional<double> n = platform::ReadNumber(loop);
    return !n || *n != 0;
}

}  // namespace saver

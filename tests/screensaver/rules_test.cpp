// The screensaver's rules without a window: switches, the mouse test and how stored texts read.
#include <gtest/gtest.h>

#include "screensaver/SaverRules.h"

namespace {

using saver::Start;

// Only the second character of the argument text decides the start. 's' in either case starts the
// movie and 'c' in either case opens the settings. Any other second character, including "/p" and
// "/a", starts nothing. The first character is never looked at, so "xs" and "-S" both start the
// movie. Text with no second character gives None. The rows with 设 show that characters are
// counted, not bytes.
TEST(SaverSwitch, SecondCharacterDecides) {
    struct Row {
        const char* arguments;
        Start expected;
    };
    const Row rows[] = {
        {"/s", Start::Movie},         {"/S", Start::Movie},     {"-s", Start::Movie},
        {"-S", Start::Movie},         {"/c", Start::Settings},  {"/c:5678", Start::Settings},
        {"/C 5678", Start::Settings}, {"/p 5678", Start::None}, {"/a 1234", Start::None},
        {"s", Start::None},           {"", Start::None},        {"/", Start::None},
        {"xs", Start::Movie},         {"/x", Start::None},      {"设s", Start::Movie},
        {"/设", Start::None},
    };
    for (const Row& r : rows) EXPECT_EQ(saver::SaverSwitch(r.arguments), r.expected) << '"' << r.arguments << '"';
}

// The program name goes whether it is quoted or not, and whether or not a blank follows the
// closing quote; the blanks before the arguments go too. A line that is only the program name
// gives "", and an unclosed quote swallows the rest of the line, so its "/s" is lost.
TEST(ArgumentsOf, ProgramNameAndBlanksGo) {
    struct Row {
        const char* commandLine;
        const char* arguments;
    };
    const Row rows[] = {
        {R"("C:\Program Files\Glimora.scr" /s)", "/s"},
        {R"(C:\WINDOWS\Glimora.scr /p 1234)", "/p 1234"},
        {R"(Glimora.scr   /c:5678)", "/c:5678"},
        {R"("C:\屏保\Glimora.scr" /S)", "/S"},
        {R"("Glimora.scr"/c)", "/c"},
        {R"(Glimora.scr)", ""},
        {R"("C:\unclosed quote /s)", ""},
        {"", ""},
    };
    for (const Row& r : rows) EXPECT_EQ(saver::ArgumentsOf(r.commandLine), r.arguments) << r.commandLine;
}

// Either axis alone must reach the threshold: 99 across and 99 down is no move, while 100 on one
// axis is. A fractional threshold compares as a fraction, so 12 stays under "12.5" and 13 reaches
// it. "0" and a negative threshold count even a standstill. The INT32 row needs a distance
// computed wider than 32 bits.
TEST(MouseMoved, EitherAxisAtTheThreshold) {
    struct Row {
        saver::Point cur, last;
        const char* threshold;
        bool moved;
    };
    const Row rows[] = {
        {{499, 499}, {400, 400}, "100", false},  // 99 right and 99 down
        {{500, 400}, {400, 400}, "100", true},
        {{400, 500}, {400, 400}, "100", true},
        {{300, 400}, {400, 400}, "100", true},  // leftwards counts the same
        {{400, 400}, {400, 400}, "0", true},    // the first tick ends it
        {{440, 400}, {400, 400}, "30", true},
        {{429, 429}, {400, 400}, "30", false},
        {{412, 400}, {400, 400}, "12.5", false},
        {{413, 400}, {400, 400}, "12.5", true},
        {{400, 400}, {400, 400}, "-5", true},
        // Missing or not a number: ten pixels.
        {{409, 409}, {400, 400}, "", false},
        {{410, 400}, {400, 400}, "", true},
        {{409, 400}, {400, 400}, "fast", false},
        {{400, 390}, {400, 400}, "fast", true},
        {{INT32_MAX, 0}, {INT32_MIN, 0}, "100", true},  // far apart without wrapping
    };
    for (const Row& r : rows)
        EXPECT_EQ(saver::MouseMoved(r.cur, r.last, r.threshold), r.moved)
            << "(" << r.cur.x << "," << r.cur.y << ") from (" << r.last.x << "," << r.last.y << ") thr \""
            << r.threshold << '"';
}

// One stored text is read four ways. The quality item exists only for 0 to 3. The player quality
// falls back to 1. The loop is off only for zero. The slider is clamped to 0..100 ("250" gives
// 100, "-1" gives 0) and falls back to 10 when the text is not a number. Fractions are cut ("2.4"
// gives 2) and surrounding blanks are ignored.
TEST(StoredValues, ReadTheNearestSensibleWay) {
    struct Row {
        const char* text;
        std::optional<int> qualityItem;
        int playerQuality;
        bool loop;
        int slider;
    };
    const Row rows[] = {
        {"0", 0, 0, false, 0},
        {"1", 1, 1, true, 1},
        {"2", 2, 2, true, 2},
        {"3", 3, 3, true, 3},
        {"-1", std::nullopt, 1, true, 0},
        {"4", std::nullopt, 1, true, 4},
        {"100", std::nullopt, 1, true, 100},
        {"250", std::nullopt, 1, true, 100},
        {"2.4", 2, 2, true, 2},
        {" 2 ", 2, 2, true, 2},
        {"", std::nullopt, 1, true, 10},
        {"high", std::nullopt, 1, true, 10},
        {"0.0", 0, 0, false, 0},
    };
    for (const Row& r : rows) {
        EXPECT_EQ(saver::QualityItemOf(r.text), r.qualityItem) << '"' << r.text << '"';
        EXPECT_EQ(saver::PlayerQualityOf(r.text), r.playerQuality) << '"' << r.text << '"';
        EXPECT_EQ(saver::LoopOf(r.text), r.loop) << '"' << r.text << '"';
        EXPECT_EQ(saver::SliderValueOf(r.text), r.slider) << '"' << r.text << '"';
    }
}

}  // namespace

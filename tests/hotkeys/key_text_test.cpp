// Key names of the hotkey editor: a table of codes and what the key boxes show for them.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "hotkeys/KeyText.h"

namespace {

struct Case {
    int code;
    const char* name;
};

const Case kCases[] = {
    {65, "A"},
    {90, "Z"},
    {77, "M"},
    {48, "0"},
    {57, "9"},
    {96, "N 0"},
    {101, "N 5"},
    {105, "N 9"},
    {112, "F1"},
    {121, "F10"},
    {123, "F12"},
    {106, "N *"},
    {107, "N +"},
    {109, "N -"},
    {111, "N /"},
    {187, "="},
    {189, "-"},
    {192, "~"},
    {188, ","},
    {190, "."},
    {191, "/"},
    {219, "["},
    {220, "\\"},
    {221, "]"},
    {222, "'"},
    {186, ";"},
    {32, "空格"},
    {33, "PgUp"},
    {34, "PgDn"},
    {35, "End"},
    {36, "Home"},
    {37, "L Arr"},
    {38, "U Arr"},
    {39, "R Arr"},
    {40, "D Arr"},
    {8, "BackSpace"},
    // Refused: F13 and beyond, Tab, Enter, the modifiers, the Windows keys, the locks and the keys between the
    // named ranges (numeric-keypad separator and decimal point, the code just below A and above Z).
    {124, "Unknow"},
    {135, "Unknow"},
    {9, "Unknow"},
    {13, "Unknow"},
    {16, "Unknow"},
    {17, "Unknow"},
    {18, "Unknow"},
    {19, "Unknow"},
    {20, "Unknow"},
    {27, "Unknow"},
    {44, "Unknow"},
    {45, "Unknow"},
    {46, "Unknow"},
    {91, "Unknow"},
    {92, "Unknow"},
    {93, "Unknow"},
    {108, "Unknow"},
    {110, "Unknow"},
    {144, "Unknow"},
    {145, "Unknow"},
    {12, "Unknow"},
    {64, "Unknow"},
    {0, "Unknow"},
    {-1, "Unknow"},
    {65536 + 65, "Unknow"},
    {255, "Unknow"},
};

TEST(KeyText, NamesEveryCodeOfTheTable) {
    for (const Case& c : kCases) EXPECT_EQ(hotkeys::KeyText(c.code), c.name) << "code " << c.code;
}

// The duplicate test compares names: two different accepted codes must never share one.
TEST(KeyText, EveryNamedCodeHasANameOfItsOwn) {
    std::set<std::string> seen;
    int named = 0;
    for (int code = -10; code < 70000; ++code) {
        std::string name = hotkeys::KeyText(code);
        if (name == hotkeys::kUnknownKey) continue;
        ++named;
        EXPECT_TRUE(seen.insert(name).second) << "code " << code << " repeats " << name;
    }
    EXPECT_EQ(named, 26 + 10 + 10 + 12 + 25);
}

}  // namespace

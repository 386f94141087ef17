// Registration of the hotkey table: what each slot registers, and where the methods stop.
#include <gtest/gtest.h>

#include <map>

#include "hotkeys/HotkeyRegistration.h"
#include "tests/hotkeys/modifier_maps.h"
#include "tests/hotkeys/unit_fixture.h"

namespace {

using hktest::Box;
using hktest::Combo;
using hktest::Keys;
using hotkeys::HkId;
using hotkeys::PowId;

// Turns on all twenty program slots, keys "0" to "19", each keeping its default combination unless
// further keys say otherwise.
Keys AllProgramSlotsOn() {
    Keys k;
    for (int i = 0; i < 20; ++i) k.push_back({std::to_string(i), "1"});
    return k;
}

// Takes `base` by value and returns it with `more` appended after it, so the caller's table is
// left as it was.
Keys With(Keys base, const Keys& more) {
    base.insert(base.end(), more.begin(), more.end());
    return base;
}

class Registration : public hktest::UnitTest {};

TEST_F(Registration, TableOfCases) {
    struct Case {
        const char* what;
        Keys table;
        std::vector<Combo> taken;
        // These are the expected returns of RegHk and RegPowIe: 1 when the pass went through every
        // slot (a taken combination only skips its slot), 0 when it stopped at one.
        int hk, pow;
        std::map<int, Combo> registered;
        std::vector<std::string> boxes;  // each with style 64 and an empty title
    };
    // Slots 0 to 4 register before the refused index on slot 5 stops RegHk, each with Alt and key
    // codes 48 to 52.
    std::map<int, Combo> slots0to4;
    for (int i = 0; i < 5; ++i) slots0to4[HkId(i)] = {MOD_ALT, UINT(48 + i)};
    // Slot i is on at key i, with its modifier index at 700+i and its key code at 1000+i; power
    // slot j uses 5000+j, 6000+j and 7000+j. Missing entries take defaults, so slot 12 gets Alt+98
    // and power slot 1 gets Win+122. Blanks are dropped and halves go to even: " 2.5 " gives index
    // 2 (Shift), "65.5" gives 66 and "4.5" gives 4 (Alt+Shift). Index 12 is refused on a program
    // slot and 10 on a power slot, and a slot that is off is not checked.
    const Case cases[] = {
        {"no section", {}, {}, 1, 1, {}, {}},
        {"slot 4 with its defaults", {{"4", "1"}}, {}, 1, 1, {{HkId(4), {MOD_ALT, 52}}}, {}},
        {"slot 12 with its defaults: keypad 2", {{"12", "1"}}, {}, 1, 1, {{HkId(12), {MOD_ALT, 98}}}, {}},
        {"power slot 1 with its defaults", {{"5001", "1"}}, {}, 1, 1, {{PowId(1), {MOD_WIN, 122}}}, {}},
        {"index 1: Ctrl on a program slot, Shift on a power slot",
         {{"0", "1"}, {"700", "1"}, {"5000", "1"}, {"6000", "1"}},
         {},
         1,
         1,
         {{HkId(0), {MOD_CONTROL, 48}}, {PowId(0), {MOD_SHIFT, 121}}},
         {}},
        {"index 9: the key alone",
         {{"3", "1"}, {"703", "9"}, {"1003", "114"}, {"5002", "1"}, {"6002", "9"}},
         {},
         1,
         1,
         {{HkId(3), {0, 114}}, {PowId(2), {0, 123}}},
         {}},
        {"blanks ignored, halves to even",
         {{"6", "1"}, {"706", " 2.5 "}, {"1006", "65.5"}, {"16", "1"}, {"716", "4.5"}, {"1016", " 66 "}},
         {},
         1,
         1,
         {{HkId(6), {MOD_SHIFT, 66}}, {HkId(16), {MOD_ALT | MOD_SHIFT, 66}}},
         {}},
        {"refused index on slot 5 stops there",
         With(AllProgramSlotsOn(), {{"705", "12"}}),
         {},
         0,
         1,
         slots0to4,
         {hotkeys::kRefusedModifier}},
        {"key code that is no number stops there without a word",
         {{"0", "1"}, {"1", "1"}, {"2", "1"}, {"1002", "abc"}},
         {},
         0,
         1,
         {{HkId(0), {MOD_ALT, 48}}, {HkId(1), {MOD_ALT, 49}}},
         {}},
        {"empty modifier index is no number",
         {{"0", "1"}, {"1", "1"}, {"701", ""}},
         {},
         0,
         1,
         {{HkId(0), {MOD_ALT, 48}}},
         {}},
        {"combination taken elsewhere is skipped",
         {{"0", "1"}, {"1", "1"}, {"2", "1"}},
         {{MOD_ALT, 49}},
         1,
         1,
         {{HkId(0), {MOD_ALT, 48}}, {HkId(2), {MOD_ALT, 50}}},
         {}},
        {"refused power index stops there with its own message",
         {{"5000", "1"}, {"5001", "1"}, {"5002", "1"}, {"6001", "10"}},
         {},
         1,
         0,
         {{PowId(0), {MOD_WIN, 121}}},
         {hotkeys::kRefusedPowModifier}},
        {"power key code that is no number", {{"5000", "1"}, {"7000", "F10"}}, {}, 1, 0, {}, {}},
        {"slots that are off register nothing", {{"0", "0"}, {"700", "12"}, {"5000", "0"}}, {}, 1, 1, {}, {}},
    };
    // The fixture's SetUp runs once for the whole table, so each case wipes the table, the fake
    // system and the boxes before loading its own.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Clean();
        system_ = {};
        world_.boxes.clear();
        Load(c.table);
        // Combinations listed here fail as if another program held them; RegHk skips that slot and
        // still returns 1.
        system_.takenElsewhere.insert(c.taken.begin(), c.taken.end());
        EXPECT_EQ(hotkeys::RegHk(), c.hk);
        EXPECT_EQ(hotkeys::RegPowIe(), c.pow);
        EXPECT_EQ(system_.registered, c.registered);
        // The owner window is compared only when at least one hotkey is expected.
        if (!c.registered.empty()) {
            EXPECT_EQ(system_.owner, window_);
        }
        ASSERT_EQ(world_.boxes.size(), c.boxes.size());
        for (size_t b = 0; b < c.boxes.size(); ++b) {
            EXPECT_EQ(world_.boxes[b].text, c.boxes[b]);
            EXPECT_EQ(world_.boxes[b].title, "");
            EXPECT_EQ(world_.boxes[b].style, 64u);
        }
    }
}

// Every index of both maps, on program slot 0 (key "0") and power slot 0 (F10).
TEST_F(Registration, EachModifierIndexRegistersItsOwnFlags) {
    // Each row puts the same index on program slot 0 (key 48) and power slot 0 (key 121). The maps
    // differ at indexes 1, 2, 4 and 5, so index 1 gives Ctrl+48 but Shift+121.
    for (const hktest::LeadRow& r : hktest::kLeadRows) {
        SCOPED_TRACE(r.programCaption + std::string(" / ") + r.powerCaption);
        Clean();
        system_ = {};
        const std::string index = std::to_string(r.index);
        Load({{"0", "1"}, {"700", index}, {"5000", "1"}, {"6000", index}});
        EXPECT_EQ(hotkeys::RegHk(), 1);
        EXPECT_EQ(hotkeys::RegPowIe(), 1);
        EXPECT_EQ(system_.registered,
                  (std::map<int, Combo>{{HkId(0), {r.programFlags, 48}}, {PowId(0), {r.powerFlags, 121}}}));
    }
}

// Only three hotkeys are registered, yet release must cover twenty-three identifiers, whatever
// slots were on and whatever their flags.
TEST_F(Registration, ReleaseCoversEveryIdentifierWhateverTheFlags) {
    Load({{"0", "1"}, {"19", "1"}, {"5001", "1"}});
    ASSERT_EQ(hotkeys::RegHk(), 1);
    ASSERT_EQ(hotkeys::RegPowIe(), 1);
    ASSERT_EQ(system_.registered.size(), 3u);

    EXPECT_EQ(hotkeys::UnRegHk(), 1);
    EXPECT_EQ(hotkeys::UnRegPowIe(), 1);
    EXPECT_TRUE(system_.registered.empty());
    std::vector<int> expected;
    // Three runs of ten, ten and three identifiers, which must be released in exactly this order.
    for (int id = -20480; id <= -20471; ++id) expected.push_back(id);
    for (int id = -20464; id <= -20455; ++id) expected.push_back(id);
    for (int id = -20448; id <= -20446; ++id) expected.push_back(id);
    EXPECT_EQ(system_.released, expected);
}

}  // namespace

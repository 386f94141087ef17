// The on/off switch on the main panel: Label7 and Image7.
#include <gtest/gtest.h>

#include "hotkeys/HotkeySwitch.h"
#include "platform/Utf.h"
#include "res/hotkeys_ids.h"
#include "tests/hotkeys/unit_fixture.h"

namespace {

class Switch : public hktest::UnitTest {
protected:
    void SetUp() override {
        hktest::UnitTest::SetUp();
        hotkeys::CreateHotkeySwitch(window_);
        label_ = GetDlgItem(window_, IDC_HK_SWITCH_LABEL);
        image_ = GetDlgItem(window_, IDC_HK_SWITCH_IMAGE);
        ASSERT_NE(label_, nullptr);
        ASSERT_NE(image_, nullptr);
    }
    // A click is the button's release over the control.
    static void Click(HWND control) { SendMessageW(control, WM_LBUTTONUP, 0, MAKELPARAM(4, 4)); }
    std::string Caption() const {
        wchar_t buf[64] = {};
        GetWindowTextW(label_, buf, 64);
        return platform::Narrow(buf);
    }
    HWND label_ = nullptr, image_ = nullptr;
};

TEST_F(Switch, OffThenOnReleasesAndRegistersAgain) {
    Load({{"0", "1"}, {"5002", "1"}});
    ASSERT_EQ(hotkeys::RegHk(), 1);
    ASSERT_EQ(hotkeys::RegPowIe(), 1);
    EXPECT_EQ(Caption(), "禁用快捷键");
    EXPECT_EQ(hotkeys::HotkeySwitchTip(), "禁用快捷键");

    Click(label_);
    EXPECT_TRUE(hotkeys::HkDisabled);
    EXPECT_TRUE(system_.registered.empty());
    EXPECT_EQ(Caption(), "启用快捷键");
    EXPECT_EQ(system_.trayPictures, std::vector<int>{0});
    EXPECT_EQ(hotkeys::HotkeySwitchTip(), "禁用快捷键");  // a click on the label leaves the tip

    Click(image_);
    EXPECT_FALSE(hotkeys::HkDisabled);
    EXPECT_EQ(system_.registered.size(), 2u);
    EXPECT_EQ(Caption(), "禁用快捷键");
    EXPECT_EQ(system_.trayPictures, (std::vector<int>{0, 1}));
    EXPECT_EQ(hotkeys::HotkeySwitchTip(), "启用快捷键");
    EXPECT_TRUE(world_.boxes.empty());
}

TEST_F(Switch, DoubleClickSwitchesOnce) {
    Load({{"0", "1"}});
    ASSERT_EQ(hotkeys::RegHk(), 1);
    Click(label_);
    SendMessageW(label_, WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(4, 4));
    Click(label_);
    EXPECT_TRUE(hotkeys::HkDisabled);
    EXPECT_EQ(Caption(), "启用快捷键");
    Click(label_);  // the next plain click counts again
    EXPECT_FALSE(hotkeys::HkDisabled);
}

TEST_F(Switch, FailedSwitchOnKeepsCaptionAndIconButStaysInverted) {
    Load({{"0", "1"}, {"1", "1"}, {"701", "12"}, {"5000", "1"}});
    Click(label_);
    ASSERT_EQ(Caption(), "启用快捷键");
    ASSERT_TRUE(system_.registered.empty());

    Click(image_);
    EXPECT_FALSE(hotkeys::HkDisabled);
    ASSERT_EQ(world_.boxes.size(), 1u);
    EXPECT_EQ(world_.boxes[0].text, "未被许可的开头键！");
    EXPECT_EQ(Caption(), "启用快捷键");
    EXPECT_EQ(system_.trayPictures, std::vector<int>{0});
    // Slot 0 came back before the refused index; the power slots were not tried.
    ASSERT_EQ(system_.registered.size(), 1u);
    EXPECT_EQ(system_.registered.count(hotkeys::HkId(0)), 1u);
    // The tip swaps whatever the switch gave.
    EXPECT_EQ(hotkeys::HotkeySwitchTip(), "启用快捷键");

    // The next click takes the other branch.
    Click(label_);
    EXPECT_TRUE(hotkeys::HkDisabled);
    EXPECT_TRUE(system_.registered.empty());
    EXPECT_EQ(Caption(), "启用快捷键");
    EXPECT_EQ(system_.trayPictures, (std::vector<int>{0, 0}));
}

}  // namespace

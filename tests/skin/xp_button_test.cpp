// Our push button: clicks reach the parent unless disabled, run-time captions show at once.
#include <gtest/gtest.h>

#include <vector>

#include "automation/automation.h"
#include "platform/UniqueHandle.h"
#include "skin/XpButton.h"

namespace {

using skin::XpButton;

// Collects the control id of every BN_CLICKED notification the parent receives, so tests can check
// both the count and the order.
struct Parent {
    std::vector<int> clicks;  // ids, in order
};

LRESULT CALLBACK ParentProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    // The Parent pointer passed to CreateWindowExW arrives with WM_NCCREATE and is kept in
    // GWLP_USERDATA; messages sent before it find a null pointer and fall through to
    // DefWindowProcW.
    if (msg == WM_NCCREATE)
        SetWindowLongPtrW(hwnd, GWLP_USERDATA,
                          reinterpret_cast<LONG_PTR>(reinterpret_cast<CREATESTRUCTW*>(lp)->lpCreateParams));
    auto* p = reinterpret_cast<Parent*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
    if (p && msg == WM_COMMAND && HIWORD(wp) == BN_CLICKED) {
        p->clicks.push_back(LOWORD(wp));
        return 0;
    }
    return DefWindowProcW(hwnd, msg, wp, lp);
}

class XpButtonTest : public ::testing::Test {
protected:
    void SetUp() override {
        WNDCLASSEXW wc{};
        wc.cbSize = sizeof wc;
        wc.lpfnWndProc = ParentProc;
        wc.hInstance = GetModuleHandleW(nullptr);
        wc.lpszClassName = L"ZentriXpButtonTestParent";
        // Registration runs before every test; after the first it fails because the class exists,
        // which is harmless since the class stays registered with the same procedure.
        RegisterClassExW(&wc);
        parent_.reset(CreateWindowExW(0, wc.lpszClassName, L"", WS_POPUP | WS_VISIBLE, 10, 10, 300, 200, nullptr,
                                      nullptr, wc.hInstance, &state_));
        ASSERT_TRUE(parent_);
        // A control array: two buttons, one handler, told apart by id.
        ok_ = XpButton::Create(parent_.get(), 101, "通   讯   录", {150, 150, 1500, 450});
        other_ = XpButton::Create(parent_.get(), 102, "删除", {150, 900, 1500, 450});
        ASSERT_NE(ok_.Hwnd(), nullptr);
    }

    // Press and release at the same client point inside the button, the pair that the button must
    // turn into one click.
    static void Click(const XpButton& b) {
        SendMessageW(b.Hwnd(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(10, 10));
        SendMessageW(b.Hwnd(), WM_LBUTTONUP, 0, MAKELPARAM(10, 10));
    }
    static void PressSpace(const XpButton& b) {
        SendMessageW(b.Hwnd(), WM_KEYDOWN, VK_SPACE, 0);
        SendMessageW(b.Hwnd(), WM_KEYUP, VK_SPACE, 0);
    }

    // Declared before parent_ and the buttons, so it is destroyed after them and the parent's
    // procedure never reads a dead Parent.
    Parent state_;
    platform::UniqueHwnd parent_;
    XpButton ok_, other_;
};

TEST_F(XpButtonTest, ClicksReachTheParentWithTheirIds) {
    Click(ok_);
    Click(other_);
    PressSpace(ok_);
    SendMessageW(other_.Hwnd(), BM_CLICK, 0, 0);
    // Mouse, Space and BM_CLICK each count as one click, reported under the pressed button's id.
    EXPECT_EQ(state_.clicks, (std::vector<int>{101, 102, 101, 102}));
    // Let go outside the button: no click.
    SendMessageW(ok_.Hwnd(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(10, 10));
    SendMessageW(ok_.Hwnd(), WM_LBUTTONUP, 0, MAKELPARAM(500, 10));
    EXPECT_EQ(state_.clicks.size(), 4u);
}

TEST_F(XpButtonTest, SpaceAndEnterPressTheFocusedButton) {
    struct Row {
        const char* name;
        WPARAM key;
    };
    for (const Row& r : {Row{"Space", VK_SPACE}, Row{"Enter", VK_RETURN}}) {
        SCOPED_TRACE(r.name);
        // Cleared on each row, so each key must yield exactly one click, from id 102.
        state_.clicks.clear();
        SetFocus(other_.Hwnd());
        SendMessageW(other_.Hwnd(), WM_KEYDOWN, r.key, 0);
        SendMessageW(other_.Hwnd(), WM_KEYUP, r.key, 0);
        EXPECT_EQ(state_.clicks, std::vector<int>{102});
    }
}

TEST_F(XpButtonTest, DisabledButtonIgnoresClicksUntilEnabled) {
    ok_.Enable(false);
    EXPECT_FALSE(ok_.Enabled());
    Click(ok_);
    PressSpace(ok_);
    SendMessageW(ok_.Hwnd(), BM_CLICK, 0, 0);
    EXPECT_TRUE(state_.clicks.empty());
    // Pressed while enabled, disabled before the release: still nothing.
    ok_.Enable(true);
    SendMessageW(ok_.Hwnd(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(10, 10));
    ok_.Enable(false);
    SendMessageW(ok_.Hwnd(), WM_LBUTTONUP, 0, MAKELPARAM(10, 10));
    EXPECT_TRUE(state_.clicks.empty());
    ok_.Enable(true);
    EXPECT_TRUE(ok_.Enabled());
    Click(ok_);
    EXPECT_EQ(state_.clicks, (std::vector<int>{101}));
}

// The button's face as it draws itself.
std::vector<COLORREF> Face(const XpButton& b) {
    RECT r;
    GetClientRect(b.Hwnd(), &r);
    platform::UniqueHdc dc(CreateCompatibleDC(nullptr));
    BITMAPINFO bi{};
    // The negative height makes a top-down 32-bit DIB the size of the client area, so pixels are
    // read row by row from the top.
    bi.bmiHeader = {sizeof bi.bmiHeader, r.right, -r.bottom, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    void* bits = nullptr;
    platform::UniqueHbitmap bmp(CreateDIBSection(dc.get(), &bi, DIB_RGB_COLORS, &bits, nullptr, 0));
    HGDIOBJ old = SelectObject(dc.get(), bmp.get());
    SendMessageW(b.Hwnd(), WM_PRINTCLIENT, reinterpret_cast<WPARAM>(dc.get()), PRF_CLIENT);
    // Flush pending GDI drawing before reading the bits directly.
    GdiFlush();
    auto* px = static_cast<COLORREF*>(bits);
    std::vector<COLORREF> face(px, px + r.right * r.bottom);
    // Deselect the bitmap before dc and bmp are destroyed, so it is not deleted while still
    // selected.
    SelectObject(dc.get(), old);
    return face;
}

TEST_F(XpButtonTest, CaptionChangedAtRunTimeShowsAtOnce) {
    EXPECT_EQ(ok_.Caption(), "通   讯   录");  // blanks kept
    // Paint any pending update first, so the update region checked below comes only from
    // SetCaption.
    UpdateWindow(ok_.Hwnd());
    std::vector<COLORREF> before = Face(ok_);
    ok_.SetCaption("保存");
    EXPECT_EQ(ok_.Caption(), "保存");
    RECT dirty;
    EXPECT_TRUE(GetUpdateRect(ok_.Hwnd(), &dirty, FALSE));  // a repaint is due now, not at some later event
    EXPECT_NE(Face(ok_), before);
    ok_.SetCaption("通   讯   录");
    // Restoring the caption restores identical pixels, so the face depends only on the current
    // caption.
    EXPECT_EQ(Face(ok_), before);
}

TEST_F(XpButtonTest, HiddenAndShownAgain) {
    ok_.Show(false);
    EXPECT_FALSE(ok_.Visible());
    ok_.Show(true);
    EXPECT_TRUE(ok_.Visible());
}

TEST_F(XpButtonTest, PictureTakesThePlaceOfTheCaption) {
    std::vector<COLORREF> captioned = Face(ok_);
    // LR_SHARED leaves the icon owned by the system, so the test does not destroy it.
    HICON icon = static_cast<HICON>(LoadImageW(nullptr, MAKEINTRESOURCEW(32516), IMAGE_ICON, 16, 16, LR_SHARED));
    ASSERT_NE(icon, nullptr);
    ok_.SetPicture(icon);
    std::vector<COLORREF> pictured = Face(ok_);
    EXPECT_NE(pictured, captioned);
    // A null picture brings the caption back, drawn exactly as before.
    ok_.SetPicture(nullptr);
    EXPECT_EQ(Face(ok_), captioned);
    // Swapping pictures leaves the click path untouched.
    Click(ok_);
    EXPECT_EQ(state_.clicks, (std::vector<int>{101}));
}

}  // namespace

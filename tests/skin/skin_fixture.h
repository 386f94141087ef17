#pragma once
// A skinned window owned by the test, with a window procedure that forwards to the skin first and
// notes what reaches the window itself; and a stand-in for the shell.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "automation/automation.h"
#include "automation/quiet_world.h"
#include "platform/World.h"
#include "platform/UniqueHandle.h"
#include "res/skin_ids.h"
#include "skin/SkinForm.h"

namespace skintest {

struct TestForm {
    skin::SkinForm skin;
    int closes = 0;
    int dragStarts = 0;     // WM_NCLBUTTONDOWN with HTCAPTION (kept from DefWindowProc's move loop)
    int surfaceClicks = 0;  // left button-ups the window saw as its own
    explicit TestForm(skin::SkinSpec spec) : skin(std::move(spec)) {}
};

inline LRESULT CALLBACK TestFormProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    if (msg == WM_NCCREATE)
        SetWindowLongPtrW(hwnd, GWLP_USERDATA,
                          reinterpret_cast<LONG_PTR>(reinterpret_cast<CREATESTRUCTW*>(lp)->lpCreateParams));
    auto* f = reinterpret_cast<TestForm*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
    if (!f) return DefWindowProcW(hwnd, msg, wp, lp);
    if (msg == WM_NCLBUTTONDOWN && wp == HTCAPTION) {
        ++f->dragStarts;
        return 0;
    }
    LRESULT result = 0;
    if (f->skin.Handle(hwnd, msg, wp, lp, &result)) return result;
    if (msg == WM_LBUTTONUP) ++f->surfaceClicks;
    if (msg == WM_NCDESTROY) SetWindowLongPtrW(hwnd, GWLP_USERDATA, 0);
    return DefWindowProcW(hwnd, msg, wp, lp);
}

// The main window's numbers from the per-window table.
inline skin::SkinSpec MainSpec() {
    return {.widthTwips = 6720,
            .heightTwips = 5805,
            .caption = " Velmo快捷小工具",
            .label9 = {360, 5160, 3495, 495},
            .vxLeft = 6120,
            .vxTop = 5070,
            .titleIconSource = {0, 0, 340, 340}};
}

class SkinWindowTest : public ::testing::Test {
protected:
    void TearDown() override {
        if (hwnd_) DestroyWindow(hwnd_);
    }

    HWND Make(skin::SkinSpec spec) {
        form_ = std::make_unique<TestForm>(std::move(spec));
        TestForm* f = form_.get();
        f->skin.Spec().onClose = [f] { ++f->closes; };
        EXPECT_TRUE(skin::RegisterSkinClass("ZentriSkinTestForm", TestFormProc));
        hwnd_ = skin::CreateSkinWindow("ZentriSkinTestForm", f->skin.Spec(), f);
        EXPECT_NE(hwnd_, nullptr);
        ShowWindow(hwnd_, SW_SHOWNOACTIVATE);
        autom::PumpFor(autom::Ms(50));
        return hwnd_;
    }

    POINT Centre(skin::Part part) const {
        skin::PixelRect r = form_->skin.PartRect(part);
        return {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
    }
    void Send(UINT msg, POINT p) { SendMessageW(hwnd_, msg, 0, MAKELPARAM(p.x, p.y)); }
    void Send(UINT msg, skin::Part part) { Send(msg, Centre(part)); }

    std::unique_ptr<TestForm> form_;
    HWND hwnd_ = nullptr;
};

// A pixel of one of the skin's pictures as the program holds it.
inline COLORREF PicturePixel(int id, int x, int y) {
    platform::UniqueHbitmap strip(
        static_cast<HBITMAP>(LoadImageW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(id), IMAGE_BITMAP, 0, 0, 0)));
    platform::UniqueHdc dc(CreateCompatibleDC(nullptr));
    HGDIOBJ old = SelectObject(dc.get(), strip.get());
    COLORREF c = GetPixel(dc.get(), x, y);
    SelectObject(dc.get(), old);
    return c;
}
inline COLORREF StripPixel(int x, int y) { return PicturePixel(IDB_SKIN_STRIP, x, y); }

// Records the shell opens; answers success.
class ShellRecorder final : public autom::QuietWorld {
public:
    struct Open {
        HWND owner;
        std::string verb, file, params, dir;
        int show;
    };
    std::vector<Open> opens;

    ShellRecorder() { previous_ = platform::SetWorld(this); }
    ~ShellRecorder() override { platform::SetWorld(previous_); }

    intptr_t ShellOpen(HWND owner, const std::string& verb, const std::string& file, const std::string& params,
                       const std::string& dir, int show) override {
        opens.push_back({owner, verb, file, params, dir, show});
        return 42;
    }

private:
    platform::Outside* previous_ = nullptr;
};

}  // namespace skintest

#include "hotkeys/HotkeySwitch.h"

#include <commctrl.h>

#include "hotkeys/HotkeyRegistration.h"
#include "hotkeys/HotkeyState.h"
#include "platform/Controls.h"
#include "skin/SkinForm.h"
#include "platform/Utf.h"
#include "res/hotkeys_ids.h"

namespace hotkeys {
namespace {

// Bottom left of the panel: the picture, then its label.
constexpr skin::TwipsRect kImage7Twips = {.left = 360, .top = 4905, .width = 240, .height = 240};
constexpr skin::TwipsRect kLabel7Twips = {.left = 660, .top = 4950, .width = 1200, .height = 210};

constexpr const wchar_t* kFontProp = L"Zentri.Hk.Font";
constexpr const wchar_t* kTipProp = L"Zentri.Hk.Tip";
// Tool tips copy out up to this many characters.
constexpr int kTipBuffer = 1024;

HWND Control(int id) { return Host.owner ? GetDlgItem(Host.owner, id) : nullptr; }

TOOLINFOW ToolOf(HWND image) {
    TOOLINFOW ti{};
    ti.cbSize = sizeof ti;
    ti.hwnd = GetParent(image);
    ti.uId = reinterpret_cast<UINT_PTR>(image);
    return ti;
}

constexpr const wchar_t* kDoubleProp = L"ZentriSwitchDouble";

// The switch's two handlers. Label7_Click inverts HkDisabled, then releases or registers
// everything; caption and tray icon follow only when every step succeeded. Image7_Click does the
// same, then swaps the picture's tool tip whatever the switch gave.
void Label7_Click();
void Image7_Click();

// A click is a release of the left button over the control; the release that ends a double-click
// is not a second click.
LRESULT CALLBACK SwitchControlProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp, UINT_PTR id, DWORD_PTR) {
    switch (msg) {
        case WM_LBUTTONDBLCLK:
            SetPropW(hwnd, kDoubleProp, reinterpret_cast<HANDLE>(1));
            return 0;
        case WM_LBUTTONUP:
            if (RemovePropW(hwnd, kDoubleProp)) return 0;
            if (id == IDC_HK_SWITCH_LABEL) Label7_Click();
            if (id == IDC_HK_SWITCH_IMAGE) Image7_Click();
            return 0;
        case WM_NCDESTROY:
            RemoveWindowSubclass(hwnd, SwitchControlProc, id);
            if (HANDLE font = RemovePropW(hwnd, kFontProp)) DeleteObject(font);
            RemovePropW(hwnd, kTipProp);
            RemovePropW(hwnd, kDoubleProp);  // the tool tip window goes with the main window it belongs to
            break;
    }
    return DefSubclassProc(hwnd, msg, wp, lp);
}

}  // namespace

void CreateHotkeySwitch(HWND mainWindow) {
    HWND image = skin::CreateControl(mainWindow, "STATIC", "", SS_NOTIFY | SS_ICON | SS_CENTERIMAGE,
                                     IDC_HK_SWITCH_IMAGE, kImage7Twips);
    if (image) {
        auto icon = static_cast<HICON>(
            LoadImageW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(IDI_HK_SWITCH), IMAGE_ICON, 16, 16, LR_SHARED));
        SendMessageW(image, STM_SETICON, reinterpret_cast<WPARAM>(icon), 0);
        SetWindowSubclass(image, SwitchControlProc, IDC_HK_SWITCH_IMAGE, 0);
        HWND tip = platform::CreateToolTips(mainWindow);
        if (tip) {
            std::wstring text = platform::Widen(kSwitchOff);
            TOOLINFOW ti = ToolOf(image);
            ti.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
            ti.lpszText = text.data();
            SendMessageW(tip, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&ti));
            SetPropW(image, kTipProp, tip);
        }
    }
    HWND label = skin::CreateControl(mainWindow, "STATIC", kSwitchOff, SS_NOTIFY | SS_LEFT, IDC_HK_SWITCH_LABEL,
                                     kLabel7Twips);
    if (label) {
        HFONT font = platform::SimSunFont(-12).release();
        if (font) {
            SendMessageW(label, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
            SetPropW(label, kFontProp, font);
        }
        SetWindowSubclass(label, SwitchControlProc, IDC_HK_SWITCH_LABEL, 0);
    }
}

namespace {

void Label7_Click() {
    HkDisabled = !HkDisabled;  // stays inverted whatever the steps below give
    HWND label = Control(IDC_HK_SWITCH_LABEL);
    if (HkDisabled) {
        if (UnRegHk() && UnRegPowIe()) {
            if (label) SetWindowTextW(label, platform::Widen(kSwitchOn).c_str());
            System().SetTrayPicture(Host.owner, 0);
        }
    } else {
        if (RegHk() && RegPowIe()) {
            if (label) SetWindowTextW(label, platform::Widen(kSwitchOff).c_str());
            System().SetTrayPicture(Host.owner, 1);
        }
    }
}

}  // namespace

std::string HotkeySwitchTip() {
    HWND image = Control(IDC_HK_SWITCH_IMAGE);
    HWND tip = image ? static_cast<HWND>(GetPropW(image, kTipProp)) : nullptr;
    if (!tip) return {};
    wchar_t buf[kTipBuffer] = {};
    TOOLINFOW ti = ToolOf(image);
    ti.lpszText = buf;
    SendMessageW(tip, TTM_GETTEXTW, kTipBuffer, reinterpret_cast<LPARAM>(&ti));
    return platform::Narrow(buf);
}

namespace {

void Image7_Click() {
    Label7_Click();
    HWND image = Control(IDC_HK_SWITCH_IMAGE);
    HWND tip = image ? static_cast<HWND>(GetPropW(image, kTipProp)) : nullptr;
    if (!tip) return;
    std::string now = HotkeySwitchTip();
    std::string next = now == kSwitchOff ? kSwitchOn : now == kSwitchOn ? kSwitchOff : now;
    std::wstring text = platform::Widen(next);
    TOOLINFOW ti = ToolOf(image);
    ti.lpszText = text.data();
    SendMessageW(tip, TTM_UPDATETIPTEXTW, 0, reinterpret_cast<LPARAM>(&ti));
}

}  // namespace

}  // namespace hotkeys

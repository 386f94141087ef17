// The odometer's unit dialog: pick the unit shown, or set the distance back to zero.
#include "core/UnitDialog.h"

#include <windowsx.h>

#include <string>

#include "core/MainWindow.h"
#include "core/MainOdometer.h"
#include "platform/MessageLoop.h"
#include "platform/ModalWindow.h"
#include "platform/World.h"
#include "platform/SettingsKeys.h"
#include "platform/WindowState.h"
#include "res/core_ids.h"
#include "skin/SkinForm.h"
#include "skin/SkinWindowProc.h"
#include "skin/XpButton.h"

namespace core {
namespace {

// Imperial units above, metric below, like sizes in one column.
struct OptionPlace {
    int16_t index;
    skin::TwipsRect rect;
};
// Each index is both the OdoUnit index and the offset from IDC_UNITS_FIRST_UNIT. Creation follows
// this order, so Tab and arrow order run 0, 2, 4, 1, 3, 5.
constexpr OptionPlace kOptions[] = {
    {0, {720, 1080, 1200, 300}}, {2, {2160, 1080, 1200, 300}}, {4, {3600, 1080, 1200, 300}},
    {1, {720, 1560, 1200, 300}}, {3, {2160, 1560, 1200, 300}}, {5, {3600, 1560, 1200, 300}},
};

// The window owns this state, and both the close image and the cancel button just destroy the
// window.
struct FrmUnits {
    skin::SkinForm skin;
    HWND hwnd = nullptr;
    bool ownedByWindow = false;

    FrmUnits()
        : skin(skin::SkinSpec{.widthTwips = 5460,
                              .heightTwips = 4470,
                              .caption = kFrmUnitsCaption,
                              .label9 = {360, 3790, 3700, 375},
                              .vxLeft = 4870,
                              .vxTop = 3750,
                              .onClose = [this] { Imclose_Click(); }}) {}
    void Imclose_Click() { DestroyWindow(hwnd); }
};

HWND Option(HWND hwnd, int16_t index) { return GetDlgItem(hwnd, IDC_UNITS_FIRST_UNIT + index); }

void Form_Load(FrmUnits& f) {
    HWND hwnd = f.hwnd;
    // The icon is taken from the main window's class; with no main window, the dialog keeps the
    // icon it was registered with.
    if (MainHwnd) {
        auto icon = reinterpret_cast<LPARAM>(reinterpret_cast<HICON>(GetClassLongPtrW(MainHwnd, GCLP_HICON)));
        SendMessageW(hwnd, WM_SETICON, ICON_BIG, icon);
        SendMessageW(hwnd, WM_SETICON, ICON_SMALL, icon);
    }
    skin::CreateControl(hwnd, "BUTTON", "单位选择", BS_GROUPBOX, IDC_UNITS_FRAME, {360, 720, 4740, 1320});
    bool first = true;
    for (const OptionPlace& o : kOptions) {
        // Only the first button carries WS_GROUP, so the six form one auto radio group in which
        // checking one unchecks the others.
        DWORD style = BS_AUTORADIOBUTTON | WS_TABSTOP | (first ? WS_GROUP : 0);
        skin::CreateControl(hwnd, "BUTTON", OdoUnit[o.index].name, style, IDC_UNITS_FIRST_UNIT + o.index, o.rect);
        first = false;
    }
    skin::XpButton::Create(hwnd, IDC_UNITS_OK, "确定", {600, 2400, 1200, 375});
    skin::XpButton::Create(hwnd, IDC_UNITS_CANCEL, "取消", {2040, 2400, 1200, 375});
    skin::XpButton::Create(hwnd, IDC_UNITS_RESET, "清零计程器", {3480, 2400, 1440, 375});
    Button_SetCheck(Option(hwnd, Odo.UnitIndex), BST_CHECKED);
}

void CmdOk_Click(FrmUnits& f) {
    // The first checked unit from index 0 wins; if none is checked, UnitIndex keeps its old value.
    for (int16_t i = 0; i < static_cast<int16_t>(OdoUnit.size()); ++i) {
        if (Button_GetCheck(Option(f.hwnd, i)) == BST_CHECKED) {
            Odo.UnitIndex = i;
            break;
        }
    }
    // The unit is applied before it is saved, so the reading changes even if the write then fails.
    ApplyUnit(Odo, Odo.UnitIndex);
    if (!platform::WriteSetting(platform::keys::kCurrentUnit, std::to_string(Odo.UnitIndex))) {
        // The unit applies now; the dialog stays so the user may try to keep it again.
        platform::TellNotSaved(f.hwnd);
        return;
    }
    DestroyWindow(f.hwnd);
}

void CmdCancel_Click(FrmUnits& f) { DestroyWindow(f.hwnd); }

void XpButton1_Click(FrmUnits& f) {
    // The odometer timer is stopped while the question is up and is restarted whatever the answer.
    if (MainHwnd) SetOdoTimer(MainHwnd, false);
    int answer = platform::MsgBox(kResetQuestion, MB_OKCANCEL | MB_ICONEXCLAMATION, kResetTitle, f.hwnd);
    if (answer == platform::kAnswerOk) {
        // After the reset, the new reading is shown and the timer restarted before the dialog
        // closes.
        ResetOdometer(Odo, CursorPosition(), ScreenTwipsPerPixel());
        if (MainHwnd) {
            ShowOdoReading(MainHwnd);
            SetOdoTimer(MainHwnd, true);
        }
        DestroyWindow(f.hwnd);
        return;
    }
    if (MainHwnd) SetOdoTimer(MainHwnd, true);
}

LRESULT OwnMessages(FrmUnits& f, HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    LRESULT keyResult = 0;
    // The Enter and Escape handling gets the first look at each message, and its result is
    // returned when it takes the message.
    if (platform::DialogButtonKeys(hwnd, msg, wp, lp, IDC_UNITS_OK, IDC_UNITS_CANCEL, &keyResult)) return keyResult;
    if (msg == WM_COMMAND && HIWORD(wp) == BN_CLICKED) {
        switch (LOWORD(wp)) {
            case IDC_UNITS_OK:
                CmdOk_Click(f);
                return 0;
            case IDC_UNITS_CANCEL:
                CmdCancel_Click(f);
                return 0;
            case IDC_UNITS_RESET:
                XpButton1_Click(f);
                return 0;
        }
    }
    return DefWindowProcW(hwnd, msg, wp, lp);
}

constexpr WNDPROC WndProc = skin::SkinWindowProc<FrmUnits, OwnMessages>;

}  // namespace

void FrmUnits_ShowModal(HWND owner) {
    // If a unit dialog is already open, it is brought forward and no second one is made.
    if (platform::BringOpenOneForward(kFrmUnitsClass)) return;  // one instance
    HICON icon = MainHwnd ? reinterpret_cast<HICON>(GetClassLongPtrW(MainHwnd, GCLP_HICON)) : nullptr;
    skin::RegisterSkinClass(kFrmUnitsClass, WndProc, icon);
    FrmUnits* state = platform::CreateWithState(std::make_unique<FrmUnits>(), [&](FrmUnits* s) {
        return skin::CreateSkinWindow(kFrmUnitsClass, s->skin.Spec(), s, owner);
    });
    if (!state) return;
    HWND hwnd = state->hwnd;
    // The frame of option buttons paints no inside of its own: the window's paint must reach under it.
    SetWindowLongPtrW(hwnd, GWL_STYLE, GetWindowLongPtrW(hwnd, GWL_STYLE) & ~static_cast<LONG_PTR>(WS_CLIPCHILDREN));
    Form_Load(*state);
    ShowWindow(hwnd, SW_SHOW);
    SetForegroundWindow(hwnd);
    // The focus goes to the current unit, which Form_Load has just checked.
    SetFocus(Option(hwnd, Odo.UnitIndex));  // the arrows change the unit, Tab goes on to the buttons
    // The wait starts only after the window is loaded, shown and focused, with the same owner it
    // was created with.
    platform::RunModal(hwnd, owner);
}

}  // namespace core

#include "core/MainOdometer.h"

#include <commctrl.h>
#include <windowsx.h>

#include "platform/Controls.h"
#include "platform/SettingsKeys.h"
#include "platform/UniqueHandle.h"
#include "platform/Utf.h"
#include "res/core_ids.h"
#include "skin/SkinForm.h"

namespace core {

OdoState Odo;

namespace {

// Place of Label1 on the main window: the first row of the status box.
constexpr skin::TwipsRect kLabelTwips = {.left = 4500, .top = 3690, .width = 1560, .height = 240};
constexpr UINT_PTR kLabelSubclass = 1;

// What every tick needs, found once while Label1 lives: the label itself (a search among the
// window's children asks Wine's server at every call) and an information context on the display,
// whose pixels per inch a tick reads without taking and giving back a screen DC.
struct TickTools {
    HWND label = nullptr;
    HDC screenInfo = nullptr;
};
TickTools Tools;

// Label1 owns its font and the tick's tools; they go with the label. It takes its own clicks
// (SS_NOTIFY), so a click on the reading is not a click on the window's empty area.
LRESULT CALLBACK LabelProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp, UINT_PTR id, DWORD_PTR font) {
    if (msg == WM_NCDESTROY) {
        RemoveWindowSubclass(hwnd, LabelProc, id);
        DeleteObject(reinterpret_cast<HFONT>(font));
        if (Tools.label == hwnd) {
            if (Tools.screenInfo) DeleteDC(Tools.screenInfo);
            Tools = {};
        }
    }
    return DefSubclassProc(hwnd, msg, wp, lp);
}

// The reading is shown only when it changed: at rest a tick is one cursor query and arithmetic.
void CALLBACK TmrSys_Timer(HWND, UINT, UINT_PTR, DWORD) {
    std::string shown = TickOdometer(Odo, CursorPosition(), ScreenTwipsPerPixel(), UserDecimalSeparator());
    platform::SetTextIfChanged(Tools.label, platform::Widen(shown));
}

}  // namespace

void CreateOdoLabel(HWND mainWindow) {
    HWND label = skin::CreateControl(mainWindow, "STATIC", "Label1", SS_LEFT | SS_NOPREFIX | SS_NOTIFY, IDC_ODO_READING,
                                     kLabelTwips);
    if (!label) return;
    HFONT font = platform::SimSunFont(-12).release();
    if (!font) return;
    if (!SetWindowSubclass(label, LabelProc, kLabelSubclass, reinterpret_cast<DWORD_PTR>(font))) {
        DeleteObject(font);
        return;
    }
    SetWindowFont(label, font, FALSE);
    if (Tools.screenInfo) DeleteDC(Tools.screenInfo);
    Tools = {label, CreateICW(L"DISPLAY", nullptr, nullptr, nullptr)};
}

void InitMouse(HWND mainWindow) {
    SetOdoTimer(mainWindow, true);
    std::string unit = platform::ReadSetting(platform::keys::kCurrentUnit);
    std::string distance = platform::ReadSetting(platform::keys::kCurrentDistance);
    StartOdometer(Odo, unit, distance, UserDecimalSeparator(), CursorPosition(), ScreenTwipsPerPixel());
}

void SetOdoTimer(HWND mainWindow, bool on) {
    if (on)
        SetTimer(mainWindow, kTmrSysId, kTmrSysInterval, TmrSys_Timer);
    else
        KillTimer(mainWindow, kTmrSysId);
}

void ShowOdoReading(HWND mainWindow) {
    SetDlgItemTextW(mainWindow, IDC_ODO_READING, platform::Widen(Reading(Odo, UserDecimalSeparator())).c_str());
}

bool SaveOdoDistance() {
    return platform::WriteSetting(platform::keys::kCurrentDistance, DistanceSetting(Odo.Distance, UserDecimalSeparator()));
}

std::optional<OdoPoint> CursorPosition() {
    POINT p;
    if (!GetCursorPos(&p)) return std::nullopt;
    return OdoPoint{p.x, p.y};
}

TwipsPerPixel ScreenTwipsPerPixel() {
    TwipsPerPixel tpp;
    auto read = [&tpp](HDC dc) {
        int dpiX = GetDeviceCaps(dc, LOGPIXELSX);
        int dpiY = GetDeviceCaps(dc, LOGPIXELSY);
        if (dpiX > 0) tpp.x = 1440.0 / dpiX;
        if (dpiY > 0) tpp.y = 1440.0 / dpiY;
    };
    if (Tools.screenInfo) {
        read(Tools.screenInfo);
        return tpp;
    }
    platform::WindowDc screen(nullptr);
    if (screen.get()) read(screen.get());
    return tpp;
}

std::string UserDecimalSeparator() {
    wchar_t sep[8] = {};
    if (GetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_SDECIMAL, sep, 8) <= 1) return ".";
    return platform::Narrow(sep);
}

}  // namespace core

// The movie window: borderless, maximised over the whole screen, topmost, cursor hidden. It watches
// the mouse every half second and closes on any key.
#include "screensaver/MovieWindow.h"

#include <memory>
#include <string>

#include "movie/MoviePlayer.h"
#include "platform/SettingsKeys.h"
#include "platform/WindowState.h"
#include "screensaver/SaverRules.h"
#include "screensaver/SaverWindow.h"

namespace saver {
namespace {

constexpr UINT_PTR kTimer1 = 1;

struct Form1 : FormBase {
    HWND flash = nullptr;  // the player; none when no movie was ever chosen
    POINT lastTickPos{};
};

void Form_Load(Form1& f) {
    std::string file = platform::ReadSetting(platform::keys::kSaverFile);
    if (file != kNoMovie) {
        movie::PlayOptions options;
        options.quality = PlayerQualityOf(platform::ReadSetting(platform::keys::kSaverQuality));
        options.loop = LoopOf(platform::ReadSetting(platform::keys::kSaverLoop));
        RECT client;
        GetClientRect(f.hwnd, &client);
        // The player starts playing as it is created; an empty or unreadable movie leaves it black.
        f.flash = movie::CreateMoviePlayer(f.hwnd, client, file, options);
    }
    ShowCursor(FALSE);
    GetCursorPos(&f.lastTickPos);
    ShowWindow(f.hwnd, SW_MAXIMIZE);
    SetWindowPos(f.hwnd, HWND_TOPMOST, 0, 0, 0, 0, SWP_SHOWWINDOW | SWP_NOSIZE | SWP_NOMOVE);
    // Key presses must come here, whatever was active before.
    SetForegroundWindow(f.hwnd);
    SetFocus(f.hwnd);
}

void Form_Resize(Form1& f, int width, int height) {
    if (f.flash) MoveWindow(f.flash, 0, 0, width, height, TRUE);
}

void Timer1_Timer(Form1& f) {
    std::string threshold = platform::ReadSetting(platform::keys::kSaverSpeed);
    POINT pos;
    if (!GetCursorPos(&pos)) pos = f.lastTickPos;  // a failed read counts as no movement
    if (MouseMoved({pos.x, pos.y}, {f.lastTickPos.x, f.lastTickPos.y}, threshold)) {
        ShowCursor(TRUE);
        DestroyWindow(f.hwnd);
        return;
    }
    f.lastTickPos = pos;
}

void Form_KeyDown(Form1& f) { DestroyWindow(f.hwnd); }

LRESULT CALLBACK Form1Proc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    Form1* f = platform::WindowState<Form1>(hwnd, msg, lp);
    if (!f) return DefWindowProcW(hwnd, msg, wp, lp);
    switch (msg) {
        case WM_CREATE:
            SetTimer(hwnd, kTimer1, kTimer1IntervalMs, nullptr);
            return 0;
        case WM_SIZE:
            Form_Resize(*f, LOWORD(lp), HIWORD(lp));
            return 0;
        case WM_TIMER:
            if (wp == kTimer1) Timer1_Timer(*f);
            return 0;
        case WM_KEYDOWN:
        case WM_SYSKEYDOWN:
            Form_KeyDown(*f);
            return 0;
        case WM_DESTROY:
            KillTimer(hwnd, kTimer1);
            return EndForm(hwnd, msg, wp, lp, f);
        case WM_NCDESTROY:
            return EndForm(hwnd, msg, wp, lp, f);
        default:
            return DefWindowProcW(hwnd, msg, wp, lp);
    }
}

}  // namespace

HWND ShowMovieWindow(HINSTANCE instance) {
    RegisterFormClass(kMovieWindowClass, Form1Proc, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)), nullptr);
    Form1* f =
        CreateForm(instance, kMovieWindowClass, L"", WS_POPUP, {GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)},
                   nullptr, std::make_unique<Form1>());
    if (!f) return nullptr;
    Form_Load(*f);
    return f->hwnd;
}

}  // namespace saver

#include "movie/MoviePlayer.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "movie/MovieRenderer.h"
#include "movie/SystemFonts.h"
#include "movie/swf_parser.h"
#include "platform/UniqueHandle.h"
#include "platform/Utf.h"
#include "platform/WindowClass.h"
#include "platform/WindowState.h"

namespace movie {

namespace {

constexpr wchar_t kClassName[] = L"ZentriMoviePlayer";
constexpr UINT_PTR kFrameTimer = 1;

// The state of one player window, attached at WM_NCCREATE and freed at WM_NCDESTROY.
struct MoviePlayerWindow {
    HWND hwnd = nullptr;
    bool ownedByWindow = false;
    PlayOptions options;
    std::unique_ptr<Movie> movie;
    std::unique_ptr<MoviePlayback> playback;
    std::unique_ptr<FrameRenderer> renderer;
    platform::UniqueHdc memDc;
    platform::UniqueHbitmap dib;
    HGDIOBJ oldBitmap = nullptr;
    void* bits = nullptr;
    int width = 0, height = 0;

    void Load(const std::string& path) {
        if (!EnsureGdiplus()) return;
        std::vector<uint8_t> data = ReadMovieFile(path);
        if (data.empty()) return;
        movie = ParseMovie(data.data(), data.size(), {}, SystemFonts());
        if (!movie) return;
        playback = std::make_unique<MoviePlayback>(*movie, options.loop);
        renderer = std::make_unique<FrameRenderer>(*movie);
        double fps = movie->frameRate > 0 ? std::clamp(movie->frameRate, 1.0, 120.0) : 12.0;
        SetTimer(hwnd, kFrameTimer, static_cast<UINT>(std::lround(1000.0 / fps)), nullptr);
    }

    void FreeBuffer() {
        if (memDc && oldBitmap) SelectObject(memDc.get(), oldBitmap);
        oldBitmap = nullptr;
        dib.reset();
        memDc.reset();
        bits = nullptr;
    }

    void Resize(int w, int h) {
        FreeBuffer();
        width = w;
        height = h;
        if (w <= 0 || h <= 0) return;
        BITMAPINFO bi{};
        bi.bmiHeader.biSize = sizeof(bi.bmiHeader);
        bi.bmiHeader.biWidth = w;
        bi.bmiHeader.biHeight = -h;  // top-down, as GDI+ lays out its rows
        bi.bmiHeader.biPlanes = 1;
        bi.bmiHeader.biBitCount = 32;
        bi.bmiHeader.biCompression = BI_RGB;
        platform::WindowDc screen(hwnd);
        memDc.reset(CreateCompatibleDC(screen.get()));
        if (!memDc) return;
        dib.reset(CreateDIBSection(screen.get(), &bi, DIB_RGB_COLORS, &bits, nullptr, 0));
        if (!dib) {
            memDc.reset();
            return;
        }
        oldBitmap = SelectObject(memDc.get(), dib.get());
        Draw();
    }

    // One frame into the off-screen bitmap; the paint only copies it.
    void Draw() {
        if (!bits) return;
        if (!renderer) {
            std::fill_n(static_cast<uint32_t*>(bits), static_cast<size_t>(width) * height, 0xFF000000u);
            return;
        }
        renderer->Render(*playback, static_cast<uint32_t*>(bits), width, height, options.quality != 0);
    }

    void Timer_Tick() {
        playback->Tick();
        Draw();
        InvalidateRect(hwnd, nullptr, FALSE);
    }

    void Paint() {
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(hwnd, &ps);
        if (memDc) {
            BitBlt(dc, 0, 0, width, height, memDc.get(), 0, 0, SRCCOPY);
        } else {
            FillRect(dc, &ps.rcPaint, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
        }
        EndPaint(hwnd, &ps);
    }
};

LRESULT CALLBACK PlayerProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    auto* self = platform::WindowState<MoviePlayerWindow>(hwnd, msg, lp);
    switch (msg) {
        case WM_NCHITTEST:
            return HTTRANSPARENT;
        case WM_MOUSEACTIVATE:
            return MA_NOACTIVATE;
        case WM_SETFOCUS:
            // Keys belong to the parent.
            if (HWND parent = GetParent(hwnd)) SetFocus(parent);
            return 0;
        case WM_ERASEBKGND:
            return 1;
        case WM_SIZE:
            if (self) self->Resize(LOWORD(lp), HIWORD(lp));
            return 0;
        case WM_TIMER:
            if (self && wp == kFrameTimer && self->playback) self->Timer_Tick();
            return 0;
        case WM_PAINT:
            if (self) {
                self->Paint();
                return 0;
            }
            break;
        case WM_NCDESTROY:
            if (self) {
                KillTimer(hwnd, kFrameTimer);
                self->FreeBuffer();
            }
            platform::EndWindowState(hwnd, self);
            return 0;
        default:
            break;
    }
    return DefWindowProcW(hwnd, msg, wp, lp);
}

}  // namespace

HWND CreateMoviePlayer(HWND parent, const RECT& bounds, const std::string& pathUtf8, const PlayOptions& options) {
    HINSTANCE instance = GetModuleHandleW(nullptr);
    // The screensaver hides the cursor; the parent's shows through.
    if (!platform::RegisterWindowClass(platform::Narrow(kClassName), PlayerProc, {.arrowCursor = false})) return nullptr;
    auto owned = std::make_unique<MoviePlayerWindow>();
    owned->options = options;
    MoviePlayerWindow* state = platform::CreateWithState(std::move(owned), [&](MoviePlayerWindow* s) {
        return CreateWindowExW(WS_EX_NOPARENTNOTIFY, kClassName, L"", WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS,
                               bounds.left, bounds.top, bounds.right - bounds.left, bounds.bottom - bounds.top, parent,
                               nullptr, instance, s);
    });
    if (!state) return nullptr;
    HWND hwnd = state->hwnd;
    state->Load(pathUtf8);
    RECT rc;
    GetClientRect(hwnd, &rc);
    state->Resize(rc.right, rc.bottom);
    InvalidateRect(hwnd, nullptr, FALSE);
    return hwnd;
}

}  // namespace movie

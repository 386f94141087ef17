#include "movie/MoviePlayer.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "movie/MovieRenderer.h"
#include "movie/SystemFonts.h"
#include "movie/SwfParser.h"
#include "platform/UniqueHandle.h"
#include "platform/Utf.h"
#include "platform/WindowClass.h"
#include "platform/WindowState.h"

namespace movie {

namespace {

constexpr wchar_t kClassName[] = L"ZentriMoviePlayer";
constexpr UINT_PTR kFrameTimer = 1;
// Goes on with a frame that did not fit in one piece of drawing. Timer messages come after input,
// so keys and the mouse are seen between the pieces.
constexpr UINT_PTR kDrawTimer = 2;
constexpr UINT kDrawTimerMs = 1;

// Whether no timeline shown has more than one frame: then no tick can change the picture.
bool Still(const TimelineState& ts, int level) {
    if (!ts.timeline || ts.timeline->frames.size() > 1 || level > kMaxNesting) return false;
    for (const auto& [depth, inst] : ts.displayList)
        if (inst.sprite && !Still(*inst.sprite, level + 1)) return false;
    return true;
}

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
    UINT frameMs = 0;
    bool drawing = false;  // a frame is drawn in pieces and not done yet

    void Load(const std::string& path) {
        if (!EnsureGdiplus()) return;
        std::vector<uint8_t> data = ReadMovieFile(path);
        if (data.empty()) return;
        movie = ParseMovie(data.data(), data.size(), {}, SystemFonts());
        if (!movie) return;
        playback = std::make_unique<MoviePlayback>(*movie, options.loop);
        renderer = std::make_unique<FrameRenderer>(*movie);
        double fps = movie->frameRate > 0 ? std::clamp(movie->frameRate, 1.0, 120.0) : 12.0;
        frameMs = static_cast<UINT>(std::lround(1000.0 / fps));
        SetTimer(hwnd, kFrameTimer, frameMs, nullptr);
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
        // The window shows the background at once; the frame is drawn after, from the message loop.
        uint32_t back = 0xFF000000u;
        if (movie) back |= (uint32_t{movie->background.r} << 16) | (uint32_t{movie->background.g} << 8) |
                           movie->background.b;
        std::fill_n(static_cast<uint32_t*>(bits), static_cast<size_t>(w) * h, back);
        if (!renderer) return;
        renderer->FrameChanged(*playback, w, h);
        renderer->StartWholeFrame();
        StartDrawing();
    }

    void StartDrawing() {
        drawing = true;
        SetTimer(hwnd, kDrawTimer, kDrawTimerMs, nullptr);
    }

    // One piece of the frame into the off-screen bitmap, as much as fits in a share of the frame time
    // or until input waits; the paint only copies the bitmap.
    void DrawPiece() {
        if (!drawing || !bits || !renderer) return;
        const ULONGLONG sliceMs = std::clamp<ULONGLONG>(frameMs * 3 / 4, 8, 40);
        LARGE_INTEGER freq{}, start{};
        QueryPerformanceFrequency(&freq);
        QueryPerformanceCounter(&start);
        const LONGLONG limit = freq.QuadPart * static_cast<LONGLONG>(sliceMs) / 1000;
        // The queue is looked at about once a millisecond: a look costs a trip to the server under Wine.
        const LONGLONG lookEvery = std::max<LONGLONG>(1, freq.QuadPart / 1000);
        LONGLONG lastLook = start.QuadPart;
        StopFn stop = [&] {
            LARGE_INTEGER now{};
            QueryPerformanceCounter(&now);
            if (now.QuadPart - start.QuadPart > limit) return true;
            if (now.QuadPart - lastLook < lookEvery) return false;
            lastLook = now.QuadPart;
            return HIWORD(GetQueueStatus(QS_KEY | QS_MOUSEBUTTON)) != 0;
        };
        if (renderer->RenderPart(*playback, static_cast<uint32_t*>(bits), width, height, options.quality != 0,
                                 stop)) {
            drawing = false;
            KillTimer(hwnd, kDrawTimer);
        }
        const PixelRect& area = renderer->FrameArea();
        RECT rc{area.x0, area.y0, area.x1, area.y1};
        InvalidateRect(hwnd, area.Empty() ? nullptr : &rc, FALSE);
    }

    // The movie steps once its frame is drawn; a frame that looks like the last is not drawn again.
    void Timer_Tick() {
        if (drawing) return;
        playback->Tick();
        if (!renderer->FrameChanged(*playback, width, height)) {
            // A movie that stands still needs no more ticks; a resize draws it again.
            if (Still(playback->root(), 0)) KillTimer(hwnd, kFrameTimer);
            return;
        }
        renderer->StartFrame();
        StartDrawing();
        DrawPiece();
    }

    void Paint() {
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(hwnd, &ps);
        if (memDc) {
            const RECT& r = ps.rcPaint;
            BitBlt(dc, r.left, r.top, r.right - r.left, r.bottom - r.top, memDc.get(), r.left, r.top, SRCCOPY);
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
            if (self && wp == kDrawTimer) self->DrawPiece();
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
                KillTimer(hwnd, kDrawTimer);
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

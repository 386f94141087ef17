// Renders movies full screen as the screensaver would (tick, draw off-screen) and prints, per movie,
// its frame time against the CPU time a frame takes; then plays a still movie in the real player
// window and prints the share of a core it takes after its first frame.
// Usage: movie_bench [--size WxH] [--still FILE] FILE... [frames]
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include <windows.h>

#include "movie/MoviePlayer.h"
#include "movie/MovieRenderer.h"
#include "movie/SwfParser.h"

namespace {

double CpuSeconds() {
    FILETIME created, exited, kernel, user;
    GetProcessTimes(GetCurrentProcess(), &created, &exited, &kernel, &user);
    auto sec = [](FILETIME f) {
        return (static_cast<double>(f.dwHighDateTime) * 4294967296.0 + f.dwLowDateTime) / 1e7;
    };
    return sec(kernel) + sec(user);
}

// Runs the message loop for `seconds`, asleep while no message comes.
void Pump(double seconds) {
    auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    for (;;) {
        MSG msg;
        // A player that draws longer than its frame time always has a timer message waiting.
        while (std::chrono::steady_clock::now() < end && PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&msg);
            DispatchMessageW(&msg);
        }
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now());
        if (left.count() <= 0) break;
        MsgWaitForMultipleObjects(0, nullptr, FALSE, static_cast<DWORD>(left.count()), QS_ALLINPUT);
    }
}

// The share of a core the player window takes on `file`, after `settle` seconds for its first frame.
double StillShare(const std::string& file, int w, int h) {
    WNDCLASSW wc{};
    wc.lpfnWndProc = DefWindowProcW;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.lpszClassName = L"MovieBenchHost";
    RegisterClassW(&wc);
    HWND host = CreateWindowExW(0, wc.lpszClassName, L"", WS_POPUP | WS_VISIBLE, 0, 0, w, h, nullptr, nullptr,
                                wc.hInstance, nullptr);
    if (!host) return -1;
    movie::PlayOptions options;
    options.quality = 1;
    RECT rc{0, 0, w, h};
    movie::CreateMoviePlayer(host, rc, file, options);
    Pump(1.5);
    double cpu0 = CpuSeconds();
    auto t0 = std::chrono::steady_clock::now();
    Pump(4.0);
    double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    double share = (CpuSeconds() - cpu0) / wall;
    DestroyWindow(host);
    return share;
}

std::string BaseName(const std::string& file) {
    std::string s = file;
    size_t cut = s.rfind("/test.swf");
    if (cut != std::string::npos) s.resize(cut);
    size_t slash = s.rfind('/');
    size_t slash2 = slash == std::string::npos || slash == 0 ? std::string::npos : s.rfind('/', slash - 1);
    if (slash2 != std::string::npos && s.compare(slash2 + 1, 5, "extra") == 0) return s.substr(slash2 + 1);
    return slash == std::string::npos ? s : s.substr(slash + 1);
}

}  // namespace

int main(int argc, char** argv) {
    int frames = 48;
    int w = 1280, h = 1024;
    std::string still;
    std::vector<std::string> files;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "--size" && i + 1 < argc) {
            std::sscanf(argv[++i], "%dx%d", &w, &h);
        } else if (a == "--still" && i + 1 < argc) {
            still = argv[++i];
        } else if (std::atoi(argv[i]) > 0 && a.find('.') == std::string::npos) {
            frames = std::atoi(argv[i]);
        } else {
            files.push_back(a);
        }
    }
    movie::EnsureGdiplus();
    std::vector<uint32_t> pixels(static_cast<size_t>(w) * h);
    std::printf("%dx%d, high quality (anti-aliased), %d frames each\n", w, h, frames);
    // "whole" is what drawing a whole frame costs; "played" what a frame costs as the player plays it
    // (a frame like the last is not drawn, a changed one only where it changed).
    std::printf("%-36s %6s %10s %10s %10s %s\n", "movie", "fps", "budget ms", "whole ms", "played ms",
                "holds its rate");
    for (const auto& file : files) {
        auto data = movie::ReadMovieFile(file);
        auto m = movie::ParseMovie(data.data(), data.size());
        if (!m) {
            std::printf("%-36s does not load\n", BaseName(file).c_str());
            continue;
        }
        movie::MoviePlayback playback(*m, true);
        movie::FrameRenderer renderer(*m);
        renderer.FrameChanged(playback, w, h);
        renderer.Render(playback, pixels.data(), w, h, true);  // the first frame; bitmaps decoded
        double cpu0 = CpuSeconds();
        {
            movie::MoviePlayback wholePlayback(*m, true);
            for (int f = 0; f < frames; ++f) {
                wholePlayback.Tick();
                renderer.Render(wholePlayback, pixels.data(), w, h, true);
            }
        }
        double wholeMs = (CpuSeconds() - cpu0) * 1000 / frames;
        cpu0 = CpuSeconds();
        for (int f = 0; f < frames; ++f) {
            // As the player does: a frame that looks like the last is not drawn again.
            playback.Tick();
            if (renderer.FrameChanged(playback, w, h)) {
                renderer.StartFrame();
                renderer.RenderPart(playback, pixels.data(), w, h, true, {});
            }
        }
        double ms = (CpuSeconds() - cpu0) * 1000 / frames;
        double fps = m->frameRate > 0 ? m->frameRate : 12;
        double budget = 1000 / fps;
        std::printf("%-36s %6.1f %10.1f %10.1f %10.1f %s\n", BaseName(file).c_str(), fps, budget, wholeMs, ms,
                    std::max(wholeMs, ms) <= budget ? "yes" : "NO");
    }
    if (!still.empty()) {
        double share = StillShare(still, w, h);
        std::printf("still movie %s in the player window: %.1f%% of a core after its first frame\n",
                    BaseName(still).c_str(), share * 100);
    }
    return 0;
}

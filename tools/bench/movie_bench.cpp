// Renders movies at 1024x768 as the screensaver would (tick, draw off-screen) and prints frames per
// second against the movie's own rate and CPU time per frame. Usage: movie_bench FILE... [frames]
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include <windows.h>

#include "movie/MovieRenderer.h"
#include "movie/swf_parser.h"

namespace {

double CpuSeconds() {
    FILETIME created, exited, kernel, user;
    GetProcessTimes(GetCurrentProcess(), &created, &exited, &kernel, &user);
    auto sec = [](FILETIME f) {
        return (static_cast<double>(f.dwHighDateTime) * 4294967296.0 + f.dwLowDateTime) / 1e7;
    };
    return sec(kernel) + sec(user);
}

}  // namespace

int main(int argc, char** argv) {
    int frames = 48;
    std::vector<std::string> files;
    for (int i = 1; i < argc; ++i) {
        if (std::atoi(argv[i]) > 0 && std::string(argv[i]).find('.') == std::string::npos) {
            frames = std::atoi(argv[i]);
        } else {
            files.push_back(argv[i]);
        }
    }
    movie::EnsureGdiplus();
    const int w = 1024, h = 768;
    std::vector<uint32_t> pixels(static_cast<size_t>(w) * h);
    for (const auto& file : files) {
        auto data = movie::ReadMovieFile(file);
        auto m = movie::ParseMovie(data.data(), data.size());
        if (!m) {
            std::printf("%s: does not load\n", file.c_str());
            continue;
        }
        movie::MoviePlayback playback(*m, true);
        movie::FrameRenderer renderer(*m);
        for (bool aa : {false, true}) {
            renderer.Render(playback, pixels.data(), w, h, aa);  // warm: bitmaps decoded
            double cpu0 = CpuSeconds();
            auto t0 = std::chrono::steady_clock::now();
            for (int f = 0; f < frames; ++f) {
                playback.Tick();
                renderer.Render(playback, pixels.data(), w, h, aa);
            }
            double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
            double cpu = CpuSeconds() - cpu0;
            std::printf("%s %s: %.1f frames/s (movie rate %.1f), %.1f ms CPU per frame\n", file.c_str(),
                        aa ? "high" : "low", frames / wall, m->frameRate, cpu * 1000 / frames);
        }
    }
    return 0;
}

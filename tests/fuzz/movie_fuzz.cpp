// libFuzzer target: any bytes through the parser, a few ticks of the timeline and a small drawing.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "movie/swf_draw.h"
#include "movie/swf_parser.h"
#include "movie/swf_timeline.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    movie::ParseLimits limits;
    limits.maxBody = 4u << 20;
    limits.maxBitmapPixels = 1u << 20;
    auto m = movie::ParseMovie(data, size, limits);
    if (!m) return 0;
    movie::MoviePlayback playback(*m, true);
    std::vector<uint32_t> pixels(64 * 48);
    for (int tick = 0; tick < 3; ++tick) {
        movie::DrawFrame(playback, pixels.data(), 64, 48, 64, tick == 1, nullptr);
        playback.Tick();
    }
    return 0;
}

// libFuzzer target: any bytes through the parser, a few ticks of the timeline and a small drawing.
// Text fields without an embedded font get a made-up system font, and JPEG3 alpha planes are
// inflated as the renderer would.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "movie/BuiltShapes.h"
#include "movie/EditText.h"
#include "movie/SwfDraw.h"
#include "movie/SwfParser.h"
#include "movie/SwfTimeline.h"

namespace {

// Every character asked for is a box, as wide as it is high.
class BoxFonts : public movie::DeviceFonts {
public:
    std::shared_ptr<const movie::Font> Get(const std::string& name, bool bold, bool italic,
                                           const std::u32string& chars) override {
        auto font = std::make_shared<movie::Font>();
        font->name = name;
        font->bold = bold;
        font->italic = italic;
        font->hasLayout = true;
        font->ascent = 800;
        font->descent = 200;
        for (char32_t c : chars) {
            movie::Shape glyph;
            glyph.glyph = true;
            auto& layer = glyph.layers.emplace_back();
            layer.fills.emplace_back();
            layer.fillPaths.emplace_back().contours.push_back(movie::RectContour(0, -800, 1000, 0));
            font->glyphs.push_back(std::move(glyph));
            font->codes.push_back(c);
            font->advances.push_back(1024);
        }
        movie::IndexGlyphs(font.get());
        return font;
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    movie::ParseLimits limits;
    limits.maxBody = 4u << 20;
    limits.maxBitmapPixels = 1u << 20;
    limits.maxTimelineBytes = 8u << 20;
    limits.maxGlyphsPerField = 2048;
    BoxFonts fonts;
    auto m = movie::ParseMovie(data, size, limits, &fonts);
    if (!m) return 0;
    for (const auto& [id, c] : m->characters) {
        if (!c.bitmap || c.bitmap->alphaZlib.empty()) continue;
        size_t pixels = static_cast<size_t>(c.bitmap->width) * static_cast<size_t>(c.bitmap->height);
        std::vector<uint8_t> alpha;
        if (pixels <= limits.maxBitmapPixels) movie::InflateAlphaPlane(*c.bitmap, pixels, &alpha);
    }
    movie::MoviePlayback playback(*m, true);
    std::vector<uint32_t> pixels(64 * 48);
    for (int tick = 0; tick < 3; ++tick) {
        movie::DrawFrame(playback, pixels.data(), 64, 48, 64, tick == 1, nullptr);
        playback.Tick();
    }
    return 0;
}

/*
 * Draws a running movie's current frame into a pixel canvas. DrawFrame wraps the pixels in a
 * Canvas and runs one Drawer. Frame paints the background, fits the stage and walks the root
 * display list; List descends into sprites and turns clip layers into coverage masks. ShapeAt gets
 * each shape's edge lists from the EdgeCache, built on first use under that device matrix. It
 * fills them with a solid colour or with Painted's per-pixel bitmap or gradient colour, all as
 * premultiplied 0xAARRGGBB. After the frame, a caller's cache drops the entries the frame did not
 * use.
 */
#include "movie/swf_draw.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <memory>

#include <functional>

namespace movie {

// Folds the shape pointer, every matrix term and the view scale together by multiplying by 1000003
// and xor-ing each hash in.
size_t EdgeCache::KeyHash::operator()(const Key& k) const {
    size_t h = std::hash<const void*>()(k.shape);
    for (double v : {k.m.a, k.m.b, k.m.c, k.m.d, k.m.tx, k.m.ty, k.viewScale})
        h = h * 1000003u ^ std::hash<double>()(v);
    return h;
}

// Entries not stamped with the current frame number were not drawn in it and are erased; the
// number then advances. Numbering starts at 1, so stamp 0 only marks an entry Get has just
// created.
void EdgeCache::EndFrame() {
    for (auto it = entries_.begin(); it != entries_.end();) {
        if (it->second.frame != frame_) {
            it = entries_.erase(it);
        } else {
            ++it;
        }
    }
    ++frame_;
}

namespace {

// Alpha goes in the top byte and each colour channel is scaled by alpha/255 with rounding: red 200
// at alpha 128 gives (200*128+127)/255 = 100.
uint32_t Premultiply(Rgba c) {
    auto pm = [&](unsigned v) { return (v * c.a + 127) / 255; };
    return (static_cast<uint32_t>(c.a) << 24) | (pm(c.r) << 16) | (pm(c.g) << 8) | pm(c.b);
}

// The contours in device pixels, curves flattened, handed one by one to `ringFn` (the ring's
// storage is reused for the next).
template <typename RingFn>
void ToDevice(const std::vector<Contour>& contours, const Matrix& m, RingFn&& ringFn) {
    // Curves are cut in the shape's own pixels, a tenth of a pixel close, finer when enlarged.
    double zoom = std::sqrt(std::fabs(m.a * m.d - m.b * m.c)) * 20;
    // zoom is device pixels per shape pixel (m maps twips, hence the 20). At zoom 4 the tolerance
    // is 0.025 shape pixels, still 0.1 device pixel; a non-finite zoom counts as 1.
    float tolerance = static_cast<float>(0.1 / std::max(1.0, std::isfinite(zoom) ? zoom : 1.0));
    std::vector<float> ts;
    std::vector<PointD> ring;
    for (const auto& c : contours) {
        if (c.segs.empty()) continue;
        ring.clear();
        // Points as single floats in the shape's pixels, as the reference renderer keeps them.
        auto local = [](int32_t v) { return static_cast<float>(v / 20.0); };
        auto at = [&](float x, float y) {
            // The factor 20 undoes the twips-to-pixels step of local, since m maps twips.
            float a = static_cast<float>(m.a * 20), b = static_cast<float>(m.b * 20);
            float cc = static_cast<float>(m.c * 20), d = static_cast<float>(m.d * 20);
            // The edges put the vertices on the 1/256-pixel grid.
            return PointD{a * x + cc * y + static_cast<float>(m.tx), b * x + d * y + static_cast<float>(m.ty)};
        };
        // The ring starts at the contour's start point; each segment adds its end point, or for a
        // curve the flattened points, the last of which (t = 1) is the end.
        float px = local(c.x), py = local(c.y);
        ring.push_back(at(px, py));
        for (const auto& s : c.segs) {
            float x = local(s.x), y = local(s.y);
            if (s.curve) {
                float cx = local(s.cx), cy = local(s.cy);
                QuadSteps({px, py}, {cx, cy}, {x, y}, tolerance, &ts);
                for (float t : ts) {
                    float u = 1 - t;
                    ring.push_back(
                        at(px * u * u + cx * 2 * u * t + x * t * t, py * u * u + cy * 2 * u * t + y * t * t));
                }
            } else {
                ring.push_back(at(x, y));
            }
            px = x;
            py = y;
        }
        ringFn(ring);
    }
}

// Into a list of rings.
void ToDevice(const std::vector<Contour>& contours, const Matrix& m, std::vector<std::vector<PointD>>* out) {
    ToDevice(contours, m, [out](const std::vector<PointD>& ring) { out->push_back(ring); });
}

// Builds the 256-entry table for ratios 0..255 with the colour transform applied. Each ratio takes
// the last stop at or below it and blends toward the next stop. Ratios before the first stop take
// its colour, and those after the last take the last stop's colour. With black at 0 and white at
// 255, ratio 128 gets t = 128/255 and channel 128. No stops gives all transparent.
std::vector<Rgba> GradientTable(const FillStyle& f, const ColorTransform& cx) {
    std::vector<Rgba> lut(256, Rgba{0, 0, 0, 0});
    if (f.stops.empty()) return lut;
    for (int i = 0; i < 256; ++i) {
        size_t k = 0;
        while (k + 1 < f.stops.size() && f.stops[k + 1].ratio <= i) ++k;
        const GradientStop& a = f.stops[k];
        Rgba c = a.color;
        if (i > a.ratio && k + 1 < f.stops.size()) {
            const GradientStop& b = f.stops[k + 1];
            double t = b.ratio > a.ratio ? double(i - a.ratio) / (b.ratio - a.ratio) : 0;
            auto mix = [t](uint8_t u, uint8_t v) { return static_cast<uint8_t>(std::lround(u + (v - u) * t)); };
            c = {mix(a.color.r, b.color.r), mix(a.color.g, b.color.g), mix(a.color.b, b.color.b),
                 mix(a.color.a, b.color.a)};
        }
        lut[i] = Apply(cx, c);
    }
    return lut;
}

// Each channel of two premultiplied colours mixed, `f` of the way from `a` to `b`.
uint32_t Mix(uint32_t a, uint32_t b, double f) {
    uint32_t out = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        double u = (a >> shift) & 0xFF, v = (b >> shift) & 0xFF;
        // Alpha is blended the same way as the colour channels.
        out |= static_cast<uint32_t>(std::lround(u + (v - u) * f)) << shift;
    }
    return out;
}

// Maps a gradient position into 0..1: mode 1 reflects (1.3 gives 0.7, -0.4 gives 0.4), mode 2
// repeats (-0.25 gives 0.75), and any other mode clamps. A non-finite t becomes 0.
double Spread(double t, uint8_t mode) {
    if (!std::isfinite(t)) return 0;
    if (mode == 1) {
        t = std::fmod(std::fabs(t), 2.0);
        return t > 1 ? 2 - t : t;
    }
    if (mode == 2) return t - std::floor(t);
    return std::clamp(t, 0.0, 1.0);
}

// Draws one frame. Frame sets the view matrix, view scale and clip rectangle that every other
// method reads, so Frame is the entry point.
class Drawer {
public:
    // With no cache passed, the Drawer's own cache serves, so edges live only as long as this
    // Drawer.
    Drawer(const Movie& movie, Canvas canvas, bool aa, BitmapSource* bitmaps, EdgeCache* cache)
        : movie_(movie), canvas_(canvas), aa_(aa), bitmaps_(bitmaps), cache_(cache ? *cache : own_) {}

    void Frame(const MoviePlayback& playback) {
        const RectTwips& st = movie_.stage;
        // The whole canvas, bars included, is first filled with the opaque background.
        uint32_t bg = Premultiply({movie_.background.r, movie_.background.g, movie_.background.b, 255});
        for (int y = 0; y < canvas_.height; ++y)
            std::fill_n(canvas_.pixels + static_cast<std::ptrdiff_t>(y) * canvas_.stride, canvas_.width, bg);
        double sw = (double(st.xmax) - st.xmin) / 20.0, sh = (double(st.ymax) - st.ymin) / 20.0;
        if (!(sw > 0 && sh > 0) || canvas_.width <= 0 || canvas_.height <= 0) return;
        // Example: a 550x400-pixel stage on a 1100x600 canvas gives scale min(2, 1.5) = 1.5, an
        // 825x600 picture, ox 137.5 and oy 0. view.a is then 0.075 pixels per twip.
        double scale = std::min(canvas_.width / sw, canvas_.height / sh);
        double ox = (canvas_.width - sw * scale) / 2, oy = (canvas_.height - sh * scale) / 2;
        Matrix view;
        view.a = view.d = scale / 20;
        view.tx = ox - st.xmin * view.a;
        view.ty = oy - st.ymin * view.d;
        view_ = view;
        viewScale_ = view.a;
        // Drawing is clipped to the stage's rectangle on the canvas, rounded to whole pixels, so
        // nothing spills into the bars.
        canvas_.clipX0 = std::clamp(static_cast<int>(std::lround(ox)), 0, canvas_.width);
        canvas_.clipY0 = std::clamp(static_cast<int>(std::lround(oy)), 0, canvas_.height);
        canvas_.clipX1 = std::clamp(static_cast<int>(std::lround(ox + sw * scale)), 0, canvas_.width);
        canvas_.clipY1 = std::clamp(static_cast<int>(std::lround(oy + sh * scale)), 0, canvas_.height);
        List(playback.root(), Matrix{}, ColorTransform{}, 0);
    }

private:
    struct Mask {
        uint16_t until;
        std::vector<uint8_t> coverage;
    };

    // The rasteriser reads the innermost open mask through canvas_.mask; null means no clip.
    void UpdateMask() { canvas_.mask = masks_.empty() ? nullptr : &masks_.back().coverage; }

    // Matrices are composed in twips, the stage's own units, and land on whole twips as the
    // reference renderer's do; only drawing maps them to the target's pixels.
    static Matrix Place(const Matrix& outer, const Matrix& inner) {
        Matrix m = Multiply(outer, inner);
        m.tx = std::round(m.tx);
        m.ty = std::round(m.ty);
        return m;
    }

    // Walks one display list in depth order; m and cx are the parent's accumulated matrix and
    // colour transform.
    void List(const TimelineState& ts, const Matrix& m, const ColorTransform& cx, int level) {
        size_t base = masks_.size();
        for (const auto& [depth, inst] : ts.displayList) {
            while (masks_.size() > base && masks_.back().until < depth) masks_.pop_back();
            UpdateMask();
            Matrix im = Place(m, inst.matrix);
            if (inst.clipDepth > 0) {
                // The new mask starts from the enclosing mask's coverage, and MaskPolygons
                // multiplies its own into it, so nested clips intersect. The clip layer itself is
                // not drawn.
                Mask mask{inst.clipDepth, masks_.empty() ? std::vector<uint8_t>{} : masks_.back().coverage};
                Polygons poly;
                Outline(inst, im, &poly, level);
                MaskPolygons(canvas_, poly, aa_, &mask.coverage);
                masks_.push_back(std::move(mask));
                UpdateMask();
                continue;
            }
            Character(inst, im, Concat(cx, inst.color), level);
        }
        // Masks this list opened are closed on leaving it; resize only shrinks here, so its Mask
        // argument is never used.
        masks_.resize(base, Mask{0, {}});
        UpdateMask();
    }

    // The filled area of a mask character, sprites included.
    void Outline(const Instance& inst, const Matrix& m, Polygons* poly, int level) {
        auto it = movie_.characters.find(inst.character);
        // Beyond kMaxNesting levels nothing more is added.
        if (it == movie_.characters.end() || level > kMaxNesting) return;
        if (it->second.shape) {
            // Only fill paths count toward a mask; line paths and text characters are left out.
            for (const auto& layer : it->second.shape->layers)
                for (const auto& p : layer.fillPaths) ToDevice(p.contours, Multiply(view_, m), &poly->rings);
        } else if (inst.sprite) {
            for (const auto& [depth, child] : inst.sprite->displayList)
                if (child.clipDepth == 0) Outline(child, Place(m, child.matrix), poly, level + 1);
        }
    }

    void Character(const Instance& inst, const Matrix& m, const ColorTransform& cx, int level) {
        auto it = movie_.characters.find(inst.character);
        if (it == movie_.characters.end() || level > kMaxNesting) return;
        const movie::Character& c = it->second;
        // A sprite draws only when its instance has a running timeline, and a character of none of
        // these kinds draws nothing.
        if (c.shape) {
            ShapeAt(*c.shape, m, cx, nullptr);
        } else if (c.sprite && inst.sprite) {
            List(*inst.sprite, m, cx, level + 1);
        } else if (c.text) {
            TextAt(*c.text, m, cx);
        }
    }

    void TextAt(const Text& text, const Matrix& m, const ColorTransform& cx) {
        Matrix tm = Place(m, text.matrix);
        // The text's box shape is drawn beneath its glyphs.
        if (text.box) ShapeAt(*text.box, tm, cx, nullptr);
        for (const auto& glyph : text.glyphs) {
            const Font* found = nullptr;
            // With a font list of its own, glyph.font indexes that list; otherwise it is a
            // character id looked up in the movie. Glyphs without a font or with an out-of-range
            // index are skipped.
            if (!text.fonts.empty()) {
                if (glyph.font < text.fonts.size()) found = text.fonts[glyph.font].get();
            } else if (auto it = movie_.characters.find(glyph.font); it != movie_.characters.end()) {
                found = it->second.font.get();
            }
            if (!found) continue;
            const Font& font = *found;
            if (glyph.index >= font.glyphs.size()) continue;
            Matrix place;
            // Scales the font's em square to the glyph's height, then moves it to the glyph's
            // position in the text's space.
            place.a = place.d = glyph.height / font.emUnits;
            place.tx = glyph.x;
            place.ty = glyph.y;
            // The glyph colour replaces the colour of every fill in the glyph shape.
            ShapeAt(font.glyphs[glyph.index], Multiply(tm, place), cx, &glyph.color);
        }
    }

    void ShapeAt(const Shape& shape, const Matrix& world, const ColorTransform& cx, const Rgba* glyphColor) {
        // m maps the shape's twips straight to canvas pixels. It is also the cache key, so a shape
        // that moves or scales is rebuilt.
        const Matrix m = Multiply(view_, world);
        double det = std::fabs(m.a * m.d - m.b * m.c);
        // The stroke width of a line style at this matrix.
        auto widthOf = [&](const LineStyle& line) {
            // A line that keeps its width in one direction scales with the other only.
            double scale = line.noHScale && line.noVScale ? viewScale_
                           : line.noHScale                ? std::hypot(m.c, m.d)
                           : line.noVScale                ? std::hypot(m.a, m.b)
                                                          : std::sqrt(det);
            return std::max(1.0, line.width * scale);  // the thinnest line is one pixel
        };
        // One edge list per path, fills then lines, layer by layer.
        const std::vector<EdgeList>& lists = cache_.Get(&shape, m, viewScale_, [&](std::vector<EdgeList>* out) {
            for (const auto& layer : shape.layers) {
                for (const auto& path : layer.fillPaths) {
                    EdgeList& edges = out->emplace_back();
                    ToDevice(path.contours, m, [&](const std::vector<PointD>& ring) { AddRing(ring, &edges); });
                    SortEdges(&edges);
                }
                for (const auto& path : layer.linePaths) {
                    Polygons poly;
                    if (path.style < layer.lines.size()) {
                        const LineStyle& line = layer.lines[path.style];
                        std::vector<std::vector<PointD>> runs;
                        ToDevice(path.contours, m, &runs);
                        for (const auto& run : runs)
                            StrokePolyline(run, false, widthOf(line), line.startCap == 0, line.startCap == 2,
                                           line.join == 0, &poly);
                    }
                    BuildEdges(poly, &out->emplace_back());
                }
            }
        });
        size_t next = 0;
        for (const auto& layer : shape.layers) {
            for (const auto& path : layer.fillPaths) {
                const EdgeList& edges = lists[next++];
                // A path with an unknown style or no edges is skipped, but its list has still been
                // counted.
                if (path.style >= layer.fills.size() || edges.edges.empty()) continue;
                const FillStyle& fill = layer.fills[path.style];
                if (glyphColor || fill.kind == FillStyle::Kind::Solid) {
                    uint32_t color = Premultiply(Apply(cx, glyphColor ? *glyphColor : fill.color));
                    FillEdges(canvas_, edges, shape.nonZero, aa_, color, {});
                } else {
                    Painted(edges, shape.nonZero, fill, m, cx);
                }
            }
            for (const auto& path : layer.linePaths) {
                const EdgeList& edges = lists[next++];
                if (path.style >= layer.lines.size() || edges.edges.empty()) continue;
                const LineStyle& line = layer.lines[path.style];
                Rgba color = line.color;
                // A line with a non-solid fill is drawn in its first stop's colour.
                if (line.hasFill && line.fill.kind != FillStyle::Kind::Solid && !line.fill.stops.empty())
                    color = line.fill.stops.front().color;
                // Strokes use the nonzero rule so the overlapping rectangles and discs of one
                // stroke add up instead of cancelling.
                FillEdges(canvas_, edges, true, aa_, Premultiply(Apply(cx, color)), {});
            }
        }
    }

    // Paints a bitmap or gradient fill by mapping each pixel centre back through the inverse of
    // the device matrix times the fill matrix. A singular matrix draws nothing.
    void Painted(const EdgeList& poly, bool nonZero, const FillStyle& fill, const Matrix& m, const ColorTransform& cx) {
        Matrix inv;
        if (!Invert(Multiply(m, fill.matrix), &inv)) return;
        if (fill.kind == FillStyle::Kind::Bitmap) {
            const DecodedBitmap* bmp = bitmaps_ ? bitmaps_->Get(fill.bitmapId) : nullptr;
            if (!bmp || bmp->width <= 0 || bmp->height <= 0) return;
            auto pick = [&](double v, int n) {
                double f = std::floor(v);
                if (!std::isfinite(f)) return 0;
                // Repeating bitmaps wrap, and the double fmod turns negatives round: -1 in a width
                // of 4 gives 3. Otherwise coordinates clamp to the edge texel.
                if (fill.repeat) return static_cast<int>(std::fmod(std::fmod(f, n) + n, n));
                return static_cast<int>(std::clamp(f, 0.0, double(n - 1)));
            };
            FillEdges(canvas_, poly, nonZero, aa_, 0, [&](int x, int y) {
                double px = x + 0.5, py = y + 0.5;
                double bx = inv.a * px + inv.c * py + inv.tx, by = inv.b * px + inv.d * py + inv.ty;
                uint32_t v = bmp->argb[static_cast<size_t>(pick(by, bmp->height)) * bmp->width + pick(bx, bmp->width)];
                // Texels are straight alpha, so the colour transform is applied before
                // premultiplying.
                return Premultiply(Apply(cx, Rgba{static_cast<uint8_t>(v >> 16), static_cast<uint8_t>(v >> 8),
                                                  static_cast<uint8_t>(v), static_cast<uint8_t>(v >> 24)}));
            });
            return;
        }
        std::vector<uint32_t> lut;
        for (const Rgba& c : GradientTable(fill, cx)) lut.push_back(Premultiply(c));
        FillEdges(canvas_, poly, nonZero, aa_, 0, [&](int x, int y) {
            double px = x + 0.5, py = y + 0.5;
            double gx = inv.a * px + inv.c * py + inv.tx, gy = inv.b * px + inv.d * py + inv.ty;
            double t;
            if (fill.kind == FillStyle::Kind::Linear) {
                // Gradient space spans -16384..16384. A linear gradient runs along x, so gx 0
                // gives t 0.5; a radial one, or a focal one with focal 0, uses the distance from
                // the centre over 16384.
                t = (gx + 16384) / 32768;
            } else if (fill.kind == FillStyle::Kind::Radial || fill.focal == 0) {
                t = std::sqrt(gx * gx + gy * gy) / 16384;
            } else {
                // Where the ray from the focal point through this point meets the circle.
                double fx = fill.focal * 16384, dx = gx - fx, dy = gy, len = std::sqrt(dx * dx + dy * dy);
                if (!(len > 0)) {
                    t = 0;
                } else {
                    double fd = fx * dx / len;
                    // s solves |F + s·d| = 16384 for the unit direction d from the focal point F
                    // on the x axis. t is this point's distance over that ray length, or 1 where s
                    // is not positive.
                    double s = -fd + std::sqrt(std::max(0.0, fd * fd - fx * fx + 16384.0 * 16384.0));
                    t = s > 0 ? len / s : 1;
                }
            }
            // The table is read as a 256-texel strip with linear filtering: texel i holds ratio i at
            // its centre, so position t falls between texels t * 256 - 0.5 apart.
            double r = std::clamp(Spread(t, fill.spread) * 256 - 0.5, 0.0, 255.0);
            // Example: t = 0.5 gives r = 127.5, an even blend of entries 127 and 128; t = 1 gives
            // 255.5, clamped to 255.
            size_t i = static_cast<size_t>(r);
            if (i >= 255) return lut[255];
            return Mix(lut[i], lut[i + 1], r - static_cast<double>(i));
        });
    }

    const Movie& movie_;
    Canvas canvas_;
    bool aa_;
    BitmapSource* bitmaps_;
    EdgeCache own_;
    EdgeCache& cache_;
    Matrix view_;
    double viewScale_ = 1;
    std::vector<Mask> masks_;
};

}  // namespace

void DrawFrame(const MoviePlayback& playback, uint32_t* pixels, int width, int height, int stride, bool antialias,
               BitmapSource* bitmaps, EdgeCache* cache) {
    if (!pixels || width <= 0 || height <= 0) return;
    Canvas canvas;
    canvas.pixels = pixels;
    canvas.width = width;
    canvas.height = height;
    canvas.stride = stride;
    Drawer(playback.movie(), canvas, antialias, bitmaps, cache).Frame(playback);
    // Stale entries go only after the whole frame is drawn, so everything the frame used stays.
    if (cache) cache->EndFrame();
}

}  // namespace movie

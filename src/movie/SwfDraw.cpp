/*
 * The movie's rasteriser. A Drawer walks the root display list in depth order and composes
 * matrices in twips. It turns each shape path into device edge lists, cached by shape, matrix and
 * view scale, and FillEdges fills them with a solid colour, a bitmap or a gradient. Clip layers
 * become coverage masks that limit later fills up to their clip depth. Drawing is counted in
 * fills, so a DrawProgress can end a pass when the stop function asks and resume it at the same
 * fill and row. FrameItems gives each root depth a key and a pixel box, which FrameChanged
 * compares between frames.
 */
#include "movie/SwfDraw.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <memory>

#include <functional>

namespace movie {

// Multiply-and-xor over the shape address, the six matrix entries and the view scale. The same
// shape at another place or zoom hashes apart.
size_t EdgeCache::KeyHash::operator()(const Key& k) const {
    size_t h = std::hash<const void*>()(k.shape);
    for (double v : {k.m.a, k.m.b, k.m.c, k.m.d, k.m.tx, k.m.ty, k.viewScale})
        h = h * 1000003u ^ std::hash<double>()(v);
    return h;
}

// Entries stamped with a frame other than the one ending are erased, then the frame counter steps
// on.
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

// Each colour channel is scaled by alpha with rounding. Example: r = 200 and a = 128 give (25600 +
// 127) / 255 = 100, while alpha stays 128.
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
    // zoom is the matrix's linear scale times 20, that is device pixels per shape pixel. Example:
    // a = d = 0.05 gives zoom 1 and a tolerance of 0.1; a = d = 0.1 gives zoom 2 and 0.05. A
    // non-finite zoom keeps 0.1.
    float tolerance = static_cast<float>(0.1 / std::max(1.0, std::isfinite(zoom) ? zoom : 1.0));
    std::vector<float> ts;
    std::vector<PointD> ring;
    for (const auto& c : contours) {
        if (c.segs.empty()) continue;
        ring.clear();
        // Points as single floats in the shape's pixels, as the reference renderer keeps them.
        auto local = [](int32_t v) { return static_cast<float>(v / 20.0); };
        // Maps a point in shape pixels to the device. The linear part is multiplied by 20 to go
        // back to twips before the matrix's translation is added.
        auto at = [&](float x, float y) {
            float a = static_cast<float>(m.a * 20), b = static_cast<float>(m.b * 20);
            float cc = static_cast<float>(m.c * 20), d = static_cast<float>(m.d * 20);
            // The edges put the vertices on the 1/256-pixel grid.
            return PointD{a * x + cc * y + static_cast<float>(m.tx), b * x + d * y + static_cast<float>(m.ty)};
        };
        float px = local(c.x), py = local(c.y);
        ring.push_back(at(px, py));
        for (const auto& s : c.segs) {
            float x = local(s.x), y = local(s.y);
            if (s.curve) {
                float cx = local(s.cx), cy = local(s.cy);
                // Each parameter QuadSteps gives is evaluated on the quadratic from the pen
                // through the control point to the segment end.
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
    // Each ring is copied, since the callback's storage is reused.
    ToDevice(contours, m, [out](const std::vector<PointD>& ring) { out->push_back(ring); });
}

// sRGB levels to linear light and back, for gradients that mix their stops in linear light.
double ToLinear(uint8_t v) {
    double c = v / 255.0;
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}
// Clamping first keeps mixes that overshoot inside one byte.
uint8_t FromLinear(double c) {
    c = std::clamp(c, 0.0, 1.0);
    double v = c <= 0.0031308 ? c * 12.92 : 1.055 * std::pow(c, 1 / 2.4) - 0.055;
    return static_cast<uint8_t>(std::lround(v * 255));
}

// The gradient's colour at each of the 256 ratios. A ratio that several stops share takes the first
// of them; past it the colours run on from the last.
std::vector<Rgba> GradientTable(const FillStyle& f, const ColorTransform& cx) {
    std::vector<Rgba> lut(256, Rgba{0, 0, 0, 0});
    if (f.stops.empty()) return lut;
    const size_t n = f.stops.size();
    // k is the first stop at or past ratio i. Example, stops at 0 (red) and 255 (blue): i = 51
    // finds k = 1 and t = 0.2, so red goes lround(255 - 51) = 204. The colour transform is applied
    // after mixing.
    for (int i = 0; i < 256; ++i) {
        size_t k = 0;
        while (k < n && f.stops[k].ratio < i) ++k;
        Rgba c;
        if (k == n) {
            c = f.stops[n - 1].color;
        } else if (k == 0 || f.stops[k].ratio == i) {
            c = f.stops[k].color;
        } else {
            const GradientStop& a = f.stops[k - 1];
            const GradientStop& b = f.stops[k];
            double t = b.ratio > a.ratio ? double(i - a.ratio) / (b.ratio - a.ratio) : 1;
            auto mix = [t](uint8_t u, uint8_t v) { return static_cast<uint8_t>(std::lround(u + (v - u) * t)); };
            auto mixLinear = [t](uint8_t u, uint8_t v) {
                double lu = ToLinear(u), lv = ToLinear(v);
                return FromLinear(lu + (lv - lu) * t);
            };
            // With linearRgb only the colour channels are mixed in linear light; alpha is always
            // mixed as stored.
            if (f.linearRgb) {
                c = {mixLinear(a.color.r, b.color.r), mixLinear(a.color.g, b.color.g),
                     mixLinear(a.color.b, b.color.b), mix(a.color.a, b.color.a)};
            } else {
                c = {mix(a.color.r, b.color.r), mix(a.color.g, b.color.g), mix(a.color.b, b.color.b),
                     mix(a.color.a, b.color.a)};
            }
        }
        lut[i] = Apply(cx, c);
    }
    return lut;
}

// Each channel of two premultiplied colours mixed, `f` of the way from `a` to `b`.
// Two channels at a time in 16-bit lanes, `f` taken to 1/256.
uint32_t Mix(uint32_t a, uint32_t b, double f) {
    // w weights b and v weights a, in 1/256 steps. Red and blue sit 16 bits apart, so one multiply
    // mixes both: 255 * 256 + 128 still fits in 16 bits. Alpha and green are mixed the same way
    // after a shift down, and their result already sits 8 bits higher. Example: f = 0.5 gives w =
    // v = 128, so channels 200 and 100 give (25600 + 12800 + 128) >> 8 = 150.
    const uint32_t w = static_cast<uint32_t>(std::clamp(f, 0.0, 1.0) * 256 + 0.5), v = 256 - w;
    uint32_t rb = (((a & 0x00FF00FFu) * v + (b & 0x00FF00FFu) * w + 0x00800080u) >> 8) & 0x00FF00FFu;
    uint32_t ag = (((a >> 8) & 0x00FF00FFu) * v + ((b >> 8) & 0x00FF00FFu) * w + 0x00800080u) & 0xFF00FF00u;
    return rb | ag;
}

// Mode 1 reflects, so 1.3 gives 0.7 and -0.4 gives 0.4. Mode 2 repeats, so 1.3 gives 0.3. Any
// other mode clamps.
double Spread(double t, uint8_t mode) {
    if (!std::isfinite(t)) return 0;
    if (mode == 1) {
        t = std::fmod(std::fabs(t), 2.0);
        return t > 1 ? 2 - t : t;
    }
    if (mode == 2) return t - std::floor(t);
    return std::clamp(t, 0.0, 1.0);
}

// A Drawer makes one pass over a frame into a Canvas. It uses the caller's EdgeCache and
// DrawProgress, or its own members when it is given null.
class Drawer {
public:
    Drawer(const Movie& movie, Canvas canvas, bool aa, BitmapSource* bitmaps, EdgeCache* cache,
           DrawProgress* progress, const StopFn* stop)
        : movie_(movie),
          canvas_(canvas),
          aa_(aa),
          bitmaps_(bitmaps),
          cache_(cache ? *cache : own_),
          progress_(progress ? *progress : ownProgress_),
          stop_(stop) {}

    // Draws what is left of the frame; false when asked to stop before the end.
    bool Frame(const MoviePlayback& playback) {
        const RectTwips& st = movie_.stage;
        if (progress_.done) return true;
        // Only the first call of a pass fills the area to redraw, or the whole canvas when that
        // area is empty, with the opaque background. Calls after a stop keep the fills already
        // drawn.
        if (!progress_.started) {
            uint32_t bg = Premultiply({movie_.background.r, movie_.background.g, movie_.background.b, 255});
            PixelRect all{0, 0, canvas_.width, canvas_.height};
            const PixelRect& a = progress_.area.Empty() ? all : progress_.area;
            for (int y = std::max(0, a.y0); y < std::min(canvas_.height, a.y1); ++y) {
                uint32_t* row = canvas_.pixels + static_cast<std::ptrdiff_t>(y) * canvas_.stride;
                std::fill(row + std::max(0, a.x0), row + std::min(canvas_.width, a.x1), bg);
            }
            progress_.started = true;
        }
        // Gives the letterbox clip box. Example: an 800x600 stage on a 1000x600 canvas gives scale
        // min(1.25, 1) = 1 and ox = 100, so the clip runs over x 100..900.
        double sw = (double(st.xmax) - st.xmin) / 20.0, sh = (double(st.ymax) - st.ymin) / 20.0;
        if (!(sw > 0 && sh > 0) || canvas_.width <= 0 || canvas_.height <= 0) return progress_.done = true;
        double scale = std::min(canvas_.width / sw, canvas_.height / sh);
        double ox = (canvas_.width - sw * scale) / 2, oy = (canvas_.height - sh * scale) / 2;
        const Matrix view = StageView(movie_, canvas_.width, canvas_.height);
        view_ = view;
        viewScale_ = view.a;
        canvas_.clipX0 = std::clamp(static_cast<int>(std::lround(ox)), 0, canvas_.width);
        canvas_.clipY0 = std::clamp(static_cast<int>(std::lround(oy)), 0, canvas_.height);
        canvas_.clipX1 = std::clamp(static_cast<int>(std::lround(ox + sw * scale)), 0, canvas_.width);
        canvas_.clipY1 = std::clamp(static_cast<int>(std::lround(oy + sh * scale)), 0, canvas_.height);
        const PixelRect& area = progress_.area;
        // A partial redraw narrows the clip to its area. An area outside the letterbox ends the
        // pass.
        if (!area.Empty()) {
            canvas_.clipX0 = std::max(canvas_.clipX0, area.x0);
            canvas_.clipY0 = std::max(canvas_.clipY0, area.y0);
            canvas_.clipX1 = std::min(canvas_.clipX1, area.x1);
            canvas_.clipY1 = std::min(canvas_.clipY1, area.y1);
            if (canvas_.clipX0 >= canvas_.clipX1 || canvas_.clipY0 >= canvas_.clipY1) return progress_.done = true;
        }
        // Found after the clip is set, because Covers tests against the clip box.
        coverDepth_ = CoverDepth(playback.root());
        List(playback.root(), Matrix{}, ColorTransform{}, 0);
        // done stays false, so the next call resumes from progress_.
        if (stopped_) return false;
        progress_.done = true;
        return true;
    }

private:
    // A clip layer's area, turned into coverage only when something under it is drawn.
    struct Mask {
        // Instances deeper than this depth are no longer clipped by this mask.
        uint16_t until = 0;
        Polygons outline;
        bool ready = false;
        // Starts as a copy of the coverage of the mask below; MaskPolygons then works this outline
        // into it.
        std::vector<uint8_t> coverage;
    };

    // Builds coverage only for masks not yet ready, from the bottom up, each from the finished
    // mask below it. The canvas is then pointed at the top mask, or at none.
    void UpdateMask() {
        for (size_t i = 0; i < masks_.size(); ++i) {
            Mask& mask = masks_[i];
            if (mask.ready) continue;
            if (i > 0) mask.coverage = masks_[i - 1].coverage;
            MaskPolygons(canvas_, mask.outline, aa_, &mask.coverage);
            mask.ready = true;
        }
        canvas_.mask = masks_.empty() ? nullptr : &masks_.back().coverage;
    }

    // Drawing is counted in fills (a path of a shape), each drawn top to bottom. Those finished
    // before are passed over; the fill that stopped goes on from its row.
    bool Skip(size_t fills) {
        // Passes over a shape only when all its paths were finished earlier. Otherwise Fill counts
        // each path itself. Example: fillsDone 10, fills_ 6: a 3-path shape is skipped (9 <= 10),
        // while a 5-path shape (11 > 10) is drawn path by path.
        if (progress_.fillsDone < fills_ + fills) return false;
        fills_ += fills;
        return true;
    }
    template <typename FillFn>
    void Fill(FillFn&& fill) {
        if (stopped_) return;
        const uint64_t index = fills_++;
        if (index < progress_.fillsDone) return;
        UpdateMask();
        Canvas canvas = canvas_;
        // The fill that stopped last time resumes from its row; the rows above it are already
        // drawn.
        if (index == progress_.fillsDone && progress_.row > canvas.clipY0)
            canvas.clipY0 = std::min(progress_.row, canvas.clipY1);
        int stoppedRow = -1;
        canvas.stop = stop_;
        canvas.stoppedRow = &stoppedRow;
        fill(canvas);
        // The fill routine set stoppedRow when stop fired mid-fill. The same fill resumes at that
        // row on the next call.
        if (stoppedRow >= 0) {
            progress_.fillsDone = index;
            progress_.row = stoppedRow;
            stopped_ = true;
            return;
        }
        progress_.fillsDone = index + 1;
        progress_.row = -1;
        // Stop is also checked between fills; the pass then resumes at the next fill.
        if (stop_ && (*stop_)()) stopped_ = true;
    }

    // Matrices are composed in twips, the stage's own units, and land on whole twips as the
    // reference renderer's do; only drawing maps them to the target's pixels.
    static Matrix Place(const Matrix& outer, const Matrix& inner) {
        // Example: 10.4 twips plus 0.3 gives 10.7, which lands on 11.
        Matrix m = Multiply(outer, inner);
        m.tx = std::round(m.tx);
        m.ty = std::round(m.ty);
        return m;
    }

    // A clip instance pushes a mask instead of drawing. Masks pushed at this level are popped once
    // the depth passes their until value, and all of them are dropped on return. The root walk
    // starts at the cover depth.
    void List(const TimelineState& ts, const Matrix& m, const ColorTransform& cx, int level) {
        size_t base = masks_.size();
        auto it = level == 0 ? ts.displayList.lower_bound(coverDepth_) : ts.displayList.begin();
        for (; it != ts.displayList.end(); ++it) {
            const auto& [depth, inst] = *it;
            if (stopped_) break;
            while (masks_.size() > base && masks_.back().until < depth) masks_.pop_back();
            Matrix im = Place(m, inst.matrix);
            if (inst.clipDepth > 0) {
                Mask mask;
                mask.until = inst.clipDepth;
                Outline(inst, im, &mask.outline, level);
                masks_.push_back(std::move(mask));
                continue;
            }
            Character(inst, im, Concat(cx, inst.color), level);
        }
        masks_.resize(base);
    }

    // The depth of the topmost root instance that hides all below it (an opaque rectangle over the
    // whole stage, under no clip layer); 0 when there is none. What it hides is not drawn.
    uint16_t CoverDepth(const TimelineState& root) const {
        // An instance at or under the highest clip depth seen may be clipped, so it is not
        // counted. The last covering instance, the topmost, wins.
        uint16_t found = 0;
        int clippedUntil = 0;
        for (const auto& [depth, inst] : root.displayList) {
            if (inst.clipDepth > 0) {
                clippedUntil = std::max<int>(clippedUntil, inst.clipDepth);
                continue;
            }
            if (depth > clippedUntil && Covers(inst)) found = depth;
        }
        return found;
    }

    // True only for one opaque solid fill path whose single contour is four straight edges around
    // an axis-aligned box, and whose device box, under a matrix without rotation or skew, spans
    // the whole clip box.
    bool Covers(const Instance& inst) const {
        auto it = movie_.characters.find(inst.character);
        if (it == movie_.characters.end() || !it->second.shape) return false;
        const Shape& shape = *it->second.shape;
        if (shape.layers.size() != 1) return false;
        const ShapeLayer& layer = shape.layers.front();
        if (!layer.linePaths.empty() || layer.fillPaths.size() != 1) return false;
        const StyledPath& path = layer.fillPaths.front();
        if (path.style >= layer.fills.size() || path.contours.size() != 1) return false;
        const FillStyle& fill = layer.fills[path.style];
        if (fill.kind != FillStyle::Kind::Solid || Apply(inst.color, fill.color).a != 255) return false;
        const Contour& c = path.contours.front();
        if (c.segs.size() != 4) return false;
        int32_t x0 = c.x, x1 = c.x, y0 = c.y, y1 = c.y, px = c.x, py = c.y;
        for (const Segment& seg : c.segs) {
            if (seg.curve || (seg.x != px && seg.y != py)) return false;
            px = seg.x;
            py = seg.y;
            x0 = std::min(x0, px);
            x1 = std::max(x1, px);
            y0 = std::min(y0, py);
            y1 = std::max(y1, py);
        }
        if (px != c.x || py != c.y) return false;
        // Every corner a corner of the box and the area the box's, so the four edges are its sides.
        double area = 0;
        px = c.x;
        py = c.y;
        for (const Segment& seg : c.segs) {
            if ((seg.x != x0 && seg.x != x1) || (seg.y != y0 && seg.y != y1)) return false;
            area += double(px) * seg.y - double(seg.x) * py;
            px = seg.x;
            py = seg.y;
        }
        // The shoelace sum is twice the area. A 0..100 by 0..50 box traced round gives 10000 = 2 *
        // 100 * 50; a contour that folds back gives less.
        if (std::fabs(area) != 2 * (double(x1) - x0) * (double(y1) - y0)) return false;
        const Matrix m = Multiply(view_, Place(Matrix{}, inst.matrix));
        if (m.b != 0 || m.c != 0) return false;
        double dx0 = m.a * x0 + m.tx, dx1 = m.a * x1 + m.tx, dy0 = m.d * y0 + m.ty, dy1 = m.d * y1 + m.ty;
        return std::min(dx0, dx1) <= canvas_.clipX0 && std::max(dx0, dx1) >= canvas_.clipX1 &&
               std::min(dy0, dy1) <= canvas_.clipY0 && std::max(dy0, dy1) >= canvas_.clipY1;
    }

    // The filled area of a mask character, sprites included.
    void Outline(const Instance& inst, const Matrix& m, Polygons* poly, int level) {
        // Takes every fill path, whatever its style. Mask children of a sprite are left out, and
        // nesting past kMaxNesting adds nothing.
        auto it = movie_.characters.find(inst.character);
        if (it == movie_.characters.end() || level > kMaxNesting) return;
        if (it->second.shape) {
            for (const auto& layer : it->second.shape->layers)
                for (const auto& p : layer.fillPaths) ToDevice(p.contours, Multiply(view_, m), &poly->rings);
        } else if (inst.sprite) {
            for (const auto& [depth, child] : inst.sprite->displayList)
                if (child.clipDepth == 0) Outline(child, Place(m, child.matrix), poly, level + 1);
        }
    }

    // An unknown id, or a sprite character without its instance's timeline state, draws nothing.
    void Character(const Instance& inst, const Matrix& m, const ColorTransform& cx, int level) {
        auto it = movie_.characters.find(inst.character);
        if (it == movie_.characters.end() || level > kMaxNesting) return;
        const movie::Character& c = it->second;
        if (c.shape) {
            ShapeAt(*c.shape, m, cx, nullptr);
        } else if (c.sprite && inst.sprite) {
            List(*inst.sprite, m, cx, level + 1);
        } else if (c.text) {
            TextAt(*c.text, m, cx);
        }
    }

    // The box is drawn under the glyphs. Glyph fonts index the text's own list when it has one,
    // and are movie character ids otherwise. Each glyph is scaled by height / emUnits, moved to
    // its x and y, and filled in the glyph colour.
    void TextAt(const Text& text, const Matrix& m, const ColorTransform& cx) {
        Matrix tm = Place(m, text.matrix);
        if (text.box) ShapeAt(*text.box, tm, cx, nullptr);
        for (const auto& glyph : text.glyphs) {
            const Font* found = nullptr;
            if (!text.fonts.empty()) {
                if (glyph.font < text.fonts.size()) found = text.fonts[glyph.font].get();
            } else if (auto it = movie_.characters.find(glyph.font); it != movie_.characters.end()) {
                found = it->second.font.get();
            }
            if (!found) continue;
            const Font& font = *found;
            if (glyph.index >= font.glyphs.size()) continue;
            Matrix place;
            place.a = place.d = glyph.height / font.emUnits;
            place.tx = glyph.x;
            place.ty = glyph.y;
            ShapeAt(font.glyphs[glyph.index], Multiply(tm, place), cx, &glyph.color);
        }
    }

    // All paths are counted first, so a shape finished earlier costs no edge building.
    void ShapeAt(const Shape& shape, const Matrix& world, const ColorTransform& cx, const Rgba* glyphColor) {
        if (stopped_) return;
        size_t paths = 0;
        for (const auto& layer : shape.layers) paths += layer.fillPaths.size() + layer.linePaths.size();
        if (Skip(paths)) return;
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
            // Runs only on a cache miss. It must emit one list per path, fills then lines for each
            // layer, in the same order the loop below reads them.
            for (const auto& layer : shape.layers) {
                for (const auto& path : layer.fillPaths) {
                    EdgeList& edges = out->emplace_back();
                    ToDevice(path.contours, m, [&](const std::vector<PointD>& ring) { AddRing(ring, &edges); });
                    SortEdges(&edges);
                }
                for (const auto& path : layer.linePaths) {
                    Polygons poly;
                    // A line path without a known style still gets an empty list, so the indices
                    // stay aligned.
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
                // The fill is still counted, so the numbering matches Skip and resumption lands on
                // the same path.
                if (path.style >= layer.fills.size() || edges.edges.empty()) {
                    ++fills_;
                    continue;
                }
                const FillStyle& fill = layer.fills[path.style];
                Fill([&](Canvas& canvas) {
                    if (glyphColor || fill.kind == FillStyle::Kind::Solid) {
                        uint32_t color = Premultiply(Apply(cx, glyphColor ? *glyphColor : fill.color));
                        FillEdges(canvas, edges, shape.nonZero, aa_, color, {});
                    } else {
                        Painted(canvas, edges, shape.nonZero, fill, m, cx);
                    }
                });
            }
            for (const auto& path : layer.linePaths) {
                const EdgeList& edges = lists[next++];
                if (path.style >= layer.lines.size() || edges.edges.empty()) {
                    ++fills_;
                    continue;
                }
                const LineStyle& line = layer.lines[path.style];
                Fill([&](Canvas& canvas) {
                    // Lines always use the non-zero rule; only a non-solid line fill is painted
                    // per pixel.
                    if (line.hasFill && line.fill.kind != FillStyle::Kind::Solid) {
                        Painted(canvas, edges, true, line.fill, m, cx);
                    } else {
                        FillEdges(canvas, edges, true, aa_, Premultiply(Apply(cx, line.color)), {});
                    }
                });
            }
        }
    }

    void Painted(Canvas& canvas, const EdgeList& poly, bool nonZero, const FillStyle& fill, const Matrix& m,
                 const ColorTransform& cx) {
        Matrix inv;
        // Maps device pixels back into fill space. A singular matrix paints nothing.
        if (!Invert(Multiply(m, fill.matrix), &inv)) return;
        if (fill.kind == FillStyle::Kind::Bitmap) {
            const DecodedBitmap* bmp = bitmaps_ ? bitmaps_->Get(fill.bitmapId) : nullptr;
            if (!bmp || bmp->width <= 0 || bmp->height <= 0) return;
            // Repeating fills wrap, and the double fmod keeps negatives in range (-1 in width 8
            // gives 7). Other fills clamp to the edge texels. A non-finite coordinate picks texel
            // 0.
            auto pick = [&](double v, int n) {
                double f = std::floor(v);
                if (!std::isfinite(f)) return 0;
                if (fill.repeat) return static_cast<int>(std::fmod(std::fmod(f, n) + n, n));
                return static_cast<int>(std::clamp(f, 0.0, double(n - 1)));
            };
            FillEdges(canvas, poly, nonZero, aa_, 0, [&](int x, int y) {
                double px = x + 0.5, py = y + 0.5;
                double bx = inv.a * px + inv.c * py + inv.tx, by = inv.b * px + inv.d * py + inv.ty;
                uint32_t v = bmp->argb[static_cast<size_t>(pick(by, bmp->height)) * bmp->width + pick(bx, bmp->width)];
                return Premultiply(Apply(cx, Rgba{static_cast<uint8_t>(v >> 16), static_cast<uint8_t>(v >> 8),
                                                  static_cast<uint8_t>(v), static_cast<uint8_t>(v >> 24)}));
            });
            return;
        }
        std::vector<uint32_t> lut;
        for (const Rgba& c : GradientTable(fill, cx)) lut.push_back(Premultiply(c));
        FillEdges(canvas, poly, nonZero, aa_, 0, [&](int x, int y) {
            double px = x + 0.5, py = y + 0.5;
            double gx = inv.a * px + inv.c * py + inv.tx, gy = inv.b * px + inv.d * py + inv.ty;
            double t;
            if (fill.kind == FillStyle::Kind::Linear) {
                // Gradient space spans -16384..16384. A linear gradient runs along x, so gx = 0
                // gives t = 0.5; a radial one uses the distance from the origin.
                t = (gx + 16384) / 32768;
            } else if (fill.kind == FillStyle::Kind::Radial || fill.focal == 0) {
                t = std::sqrt(gx * gx + gy * gy) / 16384;
            } else {
                // The share of the way from the focal point to where the ray through this point
                // meets the circle: len / s with s = -fd + sqrt(fd^2 - fx^2 + R^2), fd = fx dx / len,
                // taken times len above and below to save a root and a division.
                double fx = fill.focal * 16384, dx = gx - fx, dy = gy, len2 = dx * dx + dy * dy;
                if (!(len2 > 0)) {
                    t = 0;
                } else {
                    // With fx = 0 this reduces to s = 16384 * len, so t = len / 16384, the plain
                    // radial case.
                    double s = -fx * dx + std::sqrt(fx * fx * dx * dx + (16384.0 * 16384.0 - fx * fx) * len2);
                    t = s > 0 ? len2 / s : 1;
                }
            }
            // The table is read as a 256-texel strip with linear filtering: texel i holds ratio i at
            // its centre, so position t falls between texels t * 256 - 0.5 apart.
            double r = std::clamp(Spread(t, fill.spread) * 256 - 0.5, 0.0, 255.0);
            // Example: t = 0.5 gives r = 127.5, an even mix of entries 127 and 128. Entry 255 has
            // no neighbour.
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
    // Stage twips to canvas pixels, set by Frame for this pass.
    Matrix view_;
    double viewScale_ = 1;
    std::vector<Mask> masks_;
    DrawProgress ownProgress_;
    DrawProgress& progress_;
    const StopFn* stop_;
    uint64_t fills_ = 0;  // fills met so far in this pass
    uint16_t coverDepth_ = 0;
    // Once set, walks and fills return at once.
    bool stopped_ = false;
};

}  // namespace

namespace {

void ListKey(const TimelineState& ts, int level, std::vector<double>* out);

// Depth, character, matrix, colour transform, ratio and clip depth go in as numbers. A sprite's
// child list goes in between -1 and -2.
void InstanceKey(uint16_t depth, const Instance& inst, int level, std::vector<double>* out) {
    const Matrix& m = inst.matrix;
    const ColorTransform& c = inst.color;
    out->insert(out->end(), {double(depth), double(inst.character), m.a, m.b, m.c, m.d, m.tx, m.ty, c.mr, c.mg, c.mb,
                             c.ma, c.ar, c.ag, c.ab, c.aa, double(inst.ratio), double(inst.clipDepth)});
    if (inst.sprite && level < kMaxNesting) {
        out->push_back(-1);  // the sprite's own list, bracketed
        ListKey(*inst.sprite, level + 1, out);
        out->push_back(-2);
    }
}

void ListKey(const TimelineState& ts, int level, std::vector<double>* out) {
    for (const auto& [depth, inst] : ts.displayList) InstanceKey(depth, inst, level, out);
}

// The device box an instance draws in, grown by `box`; false when it cannot be told (text).
bool InstanceBox(const Movie& movie, const Instance& inst, const Matrix& m, int level, double box[4]) {
    auto it = movie.characters.find(inst.character);
    // An unknown or too deeply nested character adds nothing but does not fail.
    if (it == movie.characters.end() || level > kMaxNesting) return true;
    const Character& c = it->second;
    if (c.shape) {
        const RectTwips& b = c.shape->bounds;
        // Lines that keep their width, or the thinnest line, may stand out of the bounds.
        double widest = 0;
        for (const auto& layer : c.shape->layers)
            for (const auto& line : layer.lines) widest = std::max(widest, double(line.width));
        // Line widths are taken at the larger axis scale, at least 1/20, plus 2 pixels. Example:
        // 40 twips at scale 0.05 gives a margin of 4 pixels.
        double scale = std::max({std::hypot(m.a, m.b), std::hypot(m.c, m.d), 1.0 / 20});
        double margin = 2 + widest * scale;
        for (double x : {double(b.xmin), double(b.xmax)}) {
            for (double y : {double(b.ymin), double(b.ymax)}) {
                double dx = m.a * x + m.c * y + m.tx, dy = m.b * x + m.d * y + m.ty;
                box[0] = std::min(box[0], dx - margin);
                box[1] = std::min(box[1], dy - margin);
                box[2] = std::max(box[2], dx + margin);
                box[3] = std::max(box[3], dy + margin);
            }
        }
        return std::isfinite(box[0] + box[1] + box[2] + box[3]);
    }
    if (c.sprite && inst.sprite) {
        for (const auto& [depth, child] : inst.sprite->displayList)
            if (!InstanceBox(movie, child, Multiply(m, child.matrix), level + 1, box)) return false;
        return true;
    }
    // Text gives false, so its depth marks the whole canvas. Any other kind adds no box.
    return !c.text;
}

}  // namespace

// The same fit as Frame. Example: a 550x400 stage on 1100x900 gives scale 2, a = 0.1, ox = 0, oy =
// 50. A bad stage or size gives the identity.
Matrix StageView(const Movie& movie, int width, int height) {
    const RectTwips& st = movie.stage;
    double sw = (double(st.xmax) - st.xmin) / 20.0, sh = (double(st.ymax) - st.ymin) / 20.0;
    Matrix view;
    if (!(sw > 0 && sh > 0) || width <= 0 || height <= 0) return view;
    double scale = std::min(width / sw, height / sh);
    double ox = (width - sw * scale) / 2, oy = (height - sh * scale) / 2;
    view.a = view.d = scale / 20;
    view.tx = ox - st.xmin * view.a;
    view.ty = oy - st.ymin * view.d;
    return view;
}

void FrameItems(const MoviePlayback& playback, int width, int height, std::map<uint16_t, FrameItem>* out) {
    out->clear();
    const Matrix view = StageView(playback.movie(), width, height);
    for (const auto& [depth, inst] : playback.root().displayList) {
        FrameItem& item = (*out)[depth];
        InstanceKey(depth, inst, 0, &item.key);
        // Inverted starting values leave an instance that adds nothing with its default area. An
        // instance that cannot be bounded takes the whole canvas.
        double box[4] = {1e300, 1e300, -1e300, -1e300};
        if (!InstanceBox(playback.movie(), inst, Multiply(view, inst.matrix), 0, box)) {
            item.area = {0, 0, width, height};
        } else if (box[0] <= box[2]) {
            auto px = [](double v, int hi) { return static_cast<int>(std::clamp(std::floor(v), 0.0, double(hi))); };
            item.area = {px(box[0], width), px(box[1], height), px(box[2] + 1, width), px(box[3] + 1, height)};
        }
    }
}

// One whole pass with no progress or stop, so it always finishes, and the cache's frame ends after
// it.
void DrawFrame(const MoviePlayback& playback, uint32_t* pixels, int width, int height, int stride, bool antialias,
               BitmapSource* bitmaps, EdgeCache* cache) {
    if (!pixels || width <= 0 || height <= 0) return;
    Canvas canvas;
    canvas.pixels = pixels;
    canvas.width = width;
    canvas.height = height;
    canvas.stride = stride;
    Drawer(playback.movie(), canvas, antialias, bitmaps, cache, nullptr, nullptr).Frame(playback);
    if (cache) cache->EndFrame();
}

// The cache's frame ends only when the pass is done, so entries last through a frame drawn over
// several calls.
bool DrawFramePart(const MoviePlayback& playback, uint32_t* pixels, int width, int height, int stride, bool antialias,
                   BitmapSource* bitmaps, EdgeCache* cache, DrawProgress* progress, const StopFn& stop) {
    if (!pixels || width <= 0 || height <= 0) return progress->done = true;
    Canvas canvas;
    canvas.pixels = pixels;
    canvas.width = width;
    canvas.height = height;
    canvas.stride = stride;
    bool done = Drawer(playback.movie(), canvas, antialias, bitmaps, cache, progress, stop ? &stop : nullptr)
                    .Frame(playback);
    if (cache && done) cache->EndFrame();
    return done;
}

}  // namespace movie

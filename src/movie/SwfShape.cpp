/*
 * Turns shape records into `Shape` layers: each style group's fill and line arrays are read first,
 * then a stream of bit-packed records that either change styles or draw one straight or curved
 * edge from the current point. Each style group gets its own `LayerBuilder`, which files every
 * edge under its fills and lines; `finish` turns the fill edges into contours with `JoinEdges` and
 * the lines into paths in drawn order. A new style group finishes the current builder before the
 * next layer is added, so builders and layers stay paired. Coordinates are summed in 64 bits and
 * clamped before they are stored.
 */
#include "movie/SwfShape.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>

namespace movie {

// Scale and rotate pairs are each optional behind a flag bit, with a 5-bit field width; the
// translation is always present in signed twips. The reader is aligned before and after because
// the bit fields start on a byte and the next read is byte-wise.
Matrix ReadMatrix(SwfReader& r) {
    Matrix m;
    r.align();
    if (r.ub(1)) {
        unsigned n = r.ub(5);
        m.a = r.fb(n);
        m.d = r.fb(n);
    }
    if (r.ub(1)) {
        unsigned n = r.ub(5);
        m.b = r.fb(n);
        m.c = r.fb(n);
    }
    unsigned n = r.ub(5);
    m.tx = r.sb(n);
    m.ty = r.sb(n);
    r.align();
    return m;
}

Rgba ReadRgb(SwfReader& r) {
    Rgba c;
    c.r = r.u8();
    c.g = r.u8();
    c.b = r.u8();
    return c;
}

Rgba ReadRgba(SwfReader& r) {
    Rgba c = ReadRgb(r);
    c.a = r.u8();
    return c;
}

// One 5-bit width serves all four fields: with n = 15 the rectangle takes 5 + 60 = 65 bits, so 9
// bytes after the final align.
RectTwips ReadRect(SwfReader& r) {
    RectTwips rc;
    r.align();
    unsigned n = r.ub(5);
    rc.xmin = r.sb(n);
    rc.xmax = r.sb(n);
    rc.ymin = r.sb(n);
    rc.ymax = r.sb(n);
    r.align();
    return rc;
}

namespace {

// Colours carry alpha only from version 3. The gradient head byte holds spread in its top 2 bits,
// the interpolation mode in the next 2 (1 means linear RGB) and the stop count in the low 4, so
// there are at most 15 stops. The focal point is 8.8 fixed: 0x0080 gives 128 / 256 = 0.5.
bool ReadFillStyle(SwfReader& r, int version, FillStyle* f) {
    uint8_t type = r.u8();
    switch (type) {
        case 0x00:
            f->kind = FillStyle::Kind::Solid;
            f->color = version >= 3 ? ReadRgba(r) : ReadRgb(r);
            break;
        case 0x10:
        case 0x12:
        case 0x13: {
            f->kind = type == 0x10   ? FillStyle::Kind::Linear
                      : type == 0x12 ? FillStyle::Kind::Radial
                                     : FillStyle::Kind::Focal;
            f->matrix = ReadMatrix(r);
            uint8_t head = r.u8();
            f->spread = static_cast<uint8_t>((head >> 6) & 3);
            f->linearRgb = ((head >> 4) & 3) == 1;
            unsigned count = head & 15;
            for (unsigned i = 0; i < count && r.ok(); ++i) {
                GradientStop s;
                s.ratio = r.u8();
                s.color = version >= 3 ? ReadRgba(r) : ReadRgb(r);
                f->stops.push_back(s);
            }
            if (type == 0x13) f->focal = std::clamp(r.s16() / 256.0, -1.0, 1.0);
            break;
        }
        case 0x40:
        case 0x41:
        case 0x42:
        case 0x43:
            f->kind = FillStyle::Kind::Bitmap;
            f->bitmapId = r.u16();
            f->matrix = ReadMatrix(r);
            f->repeat = type == 0x40 || type == 0x42;
            f->smooth = type == 0x40 || type == 0x41;
            break;
        default:
            r.fail();  // an unknown fill type leaves the rest unreadable
    }
    return r.ok();
}

// The 0xFF escape to a 16-bit count applies from version 2; in version 1, 0xFF simply means 255.
unsigned ReadCount(SwfReader& r, int version) {
    unsigned n = r.u8();
    if (n == 0xFF && version >= 2) n = r.u16();
    return n;
}

bool ReadStyles(SwfReader& r, int version, ShapeLayer* layer) {
    unsigned fills = ReadCount(r, version);
    // Each style takes at least one byte: a count beyond what is left is a lie.
    if (fills > r.left()) r.fail();
    for (unsigned i = 0; i < fills && r.ok(); ++i) {
        FillStyle f;
        if (ReadFillStyle(r, version, &f)) layer->fills.push_back(std::move(f));
    }
    unsigned lines = ReadCount(r, version);
    if (lines > r.left()) r.fail();
    for (unsigned i = 0; i < lines && r.ok(); ++i) {
        LineStyle l;
        l.width = r.u16();
        // Version 4 styles pack two bytes of flags (2+2+1+1+1+1 bits, then 5+1+2), then a miter
        // limit only for join 2, then a fill style or an RGBA colour.
        if (version >= 4) {
            l.startCap = static_cast<uint8_t>(r.ub(2));
            l.join = static_cast<uint8_t>(r.ub(2));
            l.hasFill = r.ub(1) != 0;
            l.noHScale = r.ub(1) != 0;
            l.noVScale = r.ub(1) != 0;
            r.ub(1);  // pixel hinting
            r.ub(5);
            r.ub(1);  // no close
            l.endCap = static_cast<uint8_t>(r.ub(2));
            if (l.join == 2) l.miterLimit = r.u16() / 256.0;
            if (l.hasFill) {
                ReadFillStyle(r, version, &l.fill);
                // Only a solid fill gives the line a plain colour; otherwise `l.color` keeps its
                // default.
                if (l.fill.kind == FillStyle::Kind::Solid) l.color = l.fill.color;
            } else {
                l.color = ReadRgba(r);
            }
        } else {
            l.color = version >= 3 ? ReadRgba(r) : ReadRgb(r);
        }
        if (r.ok()) layer->lines.push_back(l);
    }
    return r.ok();
}

struct Edge {
    int32_t x0, y0;
    Segment seg;
};

// Casting through uint32 keeps negative coordinates from sign-extending into the x half, so each
// point gets a distinct key.
uint64_t Key(int32_t x, int32_t y) {
    return (static_cast<uint64_t>(static_cast<uint32_t>(x)) << 32) | static_cast<uint32_t>(y);
}

// Joins directed edges end to start into contours; what cannot be joined is closed where it stops.
std::vector<Contour> JoinEdges(const std::vector<Edge>& edges) {
    std::unordered_map<uint64_t, std::vector<uint32_t>> starts;
    starts.reserve(edges.size());
    for (uint32_t i = 0; i < edges.size(); ++i) starts[Key(edges[i].x0, edges[i].y0)].push_back(i);
    std::vector<bool> used(edges.size(), false);
    std::vector<Contour> out;
    for (uint32_t first = 0; first < edges.size(); ++first) {
        if (used[first]) continue;
        Contour c;
        c.x = edges[first].x0;
        c.y = edges[first].y0;
        c.closed = true;
        uint32_t at = first;
        for (;;) {
            used[at] = true;
            const Segment& s = edges[at].seg;
            c.segs.push_back(s);
            if (s.x == c.x && s.y == c.y) break;
            auto it = starts.find(Key(s.x, s.y));
            if (it == starts.end()) break;
            auto& list = it->second;
            while (!list.empty() && used[list.back()]) list.pop_back();
            if (list.empty()) break;
            at = list.back();
            list.pop_back();
        }
        out.push_back(std::move(c));
    }
    return out;
}

// The control point stays put and the end becomes the original start; the caller supplies the
// original end as the new start.
Segment Reversed(const Edge& e) {
    Segment s;
    s.curve = e.seg.curve;
    s.cx = e.seg.cx;
    s.cy = e.seg.cy;
    s.x = e.x0;
    s.y = e.y0;
    return s;
}

// Collects the edges of one style group while the records are read, then closes them per fill.
class LayerBuilder {
public:
    explicit LayerBuilder(ShapeLayer* layer) : layer_(layer) {}

    // The fill1 side takes the edge as drawn and the fill0 side takes it reversed, so every edge
    // of one fill winds the same way. A line edge extends the last contour only while the run is
    // unbroken, the style is unchanged and the edge starts where the last one ended.
    void edge(int32_t x0, int32_t y0, const Segment& s, uint32_t fill0, uint32_t fill1, uint32_t line) {
        if (fill0 == fill1) fill0 = fill1 = 0;  // the same fill on both sides draws nothing
        if (fill1) fillEdges_[fill1].push_back({x0, y0, s});
        if (fill0) {
            Edge back{s.x, s.y, Reversed({x0, y0, s})};
            fillEdges_[fill0].push_back(back);
        }
        if (line) {
            auto& paths = lineContours_[line];
            if (paths.empty() || !lineOpen_ || lastLine_ != line || paths.back().segs.empty() ||
                paths.back().segs.back().x != x0 || paths.back().segs.back().y != y0) {
                paths.push_back({x0, y0, {}, false});
                lineOrder_.push_back(line);
            }
            paths.back().segs.push_back(s);
            lineOpen_ = true;
            lastLine_ = line;
        }
    }
    void breakLine() { lineOpen_ = false; }

    // Style numbers are 1-based, hence `style - 1`. Fill paths come out in ascending style order
    // because `fillEdges_` is an ordered map.
    void finish() {
        for (auto& [style, edges] : fillEdges_) {
            StyledPath p;
            p.style = style - 1;
            p.contours = JoinEdges(edges);
            layer_->fillPaths.push_back(std::move(p));
        }
        // Lines in the order they were drawn, one path per run of one style.
        std::map<uint32_t, size_t> next;
        // `lineOrder_` gains one entry per contour pushed, so the i-th mention of a style is that
        // style's i-th contour; neighbouring runs of one style merge into one path.
        for (uint32_t style : lineOrder_) {
            size_t i = next[style]++;
            auto& src = lineContours_[style];
            if (!layer_->linePaths.empty() && layer_->linePaths.back().style == style - 1) {
                layer_->linePaths.back().contours.push_back(std::move(src[i]));
            } else {
                StyledPath p;
                p.style = style - 1;
                p.contours.push_back(std::move(src[i]));
                layer_->linePaths.push_back(std::move(p));
            }
        }
    }

private:
    ShapeLayer* layer_;
    std::map<uint32_t, std::vector<Edge>> fillEdges_;
    std::map<uint32_t, std::vector<Contour>> lineContours_;
    std::vector<uint32_t> lineOrder_;
    bool lineOpen_ = false;
    uint32_t lastLine_ = 0;
};

// Half the int32 range keeps the difference of any two clamped coordinates within int32.
int32_t Clamp32(int64_t v) { return static_cast<int32_t>(std::clamp<int64_t>(v, INT32_MIN / 2, INT32_MAX / 2)); }

bool ReadRecords(SwfReader& r, int version, Shape* shape, bool glyph) {
    shape->layers.emplace_back();
    // A glyph gets one default fill so that fill index 1 passes `validFill`.
    if (glyph) {
        FillStyle text;
        shape->layers.back().fills.push_back(text);
    } else if (!ReadStyles(r, version, &shape->layers.back())) {
        return false;
    }
    auto builder = std::make_unique<LayerBuilder>(&shape->layers.back());
    unsigned fillBits = r.ub(4), lineBits = r.ub(4);
    uint32_t fill0 = 0, fill1 = 0, line = 0;
    int64_t x = 0, y = 0;
    // Index 0 means none and indices are 1-based, so an index equal to the size is still valid;
    // anything larger becomes 0.
    auto validFill = [&](uint32_t i) { return i <= shape->layers.back().fills.size() ? i : 0u; };
    auto validLine = [&](uint32_t i) { return i <= shape->layers.back().lines.size() ? i : 0u; };
    bool ended = false;
    while (r.ok()) {
        if (r.ub(1) == 0) {
            // Flag bits: 1 moves the point, 2, 4 and 8 set fill0, fill1 and line, 16 brings new
            // style arrays; all five clear marks the end.
            unsigned flags = r.ub(5);
            if (flags == 0) {
                // The end only counts when its bits were actually read.
                ended = r.ok();
                break;
            }
            if (flags & 1) {
                unsigned n = r.ub(5);
                x = r.sb(n);
                y = r.sb(n);
                builder->breakLine();
            }
            uint32_t f0 = fill0, f1 = fill1, l = line;
            if (flags & 2) f0 = r.ub(fillBits);
            if (flags & 4) f1 = r.ub(fillBits);
            if (flags & 8) l = r.ub(lineBits);
            // In version 1 and in glyphs, bit 16 is read but ignored.
            if ((flags & 16) && version >= 2 && !glyph) {
                builder->finish();
                shape->layers.emplace_back();
                builder = std::make_unique<LayerBuilder>(&shape->layers.back());
                if (!ReadStyles(r, version, &shape->layers.back())) break;
                fillBits = r.ub(4);
                lineBits = r.ub(4);
                // Indices not given in this record are cleared because they point into the
                // replaced arrays.
                if (!(flags & 2)) f0 = 0;
                if (!(flags & 4)) f1 = 0;
                if (!(flags & 8)) l = 0;
            }
            fill0 = validFill(f0);
            fill1 = validFill(f1);
            if (l != line) builder->breakLine();
            line = validLine(l);
            continue;
        }
        Segment s;
        bool straight = r.ub(1) != 0;
        // The 4-bit field stores the width minus 2: a value of 3 gives 5-bit deltas.
        unsigned n = r.ub(4) + 2;
        if (straight) {
            int64_t dx = 0, dy = 0;
            // With the general flag clear, the next bit picks a vertical edge (dy only) or a
            // horizontal one (dx only).
            if (r.ub(1)) {
                dx = r.sb(n);
                dy = r.sb(n);
            } else if (r.ub(1)) {
                dy = r.sb(n);
            } else {
                dx = r.sb(n);
            }
            s.x = Clamp32(x + dx);
            s.y = Clamp32(y + dy);
        } else {
            // The control point is relative to the current point and the anchor is relative to the
            // control point.
            int64_t cx = x + r.sb(n), cy = y + r.sb(n);
            int64_t ax = cx + r.sb(n), ay = cy + r.sb(n);
            s.curve = true;
            s.cx = Clamp32(cx);
            s.cy = Clamp32(cy);
            s.x = Clamp32(ax);
            s.y = Clamp32(ay);
        }
        // A short read stops here, so a half-read edge is never added.
        if (!r.ok()) break;
        builder->edge(Clamp32(x), Clamp32(y), s, fill0, fill1, line);
        x = s.x;
        y = s.y;
    }
    // The builder is finished even after a failure, so the edges read so far are kept.
    builder->finish();
    r.align();
    return ended;
}

}  // namespace

bool ReadShapeBody(SwfReader& r, int version, Shape* shape) {
    if (version >= 4) {
        // The edge bounds are read only to move past them; flag bit 4 selects the non-zero fill
        // rule.
        ReadRect(r);  // edge bounds
        uint8_t flags = r.u8();
        shape->nonZero = (flags & 4) != 0;
    }
    return ReadRecords(r, version, shape, false);
}

bool ReadGlyph(SwfReader& r, Shape* shape) {
    shape->glyph = true;
    // Version 1 keeps the style-change bit and any style reading out of a glyph's records.
    return ReadRecords(r, 1, shape, true);
}

}  // namespace movie

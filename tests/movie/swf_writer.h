#pragma once
// Writes small movies for tests: the header, a few tags, bit fields as the format packs them.
#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include <zlib.h>

namespace swftest {

class Bits {
public:
    void ub(uint32_t v, unsigned n) {
        for (unsigned i = n; i-- > 0;) {
            cur_ = static_cast<uint8_t>((cur_ << 1) | ((v >> i) & 1));
            if (++count_ == 8) flush();
        }
    }
    void sb(int32_t v, unsigned n) { ub(static_cast<uint32_t>(v), n); }
    void align() {
        if (count_) {
            cur_ = static_cast<uint8_t>(cur_ << (8 - count_));
            flush();
        }
    }
    void u8(uint8_t v) {
        align();
        out.push_back(v);
    }
    void u16(uint16_t v) {
        u8(static_cast<uint8_t>(v));
        u8(static_cast<uint8_t>(v >> 8));
    }
    void u32(uint32_t v) {
        u16(static_cast<uint16_t>(v));
        u16(static_cast<uint16_t>(v >> 16));
    }
    void bytes(const std::vector<uint8_t>& b) {
        align();
        out.insert(out.end(), b.begin(), b.end());
    }
    std::vector<uint8_t> out;

private:
    void flush() {
        out.push_back(cur_);
        cur_ = 0;
        count_ = 0;
    }
    uint8_t cur_ = 0;
    unsigned count_ = 0;
};

inline void Rect(Bits& b, int32_t x0, int32_t x1, int32_t y0, int32_t y1) {
    b.ub(20, 5);
    b.sb(x0, 20);
    b.sb(x1, 20);
    b.sb(y0, 20);
    b.sb(y1, 20);
    b.align();
}

// A matrix that only moves (twips).
inline void Translate(Bits& b, int32_t x, int32_t y) {
    b.ub(0, 1);
    b.ub(0, 1);
    b.ub(20, 5);
    b.sb(x, 20);
    b.sb(y, 20);
    b.align();
}

// A matrix that scales by sx, sy (16.16 fixed) and moves (twips).
inline void ScaleMatrix(Bits& b, int32_t sx, int32_t sy, int32_t x, int32_t y) {
    b.ub(1, 1);
    b.ub(24, 5);
    b.sb(sx, 24);
    b.sb(sy, 24);
    b.ub(0, 1);  // no rotation
    b.ub(20, 5);
    b.sb(x, 20);
    b.sb(y, 20);
    b.align();
}

inline std::vector<uint8_t> Tag(uint16_t code, const std::vector<uint8_t>& body) {
    Bits b;
    b.u16(static_cast<uint16_t>((code << 6) | 0x3F));
    b.u32(static_cast<uint32_t>(body.size()));
    b.bytes(body);
    return b.out;
}

inline std::vector<uint8_t> Background(uint8_t r, uint8_t g, uint8_t bl) { return Tag(9, {r, g, bl}); }
inline std::vector<uint8_t> ShowFrame() { return Tag(1, {}); }
inline std::vector<uint8_t> End() { return {0, 0}; }

// A horizontal or vertical straight edge of d twips (up to 16 bits).
inline void AxisEdge(Bits& b, bool vertical, int32_t d) {
    b.ub(1, 1);  // edge
    b.ub(1, 1);  // straight
    b.ub(16 - 2, 4);
    b.ub(0, 1);  // not general
    b.ub(vertical ? 1 : 0, 1);
    b.sb(d, 16);
}

// A style change: move to the origin with fill1 = 1 (one fill bit and no line bits).
inline void MoveToOriginWithFill1(Bits& b) {
    b.ub(0, 1);
    b.ub(0x05, 5);
    b.ub(1, 5);
    b.sb(0, 1);
    b.sb(0, 1);
    b.ub(1, 1);
}

// After the fill styles: no line styles, one fill bit, and a move to the origin with fill1 = 1.
inline void NoLinesFromOriginWithFill1(Bits& b) {
    b.u8(0);  // no line styles
    b.ub(1, 4);
    b.ub(0, 4);
    MoveToOriginWithFill1(b);
}

// The shape records of a w x h twips rectangle at the origin filled with fill style 1 (one fill
// bit and no line bits already written).
inline void RectRecords(Bits& b, int32_t w, int32_t h) {
    MoveToOriginWithFill1(b);
    AxisEdge(b, false, w);
    AxisEdge(b, true, h);
    AxisEdge(b, false, -w);
    AxisEdge(b, true, -h);
    b.ub(0, 6);  // end
    b.align();
}

// DefineShape: a solid rectangle w x h twips at the origin.
inline std::vector<uint8_t> RectShape(uint16_t id, int32_t w, int32_t h, uint8_t r, uint8_t g, uint8_t bl) {
    Bits b;
    b.u16(id);
    Rect(b, 0, w, 0, h);
    b.u8(1);  // one fill style
    b.u8(0);
    b.u8(r);
    b.u8(g);
    b.u8(bl);
    b.u8(0);  // no line styles
    b.ub(1, 4);
    b.ub(0, 4);
    RectRecords(b, w, h);
    return Tag(2, b.out);
}

// DefineShape3: a rectangle w x h twips at the origin filled with bitmap `bitmapId`, one bitmap
// pixel to one stage pixel, clipped and not smoothed.
inline std::vector<uint8_t> BitmapRectShape(uint16_t id, uint16_t bitmapId, int32_t w, int32_t h) {
    Bits b;
    b.u16(id);
    Rect(b, 0, w, 0, h);
    b.u8(1);     // one fill style
    b.u8(0x43);  // clipped bitmap, not smoothed
    b.u16(bitmapId);
    b.ub(1, 1);  // scale 20 twips a pixel, 16.16
    b.ub(24, 5);
    b.sb(20 << 16, 24);
    b.sb(20 << 16, 24);
    b.ub(0, 1);  // no rotation
    b.ub(0, 5);  // no translation
    b.align();
    b.u8(0);  // no line styles
    b.ub(1, 4);
    b.ub(0, 4);
    RectRecords(b, w, h);
    return Tag(32, b.out);
}

// PlaceObject2: new character (when id != 0) or a move, with a translation.
inline std::vector<uint8_t> Place(uint16_t depth, uint16_t id, int32_t x, int32_t y) {
    Bits b;
    b.u8(static_cast<uint8_t>(0x04 | (id ? 0x02 : 0x01)));
    b.u16(depth);
    if (id) b.u16(id);
    Translate(b, x, y);
    return Tag(26, b.out);
}
// PlaceObject2: new character scaled by sx, sy (16.16 fixed) and moved.
inline std::vector<uint8_t> PlaceScaled(uint16_t depth, uint16_t id, int32_t sx, int32_t sy, int32_t x, int32_t y) {
    Bits b;
    b.u8(0x06);
    b.u16(depth);
    b.u16(id);
    ScaleMatrix(b, sx, sy, x, y);
    return Tag(26, b.out);
}

// DefineShape4: a black vertical line `h` twips long from the origin, `width` twips wide, round
// ends, with the flags that keep its width from scaling horizontally or vertically.
inline std::vector<uint8_t> VerticalLine(uint16_t id, int32_t h, uint16_t width, bool noHScale, bool noVScale) {
    Bits b;
    b.u16(id);
    Rect(b, -width, width, -width, h + width);  // shape bounds
    Rect(b, 0, 0, 0, h);                        // edge bounds
    b.u8(noHScale || noVScale ? 0x02 : 0x01);
    b.u8(0);  // no fill styles
    b.u8(1);  // one line style
    b.u16(width);
    b.ub(0, 2);  // round start cap
    b.ub(0, 2);  // round join
    b.ub(0, 1);  // no fill
    b.ub(noHScale ? 1 : 0, 1);
    b.ub(noVScale ? 1 : 0, 1);
    b.ub(0, 1);  // no pixel hinting
    b.ub(0, 5);
    b.ub(0, 1);  // closed
    b.ub(0, 2);  // round end cap
    b.u8(0);
    b.u8(0);
    b.u8(0);
    b.u8(255);
    b.ub(0, 4);  // fill bits
    b.ub(1, 4);  // line bits
    b.ub(0, 1);  // style change: move to (0,0), line style 1
    b.ub(0x09, 5);
    b.ub(1, 5);
    b.sb(0, 1);
    b.sb(0, 1);
    b.ub(1, 1);
    b.ub(1, 1);  // edge
    b.ub(1, 1);  // straight
    b.ub(16 - 2, 4);
    b.ub(0, 1);  // not general
    b.ub(1, 1);  // vertical
    b.sb(h, 16);
    b.ub(0, 6);  // end
    b.align();
    return Tag(83, b.out);
}

struct GradientSpec {
    uint8_t type = 0x10;  // 0x10 linear, 0x12 radial, 0x13 focal radial
    uint8_t spread = 0;   // 0 pad, 1 reflect, 2 repeat
    uint8_t interpolation = 0;  // 0 as stored, 1 linear RGB
    struct Stop {
        uint8_t ratio, r, g, b, a;
    };
    std::vector<Stop> stops;
    int32_t sx = 1 << 16, sy = 1 << 16, tx = 0, ty = 0;  // the gradient square's matrix
    int16_t focal = 0;  // 8.8 fixed
};

// A gradient fill style as DefineShape4 writes it.
inline void GradientStyle(Bits& b, const GradientSpec& g) {
    b.u8(g.type);
    ScaleMatrix(b, g.sx, g.sy, g.tx, g.ty);
    b.u8(static_cast<uint8_t>((g.spread << 6) | (g.interpolation << 4) | g.stops.size()));
    for (const auto& s : g.stops) {
        b.u8(s.ratio);
        b.u8(s.r);
        b.u8(s.g);
        b.u8(s.b);
        b.u8(s.a);
    }
    if (g.type == 0x13) b.u16(static_cast<uint16_t>(g.focal));
}

// DefineShape4: a w x h twips rectangle at the origin filled with the gradient; or, when `asLine`,
// only a horizontal line `lineWidth` twips wide across its middle, the line filled with the gradient.
inline std::vector<uint8_t> GradientShape(uint16_t id, int32_t w, int32_t h, const GradientSpec& g, bool asLine = false,
                                          uint16_t lineWidth = 0) {
    Bits b;
    b.u16(id);
    Rect(b, 0, w, 0, h);
    Rect(b, 0, w, 0, h);
    b.u8(0);
    if (!asLine) {
        b.u8(1);
        GradientStyle(b, g);
        NoLinesFromOriginWithFill1(b);
        AxisEdge(b, false, w);
        AxisEdge(b, true, h);
        AxisEdge(b, false, -w);
        AxisEdge(b, true, -h);
    } else {
        b.u8(0);  // no fill styles
        b.u8(1);  // one line style, filled
        b.u16(lineWidth);
        b.ub(2, 2);  // square start cap
        b.ub(0, 2);  // round join
        b.ub(1, 1);  // has a fill
        b.ub(0, 1);
        b.ub(0, 1);
        b.ub(0, 1);
        b.ub(0, 5);
        b.ub(0, 1);
        b.ub(2, 2);  // square end cap
        GradientStyle(b, g);
        b.ub(0, 4);
        b.ub(1, 4);
        b.ub(0, 1);  // style change: move to (0, h/2), line style 1
        b.ub(0x09, 5);
        b.ub(20, 5);
        b.sb(0, 20);
        b.sb(h / 2, 20);
        b.ub(1, 1);
        AxisEdge(b, false, w);
    }
    b.ub(0, 6);  // end
    b.align();
    return Tag(83, b.out);
}

// DefineShape: one black fill along a zig-zag of `edges` edges, each a twip further right and
// running from the top (y 0) to `height` twips or back, closed along the top. Every edge spans the
// shape's height, so every row crosses all of them.
inline std::vector<uint8_t> ZigZagShape(uint16_t id, uint32_t edges, int32_t height) {
    Bits b;
    b.u16(id);
    Rect(b, 0, static_cast<int32_t>(edges), 0, height);
    b.u8(1);  // one fill style, black
    b.u8(0);
    b.u8(0);
    b.u8(0);
    b.u8(0);
    NoLinesFromOriginWithFill1(b);
    auto general = [&](int32_t dx, int32_t dy) {
        b.ub(1, 1);  // edge
        b.ub(1, 1);  // straight
        b.ub(17 - 2, 4);
        b.ub(1, 1);  // general
        b.sb(dx, 17);
        b.sb(dy, 17);
    };
    for (uint32_t i = 0; i < edges; ++i) general(1, i % 2 == 0 ? height : -height);
    if (edges % 2) general(0, -height);
    for (int32_t left = static_cast<int32_t>(edges); left > 0; left -= 60000) general(-std::min(left, 60000), 0);
    b.ub(0, 6);  // end
    b.align();
    return Tag(2, b.out);
}

inline std::vector<uint8_t> Remove(uint16_t depth) { return Tag(28, {static_cast<uint8_t>(depth), 0}); }
inline std::vector<uint8_t> StopAction() { return Tag(12, {0x07, 0x00}); }
// DoAction: GotoFrame(frame), counted from 0.
inline std::vector<uint8_t> GotoAction(uint16_t frame) {
    return Tag(12, {0x81, 0x02, 0x00, static_cast<uint8_t>(frame), static_cast<uint8_t>(frame >> 8), 0x00});
}

inline std::vector<uint8_t> Sprite(uint16_t id, uint16_t frames, const std::vector<std::vector<uint8_t>>& tags) {
    Bits b;
    b.u16(id);
    b.u16(frames);
    for (const auto& t : tags) b.bytes(t);
    b.bytes(End());
    return Tag(39, b.out);
}

// A whole movie: stage w x h pixels, 12 frames a second.
inline std::vector<uint8_t> Movie(int w, int h, uint16_t frames, const std::vector<std::vector<uint8_t>>& tags,
                                  bool compressed = false, int level = 9) {
    Bits body;
    Rect(body, 0, w * 20, 0, h * 20);
    body.u16(12 << 8);
    body.u16(frames);
    for (const auto& t : tags) body.bytes(t);
    body.bytes(End());
    Bits file;
    file.u8(compressed ? 'C' : 'F');
    file.u8('W');
    file.u8('S');
    file.u8(10);
    file.u32(static_cast<uint32_t>(body.out.size() + 8));
    if (!compressed) {
        file.bytes(body.out);
        return file.out;
    }
    uLongf size = compressBound(static_cast<uLong>(body.out.size()));
    std::vector<uint8_t> packed(size);
    compress2(packed.data(), &size, body.out.data(), static_cast<uLong>(body.out.size()), level);
    packed.resize(size);
    file.bytes(packed);
    return file.out;
}

}  // namespace swftest

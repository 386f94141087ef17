/*
 * Turns the bytes of an FWS or CWS movie into a Movie. ParseMovie checks the header and inflates a
 * compressed body. It then runs TimelineCost over the tags, so a movie whose frames and placements
 * would pass maxTimelineBytes is refused before anything is built. A Parser then walks the tags
 * once: timeline tags fill the root or a sprite's Timeline, and top-level definition tags become
 * Characters stored by id. One TimelineBudget is shared by the root, every sprite and every action
 * list; once it is spent, reading stops and ParseMovie returns null.
 */
#include "movie/SwfParser.h"

#include <algorithm>
#include <cstring>

#include <zlib.h>

#include "movie/BuiltShapes.h"
#include "movie/EditText.h"
#include "movie/JpegTables.h"
#include "movie/SwfReader.h"
#include "movie/SwfShape.h"

namespace movie {

// Composes two affine matrices so the result applies `i` first and then `o`. With `o` a shift by
// (10, 0) and `i` a scale by 2 with tx = 5, the result has a = 2 and tx = 1*5 + 10 = 15.
Matrix Multiply(const Matrix& o, const Matrix& i) {
    Matrix m;
    m.a = o.a * i.a + o.c * i.b;
    m.b = o.b * i.a + o.d * i.b;
    m.c = o.a * i.c + o.c * i.d;
    m.d = o.b * i.c + o.d * i.d;
    m.tx = o.a * i.tx + o.c * i.ty + o.tx;
    m.ty = o.b * i.tx + o.d * i.ty + o.ty;
    return m;
}

// Inverts through the 2x2 determinant. It returns false and leaves `out` untouched when the
// determinant is zero or NaN (det != det holds only for NaN), so a collapsed matrix never yields
// infinities.
bool Invert(const Matrix& m, Matrix* out) {
    double det = m.a * m.d - m.b * m.c;
    if (det == 0 || det != det) return false;
    out->a = m.d / det;
    out->b = -m.b / det;
    out->c = -m.c / det;
    out->d = m.a / det;
    out->tx = -(out->a * m.tx + out->c * m.ty);
    out->ty = -(out->b * m.tx + out->d * m.ty);
    return true;
}

// Chains colour transforms so the result equals applying `i` then `o`: multipliers multiply, and
// i's adders are scaled by o's multiplier before o's adders are added. If `i` adds 10 to red and
// `o` doubles red then adds 5, the result has mr = 2 and ar = 2*10 + 5 = 25.
ColorTransform Concat(const ColorTransform& o, const ColorTransform& i) {
    ColorTransform c;
    c.mr = o.mr * i.mr;
    c.mg = o.mg * i.mg;
    c.mb = o.mb * i.mb;
    c.ma = o.ma * i.ma;
    c.ar = o.mr * i.ar + o.ar;
    c.ag = o.mg * i.ag + o.ag;
    c.ab = o.mb * i.ab + o.ab;
    c.aa = o.ma * i.aa + o.aa;
    return c;
}

namespace {

// Clamps to 0..255 before the cast, so an out-of-range result saturates instead of wrapping. The
// cast then truncates: 100*1.5 + 0.7 = 150.7 gives 150.
uint8_t Channel(double v, double mult, double add) {
    double r = v * mult + add;
    return static_cast<uint8_t>(std::clamp(r, 0.0, 255.0));
}

}  // namespace

Rgba Apply(const ColorTransform& cx, Rgba c) {
    return {Channel(c.r, cx.mr, cx.ar), Channel(c.g, cx.mg, cx.ag), Channel(c.b, cx.mb, cx.ab),
            Channel(c.a, cx.ma, cx.aa)};
}

// Decodes in chunks of at most 64 KiB of output, growing `out` only by the room a chunk may fill
// and trimming it back to what inflate wrote. Input goes in slices of at most 1 GiB because zlib's
// counters are uInt.
bool Inflate(const uint8_t* data, size_t size, size_t maxOut, std::vector<uint8_t>* out) {
    z_stream z{};
    if (inflateInit(&z) != Z_OK) return false;
    size_t given = 0;
    const size_t chunk = 1u << 16;
    int rc = Z_OK;
    while (rc == Z_OK) {
        size_t room = std::min(chunk, maxOut - out->size());
        // No room is left, so the limit has been reached; the return line accepts this as success
        // when the size equals maxOut.
        if (room == 0) break;
        size_t at = out->size();
        out->resize(at + room);
        size_t feed = std::min<size_t>(size - given, 1u << 30);
        z.next_in = const_cast<Bytef*>(data + given);
        z.avail_in = static_cast<uInt>(feed);
        z.next_out = out->data() + at;
        z.avail_out = static_cast<uInt>(room);
        rc = inflate(&z, Z_NO_FLUSH);
        // Counts only the input inflate consumed, so the next pass feeds again whatever it left
        // unread.
        given += feed - z.avail_in;
        out->resize(at + room - z.avail_out);
        if (rc == Z_BUF_ERROR && z.avail_in == 0) break;  // input ran out
    }
    inflateEnd(&z);
    // Success means the stream ended cleanly, or it was cut at exactly maxOut. A broken stream, or
    // one that ran out of input early, returns false and keeps its partial output.
    return rc == Z_STREAM_END || (rc == Z_OK && out->size() == maxOut);
}

// Inflates the separately stored alpha bytes, one per pixel, capped at `pixels`. Inflate's result
// is ignored, so a stream that breaks only after supplying every pixel still counts; a short plane
// gives false.
bool InflateAlphaPlane(const Bitmap& bitmap, size_t pixels, std::vector<uint8_t>* alpha) {
    alpha->clear();
    if (bitmap.alphaZlib.empty()) return false;
    Inflate(bitmap.alphaZlib.data(), bitmap.alphaZlib.size(), pixels, alpha);
    return alpha->size() == pixels;
}

namespace {

// Tag codes this parser recognises; every other code is skipped by its length.
constexpr uint16_t kEnd = 0, kShowFrame = 1, kDefineShape = 2, kPlaceObject = 4, kRemoveObject = 5,
                   kDefineBits = 6, kJpegTables = 8, kSetBackgroundColor = 9, kDefineFont = 10, kDefineText = 11, kDoAction = 12,
                   kDefineBitsLossless = 20, kDefineBitsJpeg2 = 21, kDefineShape2 = 22, kPlaceObject2 = 26,
                   kRemoveObject2 = 28, kDefineShape3 = 32, kDefineText2 = 33, kDefineBitsJpeg3 = 35,
                   kDefineBitsLossless2 = 36, kDefineSprite = 39, kDefineFont2 = 48, kPlaceObject3 = 70,
                   kDefineFont3 = 75, kDefineShape4 = 83, kDefineEditText = 37;

// Reads a bit-packed colour transform: two presence flags, a 4-bit field width n, then n-bit
// signed multipliers and adders. Multipliers are 8.8 fixed point, so 256 is 1.0 and 128 is 0.5.
// The alpha pair is present only in the with-alpha form. Aligning on both sides puts the record on
// byte boundaries for the byte reads around it.
ColorTransform ReadCxform(SwfReader& r, bool withAlpha) {
    ColorTransform c;
    r.align();
    bool hasAdd = r.ub(1), hasMult = r.ub(1);
    unsigned n = r.ub(4);
    if (hasMult) {
        c.mr = r.sb(n) / 256.0;
        c.mg = r.sb(n) / 256.0;
        c.mb = r.sb(n) / 256.0;
        if (withAlpha) c.ma = r.sb(n) / 256.0;
    }
    if (hasAdd) {
        c.ar = r.sb(n);
        c.ag = r.sb(n);
        c.ab = r.sb(n);
        if (withAlpha) c.aa = r.sb(n);
    }
    r.align();
    return c;
}

// Reads PlaceObject2, or PlaceObject3 with a second flag byte. The first flag byte says which
// optional fields follow, in a fixed order. Names that are not kept are still read so the reader
// lands on the next field.
PlaceCommand ReadPlaceObject2(SwfReader& r, bool v3) {
    PlaceCommand p;
    uint8_t flags = r.u8();
    uint8_t flags2 = v3 ? r.u8() : 0;
    p.depth = r.u16();
    p.move = flags & 0x01;
    p.hasCharacter = flags & 0x02;
    // A class name only when its own flag says so: the has-image flag alone (a bitmap placed by
    // itself) comes with none, whatever the format's description suggests.
    if (v3 && (flags2 & 0x08)) r.str();
    if (p.hasCharacter) p.character = r.u16();
    // Each optional field is read only when its flag is set, and the flag is stored with the value
    // in the command.
    if ((p.hasMatrix = flags & 0x04)) p.matrix = ReadMatrix(r);
    if ((p.hasColor = flags & 0x08)) p.color = ReadCxform(r, true);
    if ((p.hasRatio = flags & 0x10)) p.ratio = r.u16();
    if (flags & 0x20) r.str();  // instance name
    if ((p.hasClipDepth = flags & 0x40)) p.clipDepth = r.u16();
    return p;  // filters, blend modes and clip actions are not drawn
}

// The memory the timelines may still take; once spent, the movie is refused.
struct TimelineBudget {
    // Bytes still allowed; the Parser constructor sets it from maxTimelineBytes.
    size_t left = 0;
    // Sticky: after one refused request every later take fails, and the readers stop on it.
    bool spent = false;
    // With left = 100, take(60) succeeds and leaves 40; take(60) then fails, and so does take(1)
    // after it.
    bool take(size_t bytes) {
        if (spent || bytes > left) return !(spent = true);
        left -= bytes;
        return true;
    }
};

// Reads an action list up to its zero byte and keeps only the frame-control actions. Codes of 0x80
// and above carry a 16-bit length; lower codes carry none. Each kept action takes sizeof(Action)
// from the shared budget.
void ReadActions(SwfReader& r, Frame* frame, TimelineBudget& budget) {
    // Appends only when the budget grants room; a refused action is dropped, and the loop then
    // ends on `spent`.
    auto keep = [&](FrameAction kind, uint16_t target) {
        if (budget.take(sizeof(Action))) frame->actions.push_back({kind, target});
    };
    while (r.ok() && !budget.spent) {
        uint8_t code = r.u8();
        if (code == 0) break;
        uint16_t len = code >= 0x80 ? r.u16() : 0;
        switch (code) {
            case 0x06:
                keep(FrameAction::Play, 0);
                break;
            case 0x07:
                keep(FrameAction::Stop, 0);
                break;
            case 0x04:
                keep(FrameAction::NextFrame, 0);
                break;
            case 0x05:
                keep(FrameAction::PreviousFrame, 0);
                break;
            case 0x81:
                if (len >= 2) {
                    // The sub-reader is bounded by the record length and the bytes left, so a
                    // short record cannot read beyond its payload.
                    SwfReader a(r.here(), std::min<size_t>(len, r.left()));
                    keep(FrameAction::GotoFrame, a.u16());
                }
                break;
            default:
                break;  // every other action is skipped
        }
        // Skipping here, after the switch, also passes over the GotoFrame payload, because the
        // sub-reader above did not advance `r`.
        r.skip(len);
    }
}

// What the frames and placements of the tags in `r` will take, counted from their headers alone
// (sprites at the top level included), up to just past `budget`: a movie far beyond it is refused
// before anything is built. Actions are counted while they are read.
size_t TimelineCost(SwfReader r, bool top, size_t budget) {
    // Stops once the sum passes `budget`, so the result only has to exceed the budget, not be
    // exact.
    size_t cost = 0;
    while (r.left() >= 2 && cost <= budget) {
        uint16_t head = r.u16();
        uint16_t code = head >> 6;
        size_t len = head & 0x3F;
        if (len == 0x3F) len = r.u32();
        if (!r.ok()) break;
        // Clamped so skip never runs past the data.
        len = std::min(len, r.left());
        if (code == kEnd) break;
        // One Frame per ShowFrame and one PlaceCommand per place or remove tag: the same sizes
        // tags() takes from the budget for those tags.
        if (code == kShowFrame) cost += sizeof(Frame);
        if (code == kPlaceObject || code == kPlaceObject2 || code == kPlaceObject3 || code == kRemoveObject ||
            code == kRemoveObject2)
            cost += sizeof(PlaceCommand);
        // Descends into a sprite body past its id and frame count, and only from the top level, as
        // tags() reads definitions only there.
        if (code == kDefineSprite && top && len > 4) cost += TimelineCost(SwfReader(r.here() + 4, len - 4), false, budget);
        r.skip(len);
    }
    return cost;
}

// Holds one parse's state: the target movie, the limits, the shared budget, the first JPEG tables
// and the font names. tags() reads the root and, through definition(), each sprite. The other
// private methods each decode one kind of definition into a Character stored by id.
class Parser {
public:
    Parser(Movie* movie, const ParseLimits& limits, DeviceFonts* deviceFonts)
        : m_(movie), limits_(limits), deviceFonts_(deviceFonts) {
        budget_.left = limits.maxTimelineBytes;
    }

    bool overBudget() const { return budget_.spent; }

    // Reads tags into `timeline` until End or the end of the data. Definitions only at the top.
    void tags(SwfReader& r, Timeline* timeline, bool top) {
        // The frame being collected: commands and actions gather here until a ShowFrame moves it
        // into the timeline.
        Frame pending;
        bool sawEnd = false;
        while (r.left() >= 2 && !budget_.spent) {
            uint16_t head = r.u16();
            uint16_t code = head >> 6;
            size_t len = head & 0x3F;
            if (len == 0x3F) len = r.u32();
            if (!r.ok()) break;
            if (len > r.left()) {
                // The tag claims more than the file holds: read what there is, then stop.
                m_->truncated = true;
                len = r.left();
            }
            // A reader confined to this tag, so a misread inside the tag cannot shift the outer
            // stream; `r` moves past the tag before it is decoded.
            SwfReader t(r.here(), len);
            r.skip(len);
            if (code == kEnd) {
                sawEnd = true;
                break;
            }
            switch (code) {
                case kShowFrame:
                    // A refused frame is not pushed, and `spent` now ends the loop.
                    if (!budget_.take(sizeof(Frame))) break;
                    timeline->frames.push_back(std::move(pending));
                    pending = {};
                    break;
                case kPlaceObject: {
                    PlaceCommand p;
                    // PlaceObject has no flags: character, depth and matrix are always present,
                    // and a colour transform without alpha follows only if bytes remain.
                    p.character = t.u16();
                    p.depth = t.u16();
                    p.hasCharacter = true;
                    p.hasMatrix = true;
                    p.matrix = ReadMatrix(t);
                    if (t.left() > 0) {
                        p.hasColor = true;
                        p.color = ReadCxform(t, false);
                    }
                    // Kept only when the tag read cleanly and the budget grants room for it.
                    if (t.ok() && budget_.take(sizeof(PlaceCommand))) pending.commands.push_back(p);
                    break;
                }
                case kPlaceObject2:
                case kPlaceObject3: {
                    PlaceCommand p = ReadPlaceObject2(t, code == kPlaceObject3);
                    if (t.ok() && budget_.take(sizeof(PlaceCommand))) pending.commands.push_back(p);
                    break;
                }
                case kRemoveObject:
                case kRemoveObject2: {
                    PlaceCommand p;
                    p.kind = PlaceCommand::Kind::Remove;
                    // RemoveObject puts a character id before the depth; it is read and dropped,
                    // leaving the same command as RemoveObject2.
                    if (code == kRemoveObject) t.u16();
                    p.depth = t.u16();
                    if (t.ok() && budget_.take(sizeof(PlaceCommand))) pending.commands.push_back(p);
                    break;
                }
                case kDoAction:
                    ReadActions(t, &pending, budget_);
                    break;
                default:
                    // Inside a sprite, definition tags are ignored.
                    if (top) definition(code, t);
                    break;
            }
        }
        // Data that ends without an End tag marks the movie truncated.
        if (!sawEnd) m_->truncated = true;
        // Keeps a non-empty trailing frame; an empty timeline gets one frame here, so every
        // timeline read has at least one frame.
        if (!pending.commands.empty() || !pending.actions.empty() || timeline->frames.empty())
            timeline->frames.push_back(std::move(pending));
    }

private:
    // A later definition with the same id replaces the earlier one.
    void add(uint16_t id, Character c) { m_->characters[id] = std::move(c); }

    // A bitmap can be placed by itself: it then draws as a rectangle of its pixels.
    void addBitmap(uint16_t id, std::shared_ptr<Bitmap> bmp) {
        Character c;
        c.kind = Character::Kind::Bitmap;
        // A bitmap with no size gets no shape to draw when it is placed by itself.
        if (bmp->width > 0 && bmp->height > 0) c.shape = BitmapShape(id, bmp->width, bmp->height);
        c.bitmap = std::move(bmp);
        add(id, std::move(c));
    }

    void definition(uint16_t code, SwfReader& t) {
        switch (code) {
            case kSetBackgroundColor: {
                // A movie that sets its background more than once keeps the first.
                Rgba c = ReadRgb(t);
                if (t.ok() && !backgroundSet_) m_->background = c;
                // Only a successful read counts as set, so after a broken first tag a later one
                // can still set the colour.
                backgroundSet_ = backgroundSet_ || t.ok();
                break;
            }
            case kDefineShape:
            case kDefineShape2:
            case kDefineShape3:
            case kDefineShape4: {
                // The four shape tags become versions 1 to 4, which are passed on to
                // ReadShapeBody.
                int version = code == kDefineShape ? 1 : code == kDefineShape2 ? 2 : code == kDefineShape3 ? 3 : 4;
                uint16_t id = t.u16();
                auto shape = std::make_shared<Shape>();
                shape->bounds = ReadRect(t);
                // A shape whose id or bounds could not be read is dropped.
                if (!t.ok()) break;
                ReadShapeBody(t, version, shape.get());  // a shape cut short keeps its finished edges
                Character c;
                c.kind = Character::Kind::Shape;
                c.shape = std::move(shape);
                add(id, std::move(c));
                break;
            }
            case kDefineSprite: {
                uint16_t id = t.u16();
                t.u16();  // frame count: the ShowFrame tags decide
                if (!t.ok()) break;
                auto sprite = std::make_shared<Timeline>();
                // Read with top = false over the rest of the tag, so the sprite's own definitions
                // are ignored and its End ends only the sprite.
                SwfReader body(t.here(), t.left());
                tags(body, sprite.get(), false);
                Character c;
                c.kind = Character::Kind::Sprite;
                c.sprite = std::move(sprite);
                add(id, std::move(c));
                break;
            }
            case kDefineBitsLossless:
            case kDefineBitsLossless2:
                lossless(t, code == kDefineBitsLossless2);
                break;
            case kJpegTables:
                // One set of tables serves every DefineBits; the first is kept.
                if (!sawTables_) jpegTables_.assign(t.here(), t.here() + t.left());
                sawTables_ = true;
                break;
            case kDefineBits:
            case kDefineBitsJpeg2:
            case kDefineBitsJpeg3: {
                uint16_t id = t.u16();
                // JPEG3 stores the colour data's length, with the alpha plane after the colour
                // data. The other forms run colour data to the tag's end, which leaves the alpha
                // part empty.
                size_t alphaAt = code == kDefineBitsJpeg3 ? t.u32() : t.left();
                // The declared colour length must fit in the tag.
                if (!t.ok() || alphaAt > t.left()) break;
                auto bmp = std::make_shared<Bitmap>();
                if (code == kDefineBits || LooksLikeJpeg(t.here(), alphaAt)) {
                    JpegImage jpeg;
                    // Only DefineBits uses the shared tables, so the later forms pass zero table
                    // bytes.
                    size_t tables = code == kDefineBits ? jpegTables_.size() : 0;
                    if (!JoinJpeg(jpegTables_.data(), tables, t.here(), alphaAt, &jpeg)) break;
                    // Refuses images with no size or with more pixels than maxBitmapPixels; the
                    // product is taken in size_t.
                    if (jpeg.width <= 0 || jpeg.height <= 0 ||
                        static_cast<size_t>(jpeg.width) * static_cast<size_t>(jpeg.height) > limits_.maxBitmapPixels)
                        break;
                    bmp->width = jpeg.width;
                    bmp->height = jpeg.height;
                    bmp->encoded = std::move(jpeg.bytes);
                } else {
                    bmp->encoded.assign(t.here(), t.here() + alphaAt);  // PNG or GIF
                }
                // The alpha bytes stay zlib-compressed; InflateAlphaPlane can expand them later.
                bmp->alphaZlib.assign(t.here() + alphaAt, t.here() + t.left());
                addBitmap(id, std::move(bmp));
                break;
            }
            case kDefineFont:
                font1(t);
                break;
            case kDefineFont2:
            case kDefineFont3:
                font2(t, code == kDefineFont3);
                break;
            case kDefineText:
            case kDefineText2:
                text(t, code == kDefineText2);
                break;
            case kDefineEditText: {
                uint16_t id = t.u16();
                EditText field;
                if (!ReadEditText(t, &field)) break;
                Character c;
                c.kind = Character::Kind::Text;
                // Lays the field out at once, with the characters and font names collected up to
                // this tag.
                c.text = LayOutEditText(field, m_->characters, fontNames_, deviceFonts_, limits_.maxGlyphsPerField);
                add(id, std::move(c));
                break;
            }
            default:
                break;  // sounds, labels, metadata and the rest are skipped by their length
        }
    }

    // Decodes a lossless bitmap into straight-alpha ARGB words. Format 3 holds 8-bit indices into
    // a colour table, format 4 holds 15-bit colour in 16 bits (only without alpha), and format 5
    // holds 32-bit pixels. Any other format is dropped. A payload shorter than the table plus the
    // rows drops the bitmap.
    void lossless(SwfReader& t, bool alpha) {
        uint16_t id = t.u16();
        uint8_t format = t.u8();
        int w = t.u16(), h = t.u16();
        // The table size is stored minus one, so 255 means 256 entries.
        unsigned colors = format == 3 ? t.u8() + 1u : 0;
        // Zero sizes and oversized images are refused before any buffer is sized from them.
        if (!t.ok() || w == 0 || h == 0 || static_cast<size_t>(w) * h > limits_.maxBitmapPixels) return;
        size_t pixels = static_cast<size_t>(w) * h;
        size_t stride = 0, tableBytes = 0;
        if (format == 3) {
            // Index rows are padded to a multiple of 4 bytes: a width of 5 gives a stride of 8.
            stride = (static_cast<size_t>(w) + 3) & ~size_t{3};
            tableBytes = colors * (alpha ? 4 : 3);
        } else if (format == 4 && !alpha) {
            // Two bytes per pixel, also padded: a width of 3 gives 6 bytes, rounded up to 8.
            stride = (static_cast<size_t>(w) * 2 + 3) & ~size_t{3};
        } else if (format == 5) {
            stride = static_cast<size_t>(w) * 4;
        } else {
            return;
        }
        // A 5x2 indexed image with 16 colours and alpha needs 16*4 + 8*2 = 80 bytes.
        size_t want = tableBytes + stride * h;
        std::vector<uint8_t> raw;
        // Output is capped at `want`; only whether enough bytes arrived matters, not Inflate's
        // result.
        Inflate(t.here(), t.left(), want, &raw);
        if (raw.size() < want) return;
        auto bmp = std::make_shared<Bitmap>();
        bmp->width = w;
        bmp->height = h;
        bmp->argb.resize(pixels);
        auto argb = [](unsigned a, unsigned r, unsigned g, unsigned b) { return (a << 24) | (r << 16) | (g << 8) | b; };
        // Stored alpha is premultiplied: undo it for straight-alpha pixels.
        auto straight = [&](unsigned a, unsigned r, unsigned g, unsigned b) {
            if (!alpha) return argb(255, r, g, b);
            // Fully transparent gives 0, which also avoids dividing by zero.
            if (a == 0) return 0u;
            // Rounded division by alpha, capped at 255: premultiplied 64 at alpha 128 gives
            // (64*255 + 64)/128 = 128.
            auto un = [a](unsigned v) { return std::min(255u, (v * 255 + a / 2) / a); };
            return argb(a, un(r), un(g), un(b));
        };
        const uint8_t* table = raw.data();
        const uint8_t* rows = raw.data() + tableBytes;
        for (int y = 0; y < h; ++y) {
            const uint8_t* row = rows + stride * y;
            uint32_t* dst = bmp->argb.data() + static_cast<size_t>(y) * w;
            for (int x = 0; x < w; ++x) {
                if (format == 3) {
                    unsigned i = row[x];
                    // An index past the table gives transparent black.
                    if (i >= colors) {
                        dst[x] = 0;
                    } else if (alpha) {
                        // Table entries with alpha hold it last, while 32-bit pixels below hold it
                        // first.
                        const uint8_t* c = table + i * 4;
                        dst[x] = straight(c[3], c[0], c[1], c[2]);
                    } else {
                        const uint8_t* c = table + i * 3;
                        dst[x] = argb(255, c[0], c[1], c[2]);
                    }
                } else if (format == 4) {
                    // A big-endian 16-bit pixel with 5 bits per channel, scaled to 0..255: 31
                    // gives 255 and 16 gives 131.
                    unsigned v = (row[x * 2] << 8) | row[x * 2 + 1];
                    unsigned r5 = (v >> 10) & 31, g5 = (v >> 5) & 31, b5 = v & 31;
                    dst[x] = argb(255, r5 * 255 / 31, g5 * 255 / 31, b5 * 255 / 31);
                } else {
                    const uint8_t* c = row + x * 4;
                    // Without alpha the first byte is ignored and alpha is 255.
                    dst[x] = straight(alpha ? c[0] : 255, c[1], c[2], c[3]);
                }
            }
        }
        addBitmap(id, std::move(bmp));
    }

    // Each glyph runs from its offset to the next one, and the last glyph runs to `end`. An empty
    // or out-of-range span still pushes an empty Shape, so glyph indices stay aligned with the
    // offset table.
    void glyphs(SwfReader& t, const std::vector<uint32_t>& offsets, size_t end, Font* font) {
        // Offsets count from the start of the offset table, which `t` starts at.
        for (size_t i = 0; i < offsets.size(); ++i) {
            size_t from = offsets[i];
            size_t to = i + 1 < offsets.size() ? offsets[i + 1] : end;
            Shape glyph;
            if (from < to && to <= t.left()) {
                SwfReader g(t.here() + from, to - from);
                ReadGlyph(g, &glyph);
            }
            font->glyphs.push_back(std::move(glyph));
        }
    }

    void font1(SwfReader& t) {
        uint16_t id = t.u16();
        if (!t.ok()) return;
        SwfReader table(t.here(), t.left());
        uint16_t first = table.u16();
        // The first offset points just past the table, so half of it is the glyph count: an offset
        // of 6 means three glyphs.
        size_t count = first / 2;
        // Refuses a table that would not fit in the tag.
        if (!table.ok() || count * 2 > t.left()) return;
        std::vector<uint32_t> offsets{first};
        for (size_t i = 1; i < count; ++i) offsets.push_back(table.u16());
        auto font = std::make_shared<Font>();
        glyphs(t, offsets, t.left(), font.get());
        Character c;
        c.kind = Character::Kind::Font;
        c.font = std::move(font);
        add(id, std::move(c));
    }

    // Reads DefineFont2/3: the name and flags, then 16- or 32-bit glyph offsets and the code-table
    // offset, then the glyph shapes, one code per glyph, and optional layout with advances and
    // kerning. DefineFont3 uses a 20480-unit em square instead of 1024.
    void font2(SwfReader& t, bool v3) {
        uint16_t id = t.u16();
        uint8_t flags = t.u8();
        t.u8();  // language
        size_t nameLen = t.u8();
        // Reads the name from at most the bytes left, then skips by the declared length, so a
        // short tag fails the reads that follow.
        std::string name(reinterpret_cast<const char*>(t.here()), std::min(nameLen, t.left()));
        t.skip(nameLen);
        uint16_t count = t.u16();
        if (!t.ok()) return;
        bool wide = flags & 0x08;
        SwfReader table(t.here(), t.left());
        // Refuses an offset table that cannot fit in the tag.
        if (static_cast<size_t>(count) * (wide ? 4 : 2) > t.left()) return;
        std::vector<uint32_t> offsets;
        for (size_t i = 0; i < count; ++i) offsets.push_back(wide ? table.u32() : table.u16());
        uint32_t codeTable = wide ? table.u32() : table.u16();
        // Without a readable code-table offset, the glyphs run to the end of the tag and no codes
        // are read.
        if (!table.ok()) codeTable = static_cast<uint32_t>(t.left());
        auto font = std::make_shared<Font>();
        font->emUnits = v3 ? 20480 : 1024;
        while (!name.empty() && name.back() == '\0') name.pop_back();
        font->name = std::move(name);
        font->bold = flags & 0x01;
        font->italic = flags & 0x02;
        // The last glyph ends at the code table, or at the tag's end if that offset points beyond
        // it.
        glyphs(t, offsets, std::min<size_t>(codeTable, t.left()), font.get());
        if (codeTable < t.left()) {
            // The character of each glyph, then the layout when the font has one.
            SwfReader rest(t.here() + codeTable, t.left() - codeTable);
            bool wideCodes = flags & 0x04;
            for (size_t i = 0; i < count && rest.ok(); ++i) font->codes.push_back(wideCodes ? rest.u16() : rest.u8());
            // A cut-short code table is dropped whole, so the codes are either complete or absent.
            if (!rest.ok()) font->codes.clear();
            if (flags & 0x80) {
                font->ascent = rest.u16();
                font->descent = rest.u16();
                font->leading = rest.s16();
                for (size_t i = 0; i < count && rest.ok(); ++i) font->advances.push_back(rest.s16());
                font->hasLayout = rest.ok();
                // Advances are kept only when all of them, and the values read before them, were
                // read.
                if (!font->hasLayout) font->advances.clear();
                // Per-glyph bounds are read only to reach the kerning table.
                for (size_t i = 0; i < count && rest.ok(); ++i) ReadRect(rest);
                size_t pairs = rest.u16();
                for (size_t i = 0; i < pairs && rest.ok(); ++i) {
                    uint64_t left = wideCodes ? rest.u16() : rest.u8();
                    uint64_t right = wideCodes ? rest.u16() : rest.u8();
                    int16_t adjust = rest.s16();
                    // The key puts the left code in the high 32 bits and the right code in the low
                    // bits: pair (65, 86) gives 65<<32 | 86.
                    if (rest.ok()) font->kerning.emplace((left << 32) | right, adjust);
                }
            }
        }
        IndexGlyphs(font.get());
        fontNames_.Add(font);
        Character c;
        c.kind = Character::Kind::Font;
        c.font = std::move(font);
        add(id, std::move(c));
    }

    // Reads a static text: bounds (skipped), a matrix, the bit widths of indices and advances,
    // then records. Each record may change font, colour, x, y and height before a run of glyphs.
    // Each glyph copies the current style and the running x, and its advance then moves x.
    void text(SwfReader& t, bool rgba) {
        uint16_t id = t.u16();
        auto text = std::make_shared<Text>();
        ReadRect(t);
        text->matrix = ReadMatrix(t);
        unsigned glyphBits = t.u8(), advanceBits = t.u8();
        // Widths over 32 bits are refused before any bit read uses them.
        if (glyphBits > 32 || advanceBits > 32) return;
        TextGlyph style;
        int64_t x = 0;
        while (t.ok()) {
            uint8_t head = t.u8();
            if (head == 0 || !t.ok()) break;
            // Font id and height share one flag: the id comes first, and the height comes after
            // the colour and the offsets.
            if (head & 0x08) style.font = t.u16();
            if (head & 0x04) style.color = rgba ? ReadRgba(t) : ReadRgb(t);
            if (head & 0x01) x = t.s16();
            if (head & 0x02) style.y = t.s16();
            if (head & 0x08) style.height = t.u16();
            unsigned count = t.u8();
            for (unsigned i = 0; i < count && t.ok(); ++i) {
                TextGlyph g = style;
                g.index = t.ub(glyphBits);
                // x runs in 64 bits, and the stored value is clamped to half the int32 range.
                g.x = static_cast<int32_t>(std::clamp<int64_t>(x, INT32_MIN / 2, INT32_MAX / 2));
                x += t.sb(advanceBits);
                if (t.ok()) text->glyphs.push_back(g);
            }
            // The next record header starts on a byte boundary.
            t.align();
        }
        Character c;
        c.kind = Character::Kind::Text;
        c.text = std::move(text);
        add(id, std::move(c));
    }

    Movie* m_;
    const ParseLimits& limits_;
    DeviceFonts* deviceFonts_;
    FontNames fontNames_;
    std::vector<uint8_t> jpegTables_;
    // Set even by an empty tables tag, so later tables never replace the first.
    bool sawTables_ = false;
    TimelineBudget budget_;
    bool backgroundSet_ = false;
};

}  // namespace

// Returns null for a short or non-movie header, an unreadable header block, a timeline estimate
// over the limit, or a budget spent while parsing. Otherwise it returns the movie, marked
// truncated when the body was cut short or broken.
std::unique_ptr<Movie> ParseMovie(const uint8_t* data, size_t size, const ParseLimits& limits,
                                  DeviceFonts* deviceFonts) {
    if (!data || size < 8) return nullptr;
    bool compressed = data[0] == 'C';
    if ((data[0] != 'F' && !compressed) || data[1] != 'W' || data[2] != 'S') return nullptr;
    auto movie = std::make_unique<Movie>();
    movie->version = data[3];
    movie->compressed = compressed;
    // The declared total length is little-endian and includes the 8-byte header; the top byte is
    // widened first so the shift does not reach int's sign bit.
    uint32_t declared = data[4] | (data[5] << 8) | (data[6] << 16) | (static_cast<uint32_t>(data[7]) << 24);
    size_t bodyLen = declared >= 8 ? declared - 8 : 0;
    std::vector<uint8_t> inflated;
    const uint8_t* body = data + 8;
    size_t bodySize = size - 8;
    if (compressed) {
        // Inflates to at most the declared length and maxBody; a failed or short stream still
        // parses what came out, with the movie flagged truncated.
        if (!Inflate(data + 8, size - 8, std::min(bodyLen, limits.maxBody), &inflated)) movie->truncated = true;
        body = inflated.data();
        bodySize = inflated.size();
    }
    SwfReader r(body, bodySize);
    movie->stage = ReadRect(r);
    uint16_t rate = r.u16();
    // The rate is 8.8 fixed point: 0x1800 is 24 frames per second.
    movie->frameRate = rate / 256.0;
    movie->headerFrameCount = r.u16();
    if (!r.ok()) return nullptr;
    // The estimate reads a copy, which leaves `r` at the first tag for the parser.
    if (TimelineCost(SwfReader(r.here(), r.left()), true, limits.maxTimelineBytes) > limits.maxTimelineBytes)
        return nullptr;
    Parser parser(movie.get(), limits, deviceFonts);
    parser.tags(r, &movie->root, true);
    if (parser.overBudget()) return nullptr;  // damaged beyond use, not a part to show
    return movie;
}

}  // namespace movie

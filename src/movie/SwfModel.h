#pragma once
// What a parsed movie holds: its stage, its characters (shapes already turned into closed contours,
// bitmaps, fonts, texts, sprites) and its timeline. Coordinates are in twips (1/20 pixel).
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace movie {

struct Rgba {
    uint8_t r = 0, g = 0, b = 0, a = 255;
    bool operator==(const Rgba&) const = default;
};

// x' = a*x + c*y + tx, y' = b*x + d*y + ty.
struct Matrix {
    double a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;
    bool operator==(const Matrix&) const = default;
};
Matrix Multiply(const Matrix& outer, const Matrix& inner);  // applies inner first
bool Invert(const Matrix& m, Matrix* out);

// Colour transform: channel * mult + add, the add in 0..255 units, clamped when applied.
struct ColorTransform {
    double mr = 1, mg = 1, mb = 1, ma = 1;
    double ar = 0, ag = 0, ab = 0, aa = 0;
    bool operator==(const ColorTransform&) const = default;
};
ColorTransform Concat(const ColorTransform& outer, const ColorTransform& inner);
Rgba Apply(const ColorTransform& cx, Rgba c);

struct RectTwips {
    int32_t xmin = 0, xmax = 0, ymin = 0, ymax = 0;
};

struct GradientStop {
    uint8_t ratio = 0;
    Rgba color;
};

struct FillStyle {
    enum class Kind { Solid, Linear, Radial, Focal, Bitmap };
    Kind kind = Kind::Solid;
    Rgba color;
    Matrix matrix;
    std::vector<GradientStop> stops;
    uint8_t spread = 0;         // 0 pad, 1 reflect, 2 repeat
    bool linearRgb = false;     // stops mixed in linear light rather than as stored
    double focal = 0;    // -1..1 along the x axis of the gradient square
    uint16_t bitmapId = 0;
    bool repeat = false;
    bool smooth = false;
};

struct LineStyle {
    uint16_t width = 0;  // twips
    Rgba color;
    bool noHScale = false, noVScale = false;
    uint8_t startCap = 0, endCap = 0, join = 0;  // 0 round, 1 none/bevel, 2 square/miter
    double miterLimit = 3;
    bool hasFill = false;
    FillStyle fill;
};

// A point of a contour; a curve's control point comes before its anchor.
struct Segment {
    int32_t cx = 0, cy = 0, x = 0, y = 0;
    bool curve = false;
};
struct Contour {
    int32_t x = 0, y = 0;  // start
    std::vector<Segment> segs;
    bool closed = false;
};
struct StyledPath {
    uint32_t style = 0;  // index into the layer's fills or lines
    std::vector<Contour> contours;
};
// One style group of a shape (a new one starts wherever the shape brings new style arrays).
struct ShapeLayer {
    std::vector<FillStyle> fills;
    std::vector<LineStyle> lines;
    std::vector<StyledPath> fillPaths;  // each closed; filled even-odd unless the shape says non-zero
    std::vector<StyledPath> linePaths;  // open polylines in drawing order
};
struct Shape {
    RectTwips bounds;
    std::vector<ShapeLayer> layers;
    bool nonZero = false;
    bool glyph = false;  // fill style 1 stands for the text colour
};

struct Bitmap {
    int width = 0, height = 0;
    std::vector<uint32_t> argb;      // straight alpha, filled for lossless bitmaps
    std::vector<uint8_t> encoded;    // JPEG (or PNG/GIF) bytes to be decoded by the renderer
    std::vector<uint8_t> alphaZlib;  // JPEG3's compressed alpha plane
};

struct Font {
    std::vector<Shape> glyphs;
    double emUnits = 1024;  // 20480 for DefineFont3
    // What text fields need (DefineFont2/3): the name and style, the character of each glyph and,
    // when the font has a layout, the advances and line metrics, in em units.
    std::string name;
    bool bold = false, italic = false;
    std::vector<uint32_t> codes;  // by glyph
    bool hasLayout = false;
    int ascent = 0, descent = 0, leading = 0;
    std::vector<int16_t> advances;  // by glyph
    std::unordered_map<uint64_t, int16_t> kerning;  // by left character << 32 | right character
    std::unordered_map<uint32_t, uint32_t> glyphOf;  // glyph by character, filled from `codes`
};

struct TextGlyph {
    uint16_t font = 0;
    uint32_t index = 0;
    int32_t x = 0, y = 0;
    int32_t height = 0;
    Rgba color;
};
struct Text {
    Matrix matrix;
    std::vector<TextGlyph> glyphs;
    // A text field's own: its fonts (when given, TextGlyph::font counts in here, not the movie's
    // characters) and its background, border and underlines, drawn before the glyphs.
    std::vector<std::shared_ptr<const Font>> fonts;
    std::shared_ptr<const Shape> box;
};

// DefineEditText as stored: the field's box, flags, format and initial text (UTF-8, HTML when
// `html`). Laid out into a Text when read.
struct EditText {
    RectTwips bounds;
    bool wordWrap = false, multiline = false, password = false, border = false, html = false;
    bool useOutlines = false;
    bool hasFont = false;
    uint16_t fontId = 0;
    uint16_t height = 240;  // twips
    Rgba color{0, 0, 0, 255};
    size_t maxLength = 0;  // 0: no limit
    uint8_t align = 0;     // 0 left, 1 right, 2 centre, 3 justify
    uint16_t leftMargin = 0, rightMargin = 0, indent = 0;
    int16_t leading = 0;
    std::string text;
};

struct PlaceCommand {
    enum class Kind { Place, Remove };
    Kind kind = Kind::Place;
    uint16_t depth = 0;
    bool move = false;
    bool hasCharacter = false;
    uint16_t character = 0;
    bool hasMatrix = false;
    Matrix matrix;
    bool hasColor = false;
    ColorTransform color;
    bool hasRatio = false;
    uint16_t ratio = 0;
    bool hasClipDepth = false;
    uint16_t clipDepth = 0;
};

enum class FrameAction { Stop, Play, GotoFrame, NextFrame, PreviousFrame };
struct Action {
    FrameAction kind = FrameAction::Stop;
    uint16_t frame = 0;  // GotoFrame, counted from 0
};

struct Frame {
    std::vector<PlaceCommand> commands;
    std::vector<Action> actions;
};
struct Timeline {
    std::vector<Frame> frames;  // at least one
};

struct Character {
    enum class Kind { Shape, Sprite, Bitmap, Font, Text };
    Kind kind = Kind::Shape;
    std::shared_ptr<const Shape> shape;  // for bitmaps too: the rectangle they draw when placed
    std::shared_ptr<const Timeline> sprite;
    std::shared_ptr<const Bitmap> bitmap;
    std::shared_ptr<const Font> font;
    std::shared_ptr<const Text> text;
};

struct Movie {
    int version = 0;
    bool compressed = false;
    RectTwips stage;
    double frameRate = 0;  // frames per second as the header states it
    uint16_t headerFrameCount = 0;
    Rgba background{255, 255, 255, 255};
    std::map<uint16_t, Character> characters;
    Timeline root;
    bool truncated = false;  // the file ended inside a tag or before End
};

}  // namespace movie

#pragma once
// A scanline rasteriser for filled paths into 32-bit premultiplied pixels (B, G, R, A in memory).
// Without anti-aliasing a pixel is covered when its centre is inside; with it, by the share of its
// four multisampling points inside. Window-free, so it draws the same everywhere.
#include <cstdint>
#include <functional>
#include <vector>

namespace movie {

struct PointD {
    double x = 0, y = 0;
};

struct PointF {
    float x = 0, y = 0;
};

// Closed polygons in device pixels; each is closed from its last point back to its first.
struct Polygons {
    std::vector<std::vector<PointD>> rings;
};

struct Canvas {
    uint32_t* pixels = nullptr;
    int width = 0, height = 0;
    int stride = 0;                                      // in pixels
    const std::vector<uint8_t>* mask = nullptr;          // width*height coverage limiting every fill, or null
    int clipX0 = 0, clipY0 = 0, clipX1 = 0, clipY1 = 0;  // drawing stays inside
    // Asked now and then between rows: true stops the fill there, and the row where it stopped goes
    // into `stoppedRow` (the rows above it are done; a later fill clipped from there goes on).
    const std::function<bool()>* stop = nullptr;
    int* stoppedRow = nullptr;
};

// Premultiplied colour of the paint at a pixel.
using PaintFn = std::function<uint32_t(int x, int y)>;

// The polygons' edges ready to scan, built once and drawn as often as wanted. Vertices lie on a
// 1/256-pixel grid (as graphics hardware places them) and are kept as whole numbers of 1/256 px,
// so that a sample exactly on an edge is told apart exactly.
struct EdgeList {
    struct Edge {
        double x0, y0, dx, dy;  // from the upper end; dy > 0
        int dir;                // +1 drawn downwards, -1 upwards
    };
    std::vector<Edge> edges;  // by y0
    double ymin = 0, ymax = 0;
};
void BuildEdges(const Polygons& poly, EdgeList* out);
// The same a ring at a time: AddRing for each (closed from its last point to its first), then
// SortEdges once.
void AddRing(const std::vector<PointD>& ring, EdgeList* out);
void SortEdges(EdgeList* out);

// Fills the edges with `paint` (a constant colour `solid` when paint is empty).
void FillEdges(Canvas& canvas, const EdgeList& edges, bool nonZero, bool antialias, uint32_t solid,
               const PaintFn& paint);
void FillPolygons(Canvas& canvas, const Polygons& poly, bool nonZero, bool antialias, uint32_t solid,
                  const PaintFn& paint);
// Coverage of the polygons (0..255) into `mask` (width*height), intersected with what is there.
void MaskPolygons(const Canvas& canvas, const Polygons& poly, bool antialias, std::vector<uint8_t>* mask);

// The parameters (ending with 1) where the quadratic curve is cut into straight pieces that stray
// from it by at most `tolerance`.
void QuadSteps(PointF from, PointF ctrl, PointF to, float tolerance, std::vector<float>* ts);
// The outline of a stroked polyline as rings to fill non-zero: a quad per segment and round or
// square ends and joins.
void StrokePolyline(const std::vector<PointD>& pts, bool closed, double width, bool roundCaps, bool squareCaps,
                    bool roundJoins, Polygons* out);

}  // namespace movie

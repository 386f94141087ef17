/*
 * Fills polygons into a Canvas row by row. Edges turns polygon rings into top-to-bottom edges
 * sorted by their upper end. Scan steps the pixel rows, keeps the edges that cross each sample row
 * and adds per-pixel coverage for the spans inside the fill rule, then hands each row to a
 * callback. FillPolygons blends a solid or per-pixel premultiplied colour through that coverage
 * and the canvas mask, and MaskPolygons builds mask coverage from it. QuadSteps flattens quadratic
 * curves, and StrokePolyline turns polylines into pieces for the same rasteriser.
 */
#include "movie/swf_raster.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace movie {

namespace {

struct Edge {
    double x0, y0, x1, y1;
    int dir;  // +1 downwards, -1 upwards
};

// Each ring closes from its last point back to its first. Horizontal edges and edges with a
// non-finite end are dropped; the rest are stored top to bottom, with dir recording the original
// direction. ymin and ymax span the kept edges, and sorting by upper y lets Scan take edges in as
// rows reach them.
std::vector<Edge> Edges(const Polygons& poly, double* ymin, double* ymax) {
    std::vector<Edge> edges;
    *ymin = 1e300;
    *ymax = -1e300;
    for (const auto& ring : poly.rings) {
        size_t n = ring.size();
        if (n < 2) continue;
        for (size_t i = 0; i < n; ++i) {
            PointD a = ring[i], b = ring[(i + 1) % n];
            if (!(std::isfinite(a.x) && std::isfinite(a.y) && std::isfinite(b.x) && std::isfinite(b.y))) continue;
            if (a.y == b.y) continue;
            if (a.y < b.y) {
                edges.push_back({a.x, a.y, b.x, b.y, 1});
            } else {
                edges.push_back({b.x, b.y, a.x, a.y, -1});
            }
            *ymin = std::min(*ymin, std::min(a.y, b.y));
            *ymax = std::max(*ymax, std::max(a.y, b.y));
        }
    }
    std::sort(edges.begin(), edges.end(), [](const Edge& a, const Edge& b) { return a.y0 < b.y0; });
    return edges;
}

// Anti-aliasing takes the four samples per pixel of the usual 4x multisampling pattern (offsets
// from the pixel centre, ordered by row).
constexpr double kSamples[4][2] = {
    {-2 / 16.0, -6 / 16.0}, {6 / 16.0, -2 / 16.0}, {-6 / 16.0, 2 / 16.0}, {2 / 16.0, 6 / 16.0}};

// Walks the rows of the polygons and hands each row's coverage on (0..1 per pixel from x0 to x1,
// indexed from the clip's left edge).
template <typename RowFn>
void Scan(const Canvas& canvas, const Polygons& poly, bool nonZero, bool antialias, RowFn&& row) {
    double ymin, ymax;
    std::vector<Edge> edges = Edges(poly, &ymin, &ymax);
    if (edges.empty()) return;
    // Rows run from the edges' top to one past their rounded-up bottom, within the clip.
    int top = std::max(canvas.clipY0, static_cast<int>(std::floor(ymin)));
    int bottom = std::min(canvas.clipY1, static_cast<int>(std::ceil(ymax)) + 1);
    if (top >= bottom) return;
    const int subRows = antialias ? 4 : 1;
    const float weight = 1.0f / subRows;
    const int width = canvas.clipX1 - canvas.clipX0;
    if (width <= 0) return;
    // One coverage value per clip column; after each row it is cleared only over the range that
    // row touched.
    std::vector<float> cover(static_cast<size_t>(width) + 2);
    std::vector<std::pair<double, int>> xs;
    std::vector<const Edge*> active;
    size_t next = 0;
    for (int y = top; y < bottom; ++y) {
        int minX = INT32_MAX, maxX = INT32_MIN;
        for (int s = 0; s < subRows; ++s) {
            double sy = y + 0.5 + (antialias ? kSamples[s][1] : 0);
            while (next < edges.size() && edges[next].y0 <= sy) active.push_back(&edges[next++]);
            xs.clear();
            size_t keep = 0;
            for (const Edge* e : active) {
                if (e->y1 <= sy) continue;  // finished
                active[keep++] = e;
                if (e->y0 > sy) continue;  // a sample on a vertex belongs to the edge below it
                double t = (sy - e->y0) / (e->y1 - e->y0);
                xs.emplace_back(e->x0 + (e->x1 - e->x0) * t, e->dir);
            }
            active.resize(keep);
            if (xs.size() < 2) continue;
            // Crossings are sorted by x. Each gap between neighbours is inside when the winding
            // sum so far is nonzero (nonzero rule) or odd (even-odd).
            std::sort(xs.begin(), xs.end());
            int wind = 0;
            for (size_t i = 0; i + 1 < xs.size(); ++i) {
                wind += xs[i].second;
                bool inside = nonZero ? wind != 0 : (wind & 1) != 0;
                if (!inside) continue;
                double a = std::max(xs[i].first, double(canvas.clipX0));
                double b = std::min(xs[i + 1].first, double(canvas.clipX1));
                if (b <= a) continue;
                // Pixels whose sample point of this sub-row lies in [a, b).
                double dx = antialias ? kSamples[s][0] : 0;
                // Example without anti-aliasing: a = 10.2 and b = 12.5 give p0 = ceil(9.7) = 10
                // and p1 = ceil(12.0) = 12, so pixels 10 and 11 are covered, since pixel 12's
                // centre 12.5 is not below b.
                int p0 = std::max(static_cast<int>(std::ceil(a - 0.5 - dx)), canvas.clipX0);
                int p1 = std::min(static_cast<int>(std::ceil(b - 0.5 - dx)), canvas.clipX1);
                // Each of the four sub-rows adds a quarter, so a pixel whose four samples all fall
                // inside reaches 1.
                for (int x = p0; x < p1; ++x) cover[x - canvas.clipX0] += weight;
                if (p0 < p1) {
                    minX = std::min(minX, p0);
                    maxX = std::max(maxX, p1);
                }
            }
        }
        if (minX < maxX) {
            minX = std::max(minX, canvas.clipX0);
            maxX = std::min(maxX, canvas.clipX1);
            row(y, minX, maxX, cover.data());
            std::fill(cover.begin() + (minX - canvas.clipX0), cover.begin() + (maxX - canvas.clipX0), 0.0f);
        }
        // Once every edge has been taken in and has finished, later rows can have no coverage.
        if (next >= edges.size() && active.empty()) break;
    }
}

}  // namespace

void FillPolygons(Canvas& canvas, const Polygons& poly, bool nonZero, bool antialias, uint32_t solid,
                  const PaintFn& paint) {
    // The mask holds one byte per canvas pixel, indexed by width rather than stride, as
    // MaskPolygons lays it out.
    const std::vector<uint8_t>* mask = canvas.mask;
    Scan(canvas, poly, nonZero, antialias, [&](int y, int x0, int x1, const float* cover) {
        uint32_t* row = canvas.pixels + static_cast<std::ptrdiff_t>(y) * canvas.stride;
        const uint8_t* m = mask ? mask->data() + static_cast<size_t>(y) * canvas.width : nullptr;
        for (int x = x0; x < x1; ++x) {
            float c = std::min(cover[x - canvas.clipX0], 1.0f);
            if (m) c *= m[x] / 255.0f;
            if (c <= 0) continue;
            uint32_t src = paint ? paint(x, y) : solid;
            // k is coverage in 0..256; a fully covered opaque source replaces the pixel outright.
            unsigned k = static_cast<unsigned>(c * 256 + 0.5f);
            if (k >= 256 && (src >> 24) == 255) {
                row[x] = src;
                continue;
            }
            // Otherwise every premultiplied channel, alpha included, is scaled by k/256 and laid
            // over the destination: out = s + d*(255 - sa)/255. Opaque red at k 128 over white
            // gives red 127+128 = 255 and green and blue 0+128 = 128.
            uint32_t sa = ((src >> 24) * k) >> 8;
            uint32_t inv = 255 - sa;
            uint32_t out = 0;
            for (int shift = 0; shift < 32; shift += 8) {
                uint32_t s = (((src >> shift) & 0xFF) * k) >> 8;
                uint32_t d = (row[x] >> shift) & 0xFF;
                out |= std::min(255u, s + (d * inv + 127) / 255) << shift;
            }
            row[x] = out;
        }
    });
}

void MaskPolygons(const Canvas& canvas, const Polygons& poly, bool antialias, std::vector<uint8_t>* mask) {
    // The new coverage spans the whole canvas and always uses the nonzero rule.
    std::vector<uint8_t> mine(static_cast<size_t>(canvas.width) * canvas.height, 0);
    Scan(canvas, poly, true, antialias, [&](int y, int x0, int x1, const float* cover) {
        uint8_t* row = mine.data() + static_cast<size_t>(y) * canvas.width;
        for (int x = x0; x < x1; ++x)
            row[x] = static_cast<uint8_t>(std::min(cover[x - canvas.clipX0], 1.0f) * 255 + 0.5f);
    });
    // With no enclosing mask, or one of another size, the new coverage is used as is. Otherwise
    // the two multiply, intersecting the clips: 255 and 128 give 128.
    if (mask->size() != mine.size()) {
        *mask = std::move(mine);
        return;
    }
    for (size_t i = 0; i < mine.size(); ++i) (*mask)[i] = static_cast<uint8_t>(((*mask)[i] * mine[i] + 127) / 255);
}

void QuadSteps(PointF from, PointF ctrl, PointF to, float tolerance, std::vector<float>* ts) {
    ts->clear();
    // Levien's flattening: map the curve onto the parabola y = x^2 and space the points evenly in
    // the integral of its curvature, which needs the fewest points for a given tolerance. Single
    // precision throughout, so a curve that strays exactly the tolerance is cut as the reference
    // renderer cuts it.
    auto integral = [](float x) {
        const float d = 0.67f;
        return x / (1 - d + std::sqrt(std::sqrt(d * d * d * d + 0.25f * x * x)));
    };
    auto inverse = [](float x) {
        const float b = 0.39f;
        return x * (1 - b + std::sqrt(b * b + 0.25f * x * x));
    };
    {
        // A curve whose control point is within twice the tolerance of its chord strays at most
        // the tolerance: one straight piece.
        float lx = to.x - from.x, ly = to.y - from.y, len2 = lx * lx + ly * ly;
        if (len2 > 0) {
            float dist = std::fabs((ctrl.x - from.x) * ly - (ctrl.y - from.y) * lx) / std::sqrt(len2);
            if (dist * 0.5f <= tolerance) {
                ts->push_back(1);
                return;
            }
        }
    }
    // (ddx, ddy) is the curve's second difference. cross, pFrom and pTo place the two end points
    // on the standard parabola, and scale relates that parabola to the curve's size. When these
    // come out non-finite, count fails the isfinite test and only t = 1 is output.
    float ddx = 2 * ctrl.x - from.x - to.x, ddy = 2 * ctrl.y - from.y - to.y;
    float cross = (to.x - from.x) * ddy - (to.y - from.y) * ddx;
    float pFrom = ((ctrl.x - from.x) * ddx + (ctrl.y - from.y) * ddy) / cross;
    float pTo = ((to.x - ctrl.x) * ddx + (to.y - ctrl.y) * ddy) / cross;
    float scale = std::fabs(cross / (std::hypot(ddx, ddy) * (pTo - pFrom)));
    float a0 = integral(pFrom), a2 = integral(pTo);
    // count is the number of pieces, capped at 1000. Interior points sit where the curvature
    // integral is evenly stepped, mapped back through inverse and normalised so u0 gives 0 and u2
    // gives 1.
    float count = std::ceil(0.5f * std::fabs(a2 - a0) * std::sqrt(scale / tolerance));
    if (std::isfinite(count) && count > 1) {
        int n = static_cast<int>(std::min(count, 1000.0f));
        float u0 = inverse(a0), u2 = inverse(a2);
        float step = (a2 - a0) / static_cast<float>(n), k = 1 / (u2 - u0);
        for (int i = 1; i < n; ++i) {
            float t = (inverse(a0 + step * static_cast<float>(i)) - u0) * k;
            if (std::isfinite(t)) ts->push_back(t);
        }
    }
    ts->push_back(1);
}

namespace {

// Twice the signed area by the shoelace sum. Rings of negative area are reversed so all pieces
// wind the same way and overlaps add under the nonzero rule; zero-area rings are dropped.
void Oriented(std::vector<PointD> ring, Polygons* out) {
    double area = 0;
    for (size_t i = 0; i < ring.size(); ++i) {
        const PointD& a = ring[i];
        const PointD& b = ring[(i + 1) % ring.size()];
        area += a.x * b.y - b.x * a.y;
    }
    if (area < 0) std::reverse(ring.begin(), ring.end());
    if (area != 0) out->rings.push_back(std::move(ring));
}

void Disc(PointD c, double r, Polygons* out) {
    // Two vertices per pixel of radius, kept between 8 and 64: r 1.5 gives 8 and r 10 gives 20.
    int n = std::clamp(static_cast<int>(std::ceil(r * 2)), 8, 64);
    std::vector<PointD> ring;
    for (int i = 0; i < n; ++i) {
        double a = 2 * 3.14159265358979323846 * i / n;
        ring.push_back({c.x + r * std::cos(a), c.y + r * std::sin(a)});
    }
    Oriented(std::move(ring), out);
}

}  // namespace

void StrokePolyline(const std::vector<PointD>& pts, bool closed, double width, bool roundCaps, bool squareCaps,
                    bool roundJoins, Polygons* out) {
    // Each segment becomes a rectangle reaching h to each side (nx, ny is the normal scaled to h).
    // Square caps lengthen the first and last segments of an open line by h, and zero-length
    // segments add nothing.
    double h = width / 2;
    if (pts.empty() || !(h > 0) || !std::isfinite(h)) return;
    size_t n = pts.size();
    // A closed line also gets a segment from its last point back to its first.
    size_t segs = closed ? n : n - 1;
    for (size_t i = 0; i < segs; ++i) {
        PointD a = pts[i], b = pts[(i + 1) % n];
        double dx = b.x - a.x, dy = b.y - a.y, len = std::sqrt(dx * dx + dy * dy);
        if (!(len > 0)) continue;
        double nx = -dy / len * h, ny = dx / len * h;
        double ex = 0, ey = 0;
        bool first = !closed && i == 0, last = !closed && i + 1 == segs;
        if (squareCaps) {
            ex = dx / len * h;
            ey = dy / len * h;
        }
        PointD a2{a.x - (first ? ex : 0), a.y - (first ? ey : 0)}, b2{b.x + (last ? ex : 0), b.y + (last ? ey : 0)};
        Oriented({{a2.x + nx, a2.y + ny}, {b2.x + nx, b2.y + ny}, {b2.x - nx, b2.y - ny}, {a2.x - nx, a2.y - ny}}, out);
    }
    // Round joins and caps: a disc at each point (the caps only where the ends are round).
    for (size_t i = 0; i < n; ++i) {
        // Round joins go at every point of a closed line and at the inner points of an open one. A
        // single-point open line with round caps becomes a dot.
        bool end = !closed && (i == 0 || i + 1 == n);
        if (end ? roundCaps : roundJoins) Disc(pts[i], h, out);
    }
}

}  // namespace movie

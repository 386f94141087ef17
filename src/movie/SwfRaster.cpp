#include "movie/SwfRaster.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace movie {

namespace {

constexpr double kGrid = 256;  // vertex positions per pixel
// Far enough for any stage, near enough that products of coordinates stay exact in a double.
constexpr double kFar = 1 << 20;

// Anti-aliasing takes the four samples per pixel of the usual 4x multisampling pattern (offsets
// from the pixel centre in 1/256 px, ordered by row).
constexpr int kSamples[4][2] = {{-32, -96}, {96, -32}, {-96, 32}, {32, 96}};
constexpr int kCentre = 128;

// An edge that spans the sample row, with where it crosses it.
struct Crossing {
    double x;
    const EdgeList::Edge* edge;
};

// Scratch space of the scan, kept between calls so that drawing many paths allocates nothing.
struct ScanBuffers {
    std::vector<uint8_t> count;  // samples inside per pixel of the row
    std::vector<Crossing> active;
};

ScanBuffers& Buffers() {
    static thread_local ScanBuffers buffers;
    return buffers;
}

// Pixels from the clip's left whose sample (offset `dx` from the centre) lies in [a, b).
inline void SampleRange(double a, double b, int dx, int clipX0, int clipX1, int* p0, int* p1) {
    double lo = std::ceil((a - kCentre - dx) / kGrid), hi = std::ceil((b - kCentre - dx) / kGrid);
    *p0 = static_cast<int>(std::clamp(lo, double(clipX0), double(clipX1)));
    *p1 = static_cast<int>(std::clamp(hi, double(clipX0), double(clipX1)));
}

// Walks the rows of the edges and hands on what each row covers: without anti-aliasing as spans
// (span(y, x0, x1), the pixels whose centre is inside), with it as the count of the four samples
// inside per pixel (row(y, x0, x1, count), count indexed from the clip's left edge).
template <typename SpanFn, typename RowFn>
void Scan(const Canvas& canvas, const EdgeList& list, bool nonZero, bool antialias, SpanFn&& span, RowFn&& row) {
    const auto& edges = list.edges;
    if (edges.empty()) return;
    const int width = canvas.clipX1 - canvas.clipX0;
    if (width <= 0) return;
    auto rowOf = [&](double v) {
        return static_cast<int>(std::clamp(std::floor(v / kGrid), double(canvas.clipY0), double(canvas.clipY1)));
    };
    int y = rowOf(list.ymin - kGrid);
    const int bottom = std::min(canvas.clipY1, rowOf(list.ymax + kGrid) + 1);
    ScanBuffers& buf = Buffers();
    if (buf.count.size() < static_cast<size_t>(width)) buf.count.assign(static_cast<size_t>(width), 0);
    auto& active = buf.active;
    active.clear();
    const int subRows = antialias ? 4 : 1;
    size_t next = 0;
    // Work since the caller was last asked whether to stop: edges crossed and pixels covered.
    size_t work = 0;
    constexpr size_t kWorkBetweenAsks = 1 << 16;
    for (; y < bottom; ++y) {
        if (canvas.stop && work >= kWorkBetweenAsks) {
            work = 0;
            if ((*canvas.stop)()) {
                if (canvas.stoppedRow) *canvas.stoppedRow = y;
                return;
            }
        }
        if (active.empty()) {
            if (next >= edges.size()) break;
            // Nothing spans this row: go on to the row of the next edge's top.
            y = std::max(y, rowOf(edges[next].y0 - kGrid));
            if (y >= bottom) break;
        }
        int minX = INT32_MAX, maxX = INT32_MIN;
        for (int s = 0; s < subRows; ++s) {
            const double sy = double(y) * kGrid + kCentre + (antialias ? kSamples[s][1] : 0);
            while (next < edges.size() && edges[next].y0 <= sy) active.push_back({0, &edges[next++]});
            size_t n = 0;
            // Kept in order of x by insertion, as from one sample row to the next the order hardly
            // changes; when it does (many edges starting on one row out of order) the moves are
            // bounded and a sort finishes the row.
            size_t movesLeft = 4 * active.size() + 64;
            bool sorted = true;
            for (size_t i = 0; i < active.size(); ++i) {
                const EdgeList::Edge* e = active[i].edge;
                if (e->y0 + e->dy <= sy) continue;  // finished
                // Whole numbers until the one division, which is then exact wherever the edge
                // passes exactly through a sample.
                double x = e->x0 + e->dx * (sy - e->y0) / e->dy;
                size_t j = n++;
                while (sorted && j > 0 && active[j - 1].x > x) {
                    active[j] = active[j - 1];
                    --j;
                    if (--movesLeft == 0) sorted = false;
                }
                active[j] = {x, e};
            }
            active.resize(n);
            if (!sorted)
                std::sort(active.begin(), active.end(), [](const Crossing& a, const Crossing& b) { return a.x < b.x; });
            work += n;
            if (n < 2) continue;
            const int dx = antialias ? kSamples[s][0] : 0;
            int wind = 0;
            for (size_t i = 0; i + 1 < n; ++i) {
                wind += active[i].edge->dir;
                if (nonZero ? wind == 0 : (wind & 1) == 0) continue;
                int p0, p1;
                SampleRange(active[i].x, active[i + 1].x, dx, canvas.clipX0, canvas.clipX1, &p0, &p1);
                if (p0 >= p1) continue;
                work += static_cast<size_t>(p1 - p0);
                if (!antialias) {
                    span(y, p0, p1);
                    continue;
                }
                uint8_t* c = buf.count.data() - canvas.clipX0;
                for (int x = p0; x < p1; ++x) ++c[x];
                minX = std::min(minX, p0);
                maxX = std::max(maxX, p1);
            }
        }
        if (minX < maxX) {
            row(y, minX, maxX, buf.count.data());
            std::fill(buf.count.begin() + (minX - canvas.clipX0), buf.count.begin() + (maxX - canvas.clipX0), 0);
        }
    }
}

// `src` (premultiplied) over `dst` at coverage k/256.
inline uint32_t Blend(uint32_t src, uint32_t dst, unsigned k) {
    uint32_t sa = ((src >> 24) * k) >> 8;
    uint32_t inv = 255 - sa;
    uint32_t out = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        uint32_t s = (((src >> shift) & 0xFF) * k) >> 8;
        uint32_t d = (dst >> shift) & 0xFF;
        out |= std::min(255u, s + (d * inv + 127) / 255) << shift;
    }
    return out;
}

}  // namespace

void AddRing(const std::vector<PointD>& ring, EdgeList* out) {
    auto grid = [](double v) {
        // Rounded half away from zero, as std::round but without a library call.
        double x = std::clamp(v, -kFar, kFar) * kGrid;
        return static_cast<double>(static_cast<int64_t>(x < 0 ? x - 0.5 : x + 0.5));
    };
    size_t n = ring.size();
    if (n < 2) return;
    if (out->edges.empty()) {
        out->ymin = 1e300;
        out->ymax = -1e300;
    }
    for (size_t i = 0; i < n; ++i) {
        PointD a = ring[i], b = ring[i + 1 < n ? i + 1 : 0];
        if (!(std::isfinite(a.x) && std::isfinite(a.y) && std::isfinite(b.x) && std::isfinite(b.y))) continue;
        double ax = grid(a.x), ay = grid(a.y), bx = grid(b.x), by = grid(b.y);
        if (ay == by) continue;
        if (ay < by) {
            out->edges.push_back({ax, ay, bx - ax, by - ay, 1});
        } else {
            out->edges.push_back({bx, by, ax - bx, ay - by, -1});
        }
        out->ymin = std::min(out->ymin, std::min(ay, by));
        out->ymax = std::max(out->ymax, std::max(ay, by));
    }
}

void SortEdges(EdgeList* out) {
    std::sort(out->edges.begin(), out->edges.end(),
              [](const EdgeList::Edge& a, const EdgeList::Edge& b) { return a.y0 < b.y0; });
}

void BuildEdges(const Polygons& poly, EdgeList* out) {
    out->edges.clear();
    for (const auto& ring : poly.rings) AddRing(ring, out);
    SortEdges(out);
}

void FillEdges(Canvas& canvas, const EdgeList& edges, bool nonZero, bool antialias, uint32_t solid,
               const PaintFn& paint) {
    const uint8_t* mask = canvas.mask ? canvas.mask->data() : nullptr;
    auto put = [&](uint32_t* row, const uint8_t* m, int x, int y, unsigned k) {
        if (m) k = (k * m[x] + 127) / 255;
        if (k == 0) return;
        uint32_t src = paint ? paint(x, y) : solid;
        row[x] = k >= 256 && (src >> 24) == 255 ? src : Blend(src, row[x], k);
    };
    Scan(
        canvas, edges, nonZero, antialias,
        [&](int y, int x0, int x1) {
            uint32_t* row = canvas.pixels + static_cast<std::ptrdiff_t>(y) * canvas.stride;
            const uint8_t* m = mask ? mask + static_cast<size_t>(y) * canvas.width : nullptr;
            if (!m && !paint && (solid >> 24) == 255) {
                std::fill(row + x0, row + x1, solid);
                return;
            }
            for (int x = x0; x < x1; ++x) put(row, m, x, y, 256);
        },
        [&](int y, int x0, int x1, const uint8_t* count) {
            uint32_t* row = canvas.pixels + static_cast<std::ptrdiff_t>(y) * canvas.stride;
            const uint8_t* m = mask ? mask + static_cast<size_t>(y) * canvas.width : nullptr;
            const uint8_t* c = count - canvas.clipX0;
            for (int x = x0; x < x1; ++x)
                if (c[x]) put(row, m, x, y, c[x] * 64u);
        });
}

void FillPolygons(Canvas& canvas, const Polygons& poly, bool nonZero, bool antialias, uint32_t solid,
                  const PaintFn& paint) {
    EdgeList edges;
    BuildEdges(poly, &edges);
    FillEdges(canvas, edges, nonZero, antialias, solid, paint);
}

void MaskPolygons(const Canvas& canvas, const Polygons& poly, bool antialias, std::vector<uint8_t>* mask) {
    std::vector<uint8_t> mine(static_cast<size_t>(canvas.width) * canvas.height, 0);
    EdgeList edges;
    BuildEdges(poly, &edges);
    Scan(
        canvas, edges, true, antialias,
        [&](int y, int x0, int x1) {
            uint8_t* row = mine.data() + static_cast<size_t>(y) * canvas.width;
            std::fill(row + x0, row + x1, uint8_t{255});
        },
        [&](int y, int x0, int x1, const uint8_t* count) {
            uint8_t* row = mine.data() + static_cast<size_t>(y) * canvas.width;
            const uint8_t* c = count - canvas.clipX0;
            for (int x = x0; x < x1; ++x) row[x] = static_cast<uint8_t>((c[x] * 255 + 2) / 4);
        });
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
    float ddx = 2 * ctrl.x - from.x - to.x, ddy = 2 * ctrl.y - from.y - to.y;
    float cross = (to.x - from.x) * ddy - (to.y - from.y) * ddx;
    float pFrom = ((ctrl.x - from.x) * ddx + (ctrl.y - from.y) * ddy) / cross;
    float pTo = ((to.x - ctrl.x) * ddx + (to.y - ctrl.y) * ddy) / cross;
    float scale = std::fabs(cross / (std::hypot(ddx, ddy) * (pTo - pFrom)));
    float a0 = integral(pFrom), a2 = integral(pTo);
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
    double h = width / 2;
    if (pts.empty() || !(h > 0) || !std::isfinite(h)) return;
    size_t n = pts.size();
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
        bool end = !closed && (i == 0 || i + 1 == n);
        if (end ? roundCaps : roundJoins) Disc(pts[i], h, out);
    }
}

}  // namespace movie

/*
 * Builds shapes in code: a closed rectangle contour walked corner to corner from its first corner,
 * and a one-layer shape that fills such a rectangle with a bitmap.
 */
#include "movie/BuiltShapes.h"

namespace movie {

Contour RectContour(int32_t x0, int32_t y0, int32_t x1, int32_t y1) {
    Contour c;
    c.x = x0;
    c.y = y0;
    for (auto [x, y] : {std::pair{x1, y0}, std::pair{x1, y1}, std::pair{x0, y1}, std::pair{x0, y0}}) {
        Segment s;
        s.x = x;
        s.y = y;
        c.segs.push_back(s);
    }
    c.closed = true;
    return c;
}

std::shared_ptr<const Shape> BitmapShape(uint16_t bitmapId, int width, int height) {
    auto shape = std::make_shared<Shape>();
    // A 16 by 8 pixel bitmap covers 320 by 160 twips, and the fill matrix below scales each pixel
    // by the same 20.
    int32_t w = width * 20, h = height * 20;
    shape->bounds = {0, w, 0, h};
    ShapeLayer& layer = shape->layers.emplace_back();
    FillStyle& fill = layer.fills.emplace_back();
    fill.kind = FillStyle::Kind::Bitmap;
    fill.bitmapId = bitmapId;
    fill.matrix.a = fill.matrix.d = 20;
    StyledPath& path = layer.fillPaths.emplace_back();
    path.style = 0;
    path.contours.push_back(RectContour(0, 0, w, h));
    return shape;
}

}  // namespace movie

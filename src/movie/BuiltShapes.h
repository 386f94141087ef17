#pragma once
// Shapes the player makes itself: a placed bitmap's rectangle, a text field's box and underlines.
#include <cstdint>
#include <memory>

#include "movie/SwfModel.h"

namespace movie {

// A closed rectangle contour, x0..x1 by y0..y1 twips.
Contour RectContour(int32_t x0, int32_t y0, int32_t x1, int32_t y1);

// What a bitmap character placed on its own draws: its pixels, one to 20 twips, from the origin.
std::shared_ptr<const Shape> BitmapShape(uint16_t bitmapId, int width, int height);

}  // namespace movie

#pragma once
// Shape records: style arrays, edges, and the turn of fill0/fill1 edges into closed contours.
#include "movie/SwfModel.h"
#include "movie/SwfReader.h"

namespace movie {

Matrix ReadMatrix(SwfReader& r);
Rgba ReadRgb(SwfReader& r);
Rgba ReadRgba(SwfReader& r);
RectTwips ReadRect(SwfReader& r);

// The records of a shape after its bounds (version 1..4 = DefineShape..DefineShape4).
// False when the records are cut short; what was read up to there is kept.
bool ReadShapeBody(SwfReader& r, int version, Shape* shape);
// A font glyph: no style arrays, fill style 1 is the text colour.
bool ReadGlyph(SwfReader& r, Shape* shape);

}  // namespace movie

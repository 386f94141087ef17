#pragma once
// The system's TrueType fonts as glyph outlines, for text fields that use no embedded font.
#include "movie/EditText.h"

namespace movie {

// One for the process; used on the thread that parses movies.
DeviceFonts* SystemFonts();

}  // namespace movie

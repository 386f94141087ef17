#pragma once
// Pictures kept in the program's resources in the packed form of platform/PackedPicture.h.
#include <windows.h>

namespace core {

// The RCDATA resource `id` of `module` as a bitmap of its own pixels; null when it is missing or
// not a packed picture. The caller deletes it.
HBITMAP LoadPackedBitmap(HINSTANCE module, int id);

}  // namespace core

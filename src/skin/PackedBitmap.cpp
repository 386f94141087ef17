/*
 * Turns a data resource into a GDI bitmap: the resource bytes are unpacked by
 * platform::UnpackPicture, and the unpacked rows are copied into a new top-down 24-bit DIB
 * section.
 */
#include "skin/PackedBitmap.h"

#include <cstring>
#include <optional>

#include "platform/PackedPicture.h"

namespace skin {

HBITMAP LoadPackedBitmap(HINSTANCE module, int id) {
    HRSRC found = FindResourceW(module, MAKEINTRESOURCEW(id), MAKEINTRESOURCEW(10));  // RT_RCDATA
    HGLOBAL loaded = found ? LoadResource(module, found) : nullptr;
    const void* bytes = loaded ? LockResource(loaded) : nullptr;
    // A missing resource, a failed load or a failed lock each end here with a null bitmap.
    if (!bytes) return nullptr;
    std::optional<platform::UnpackedPicture> picture = platform::UnpackPicture(
        {static_cast<const uint8_t*>(bytes), static_cast<std::size_t>(SizeofResource(module, found))});
    if (!picture) return nullptr;
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = picture->width;
    info.bmiHeader.biHeight = -picture->height;  // rows from the top
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 24;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    HBITMAP bitmap = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    // The returned HBITMAP belongs to the caller, who must delete it.
    if (bitmap && bits) std::memcpy(bits, picture->rows.data(), picture->rows.size());
    return bitmap;
}

}  // namespace skin

#include "core/PackedBitmap.h"

#include <optional>
#include <span>

#include "platform/PackedPicture.h"

namespace core {

HBITMAP LoadPackedBitmap(HINSTANCE module, int id) {
    HRSRC found = FindResourceW(module, MAKEINTRESOURCEW(id), MAKEINTRESOURCEW(10));  // RT_RCDATA
    HGLOBAL loaded = found ? LoadResource(module, found) : nullptr;
    const void* bytes = loaded ? LockResource(loaded) : nullptr;
    if (!bytes) return nullptr;
    std::span<const uint8_t> data{static_cast<const uint8_t*>(bytes),
                                  static_cast<std::size_t>(SizeofResource(module, found))};
    std::optional<platform::PictureSize> size = platform::PackedPictureSize(data);
    if (!size) return nullptr;
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = size->width;
    info.bmiHeader.biHeight = -size->height;  // rows from the top
    info.bmiHeader.biPlanes = 1;
    // The display's own 32 bits a pixel: painting a 24-bit picture converts it through a buffer
    // that Wine's heap keeps after the picture is gone.
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    HBITMAP bitmap = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (!bitmap) return nullptr;
    // Straight into the bitmap's own pixels: a copy on the heap would stay there after the picture.
    if (!bits || !platform::UnpackPictureInto(data, {static_cast<uint8_t*>(bits), size->Bytes(4)}, 4)) {
        DeleteObject(bitmap);
        return nullptr;
    }
    return bitmap;
}

}  // namespace core

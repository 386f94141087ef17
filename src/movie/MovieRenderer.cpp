/*
 * Windows side of frame drawing. A FrameRenderer holds one movie's decoded bitmaps, its edge cache
 * and the per-depth items of the frame last compared, and passes itself to DrawFrame and
 * DrawFramePart as their BitmapSource. A caller asks FrameChanged with the playback and size,
 * begins a pass with StartFrame or StartWholeFrame, then calls RenderPart until it returns true.
 * The area FrameChanged found limits that pass. Bitmaps are decoded through GDI+ on first request
 * and kept for the renderer's life.
 */
#include "movie/MovieRenderer.h"

#include <algorithm>
#include <cstring>

#include <objbase.h>

#include "movie/SwfParser.h"
#include "platform/UniqueHandle.h"
#include "platform/Utf.h"

namespace movie {

// The lambda runs only on the first call. Its startup result is kept, and every later call returns
// it without trying again.
bool EnsureGdiplus() {
    static bool started = [] {
        Gdiplus::GdiplusStartupInput input;
        ULONG_PTR token = 0;
        return Gdiplus::GdiplusStartup(&token, &input, nullptr) == Gdiplus::Ok;
    }();
    return started;
}

FrameRenderer::FrameRenderer(const Movie& movie) : movie_(movie) {}

void FrameRenderer::Render(const MoviePlayback& playback, uint32_t* pixels, int width, int height, bool antialias) {
    DrawFrame(playback, pixels, width, height, width, antialias, this, &edges_);
}

// Locks the whole bitmap as premultiplied 32-bit ARGB for read and write, so GDI+ converts to and
// from the bitmap's own format. A lock with a negative stride is left undrawn. Stride is in bytes,
// hence the division by 4.
void FrameRenderer::Render(const MoviePlayback& playback, Gdiplus::Bitmap& target, bool antialias) {
    Gdiplus::Rect all(0, 0, static_cast<INT>(target.GetWidth()), static_cast<INT>(target.GetHeight()));
    Gdiplus::BitmapData data{};
    if (target.LockBits(&all, Gdiplus::ImageLockModeRead | Gdiplus::ImageLockModeWrite, PixelFormat32bppPARGB, &data) !=
        Gdiplus::Ok)
        return;
    if (data.Stride > 0)
        DrawFrame(playback, static_cast<uint32_t*>(data.Scan0), all.Width, all.Height, data.Stride / 4, antialias, this,
                  &edges_);
    target.UnlockBits(&data);
}

// Compares two depth-sorted maps in one merge. The swap keeps the new items for the next call. A
// depth in only one map, or in both with a different key, adds its old and new areas. Example at
// 800x600: a union of 100x100 is under 0.6 * 480000, so it becomes changed_; a union of 700x500
// (350000 > 288000) leaves changed_ empty, which means the whole frame.
bool FrameRenderer::FrameChanged(const MoviePlayback& playback, int width, int height) {
    FrameItems(playback, width, height, &nowItems_);
    const bool sameSize = width == itemsWidth_ && height == itemsHeight_;
    itemsWidth_ = width;
    itemsHeight_ = height;
    std::swap(items_, nowItems_);  // items_ now, nowItems_ before
    const auto& before = nowItems_;
    changed_ = PixelRect{};
    // A new size changes every pixel. This includes the first call, because the stored size starts
    // at -1.
    if (!sameSize) return true;
    // The union of where the instances that came, went or changed drew before and draw now.
    PixelRect area{width, height, 0, 0};
    auto add = [&](const PixelRect& r) {
        if (r.Empty()) return;
        area = {std::min(area.x0, r.x0), std::min(area.y0, r.y0), std::max(area.x1, r.x1), std::max(area.y1, r.y1)};
    };
    auto old = before.begin();
    for (const auto& [depth, item] : items_) {
        for (; old != before.end() && old->first < depth; ++old) add(old->second.area);
        if (old != before.end() && old->first == depth) {
            if (old->second.key != item.key) {
                add(old->second.area);
                add(item.area);
            }
            ++old;
        } else {
            add(item.area);
        }
    }
    for (; old != before.end(); ++old) add(old->second.area);
    if (area.Empty()) return false;
    // A change over most of the picture is drawn whole.
    if (static_cast<double>(area.x1 - area.x0) * (area.y1 - area.y0) < 0.6 * width * height) changed_ = area;
    return true;
}

void FrameRenderer::StartFrame() {
    progress_ = DrawProgress{};
    progress_.area = changed_;
}

bool FrameRenderer::RenderPart(const MoviePlayback& playback, uint32_t* pixels, int width, int height,
                               bool antialias, const StopFn& stop) {
    return DrawFramePart(playback, pixels, width, height, width, antialias, this, &edges_, &progress_, stop);
}

// Raw ARGB is copied as it is. Encoded data is decoded by GDI+ into 32-bit ARGB rows, and a
// separate alpha plane, when InflateAlphaPlane gives one, replaces the alpha bytes. Pictures over
// 16M pixels are refused.
const DecodedBitmap* FrameRenderer::Get(uint16_t id) {
    auto found = bitmaps_.find(id);
    if (found != bitmaps_.end()) return found->second.get();
    // The slot is made before decoding. A failed decode, or an id with no bitmap, leaves null
    // there, and the lookup above returns that null from then on.
    auto& slot = bitmaps_[id];  // a bitmap that fails to decode is tried once
    auto it = movie_.characters.find(id);
    if (it == movie_.characters.end() || !it->second.bitmap) return nullptr;
    const Bitmap& src = *it->second.bitmap;
    auto out = std::make_unique<DecodedBitmap>();
    if (!src.argb.empty()) {
        out->width = src.width;
        out->height = src.height;
        out->argb = src.argb;
    } else if (!src.encoded.empty() && src.encoded.size() < UINT_MAX && EnsureGdiplus()) {
        // A stream over a copy of the bytes (SHCreateMemStream has no exported name on XP).
        IStream* stream = nullptr;
        // Once the stream is created with TRUE, releasing the stream frees the memory. Until then,
        // a failure frees it here.
        if (HGLOBAL mem = GlobalAlloc(GMEM_MOVEABLE, src.encoded.size())) {
            if (void* p = GlobalLock(mem)) {
                std::memcpy(p, src.encoded.data(), src.encoded.size());
                GlobalUnlock(mem);
                if (CreateStreamOnHGlobal(mem, TRUE, &stream) != S_OK) stream = nullptr;
            }
            if (!stream) GlobalFree(mem);
        }
        if (!stream) return nullptr;
        {
            Gdiplus::Bitmap decoded(stream);
            UINT w = decoded.GetWidth(), h = decoded.GetHeight();
            Gdiplus::BitmapData data{};
            Gdiplus::Rect all(0, 0, static_cast<INT>(w), static_cast<INT>(h));
            if (decoded.GetLastStatus() == Gdiplus::Ok && w > 0 && h > 0 && size_t{w} * h <= (16u << 20) &&
                decoded.LockBits(&all, Gdiplus::ImageLockModeRead, PixelFormat32bppARGB, &data) == Gdiplus::Ok) {
                out->width = static_cast<int>(w);
                out->height = static_cast<int>(h);
                out->argb.resize(size_t{w} * h);
                for (UINT y = 0; y < h; ++y) {
                    const auto* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(data.Scan0) +
                                                                        static_cast<ptrdiff_t>(y) * data.Stride);
                    std::copy(row, row + w, out->argb.begin() + static_cast<ptrdiff_t>(size_t{y} * w));
                }
                decoded.UnlockBits(&data);
                std::vector<uint8_t> alpha;
                if (InflateAlphaPlane(src, out->argb.size(), &alpha)) {
                    for (size_t i = 0; i < alpha.size(); ++i)
                        out->argb[i] = (out->argb[i] & 0xFFFFFFu) | (uint32_t{alpha[i]} << 24);
                }
            }
        }
        stream->Release();
    }
    if (out->argb.empty()) return nullptr;
    slot = std::move(out);
    return slot.get();
}

// Reads files of 1 byte to 256 MiB with a single ReadFile. A short read or any failure returns
// empty. The handle closes when `file` leaves scope.
std::vector<uint8_t> ReadMovieFile(const std::string& pathUtf8) {
    std::vector<uint8_t> data;
    if (pathUtf8.empty()) return data;
    HANDLE h = CreateFileW(platform::Widen(pathUtf8).c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                           FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE) return data;
    platform::UniqueHandle file(h);
    LARGE_INTEGER size{};
    if (!GetFileSizeEx(file.get(), &size) || size.QuadPart <= 0 || size.QuadPart > (256 << 20)) return data;
    data.resize(static_cast<size_t>(size.QuadPart));
    DWORD got = 0;
    if (!ReadFile(file.get(), data.data(), static_cast<DWORD>(data.size()), &got, nullptr) || got != data.size())
        data.clear();
    return data;
}

}  // namespace movie

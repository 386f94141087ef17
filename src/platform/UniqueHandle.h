/*
 * Defines UniqueAny, a move-only owner parameterized by handle type, invalid value and close
 * function, plus aliases for common handle kinds and WindowDc for DCs from GetDC. Ownership passes
 * only by moving, and the held value is closed by reset or the destructor unless it equals the
 * invalid value.
 */
#pragma once
// Move-only owner of one platform handle: a type, its invalid value and its close function.
#include <utility>

#include <windows.h>

namespace platform {

// Invalid is a non-type parameter such as nullptr or INVALID_SOCKET, converted to T at each
// comparison.
template <typename T, auto Invalid, auto Close>
class UniqueAny {
public:
    UniqueAny() = default;
    explicit UniqueAny(T value) : value_(value) {}
    ~UniqueAny() { reset(); }
    UniqueAny(const UniqueAny&) = delete;
    UniqueAny& operator=(const UniqueAny&) = delete;
    UniqueAny(UniqueAny&& other) noexcept : value_(other.release()) {}
    UniqueAny& operator=(UniqueAny&& other) noexcept {
        // The self-move guard keeps a handle from being closed under itself.
        if (this != &other) reset(other.release());
        return *this;
    }
    T get() const { return value_; }
    explicit operator bool() const { return value_ != T(Invalid); }
    // Gives the handle up without closing it; the caller then owns it.
    T release() { return std::exchange(value_, T(Invalid)); }
    void reset(T value = T(Invalid)) {
        T old = std::exchange(value_, value);
        // The new value is stored before the old one is closed.
        if (old != T(Invalid)) Close(old);
    }
    // For out-parameters of platform calls: closes what is held first.
    T* put() {
        // Without this reset, a handle already held would be overwritten and never closed.
        reset();
        return &value_;
    }

private:
    T value_ = T(Invalid);
};

namespace detail {
// These wrappers give each close call a void signature to pass as the Close parameter.
inline void CloseHkey(HKEY k) { RegCloseKey(k); }
inline void CloseHandleFn(HANDLE h) { CloseHandle(h); }
inline void DeleteGdi(HGDIOBJ o) { DeleteObject(o); }
inline void DestroyIconFn(HICON i) { DestroyIcon(i); }
inline void DestroyCursorFn(HCURSOR c) { DestroyCursor(c); }
inline void DeleteDcFn(HDC d) { DeleteDC(d); }
inline void DestroyWindowFn(HWND w) { DestroyWindow(w); }
inline void DestroyMenuFn(HMENU m) { DestroyMenu(m); }
}  // namespace detail

using UniqueHkey = UniqueAny<HKEY, nullptr, detail::CloseHkey>;
using UniqueHandle = UniqueAny<HANDLE, nullptr, detail::CloseHandleFn>;
using UniqueHgdiobj = UniqueAny<HGDIOBJ, nullptr, detail::DeleteGdi>;
using UniqueHrgn = UniqueAny<HRGN, nullptr, detail::DeleteGdi>;
using UniqueHbitmap = UniqueAny<HBITMAP, nullptr, detail::DeleteGdi>;
using UniqueHfont = UniqueAny<HFONT, nullptr, detail::DeleteGdi>;
using UniqueHbrush = UniqueAny<HBRUSH, nullptr, detail::DeleteGdi>;
using UniqueHicon = UniqueAny<HICON, nullptr, detail::DestroyIconFn>;
using UniqueHcursor = UniqueAny<HCURSOR, nullptr, detail::DestroyCursorFn>;
using UniqueHdc = UniqueAny<HDC, nullptr, detail::DeleteDcFn>;
using UniqueHwnd = UniqueAny<HWND, nullptr, detail::DestroyWindowFn>;
using UniqueHmenu = UniqueAny<HMENU, nullptr, detail::DestroyMenuFn>;

// A DC got from GetDC must go back to its window: the wrapper keeps both.
class WindowDc {
public:
    // GetDC may give null; the destructor then releases nothing.
    explicit WindowDc(HWND hwnd) : hwnd_(hwnd), dc_(GetDC(hwnd)) {}
    ~WindowDc() {
        if (dc_) ReleaseDC(hwnd_, dc_);
    }
    WindowDc(const WindowDc&) = delete;
    WindowDc& operator=(const WindowDc&) = delete;
    HDC get() const { return dc_; }

private:
    HWND hwnd_;
    HDC dc_;
};

}  // namespace platform

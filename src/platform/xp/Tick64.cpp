// The threads library of the compiler asks kernel32 for GetTickCount64, which Windows XP lacks,
// and a program importing it does not load there. This file answers that import itself: it
// defines the import's pointer, so the linker takes it instead of kernel32's entry. Linked into
// every program as an object, ahead of the libraries.
#include <windows.h>

namespace {

// Milliseconds on the performance counter: 64 bits wide and never jumping, as the deadlines the
// threads library computes need. A machine without that counter gets the 32-bit tick count.
ULONGLONG WINAPI TickCount64() {
    LARGE_INTEGER frequency, count;
    if (!QueryPerformanceFrequency(&frequency) || frequency.QuadPart <= 0 || !QueryPerformanceCounter(&count))
        return GetTickCount();
    const ULONGLONG f = static_cast<ULONGLONG>(frequency.QuadPart), c = static_cast<ULONGLONG>(count.QuadPart);
    return c / f * 1000 + c % f * 1000 / f;
}

}  // namespace

#if defined(__i386__)
#define ZENTRI_IMPORT_NAME "__imp__GetTickCount64@0"
#else
#define ZENTRI_IMPORT_NAME "__imp_GetTickCount64"
#endif

extern "C" {
ULONGLONG(WINAPI* zentri_GetTickCount64)() __asm__(ZENTRI_IMPORT_NAME) = TickCount64;
}

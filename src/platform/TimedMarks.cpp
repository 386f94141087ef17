/*
 * Appends timing lines to the file named by ZENTRI_MARKS. A single Marks, built on the first Mark,
 * opens that file and notes the process's creation time. Each later Mark writes its text and the
 * milliseconds since that creation time.
 */
#include "platform/TimedMarks.h"

#include <windows.h>

#include <cstdio>

namespace platform {
namespace {

// Joins a FILETIME into one count of 100-nanosecond units.
ULONGLONG Hundreds(const FILETIME& t) { return (static_cast<ULONGLONG>(t.dwHighDateTime) << 32) | t.dwLowDateTime; }

struct Marks {
    HANDLE file = INVALID_HANDLE_VALUE;
    ULONGLONG created = 0;

    Marks() {
        wchar_t path[MAX_PATH] = {};
        DWORD n = GetEnvironmentVariableW(L"ZENTRI_MARKS", path, MAX_PATH);
        // A value that does not fit makes GetEnvironmentVariableW give the size it needs, so it is
        // treated like a missing variable.
        if (n == 0 || n >= MAX_PATH) return;
        FILETIME c, e, k, u;
        if (!GetProcessTimes(GetCurrentProcess(), &c, &e, &k, &u)) return;
        created = Hundreds(c);
        // With FILE_APPEND_DATA every write goes to the end, and the sharing flags let several
        // processes append to one file; OPEN_ALWAYS creates it when absent.
        file = CreateFileW(path, FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_ALWAYS,
                           FILE_ATTRIBUTE_NORMAL, nullptr);
    }
    ~Marks() {
        if (file != INVALID_HANDLE_VALUE) CloseHandle(file);
    }
    Marks(const Marks&) = delete;
    Marks& operator=(const Marks&) = delete;
};

Marks& TheMarks() {
    static Marks marks;
    return marks;
}

}  // namespace

void Mark(const char* what) {
    Marks& m = TheMarks();
    if (m.file == INVALID_HANDLE_VALUE) return;
    FILETIME now;
    GetSystemTimeAsFileTime(&now);  // fine-grained under Wine; XP has no finer form
    char line[160];
    // Dividing by 1e4 turns 100 ns units into ms: 12,345,000 units print as 1234.5. The %.100s
    // limit keeps the line within its 160 bytes.
    int n = std::sprintf(line, "%.100s %.1f\n", what, static_cast<double>(Hundreds(now) - m.created) / 1e4);
    DWORD wrote = 0;
    if (n > 0) WriteFile(m.file, line, static_cast<DWORD>(n), &wrote, nullptr);
}

}  // namespace platform

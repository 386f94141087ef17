// Stands in for a system program in setup tests: appends the command line it was started with to
// "<its own path>.args", one line each, and ends with success.
#include <windows.h>

#include <string>

#include "tests/automation/line_log.h"

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
    wchar_t self[MAX_PATH];
    DWORD n = GetModuleFileNameW(nullptr, self, MAX_PATH);
    if (n == 0 || n == MAX_PATH) return 1;
    return autom::AppendLine(std::wstring(self) + L".args", GetCommandLineW()) ? 0 : 1;
}

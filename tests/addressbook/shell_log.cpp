// Stands in for the browser and the mail program in tests: registered as the http and mailto
// handler, it appends what it was given to the file named first on its command line, one line each.
#include <windows.h>

#include <shellapi.h>

#include <string>

#include "tests/automation/line_log.h"

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
    int argc = 0;
    LPWSTR* argv = CommandLineToArgvW(GetCommandLineW(), &argc);
    if (!argv || argc < 3) return 1;
    std::wstring file = argv[1], given = argv[2];
    LocalFree(argv);
    return autom::AppendLine(file, given) ? 0 : 1;
}

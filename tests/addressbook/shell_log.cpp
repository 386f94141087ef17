// Stands in for the browser and the mail program in tests: registered as the http and mailto
// handler, it appends what it was given to the file named first on its command line, one line each.
#include <windows.h>

#include <shellapi.h>

#include <string>

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
    int argc = 0;
    LPWSTR* argv = CommandLineToArgvW(GetCommandLineW(), &argc);
    if (!argv || argc < 3) return 1;
    std::wstring given = argv[2];
    int bytes =
        WideCharToMultiByte(CP_UTF8, 0, given.c_str(), static_cast<int>(given.size()), nullptr, 0, nullptr, nullptr);
    std::string line(static_cast<size_t>(bytes), '\0');
    WideCharToMultiByte(CP_UTF8, 0, given.c_str(), static_cast<int>(given.size()), line.data(), bytes, nullptr,
                        nullptr);
    line += '\n';
    // Appends in one write, so two handlers started together do not mix their lines.
    HANDLE file = CreateFileW(argv[1], FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_ALWAYS,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    LocalFree(argv);
    if (file == INVALID_HANDLE_VALUE) return 1;
    DWORD written = 0;
    BOOL ok = WriteFile(file, line.data(), static_cast<DWORD>(line.size()), &written, nullptr);
    CloseHandle(file);
    return ok && written == line.size() ? 0 : 1;
}

/*
 * Loads five system libraries lazily through Library objects and exposes wrappers over their
 * calls. Each Library loads its module from the system folder on its first Get and keeps it. Each
 * wrapper looks its function up by name when called and gives nullopt, false, zero or its input
 * back when the library or the function is missing. Winsock alone is resolved and started once,
 * behind a function-local static, and then handed out as a table of calls.
 */
#include "platform/SystemLibraries.h"

#include <wincrypt.h>
#include <mmsystem.h>
#include <shlobj.h>

namespace platform {
namespace {

// Loads a library from the system folder only, never from the program's or the current folder.
HMODULE LoadSystemLibrary(const wchar_t* name) {
    wchar_t folder[MAX_PATH] = {};
    // GetSystemDirectoryW gives 0 on failure, or the size it needs (at least MAX_PATH) when the
    // folder does not fit, so both cases give no library.
    UINT n = GetSystemDirectoryW(folder, MAX_PATH);
    if (n == 0 || n >= MAX_PATH) return nullptr;
    std::wstring path(folder, n);
    path += L'\\';
    path += name;
    return LoadLibraryW(path.c_str());
}

// A library loaded once and kept for the program's life, as a delay-loaded import would be.
class Library {
public:
    explicit Library(const wchar_t* name) : name_(name) {}
    HMODULE Get() {
        // tried_ is set before the load, so a failed load is not retried and Get keeps giving
        // null.
        if (!tried_) {
            tried_ = true;
            module_ = LoadSystemLibrary(name_);
        }
        return module_;
    }
    HMODULE Loaded() const { return module_; }

    template <class F>
    bool Find(F& fn, const char* proc) {
        HMODULE m = Get();
        // FARPROC is turned into the caller's function-pointer type through void*; a missing name
        // leaves `fn` null.
        fn = m ? reinterpret_cast<F>(reinterpret_cast<void*>(GetProcAddress(m, proc))) : nullptr;
        return fn != nullptr;
    }

private:
    const wchar_t* name_;
    HMODULE module_ = nullptr;
    bool tried_ = false;
};

Library g_ws2(L"ws2_32.dll");
Library g_crypt(L"crypt32.dll");
Library g_winmm(L"winmm.dll");
Library g_comdlg(L"comdlg32.dll");
Library g_ole(L"ole32.dll");

bool LoadWinsock(WinsockCalls& w) {
    // The && chain stops at the first name that is missing, so later fields keep their zero value.
    bool all = g_ws2.Find(w.socket, "socket") && g_ws2.Find(w.closesocket, "closesocket") &&
               g_ws2.Find(w.connect, "connect") && g_ws2.Find(w.send, "send") && g_ws2.Find(w.recv, "recv") &&
               g_ws2.Find(w.select, "select") && g_ws2.Find(w.setsockopt, "setsockopt") &&
               g_ws2.Find(w.WSAGetLastError, "WSAGetLastError") && g_ws2.Find(w.WSAEventSelect, "WSAEventSelect") &&
               g_ws2.Find(w.WSAEnumNetworkEvents, "WSAEnumNetworkEvents") &&
               g_ws2.Find(w.WSAAsyncGetHostByName, "WSAAsyncGetHostByName") &&
               g_ws2.Find(w.WSACancelAsyncRequest, "WSACancelAsyncRequest");
    decltype(&::WSAStartup) startup = nullptr;
    // WSAStartup is looked up and called only once every other call is found.
    if (!all || !g_ws2.Find(startup, "WSAStartup")) return false;
    WSADATA data;
    return startup(MAKEWORD(2, 2), &data) == 0;
}

}  // namespace

const WinsockCalls* Winsock() {
    static WinsockCalls calls{};
    // The static initializer runs LoadWinsock once, even when it fails, so a failed load gives
    // null for the rest of the run.
    static const bool ready = LoadWinsock(calls);
    return ready ? &calls : nullptr;
}


void CloseSocket(SOCKET s) {
    if (const WinsockCalls* w = Winsock()) w->closesocket(s);
}

std::optional<std::vector<unsigned char>> ProtectForUser(const std::string& clear) {
    decltype(&::CryptProtectData) protect = nullptr;
    if (!g_crypt.Find(protect, "CryptProtectData")) return std::nullopt;
    // DATA_BLOB takes a non-const pointer, hence the const_cast on the input text.
    DATA_BLOB in{static_cast<DWORD>(clear.size()), reinterpret_cast<BYTE*>(const_cast<char*>(clear.data()))};
    DATA_BLOB out{};
    if (!protect(&in, nullptr, nullptr, nullptr, nullptr, CRYPTPROTECT_UI_FORBIDDEN, &out)) return std::nullopt;
    std::vector<unsigned char> bytes(out.pbData, out.pbData + out.cbData);
    // The output buffer is allocated by the API and freed with LocalFree once it has been copied.
    LocalFree(out.pbData);
    return bytes;
}

std::optional<std::string> UnprotectForUser(const std::vector<unsigned char>& protectedBytes) {
    decltype(&::CryptUnprotectData) unprotect = nullptr;
    if (!g_crypt.Find(unprotect, "CryptUnprotectData")) return std::nullopt;
    // The copy gives a non-const buffer for the blob without casting away const.
    std::vector<unsigned char> copy = protectedBytes;
    DATA_BLOB in{static_cast<DWORD>(copy.size()), copy.data()};
    DATA_BLOB out{};
    if (!unprotect(&in, nullptr, nullptr, nullptr, nullptr, CRYPTPROTECT_UI_FORBIDDEN, &out)) return std::nullopt;
    std::string clear(reinterpret_cast<const char*>(out.pbData), out.cbData);
    // The clear text is zeroed in the API's buffer before that buffer is freed.
    SecureZeroMemory(out.pbData, out.cbData);
    LocalFree(out.pbData);
    return clear;
}

std::optional<std::string> ToBase64(const std::vector<unsigned char>& bytes) {
    decltype(&::CryptBinaryToStringA) encode = nullptr;
    if (!g_crypt.Find(encode, "CryptBinaryToStringA")) return std::nullopt;
    // The library is checked first, so empty input gives an empty text only when the library is
    // present.
    if (bytes.empty()) return std::string();
    const auto size = static_cast<DWORD>(bytes.size());
    DWORD chars = 0;
    // The first call, with a null buffer, asks for the size; the second fills the buffer.
    if (!encode(bytes.data(), size, CRYPT_STRING_BASE64, nullptr, &chars)) return std::nullopt;
    std::string text(chars, '\0');
    if (!encode(bytes.data(), size, CRYPT_STRING_BASE64, text.data(), &chars)) return std::nullopt;
    // After the filling call, `chars` no longer counts the ending NUL.
    text.resize(chars);
    // XP knows no CRYPT_STRING_NOCRLF: the line breaks it puts in are taken out here.
    std::erase_if(text, [](char c) { return c == '\r' || c == '\n'; });
    return text;
}

std::optional<std::vector<unsigned char>> FromBase64(std::string_view text) {
    // The library passes over blanks and breaks and may take a text without its padding: only the
    // strict form is taken.
    if (text.empty() || text.size() % 4 != 0) return std::nullopt;
    // For example, "QQ==" gives pad 2, so only "QQ" is checked. "Q=Q=" gives pad 1, and its inner
    // '=' then fails the alphabet test.
    const size_t pad = text.ends_with("==") ? 2 : text.ends_with('=') ? 1 : 0;
    for (size_t i = 0; i < text.size() - pad; ++i) {
        const char c = text[i];
        if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+' || c == '/'))
            return std::nullopt;
    }
    decltype(&::CryptStringToBinaryA) decode = nullptr;
    if (!g_crypt.Find(decode, "CryptStringToBinaryA")) return std::nullopt;
    const auto chars = static_cast<DWORD>(text.size());
    DWORD size = 0;
    // As in ToBase64, a size query comes before the real decode.
    if (!decode(text.data(), chars, CRYPT_STRING_BASE64, nullptr, &size, nullptr, nullptr)) return std::nullopt;
    std::vector<unsigned char> bytes(size);
    if (!decode(text.data(), chars, CRYPT_STRING_BASE64, bytes.data(), &size, nullptr, nullptr)) return std::nullopt;
    bytes.resize(size);
    return bytes;
}

bool PlaySoundFileAsync(const std::wstring& path) {
    decltype(&::PlaySoundW) play = nullptr;
    if (!g_winmm.Find(play, "PlaySoundW")) return false;
    // SND_NODEFAULT plays nothing for a missing file. SND_ASYNC returns without waiting for the
    // sound to end.
    return play(path.c_str(), nullptr, SND_FILENAME | SND_NODEFAULT | SND_ASYNC) != FALSE;
}

int WaveOutDevices() {
    decltype(&::waveOutGetNumDevs) count = nullptr;
    if (!g_winmm.Find(count, "waveOutGetNumDevs")) return 0;
    return static_cast<int>(count());
}

bool OpenFileDialog(OPENFILENAMEW& ofn) {
    decltype(&::GetOpenFileNameW) open = nullptr;
    if (!g_comdlg.Find(open, "GetOpenFileNameW")) return false;
    return open(&ofn) != FALSE;
}

std::wstring ShortcutTarget(const std::wstring& link) {
    decltype(&::CoInitializeEx) init = nullptr;
    decltype(&::CoCreateInstance) create = nullptr;
    decltype(&::CoUninitialize) uninit = nullptr;
    if (!g_ole.Find(init, "CoInitializeEx") || !g_ole.Find(create, "CoCreateInstance") ||
        !g_ole.Find(uninit, "CoUninitialize"))
        return link;
    // COM is released at the end only when this call succeeded; S_FALSE (already initialized)
    // counts as success and is balanced too.
    HRESULT com = init(nullptr, COINIT_APARTMENTTHREADED);
    std::wstring target = link;
    IShellLinkW* shell = nullptr;
    if (SUCCEEDED(create(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkW,
                         reinterpret_cast<void**>(&shell)))) {
        IPersistFile* file = nullptr;
        if (SUCCEEDED(shell->QueryInterface(IID_IPersistFile, reinterpret_cast<void**>(&file)))) {
            wchar_t path[MAX_PATH] = {};
            // GetPath gives S_FALSE when the link has no file path, so only S_OK with a non-empty
            // path replaces the shortcut's own path.
            if (SUCCEEDED(file->Load(link.c_str(), STGM_READ)) && shell->GetPath(path, MAX_PATH, nullptr, 0) == S_OK &&
                path[0])
                target = path;
            file->Release();
        }
        shell->Release();
    }
    if (SUCCEEDED(com)) uninit();
    return target;
}

}  // namespace platform

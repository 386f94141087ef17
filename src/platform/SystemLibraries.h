#pragma once
// Winsock, the crypto API, the multimedia library, the common dialogs and COM, loaded from the
// system folder on first use: a program that never checks mail, plays a sound or browses for a file
// never maps them (under Wine the crypto library alone brings a whole TLS stack, and the common
// dialogs bring the print spooler with its printing system). Nothing in the programs links them.
#include <winsock2.h>
#include <ws2tcpip.h>
#include <windows.h>
#include <commdlg.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/UniqueHandle.h"

namespace platform {

// The Winsock calls the programs use, started (version 2.2) on the first call to Winsock().
struct WinsockCalls {
    decltype(&::socket) socket;
    decltype(&::closesocket) closesocket;
    decltype(&::connect) connect;
    decltype(&::send) send;
    decltype(&::recv) recv;
    decltype(&::select) select;
    decltype(&::setsockopt) setsockopt;
    decltype(&::WSAGetLastError) WSAGetLastError;
    decltype(&::WSAEventSelect) WSAEventSelect;
    decltype(&::WSAEnumNetworkEvents) WSAEnumNetworkEvents;
    decltype(&::WSAAsyncGetHostByName) WSAAsyncGetHostByName;
    decltype(&::WSACancelAsyncRequest) WSACancelAsyncRequest;
};
// Null when the library cannot be loaded or started.
const WinsockCalls* Winsock();
// Closes a socket that Winsock() made.
void CloseSocket(SOCKET s);
// Here rather than beside the other handles, so that only the socket's users see Winsock.
using UniqueSocket = UniqueAny<SOCKET, INVALID_SOCKET, CloseSocket>;

// CryptProtectData / CryptUnprotectData for the current user, without a prompt. nullopt when the
// library is missing or the call fails (for unprotecting: the bytes are not ours to open).
std::optional<std::vector<unsigned char>> ProtectForUser(const std::string& clear);
std::optional<std::string> UnprotectForUser(const std::vector<unsigned char>& protectedBytes);

// Base64 through the same library (CryptBinaryToStringA / CryptStringToBinaryA, as XP has them): the
// text in one line. nullopt when the library is missing, or for a text that is not Base64 (whole
// groups of four characters of the alphabet, "=" only at its end).
std::optional<std::string> ToBase64(const std::vector<unsigned char>& bytes);
std::optional<std::vector<unsigned char>> FromBase64(std::string_view text);

// PlaySound with SND_FILENAME | SND_NODEFAULT | SND_ASYNC; false when it failed.
bool PlaySoundFileAsync(const std::wstring& path);
// waveOutGetNumDevs; 0 when the library is missing.
int WaveOutDevices();

// GetOpenFileNameW; false when the library is missing or the dialog was cancelled.
bool OpenFileDialog(OPENFILENAMEW& ofn);

// The file a shortcut (.lnk) points to, read through the shell's link object; the shortcut itself
// when it cannot be read.
std::wstring ShortcutTarget(const std::wstring& link);

}  // namespace platform

#include "mail/Pop3Link.h"

#include <cstring>

#include "platform/SystemLibraries.h"
#include "platform/Utf.h"
#include "platform/WindowClass.h"

namespace mail {

std::string SocketErrorText(int code) {
    wchar_t* buf = nullptr;
    DWORD n =
        FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                       nullptr, static_cast<DWORD>(code), 0, reinterpret_cast<wchar_t*>(&buf), 0, nullptr);
    std::string text;
    if (n && buf) {
        std::wstring w(buf, n);
        while (!w.empty() && (w.back() == L'\r' || w.back() == L'\n' || w.back() == L' ')) w.pop_back();
        text = platform::Narrow(w);
    }
    if (buf) LocalFree(buf);
    if (text.empty()) text = "网络错误 " + std::to_string(code);
    return text;
}

namespace {
constexpr UINT kResolvedMsg = WM_APP + 1;
constexpr const wchar_t* kResolverClass = L"ZentriPop3Resolver";
}  // namespace

LRESULT CALLBACK Pop3Link::ResolverProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    if (msg == kResolvedMsg) {
        if (auto* link = reinterpret_cast<Pop3Link*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA)))
            link->Resolved(reinterpret_cast<HANDLE>(wp), lp);
        return 0;
    }
    return DefWindowProcW(hwnd, msg, wp, lp);
}

void Pop3Link::Connect(const in_addr& address) {
    sockaddr_in to{};
    to.sin_family = AF_INET;
    // The port in network byte order, without the library's helper.
    to.sin_port = static_cast<u_short>(((port_ & 0xff) << 8) | (port_ >> 8));
    to.sin_addr = address;
    int r = ws_->connect(sock_.get(), reinterpret_cast<const sockaddr*>(&to), sizeof to);
    if (r != 0 && ws_->WSAGetLastError() != WSAEWOULDBLOCK) return;
    open_ = true;
}

void Pop3Link::Resolved(HANDLE task, LPARAM result) {
    if (task != lookup_ || !sock_) return;  // an answer for a lookup that was given up
    lookup_ = nullptr;
    if (WSAGETASYNCERROR(result) != 0) return;
    const auto* he = reinterpret_cast<const hostent*>(hostent_.data());
    if (he->h_addrtype != AF_INET || !he->h_addr_list || !he->h_addr_list[0]) return;
    in_addr address;
    memcpy(&address, he->h_addr_list[0], sizeof address);
    Connect(address);
}

bool Pop3Link::Open(const std::string& host, unsigned short port, std::string& error) {
    Close();
    replies_.Clear();
    ws_ = platform::Winsock();
    if (!ws_) {
        error = SocketErrorText(WSASYSNOTREADY);
        return false;
    }
    sock_.reset(ws_->socket(AF_INET, SOCK_STREAM, IPPROTO_TCP));
    if (!sock_) {
        error = SocketErrorText(ws_->WSAGetLastError());
        return false;
    }
    event_.reset(CreateEventW(nullptr, TRUE, FALSE, nullptr));  // what WSACreateEvent makes
    if (!event_ || ws_->WSAEventSelect(sock_.get(), event_.get(), FD_CONNECT | FD_READ | FD_CLOSE) != 0) {
        error = SocketErrorText(event_ ? ws_->WSAGetLastError() : static_cast<int>(GetLastError()));
        Close();
        return false;
    }
    // Replies are one short line each; don't let them wait for more.
    BOOL noDelay = TRUE;
    ws_->setsockopt(sock_.get(), IPPROTO_TCP, TCP_NODELAY, reinterpret_cast<const char*>(&noDelay), sizeof noDelay);

    port_ = port;
    if (host.empty()) return true;
    if (auto quad = DottedQuad(host)) {
        in_addr address{};
        std::memcpy(&address, quad->data(), quad->size());
        Connect(address);
        return true;
    }
    // A name: its lookup must not hold up the tool, so it runs while the caller's wait goes on.
    if (!resolver_) {
        platform::RegisterWindowClass(platform::Narrow(kResolverClass), ResolverProc, {.arrowCursor = false});
        resolver_.reset(CreateWindowExW(0, kResolverClass, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                                        GetModuleHandleW(nullptr), nullptr));
        if (!resolver_) return true;
        SetWindowLongPtrW(resolver_.get(), GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    }
    hostent_.assign(MAXGETHOSTSTRUCT, 0);
    lookup_ = ws_->WSAAsyncGetHostByName(resolver_.get(), kResolvedMsg, host.c_str(), hostent_.data(),
                                         static_cast<int>(hostent_.size()));
    return true;
}

bool Pop3Link::Send(const std::string& text, std::string& error) {
    if (!sock_) {
        error = SocketErrorText(WSAENOTCONN);
        return false;
    }
    size_t done = 0;
    while (done < text.size()) {
        int n = ws_->send(sock_.get(), text.data() + done, static_cast<int>(text.size() - done), 0);
        if (n == SOCKET_ERROR) {
            int code = ws_->WSAGetLastError();
            if (code == WSAEWOULDBLOCK) {
                // A command is a few bytes; a full send buffer clears almost at once.
                fd_set w;
                FD_ZERO(&w);
                FD_SET(sock_.get(), &w);
                timeval tv{1, 0};
                if (ws_->select(0, nullptr, &w, nullptr, &tv) == 1) continue;
            }
            error = SocketErrorText(code);
            return false;
        }
        done += static_cast<size_t>(n);
    }
    return true;
}

void Pop3Link::Read() {
    if (!open_) return;
    WSANETWORKEVENTS what{};
    if (ws_->WSAEnumNetworkEvents(sock_.get(), event_.get(), &what) != 0) {
        open_ = false;
        return;
    }
    if (what.lNetworkEvents & FD_CONNECT) {
        // A refused connection only shows up as no reply ever coming.
        if (what.iErrorCode[FD_CONNECT_BIT] != 0) {
            open_ = false;
            return;
        }
        connected_ = true;
    }
    char buf[4096];
    // Read no further than the next complete reply: a server that floods gets no more memory.
    while (!replies_.HasReply()) {
        int n = ws_->recv(sock_.get(), buf, sizeof buf, 0);
        if (n > 0) {
            connected_ = true;
            replies_.Append(std::string_view(buf, static_cast<size_t>(n)));
            continue;
        }
        if (n == 0 || ws_->WSAGetLastError() != WSAEWOULDBLOCK) {
            // Closed or reset by the server: what is buffered stays to be taken, nothing more comes.
            open_ = false;
            dropped_ = connected_;
        }
        return;
    }
}

void Pop3Link::Close() {
    if (lookup_) {
        ws_->WSACancelAsyncRequest(lookup_);
        lookup_ = nullptr;
    }
    open_ = false;
    connected_ = false;
    dropped_ = false;
    sock_.reset();
    event_.reset();
}

}  // namespace mail

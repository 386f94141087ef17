#pragma once
// One POP3 connection: a non-blocking TCP client whose readiness is signalled through an event,
// so a wait can sleep on the socket and the message queue together.
#include <winsock2.h>
#include <windows.h>

#include <string>
#include <vector>

#include "mail/MailText.h"
#include "platform/SystemLibraries.h"
#include "platform/UniqueHandle.h"

namespace mail {

inline constexpr unsigned short kPop3Port = 110;

class Pop3Link {
public:
    Pop3Link() = default;
    ~Pop3Link() { Close(); }
    Pop3Link(const Pop3Link&) = delete;
    Pop3Link& operator=(const Pop3Link&) = delete;

    // Starts connecting. A host name is looked up without blocking: the answer arrives as a window
    // message while the caller's wait runs the queue, and the connection starts then. A host that
    // does not resolve or a connection that fails only shows up as no reply ever coming. False (with
    // a description) when the socket itself could not be made.
    bool Open(const std::string& host, unsigned short port, std::string& error);
    // Sends the whole text; false with a description when the connection refused it.
    bool Send(const std::string& text, std::string& error);
    // Reads whatever has arrived into the reply buffer, without blocking.
    void Read();
    // The event to wait on, or null when nothing more can arrive.
    HANDLE ReadyEvent() const { return open_ ? event_.get() : nullptr; }
    ReplyBuffer& Replies() { return replies_; }
    // True once the server closed or reset a connection that was made: no reply can come any more
    // beyond what is buffered.
    bool Dropped() const { return dropped_; }
    // Drops the connection at once; nothing more is read from it.
    void Close();

private:
    static LRESULT CALLBACK ResolverProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);
    void Connect(const in_addr& address);
    void Resolved(HANDLE task, LPARAM result);

    platform::UniqueSocket sock_;
    platform::UniqueHwnd resolver_;  // message-only window that receives the lookup's answer
    HANDLE lookup_ = nullptr;        // the lookup under way, if any
    std::vector<char> hostent_;      // where the lookup writes its answer
    unsigned short port_ = 0;
    platform::UniqueHandle event_;
    ReplyBuffer replies_;
    const platform::WinsockCalls* ws_ = nullptr;  // set by the first Open
    bool open_ = false;
    bool connected_ = false;
    bool dropped_ = false;
};

// The platform's text for a socket error code.
std::string SocketErrorText(int code);

}  // namespace mail

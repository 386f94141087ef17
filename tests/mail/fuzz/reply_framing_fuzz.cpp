// Fuzz target: whatever a server sends, in whatever pieces, is cut into replies that lie exactly
// on the data, one line each, never longer than the limit.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "mail/MailText.h"

namespace {
void Require(bool ok) {
    if (!ok) std::abort();
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    // The first byte picks the size of the pieces the data arrives in.
    const size_t piece = data[0] % 64 + 1;
    std::string_view all(reinterpret_cast<const char*>(data) + 1, size - 1);
    mail::ReplyBuffer buffer;
    size_t at = 0;  // how far the replies taken so far reach into `all`
    for (size_t fed = 0; fed < all.size();) {
        size_t n = std::min(piece, all.size() - fed);
        buffer.Append(all.substr(fed, n));
        fed += n;
        std::string reply;
        for (;;) {
            bool has = buffer.HasReply();
            mail::ReplyBuffer::Take kind = buffer.TakeReply(reply);
            Require(has == (kind != mail::ReplyBuffer::Take::None));
            if (kind == mail::ReplyBuffer::Take::None) break;
            Require(all.substr(at).starts_with(reply));
            Require(reply.find('\n') == std::string::npos);
            at += reply.size();
            if (kind == mail::ReplyBuffer::Take::Overlong) {
                Require(reply.size() == mail::ReplyBuffer::kMaxLine);
                continue;
            }
            Require(reply.size() < mail::ReplyBuffer::kMaxLine);
            if (all.substr(at).starts_with("\r\n"))
                at += 2;
            else {
                Require(all.substr(at).starts_with("\n"));
                at += 1;
            }
            Require(at <= fed);
        }
    }
    return 0;
}

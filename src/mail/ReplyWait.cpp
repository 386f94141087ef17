#include "mail/ReplyWait.h"

#include <optional>

#include "platform/World.h"

namespace mail {
namespace {

constexpr uint32_t kStepMs = 200;

// A 32-bit tick count: only differences are taken, so its wrap after 49.7 days does no harm.
uint32_t Now() { return platform::World().TickMs(); }

// A reply that is there, taken; nullopt while none is.
std::optional<Wait> Taken(Pop3Link& link, std::string& reply) {
    link.Read();
    switch (link.Replies().TakeReply(reply)) {
        case ReplyBuffer::Take::Line:
            return Wait::Reply;
        case ReplyBuffer::Take::Overlong:
            return Wait::NoReply;
        case ReplyBuffer::Take::None:
            break;
    }
    // A connection the server closed or reset brings nothing more: no use waiting out the time.
    if (link.Dropped()) return Wait::NoReply;
    return std::nullopt;
}

}  // namespace

Wait WaitFor(Pop3Link& link, double timeOutSeconds, std::string& reply, const WaitHooks& hooks) {
    const uint32_t start = Now();
    for (;;) {
        if (auto w = Taken(link, reply)) return *w;
        double elapsed = static_cast<double>(Now() - start) / 1000.0;
        if (!hooks.pump()) return Wait::Abandoned;
        if (auto w = Taken(link, reply)) return *w;
        if (timeOutSeconds < elapsed) return Wait::NoReply;

        // Sleep out the step on the socket and the queue together, so a reply is taken as it comes.
        const uint32_t stepStart = Now();
        bool replyCame = false;
        for (uint32_t spent = 0; spent < kStepMs && !replyCame; spent = Now() - stepStart) {
            HANDLE ready = link.ReadyEvent();
            DWORD count = ready ? 1 : 0;
            DWORD r = MsgWaitForMultipleObjects(count, ready ? &ready : nullptr, FALSE, kStepMs - spent, QS_ALLINPUT);
            if (ready && r == WAIT_OBJECT_0) {
                link.Read();
                replyCame = link.Replies().HasReply() || link.Dropped();
            } else if (r == WAIT_OBJECT_0 + count) {
                if (!hooks.pump()) return Wait::Abandoned;
            }
        }
        if (!replyCame) hooks.turnIcon();
    }
}

}  // namespace mail

#pragma once
// The wait for one server reply: the tool's messages keep running, and the mail icon turns while
// nothing has come.
#include <functional>
#include <string>

#include "mail/Pop3Link.h"

namespace mail {

enum class Wait {
    Reply,      // a reply line came
    NoReply,    // none within the time-out, an overlong line, or the connection went
    Abandoned,  // the window went or the tool is ending: leave at once
};

struct WaitHooks {
    // Runs the pending messages; false when the wait has to end.
    std::function<bool()> pump;
    // Turns the icon to its next waiting picture.
    std::function<void()> turnIcon;
};

// Waits up to `timeOutSeconds` (a little over) for the next reply. The icon is never updated
// while a reply is there to be taken: a frame is shown only when a step of the wait passes
// without one, so a server that answers at once never waits on the shell.
Wait WaitFor(Pop3Link& link, double timeOutSeconds, std::string& reply, const WaitHooks& hooks);

}  // namespace mail

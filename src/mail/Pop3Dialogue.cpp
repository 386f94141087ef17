#include "mail/Pop3Dialogue.h"

#include <algorithm>

#include "mail/MailText.h"
#include "res/mail_ids.h"

namespace mail {
namespace {

constexpr Pop3Step kSteps[kPop3Steps] = {
    {"", kNoAnswer, kNoAnswerTitle, IDS_MAIL_BAD_SERVER},
    {"USER ", kBadLogin, kBadLoginTitle, IDS_MAIL_BAD_USER},
    {"PASS ", kBadLogin, kBadLoginTitle, IDS_MAIL_BAD_PASSWORD},
    {"STAT", kNoAnswer, kNoAnswerTitle, IDS_MAIL_BAD_STAT},
};

}  // namespace

const Pop3Step& Pop3StepAt(int step) { return kSteps[std::clamp(step, 0, kPop3Steps - 1)]; }

Pop3Dialogue::Pop3Dialogue(std::string user, std::string password)
    : user_(std::move(user)), password_(std::move(password)) {}

Pop3Dialogue::~Pop3Dialogue() {
    // The password goes no further than this dialogue.
    std::fill(password_.begin(), password_.end(), '\0');
}

void Pop3Dialogue::SetLogin(std::string user, std::string password) {
    std::fill(password_.begin(), password_.end(), '\0');
    user_ = std::move(user);
    password_ = std::move(password);
}

Pop3Dialogue::Answer Pop3Dialogue::Next(std::optional<std::string_view> reply) {
    if (step_ >= kPop3Steps) return Fail();  // the dialogue is over; nothing more to answer
    if (!reply || !ReplyIs(*reply, "+OK")) return Fail();
    if (step_ == kPop3Steps - 1) {
        Answer done{Answer::Done, {}, step_, CutStatCount(*reply), {}};
        if (done.countText) done.count = StatCountNumber(*done.countText);
        step_ = kPop3Steps;
        return done;
    }
    ++step_;
    std::string_view argument = step_ == 1 ? std::string_view(user_) : step_ == 2 ? password_ : std::string_view();
    // A user name or password with a line break in it is never sent: it is a wrong one.
    if (!FitsOneCommand(argument)) return Fail();
    return {Answer::Send, std::string(kSteps[step_].command).append(argument).append("\r\n"), step_, {}, {}};
}

}  // namespace mail

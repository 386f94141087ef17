/*
 * Builds the home, forum and feedback targets from the two vendor constants and hands each to the
 * shell.
 */
#include "skin/VendorLinks.h"

#include "platform/World.h"

namespace skin {
namespace {
void Open(const std::string& target) { platform::World().ShellOpen(nullptr, "", target, "", "C:\\", SW_SHOWNORMAL); }
}  // namespace

std::string HomeTarget() { return kHomePage; }

std::string ForumTarget() { return std::string(kHomePage) + "/software/dispbbs.asp?boardid=2&Id=1"; }

// Subject and body ride in the mailto query string as plain text.
std::string FeedbackTarget() {
    return std::string("mailto:") + kFeedbackMailbox + "?subject=意见反馈 &body=如果您无法发送电子邮件，请登陆" +
           kHomePage + "/software/留下您的宝贝意见和建议，谢谢！";
}

void OpenHome() { Open(HomeTarget()); }
void OpenForum() { Open(ForumTarget()); }
void SendFeedback() { Open(FeedbackTarget()); }

}  // namespace skin

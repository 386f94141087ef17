#pragma once
// The vendor links: home page, forum page, feedback mail.
#include <string>

namespace skin {

inline constexpr const char* kHomePage = "http://www.velmo.example";
inline constexpr const char* kFeedbackMailbox = "feedback@velmo.example";

std::string HomeTarget();
std::string ForumTarget();
std::string FeedbackTarget();

// Each hands its target to the shell and returns at once; the result is not examined.
void OpenHome();
void OpenForum();
void SendFeedback();

}  // namespace skin

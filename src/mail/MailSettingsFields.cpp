/*
 * Runs the dialog's save checks in page order: the four page-1 boxes must not be empty, then the
 * page-2 interval and timeout must each begin with a number above 0.
 */
#include "mail/MailSettingsFields.h"

#include "mail/MailText.h"

namespace mail {

std::optional<FieldProblem> FirstFieldProblem(const SettingsFields& f) {
    if (f.mailadd.empty()) return FieldProblem{"您还没有输入您的电子邮件地址！", 1, FieldBox::MailAdd};
    if (f.host.empty()) return FieldProblem{"您还没有设置您的POP3服务器或IP地址！", 1, FieldBox::Host};
    if (f.user.empty()) return FieldProblem{"您没有输入您的用户名！", 1, FieldBox::User};
    if (f.passwd.empty()) return FieldProblem{"您没有输入您的登陆密码！", 1, FieldBox::Passwd};
    // Text with no leading number, such as "abc", reads as 0 and fails here.
    if (!(LeadingNumber(f.interval) > 0)) return FieldProblem{"输入的检查邮件时间间隔必须大于0", 2, FieldBox::Interval};
    if (!(LeadingNumber(f.timeout) > 0)) return FieldProblem{"输入的服务器响应时间必须大于0", 2, FieldBox::Timeout};
    return std::nullopt;
}

}  // namespace mail

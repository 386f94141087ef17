#pragma once
// What the mail settings dialog checks before it saves, without a window: the boxes' texts in,
// the first problem out.
#include <optional>
#include <string>

namespace mail {

// The dialog's boxes as the user left them.
struct SettingsFields {
    std::string mailadd;
    std::string host;
    std::string user;
    std::string passwd;
    std::string interval;
    std::string timeout;
    std::string program;
    std::string arguments;
    std::string sound;
};

// The boxes a failed check sends the user back to.
enum class FieldBox { MailAdd, Host, User, Passwd, Interval, Timeout };

struct FieldProblem {
    const char* message;
    int page;  // 1 to 3
    FieldBox box;
};

inline constexpr const char* kFieldProblemTitle = "注意";

// The first failing check in the dialog's order, or nullopt when all pass. A box of blanks is
// not empty; a number is the one the text begins with (none counts as 0).
std::optional<FieldProblem> FirstFieldProblem(const SettingsFields& fields);

}  // namespace mail

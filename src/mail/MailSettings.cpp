/*
 * Keeps the mail settings for the rest of the tray tool: LoadMailSettings reads each key under the
 * program's own name into the shared MailSettings record, and StartMailChecker puts the checker
 * icon up only when host, user and password are all filled in. The password is held in clear only
 * in memory. In the store it is kept protected for the current user as Base64 text, so writing
 * goes through ProtectPassword and reading through OpenProtectedPassword. A value that cannot be
 * opened is taken as clear text and is written back protected.
 */
#include "mail/MailSettings.h"

#include <windows.h>

#include "mail/MailSettingsDialog.h"
#include "mail/MailText.h"
#include "mail/MailChecker.h"
#include "platform/World.h"
#include "platform/Registry.h"
#include "platform/SettingsKeys.h"
#include "platform/SystemLibraries.h"

namespace mail {

MailSettingsData MailSettings;
CheckerRecords CheckerState;

std::string MailAppName() { return platform::ProgramName(); }

std::string ProtectPassword(const std::string& clear) {
    if (clear.empty()) return {};
    auto bytes = platform::ProtectForUser(clear);
    // A failure in either protecting or encoding gives an empty string, which WritePassword reads
    // as "could not be protected" when the clear text was not empty.
    return bytes ? platform::ToBase64(*bytes).value_or(std::string()) : std::string();
}

std::optional<std::string> OpenProtectedPassword(const std::string& stored) {
    auto bytes = platform::FromBase64(stored);
    if (!bytes) return std::nullopt;
    // Text that is not valid Base64 gives nullopt before any unprotecting is tried.
    return platform::UnprotectForUser(*bytes);
}

std::string UnprotectPassword(const std::string& stored) {
    auto clear = OpenProtectedPassword(stored);
    // The fallback lets a value stored in clear still serve as the password.
    return clear ? *clear : stored;
}

bool WritePassword(const std::string& clear) {
    std::string stored = ProtectPassword(clear);
    // Never fall back to the clear text: a password that cannot be protected is not stored.
    if (stored.empty() && !clear.empty()) return false;
    return platform::WriteSetting(platform::keys::kMailPasswd, stored, MailAppName());
}

void LoadMailSettings() {
    std::string app = MailAppName();
    MailSettingsData& m = MailSettings;
    m.Host = platform::ReadSetting(platform::keys::kMailHost, app);
    m.User = platform::ReadSetting(platform::keys::kMailUser, app);
    std::string stored = platform::ReadSetting(platform::keys::kMailPasswd, app);
    auto clear = OpenProtectedPassword(stored);
    // m.Passwd holds its own copy of the string, so wiping `stored` below does not touch the
    // password in memory.
    m.Passwd = clear ? *clear : stored;
    // A password found in clear text (an older installation, a hand edit) is stored protected now.
    if (!clear && !stored.empty()) WritePassword(stored);
    SecureZeroMemory(stored.data(), stored.size());
    m.Interval = platform::ReadSetting(platform::keys::kMailInterval, app);
    m.Program = platform::ReadSetting(platform::keys::kMailProgram, app);
    m.Arguments = platform::ReadSetting(platform::keys::kMailArguments, app);
    m.TimeOut = platform::ReadSetting(platform::keys::kMailTimeOut, app);
    m.Sound = platform::ReadSetting(platform::keys::kMailSound, app);
    platform::AddinstText = platform::ReadInstallMarker(platform::kAddinstMarker);
}

void StartMailChecker() {
    // All three are needed to log in; any one empty sends the user to the settings instead.
    if (!MailSettings.Host.empty() && !MailSettings.User.empty() && !MailSettings.Passwd.empty()) {
        ShowCheckerTrayIcon();
        return;
    }
    // The checker does not start either way: after saving, the user starts it again.
    if (platform::MsgBox("您还没有设置您的邮件服务器信息，希望立即设置吗？", MB_YESNO, "设置") == platform::kAnswerYes)
        ShowMailSettings();
}

void ShowCheckerTrayIcon() {
    // An already loaded checker window is reused. When none can be made, or it closed again during
    // its load, no icon is added.
    if (!CheckerWindow() && !OpenCheckerWindow()) return;
    AddCheckerIconAgain();
}

bool HasSoundDevice() { return platform::World().WaveOutDeviceCount() > 0; }

void PlayMailSound() { platform::World().PlaySoundFile(MailSettings.Sound); }

}  // namespace mail

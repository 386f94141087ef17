#include "mail/MailSettings.h"

#include <windows.h>
#include <wincrypt.h>

#include <vector>

#include "mail/MailText.h"
#include "mail/MailChecker.h"
#include "platform/World.h"
#include "platform/Registry.h"
#include "platform/Settings.h"

namespace mail {

MailSettingsData MailSettings;
std::string AddinstText;

std::string MailAppName() { return platform::ProgramName(); }

std::string ProtectPassword(const std::string& clear) {
    if (clear.empty()) return {};
    DATA_BLOB in{static_cast<DWORD>(clear.size()), reinterpret_cast<BYTE*>(const_cast<char*>(clear.data()))};
    DATA_BLOB out{};
    if (!CryptProtectData(&in, nullptr, nullptr, nullptr, nullptr, CRYPTPROTECT_UI_FORBIDDEN, &out)) return {};
    std::vector<unsigned char> bytes(out.pbData, out.pbData + out.cbData);
    LocalFree(out.pbData);
    return Base64Encode(bytes);
}

std::string UnprotectPassword(const std::string& stored) {
    auto bytes = Base64Decode(stored);
    if (!bytes) return stored;
    DATA_BLOB in{static_cast<DWORD>(bytes->size()), bytes->data()};
    DATA_BLOB out{};
    if (!CryptUnprotectData(&in, nullptr, nullptr, nullptr, nullptr, CRYPTPROTECT_UI_FORBIDDEN, &out))
        return stored;
    std::string clear(reinterpret_cast<const char*>(out.pbData), out.cbData);
    SecureZeroMemory(out.pbData, out.cbData);
    LocalFree(out.pbData);
    return clear;
}

void WritePassword(const std::string& clear) {
    std::string stored = ProtectPassword(clear);
    // Never fall back to the clear text: a password that cannot be protected is not stored.
    if (stored.empty() && !clear.empty()) return;
    platform::WriteSetting(MailAppName(), kMailSection, "Passwd", stored);
}

void LoadMailSettings() {
    std::string app = MailAppName();
    MailSettingsData& m = MailSettings;
    m.Host = platform::ReadSetting(app, kMailSection, "Host", "");
    m.User = platform::ReadSetting(app, kMailSection, "User", "");
    m.Passwd = UnprotectPassword(platform::ReadSetting(app, kMailSection, "Passwd", ""));
    m.Interval = platform::ReadSetting(app, kMailSection, "Interval", "15");
    m.Program = platform::ReadSetting(app, kMailSection, "Program", "");
    m.Arguments = platform::ReadSetting(app, kMailSection, "Arguments", "");
    m.TimeOut = platform::ReadSetting(app, kMailSection, "TimeOut", "30");
    m.Sound = platform::ReadSetting(app, kMailSection, "Sound", "mail.wav");
    AddinstText = platform::ReadInstallMarker(platform::kAddinstMarker);
}

void StartMailChecker() {
    if (!MailSettings.Host.empty() && !MailSettings.User.empty() && !MailSettings.Passwd.empty()) {
        ShowCheckerTrayIcon();
        return;
    }
    // On Yes the settings dialog opens; until it exists there is nothing more to do.
    platform::MsgBox("您还没有设置您的邮件服务器信息，希望立即设置吗？", MB_YESNO, "设置");
}

void ShowCheckerTrayIcon() {
    if (!CheckerWindow() && !frmMain_Load()) return;
    frmMain_AddIconAgain();
}

bool HasSoundDevice() { return platform::World().WaveOutDeviceCount() > 0; }

void PlayMailSound() { platform::World().PlaySoundFile(MailSettings.Sound); }

}  // namespace mail

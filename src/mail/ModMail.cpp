/*
 * Keeps the mail checker's settings in one shared MailSettings record and links them to stored
 * settings, the tray icon and the announce sound. LoadMailSettings fills the record, decoding the
 * password, and StartMailChecker decides from it whether the login is complete. The password is
 * stored only as base64 text of Windows data protection output for the current user.
 */
#include "mail/ModMail.h"

#include <windows.h>
#include <wincrypt.h>

#include <vector>

#include "mail/MailSettingsDialog.h"
#include "mail/MailText.h"
#include "mail/frmMain.h"
#include "platform/outside.h"
#include "platform/regread.h"
#include "platform/settings.h"

namespace mail {

// Read by StartMailChecker and PlayMailSound; LoadMailSettings overwrites every field from
// storage.
MailSettingsData MailSettings;
std::string AddinstText;

std::string MailAppName() { return platform::ProgramName(); }

std::string ProtectPassword(const std::string& clear) {
    // An empty password stays empty, so WritePassword can tell it apart from a protection failure.
    if (clear.empty()) return {};
    DATA_BLOB in{static_cast<DWORD>(clear.size()), reinterpret_cast<BYTE*>(const_cast<char*>(clear.data()))};
    DATA_BLOB out{};
    if (!CryptProtectData(&in, nullptr, nullptr, nullptr, nullptr, CRYPTPROTECT_UI_FORBIDDEN, &out)) return {};
    // The protected bytes are copied out before LocalFree releases the buffer that
    // CryptProtectData allocated.
    std::vector<unsigned char> bytes(out.pbData, out.pbData + out.cbData);
    LocalFree(out.pbData);
    return Base64Encode(bytes);
}

std::string UnprotectPassword(const std::string& stored) {
    auto bytes = Base64Decode(stored);
    // Text that is not base64, or that cannot be unprotected, is used as the password unchanged.
    if (!bytes) return stored;
    DATA_BLOB in{static_cast<DWORD>(bytes->size()), bytes->data()};
    DATA_BLOB out{};
    if (!CryptUnprotectData(&in, nullptr, nullptr, nullptr, nullptr, CRYPTPROTECT_UI_FORBIDDEN, &out))
        return stored;
    std::string clear(reinterpret_cast<const char*>(out.pbData), out.cbData);
    // The system's clear buffer is wiped before it is freed; the returned string holds the only
    // clear copy.
    SecureZeroMemory(out.pbData, out.cbData);
    LocalFree(out.pbData);
    return clear;
}

void WritePassword(const std::string& clear) {
    std::string stored = ProtectPassword(clear);
    // Never fall back to the clear text: a password that cannot be protected is not stored.
    if (stored.empty() && !clear.empty()) return;
    settings::Write(MailAppName(), kMailSection, "Passwd", stored);
}

void LoadMailSettings() {
    std::string app = MailAppName();
    MailSettingsData& m = MailSettings;
    m.Host = settings::Read(app, kMailSection, "Host", "");
    m.User = settings::Read(app, kMailSection, "User", "");
    m.Passwd = UnprotectPassword(settings::Read(app, kMailSection, "Passwd", ""));
    // Interval defaults to "15" and TimeOut to "30", kept as text like the dialog's boxes.
    m.Interval = settings::Read(app, kMailSection, "Interval", "15");
    m.Program = settings::Read(app, kMailSection, "Program", "");
    m.Arguments = settings::Read(app, kMailSection, "Arguments", "");
    m.TimeOut = settings::Read(app, kMailSection, "TimeOut", "30");
    m.Sound = settings::Read(app, kMailSection, "Sound", "mail.wav");
    AddinstText = modreg::ReadInstallMarker(modreg::kAddinstMarker);
}

void StartMailChecker() {
    // All three login values must be set. Otherwise the dialog opens without waiting, so this
    // returns before the user saves.
    if (!MailSettings.Host.empty() && !MailSettings.User.empty() && !MailSettings.Passwd.empty()) {
        ShowCheckerTrayIcon();
        return;
    }
    // The checker does not start either way: after saving, the user starts it again.
    if (platform::MsgBox("您还没有设置您的邮件服务器信息，希望立即设置吗？", MB_YESNO, "设置") == platform::kAnswerYes)
        ShowMailSettings();
}

void ShowCheckerTrayIcon() {
    // The checker window is loaded on first use; if loading fails, no icon is added.
    if (!CheckerWindow() && !frmMain_Load()) return;
    frmMain_AddIconAgain();
}

// True when at least one wave output device is reported.
bool HasSoundDevice() { return platform::World().WaveOutDeviceCount() > 0; }

void PlayMailSound() { platform::World().PlaySoundFile(MailSettings.Sound); }

}  // namespace mail

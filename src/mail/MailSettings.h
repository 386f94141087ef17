#pragma once
// The mail checker's settings and its way in for the rest of the tray tool.
#include <cstdint>
#include <optional>
#include <string>

#include "platform/SettingsKeys.h"

namespace mail {

// Each field holds the text of the setting key of the same name, exactly as stored.
struct MailSettingsData {
    std::string Host;
    std::string User;
    std::string Passwd;  // in clear here; protected in the store
    std::string Interval;
    std::string Program;
    std::string Arguments;
    std::string TimeOut;
    std::string Sound;
};

extern MailSettingsData MailSettings;

// What belongs to the checker as a whole and outlives its window: a new load goes on from here.
struct CheckerRecords {
    int16_t CheckCountdown = 0;  // minutes to the next automatic check
    bool NotifyEmpty = false;    // a completed check shows the pop-up also for an empty mailbox
    int16_t IconFrame = 0;       // the waiting picture shown next; 0 before the first wait
    int IconId = 0;              // the icon last put up, and its tip
    std::string IconTip;
};
extern CheckerRecords CheckerState;

inline constexpr std::string_view kMailSection = platform::keys::kConfig;

// The application name the mail settings live under: the running program's file name.
std::string MailAppName();

void LoadMailSettings();
void StartMailChecker();
void ShowCheckerTrayIcon();
bool HasSoundDevice();
void PlayMailSound();

// The stored form of a password: protected for this user, as Base64 text. Empty stays empty.
std::string ProtectPassword(const std::string& clear);
// The clear password; nullopt when the value cannot be unprotected.
std::optional<std::string> OpenProtectedPassword(const std::string& stored);
// The clear password; a value that cannot be unprotected is the password itself.
std::string UnprotectPassword(const std::string& stored);
// Stores the password protected; false when it was not stored (also when it could not be protected).
bool WritePassword(const std::string& clear);

}  // namespace mail

#pragma once
// The mail checker's hidden window: its own notification-area icon, menu, countdown, the POP3
// check, and the new-mail pop-up.
#include <windows.h>

#include <cstdint>
#include <string>

#include "mail/CheckerIcon.h"
#include "mail/Pop3Dialogue.h"

namespace mail {

inline constexpr const char* kCheckerClass = "ZentriMailChecker";
inline constexpr UINT_PTR kCheckTimerId = 1;
inline constexpr UINT kCheckTimerMs = 60000;

// Menu and button commands of the checker window.
enum : UINT {
    kCmdCheckNow = 40001,
    kCmdExecuteMail,
    kCmdConfigurar,
    kCmdStartww,
    kCmdHabilitado,
    kCmdCerrar,
    kCmdAceptar = 40101,
    kCmdOpenEmail,
};

inline constexpr const char* kCheckerCaption = "Velmo快捷小工具 - E-Mail探测器";
inline constexpr const char* kIconTipLoaded = "Velmo快捷小工具 E-Mail探测器";
inline constexpr const char* kIconTipStarted = "Zentri Email checker";
inline constexpr const char* kMailProgramFailed =
    "在调用电子邮件程序时发生错误，请检查您输入的程序路径和名称是否正确！";

// The checker window while it is loaded, else null (found by its class, on this thread).
HWND CheckerWindow();
// The hidden window that receives the icon's callbacks.
HWND CheckerIconWindow();
// Creates the window and runs its load (icon and first check). False when it could not be made
// or was closed again during its load.
bool OpenCheckerWindow();
// Puts the icon up with the start-up tip when the load's own add did not.
void AddCheckerIconAgain();

// Starts the checker over as at the program's start (countdown, pop-up flag, icon frame). Only
// while no checker window is loaded.
void ResetCheckerObject();

// What the checker shows, for those who need to look (the tests), once what the last check posted
// to follow it (pop-up lines, icon, sound, pop-up) has run.
struct CheckerView {
    bool loaded = false;
    bool checking = false;
    int iconId = 0;  // the icon last put up
    std::string tip;
    bool popupVisible = false;
    bool topmost = false;
    std::string countLine;
    std::string timeLine;
    int pictureId = 0;
    int16_t countdown = 0;
    bool notifyEmpty = false;
    bool timerRunning = false;
    bool autoChecks = false;      // "允许检测"
    bool startupChecked = false;  // "随Zentri一起运行"
};
CheckerView ViewChecker();

}  // namespace mail

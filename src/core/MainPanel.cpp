#include "core/MainPanel.h"

#include <windowsx.h>

#include <string>

#include "core/AddressBookLaunch.h"
#include "core/SplashWindow.h"
#include "core/UnitDialog.h"
#include "hotkeys/HotkeyEditor.h"
#include "mail/MailSettings.h"
#include "mail/MailSettingsDialog.h"
#include "platform/Controls.h"
#include "platform/Utf.h"
#include "res/core_ids.h"
#include "skin/SkinForm.h"
#include "skin/VendorLinks.h"
#include "skin/XpButton.h"

namespace core {
namespace {

void Op_Click(HWND main) { hotkeys::ShowHotkeyEditorModal(main); }
void MouOpt_Click(HWND main) { FrmUnits_ShowModal(main); }
void linvora_Click(HWND) { LaunchAddressBook(); }
void mailoption_Click(HWND main) { mail::ShowMailSettingsModal(main); }
void checkmail_Click(HWND) { mail::StartMailChecker(); }
void ab_Click(HWND) { Startup_ShowAbout(); }
void http_Click(HWND) { skin::OpenHome(); }
void kefucent_Click(HWND) { skin::SendFeedback(); }

// Two columns: the tall setting buttons on the left, the mail and help groups on the right.
constexpr int kLeftColumn = 480, kRightColumn = 3600, kButtonWidth = 2535;
constexpr int kTall = 615, kShort = 375;

struct PanelButton {
    int id;
    const char* caption;
    const char* tip;
    skin::TwipsRect place;
    void (*click)(HWND main);
};

const PanelButton kButtons[] = {
    {IDC_PANEL_OP, "添加快捷热键", "快捷键及选项设置", {kLeftColumn, 1020, kButtonWidth, kTall}, Op_Click},
    {IDC_PANEL_MOUOPT, "鼠标计程设置", "更换鼠标计程单位", {kLeftColumn, 1755, kButtonWidth, kTall}, MouOpt_Click},
    {IDC_PANEL_LINVORA, "通   讯   录", "管理您的联系人信息", {kLeftColumn, 2490, kButtonWidth, kTall}, linvora_Click},
    {IDC_PANEL_MAILOPTION,
     "邮件服务器设置",
     "邮件服务器及收发程序设置",
     {kRightColumn, 1020, kButtonWidth, kShort},
     mailoption_Click},
    {IDC_PANEL_CHECKMAIL,
     "电子邮件探测",
     "检查您的邮箱中是否有新邮件",
     {kRightColumn, 1455, kButtonWidth, kShort},
     checkmail_Click},
    {IDC_PANEL_AB, "关于快捷工具", "关于本软件……", {kRightColumn, 2250, kButtonWidth, kShort}, ab_Click},
    {IDC_PANEL_HTTP, "我就要Velmo网", "作者主页", {kRightColumn, 2685, kButtonWidth, kShort}, http_Click},
    {IDC_PANEL_KEFUCENT,
     "意见建议反馈",
     "如果您有问题及建议请联系我们",
     {kRightColumn, 3120, kButtonWidth, kShort},
     kefucent_Click},
};

struct PanelLabel {
    int id;
    const char* text;
    skin::TwipsRect place;
};

const PanelLabel kGroupLabels[] = {
    {IDC_PANEL_SETTINGS, "设置选项：", {kLeftColumn, 735, 1800, 240}},
    {IDC_PANEL_MAILGROUP, "邮件探测：", {kRightColumn, 735, 1800, 240}},
    {IDC_PANEL_HELPGROUP, "相关帮助：", {kRightColumn, 1965, 1800, 240}},
};

// The status box (Frame2, 2535 x 830) below the help buttons: three rows of caption and value. The
// odometer's Label1 takes the value place of the first row.
constexpr skin::TwipsRect kFrame2{kRightColumn, 3570, kButtonWidth, 830};
const PanelLabel kStatusLabels[] = {
    {IDC_PANEL_MOUSE_CAPTION, "鼠标：", {3720, 3690, 780, 240}}, {IDC_PANEL_TIME_CAPTION, "时间：", {3720, 3930, 780, 240}},
    {IDC_PANEL_DATE_CAPTION, "日期：", {3720, 4170, 780, 240}}, {IDC_PANEL_TIME, "time", {4500, 3930, 1560, 240}},
    {IDC_PANEL_DATE, "date", {4500, 4170, 1560, 240}},
};

// The clock's two labels, found once: a search among the window's children asks Wine's server at
// every call, and the clock ticks every second for the life of the tool.
struct ClockLabels {
    HWND main = nullptr;
    HWND time = nullptr;
    HWND date = nullptr;
};
ClockLabels Clock;

// The time and the date in the user's regional formats; a label is written only when its text changes.
void CALLBACK Timer3_Timer(HWND main, UINT, UINT_PTR, DWORD) {
    if (Clock.main != main) Clock = {main, GetDlgItem(main, IDC_PANEL_TIME), GetDlgItem(main, IDC_PANEL_DATE)};
    wchar_t time[80] = {}, date[80] = {};
    if (GetTimeFormatW(LOCALE_USER_DEFAULT, 0, nullptr, nullptr, time, 80) > 0)
        platform::SetTextIfChanged(Clock.time, time);
    if (GetDateFormatW(LOCALE_USER_DEFAULT, DATE_SHORTDATE, nullptr, nullptr, date, 80) > 0)
        platform::SetTextIfChanged(Clock.date, date);
}

}  // namespace

void CreateMainPanel(HWND main) {
    skin::CreateControl(main, "BUTTON", "", BS_GROUPBOX, IDC_PANEL_BUTTON_FRAME, {240, 570, 6240, 4000});
    for (const PanelLabel& l : kGroupLabels)
        skin::CreateControl(main, "STATIC", l.text, SS_LEFT | SS_NOPREFIX, l.id, l.place);
    for (const PanelButton& b : kButtons) skin::XpButton::Create(main, b.id, b.caption, b.place).SetToolTip(b.tip);

    skin::CreateControl(main, "BUTTON", "", BS_GROUPBOX, IDC_PANEL_STATUS_FRAME, kFrame2);
    // The status rows share the odometer reading's font, so the box reads as one.
    HFONT statusFont = GetWindowFont(GetDlgItem(main, IDC_ODO_READING));
    for (const PanelLabel& l : kStatusLabels)
        skin::CreateControl(main, "STATIC", l.text, SS_LEFT | SS_NOPREFIX | SS_NOTIFY, l.id, l.place, statusFont);

    SetTimer(main, kTimer3Id, kTimer3Interval, Timer3_Timer);
}

bool MainPanel_Command(HWND main, int id) {
    for (const PanelButton& b : kButtons) {
        if (b.id == id) {
            b.click(main);
            return true;
        }
    }
    return false;
}

}  // namespace core

// The quick-action panel: one choice of five actions, carried out on "确定". After an action the
// panel is only hidden, so the next right click finds the last choice; "取消" unloads it.
#include "core/QuickPanel.h"

#include <commctrl.h>
#include <windowsx.h>

#include <memory>
#include <string>

#include "core/AddressBookLaunch.h"
#include "core/MainWindow.h"
#include "hotkeys/HotkeyEditor.h"
#include "mail/MailSettings.h"
#include "platform/Controls.h"
#include "platform/MessageLoop.h"
#include "platform/ModalWindow.h"
#include "platform/Utf.h"
#include "platform/WindowState.h"
#include "platform/World.h"
#include "res/core_ids.h"
#include "skin/SkinForm.h"
#include "skin/SkinWindowProc.h"
#include "skin/XpButton.h"

namespace core {
namespace {

struct OptionDesign {
    int index;
    const char* caption;  // "\n" marks where a long caption breaks: the label does not wrap Chinese text
    const char* tip;
    skin::TwipsRect place;
};

// Element 1 does not exist. First row: 3, 2, 4; second row: 0, 5.
constexpr OptionDesign kOptions[] = {
    {3, "添加快捷方式", "为你的程序、游戏、网页、文件等添加一个键盘快捷方式", {420, 780, 1620, 300}},
    {2, "检查电子邮件", "检查您事先设定好的电子邮箱中是否有新邮件", {2040, 780, 1620, 300}},
    {4, "通讯录", "通讯录", {3660, 780, 1320, 300}},
    {0,
     "锁定电脑（建议设置\nWindows帐户密码）",
     "锁定您的电脑，建议在控制面板中的用户帐户中设定帐户密码",
     {420, 1260, 2280, 540}},
    {5,
     "休眠（请确定电脑\n已经打开休眠功能）",
     "将您的电脑设置为休眠状态，如果休眠功能未打开，该功能将为睡眠",
     {2700, 1260, 2280, 540}},
};

// "确定" looks at the elements in this order and carries out the first checked one.
constexpr int kActionOrder[] = {0, 2, 3, 4, 5};

struct Form2 {
    skin::SkinForm skin;
    HWND hwnd = nullptr;
    bool ownedByWindow = false;
    HWND tips = nullptr;  // the option buttons' tool tips; goes with the window

    Form2()
        : skin(skin::SkinSpec{.widthTwips = 5280,
                              .heightTwips = 3510,
                              .caption = kQuickPanelCaption,
                              .label9 = {360, 2880, 3975, 495},
                              .vxLeft = 4680,
                              .vxTop = 2790,
                              .minimiseActs = false,
                              .onClose = [this] { Imclose_Click(); }}) {}
    void Imclose_Click() { DestroyWindow(hwnd); }
};

HWND Option(HWND hwnd, int index) { return GetDlgItem(hwnd, IDC_QUICK_FIRST_ACTION + index); }

void AddTip(Form2& f, HWND control, const char* text) {
    if (f.tips && control) platform::AddControlTip(f.tips, f.hwnd, control, text);
}

HICON MainIcon() { return MainHwnd ? reinterpret_cast<HICON>(GetClassLongPtrW(MainHwnd, GCLP_HICON)) : nullptr; }

void Form_Load(Form2& f) {
    HWND hwnd = f.hwnd;
    if (HICON icon = MainIcon()) {
        SendMessageW(hwnd, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(icon));
        SendMessageW(hwnd, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(icon));
    }
    skin::CreateControl(hwnd, "BUTTON", "", BS_GROUPBOX, IDC_QUICK_FRAME, {240, 600, 4860, 1380});
    f.tips = platform::CreateToolTips(hwnd);
    bool first = true;
    for (const OptionDesign& o : kOptions) {
        DWORD style = BS_AUTORADIOBUTTON | BS_MULTILINE | BS_TOP | WS_TABSTOP | (first ? WS_GROUP : 0);
        HWND option = skin::CreateControl(hwnd, "BUTTON", o.caption, style, IDC_QUICK_FIRST_ACTION + o.index, o.place);
        AddTip(f, option, o.tip);
        first = false;
    }
    skin::XpButton::Create(hwnd, IDC_QUICK_OK, "确定", {1200, 2160, 1200, 375});
    skin::XpButton::Create(hwnd, IDC_QUICK_CANCEL, "取消", {2880, 2160, 1200, 375});
    Button_SetCheck(Option(hwnd, kQuickPanelDefaultChoice), BST_CHECKED);
}

void Hide(Form2& f) { ShowWindow(f.hwnd, SW_HIDE); }

void OpenShortcut(const char* name) {
    // The shell's answer is not looked at: a missing shortcut is the shell's to report.
    platform::World().ShellOpen(GetActiveWindow(), "Open", platform::ProgramFolder() + name, "", "", SW_SHOWNORMAL);
}

void CarryOut(Form2& f, int element) {
    switch (element) {
        case 0:
            OpenShortcut(kLockShortcut);
            Hide(f);
            break;
        case 2:  // hidden first, so a question about missing settings stands alone
            Hide(f);
            mail::StartMailChecker();
            break;
        case 3:  // the editor first: under Wine with no window manager the hide waits 2 s for one
            hotkeys::ShowHotkeyEditor();
            Hide(f);
            break;
        case 4:  // without the address book the panel stays, under its message
            if (LaunchAddressBook()) Hide(f);
            break;
        case 5:
            OpenShortcut(kSleepShortcut);
            Hide(f);
            break;
    }
}

// The first checked element in the order "确定" tests them, or -1.
int CheckedElement(HWND hwnd) {
    for (int element : kActionOrder)
        if (Button_GetCheck(Option(hwnd, element)) == BST_CHECKED) return element;
    return -1;
}

void Command1_Click(Form2& f, int index) {
    if (index == 1) {
        DestroyWindow(f.hwnd);
        return;
    }
    int element = CheckedElement(f.hwnd);
    if (element >= 0) CarryOut(f, element);
}

LRESULT OwnMessages(Form2& f, HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    LRESULT keyResult = 0;
    if (platform::DialogButtonKeys(hwnd, msg, wp, lp, IDC_QUICK_OK, IDC_QUICK_CANCEL, &keyResult)) return keyResult;
    if (msg == WM_COMMAND && HIWORD(wp) == BN_CLICKED) {
        switch (LOWORD(wp)) {
            case IDC_QUICK_OK:
                Command1_Click(f, 0);
                return 0;
            case IDC_QUICK_CANCEL:
                Command1_Click(f, 1);
                return 0;
        }
    }
    return DefWindowProcW(hwnd, msg, wp, lp);
}

constexpr WNDPROC WndProc = skin::SkinWindowProc<Form2, OwnMessages>;

}  // namespace

void ShowQuickPanel() {
    HWND hwnd = platform::FindThreadWindow(kQuickPanelClass);
    if (!hwnd) {
        skin::RegisterSkinClass(kQuickPanelClass, WndProc, MainIcon());
        Form2* state = platform::CreateWithState(
            std::make_unique<Form2>(), [](Form2* s) { return skin::CreateSkinWindow(kQuickPanelClass, s->skin.Spec(), s); });
        if (!state) return;
        hwnd = state->hwnd;
        // The frame of option buttons paints no inside of its own: the window's paint must reach under it.
        SetWindowLongPtrW(hwnd, GWL_STYLE,
                          GetWindowLongPtrW(hwnd, GWL_STYLE) & ~static_cast<LONG_PTR>(WS_CLIPCHILDREN));
        platform::TakeDialogKeys(hwnd);
        Form_Load(*state);
    }
    ShowWindow(hwnd, SW_SHOW);
    // The keys start on the checked choice: the arrows change it, Tab goes on to the buttons.
    int element = CheckedElement(hwnd);
    SetFocus(element >= 0 ? Option(hwnd, element) : hwnd);
}

}  // namespace core

// The mail settings dialog. Three pages share one place; the page buttons above them choose which
// one shows. OK checks the boxes, then stores them in memory and in the settings store, so the
// next check (also one already waiting for the server) uses them.
#include "mail/MailSettingsDialog.h"

#include <commctrl.h>
#include <imm.h>

#include <array>
#include <memory>
#include <string>

#include "platform/Controls.h"
#include "platform/MessageLoop.h"
#include "platform/ModalWindow.h"
#include "mail/MailSettingsFields.h"
#include "mail/MailSettings.h"
#include "platform/World.h"
#include "platform/SettingsKeys.h"
#include "platform/Utf.h"
#include "platform/WindowClass.h"
#include "platform/WindowState.h"
#include "res/ids.h"
#include "skin/SkinForm.h"
#include "skin/SkinWindowProc.h"
#include "skin/XpButton.h"

namespace mail {
namespace {

using skin::TwipsRect;

// Window class of the three page frames, registered by RegisterPageClass before the pages are
// made.
constexpr const char* kPageClass = "ZentriMailSettingsPage";
constexpr int kPages = 3;
// Fields are left, top, width, height in twips. All three pages take this same rectangle and
// overlap, and ShowPage decides which one is visible.
constexpr TwipsRect kPageArea{360, 1200, 5520, 3480};  // `Framefrm`: every page stands here
constexpr int kBoxHeight = 330;
constexpr int kLabelHeight = 270;
// A label on row 540 starts at 585 and is 270 high, while its box starts at 540 and is 330 high.
constexpr int kLabelDrop = 45;  // a label's text sits level with its box's text

struct PageText {
    const char* button;   // `optBTN`
    const char* caption;  // `fraBTN`
};
constexpr std::array<PageText, kPages> kPageTexts = {{
    {"服务器设置", "邮件服务器设置"},
    {"时间设置", "检查邮件时间间隔"},
    {"程序设置", "电子邮件程序"},
}};

// State of one open dialog. Open creates it together with the window, and the skin window
// procedure hands it to OwnMessages. It holds the handles of every box, so all the handlers work
// through it.
struct FrmConfigurar {
    skin::SkinForm skin;
    HWND hwnd = nullptr;
    std::array<HWND, kPages> fraBTN{};
    HWND txtmailadd = nullptr, txtPop3Host = nullptr, txtPop3User = nullptr, txtPop3Passwd = nullptr;
    HWND txtInterval = nullptr, txtTimeout = nullptr;
    HWND txtSound = nullptr, txtProgram = nullptr, txtArguments = nullptr;
    skin::XpButton browseProgram, browseSound;  // `cmdBrowse`(0) and (1)
    HWND tips = nullptr;
    HWND lastFocus = nullptr;  // given back when the dialog is active again
    bool ownedByWindow = false;

    FrmConfigurar()
        : skin(skin::SkinSpec{.widthTwips = 6240,
                              .heightTwips = 6135,
                              .caption = kSettingsDialogCaption,
                              .label9 = {360, 5520, 3975, 375},
                              .vxLeft = 5640,
                              .vxTop = 5430,
                              .minimiseActs = false,
                              .onClose = [this] { Imclose_Click(); }}) {}
    // The skin's own close button ends up here through onClose, so it discards the edits just as
    // Cancel does.
    void Imclose_Click() { DestroyWindow(hwnd); }
};

std::string TextOf(HWND box) { return platform::WindowTextUtf8(box); }
void SetText(HWND box, const std::string& text) { SetWindowTextW(box, platform::Widen(text).c_str()); }

// Pages are numbered 1 to kPages, so page 1 is fraBTN[0]. Callers pass only 1, 2 or 3.
HWND Page(const FrmConfigurar& f, int index) { return f.fraBTN[static_cast<size_t>(index - 1)]; }

// Only fields on pages 1 and 2 have a FieldBox. Any other value gives nullptr, and SetFocus then
// receives null.
HWND BoxOf(const FrmConfigurar& f, FieldBox box) {
    switch (box) {
        case FieldBox::MailAdd:
            return f.txtmailadd;
        case FieldBox::Host:
            return f.txtPop3Host;
        case FieldBox::User:
            return f.txtPop3User;
        case FieldBox::Passwd:
            return f.txtPop3Passwd;
        case FieldBox::Interval:
            return f.txtInterval;
        case FieldBox::Timeout:
            return f.txtTimeout;
    }
    return nullptr;
}

// Validation and saving both read through here, so the text that was checked is the text that gets
// stored.
SettingsFields ReadBoxes(const FrmConfigurar& f) {
    SettingsFields v;
    v.mailadd = TextOf(f.txtmailadd);
    v.host = TextOf(f.txtPop3Host);
    v.user = TextOf(f.txtPop3User);
    v.passwd = TextOf(f.txtPop3Passwd);
    v.interval = TextOf(f.txtInterval);
    v.timeout = TextOf(f.txtTimeout);
    v.program = TextOf(f.txtProgram);
    v.arguments = TextOf(f.txtArguments);
    v.sound = TextOf(f.txtSound);
    return v;
}

// ---- the handlers ----

void LoadFields(FrmConfigurar& f) {
    // The address is read straight from the store, because MailSettingsData has no field for it.
    const MailSettingsData& m = MailSettings;
    SetText(f.txtPop3Host, m.Host);
    SetText(f.txtmailadd, platform::ReadSetting(platform::keys::kMailAddress, MailAppName()));
    SetText(f.txtPop3User, m.User);
    SetText(f.txtPop3Passwd, m.Passwd);
    SetText(f.txtInterval, m.Interval);
    SetText(f.txtProgram, m.Program);
    SetText(f.txtArguments, m.Arguments);
    SetText(f.txtTimeout, m.TimeOut);
    SetText(f.txtSound, m.Sound);
}

// Every key is written whatever the one before gave; false when any was not stored.
bool SaveFields(FrmConfigurar& f) {
    const SettingsFields v = ReadBoxes(f);
    MailSettingsData& m = MailSettings;
    // Memory is updated before any write, so the checker uses the new values even when some key
    // then fails to store.
    m.Host = v.host;
    m.User = v.user;
    m.Passwd = v.passwd;
    m.Interval = v.interval;
    m.Program = v.program;
    m.Arguments = v.arguments;
    m.TimeOut = v.timeout;
    m.Sound = v.sound;

    const std::string app = MailAppName();
    // `&=` on bool does not short-circuit, so a failed write leaves `stored` false but every later
    // write still runs.
    bool stored = platform::WriteSetting(platform::keys::kMailAddress, v.mailadd, app);
    stored &= platform::WriteSetting(platform::keys::kMailHost, v.host, app);
    stored &= platform::WriteSetting(platform::keys::kMailUser, v.user, app);
    // The password goes through WritePassword, which stores it protected and refuses to store
    // clear text when protecting fails.
    stored &= WritePassword(v.passwd);
    stored &= platform::WriteSetting(platform::keys::kMailInterval, v.interval, app);
    stored &= platform::WriteSetting(platform::keys::kMailProgram, v.program, app);
    stored &= platform::WriteSetting(platform::keys::kMailArguments, v.arguments, app);
    // The TimeOut key, in the spelling this dialog has always written.
    stored &= platform::WriteSetting(app, kMailSection, "Timeout", v.timeout);
    stored &= platform::WriteSetting(platform::keys::kMailSound, v.sound, app);
    return stored;
}

void ShowPage(FrmConfigurar& f, int index) {
    // Exactly one page is shown for an index from 1 to 3; any other index would hide all three.
    for (int p = 1; p <= kPages; ++p) ShowWindow(Page(f, p), p == index ? SW_SHOW : SW_HIDE);
}

void optBTN_Click(FrmConfigurar& f, int index) {
    ShowPage(f, index);
    // The focus goes to the host box rather than the address box on page 1, and to the program box
    // rather than the sound box on page 3.
    HWND first = index == 1 ? f.txtPop3Host : index == 2 ? f.txtInterval : f.txtProgram;
    SetFocus(first);
}

// False after telling the user what is wrong; the field's page then stands in front of the others
// (which keep their state) with the focus in the field.
bool ValidateFields(FrmConfigurar& f) {
    // FirstFieldProblem reports only the first problem found: its message, the page it is on and
    // the box to focus.
    auto problem = FirstFieldProblem(ReadBoxes(f));
    if (!problem) return true;
    HWND hwnd = f.hwnd;
    platform::MsgBox(problem->message, MB_OK | MB_ICONEXCLAMATION, kFieldProblemTitle, hwnd);
    if (!IsWindow(hwnd)) return false;  // the tool closed it meanwhile
    HWND page = Page(f, problem->page);
    ShowWindow(page, SW_SHOW);
    // The pages overlap, so the problem page is raised above its siblings as well as shown, to
    // make sure it is the one on top.
    SetWindowPos(page, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    SetFocus(BoxOf(f, problem->box));
    return false;
}

void CmdOk_Click(FrmConfigurar& f) {
    // Nothing is stored, in memory or in the store, while any field fails validation.
    if (!ValidateFields(f)) return;
    if (!SaveFields(f)) {
        // The checker runs with the new values; the dialog stays for another try.
        platform::TellNotSaved(f.hwnd);
        return;
    }
    // The dialog closes only once every key was stored.
    DestroyWindow(f.hwnd);
}

// Cancel writes nothing: MailSettings and the store keep what they had.
void Command1_Click(FrmConfigurar& f) { DestroyWindow(f.hwnd); }

// Index 0 picks the mail program into txtProgram, and index 1 picks a .wav file into txtSound.
void cmdBrowse_Click(FrmConfigurar& f, int index) {
    platform::OpenFileRequest r;
    r.owner = f.hwnd;
    r.title = kBrowseTitle;
    r.flags = kBrowseFlags;
    // Both buffers 255 characters of blanks, so the name box opens blank.
    r.fileChars = r.fileTitleChars = 255;
    // The start text is one character shorter than the 255-character buffers.
    r.startFile = r.startFileTitle = std::string(254, ' ');
    if (index == 0) {
        r.filters = {{"程序文件", "*.exe"}};
        r.initialDir = "c:\\Program Files\\";
    } else {
        r.filters = {{"wav声音文件", "*.wav"}};
        r.initialDir = platform::ProgramFolder();
    }
    HWND hwnd = f.hwnd;
    auto chosen = platform::World().ChooseOpenFile(r);
    // A cancelled choice gives nothing. The dialog may also have been closed while the file dialog
    // was open, and then its boxes are gone.
    if (!chosen || !IsWindow(hwnd)) return;
    SetText(index == 0 ? f.txtProgram : f.txtSound, *chosen);
}

// ---- the pages: each a frame that holds its own labels and boxes ----

// A page passes its controls' notices and colour questions on to the dialog.
LRESULT CALLBACK PageProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    switch (msg) {
        case WM_COMMAND:
        case WM_CTLCOLORSTATIC:
        case WM_CTLCOLOREDIT:
        case WM_CTLCOLORBTN:
        case WM_GETFONT:
            // The buttons and boxes are children of a page, so their clicks and colour requests
            // would otherwise stop at the page. Forwarding sends clicks to OnCommand and lets the
            // dialog answer for colours and font.
            return SendMessageW(GetParent(hwnd), msg, wp, lp);
        case WM_ERASEBKGND:
            // Returning 1 reports the background as erased, and WM_PAINT fills the whole page
            // itself.
            return 1;
        case WM_PAINT: {
            PAINTSTRUCT ps;
            HDC dc = BeginPaint(hwnd, &ps);
            RECT r;
            GetClientRect(hwnd, &r);
            HBRUSH back = CreateSolidBrush(skin::kBackColour);
            FillRect(dc, &r, back);
            DeleteObject(back);
            HGDIOBJ oldFont = SelectObject(dc, reinterpret_cast<HFONT>(SendMessageW(hwnd, WM_GETFONT, 0, 0)));
            std::wstring caption = platform::WindowTextWide(hwnd);
            SIZE text{};
            GetTextExtentPoint32W(dc, caption.c_str(), static_cast<int>(caption.size()), &text);
            // The etched frame starts half a caption height down, so the caption straddles its top
            // line: a 16-pixel-high caption puts the line at y=8.
            RECT edge{0, text.cy / 2, r.right, r.bottom};
            DrawEdge(dc, &edge, EDGE_ETCHED, BF_RECT);
            SetBkColor(dc, skin::kBackColour);
            SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
            // The opaque rectangle runs from x=8 to 12 past the text width, covering the frame
            // line behind the caption. The text starts at x=10, leaving 2 pixels clear on each
            // side.
            RECT textRect{8, 0, 8 + text.cx + 4, text.cy};
            ExtTextOutW(dc, 10, 0, ETO_OPAQUE, &textRect, caption.c_str(), static_cast<UINT>(caption.size()), nullptr);
            // Restoring the old font before EndPaint returns the device context as it was
            // received.
            SelectObject(dc, oldFont);
            EndPaint(hwnd, &ps);
            return 0;
        }
    }
    return DefWindowProcW(hwnd, msg, wp, lp);
}

void RegisterPageClass() { platform::RegisterWindowClass(kPageClass, PageProc); }

void Label(FrmConfigurar& f, HWND page, const char* text, int left, int top, int width) {
    // SS_NOPREFIX makes an '&' in a label show as itself, and id -1 marks the label as something
    // no command refers to.
    skin::CreateControl(page, "STATIC", text, SS_LEFT | SS_NOPREFIX, -1, {left, top + kLabelDrop, width, kLabelHeight},
                        f.skin.Font());
}

HWND Box(FrmConfigurar& f, HWND page, int id, const TwipsRect& r, const char* tip, DWORD style = 0) {
    HWND box = skin::CreateControl(page, "EDIT", "", WS_TABSTOP | ES_AUTOHSCROLL | style, id, r, f.skin.Font(),
                                   WS_EX_CLIENTEDGE);
    // A box gets a tip only when both the tooltip control and the box itself were created.
    if (tip && f.tips && box) platform::AddControlTip(f.tips, page, box, tip);
    return box;
}

void CreateControls(FrmConfigurar& f) {
    HWND hwnd = f.hwnd;
    f.tips = platform::CreateToolTips(hwnd);
    // Each button is 1680 twips wide, and their lefts step by 1920, leaving 240 between buttons.
    constexpr int kButtonLefts[kPages] = {360, 2280, 4200};
    for (int p = 0; p < kPages; ++p)
        skin::XpButton::Create(hwnd, kIdPageButton1 + p, kPageTexts[static_cast<size_t>(p)].button,
                               {kButtonLefts[p], 660, 1680, 375});
    // The class must be registered before the first page below is created with it.
    RegisterPageClass();
    for (int p = 0; p < kPages; ++p)
        f.fraBTN[static_cast<size_t>(p)] = skin::CreateControl(
            hwnd, kPageClass, kPageTexts[static_cast<size_t>(p)].caption, WS_CLIPSIBLINGS | WS_CLIPCHILDREN,
            kIdPage1 + p, kPageArea, f.skin.Font(), WS_EX_CONTROLPARENT);

    HWND page = Page(f, 1);
    // Rows on page 1 are 720 twips apart.
    constexpr int kRows[] = {540, 1260, 1980, 2700};
    constexpr int kLabelWidth = 2460, kBoxLeft = 2760, kBoxWidth = 2520;
    Label(f, page, "电子邮件地址：", 240, kRows[0], kLabelWidth);
    f.txtmailadd = Box(f, page, kIdMailAdd, {kBoxLeft, kRows[0], kBoxWidth, kBoxHeight}, "您的电子邮件地址");
    Label(f, page, "POP3服务器或IP地址：", 240, kRows[1], kLabelWidth);
    f.txtPop3Host =
        Box(f, page, kIdHost, {kBoxLeft, kRows[1], kBoxWidth, kBoxHeight}, "该电子邮件的POP3（接收）服务器地址");
    Label(f, page, "用户名：", 240, kRows[2], kLabelWidth);
    f.txtPop3User = Box(f, page, kIdUser, {kBoxLeft, kRows[2], kBoxWidth, kBoxHeight},
                        "该电子邮件的用户名，即电子邮件地址中@前面的部分");
    // The user name is limited to 30 characters and the password, below, to 20.
    SendMessageW(f.txtPop3User, EM_LIMITTEXT, 30, 0);
    Label(f, page, "密码：", 240, kRows[3], kLabelWidth);
    f.txtPop3Passwd =
        Box(f, page, kIdPasswd, {kBoxLeft, kRows[3], kBoxWidth, kBoxHeight}, "该电子邮件的登陆密码", ES_PASSWORD);
    SendMessageW(f.txtPop3Passwd, EM_SETPASSWORDCHAR, '*', 0);
    SendMessageW(f.txtPop3Passwd, EM_LIMITTEXT, 20, 0);
    ImmAssociateContextEx(f.txtPop3Passwd, nullptr, 0);  // no input method in the password

    page = Page(f, 2);
    Label(f, page, "设置程序检查新邮件的时间间隔：", 240, 540, 5040);
    Label(f, page, "每", 480, 960, 360);
    f.txtInterval = Box(f, page, kIdInterval, {840, 960, 600, kBoxHeight}, nullptr);
    Label(f, page, "分钟", 1560, 960, 720);
    Label(f, page, "设置服务器响应时间：", 240, 1740, 5040);
    f.txtTimeout = Box(f, page, kIdTimeout, {840, 2160, 600, kBoxHeight}, nullptr);
    Label(f, page, "秒钟", 1560, 2160, 720);
    for (HWND digits : {f.txtInterval, f.txtTimeout}) {
        // Two digits at most, so each value is entered as text from 0 to 99. An empty box is still
        // possible and is left to FirstFieldProblem.
        SendMessageW(digits, EM_LIMITTEXT, 2, 0);
        platform::MakeDigitsOnly(digits);  // txtInterval_KeyPress and txtTimeout_KeyPress
    }

    page = Page(f, 3);
    Label(f, page, "当有新邮件时播放声音：", 240, 480, 5040);
    f.txtSound = Box(f, page, kIdSound, {240, 840, 3960, kBoxHeight}, nullptr);
    // The browse buttons are children of page 3, so their clicks reach OnCommand through
    // PageProc's forwarding.
    f.browseSound = skin::XpButton::Create(page, kIdBrowseSound, "打开", {4320, 840, 960, kBoxHeight});
    Label(f, page, "请输入您的电子邮件收发程序路径：", 240, 1440, 5040);
    f.txtProgram = Box(f, page, kIdProgram, {240, 1800, 3960, kBoxHeight}, nullptr);
    f.browseProgram = skin::XpButton::Create(page, kIdBrowseProgram, "打开", {4320, 1800, 960, kBoxHeight});
    Label(f, page, "设置程序参数：", 240, 2400, 5040);
    f.txtArguments = Box(f, page, kIdArguments, {240, 2760, 5040, kBoxHeight}, nullptr);

    // OK and Cancel sit on the dialog itself, below the page area, and are shared by all three
    // pages.
    skin::XpButton::Create(hwnd, kIdSettingsOk, "确定", {1560, 4860, 1215, 375});
    skin::XpButton::Create(hwnd, kIdSettingsCancel, "取消", {3480, 4860, 1215, 375});
}

HICON ToolIcon(int size) {
    // LR_SHARED leaves the icon to the system, so it is never destroyed here, however often the
    // dialog is opened.
    return static_cast<HICON>(
        LoadImageW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(IDI_TOOL), IMAGE_ICON, size, size, LR_SHARED));
}

// Each step on its own: one that fails leaves the next to run.
void Form_Load(FrmConfigurar& f) {
    const bool sound = HasSoundDevice();
    // Without a wave-out device the sound box and its browse button are disabled, although
    // LoadFields still fills in the stored sound file.
    f.browseSound.Enable(sound);
    EnableWindow(f.txtSound, sound ? TRUE : FALSE);
    LoadFields(f);
    SendMessageW(f.hwnd, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(ToolIcon(32)));
    SendMessageW(f.hwnd, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(ToolIcon(16)));
}

void OnCommand(FrmConfigurar& f, int id) {
    switch (id) {
        case kIdSettingsOk:
            CmdOk_Click(f);
            break;
        case kIdSettingsCancel:
            Command1_Click(f);
            break;
        case kIdBrowseProgram:
            cmdBrowse_Click(f, 0);
            break;
        case kIdBrowseSound:
            cmdBrowse_Click(f, 1);
            break;
        default:
            // Page buttons map in order: kIdPageButton1 + 1 opens page 2.
            if (id >= kIdPageButton1 && id < kIdPageButton1 + kPages) optBTN_Click(f, id - kIdPageButton1 + 1);
            break;
    }
}

LRESULT OwnMessages(FrmConfigurar& f, HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    switch (msg) {
        case WM_COMMAND:
            // Buttons click; Enter and Esc arrive as IDOK and IDCANCEL with no control behind them.
            if (HIWORD(wp) == BN_CLICKED) OnCommand(f, LOWORD(wp));
            return 0;
        case WM_ACTIVATE:
            if (LOWORD(wp) == WA_INACTIVE) {
                HWND focus = GetFocus();
                // On losing activation the focused control is remembered, but only if it belongs
                // to this dialog.
                if (focus && IsChild(hwnd, focus)) f.lastFocus = focus;
            } else if (f.lastFocus && IsWindow(f.lastFocus)) {
                SetFocus(f.lastFocus);
                // Returning here keeps DefWindowProc from moving the focus to the dialog window
                // itself, which would undo the SetFocus.
                return 0;
            }
            break;
    }
    return DefWindowProcW(hwnd, msg, wp, lp);
}

// The skin procedure handles the skinned frame and passes the dialog's FrmConfigurar and each
// message to OwnMessages.
constexpr WNDPROC WndProc = skin::SkinWindowProc<FrmConfigurar, OwnMessages>;

// Makes the dialog and shows it on page 1 with the focus in the address box.
HWND Open(HWND owner) {
    skin::RegisterSkinClass(kSettingsDialogClass, WndProc, ToolIcon(32));
    // A null result means the window could not be created, and no dialog is shown.
    FrmConfigurar* state = platform::CreateWithState(std::make_unique<FrmConfigurar>(), [&](FrmConfigurar* s) {
        return skin::CreateSkinWindow(kSettingsDialogClass, s->skin.Spec(), s, owner, WS_EX_CONTROLPARENT);
    });
    if (!state) return nullptr;
    HWND hwnd = state->hwnd;
    // Controls must exist before Form_Load fills them. ShowPage runs before the window is shown,
    // so only page 1 ever appears at first.
    CreateControls(*state);
    Form_Load(*state);
    ShowPage(*state, 1);
    ShowWindow(hwnd, SW_SHOW);
    SetForegroundWindow(hwnd);
    SetFocus(state->txtmailadd);
    return hwnd;
}

}  // namespace

HWND MailSettingsWindow() { return platform::FindThreadWindow(kSettingsDialogClass); }

void ShowMailSettings() {
    // At most one settings dialog exists per thread. A second request only brings the open one
    // forward and ignores the owner asked for.
    if (platform::BringOpenOneForward(kSettingsDialogClass)) return;
    if (HWND hwnd = Open(nullptr)) platform::TakeDialogKeys(hwnd);
}

void ShowMailSettingsModal(HWND owner) {
    if (platform::BringOpenOneForward(kSettingsDialogClass)) return;
    HWND hwnd = Open(owner);
    if (!hwnd) return;
    // The owner is passed to RunModal along with the dialog.
    platform::RunModal(hwnd, owner);
}

}  // namespace mail

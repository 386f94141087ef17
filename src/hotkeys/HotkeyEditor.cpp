// The hotkey editor: pages, loading, key capture, saving, re-registration and clearing.
#include "hotkeys/HotkeyEditor.h"

#include <windowsx.h>
#include <commctrl.h>
#include <commdlg.h>

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "hotkeys/HotkeyRegistration.h"
#include "hotkeys/HotkeyState.h"
#include "hotkeys/HotkeyTable.h"
#include "hotkeys/KeyText.h"
#include "platform/Controls.h"
#include "platform/MessageLoop.h"
#include "platform/ModalWindow.h"
#include "platform/NumberText.h"
#include "platform/World.h"
#include "platform/Settings.h"
#include "platform/Utf.h"
#include "platform/WindowState.h"
#include "skin/VendorLinks.h"
#include "skin/SkinForm.h"
#include "skin/SkinWindowProc.h"
#include "skin/XpButton.h"

namespace hotkeys {
namespace {

using skin::TwipsRect;

constexpr int kWidthTwips = 6045;
constexpr int kHeightTwips = 6855;
constexpr int kPages = 3;

// The content frame below the title bar; the pages stand 120 twips into it, all on one spot.
constexpr TwipsRect kContent{120, 540, kWidthTwips - 240, 5640};
constexpr int kPageLeft = kContent.left + 120;
constexpr int kPageTop = 1140;
constexpr TwipsRect kPageArea{kPageLeft, kPageTop, kWidthTwips - 2 * kPageLeft, 4560};
constexpr int kButtonTop = 5760;

// Rows: one line every 360 twips, the first 240 twips below the page's top.
constexpr int kLineTop = kPageTop + 240;
constexpr int kLinePitch = 360;
constexpr int kLineHeight = 300;
constexpr int Line(int n) { return kLineTop + n * kLinePitch; }

// Columns of a row, left to right.
constexpr int kRowLeft = kPageLeft + 120;
constexpr int kOnWidth = 240;
constexpr int kLeadWidth = 1320;
constexpr int kPlusWidth = 180;
constexpr int kKeyWidth = 1080;
constexpr int kBrowseWidth = 375;
constexpr int kGap = 60;
constexpr int kListDrop = 2400;  // height of a list while it is dropped
constexpr int kRowEnd = kPageArea.left + kPageArea.width - 120;

constexpr const char* kLeadTip = "请选择开头键！";
constexpr const char* kKeyTip = "点击并按下想要做为附加键的按键！";
constexpr const char* kTargetTip = "请输入程序路径！";
constexpr const char* kWebTip = "Enter the internet URL.";

constexpr std::array<const char*, 10> kProgramLeads = {"Alt",      "Ctrl",    "Shift",    "Win",       "Alt+Shift",
                                                       "Alt+Ctrl", "Alt+Win", "Ctrl+Win", "Shift+Win", "None"};
constexpr std::array<const char*, 10> kPowerLeads = {"Alt",       "Shift",   "Ctrl",     "Win",       "Alt+Ctrl",
                                                     "Alt+Shift", "Alt+Win", "Ctrl+Win", "Shift+Win", "None"};
constexpr std::array<const char*, 3> kWindowModes = {"最大化", "默认", "最小化"};

// Where the editor's own defaults differ from the tool's: N, O, H for slots 10..12, the keypad 1..7 for 13..19.
constexpr int EditorDefaultKeyCode(int i) {
    if (i < 10) return 48 + i;
    if (i == 10) return 'N';
    if (i == 11) return 'O';
    if (i == 12) return 'H';
    return 84 + i;
}

struct ProgramRow {
    HWND on = nullptr;    // Check1
    HWND lead = nullptr;  // CbQz
    HWND plus = nullptr;
    HWND key = nullptr;     // TxtHz
    HWND target = nullptr;  // Text1
    skin::XpButton browse;  // Command1
};

struct PowerRow {
    HWND on = nullptr;    // ChkHs
    HWND lead = nullptr;  // CbPow
    HWND plus = nullptr;
    HWND key = nullptr;   // TxtPow
    HWND code = nullptr;  // LblPow(j + 2): the key code as decimal text
};

struct Form3 {
    skin::SkinForm skin;
    HWND hwnd = nullptr;
    bool ownedByWindow = false;

    std::array<int32_t, kProgramSlots> HkKeyCodes{};
    int32_t windowMode = 1;
    bool HkChanged = false;
    bool HkOnChanged = false;
    bool PowChanged = false;

    std::array<ProgramRow, kProgramSlots> rows;
    std::array<PowerRow, kPowerSlots> pow;
    HWND CbSM = nullptr, Check2 = nullptr, Check3 = nullptr, TxtIet = nullptr;
    std::array<skin::XpButton, kPages + 1> optBTN;  // [1] to [3]
    std::array<HWND, kPages + 1> fraBTN{};          // [1] to [3]
    std::array<std::vector<HWND>, kPages + 1> pageControls;
    HWND tips = nullptr;  // goes with the window
    HBRUSH keyBrush = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));

    Form3();
};

void Imclose_Click(Form3& f) { DestroyWindow(f.hwnd); }

Form3::Form3()
    : skin(skin::SkinSpec{.widthTwips = kWidthTwips,
                          .heightTwips = kHeightTwips,
                          .caption = kHotkeyEditorCaption,
                          .label9 = {360, 6240, 3975, 495},
                          .vxLeft = 5450,
                          .vxTop = 6150,
                          .onClose = [this] { Imclose_Click(*this); }}) {}

// ---- small helpers ----

std::string GetText(HWND h) { return platform::WindowTextUtf8(h); }
void SetText(HWND h, const std::string& text) { SetWindowTextW(h, platform::Widen(text).c_str()); }
bool Ticked(HWND box) { return Button_GetCheck(box) != BST_UNCHECKED; }
void Tick(HWND box, bool on) { Button_SetCheck(box, on ? BST_CHECKED : BST_UNCHECKED); }

std::string ReadTable(const std::string& key, const std::string& def) {
    return platform::ReadSetting(platform::kSettingsApp, kTableSection, key, def);
}
bool SaveExplorer(const std::string& key, const std::string& value) {
    return platform::WriteSetting(platform::kSettingsApp, kTableSection, key, value);
}

// A list index or box state as stored; a text that is no number reads as the default.
int16_t ReadSmall(const std::string& key, int16_t def) {
    return platform::ReadInt16(ReadTable(key, std::to_string(def))).value_or(def);
}

// A stored index outside the list selects nothing, and is written back as -1.
void SelectIndex(HWND list, int index) { ComboBox_SetCurSel(list, index); }
int SelectedIndex(HWND list) { return ComboBox_GetCurSel(list); }

// A box over the editor. The editor may be gone when it returns (the tool's unload closes every window):
// a handler checks its window before it touches its state again.
int Message(HWND editor, const std::string& text, unsigned style,
            const std::optional<std::string>& title = std::nullopt) {
    return platform::MsgBox(text, style, title, IsWindowVisible(editor) ? editor : nullptr);
}

// ---- the enabled rule and the change handlers ----

void Check1_Click(Form3& f, int i) {
    ProgramRow& r = f.rows[static_cast<size_t>(i)];
    BOOL on = Ticked(r.on);
    EnableWindow(r.target, on);
    r.browse.Enable(on);
    EnableWindow(r.lead, on);
    EnableWindow(r.key, on);
    f.HkOnChanged = true;
}

void ChkHs_Click(Form3& f, int j) {
    f.PowChanged = true;
    PowerRow& r = f.pow[static_cast<size_t>(j)];
    BOOL on = Ticked(r.on);
    EnableWindow(r.lead, on);
    EnableWindow(r.key, on);
    if (j == 2) EnableWindow(f.TxtIet, on);
}

void CbQz_Click(Form3& f) { f.HkChanged = true; }
void CbPow_Click(Form3& f) { f.PowChanged = true; }
void CbSM_Click(Form3& f) { f.windowMode = SelectedIndex(f.CbSM); }

// Acts at once, not on OK; a failed write or delete leaves the store as it was. A refused write is
// told, since the alerts would come back at the next start.
void Check3_Click(Form3& f) {
    if (Ticked(f.Check3)) {
        if (!platform::WriteSetting(platform::kSettingsApp, kConfigSection, kNoAlertKey, "yes"))
            platform::TellNotSaved(f.hwnd);
    } else
        platform::DeleteSetting(platform::kSettingsApp, kConfigSection, kNoAlertKey);
}

// ---- key capture ----

// True when another row of the family shows the same leading key and key as `row`.
template <class Rows>
bool ShowsTheSame(const Rows& rows, size_t row) {
    std::string lead = GetText(rows[row].lead), key = GetText(rows[row].key);
    for (size_t k = 0; k < rows.size(); ++k) {
        if (k == row) continue;
        if (GetText(rows[k].lead) == lead && GetText(rows[k].key) == key) return true;
    }
    return false;
}

void TxtHz_KeyDown(Form3& f, int i, WORD keyCode) {
    const HWND editor = f.hwnd;
    auto row = static_cast<size_t>(i);
    f.HkChanged = true;
    int32_t before = f.HkKeyCodes[row];
    std::string name = KeyText(keyCode);
    if (name != kUnknownKey) {
        SetText(f.rows[row].key, name);
        f.HkKeyCodes[row] = keyCode;
    } else {
        Message(editor, kKeyRefused, MB_OK);
        if (!IsWindow(editor)) return;
    }
    if (ShowsTheSame(f.rows, row)) {
        Message(editor, kDuplicateProgram, MB_OK | MB_ICONEXCLAMATION, kDuplicateTitle);
        if (!IsWindow(editor)) return;
        SetText(f.rows[row].key, "");
        // The row goes back to the key it held, so OK never writes a combination another row has.
        f.HkKeyCodes[row] = before;
    }
}

void TxtPow_KeyDown(Form3& f, int j, WORD keyCode) {
    const HWND editor = f.hwnd;
    auto row = static_cast<size_t>(j);
    std::string name = KeyText(keyCode);
    f.PowChanged = true;
    std::string before = GetText(f.pow[row].code);
    if (name != kUnknownKey) {
        SetText(f.pow[row].key, name);
        SetText(f.pow[row].code, std::to_string(keyCode));
    } else {
        Message(editor, kKeyRefused, MB_OK);
        if (!IsWindow(editor)) return;
    }
    if (ShowsTheSame(f.pow, row)) {
        Message(editor, kDuplicatePower, MB_OK | MB_ICONEXCLAMATION, kDuplicateTitle);
        if (!IsWindow(editor)) return;
        SetText(f.pow[row].key, "");
        SetText(f.pow[row].code, before);
    }
}

// Every key that goes down in a key box reaches its handler but Enter and Esc: modifiers, repeats, Tab
// and the keys that would open the window menu. Nothing is typed into the box.
LRESULT CALLBACK KeyBoxProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp, UINT_PTR id, DWORD_PTR formPtr) {
    auto* f = reinterpret_cast<Form3*>(formPtr);
    switch (msg) {
        case WM_GETDLGCODE: {
            // Enter and Esc stay the window's (确定 and 取消); Tab is captured, and refused, like any key.
            const auto* key = reinterpret_cast<const MSG*>(lp);
            bool windowKey =
                key && key->message == WM_KEYDOWN && (key->wParam == VK_RETURN || key->wParam == VK_ESCAPE);
            return (windowKey ? 0 : DLGC_WANTALLKEYS) | DLGC_WANTARROWS | DLGC_WANTTAB | DLGC_WANTCHARS;
        }
        case WM_KEYDOWN:
        case WM_SYSKEYDOWN: {
            int cid = static_cast<int>(id);
            if (cid >= kIdRowKey && cid < kIdRowKey + kProgramSlots)
                TxtHz_KeyDown(*f, cid - kIdRowKey, static_cast<WORD>(wp));
            else
                TxtPow_KeyDown(*f, cid - kIdPowKey, static_cast<WORD>(wp));
            return 0;
        }
        case WM_CHAR:
        case WM_SYSCHAR:
        case WM_SYSKEYUP:
        case WM_DEADCHAR:
        case WM_SYSDEADCHAR:
            return 0;
        case WM_NCDESTROY:
            RemoveWindowSubclass(hwnd, KeyBoxProc, id);
            break;
    }
    return DefSubclassProc(hwnd, msg, wp, lp);
}

// ---- pages ----

void ShowPage(Form3& f, int index) {
    for (int p = 1; p <= kPages; ++p) {
        int show = p == index ? SW_SHOW : SW_HIDE;
        ShowWindow(f.fraBTN[static_cast<size_t>(p)], show);
        for (HWND c : f.pageControls[static_cast<size_t>(p)]) ShowWindow(c, show);
    }
}

void optBTN_Click(Form3& f, int index) {
    ShowPage(f, index);
    if (index == 1) SetFocus(f.CbSM);
    if (index == 2) SetFocus(f.rows[9].on);   // the page's bottom row
    if (index == 3) SetFocus(f.rows[13].on);  // the bottom row the page shows
}

// ---- browse ----

void Command1_Click(Form3& f, int i) {
    platform::OpenFileRequest request;
    request.filters = {{"Program", "*.exe;*.lnk;*.com;*.bat;*.pif"}, {"All Files", "*.*"}};
    request.title = "Open file";
    request.flags = OFN_FILEMUSTEXIST | OFN_LONGNAMES;
    request.fileChars = 1024;  // empty: the name box opens empty and takes a path of up to 1,023
    request.fileTitleChars = 256;
    // Owned by the editor, so the editor cannot be closed while the dialog is up.
    const HWND editor = f.hwnd;
    request.owner = editor;
    std::optional<std::string> chosen = platform::World().ChooseOpenFile(request);
    if (!chosen || !IsWindow(editor)) return;
    size_t first = chosen->find_first_not_of(' ');
    size_t last = chosen->find_last_not_of(' ');
    SetText(f.rows[static_cast<size_t>(i)].target,
            first == std::string::npos ? std::string() : chosen->substr(first, last - first + 1));
}

// ---- saving ----

// Each saver writes every key whatever the one before gave; false when any was not stored.
bool SaveHkSlots(Form3& f) {
    bool stored = true;
    for (int i = 0; i < kProgramSlots; ++i) {
        ProgramRow& r = f.rows[static_cast<size_t>(i)];
        bool on = Ticked(r.on);
        stored &= SaveExplorer(OnKey(i), on ? "1" : "0");
        stored &= SaveExplorer(TargetKey(i), GetText(r.target));
        stored &= SaveExplorer(ModifierKey(i), std::to_string(SelectedIndex(r.lead)));
        HkEnabled[static_cast<size_t>(i)] = on;
    }
    return stored;
}

bool SaveHkKeys(Form3& f) {
    bool stored = true;
    for (int i = 0; i < kProgramSlots; ++i)
        stored &= SaveExplorer(KeyCodeKey(i), std::to_string(f.HkKeyCodes[static_cast<size_t>(i)]));
    return stored;
}

bool SavePowIe(Form3& f) {
    bool stored = true;
    for (int j = 0; j < kPowerSlots; ++j) {
        PowerRow& r = f.pow[static_cast<size_t>(j)];
        bool on = Ticked(r.on);
        stored &= SaveExplorer(PowOnKey(j), on ? "1" : "0");
        stored &= SaveExplorer(PowModifierKey(j), std::to_string(SelectedIndex(r.lead)));
        stored &= SaveExplorer(PowKeyCodeKey(j), GetText(r.code));
        PowIeEnabled[static_cast<size_t>(j)] = on;
    }
    stored &= SaveExplorer(kWebAddressKey, GetText(f.TxtIet));
    return stored;
}

// Release a group and register it again from the table just written; each step goes on whatever
// the one before gave.
void ReRegister(HWND editor, const char* ask, int (*unregister)(), int (*reregister)()) {
    Message(editor, ask, MB_OK);
    if (unregister()) {
        Message(editor, reregister() ? kReRegDone : kReRegFailed, MB_OK);
    } else {
        Message(editor, kReRegFailed, MB_OK);
    }
}

void ReRegHk(HWND editor) { ReRegister(editor, kReRegHkAsk, UnRegHk, RegHk); }
void ReRegPowIe(HWND editor) { ReRegister(editor, kReRegPowIeAsk, UnRegPowIe, RegPowIe); }

void CmdOk_Click(Form3& f) {
    bool stored = SaveExplorer(kShowModeKey, std::to_string(f.windowMode));
    stored &= SaveHkSlots(f);
    stored &= SaveHkKeys(f);
    stored &= SavePowIe(f);
    stored &= SaveExplorer(kAskKey, Ticked(f.Check2) ? "1" : "0");
    const HWND editor = f.hwnd;
    if (!stored) {
        // Nothing is registered again from a table that was not written; the editor stays for another try.
        Message(editor, std::string(platform::kNotSavedText), MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    const bool programs = f.HkChanged || f.HkOnChanged, power = f.PowChanged;
    if (programs) ReRegHk(editor);
    if (power) ReRegPowIe(editor);
    if (IsWindow(editor)) DestroyWindow(editor);
}

void CmdCancel_Click(Form3& f) { DestroyWindow(f.hwnd); }

// Deletes the whole table; the flags in memory and the registrations stay until the tool starts again.
void QC_Click(Form3& f) {
    const HWND editor = f.hwnd;
    if (Message(editor, kClearAllAsk, MB_YESNO | MB_ICONQUESTION, kClearAllTitle) != platform::kAnswerYes) return;
    platform::DeleteSettingSection(platform::kSettingsApp, kTableSection);
    Message(editor, kClearAllDone, MB_ICONINFORMATION, kClearAllTitle);
    if (IsWindow(editor)) DestroyWindow(editor);
}

// ---- loading ----

void LoadHkSlots(Form3& f) {
    for (int i = 0; i < kProgramSlots; ++i) {
        ProgramRow& r = f.rows[static_cast<size_t>(i)];
        Tick(r.on, HkEnabled[static_cast<size_t>(i)]);
        Check1_Click(f, i);
        SetText(r.target, GetHkPath(i));
        SelectIndex(r.lead, ReadSmall(ModifierKey(i), 0));
    }
}

void LoadHkKeys(Form3& f) {
    for (int i = 0; i < kProgramSlots; ++i) {
        int def = EditorDefaultKeyCode(i);
        int32_t code = platform::ReadInt32(ReadTable(KeyCodeKey(i), std::to_string(def))).value_or(def);
        f.HkKeyCodes[static_cast<size_t>(i)] = code;
        SetText(f.rows[static_cast<size_t>(i)].key, KeyText(code));
    }
}

void LoadPowIe(Form3& f) {
    for (int j = 0; j < kPowerSlots; ++j) {
        PowerRow& r = f.pow[static_cast<size_t>(j)];
        Tick(r.on, ReadSmall(PowOnKey(j), 0) != 0);
        ChkHs_Click(f, j);
        SelectIndex(r.lead, ReadSmall(PowModifierKey(j), kDefaultPowModifier));
        // The label keeps the text as stored; the box names it when it reads as a number.
        std::string stored = ReadTable(PowKeyCodeKey(j), std::to_string(DefaultPowKeyCode(j)));
        std::optional<int32_t> code = platform::ReadInt32(stored);
        SetText(r.key, code ? KeyText(*code) : std::string(kUnknownKey));
        SetText(r.code, stored);
    }
    SetText(f.TxtIet, ReadTable(kWebAddressKey, skin::kHomePage));
}

void LoadNoAlert(Form3& f) {
    Tick(f.Check3, platform::ReadSetting(platform::kSettingsApp, kConfigSection, kNoAlertKey) == "yes");
}

void SetTips(Form3& f) {
    f.tips = platform::CreateToolTips(f.hwnd);
    if (!f.tips) return;
    for (const PowerRow& r : f.pow) {
        platform::AddControlTip(f.tips, f.hwnd, r.lead, kLeadTip);
        platform::AddControlTip(f.tips, f.hwnd, r.key, kKeyTip);
    }
    for (const ProgramRow& r : f.rows) {
        platform::AddControlTip(f.tips, f.hwnd, r.lead, kLeadTip);
        platform::AddControlTip(f.tips, f.hwnd, r.key, kKeyTip);
        platform::AddControlTip(f.tips, f.hwnd, r.target, kTargetTip);
    }
    platform::AddControlTip(f.tips, f.hwnd, f.TxtIet, kWebTip);
}

void Form_Load(Form3& f) {
    LoadHkSlots(f);
    LoadHkKeys(f);
    int32_t mode = platform::ReadInt32(ReadTable(kShowModeKey, "1")).value_or(1);
    f.windowMode = mode;
    SelectIndex(f.CbSM, mode);
    Tick(f.Check2, ReadSmall(kAskKey, 0) == 1);
    LoadPowIe(f);
    // The pages were placed on one spot when they were made. Only the user's changes from here on count.
    f.HkChanged = f.HkOnChanged = f.PowChanged = false;
    if (Host.owner) {
        auto icon = reinterpret_cast<LPARAM>(reinterpret_cast<HICON>(GetClassLongPtrW(Host.owner, GCLP_HICON)));
        SendMessageW(f.hwnd, WM_SETICON, ICON_BIG, icon);
        SendMessageW(f.hwnd, WM_SETICON, ICON_SMALL, icon);
    }
    LoadNoAlert(f);
    SetTips(f);
}

// ---- building the window ----

HWND Make(Form3& f, int page, const char* cls, const std::string& text, DWORD style, int id, const TwipsRect& r,
          DWORD exStyle = 0) {
    HWND h = skin::CreateControl(f.hwnd, cls, text, style, id, r, nullptr, exStyle);
    if (page) f.pageControls[static_cast<size_t>(page)].push_back(h);
    return h;
}

HWND Label(Form3& f, int page, const std::string& text, const TwipsRect& r) {
    return Make(f, page, "STATIC", text, SS_LEFT | SS_NOPREFIX, -1, r);
}

HWND CheckBox(Form3& f, int page, const std::string& caption, int id, const TwipsRect& r) {
    return Make(f, page, "BUTTON", caption, BS_AUTOCHECKBOX | WS_TABSTOP, id, r);
}

HWND List(Form3& f, int page, int id, int left, int top, int width, const auto& entries) {
    HWND h = Make(f, page, "COMBOBOX", "", CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP, id,
                  {left, top - 30, width, kListDrop});
    // The closed list's height comes from the font; in a row it must end with the key box, clear of
    // the next row's list (or the frame below the last row).
    RECT box{};
    GetWindowRect(h, &box);
    const int over = (box.bottom - box.top) - skin::TwipsToPixels(kLineHeight + 30);
    const auto field = static_cast<int>(SendMessageW(h, CB_GETITEMHEIGHT, static_cast<WPARAM>(-1), 0));
    if (over > 0 && field > over) SendMessageW(h, CB_SETITEMHEIGHT, static_cast<WPARAM>(-1), field - over);
    for (const char* e : entries)
        SendMessageW(h, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(platform::Widen(e).c_str()));
    return h;
}

HWND KeyBox(Form3& f, int page, int id, int left, int top) {
    HWND h = Make(f, page, "EDIT", "", ES_READONLY | ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP, id,
                  {left, top, kKeyWidth, kLineHeight});
    SetWindowSubclass(h, KeyBoxProc, static_cast<UINT_PTR>(id), reinterpret_cast<DWORD_PTR>(&f));
    return h;
}

// The list, "+" and key box of a row, from `left`; returns where the next control may start.
template <class Row, class Entries>
int LeadAndKey(Form3& f, Row& r, int page, int leadId, int keyId, int left, int top, const Entries& entries) {
    r.lead = List(f, page, leadId, left, top, kLeadWidth, entries);
    left += kLeadWidth + kGap;
    r.plus = Label(f, page, "+", {left, top + 30, kPlusWidth, kLineHeight});
    left += kPlusWidth;
    r.key = KeyBox(f, page, keyId, left, top);
    return left + kKeyWidth + kGap;
}

// A program row: on box (with its caption, if any, on its own line above), list, "+", key box, target, "..".
void MakeProgramRow(Form3& f, int page, int i, int top, const char* caption = nullptr) {
    ProgramRow& r = f.rows[static_cast<size_t>(i)];
    int left = kRowLeft;
    if (caption) {
        r.on = CheckBox(f, page, caption, kIdRowOn + i, {kRowLeft, top, 2400, kLineHeight});
        top += kLinePitch;
    } else {
        r.on = CheckBox(f, page, "", kIdRowOn + i, {kRowLeft, top, kOnWidth, kLineHeight});
        left += kOnWidth + kGap;
    }
    left = LeadAndKey(f, r, page, kIdRowLead + i, kIdRowKey + i, left, top, kProgramLeads);
    int targetWidth = kRowEnd - kBrowseWidth - kGap - left;
    r.target = Make(f, page, "EDIT", "", ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP, kIdRowTarget + i,
                    {left, top, targetWidth, kLineHeight});
    r.browse = skin::XpButton::Create(f.hwnd, kIdRowBrowse + i, "..",
                                      {kRowEnd - kBrowseWidth, top, kBrowseWidth, kLineHeight});
    if (page) f.pageControls[static_cast<size_t>(page)].push_back(r.browse.Hwnd());
}

// A power row on page 1: the on box with its caption, then list, "+" and key box from `leadLeft`
// (on the next line when the caption stands alone).
void MakePowerRow(Form3& f, int j, int top, const char* caption, int captionWidth, bool ownLine) {
    PowerRow& r = f.pow[static_cast<size_t>(j)];
    r.on = CheckBox(f, 1, caption, kIdPowOn + j, {kRowLeft, top, captionWidth, kLineHeight});
    int left = ownLine ? kRowLeft : kRowLeft + captionWidth + kGap;
    if (ownLine) top += kLinePitch;
    LeadAndKey(f, r, 1, kIdPowLead + j, kIdPowKey + j, left, top, kPowerLeads);
    r.code = Make(f, 0, "STATIC", "", SS_LEFT, kIdPowCode + j, {kRowEnd - 600, top, 600, kLineHeight});
    ShowWindow(r.code, SW_HIDE);
}

// Wine's static control breaks lines only at blanks: break the note where the label's width ends.
std::wstring BreakToWidth(HWND label, const std::wstring& text, int widthPixels) {
    platform::WindowDc dc(label);
    HGDIOBJ old = SelectObject(dc.get(), reinterpret_cast<HFONT>(SendMessageW(label, WM_GETFONT, 0, 0)));
    std::wstring out, line;
    for (wchar_t c : text) {
        std::wstring wider = line + c;
        SIZE size{};
        GetTextExtentPoint32W(dc.get(), wider.c_str(), static_cast<int>(wider.size()), &size);
        if (size.cx > widthPixels && !line.empty()) {
            out += line + L"\r\n";
            line.assign(1, c);
        } else {
            line = wider;
        }
    }
    SelectObject(dc.get(), old);
    return out + line;
}

void CreateControls(Form3& f) {
    // Frames first, so every control stands in front of its frame.
    Make(f, 0, "BUTTON", "", BS_GROUPBOX | WS_CLIPSIBLINGS, -1, kContent, WS_EX_TRANSPARENT);
    for (int p = 1; p <= kPages; ++p)
        f.fraBTN[static_cast<size_t>(p)] =
            Make(f, 0, "BUTTON", "", BS_GROUPBOX | WS_CLIPSIBLINGS, kIdPage + p, kPageArea, WS_EX_TRANSPARENT);
    constexpr int kNoteTop = Line(7);  // below the last row's list, not over its bottom edge
    constexpr TwipsRect kNoteFrame{kPageLeft + 60, kNoteTop, kPageArea.width - 120,
                                   kPageTop + kPageArea.height - kNoteTop - 120};
    Make(f, 3, "BUTTON", "注意:", BS_GROUPBOX | WS_CLIPSIBLINGS, kIdNote, kNoteFrame, WS_EX_TRANSPARENT);

    constexpr std::array<const char*, kPages + 1> kPageCaptions = {"", "通用设置", "快捷键1-10", "快捷键11-17"};
    for (int p = 1; p <= kPages; ++p)
        f.optBTN[static_cast<size_t>(p)] =
            skin::XpButton::Create(f.hwnd, kIdPageButton + p, kPageCaptions[static_cast<size_t>(p)],
                                   {kPageLeft + (p - 1) * 1560, 720, 1500, 375});

    // Page 1, top to bottom.
    Label(f, 1, "(1)由快捷键打开的程序以", {kRowLeft, Line(0) + 30, 2520, kLineHeight});
    f.CbSM = List(f, 1, kIdWindowMode, kRowLeft + 2580, Line(0), 1200, kWindowModes);
    Label(f, 1, "窗口打开", {kRowLeft + 3840, Line(0) + 30, 1200, kLineHeight});
    MakePowerRow(f, 1, Line(1), "(2)重启热键：", 2100, false);
    MakePowerRow(f, 0, Line(2), "(3)关机键热键：", 2100, false);
    f.Check3 = CheckBox(f, 1, "快捷重启或关机前不提醒", kIdNoAlert, {kRowLeft, Line(3), 3600, kLineHeight});
    MakeProgramRow(f, 1, 11, Line(4), "(4)常用办公工具");
    MakeProgramRow(f, 1, 10, Line(6), "(5)常用网络工具");
    MakePowerRow(f, 2, Line(8), "(6)常用网址", 2400, true);
    Label(f, 1, "网址：", {kRowLeft, Line(10) + 30, 1200, kLineHeight});
    f.TxtIet = Make(f, 1, "EDIT", "", ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP, kIdWebAddress,
                    {kRowLeft, Line(11), kRowEnd - kRowLeft, kLineHeight});
    // Kjxw rides along unseen: below the page, never shown.
    f.Check2 = Make(f, 0, "BUTTON", "", BS_AUTOCHECKBOX, kIdAsk, {kRowLeft, kHeightTwips + 600, kOnWidth, kLineHeight});
    ShowWindow(f.Check2, SW_HIDE);

    // Page 2: slots 0 to 9. Page 3: slots 19 down to 13; slot 12's place is under the note.
    for (int i = 0; i <= 9; ++i) MakeProgramRow(f, 2, i, Line(i));
    for (int i = 19; i >= 13; --i) MakeProgramRow(f, 3, i, Line(19 - i));
    MakeProgramRow(f, 0, 12, Line(7));
    for (HWND c :
         {f.rows[12].on, f.rows[12].lead, f.rows[12].plus, f.rows[12].key, f.rows[12].target, f.rows[12].browse.Hwnd()})
        ShowWindow(c, SW_HIDE);
    constexpr TwipsRect kNoteLabel{kNoteFrame.left + 120, kNoteFrame.top + 300, kNoteFrame.width - 240,
                                   kNoteFrame.height - 360};
    HWND note = Make(f, 3, "STATIC", "", SS_LEFT | SS_NOPREFIX, kIdNoteText, kNoteLabel);
    // One character to spare: Wine measures the blanks and the curly quotes narrower than it draws them.
    constexpr int kSparePixels = 14;
    SetWindowTextW(
        note,
        BreakToWidth(note, platform::Widen(kNoteText), skin::TwipsToPixels(kNoteLabel.width) - kSparePixels).c_str());

    skin::XpButton::Create(f.hwnd, kIdClearAll, "清空所有设置", {kPageLeft, kButtonTop, 1800, 375});
    skin::XpButton::Create(f.hwnd, kIdOk, "确定", {kRowEnd - 2520, kButtonTop, 1200, 375});
    skin::XpButton::Create(f.hwnd, kIdCancel, "取消", {kRowEnd - 1200, kButtonTop, 1200, 375});
}

void OnCommand(Form3& f, int id, int code) {
    if (code == CBN_SELCHANGE) {
        if (id == kIdWindowMode) CbSM_Click(f);
        if (id >= kIdRowLead && id < kIdRowLead + kProgramSlots) CbQz_Click(f);
        if (id >= kIdPowLead && id < kIdPowLead + kPowerSlots) CbPow_Click(f);
        return;
    }
    if (code != BN_CLICKED) return;
    if (id >= kIdPageButton + 1 && id <= kIdPageButton + kPages) optBTN_Click(f, id - kIdPageButton);
    if (id >= kIdRowOn && id < kIdRowOn + kProgramSlots) Check1_Click(f, id - kIdRowOn);
    if (id >= kIdRowBrowse && id < kIdRowBrowse + kProgramSlots) Command1_Click(f, id - kIdRowBrowse);
    if (id >= kIdPowOn && id < kIdPowOn + kPowerSlots) ChkHs_Click(f, id - kIdPowOn);
    if (id == kIdNoAlert) Check3_Click(f);
    if (id == kIdOk) CmdOk_Click(f);
    if (id == kIdCancel) CmdCancel_Click(f);
    if (id == kIdClearAll) QC_Click(f);
}

bool IsKeyBox(int id) {
    return (id >= kIdRowKey && id < kIdRowKey + kProgramSlots) || (id >= kIdPowKey && id < kIdPowKey + kPowerSlots);
}

// The program rows' keys in red, every key box on white; before the skin colours it.
bool KeyBoxColours(Form3& f, HWND, UINT msg, WPARAM wp, LPARAM lp, LRESULT* result) {
    if (msg != WM_CTLCOLORSTATIC) return false;
    int id = GetDlgCtrlID(reinterpret_cast<HWND>(lp));
    if (!IsKeyBox(id)) return false;
    auto dc = reinterpret_cast<HDC>(wp);
    SetTextColor(dc, id < kIdRowKey + kProgramSlots && id >= kIdRowKey ? RGB(255, 0, 0) : RGB(0, 0, 0));
    SetBkColor(dc, RGB(255, 255, 255));
    *result = reinterpret_cast<LRESULT>(f.keyBrush);
    return true;
}

LRESULT OwnMessages(Form3& f, HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    LRESULT keyResult = 0;
    if (platform::DialogButtonKeys(hwnd, msg, wp, lp, kIdOk, kIdCancel, &keyResult)) return keyResult;
    if (msg == WM_COMMAND) {
        OnCommand(f, LOWORD(wp), HIWORD(wp));
        return 0;
    }
    return DefWindowProcW(hwnd, msg, wp, lp);
}

constexpr WNDPROC WndProc = skin::SkinWindowProc<Form3, OwnMessages, KeyBoxColours>;

// Creates and loads the editor and shows page 1; null when it could not be made.
HWND Open(HWND owner) {
    HICON icon = Host.owner ? reinterpret_cast<HICON>(GetClassLongPtrW(Host.owner, GCLP_HICON)) : nullptr;
    skin::RegisterSkinClass(kHotkeyEditorClass, WndProc, icon);
    auto made = std::make_unique<Form3>();
    Form3* state = platform::CreateWithState(
        std::move(made), [owner](Form3* s) { return skin::CreateSkinWindow(kHotkeyEditorClass, s->skin.Spec(), s, owner); });
    if (!state) return nullptr;
    HWND hwnd = state->hwnd;
    // The frames paint no inside of their own: the window's paint must reach under them.
    SetWindowLongPtrW(hwnd, GWL_STYLE, GetWindowLongPtrW(hwnd, GWL_STYLE) & ~static_cast<LONG_PTR>(WS_CLIPCHILDREN));
    CreateControls(*state);
    Form_Load(*state);
    ShowPage(*state, 1);
    platform::TakeDialogKeys(hwnd);
    ShowWindow(hwnd, SW_SHOW);
    SetForegroundWindow(hwnd);
    optBTN_Click(*state, 1);
    // Painted now, before whatever the opener does next holds the thread.
    RedrawWindow(hwnd, nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
    return hwnd;
}


}  // namespace

void ShowHotkeyEditorModal(HWND owner) {
    if (platform::BringOpenOneForward(kHotkeyEditorClass)) return;
    if (HWND hwnd = Open(owner)) platform::RunModal(hwnd, owner);
}

void ShowHotkeyEditor() {
    if (platform::BringOpenOneForward(kHotkeyEditorClass)) return;
    Open(nullptr);
}

}  // namespace hotkeys

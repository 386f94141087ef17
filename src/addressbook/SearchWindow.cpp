// The search window: its own connection to the contacts file, a table cursor for the number
// search and a temporary query for the name search and the full listing.
#include "addressbook/SearchWindow.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <vector>

#include <commctrl.h>

#include "addressbook/ContactDb.h"
#include "addressbook/SearchRows.h"
#include "addressbook/RecordEditor.h"
#include "platform/Controls.h"
#include "platform/MessageLoop.h"
#include "platform/World.h"
#include "platform/UniqueHandle.h"
#include "platform/Utf.h"
#include "platform/WindowState.h"
#include "skin/SkinForm.h"
#include "skin/SkinWindowProc.h"
#include "skin/XpButton.h"

namespace addressbook {
namespace {

// The hint with line breaks of its own: the static control wraps only at blanks, and Chinese text
// has almost none. Each line fits the label's 125 pixels as SimSun draws it (and as Wine draws the
// font it stands in for, whose blanks and curly quotes it measures narrower than it draws them).
constexpr const char* kHintText = "    进行“姓名”搜索\r\n时可以用 *代替未知字\r\n符，进行模糊查询。";
// A column added with its caption only gets the list's usual width of 1440 twips.
constexpr int kColumnWidthTwips = 1440;
// Posted when a row the list draws cannot be read.
constexpr UINT kMsgReadFailed = WM_APP + 1;

struct Form7 {
    Form7(HWND ownerWindow, std::string path, bool isModal)
        : owner(ownerWindow), databasePath(std::move(path)), modal(isModal) {}

    skin::SkinForm skin;
    HWND hwnd = nullptr;
    HWND owner = nullptr;
    std::string databasePath;
    bool modal = false;

    Connection db;
    TableCursor table;  // number search only; never replaced while loaded
    std::optional<QueryDef> query;
    RowReader cells;  // the listed columns of one row, for the rows the list draws

    HWND lv = nullptr;
    HWND txtbian = nullptr;
    HWND txtname = nullptr;
    skin::XpButton find, clear, all;  // Command1, Command2, Command6
    platform::UniqueHfont font, boldFont;

    ListingRows rows;                // the last listing: number search, name search or 全部
    bool readFailurePosted = false;  // a drawn row met an engine error; the message is on its way
    std::wstring cellText;           // a cell on its way into the list's buffer
    bool ownedByWindow = false;
};

void SetText(HWND box, const char* text) { SetWindowTextW(box, platform::Widen(text).c_str()); }

void Message(Form7& f, const char* text, const char* title) {
    platform::MsgBox(text, MB_OK | MB_ICONEXCLAMATION, title, f.hwnd);
}

// An engine error is never "no rows" nor the end of them: the file cannot be used, and no part of
// a listing is shown as if it were all.
void ReadFailed(Form7& f);

// ---- the list ----

void ClearList(Form7& f) {
    ListView_SetItemCountEx(f.lv, 0, 0);
    f.rows.Clear();
}

// The listed rows become the list's rows, 1, 2, 3 in their order. Each row's text is the record's
// number, its sub-items the fields of the column table; the list asks for them as it draws them,
// and a null field gives an empty cell.
void ShowRows(Form7& f, std::vector<int64_t> rowIds) {
    f.rows.Set(std::move(rowIds));
    ListView_SetItemCountEx(f.lv, static_cast<int>(f.rows.Count()), 0);
}

void LV_GetDispInfo(Form7& f, NMLVDISPINFOW& info) {
    LVITEMW& item = info.item;
    if (!(item.mask & LVIF_TEXT) || !item.pszText || item.cchTextMax <= 0) return;
    if (item.iItem < 0 || item.iSubItem < 0) return;
    auto read = [&f](int64_t rowId, std::vector<std::string>& cells) {
        if (f.cells.Read(rowId, cells)) return true;
        // A row the list draws that the engine cannot read: the listing is not shown as if whole.
        // Said after this notification, not inside it.
        if (f.cells.Failed() && !f.readFailurePosted) {
            f.readFailurePosted = PostMessageW(f.hwnd, kMsgReadFailed, 0, 0) != FALSE;
        }
        return false;
    };
    f.cellText = platform::Widen(
        f.rows.Cell(static_cast<std::size_t>(item.iItem), static_cast<std::size_t>(item.iSubItem), read));
    size_t n = std::min(f.cellText.size(), static_cast<size_t>(item.cchTextMax) - 1);
    f.cellText.copy(item.pszText, n);
    item.pszText[n] = L'\0';
}

void ReadFailed(Form7& f) {
    ClearList(f);
    platform::MsgBox(kDatabaseUnavailable, MB_OK | MB_ICONERROR, kErrorTitle, f.hwnd);
}

// ---- searches ----

void NumberSearch(Form7& f, const std::string& number) {
    if (!f.table.IsOpen()) return;
    f.table.Seek(number);
    if (f.table.Failed()) {
        ReadFailed(f);
        return;
    }
    if (f.table.NoMatch()) {
        Message(f, kSearchNotFound, kSearchNotFoundTitle);
        return;
    }
    if (std::optional<int64_t> id = f.table.RowId()) ShowRows(f, {*id});
}

void NameSearch(Form7& f, const std::string& pattern) {
    if (!f.query) return;
    std::optional<std::vector<int64_t>> found = f.query->NameLikeRowIds(pattern);
    if (!found) {
        if (f.query->Failed()) ReadFailed(f);
        return;  // otherwise a failing store is passed over
    }
    if (found->empty()) {
        Message(f, kSearchNotFound, kSearchNotFoundTitle);
        return;
    }
    ShowRows(f, std::move(*found));
}

// ---- handlers ----

void Command1_Click(Form7& f) {
    std::string number = platform::WindowTextUtf8(f.txtbian);
    std::string name = platform::WindowTextUtf8(f.txtname);
    if (number.empty() && name.empty()) {
        Message(f, kSearchFillIn, kSearchHint);
        SetFocus(f.txtbian);
        return;
    }
    ClearList(f);
    if (!number.empty() && name.empty()) {
        NumberSearch(f, number);
    } else if (number.empty()) {
        NameSearch(f, name);
    } else {
        Message(f, kSearchPickOne, kSearchHint);
        SetText(f.txtbian, "");
        SetText(f.txtname, "");
        SetFocus(f.txtbian);
    }
}

void Command2_Click(Form7& f) {
    SetText(f.txtbian, "");
    SetText(f.txtname, "");
    ClearList(f);
    SetFocus(f.txtbian);
}

void Command6_Click(Form7& f) {
    ClearList(f);
    if (!f.query) return;
    std::optional<std::vector<int64_t>> all = f.query->AllByNumberRowIds();
    if (!all) {
        if (f.query->Failed()) ReadFailed(f);
        return;
    }
    if (all->empty()) {
        Message(f, kSearchNotFound, kSearchNotFoundTitle);
        return;
    }
    ShowRows(f, std::move(*all));
}

void txtbian_GotFocus(Form7& f) { SetText(f.txtname, ""); }
void txtname_GotFocus(Form7& f) { SetText(f.txtbian, ""); }

// Closing unloads the window; a modal one gives the input back to its owner first, so that the
// owner, not some other program, becomes active.
void Unload(Form7& f) {
    if (f.modal && f.owner) EnableWindow(f.owner, TRUE);
    DestroyWindow(f.hwnd);
}

void Imclose_Click(Form7& f) { Unload(f); }

// The listing and the cursors first, then the query, then the connection.
void Form_Unload(Form7& f) {
    f.rows.Clear();
    f.cells.Close();
    f.table.Close();
    f.query.reset();
    f.db.Close();
    if (f.modal && f.owner) EnableWindow(f.owner, TRUE);
}

// ---- building the window ----

// Positions are relative to the containers: Frame1 at (240, 480) in the window, Frame2 at
// (120, 120) and Frame3 at (120, 1560) in Frame1.
constexpr int kFrame1X = 240, kFrame1Y = 480;
constexpr int kFrame2X = kFrame1X + 120, kFrame2Y = kFrame1Y + 120;
constexpr int kFrame3X = kFrame1X + 120, kFrame3Y = kFrame1Y + 1560;

skin::TwipsRect In(int x, int y, const skin::TwipsRect& r) { return {x + r.left, y + r.top, r.width, r.height}; }

skin::XpButton Button(Form7& f, int id, const char* caption, const skin::TwipsRect& rect) {
    skin::XpButton b = skin::XpButton::Create(f.hwnd, id, caption, rect);
    b.SetFont(f.boldFont.get());
    return b;
}

void CreateControls(Form7& f) {
    f.font = platform::SimSunFont(-12);
    f.boldFont = platform::SimSunFont(-12, FW_BOLD);
    HFONT font = f.font.get();
    // Created in the order of the keyboard focus (the list, the number box, the name box, 清空,
    // 查找, 全部); the frames and labels go below them so that they never cover a control.
    f.lv = skin::CreateControl(
        f.hwnd, "SysListView32", "", WS_TABSTOP | WS_CLIPSIBLINGS | LVS_REPORT | LVS_OWNERDATA | LVS_SHOWSELALWAYS,
        kIdSearchResults, In(kFrame3X, kFrame3Y, {120, 240, 4815, 1455}), font, WS_EX_CLIENTEDGE);
    f.txtbian = skin::CreateControl(f.hwnd, "Edit", "", WS_TABSTOP | WS_CLIPSIBLINGS | ES_AUTOHSCROLL, kIdSearchNumber,
                                    In(kFrame2X, kFrame2Y, {1680, 240, 1335, 375}), font, WS_EX_CLIENTEDGE);
    f.txtname = skin::CreateControl(f.hwnd, "Edit", "", WS_TABSTOP | WS_CLIPSIBLINGS | ES_AUTOHSCROLL, kIdSearchName,
                                    In(kFrame2X, kFrame2Y, {1680, 720, 1335, 390}), font, WS_EX_CLIENTEDGE);
    f.clear = Button(f, kIdSearchClear, "清空", In(kFrame1X, kFrame1Y, {2040, 3480, 1215, 375}));
    f.find = Button(f, kIdSearchFind, "查找", In(kFrame1X, kFrame1Y, {480, 3480, 1215, 375}));
    f.all = Button(f, kIdSearchAll, "全部", In(kFrame1X, kFrame1Y, {3600, 3480, 1215, 375}));

    skin::CreateControl(f.hwnd, "Static", "按编号方式查询：", WS_CLIPSIBLINGS, -1,
                        In(kFrame2X, kFrame2Y, {120, 360, 1455, 255}), font);
    skin::CreateControl(f.hwnd, "Static", "按姓名方式查询：", WS_CLIPSIBLINGS, -1,
                        In(kFrame2X, kFrame2Y, {120, 840, 1455, 255}), font);
    // The hint and its border reach left to just beyond the boxes to make room for its widest line.
    skin::CreateControl(f.hwnd, "Static", kHintText, WS_CLIPSIBLINGS, -1,
                        In(kFrame2X, kFrame2Y, {3090, 300, 1875, 735}), font);
    // Shape1: the border around the hint.
    skin::CreateControl(f.hwnd, "Static", "", WS_CLIPSIBLINGS | SS_BLACKFRAME, -1,
                        In(kFrame2X, kFrame2Y, {3060, 240, 1935, 855}), font, WS_EX_TRANSPARENT);
    // The frames draw only their border and caption: transparent, so what lies in them shows.
    DWORD frame = WS_CLIPSIBLINGS | BS_GROUPBOX;
    skin::CreateControl(f.hwnd, "Button", "查找方式", frame, -1, In(kFrame1X, kFrame1Y, {120, 120, 5055, 1335}), font,
                        WS_EX_TRANSPARENT);
    skin::CreateControl(f.hwnd, "Button", "查找结果", frame, -1, In(kFrame1X, kFrame1Y, {120, 1560, 5055, 1815}), font,
                        WS_EX_TRANSPARENT);
    skin::CreateControl(f.hwnd, "Button", "", frame, -1, {kFrame1X, kFrame1Y, 5295, 3975}, font, WS_EX_TRANSPARENT);

    // txtbian_KeyPress: digits and backspace go in; every other character, Enter and the clipboard
    // keys included, is dropped.
    platform::MakeDigitsOnly(f.txtbian);
    ListView_SetExtendedListViewStyle(f.lv, LVS_EX_FULLROWSELECT | LVS_EX_GRIDLINES | LVS_EX_DOUBLEBUFFER);
}

// Form_Load: connection, table cursor and query; empty boxes; the list's columns; the editor's icon.
bool Form_Load(Form7& f) {
    if (!f.db.Open(f.databasePath) || !f.table.Open(f.db)) {
        platform::MsgBox(kDatabaseUnavailable, MB_OK | MB_ICONERROR, kErrorTitle, f.owner);
        return false;
    }
    f.db.MapForReading(kSearchReadMapBytes);
    f.query.emplace(f.db);
    std::vector<std::string_view> listed;
    for (const ListColumn& c : kListColumns) listed.push_back(c.field);
    f.cells.Open(f.db, listed);
    SetText(f.txtbian, "");
    SetText(f.txtname, "");
    int width = skin::TwipsToPixels(kColumnWidthTwips);
    for (size_t i = 0; i < kListColumns.size(); ++i) {
        std::wstring caption = platform::Widen(kListColumns[i].caption);
        LVCOLUMNW col{};
        col.mask = LVCF_TEXT | LVCF_WIDTH;
        col.pszText = caption.data();
        col.cx = width;
        ListView_InsertColumn(f.lv, static_cast<int>(i), &col);
    }
    if (f.owner) {
        auto icon = reinterpret_cast<HICON>(SendMessageW(f.owner, WM_GETICON, ICON_BIG, 0));
        if (!icon) icon = reinterpret_cast<HICON>(GetClassLongPtrW(f.owner, GCLP_HICON));
        if (icon) SendMessageW(f.hwnd, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(icon));
    }
    return true;
}

void OnCommand(Form7& f, int id, int code) {
    if (code == EN_SETFOCUS && id == kIdSearchNumber)
        txtbian_GotFocus(f);
    else if (code == EN_SETFOCUS && id == kIdSearchName)
        txtname_GotFocus(f);
    else if (code == BN_CLICKED && id == kIdSearchFind)
        Command1_Click(f);
    else if (code == BN_CLICKED && id == kIdSearchClear)
        Command2_Click(f);
    else if (code == BN_CLICKED && id == kIdSearchAll)
        Command6_Click(f);
    // Enter and Esc (IDOK, IDCANCEL) do nothing here.
}

LRESULT OwnMessages(Form7& f, HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    switch (msg) {
        case WM_COMMAND:
            OnCommand(f, LOWORD(wp), HIWORD(wp));
            return 0;
        case WM_NOTIFY: {
            auto* hdr = reinterpret_cast<NMHDR*>(lp);
            if (hdr->hwndFrom == f.lv && hdr->code == LVN_GETDISPINFOW)
                LV_GetDispInfo(f, *reinterpret_cast<NMLVDISPINFOW*>(lp));
            return 0;
        }
        case kMsgReadFailed:
            ReadFailed(f);
            f.readFailurePosted = false;
            return 0;
        case WM_CLOSE:
            Unload(f);
            return 0;
        case WM_DESTROY:
            Form_Unload(f);
            return 0;
    }
    return DefWindowProcW(hwnd, msg, wp, lp);
}

constexpr WNDPROC WndProc = skin::SkinWindowProc<Form7, OwnMessages>;

HWND Create(HWND owner, const std::string& databasePath, bool modal) {
    INITCOMMONCONTROLSEX icc{sizeof icc, ICC_LISTVIEW_CLASSES | ICC_STANDARD_CLASSES};
    InitCommonControlsEx(&icc);
    skin::RegisterSkinClass(kSearchWindowClass, WndProc);
    auto state = std::make_unique<Form7>(owner, databasePath, modal);
    Form7* f = state.get();
    skin::SkinSpec& look = f->skin.Spec();
    look.widthTwips = 5760;
    look.heightTwips = 5175;
    look.caption = kSearchWindowCaption;
    look.label9 = {240, 4560, 3975, 495};
    look.vxLeft = 5160;
    look.vxTop = 4455;
    look.onClose = [f] { Imclose_Click(*f); };
    auto create = [&](Form7* s) { return skin::CreateSkinWindow(kSearchWindowClass, look, s, owner); };
    if (!platform::CreateWithState(std::move(state), create)) return nullptr;
    HWND hwnd = f->hwnd;
    CreateControls(*f);
    if (!Form_Load(*f)) {
        DestroyWindow(hwnd);
        return nullptr;
    }
    if (modal && owner) EnableWindow(owner, FALSE);
    platform::TakeDialogKeys(hwnd);
    ShowWindow(hwnd, SW_SHOW);
    SetFocus(f->lv);
    return hwnd;
}

}  // namespace

HWND LoadSearchWindow(HWND owner, const std::string& databasePath) { return Create(owner, databasePath, false); }

void ShowSearchWindowModal(HWND owner) {
    HWND hwnd = Create(owner, DatabasePath(platform::ProgramFolder()), true);
    if (!hwnd) return;
    // Until the window is unloaded; a quit request ends the wait and is passed on.
    std::optional<int> quit = platform::RunMessages(hwnd);
    if (IsWindow(hwnd)) SendMessageW(hwnd, WM_CLOSE, 0, 0);
    if (owner) SetActiveWindow(owner);
    if (quit) PostQuitMessage(static_cast<int>(*quit));
}

}  // namespace addressbook

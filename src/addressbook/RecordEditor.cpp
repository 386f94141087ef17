// The record editor window: start-up, pages, browsing, the three modes and the editing buttons.
#include "addressbook/RecordEditor.h"

#include <windowsx.h>
#include <commctrl.h>

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "addressbook/ContactDb.h"
#include "addressbook/ContactRecord.h"
#include "addressbook/SearchWindow.h"
#include "platform/Controls.h"
#include "platform/MessageLoop.h"
#include "platform/NumberText.h"
#include "platform/World.h"
#include "platform/SettingsKeys.h"
#include "platform/ProgramStart.h"
#include "platform/TimedMarks.h"
#include "platform/UniqueHandle.h"
#include "platform/WindowState.h"
#include "platform/Utf.h"
#include "res/addressbook_ids.h"
#include "skin/SkinForm.h"
#include "skin/SkinWindowProc.h"
#include "skin/XpButton.h"

namespace addressbook {
namespace {

using skin::TwipsRect;

enum class Mode { Browse, Add, View };

// Ticks from the first paint until the other two pages are made.
constexpr UINT_PTR kLateControlsTimer = 1;

// As the search window's connection: the file read through a map, up to this size.
constexpr long long kEditorReadMapBytes = 256LL << 20;

constexpr int kWidthTwips = 7200;
constexpr int kHeightTwips = 7830;
constexpr int kPages = 3;
constexpr int kBoxCount = 39;
// The first box of each page, where the page button puts the focus.
constexpr std::array<int, kPages> kFirstBox = {1, 16, 32};

constexpr const char* kSave = "保存";
constexpr const char* kModify = "修改";
constexpr const char* kDelete = "删除";
constexpr const char* kCancel = "取消";

// Where each field stands: its page, its label and its box (twips, window client coordinates).
struct FieldPlace {
    int page;
    const char* label;
    TwipsRect labelRect;
    TwipsRect box;
    int limit;  // characters; 0 = none
    bool multiline;
    int iconButton;  // id of the icon button at the box's right, 0 = none
};

// Page frames fill the page area; the boxes stand in a left and a right column of rows.
constexpr TwipsRect kPageArea{240, 1560, 6720, 5040};
constexpr int kRowPitch = 390;
constexpr int kRowHeight = 300;
constexpr int kLeftLabel = 360, kLeftBox = 1395, kLeftBoxWidth = 1900;
constexpr int kRightLabel = 3480, kRightBox = 4515, kRightBoxWidth = 2325;
constexpr int kLabelWidth = 1035;
constexpr int kIconSize = 300;

constexpr int RowTop(int firstRow, int row) { return firstRow + row * kRowPitch; }
constexpr int RowsHigh(int rows) { return kRowHeight + (rows - 1) * kRowPitch; }

constexpr int kPage0Rows = 2280;  // below the number row
constexpr int kPageRows = 1920;

constexpr FieldPlace Left(int page, const char* label, int first, int row, int rows, int limit, bool multi) {
    return {page,
            label,
            {kLeftLabel, RowTop(first, row), kLabelWidth, kRowHeight},
            {kLeftBox, RowTop(first, row), kLeftBoxWidth, RowsHigh(rows)},
            limit,
            multi,
            0};
}
constexpr FieldPlace Right(int page, const char* label, int first, int row, int rows, int limit, bool multi,
                           int icon = 0) {
    return {page,
            label,
            {kRightLabel, RowTop(first, row), kLabelWidth, kRowHeight},
            {kRightBox, RowTop(first, row), icon ? kRightBoxWidth - kIconSize - 60 : kRightBoxWidth, RowsHigh(rows)},
            limit,
            multi,
            icon};
}

// Element f is field f of the record (0 is the number box, placed on its own).
constexpr std::array<FieldPlace, kFieldCount> kPlaces = {{
    {0, "编号：", {kLeftLabel, 1860, kLabelWidth, kRowHeight}, {kLeftBox, 1860, 1200, kRowHeight}, 0, false, 0},
    Left(0, "姓名：", kPage0Rows, 0, 1, 0, false),
    Left(0, "国家：", kPage0Rows, 1, 1, 0, false),
    Left(0, "邮政编码：", kPage0Rows, 2, 1, 20, false),
    Left(0, "省：", kPage0Rows, 3, 1, 0, false),
    Left(0, "城市：", kPage0Rows, 4, 1, 0, false),
    Left(0, "街道地址：", kPage0Rows, 5, 1, 0, false),
    Left(0, "电话：", kPage0Rows, 7, 1, 50, false),
    Left(0, "QQ：", kPage0Rows, 6, 1, 50, false),
    Left(0, "移动电话：", kPage0Rows, 8, 1, 50, false),
    Right(0, "生日：", kPage0Rows, 4, 1, 50, false),
    Right(0, "昵称：", kPage0Rows, 5, 1, 50, false),
    Right(0, "爱好：", kPage0Rows, 6, 1, 0, false),
    Right(0, "个人网址：", kPage0Rows, 7, 1, 0, false, kIdPersonalWeb),
    Right(0, "电子邮件：", kPage0Rows, 8, 1, 0, false, kIdPersonalMail),
    {0,
     "备注：",
     {kLeftLabel, RowTop(kPage0Rows, 9), kLabelWidth, kRowHeight},
     {kLeftBox, RowTop(kPage0Rows, 9), kRightBox + kRightBoxWidth - kLeftBox, 660},
     0,
     true,
     0},
    Right(0, "性别：", kPage0Rows, 0, 1, 0, false),
    Right(0, "生肖：", kPage0Rows, 1, 1, 0, false),
    Right(0, "星座：", kPage0Rows, 2, 1, 0, false),
    Right(0, "类别：", kPage0Rows, 3, 1, 0, false),
    Left(1, "公司：", kPageRows, 0, 1, 0, false),
    Left(1, "国家：", kPageRows, 1, 1, 0, false),
    Left(1, "邮政编码：", kPageRows, 2, 1, 20, false),
    Left(1, "省：", kPageRows, 3, 1, 0, false),
    Left(1, "城市：", kPageRows, 4, 1, 0, false),
    Left(1, "街道地址：", kPageRows, 5, 3, 255, true),
    Left(1, "职务：", kPageRows, 8, 1, 0, false),
    Left(1, "部门：", kPageRows, 9, 1, 0, false),
    Right(1, "办公室：", kPageRows, 0, 1, 0, false),
    Right(1, "电话：", kPageRows, 1, 1, 50, false),
    Right(1, "传真：", kPageRows, 2, 1, 50, false),
    Right(1, "BP：", kPageRows, 3, 1, 50, false),
    Right(1, "IP电话：", kPageRows, 4, 1, 50, false),
    Right(1, "互连网址：", kPageRows, 5, 1, 0, false, kIdBusinessWeb),
    Right(1, "电子邮件：", kPageRows, 6, 1, 0, false, kIdBusinessMail),
    Right(1, "备注：", kPageRows, 7, 5, 0, true),
    Left(2, "配偶姓名：", kPageRows, 0, 1, 20, false),
    Left(2, "工作单位：", kPageRows, 1, 1, 0, false),
    Left(2, "邮政编码：", kPageRows, 2, 1, 20, false),
    Left(2, "街道地址：", kPageRows, 3, 3, 255, true),
    Left(2, "配偶电话：", kPageRows, 6, 1, 50, false),
    Left(2, "家庭电话：", kPageRows, 7, 1, 50, false),
    Left(2, "备注：", kPageRows, 8, 4, 0, true),
    Right(2, "家庭成员：", kPageRows, 0, 12, 255, true),
}};

// Fields 0 to 19 stand on the first page.
constexpr int kFirstPageFields = 20;
static_assert(kPlaces[kFirstPageFields - 1].page == 0 && kPlaces[kFirstPageFields].page == 1);

// The four lists' items, added once at load, unsorted.
const std::array<std::vector<const char*>, 4> kListItems = {{
    {"男", "女"},
    {"鼠", "牛", "虎", "兔", "龙", "蛇", "马", "羊", "猴", "鸡", "狗", "猪"},
    {"水瓶座", "双鱼座", "牧羊座", "金牛座", "双子座", "巨蟹座", "狮子座", "处女座", "天平座", "天蝎座", "射手座",
     "山羊座"},
    {"朋友", "同事", "同学", "亲戚", "客户", "雇员", "其它"},
}};

// The record field of box txt(i).
constexpr std::size_t FieldOfBox(int i) {
    return i <= 15 ? static_cast<std::size_t>(i) : static_cast<std::size_t>(i + 4);
}

struct Form5 {
    skin::SkinForm skin;
    HWND hwnd = nullptr;
    bool ownedByWindow = false;
    Connection db;
    TableCursor table;
    TableCursor lookup;         // the number lookups of 保存 and the quick view: the table cursor stays put
    bool lookupFailed = false;  // the last quick view found nothing
    Mode mode = Mode::Browse;
    int page = 0;

    HWND numberBox = nullptr;               // txtnub
    std::array<HWND, kBoxCount + 1> txt{};  // txt[1] to txt[39]
    std::array<HWND, 4> lists{};            // ComXB, ComSX, ComXZ, ComLB
    std::array<HWND, kPages> frames{};
    std::array<std::vector<HWND>, kPages> pageControls;  // what shows and hides with each page
    // The other two pages are made after the first paint (MakeLateControl); until then their boxes'
    // texts wait here.
    int lateMade = 0;
    HWND lastLate = nullptr;
    HWND lastFirstPageLabel = nullptr;
    std::array<std::string, kFieldCount> waitingText;
    HWND setNumber = nullptr;       // Check1
    HWND viewMode = nullptr;        // Check3
    HWND quickViewLabel = nullptr;  // Label15
    skin::XpButton find, add, saveOrModify, deleteOrCancel, clearFields;
    std::array<skin::XpButton, 4> browse;  // first, previous, next, last
    skin::XpButton quickView, personalWeb, personalMail, businessWeb, businessMail;
    std::array<skin::XpButton, kPages> pageButtons;
    platform::UniqueHfont font, boldFont;
    HICON webIcon = nullptr, mailIcon = nullptr, viewIcon = nullptr;
    // A shown field whose stored text holds a NUL: a box shows it only up to there, so the whole
    // text is kept here and stored again while the box still shows what it was given.
    std::array<std::optional<std::string>, kFieldCount> whole;
};

// ---- small helpers ----

void SetText(HWND h, const std::string& text) { SetWindowTextW(h, platform::Widen(text).c_str()); }

// A box that already shows the text is left alone: a move to a record with the same field (often
// empty) costs no change, no notification and no repaint of that box.
void SetTextIfChanged(HWND h, const std::string& text) { platform::SetTextIfChanged(h, platform::Widen(text)); }

// Message boxes are modal to the window once it shows; before that they stand alone.
int Ask(Form5& f, const char* text, unsigned style, const char* title) {
    HWND owner = IsWindowVisible(f.hwnd) ? f.hwnd : nullptr;
    return platform::MsgBox(text, style, std::string(title), owner);
}

HWND ControlOf(Form5& f, std::size_t field) {
    if (field == 0) return f.numberBox;
    if (IsListField(field)) return f.lists[field - kFirstListField];
    return f.txt[field <= 15 ? field : field - 4];
}

// A field's text, kept until its box exists when its page is not made yet.
void SetFieldText(Form5& f, std::size_t field, const std::string& text) {
    if (HWND box = ControlOf(f, field))
        SetTextIfChanged(box, text);
    else
        f.waitingText[field] = text;
}

void SetBorder(HWND h, bool border) {
    LONG_PTR was = GetWindowLongPtrW(h, GWL_STYLE);
    if (((was & WS_BORDER) != 0) == border) return;  // no frame change: nothing to recompute or repaint
    LONG_PTR style = border ? (was | WS_BORDER) : (was & ~static_cast<LONG_PTR>(WS_BORDER));
    SetWindowLongPtrW(h, GWL_STYLE, style);
    SetWindowPos(h, nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
    InvalidateRect(h, nullptr, TRUE);
}

bool Checked(HWND box) { return Button_GetCheck(box) == BST_CHECKED; }

// ---- procedures of the window ----

// An engine error while reading (a damaged file, a lock held past the wait) is never "no rows":
// it is said, and the step that met it goes no further.
bool ReadFailed(Form5& f, const TableCursor& cursor) {
    if (!cursor.Failed()) return false;
    Ask(f, kDatabaseUnavailable, MB_ICONERROR, kErrorTitle);
    return true;
}
bool ReadFailed(Form5& f) { return ReadFailed(f, f.table); }

// Shows fields first to last of the current row, all or none; false when the row cannot be read.
bool ShowFields(Form5& f, std::size_t first) {
    const TableCursor::Fields* row = f.table.CurrentRow();
    if (ReadFailed(f)) return false;
    const std::string none;
    for (std::size_t i = first; i < kFieldCount; ++i) {
        const std::string& value = row && (*row)[i] ? *(*row)[i] : none;
        SetFieldText(f, i, value);
        if (value.find('\0') != std::string::npos)
            f.whole[i] = value;
        else
            f.whole[i].reset();
    }
    return true;
}

// A row the cursor stands on was read with the move, so the table is not empty: only without one
// is the table asked.
void ShowRecord(Form5& f) {
    if (!f.table.HasCurrent()) {
        bool empty = f.table.IsEmpty();
        if (ReadFailed(f) || empty) return;
    }
    ShowFields(f, 0);
}

// The text to store for a field: what its control shows, or the whole stored text that the control
// could not show, when it still shows what it was given.
std::string TextToStore(Form5& f, std::size_t i) {
    std::string shown = platform::WindowTextUtf8(ControlOf(f, i));
    const std::optional<std::string>& whole = f.whole[i];
    if (whole && shown == whole->substr(0, whole->find('\0'))) return StoredText(i, *whole);
    return StoredText(i, shown);
}

void ClearFields(Form5& f) {
    for (int i = 1; i <= kBoxCount; ++i) SetFieldText(f, FieldOfBox(i), "");
    for (HWND list : f.lists) SetTextIfChanged(list, "");
    for (std::size_t i = 1; i < kFieldCount; ++i) f.whole[i].reset();
}

void FillLists(Form5& f) {
    for (std::size_t l = 0; l < f.lists.size(); ++l)
        for (const char* item : kListItems[l])
            SendMessageW(f.lists[l], CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(platform::Widen(item).c_str()));
}

void EnterAddMode(Form5& f) {
    f.find.Enable(false);
    f.add.Enable(false);
    for (skin::XpButton& b : f.browse) b.Enable(false);
    EnableWindow(f.setNumber, TRUE);
    EnableWindow(f.viewMode, FALSE);
    f.deleteOrCancel.SetCaption(kCancel);
}

void LeaveAddMode(Form5& f) {
    f.find.Enable(true);
    f.add.Enable(true);
    for (skin::XpButton& b : f.browse) b.Enable(true);
    EnableWindow(f.setNumber, FALSE);
    EnableWindow(f.viewMode, TRUE);
    f.deleteOrCancel.SetCaption(kDelete);
}

void SetRecordButtons(Form5& f, bool enabled) {
    f.saveOrModify.Enable(enabled);
    f.add.Enable(enabled);
    for (skin::XpButton& b : f.browse) b.Enable(enabled);
    f.clearFields.Enable(enabled);
    f.deleteOrCancel.Enable(enabled);
}

void LockRecordButtons(Form5& f) { SetRecordButtons(f, false); }
void UnlockRecordButtons(Form5& f) { SetRecordButtons(f, true); }

void Check1_Click(Form5& f) {
    bool on = Checked(f.setNumber);
    SetBorder(f.numberBox, on);
    EnableWindow(f.numberBox, on ? TRUE : FALSE);
}

void SetCheck1(Form5& f, bool on) {
    Button_SetCheck(f.setNumber, on ? BST_CHECKED : BST_UNCHECKED);
    Check1_Click(f);
}

// Shows or hides a control unless it already stands so (its own flag, whatever its parent's).
void ShowControl(HWND c, bool show) {
    if (!c || ((GetWindowLongPtrW(c, GWL_STYLE) & WS_VISIBLE) != 0) == show) return;
    ShowWindow(c, show ? SW_SHOW : SW_HIDE);
}

void optBTN_Click(Form5& f, int index) {
    f.page = index;
    ShowControl(f.frames[static_cast<std::size_t>(index)], true);
    for (HWND c : f.pageControls[static_cast<std::size_t>(index)]) ShowControl(c, true);
    // The quick-view label and button belong to the first page, and show only in view mode.
    bool quickView = index == 0 && f.mode == Mode::View;
    ShowWindow(f.quickViewLabel, quickView ? SW_SHOW : SW_HIDE);
    f.quickView.Show(quickView);
    for (int p = 0; p < kPages; ++p) {
        if (p == index) continue;
        ShowControl(f.frames[static_cast<std::size_t>(p)], false);
        for (HWND c : f.pageControls[static_cast<std::size_t>(p)]) ShowControl(c, false);
    }
    SetFocus(f.txt[static_cast<std::size_t>(kFirstBox[static_cast<std::size_t>(index)])]);
}

// Steps of 保存 and the quick view that send the user to a box of the first page bring it forward.
void FocusOnFirstPage(Form5& f, HWND box) {
    if (f.page != 0) optBTN_Click(f, 0);
    if (IsWindowEnabled(box)) SetFocus(box);
}

void ProposeNumber(Form5& f) {
    std::string last = platform::ReadSetting(platform::keys::kAddNumber);
    if (std::optional<double> n = platform::ReadNumber(last)) SetText(f.numberBox, platform::FormatNumber(*n + 1));
}

// Only the next proposal rests on it (the record is stored already), and the duplicate test checks
// whatever number is proposed: a refused write is let go.
void SaveLastNumber(Form5& f) {
    (void)platform::WriteSetting(platform::keys::kAddNumber, platform::WindowTextUtf8(f.numberBox));
}

// Writes the controls into the target row and stores it; false (cursor not moved) when refused.
bool StoreRecord(Form5& f) {
    for (std::size_t i = 0; i < kFieldCount; ++i) f.table.SetField(kFields[i], TextToStore(f, i));
    if (!f.table.Update()) return false;
    f.table.MoveLast();
    return true;
}

void Command6_Click(Form5& f);

void PromptAddWhenEmpty(Form5& f) {
    Ask(f, kNoRecords, MB_ICONEXCLAMATION, kAttention);
    Command6_Click(f);
}

// The empty-table prompt where an operation meets an empty table, or the message of a failed read;
// true when the operation stops here.
bool PromptIfEmpty(Form5& f) {
    bool empty = f.table.IsEmpty();
    if (ReadFailed(f)) return true;
    if (!empty) return false;
    PromptAddWhenEmpty(f);
    return true;
}

// The end of a successful 保存 and of 取消.
void BackToBrowseMode(Form5& f) {
    f.saveOrModify.SetCaption(kModify);
    LeaveAddMode(f);
    SetCheck1(f, false);
    f.mode = Mode::Browse;
}

void Command6_Click(Form5& f) {
    ClearFields(f);
    f.whole[0].reset();
    ProposeNumber(f);
    f.saveOrModify.SetCaption(kSave);
    EnterAddMode(f);
    f.mode = Mode::Add;
    // The focused 添加 went disabled and took the focus with it: the first box of the page shown
    // is where the new record is filled in (the number box is proposed and stays disabled).
    if (IsWindowVisible(f.hwnd) && !GetFocus())
        SetFocus(f.txt[static_cast<std::size_t>(kFirstBox[static_cast<std::size_t>(f.page)])]);
}

// Browsing: 首纪录, 前纪录, 后纪录, 尾纪录. The move comes first: a row it lands on shows that the
// table is not empty, so only a move that lands on none asks, and an empty table prompts as before.
void Browse(Form5& f, int button) {
    switch (button) {
        case 1:
            f.table.MoveFirst();
            break;
        case 2:
            f.table.MovePrevious();
            if (f.table.Bof()) f.table.MoveFirst();
            break;
        case 3:
            f.table.MoveNext();
            if (f.table.Eof()) f.table.MoveLast();
            break;
        default:
            f.table.MoveLast();
            break;
    }
    if (ReadFailed(f)) return;
    if (!f.table.HasCurrent() && PromptIfEmpty(f)) return;
    ShowRecord(f);
}

void XpButton2_Click(Form5& f) { Browse(f, 2); }

void Save(Form5& f) {
    f.lookup.Seek(TrimBlanks(platform::WindowTextUtf8(f.numberBox)));
    if (ReadFailed(f, f.lookup)) return;
    if (!f.lookup.NoMatch()) {
        Ask(f, kNumberExists, MB_ICONEXCLAMATION, kAttention);
        SetCheck1(f, true);
        FocusOnFirstPage(f, f.numberBox);
        return;
    }
    if (platform::WindowTextUtf8(f.numberBox).empty()) {
        Ask(f, kNumberEmpty, MB_ICONEXCLAMATION, kAttention);
        SetCheck1(f, true);
        FocusOnFirstPage(f, f.numberBox);
        return;
    }
    if (platform::WindowTextUtf8(f.txt[1]).empty()) {
        Ask(f, kNameEmpty, MB_ICONEXCLAMATION, kAttention);
        FocusOnFirstPage(f, f.txt[1]);
        return;
    }
    f.table.AddNew();
    if (!StoreRecord(f)) {
        // Nothing was stored: stay in add mode with everything the user typed.
        Ask(f, kStoreFailed, MB_ICONERROR, kErrorTitle);
        return;
    }
    SaveLastNumber(f);
    ShowRecord(f);
    BackToBrowseMode(f);
}

void Modify(Form5& f) {
    if (PromptIfEmpty(f)) return;
    if (platform::WindowTextUtf8(f.numberBox).empty()) {
        Ask(f, kModifyWithoutNumber, MB_ICONEXCLAMATION, kAttention);
        XpButton2_Click(f);
        return;
    }
    if (Ask(f, kModifyQuestion, MB_YESNO | MB_ICONQUESTION, kAttention) != platform::kAnswerYes) return;
    if (!f.table.Edit() || !StoreRecord(f)) {
        Ask(f, kStoreFailed, MB_ICONERROR, kErrorTitle);
        return;
    }
    ShowRecord(f);
}

void Command1_Click(Form5& f) {
    if (f.mode == Mode::Add)
        Save(f);
    else
        Modify(f);
}

void CancelAdd(Form5& f) {
    XpButton2_Click(f);
    BackToBrowseMode(f);
}

void DeleteRecord(Form5& f) {
    if (PromptIfEmpty(f)) return;
    if (Ask(f, kDeleteQuestion, MB_YESNO | MB_ICONWARNING, kAttention) == platform::kAnswerYes) {
        if (!f.table.Delete()) Ask(f, kStoreFailed, MB_ICONERROR, kErrorTitle);
    }
    if (PromptIfEmpty(f)) return;
    f.table.MoveFirst();
    if (!ReadFailed(f)) ShowRecord(f);
}

void XpButton6_Click(Form5& f) {
    if (f.mode == Mode::Add)
        CancelAdd(f);
    else
        DeleteRecord(f);
}

void Check3_Click(Form5& f) {
    if (Checked(f.viewMode)) {
        f.mode = Mode::View;
        EnableWindow(f.numberBox, TRUE);
        SetBorder(f.numberBox, true);
        ShowWindow(f.quickViewLabel, f.page == 0 ? SW_SHOW : SW_HIDE);
        f.quickView.Show(f.page == 0);
        LockRecordButtons(f);
        ClearFields(f);
        SetText(f.numberBox, "");
        f.lookupFailed = false;
    } else {
        f.mode = Mode::Browse;
        EnableWindow(f.numberBox, FALSE);
        SetBorder(f.numberBox, false);
        ShowWindow(f.quickViewLabel, SW_HIDE);
        f.quickView.Show(false);
        UnlockRecordButtons(f);
        // After a lookup that found nothing the boxes show no record: show the one that 修改 and
        // 删除 act on, the last record found or the one shown before view mode.
        if (f.lookupFailed) ShowRecord(f);
        f.lookupFailed = false;
    }
}

// Quick view of the typed number.
void XpButton7_Click(Form5& f) {
    std::string typed = platform::WindowTextUtf8(f.numberBox);
    if (typed.empty()) {
        Ask(f, kEnterLookupNumber, MB_ICONEXCLAMATION, kAttention);
        FocusOnFirstPage(f, f.numberBox);
        return;
    }
    // Looked up apart, so that a number no row has leaves the table cursor on its record.
    f.lookup.Seek(typed);
    if (ReadFailed(f, f.lookup)) return;
    if (f.lookup.NoMatch()) {
        f.lookupFailed = true;
        Ask(f, kLookupNotFound, MB_ICONEXCLAMATION, kLookupFailedTitle);
        return;
    }
    f.lookupFailed = false;
    f.table.Seek(typed);
    if (ReadFailed(f)) return;
    std::string number = f.table.Field(kFields[0]);
    if (ReadFailed(f)) return;
    SetText(f.numberBox, number);
    f.whole[0].reset();
    if (number.find('\0') != std::string::npos) f.whole[0] = number;
    ClearFields(f);
    ShowFields(f, 1);
}

// The web and mail icon buttons.
void OpenFromBox(Form5& f, HWND box, bool mail) {
    std::string text = platform::WindowTextUtf8(box);
    if (text.empty()) {
        Ask(f, kFieldIsEmpty, MB_ICONEXCLAMATION, kErrorTitle);
        return;
    }
    std::string target = mail ? "mailto:" + text : text;
    if (!platform::ShellTakes(target, "")) {
        Ask(f, kAddressTooLong, MB_ICONEXCLAMATION, kErrorTitle);
        return;
    }
    if (mail)
        platform::World().ShellOpen(f.hwnd, "open", target, "", "", SW_HIDE);
    else
        platform::World().ShellOpen(nullptr, "open", target, "", "", SW_MAXIMIZE);
}

void Form_QueryUnload(Form5& f) {
    f.lookup.Close();
    f.table.Close();
    f.db.Close();
}

// Runs from the skin's close image, whose state goes with the window: nothing of it is used after.
void Imclose_Click(Form5& f) {
    HWND hwnd = f.hwnd;
    Form_QueryUnload(f);
    DestroyWindow(hwnd);
    PostQuitMessage(0);
}

void OnCommand(Form5& f, int id, int code) {
    if (id >= kIdNumberBox && id <= FieldBoxId(kBoxCount)) return;  // edit notifications
    if (id == kIdSetNumber || id == kIdViewMode) {
        if (code != BN_CLICKED) return;
        if (id == kIdSetNumber)
            Check1_Click(f);
        else
            Check3_Click(f);
        return;
    }
    if (code != BN_CLICKED) return;
    switch (id) {
        case kIdFind:
            ShowSearchWindowModal(f.hwnd);
            break;
        case kIdAdd:
            Command6_Click(f);
            break;
        case kIdSaveOrModify:
            Command1_Click(f);
            break;
        case kIdDeleteOrCancel:
            XpButton6_Click(f);
            break;
        case kIdClearFields:
            ClearFields(f);
            break;
        case kIdQuickView:
            XpButton7_Click(f);
            break;
        case kIdPersonalWeb:
            OpenFromBox(f, f.txt[13], false);
            break;
        case kIdBusinessWeb:
            OpenFromBox(f, f.txt[29], false);
            break;
        case kIdPersonalMail:
            OpenFromBox(f, f.txt[14], true);
            break;
        case kIdBusinessMail:
            OpenFromBox(f, f.txt[30], true);
            break;
        default:
            if (id >= kIdFirst && id < kIdFirst + 4) Browse(f, id - kIdFirst + 1);
            if (id >= kIdPageButton && id < kIdPageButton + kPages) optBTN_Click(f, id - kIdPageButton);
            break;
    }
}

// The dialog manager's next-control request, which this window (no dialog) answers itself.
void NextControl(Form5& f, WPARAM wp, LPARAM lp) {
    HWND next = nullptr;
    if (LOWORD(lp)) {
        next = reinterpret_cast<HWND>(wp);
    } else {
        HWND from = GetFocus();
        while (from && GetParent(from) != f.hwnd) from = GetParent(from);  // a list's own edit box
        next = GetNextDlgTabItem(f.hwnd, from, wp != 0);
    }
    if (!next) return;
    if (SendMessageW(next, WM_GETDLGCODE, 0, 0) & DLGC_HASSETSEL) SendMessageW(next, EM_SETSEL, 0, -1);
    SetFocus(next);
}

// ---- building the window ----

HWND Label(Form5& f, const std::string& text, const TwipsRect& r, int id = -1, bool visible = true) {
    return skin::CreateControl(f.hwnd, "STATIC", text, SS_LEFT | SS_NOPREFIX, id, r, f.font.get(), 0, visible);
}

skin::XpButton Button(Form5& f, int id, const std::string& caption, const TwipsRect& r) {
    skin::XpButton b = skin::XpButton::Create(f.hwnd, id, caption, r);
    b.SetFont(f.boldFont.get());
    return b;
}

skin::XpButton IconButton(Form5& f, int id, HICON icon, const TwipsRect& r, bool visible = true) {
    skin::XpButton b = skin::XpButton::Create(f.hwnd, id, "", r, visible);
    b.SetPicture(icon);
    return b;
}

HWND Box(Form5& f, std::size_t field, int id, bool visible = true) {
    const FieldPlace& p = kPlaces[field];
    DWORD style = WS_TABSTOP | ES_AUTOHSCROLL;
    if (p.multiline) style = WS_TABSTOP | WS_VSCROLL | ES_MULTILINE | ES_WANTRETURN | ES_AUTOVSCROLL;
    // The number box starts borderless: the edit control draws a frame it was created with whatever
    // its style says later, so SetBorder alone gives it one.
    if (field != 0) style |= WS_BORDER;
    HWND box = skin::CreateControl(f.hwnd, "EDIT", "", style, id, p.box, f.font.get(), 0, visible);
    if (p.limit) SendMessageW(box, EM_LIMITTEXT, static_cast<WPARAM>(p.limit), 0);
    f.pageControls[static_cast<std::size_t>(p.page)].push_back(box);
    return box;
}

HWND Frame(Form5& f, int page, bool visible) {
    constexpr std::array<const char*, kPages> kFrameCaptions = {"个人资料", "业务资料", "家庭资料"};
    return skin::CreateControl(f.hwnd, "BUTTON", kFrameCaptions[static_cast<std::size_t>(page)],
                               BS_GROUPBOX | WS_CLIPSIBLINGS, kIdPageFrame + page, kPageArea, f.font.get(),
                               WS_EX_TRANSPARENT,  // the window paints the frame's inside
                               visible);
}

// The web or mail button at the right of a field's box.
skin::XpButton FieldIconButton(Form5& f, std::size_t field, bool visible) {
    const FieldPlace& p = kPlaces[field];
    TwipsRect r{p.box.left + p.box.width + 60, p.box.top, kIconSize, kIconSize};
    HICON pic = (p.iconButton == kIdPersonalWeb || p.iconButton == kIdBusinessWeb) ? f.webIcon : f.mailIcon;
    skin::XpButton b = IconButton(f, p.iconButton, pic, r, visible);
    f.pageControls[static_cast<std::size_t>(p.page)].push_back(b.Hwnd());
    return b;
}

// What the first paint shows: the first page, the rows of buttons and the page buttons. The other
// two pages follow, a control at a time (MakeLateControl).
void CreateControls(Form5& f) {
    HINSTANCE inst = GetModuleHandleW(nullptr);
    auto icon = [&](int id) {
        return static_cast<HICON>(LoadImageW(inst, MAKEINTRESOURCEW(id), IMAGE_ICON, 16, 16, LR_SHARED));
    };
    f.webIcon = icon(IDI_LINVORA_WEB);
    f.mailIcon = icon(IDI_LINVORA_MAIL);
    f.viewIcon = icon(IDI_LINVORA_VIEW);
    f.font = platform::SimSunFont(platform::PointsFontHeight(9));
    f.boldFont = platform::SimSunFont(platform::PointsFontHeight(9), FW_BOLD);

    // Page frames first, so that every box stands in front of its frame.
    f.frames[0] = Frame(f, 0, true);
    for (std::size_t i = 0; i < static_cast<std::size_t>(kFirstPageFields); ++i) {
        f.lastFirstPageLabel = Label(f, kPlaces[i].label, kPlaces[i].labelRect);
        f.pageControls[0].push_back(f.lastFirstPageLabel);
    }
    f.quickViewLabel = Label(f, "快速查看：", {2760, 1860, 1000, kRowHeight}, kIdQuickViewLabel);

    // Tab order: the number box, the first page's boxes (QQ before telephone, as on the screen),
    // its four lists, then (made later, put in place) the boxes of the other two pages.
    f.numberBox = Box(f, 0, kIdNumberBox);
    constexpr std::array<int, 15> kFirstPageOrder = {1, 2, 3, 4, 5, 6, 8, 7, 9, 10, 11, 12, 13, 14, 15};
    for (int i : kFirstPageOrder) f.txt[static_cast<std::size_t>(i)] = Box(f, FieldOfBox(i), FieldBoxId(i));
    for (std::size_t l = 0; l < f.lists.size(); ++l) {
        const FieldPlace& p = kPlaces[kFirstListField + l];
        TwipsRect r = p.box;
        r.height = 3000;  // the dropped list
        f.lists[l] =
            skin::CreateControl(f.hwnd, "COMBOBOX", "", WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWN | CBS_AUTOHSCROLL,
                                kIdSexList + static_cast<int>(l), r, f.font.get());
        f.pageControls[0].push_back(f.lists[l]);
    }
    platform::MakeDigitsOnly(f.numberBox);  // txtnub_KeyPress

    f.viewMode = skin::CreateControl(f.hwnd, "BUTTON", "查看模式", BS_AUTOCHECKBOX | WS_TABSTOP, kIdViewMode,
                                     {5520, 1860, 1320, kRowHeight}, f.font.get());
    f.pageControls[0].push_back(f.viewMode);
    f.quickView = IconButton(f, kIdQuickView, f.viewIcon, {3780, 1860, kIconSize, kIconSize});
    f.personalWeb = FieldIconButton(f, 13, true);
    f.personalMail = FieldIconButton(f, 14, true);

    // Command row, page row, navigation row.
    constexpr int kCommandTop = 600;
    f.find = Button(f, kIdFind, "查找", {240, kCommandTop, 1215, 375});
    f.add = Button(f, kIdAdd, "添加", {1590, kCommandTop, 1215, 375});
    f.saveOrModify = Button(f, kIdSaveOrModify, kModify, {2940, kCommandTop, 1215, 375});
    f.deleteOrCancel = Button(f, kIdDeleteOrCancel, kDelete, {4290, kCommandTop, 1215, 375});
    f.clearFields = Button(f, kIdClearFields, "重填", {5640, kCommandTop, 1215, 375});
    constexpr std::array<const char*, kPages> kPageCaptions = {"个人", "业务", "家庭"};
    for (int p = 0; p < kPages; ++p)
        f.pageButtons[static_cast<std::size_t>(p)] =
            Button(f, kIdPageButton + p, kPageCaptions[static_cast<std::size_t>(p)], {240 + p * 975, 1080, 975, 375});
    f.setNumber = skin::CreateControl(f.hwnd, "BUTTON", "设置编号", BS_AUTOCHECKBOX | WS_TABSTOP, kIdSetNumber,
                                      {3360, 1120, 1320, kRowHeight}, f.font.get());
    constexpr std::array<const char*, 4> kNavCaptions = {"首纪录", "前纪录", "后纪录", "尾纪录"};
    for (int i = 0; i < 4; ++i)
        f.browse[static_cast<std::size_t>(i)] =
            Button(f, kIdFirst + i, kNavCaptions[static_cast<std::size_t>(i)], {240 + i * 1715, 6720, 1575, 375});
}

// The other two pages' controls, made hidden after the first paint one at a time, each put where
// it would stand in the stacking order had it been made with the rest (that order is the tab
// order): the frames after the first page's, the labels after its last label, the boxes after its
// last list, the two icon buttons after its mail button.
constexpr int kLateFrames = kPages - 1;
constexpr int kLateLabels = static_cast<int>(kFieldCount) - kFirstPageFields;
constexpr int kLateBoxes = kBoxCount - 15;
constexpr int kLateControls = kLateFrames + kLateLabels + kLateBoxes + 2;

// Makes the next one; false once all are made.
bool MakeLateControl(Form5& f) {
    if (f.lateMade >= kLateControls) return false;
    int k = f.lateMade++;
    HWND after = f.lastLate;
    HWND made = nullptr;
    if (k < kLateFrames) {
        if (k == 0) after = f.frames[0];
        made = f.frames[static_cast<std::size_t>(k + 1)] = Frame(f, k + 1, false);
    } else if ((k -= kLateFrames) < kLateLabels) {
        if (k == 0) after = f.lastFirstPageLabel;
        const FieldPlace& p = kPlaces[static_cast<std::size_t>(kFirstPageFields + k)];
        made = Label(f, p.label, p.labelRect, -1, false);
        f.pageControls[static_cast<std::size_t>(p.page)].push_back(made);
    } else if ((k -= kLateLabels) < kLateBoxes) {
        if (k == 0) after = f.lists.back();
        int i = 16 + k;
        made = f.txt[static_cast<std::size_t>(i)] = Box(f, FieldOfBox(i), FieldBoxId(i), false);
        std::string& text = f.waitingText[FieldOfBox(i)];
        if (!text.empty()) SetText(made, std::exchange(text, {}));
    } else if ((k -= kLateBoxes) == 0) {
        after = f.personalMail.Hwnd();
        f.businessWeb = FieldIconButton(f, 33, false);
        made = f.businessWeb.Hwnd();
    } else {
        f.businessMail = FieldIconButton(f, 34, false);
        made = f.businessMail.Hwnd();
    }
    if (made && after) SetWindowPos(made, after, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_NOREDRAW);
    if (made) f.lastLate = made;
    if (f.lateMade < kLateControls) return true;
    SetPropW(f.hwnd, kEditorReadyProperty, reinterpret_cast<HANDLE>(1));
    platform::Mark("linvora other pages made");
    return false;
}

void CompleteControls(Form5& f) {
    while (MakeLateControl(f)) {
    }
}

// One at each tick: the painted window answers at once all the while, and a click that comes first
// has them all made before it acts (CompleteControls).
void MakeLateControlAtTick(Form5& f) {
    if (!MakeLateControl(f)) KillTimer(f.hwnd, kLateControlsTimer);
}

// The state before the first record shows.
void SetStartState(Form5& f) {
    SetBorder(f.numberBox, false);
    EnableWindow(f.numberBox, FALSE);
    Button_SetCheck(f.setNumber, BST_UNCHECKED);
    EnableWindow(f.setNumber, FALSE);
    Button_SetCheck(f.viewMode, BST_UNCHECKED);
    EnableWindow(f.viewMode, TRUE);
    optBTN_Click(f, 0);
}

LRESULT OwnMessages(Form5& f, HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    switch (msg) {
        case WM_TIMER:
            if (wp == kLateControlsTimer) MakeLateControlAtTick(f);
            return 0;
        case WM_COMMAND:
            // A click that comes before the other pages are all made acts on the whole window.
            if (HIWORD(wp) == BN_CLICKED) CompleteControls(f);
            OnCommand(f, LOWORD(wp), HIWORD(wp));
            return 0;
        case WM_NEXTDLGCTL:  // a multi-line box hands Tab and Shift+Tab on
            CompleteControls(f);
            NextControl(f, wp, lp);
            return 0;
        case WM_CLOSE:
            Form_QueryUnload(f);
            DestroyWindow(hwnd);
            return 0;
        case WM_DESTROY:
            RemovePropW(hwnd, kEditorReadyProperty);
            Form_QueryUnload(f);
            PostQuitMessage(0);
            return 0;
    }
    return DefWindowProcW(hwnd, msg, wp, lp);
}

constexpr WNDPROC WndProc = skin::SkinWindowProc<Form5, OwnMessages>;

// A file that opens but whose rows cannot be counted cannot be used either.
bool CanCount(TableCursor& table) {
    table.RecordCount();
    return !table.Failed();
}

// Form_Load: everything up to showing the window. Null when the program is to end.
Form5* Form_Load() {
    auto state = std::make_unique<Form5>();
    Form5* f = state.get();
    bool opened = f->db.Open(DatabasePath(platform::ProgramFolder()));
    platform::Mark("linvora database opened");
    // The count at start reads the whole number index: through the map it is a third of the time.
    if (opened) f->db.MapForReading(kEditorReadMapBytes);
    if (!opened || !f->table.Open(f->db) || !CanCount(f->table) || !f->lookup.Open(f->db)) {
        state.reset();
        platform::MsgBox(kDatabaseUnavailable, MB_ICONERROR, std::string(kErrorTitle));
        return nullptr;
    }
    platform::Mark("linvora table open and counted");
    Form5* raw = f;
    f->skin.Spec() = skin::SkinSpec{.widthTwips = kWidthTwips,
                                    .heightTwips = kHeightTwips,
                                    .caption = kRecordEditorCaption,
                                    .label9 = {240, 7200, 3975, 495},
                                    .vxLeft = 6600,
                                    .vxTop = 7110,
                                    .onClose = [raw] { Imclose_Click(*raw); }};

    HINSTANCE inst = GetModuleHandleW(nullptr);
    HICON icon = static_cast<HICON>(
        LoadImageW(inst, MAKEINTRESOURCEW(IDI_LINVORA), IMAGE_ICON, 0, 0, LR_DEFAULTSIZE | LR_SHARED));
    skin::RegisterSkinClass(kRecordEditorClass, WndProc, icon);
    auto create = [](Form5* s) { return skin::CreateSkinWindow(kRecordEditorClass, s->skin.Spec(), s); };
    if (!platform::CreateWithState(std::move(state), create)) return nullptr;
    platform::Mark("linvora skinned window made");
    CreateControls(*f);
    platform::Mark("linvora first page made");
    SetStartState(*f);
    ClearFields(*f);
    FillLists(*f);
    if (f->table.IsEmpty()) PromptAddWhenEmpty(*f);
    ShowRecord(*f);
    platform::Mark("linvora start state and first record");
    return f;
}

}  // namespace

int RunAddressBook() {
    platform::Mark("linvora entry");
    std::optional<platform::UniqueHandle> instance =
        platform::StartProgram(kRecordEditorCaption, L"Linvora", kAlreadyRunning, kAttention);
    if (!instance) return 0;
    platform::Mark("linvora single instance");

    Form5* f = Form_Load();
    if (!f) return 0;
    HWND hwnd = f->hwnd;
    platform::TakeDialogKeys(hwnd);
    ShowWindow(hwnd, SW_SHOW);
    platform::Mark("linvora shown");
    UpdateWindow(hwnd);
    platform::Mark("linvora painted");
    SetFocus(f->txt[1]);
    SetTimer(hwnd, kLateControlsTimer, USER_TIMER_MINIMUM, nullptr);
    return platform::RunMessageLoop();
}

}  // namespace addressbook

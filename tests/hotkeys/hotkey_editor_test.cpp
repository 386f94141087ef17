// The hotkey editor end to end: opened in the tool's real main window, driven with real key presses and
// mouse clicks, its message boxes read and answered from here.
#include <gtest/gtest.h>

#include <shlobj.h>

#include <algorithm>
#include <cctype>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "automation/label_fit.h"
#include "hotkeys/HotkeyTable.h"
#include "hotkeys/HotkeyEditor.h"
#include "skin/VendorLinks.h"
#include "skin/SkinLayout.h"
#include "automation/label_fit.h"  // the overlap check
#include "tests/core/tool_fixture.h"
#include "tests/hotkeys/hotkey_editor_host.h"
#include "tests/hotkeys/modifier_maps.h"
#include "tests/hotkeys/recorder.h"

namespace {

using namespace autom;
using namespace hotkeys;

constexpr const char* kTitle = "Velmo快捷小工具";  // the program's title, on boxes that name none

bool ComboFree(UINT modifiers, UINT key) {
    if (!RegisterHotKey(nullptr, 0x7002, modifiers, key)) return false;
    UnregisterHotKey(nullptr, 0x7002);
    return true;
}

std::string Table(const std::string& key, const std::string& def = "<none>") {
    return platform::ReadSetting(platform::kSettingsApp, kTableSection, key, def);
}
void Write(const std::string& key, const std::string& value) {
    platform::WriteSetting(platform::kSettingsApp, kTableSection, key, value);
}
bool TableExists() {
    HKEY k;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, platform::SettingsKeyPath(platform::kSettingsApp, kTableSection).c_str(), 0,
                      KEY_READ, &k))
        return false;
    RegCloseKey(k);
    return true;
}
std::string NoAlert() { return platform::ReadSetting(platform::kSettingsApp, kConfigSection, kNoAlertKey, "<none>"); }

std::string Lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return s;
}

bool MakeShortcut(const std::string& link, const std::string& target) {
    CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    IShellLinkW* shell = nullptr;
    if (FAILED(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkW,
                                reinterpret_cast<void**>(&shell))))
        return false;
    shell->SetPath(Widen(target).c_str());
    IPersistFile* file = nullptr;
    bool saved = false;
    if (SUCCEEDED(shell->QueryInterface(IID_IPersistFile, reinterpret_cast<void**>(&file)))) {
        saved = SUCCEEDED(file->Save(Widen(link).c_str(), TRUE));
        file->Release();
    }
    shell->Release();
    return saved;
}

std::string WithoutBreaks(std::string s) {
    for (size_t at; (at = s.find("\r\n")) != std::string::npos;) s.erase(at, 2);
    return s;
}

class HotkeyEditor : public tooltest::ToolTest {
protected:
    void SetUp() override {
        tooltest::ToolTest::SetUp();
        Clean();
    }
    void TearDown() override {
        host_.Kill();
        tooltest::ToolTest::TearDown();
        Clean();
    }
    static void Clean() {
        platform::DeleteSettingSection(platform::kSettingsApp, kTableSection);
        platform::DeleteSetting(platform::kSettingsApp, kConfigSection, kNoAlertKey);
        hkrec::Forget();
    }

    // Starts the host: the tool's main window with what the table holds registered.
    void StartHost() {
        host_ = Process::Start('"' + TestFolder() + "\\hk_editor_host.exe\"");
        ASSERT_TRUE(host_.Valid());
        ASSERT_TRUE(
            WaitUntil([&] { return (hostWindow_ = FindTopWindow("ZentriEditorHost", {}, host_.Pid())); }, Ms(15000)));
    }
    // Opens the editor as the main panel will (modal) or the quick-action panel (modeless).
    void Open(bool modal = true) {
        PostMessageW(hostWindow_, modal ? edhost::kOpenModal : edhost::kOpenModeless, 0, 0);
        ed_ = WaitForTopWindow(kHotkeyEditorClass, {}, host_.Pid(), Ms(15000));
        ASSERT_NE(ed_, nullptr);
        ASSERT_TRUE(WaitUntil([&] { return IsWindowVisible(Item(kIdRowOn + 11)); }));
    }
    void StartAndOpen() {
        ASSERT_NO_FATAL_FAILURE(StartHost());
        ASSERT_NO_FATAL_FAILURE(Open());
    }

    HWND Item(int id) const { return GetDlgItem(ed_, id); }
    std::string Text(int id) const { return ControlText(Item(id)); }
    bool Checked(int id) const { return SendMessageW(Item(id), BM_GETCHECK, 0, 0) == BST_CHECKED; }
    bool Enabled(int id) const { return IsWindowEnabled(Item(id)) != FALSE; }
    bool Visible(int id) const { return IsWindowVisible(Item(id)) != FALSE; }
    // Each control's text, as a table of control and text.
    void ExpectTexts(std::initializer_list<std::pair<int, std::string>> expected) const {
        for (const auto& [id, text] : expected) EXPECT_EQ(Text(id), text) << "control " << id;
    }
    HWND Focus() const {
        GUITHREADINFO gui{};
        gui.cbSize = sizeof gui;
        GetGUIThreadInfo(GetWindowThreadProcessId(ed_, nullptr), &gui);
        return gui.hwndFocus;
    }
    bool EditorOpen() const { return FindTopWindow(kHotkeyEditorClass, {}, host_.Pid(), true) != nullptr; }

    // A real click on the middle of a control.
    void ClickOn(int id) {
        RECT r;
        ASSERT_TRUE(GetWindowRect(Item(id), &r));
        ClickAt((r.left + r.right) / 2, (r.top + r.bottom) / 2);
    }
    void Press(int id) {  // buttons: as a click reaches the window
        PostMessageW(ed_, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(Item(id)));
    }
    // A real click that changes the box. The first click on a window just shown can be lost before the
    // display has mapped it: click again until it lands. A click that is only late would undo the
    // next one, so the wait before another is long (a busy machine delays input by seconds).
    void Toggle(int id) {
        bool before = Checked(id);
        for (int attempt = 0; attempt < 3 && Checked(id) == before; ++attempt) {
            ASSERT_NO_FATAL_FAILURE(ClickOn(id));
            WaitUntil([&] { return Checked(id) != before; }, Ms(6000));
        }
        ASSERT_NE(Checked(id), before) << "the click on " << id << " did not land";
    }
    void Page(int page) { Press(kIdPageButton + page); }
    void Choose(int listId, int index) {
        SendMessageW(Item(listId), CB_SETCURSEL, static_cast<WPARAM>(index), 0);
        PostMessageW(ed_, WM_COMMAND, MAKEWPARAM(listId, CBN_SELCHANGE), reinterpret_cast<LPARAM>(Item(listId)));
    }
    // Puts the focus in a control with a real click.
    void FocusOn(int id) {
        for (int attempt = 0; attempt < 3 && Focus() != Item(id); ++attempt) {
            ASSERT_NO_FATAL_FAILURE(ClickOn(id));
            WaitUntil([&] { return Focus() == Item(id); }, Ms(2000));
        }
        ASSERT_EQ(Focus(), Item(id)) << "no focus in " << id;
    }
    // Puts the focus in a key box with a real click, then presses one key there.
    void KeyIn(int boxId, WORD key) {
        ASSERT_NO_FATAL_FAILURE(FocusOn(boxId));
        PressKeys({}, key);
    }

    std::optional<MessageBoxInfo> Box(Ms limit = Ms(10000)) { return WaitForMessageBox(host_.Pid(), limit); }
    // The next box must say this; it is answered with `answer`. The editor's one two-button box, the
    // clear-all question, asks 是/否; the others tell, with 确定.
    void ExpectBox(const std::string& text, const std::string& title, bool icon, size_t buttons, int answer = IDOK) {
        auto box = Box();
        ASSERT_TRUE(box) << "no box saying " << text;
        EXPECT_EQ(box->text, text);
        EXPECT_EQ(box->title, title);
        EXPECT_EQ(box->hasIcon, icon) << text;
        EXPECT_EQ(box->buttons.size(), buttons) << text;
        EXPECT_EQ(box->buttons, ButtonCaptions(buttons == 2 ? MB_YESNO : MB_OK)) << text;
        ASSERT_TRUE(AnswerMessageBox(box->hwnd, answer));
    }
    void ExpectNoBox(Ms limit = Ms(1500), int line = __builtin_LINE()) {
        auto box = Box(limit);
        EXPECT_FALSE(box) << "unexpected box at line " << line << ": " << box->text;
        if (box) AnswerMessageBox(box->hwnd, IDOK);
    }
    void ExpectClosed() {
        EXPECT_TRUE(WaitUntil([&] { return !EditorOpen(); }));
    }
    // Paints everything now, so the picture shows the page just switched to.
    void Shot(const std::string& name) {
        RedrawWindow(ed_, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
        EXPECT_TRUE(SaveScreenshot(ed_, ArtifactPath(name)));
    }

    Process host_;
    HWND hostWindow_ = nullptr;
    HWND ed_ = nullptr;
};

// ---- opening ----

TEST_F(HotkeyEditor, FirstOpeningShowsTheEditorsDefaultsOnEveryPage) {
    ASSERT_NO_FATAL_FAILURE(StartAndOpen());
    EXPECT_EQ(WindowText(ed_), kHotkeyEditorCaption);
    ExpectTexts({{kIdPageButton + 1, "通用设置"},
                 {kIdPageButton + 2, "快捷键1-10"},
                 {kIdPageButton + 3, "快捷键11-17"},
                 {kIdClearAll, "清空所有设置"},
                 {kIdOk, "确定"},
                 {kIdCancel, "取消"}});

    // Page 1.
    EXPECT_TRUE(Visible(kIdPage + 1));
    EXPECT_FALSE(Visible(kIdPage + 2));
    EXPECT_EQ(SendMessageW(Item(kIdWindowMode), CB_GETCOUNT, 0, 0), 3);
    EXPECT_FALSE(Checked(kIdNoAlert));
    ExpectTexts({{kIdWindowMode, "默认"},
                 {kIdPowOn + 1, "(2)重启热键："},
                 {kIdPowOn + 0, "(3)关机键热键："},
                 {kIdPowOn + 2, "(6)常用网址"},
                 {kIdNoAlert, "快捷重启或关机前不提醒"},
                 {kIdRowOn + 11, "(4)常用办公工具"},
                 {kIdRowOn + 10, "(5)常用网络工具"},
                 {kIdRowKey + 11, "O"},
                 {kIdRowKey + 10, "N"},
                 {kIdWebAddress, skin::kHomePage}});
    EXPECT_FALSE(Enabled(kIdWebAddress));
    struct Pow {
        int j;
        const char *key, *code;
    };
    for (Pow p : {Pow{0, "F10", "121"}, Pow{1, "F11", "122"}, Pow{2, "F12", "123"}}) {
        SCOPED_TRACE(p.j);
        EXPECT_FALSE(Checked(kIdPowOn + p.j));
        EXPECT_EQ(Text(kIdPowLead + p.j), "Win");
        EXPECT_EQ(Text(kIdPowKey + p.j), p.key);
        EXPECT_EQ(Text(kIdPowCode + p.j), p.code);
        EXPECT_FALSE(Visible(kIdPowCode + p.j));
        EXPECT_FALSE(Enabled(kIdPowLead + p.j));
        EXPECT_FALSE(Enabled(kIdPowKey + p.j));
    }
    // The power list runs Alt, Shift, Ctrl; the program list Alt, Ctrl, Shift: each in the order of
    // its modifier map, every entry.
    auto entry = [&](int id, int i) {
        wchar_t text[32] = {};
        SendMessageW(Item(id), CB_GETLBTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(text));
        return Narrow(text);
    };
    EXPECT_EQ(SendMessageW(Item(kIdRowLead), CB_GETCOUNT, 0, 0), 10);
    EXPECT_EQ(SendMessageW(Item(kIdPowLead), CB_GETCOUNT, 0, 0), 10);
    for (const hktest::LeadRow& r : hktest::kLeadRows) {
        EXPECT_EQ(entry(kIdRowLead, r.index), r.programCaption) << r.index;
        EXPECT_EQ(entry(kIdPowLead, r.index), r.powerCaption) << r.index;
    }
    EXPECT_FALSE(Visible(kIdAsk));
    EXPECT_FALSE(Checked(kIdAsk));
    Shot("hotkey_editor_page1.bmp");

    // Every program row: cleared, disabled, "Alt" and the editor's key for the slot.
    const char* keys[20] = {"0", "1", "2", "3",   "4",   "5",   "6",   "7",   "8",   "9",
                            "N", "O", "H", "N 1", "N 2", "N 3", "N 4", "N 5", "N 6", "N 7"};
    for (int i = 0; i < 20; ++i) {
        SCOPED_TRACE(i);
        EXPECT_FALSE(Checked(kIdRowOn + i));
        EXPECT_EQ(Text(kIdRowLead + i), "Alt");
        EXPECT_EQ(Text(kIdRowKey + i), keys[i]);
        EXPECT_EQ(Text(kIdRowTarget + i), "");
        for (int id : {kIdRowLead, kIdRowKey, kIdRowTarget, kIdRowBrowse}) EXPECT_FALSE(Enabled(id + i));
        EXPECT_TRUE(Enabled(kIdRowOn + i));
    }

    Page(2);
    ASSERT_TRUE(WaitUntil([&] { return Visible(kIdRowBrowse + 9); }));
    EXPECT_FALSE(Visible(kIdRowKey + 11));
    EXPECT_TRUE(WaitUntil([&] { return Focus() == Item(kIdRowOn + 9); }));
    Shot("hotkey_editor_page2.bmp");

    Page(3);
    ASSERT_TRUE(WaitUntil([&] { return Visible(kIdNoteText); }));
    EXPECT_TRUE(WaitUntil([&] { return Focus() == Item(kIdRowOn + 13); }));
    for (int i = 13; i <= 19; ++i) EXPECT_TRUE(Visible(kIdRowKey + i)) << i;
    EXPECT_FALSE(Visible(kIdRowKey + 12));  // under the note
    EXPECT_TRUE(Visible(kIdNote));
    EXPECT_EQ(Text(kIdNote), "注意:");
    EXPECT_EQ(WithoutBreaks(Text(kIdNoteText)), kNoteText);
    Shot("hotkey_editor_page3.bmp");

    Page(1);
    EXPECT_TRUE(WaitUntil([&] { return Focus() == Item(kIdWindowMode); }));
}

// On each page every control stands clear of the others: the rows' lists of each other, the note's
// frame of the last row above it (a frame holds only what is wholly inside it).
TEST_F(HotkeyEditor, NoControlCoversAnotherOnAnyPage) {
    ASSERT_NO_FATAL_FAILURE(StartAndOpen());
    for (int page = 1; page <= 3; ++page) {
        SCOPED_TRACE(page);
        Page(page);
        ASSERT_TRUE(WaitUntil([&] { return Visible(kIdPage + page); }));
        EXPECT_EQ(OverlappingControls(ed_), std::vector<std::string>{});
    }
}

// 6,045 x 6,855 twips, and every label of every page shows its whole text in the skin's font there.
TEST_F(HotkeyEditor, DesignSizeWithEveryLabelWhole) {
    ASSERT_NO_FATAL_FAILURE(StartAndOpen());
    RECT r{};
    ASSERT_TRUE(GetWindowRect(ed_, &r));
    EXPECT_EQ(r.right - r.left, 403);
    EXPECT_EQ(r.bottom - r.top, 457);
    for (int page = 1; page <= 3; ++page) {
        SCOPED_TRACE(page);
        Page(page);
        ASSERT_TRUE(WaitUntil([&] {
            return Visible(page == 1 ? kIdWindowMode : page == 2 ? kIdRowOn : kIdRowOn + 19);
        }));
        EXPECT_EQ(CutLabels(ed_, [](HWND) { return SuiteFont(14); }), std::vector<std::string>{});
    }
}

TEST_F(HotkeyEditor, RowsOnInMemoryOpenTickedAndEnabled) {
    Write("4", "1");
    Write("5001", "1");
    Write("104", "C:\\x.exe");
    ASSERT_NO_FATAL_FAILURE(StartAndOpen());
    EXPECT_TRUE(Checked(kIdRowOn + 4));
    for (int id : {kIdRowLead, kIdRowKey, kIdRowTarget, kIdRowBrowse}) EXPECT_TRUE(Enabled(id + 4)) << id;
    EXPECT_EQ(Text(kIdRowTarget + 4), "C:\\x.exe");
    EXPECT_TRUE(Checked(kIdPowOn + 1));
    EXPECT_TRUE(Enabled(kIdPowKey + 1));
    EXPECT_FALSE(Enabled(kIdWebAddress));
    Page(2);
    ASSERT_TRUE(WaitUntil([&] { return Visible(kIdRowBrowse + 9); }));
    Shot("hotkey_editor_row_on.bmp");  // the key of an enabled program row in red
}

// ---- saving ----

TEST_F(HotkeyEditor, OkAtOnceWritesEveryKeyAndShowsNoMessage) {
    ASSERT_NO_FATAL_FAILURE(StartAndOpen());
    Press(kIdOk);
    ExpectNoBox();
    ExpectClosed();
    for (int i = 0; i < 20; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(Table(OnKey(i)), "0");
        EXPECT_EQ(Table(TargetKey(i)), "");
        EXPECT_EQ(Table(ModifierKey(i)), "0");
    }
    const char* codes[20] = {"48", "49", "50", "51", "52", "53", "54",  "55",  "56",  "57",
                             "78", "79", "72", "97", "98", "99", "100", "101", "102", "103"};
    for (int i = 0; i < 20; ++i) EXPECT_EQ(Table(KeyCodeKey(i)), codes[i]) << i;
    for (int j = 0; j < 3; ++j) {
        EXPECT_EQ(Table(PowOnKey(j)), "0");
        EXPECT_EQ(Table(PowModifierKey(j)), "3");
        EXPECT_EQ(Table(PowKeyCodeKey(j)), std::to_string(121 + j));
    }
    EXPECT_EQ(Table(kShowModeKey), "1");
    EXPECT_EQ(Table(kAskKey), "0");
    EXPECT_EQ(Table(kWebAddressKey), skin::kHomePage);
}

TEST_F(HotkeyEditor, TargetsTheWebAddressAndTheWindowModeAreSavedWithoutRegistering) {
    Write("11", "1");
    Write("5002", "1");
    ASSERT_NO_FATAL_FAILURE(StartAndOpen());
    auto typeInto = [&](int id, const std::wstring& text) {
        for (int attempt = 0; attempt < 3 && Focus() != Item(id); ++attempt) {
            ASSERT_NO_FATAL_FAILURE(ClickOn(id));
            WaitUntil([&] { return Focus() == Item(id); }, Ms(2000));
        }
        ASSERT_EQ(Focus(), Item(id));
        SendMessageW(Item(id), EM_SETSEL, 0, -1);
        TypeText(text);
    };
    typeInto(kIdRowTarget + 11, L"C:\\办公\\word.exe");
    ASSERT_TRUE(WaitUntil([&] { return Text(kIdRowTarget + 11) == "C:\\办公\\word.exe"; }));
    typeInto(kIdWebAddress, L"http://example.org/");
    ASSERT_TRUE(WaitUntil([&] { return Text(kIdWebAddress) == "http://example.org/"; }));
    Choose(kIdWindowMode, 2);
    ASSERT_TRUE(WaitUntil([&] { return Text(kIdWindowMode) == "最小化"; }));
    Press(kIdOk);
    ExpectNoBox();
    ExpectClosed();
    EXPECT_EQ(Table("111"), "C:\\办公\\word.exe");
    EXPECT_EQ(Table(kWebAddressKey), "http://example.org/");
    EXPECT_EQ(Table(kShowModeKey), "2");
}

TEST_F(HotkeyEditor, TickingAndClearingABoxRegistersAgainWithTwoMessages) {
    ASSERT_NO_FATAL_FAILURE(StartAndOpen());
    ASSERT_NO_FATAL_FAILURE(Toggle(kIdRowOn + 11));
    EXPECT_TRUE(Enabled(kIdRowKey + 11));
    ASSERT_NO_FATAL_FAILURE(Toggle(kIdRowOn + 11));
    EXPECT_FALSE(Enabled(kIdRowKey + 11));
    Press(kIdOk);
    ExpectBox(kReRegHkAsk, kTitle, false, 1);
    ExpectBox(kReRegDone, kTitle, false, 1);
    ExpectNoBox();
    ExpectClosed();
    EXPECT_EQ(Table("11"), "0");
}

TEST_F(HotkeyEditor, AProgramRowAndAPowerRowChangedGiveFourMessagesInOrder) {
    ASSERT_NO_FATAL_FAILURE(StartAndOpen());
    ASSERT_NO_FATAL_FAILURE(Toggle(kIdRowOn + 10));
    Choose(kIdRowLead + 10, 1);
    ASSERT_NO_FATAL_FAILURE(Toggle(kIdPowOn + 2));
    EXPECT_TRUE(Enabled(kIdWebAddress));
    Choose(kIdPowLead + 2, 1);
    Press(kIdOk);
    ExpectBox(kReRegHkAsk, kTitle, false, 1);
    ExpectBox(kReRegDone, kTitle, false, 1);
    ExpectBox(kReRegPowIeAsk, kTitle, false, 1);
    ExpectBox(kReRegDone, kTitle, false, 1);
    ExpectNoBox();
    ExpectClosed();
    EXPECT_EQ(Table("10"), "1");
    EXPECT_EQ(Table("710"), "1");
    EXPECT_EQ(Table("5002"), "1");
    EXPECT_EQ(Table("6002"), "1");
    // Ctrl+N and Shift+F12 are the tool's now.
    EXPECT_FALSE(ComboFree(MOD_CONTROL, 'N'));
    EXPECT_FALSE(ComboFree(MOD_SHIFT, VK_F12));
}

TEST_F(HotkeyEditor, ASavedKeyWorksAtTheNextPressAndTheOldOneIsFree) {
    Write("3", "1");
    Write("103", TestFolder() + "\\hk_recorder.exe");
    ASSERT_NO_FATAL_FAILURE(StartHost());
    ASSERT_TRUE(WaitUntil([] { return !ComboFree(MOD_ALT, '3'); }));
    ASSERT_NO_FATAL_FAILURE(Open());
    Page(2);
    ASSERT_TRUE(WaitUntil([&] { return Visible(kIdRowKey + 3); }));
    KeyIn(kIdRowKey + 3, 'Q');
    ASSERT_TRUE(WaitUntil([&] { return Text(kIdRowKey + 3) == "Q"; }));
    Press(kIdOk);
    ExpectBox(kReRegHkAsk, kTitle, false, 1);
    ExpectBox(kReRegDone, kTitle, false, 1);
    ExpectClosed();
    EXPECT_EQ(Table("1003"), "81");
    EXPECT_TRUE(ComboFree(MOD_ALT, '3'));
    PressKeys({VK_MENU}, 'Q');
    EXPECT_TRUE(WaitUntil([] { return hkrec::Starts() >= 1; }));
}

// ---- key capture ----

TEST_F(HotkeyEditor, CtrlIsRefusedThenATaken) {
    ASSERT_NO_FATAL_FAILURE(StartAndOpen());
    ASSERT_NO_FATAL_FAILURE(Toggle(kIdRowOn + 11));
    KeyIn(kIdRowKey + 11, VK_CONTROL);
    ExpectBox(kKeyRefused, kTitle, false, 1);
    EXPECT_EQ(Text(kIdRowKey + 11), "O");
    KeyIn(kIdRowKey + 11, 'A');
    ASSERT_TRUE(WaitUntil([&] { return Text(kIdRowKey + 11) == "A"; }));
    KeyIn(kIdRowKey + 11, VK_BACK);
    ASSERT_TRUE(WaitUntil([&] { return Text(kIdRowKey + 11) == "BackSpace"; }));
    KeyIn(kIdRowKey + 11, VK_SPACE);
    ASSERT_TRUE(WaitUntil([&] { return Text(kIdRowKey + 11) == "空格"; }));
    // Keys that would move the focus or open the window menu are refused in the box as well.
    for (WORD key : {WORD(VK_TAB), WORD(VK_MENU), WORD(VK_F13)}) {
        KeyIn(kIdRowKey + 11, key);
        ExpectBox(kKeyRefused, kTitle, false, 1);
    }
    EXPECT_EQ(Text(kIdRowKey + 11), "空格");
    ExpectNoBox(Ms(500));
    Press(kIdOk);
    ExpectBox(kReRegHkAsk, kTitle, false, 1);
    ExpectBox(kReRegDone, kTitle, false, 1);
    ExpectClosed();
    EXPECT_EQ(Table("1011"), "32");
}

// "Ctrl, then A" with no click between: whatever answers a message, the focus is back in the key box
// for the next key.
TEST_F(HotkeyEditor, AfterEachMessageTheNextKeyGoesToTheSameBox) {
    struct Case {
        const char* name;
        WORD first;           // raises the message: refused, or row 10's key N (a duplicate)
        const char* message;  // its text
        bool enter;           // answered with the Enter key, else with the box's button
    };
    const Case cases[] = {
        {"refused, button", VK_CONTROL, kKeyRefused, false},
        {"refused, Enter", VK_CONTROL, kKeyRefused, true},
        {"duplicate, button", 'N', kDuplicateProgram, false},
        {"duplicate, Enter", 'N', kDuplicateProgram, true},
    };
    ASSERT_NO_FATAL_FAILURE(StartAndOpen());
    ASSERT_NO_FATAL_FAILURE(Toggle(kIdRowOn + 11));
    WORD next = 'A';
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        KeyIn(kIdRowKey + 11, c.first);
        auto box = Box();
        ASSERT_TRUE(box);
        EXPECT_EQ(box->text, c.message);
        if (c.enter) {
            PressKeys({}, VK_RETURN);
            ASSERT_TRUE(WaitUntil([&] { return !IsWindow(box->hwnd); }));
        } else {
            ASSERT_TRUE(AnswerMessageBox(box->hwnd, IDOK));
        }
        EXPECT_TRUE(WaitUntil([&] { return Focus() == Item(kIdRowKey + 11); }, Ms(5000)));
        PressKeys({}, next);
        const std::string name(1, static_cast<char>(next));
        EXPECT_TRUE(WaitUntil([&] { return Text(kIdRowKey + 11) == name; }, Ms(5000))) << Text(kIdRowKey + 11);
        ++next;
    }
    ExpectNoBox(Ms(500));
    Press(kIdCancel);
    ExpectClosed();
}

// Enter is 确定 and Esc 取消 wherever the focus is, a key box included (Tab stays a refused key there).
TEST_F(HotkeyEditor, EnterSavesAndEscCancelsFromAnyControl) {
    struct Case {
        const char* name;
        int focus;  // clicked first (0: the focus page 1 starts with)
        WORD key;
        bool saves;
    };
    const Case cases[] = {
        {"Enter, page 1", 0, VK_RETURN, true},
        {"Esc, page 1", 0, VK_ESCAPE, false},
        {"Enter, key box", kIdRowKey + 11, VK_RETURN, true},
        {"Esc, key box", kIdRowKey + 11, VK_ESCAPE, false},
        {"Enter, target box", kIdRowTarget + 11, VK_RETURN, true},
    };
    Write("11", "1");
    ASSERT_NO_FATAL_FAILURE(StartHost());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Write("111", "before");
        ASSERT_NO_FATAL_FAILURE(Open());
        SendMessageW(Item(kIdRowTarget + 11), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L"after"));
        if (c.focus) {
            ASSERT_NO_FATAL_FAILURE(FocusOn(c.focus));
        } else {
            ASSERT_TRUE(WaitUntil([&] { return Focus() == Item(kIdWindowMode); }));
        }
        PressKeys({}, c.key);
        ExpectNoBox(Ms(800));  // nothing to register: only a target changed
        ExpectClosed();
        EXPECT_EQ(Table("111"), c.saves ? "after" : "before");
    }
}

TEST_F(HotkeyEditor, ADuplicateEmptiesTheBoxAndTheRowKeepsItsEarlierKey) {
    Write("5", "1");
    Write("6", "1");
    ASSERT_NO_FATAL_FAILURE(StartAndOpen());
    Page(2);
    ASSERT_TRUE(WaitUntil([&] { return Visible(kIdRowKey + 6); }));
    KeyIn(kIdRowKey + 6, '5');
    ExpectBox(kDuplicateProgram, kDuplicateTitle, true, 1);
    EXPECT_EQ(Text(kIdRowKey + 6), "");
    Press(kIdOk);
    ExpectBox(kReRegHkAsk, kTitle, false, 1);
    ExpectBox(kReRegDone, kTitle, false, 1);
    ExpectClosed();
    // OK wrote the key the row held before the press, not the combination of row 5.
    EXPECT_EQ(Table("1006"), "54");
    EXPECT_EQ(Table("706"), "0");

    ASSERT_NO_FATAL_FAILURE(Open());
    EXPECT_EQ(Text(kIdRowKey + 6), "6");
    Page(2);
    ASSERT_TRUE(WaitUntil([&] { return Visible(kIdRowKey + 6); }));
    // Rows 5 and 6 led by Ctrl (slot 17 holds Alt with the keypad 5 by default).
    Choose(kIdRowLead + 5, 1);
    Choose(kIdRowLead + 6, 1);
    ASSERT_TRUE(WaitUntil([&] { return Text(kIdRowLead + 6) == "Ctrl"; }));
    // The keypad 5 is another key than the digit 5: no duplicate.
    KeyIn(kIdRowKey + 6, VK_NUMPAD5);
    ASSERT_TRUE(WaitUntil([&] { return Text(kIdRowKey + 6) == "N 5"; }));
    ExpectNoBox(Ms(800));
    KeyIn(kIdRowKey + 6, '5');
    ExpectBox(kDuplicateProgram, kDuplicateTitle, true, 1);
    EXPECT_EQ(Text(kIdRowKey + 6), "");
    // Another leading key makes the same key no duplicate.
    Choose(kIdRowLead + 6, 2);
    KeyIn(kIdRowKey + 6, '5');
    ASSERT_TRUE(WaitUntil([&] { return Text(kIdRowKey + 6) == "5"; }));
    ExpectNoBox(Ms(800));
    // Back to Ctrl through the list (no test runs there), then a refused key: the refusal, then the
    // duplicate, and the box is emptied.
    Choose(kIdRowLead + 6, 1);
    KeyIn(kIdRowKey + 6, VK_CONTROL);
    ExpectBox(kKeyRefused, kTitle, false, 1);
    ExpectBox(kDuplicateProgram, kDuplicateTitle, true, 1);
    EXPECT_EQ(Text(kIdRowKey + 6), "");
    Press(kIdCancel);
    ExpectClosed();
}

TEST_F(HotkeyEditor, PowerRowsCompareOnlyWithEachOtherAndKeepTheirEarlierKey) {
    Write("11", "1");
    Write("5000", "1");
    Write("5001", "1");
    ASSERT_NO_FATAL_FAILURE(StartAndOpen());
    KeyIn(kIdPowKey + 1, VK_F10);
    ExpectBox(kDuplicatePower, kDuplicateTitle, true, 1);
    EXPECT_EQ(Text(kIdPowKey + 1), "");
    EXPECT_EQ(Text(kIdPowCode + 1), "122");
    KeyIn(kIdPowKey + 1, VK_F9);
    ASSERT_TRUE(WaitUntil([&] { return Text(kIdPowKey + 1) == "F9"; }));
    EXPECT_EQ(Text(kIdPowCode + 1), "120");
    // A program row equal to a power row: no message.
    Choose(kIdRowLead + 11, 3);
    KeyIn(kIdRowKey + 11, VK_F10);
    ASSERT_TRUE(WaitUntil([&] { return Text(kIdRowKey + 11) == "F10"; }));
    ExpectNoBox(Ms(800));
    Press(kIdOk);
    ExpectBox(kReRegHkAsk, kTitle, false, 1);
    ExpectBox(kReRegDone, kTitle, false, 1);
    ExpectBox(kReRegPowIeAsk, kTitle, false, 1);
    ExpectBox(kReRegDone, kTitle, false, 1);
    ExpectClosed();
    EXPECT_EQ(Table("7001"), "120");
    EXPECT_EQ(Table("1011"), "121");
    EXPECT_EQ(Table("711"), "3");
}

// ---- tool tips ----

void PointAt(POINT screen) {
    INPUT in{};
    in.type = INPUT_MOUSE;
    in.mi.dx = MulDiv(screen.x, 65535, GetSystemMetrics(SM_CXSCREEN) - 1);
    in.mi.dy = MulDiv(screen.y, 65535, GetSystemMetrics(SM_CYSCREEN) - 1);
    in.mi.dwFlags = MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE;
    SendInput(1, &in, sizeof in);
}

void PointAt(HWND control, int dx = 0) {
    RECT r;
    GetWindowRect(control, &r);
    PointAt(POINT{(r.left + r.right) / 2 + dx, (r.top + r.bottom) / 2});
}

// The texts of the tool tips the process shows now.
std::vector<std::string> ShownTips(DWORD pid) {
    std::vector<std::string> texts;
    for (HWND tip : FindTopWindows("tooltips_class32", {}, pid, true)) {
        texts.push_back(ControlText(tip));
    }
    return texts;
}

TEST_F(HotkeyEditor, ToolTipsSayWhatEachBoxWants) {
    Write("11", "1");
    Write("5002", "1");
    ASSERT_NO_FATAL_FAILURE(StartAndOpen());
    struct Case {
        int id;
        const char* tip;
    };
    for (Case c :
         {Case{kIdRowLead + 11, "请选择开头键！"}, Case{kIdRowKey + 11, "点击并按下想要做为附加键的按键！"},
          Case{kIdRowTarget + 11, "请输入程序路径！"}, Case{kIdPowLead + 2, "请选择开头键！"},
          Case{kIdPowKey + 2, "点击并按下想要做为附加键的按键！"}, Case{kIdWebAddress, "Enter the internet URL."}}) {
        SCOPED_TRACE(c.id);
        // Away from every tool first (a corner of the screen, outside the editor: a spot inside it
        // may lie under a frame that lets the pointer through to a tool), until no tip shows, then
        // onto the control (a move on it too).
        PointAt(POINT{2, 2});
        EXPECT_TRUE(WaitUntil([&] { return ShownTips(host_.Pid()).empty(); }, Ms(5000)));
        PointAt(Item(c.id));
        PointAt(Item(c.id), 3);
        std::vector<std::string> shown;
        EXPECT_TRUE(WaitUntil(
            [&] {
                shown = ShownTips(host_.Pid());
                return shown.size() == 1 && shown[0] == c.tip;
            },
            Ms(5000)))
            << (shown.empty() ? std::string("no tip") : shown[0]);
    }
}

// ---- browse ----

TEST_F(HotkeyEditor, BrowseTakesTheChosenFileOrWhatAShortcutPointsTo) {
    const std::string recorder = TestFolder() + "\\hk_recorder.exe";
    const std::string link = TestFolder() + "\\hk_editor_test.lnk";
    ASSERT_TRUE(MakeShortcut(link, recorder));
    Write("11", "1");
    Write("111", "C:\\before.exe");
    ASSERT_NO_FATAL_FAILURE(StartAndOpen());
    auto browse = [&] {
        Press(kIdRowBrowse + 11);
        return WaitForTopWindow("#32770", "Open file", host_.Pid(), Ms(15000));
    };
    // Cancelled: the box keeps its text.
    HWND dialog = browse();
    ASSERT_NE(dialog, nullptr);
    EXPECT_FALSE(IsWindowEnabled(ed_));  // the editor waits for the dialog
    PostMessageW(dialog, WM_COMMAND, IDCANCEL, 0);
    ASSERT_TRUE(WaitUntil([&] { return !IsWindow(dialog); }));
    EXPECT_EQ(Text(kIdRowTarget + 11), "C:\\before.exe");

    for (const std::string& chosen : {recorder, link}) {
        SCOPED_TRACE(chosen);
        dialog = browse();
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(ControlText(GetDlgItem(dialog, 0x470)), "Program");
        HWND name = GetDlgItem(dialog, 0x480);  // the file name box
        if (!name) name = GetDlgItem(dialog, 0x47c);
        ASSERT_NE(name, nullptr);
        SendMessageW(name, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(Widen(chosen).c_str()));
        PostMessageW(dialog, WM_COMMAND, IDOK, 0);
        ASSERT_TRUE(WaitUntil([&] { return !IsWindow(dialog); }));
        EXPECT_TRUE(WaitUntil([&] { return Lower(Text(kIdRowTarget + 11)) == Lower(recorder); }))
            << Text(kIdRowTarget + 11);
        SendMessageW(Item(kIdRowTarget + 11), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L"x"));
    }
    DeleteFileW(Widen(link).c_str());
}

// The dialog has the editor's own buffer: it opens with an empty name and takes a path longer than the
// mail dialog's 254 characters.
TEST_F(HotkeyEditor, BrowseOpensEmptyAndTakesAPathOfOver254Characters) {
    wchar_t temp[MAX_PATH] = {};
    GetTempPathW(MAX_PATH, temp);
    std::wstring folder = std::wstring(temp) + L"hk_browse_long";
    std::vector<std::wstring> made{folder};
    CreateDirectoryW(folder.c_str(), nullptr);
    while (folder.size() < 200) {
        folder += L"\\" + std::wstring(40, L'd');
        CreateDirectoryW(folder.c_str(), nullptr);
        made.push_back(folder);
    }
    std::wstring file = folder + L"\\" + std::wstring(258 - folder.size() - 5, L'f') + L".exe";
    ASSERT_EQ(file.size(), 258u);
    HANDLE h = CreateFileW(file.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    ASSERT_NE(h, INVALID_HANDLE_VALUE);
    CloseHandle(h);

    Write("11", "1");
    ASSERT_NO_FATAL_FAILURE(StartAndOpen());
    Press(kIdRowBrowse + 11);
    HWND dialog = WaitForTopWindow("#32770", "Open file", host_.Pid(), Ms(15000));
    ASSERT_NE(dialog, nullptr);
    HWND name = GetDlgItem(dialog, 0x480);
    if (!name) name = GetDlgItem(dialog, 0x47c);
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(ControlText(name), "");
    SendMessageW(name, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(file.c_str()));
    PostMessageW(dialog, WM_COMMAND, IDOK, 0);
    EXPECT_TRUE(WaitUntil([&] { return Lower(Text(kIdRowTarget + 11)) == Lower(Narrow(file)); }))
        << Text(kIdRowTarget + 11);
    if (IsWindow(dialog)) PostMessageW(dialog, WM_COMMAND, IDCANCEL, 0);
    DeleteFileW(file.c_str());
    for (auto at = made.rbegin(); at != made.rend(); ++at) RemoveDirectoryW(at->c_str());
}

// ---- the switch, cancel and clear-all ----

TEST_F(HotkeyEditor, TheCloseImageLeavesWithoutSaving) {
    ASSERT_NO_FATAL_FAILURE(StartAndOpen());
    ASSERT_NO_FATAL_FAILURE(Toggle(kIdRowOn + 10));
    RECT r;
    GetWindowRect(ed_, &r);
    skin::FrameLayout layout = skin::ComputeFrameLayout((r.right - r.left) * 15, (r.bottom - r.top) * 15);
    skin::PixelRect close =
        skin::ToPixels({layout.closeLeft, skin::kButtonTop, skin::kButtonWidth, skin::kButtonHeight});
    ClickAt(r.left + (close.left + close.right) / 2, r.top + (close.top + close.bottom) / 2);
    ExpectNoBox(Ms(800));
    ExpectClosed();
    EXPECT_FALSE(TableExists());
}

TEST_F(HotkeyEditor, NoAlertIsWrittenAtOnceAndCancelKeepsIt) {
    ASSERT_NO_FATAL_FAILURE(StartAndOpen());
    ASSERT_NO_FATAL_FAILURE(Toggle(kIdNoAlert));
    EXPECT_TRUE(WaitUntil([] { return NoAlert() == "yes"; }));
    ASSERT_NO_FATAL_FAILURE(Toggle(kIdRowOn + 10));
    Press(kIdCancel);
    ExpectNoBox(Ms(800));
    ExpectClosed();
    EXPECT_EQ(NoAlert(), "yes");
    EXPECT_FALSE(TableExists());  // nothing else was written

    ASSERT_NO_FATAL_FAILURE(Open());
    EXPECT_TRUE(Checked(kIdNoAlert));
    EXPECT_FALSE(Checked(kIdRowOn + 10));
    ASSERT_NO_FATAL_FAILURE(Toggle(kIdNoAlert));
    EXPECT_TRUE(WaitUntil([] { return NoAlert() == "<none>"; }));
}

TEST_F(HotkeyEditor, ClearAllAnsweredNoKeepsEverythingAndYesDeletesTheTable) {
    Write("0", "1");
    Write("100", "C:\\keep.exe");
    platform::WriteSetting(platform::kSettingsApp, kConfigSection, kNoAlertKey, "yes");
    ASSERT_NO_FATAL_FAILURE(StartHost());
    ASSERT_TRUE(WaitUntil([] { return !ComboFree(MOD_ALT, '0'); }));
    ASSERT_NO_FATAL_FAILURE(Open());
    Press(kIdClearAll);
    ExpectBox(kClearAllAsk, kClearAllTitle, true, 2, IDNO);
    EXPECT_TRUE(EditorOpen());
    EXPECT_EQ(Table("100"), "C:\\keep.exe");

    Press(kIdClearAll);
    ExpectBox(kClearAllAsk, kClearAllTitle, true, 2, IDYES);
    ExpectBox(kClearAllDone, kClearAllTitle, true, 1);
    ExpectClosed();
    EXPECT_FALSE(TableExists());
    EXPECT_EQ(NoAlert(), "yes");
    // The registrations stay until the tool starts again.
    EXPECT_FALSE(ComboFree(MOD_ALT, '0'));
    // A new opening shows the flags in memory, everything else as the editor's defaults.
    ASSERT_NO_FATAL_FAILURE(Open());
    EXPECT_TRUE(Checked(kIdRowOn + 0));
    EXPECT_EQ(Text(kIdRowTarget + 0), "");
}

// ---- what the editor cannot show ----

TEST_F(HotkeyEditor, StoredValuesItCannotShowOpenQuietlyAndAreWrittenBackAsShown) {
    Write("1004", "300");  // a number without a name
    Write("704", "-1");
    Write("705", "99");
    Write("706", "x");
    Write("1007", "seven");
    Write("ShowMode", "abc");
    Write("Kjxw", "1");
    Write("7002", "abc");
    Write("6001", "99");
    ASSERT_NO_FATAL_FAILURE(StartHost());
    // The tool itself refuses index 99 of the power slots only when they are on; none is.
    ASSERT_NO_FATAL_FAILURE(Open());
    ExpectNoBox(Ms(800));
    EXPECT_TRUE(Checked(kIdAsk));
    ExpectTexts({{kIdRowKey + 4, "Unknow"},
                 {kIdRowLead + 4, ""},
                 {kIdRowLead + 5, ""},
                 {kIdRowLead + 6, "Alt"},
                 {kIdRowKey + 7, "7"},
                 {kIdWindowMode, "默认"},
                 {kIdPowKey + 2, "Unknow"},
                 {kIdPowLead + 1, ""}});
    Press(kIdOk);
    ExpectNoBox();
    ExpectClosed();
    const std::pair<const char*, const char*> written[] = {
        {"1004", "300"},   {"704", "-1"}, {"705", "-1"},   {"706", "0"},   {"1007", "55"},
        {"ShowMode", "1"}, {"Kjxw", "1"}, {"7002", "abc"}, {"6001", "-1"},
    };
    for (const auto& [key, value] : written) EXPECT_EQ(Table(key), value) << key;
}

// ---- one instance, modal and modeless ----

TEST_F(HotkeyEditor, OneInstanceModelessOrModal) {
    ASSERT_NO_FATAL_FAILURE(StartHost());
    ASSERT_NO_FATAL_FAILURE(Open(false));
    HWND first = ed_;
    // Modeless: the host's own window goes on answering.
    DWORD_PTR answer = 0;
    EXPECT_TRUE(SendMessageTimeoutW(hostWindow_, WM_NULL, 0, 0, SMTO_ABORTIFHUNG, 2000, &answer));
    PostMessageW(hostWindow_, edhost::kOpenModal, 0, 0);
    PostMessageW(hostWindow_, edhost::kOpenModeless, 0, 0);
    EXPECT_TRUE(SendMessageTimeoutW(hostWindow_, WM_NULL, 0, 0, SMTO_ABORTIFHUNG, 2000, &answer));
    EXPECT_EQ(FindTopWindows(kHotkeyEditorClass, {}, host_.Pid()).size(), 1u);
    EXPECT_EQ(GetForegroundWindow(), first);
    // Key presses reach the modeless editor's key boxes too.
    ASSERT_NO_FATAL_FAILURE(Toggle(kIdRowOn + 11));
    KeyIn(kIdRowKey + 11, 'B');
    EXPECT_TRUE(WaitUntil([&] { return Text(kIdRowKey + 11) == "B"; }));
    Press(kIdCancel);
    ExpectClosed();
    HWND main = tooltest::MainWindow(host_.Pid());
    EXPECT_TRUE(IsWindowEnabled(main));  // the modeless editor held nothing
    ASSERT_NO_FATAL_FAILURE(Open(true));
    EXPECT_NE(ed_, first);                                           // a new opening loads afresh
    EXPECT_TRUE(WaitUntil([&] { return !IsWindowEnabled(main); }));  // the panel waits for the modal editor
    PostMessageW(ed_, WM_CLOSE, 0, 0);
    ExpectClosed();
    EXPECT_TRUE(WaitUntil([&] { return IsWindowEnabled(main) != FALSE; }));
}

}  // namespace

// The address book's record editor, driven from outside: the real program on a real database file
// in a program folder of the test's own.
#include <gtest/gtest.h>

#include <sqlite3.h>

#include <algorithm>
#include <atomic>
#include <fstream>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

#include "addressbook/SearchWindow.h"
#include "automation/label_fit.h"
#include "addressbook/RecordEditor.h"
#include "platform/Settings.h"
#include "skin/SkinForm.h"
#include "tests/addressbook/db_fixture.h"
#include "tests/addressbook/search_fixture.h"

namespace {

using namespace addressbook;
using autom::Ms;

// The first start in a new prefix loads the fonts, which takes a while under Wine.
constexpr Ms kStartLimit{30000};

using Rows = std::vector<std::pair<std::string, std::string>>;  // number, name

// While it lives, the test's shell_log.exe is the prefix's handler of http and mailto addresses
// and writes each address it is handed to a file; the prefix's own handlers come back after.
class ShellLog {
public:
    explicit ShellLog(const std::string& folder) : path_(folder + "\\shell.log") {
        std::wstring command = L"\"" + autom::Widen(autom::TestFolder() + "\\shell_log.exe") + L"\" \"" +
                               autom::Widen(path_) + L"\" \"%1\"";
        for (const wchar_t* scheme : {L"http", L"mailto"}) {
            Saved s;
            s.key = std::wstring(scheme) + L"\\shell\\open\\command";
            HKEY k = nullptr;
            if (RegCreateKeyExW(HKEY_CLASSES_ROOT, s.key.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &k,
                                nullptr) != ERROR_SUCCESS) {
                ADD_FAILURE() << "cannot register the handler";
                continue;
            }
            DWORD size = 0;
            if (RegQueryValueExW(k, nullptr, nullptr, &s.type, nullptr, &size) == ERROR_SUCCESS) {
                s.data.resize(size);
                s.existed = RegQueryValueExW(k, nullptr, nullptr, &s.type, s.data.data(), &size) == ERROR_SUCCESS;
            }
            EXPECT_EQ(RegSetValueExW(k, nullptr, 0, REG_SZ, reinterpret_cast<const BYTE*>(command.c_str()),
                                     static_cast<DWORD>((command.size() + 1) * sizeof(wchar_t))),
                      ERROR_SUCCESS);
            RegCloseKey(k);
            saved_.push_back(std::move(s));
        }
    }
    ~ShellLog() {
        for (const Saved& s : saved_) {
            HKEY k = nullptr;
            if (RegOpenKeyExW(HKEY_CLASSES_ROOT, s.key.c_str(), 0, KEY_ALL_ACCESS, &k) != ERROR_SUCCESS) continue;
            if (s.existed)
                RegSetValueExW(k, nullptr, 0, s.type, s.data.data(), static_cast<DWORD>(s.data.size()));
            else
                RegDeleteValueW(k, nullptr);
            RegCloseKey(k);
        }
    }
    ShellLog(const ShellLog&) = delete;
    ShellLog& operator=(const ShellLog&) = delete;

    // The addresses handed over so far, in the order they arrived.
    std::vector<std::string> Addresses() const {
        std::vector<std::string> lines;
        std::ifstream in(path_);
        for (std::string line; std::getline(in, line);) lines.push_back(line);
        return lines;
    }

private:
    struct Saved {
        std::wstring key;
        bool existed = false;
        DWORD type = REG_SZ;
        std::vector<BYTE> data;
    };
    std::string path_;
    std::vector<Saved> saved_;
};

class EditorTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform::DeleteSetting(platform::kSettingsApp, "Config", "addnum");
        exe_ = folder_.path() + "\\Linvora.exe";
        ASSERT_TRUE(
            CopyFileW(autom::Widen(autom::TestFolder() + "\\Linvora.exe").c_str(), autom::Widen(exe_).c_str(), FALSE));
        dbPath_ = dbtest::PlaceEmptyDatabase(folder_.path());
    }
    void TearDown() override {
        End(app_);
        End(second_);
        platform::DeleteSetting(platform::kSettingsApp, "Config", "addnum");
    }

    void AddRows(const Rows& rows) {
        Connection db;
        ASSERT_TRUE(db.Open(dbPath_)) << db.LastError();
        TableCursor t;
        ASSERT_TRUE(t.Open(db));
        for (const auto& [number, name] : rows) dbtest::AddContact(t, number, name);
    }

    void Exec(const std::string& sql) {
        Connection db;
        ASSERT_TRUE(db.Open(dbPath_)) << db.LastError();
        ASSERT_EQ(sqlite3_exec(db.Raw(), sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK)
            << sqlite3_errmsg(db.Raw());
    }

    autom::Process Launch() { return autom::Process::Start('"' + exe_ + '"', folder_.path()); }

    // Starts the program and waits for its window; false when it did not show.
    bool Start() {
        app_ = Launch();
        HWND box = nullptr;
        autom::WaitUntil(
            [&] {
                win_ = autom::FindTopWindow(kRecordEditorClass, {}, app_.Pid(), true);
                box = autom::FindTopWindow("#32770", {}, app_.Pid(), true);
                return win_ || box;
            },
            kStartLimit);
        if (!win_ && box) {
            auto info = autom::ReadMessageBox(box);
            ADD_FAILURE() << "a box instead of the window: " << (info ? info->title + " | " + info->text : "?");
        }
        return win_ != nullptr && Whole();
    }

    // The other two pages follow the first paint; the window says when they are all there.
    bool Whole() const {
        return autom::WaitUntil([&] { return GetPropW(win_, kEditorReadyProperty) != nullptr; }, kStartLimit);
    }

    static void End(autom::Process& p) {
        if (!p.Valid() || !p.Running()) return;
        for (HWND w : autom::FindTopWindows(kRecordEditorClass, {}, p.Pid())) PostMessageW(w, WM_CLOSE, 0, 0);
        if (!p.Wait(Ms(15000))) p.Kill();
    }

    HWND Item(int id) const { return GetDlgItem(win_, id); }
    // A control's text asked of the control itself (the caption kept for other processes is not it).
    std::string Text(int id) const { return autom::ControlText(Item(id)); }
    std::string Box(int i) const { return Text(FieldBoxId(i)); }
    bool Enabled(int id) const { return IsWindowEnabled(Item(id)) != FALSE; }
    bool Checked(int id) const {
        DWORD_PTR r = 0;
        SendMessageTimeoutW(Item(id), BM_GETCHECK, 0, 0, SMTO_NORMAL, 5000, &r);
        return r == BST_CHECKED;
    }

    void SetText(int id, const std::string& text) {
        std::wstring w = autom::Widen(text);
        SendMessageTimeoutW(Item(id), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(w.c_str()), SMTO_NORMAL, 5000, nullptr);
    }

    // A click whose handler shows no message box: returns once the handler has run.
    bool Click(int id) {
        DWORD_PTR r = 0;
        return SendMessageTimeoutW(Item(id), BM_CLICK, 0, 0, SMTO_NORMAL, 5000, &r) != 0;
    }

    // A click that shows a message box: returns the box.
    autom::MessageBoxInfo ClickForBox(int id) {
        PostMessageW(Item(id), BM_CLICK, 0, 0);
        return NextBox();
    }

    autom::MessageBoxInfo NextBox() {
        auto box = autom::WaitForMessageBox(app_.Pid(), kStartLimit);
        EXPECT_TRUE(box.has_value()) << "no message box";
        return box.value_or(autom::MessageBoxInfo{});
    }

    // Answers the box and waits for the handler to finish (the window answers again).
    void Answer(const autom::MessageBoxInfo& box, int button) {
        ASSERT_TRUE(autom::AnswerMessageBox(box.hwnd, button));
        if (win_) SendMessageTimeoutW(win_, WM_NULL, 0, 0, SMTO_NORMAL, 5000, nullptr);
    }

    void ExpectBox(const autom::MessageBoxInfo& box, const char* text, const char* title) {
        EXPECT_EQ(box.text, text);
        EXPECT_EQ(box.title, title);
        // The two questions ask 是/否; every other box of the editor only tells, with 确定.
        bool question = std::string_view(text) == kModifyQuestion || std::string_view(text) == kDeleteQuestion;
        EXPECT_EQ(box.buttons, autom::ButtonCaptions(question ? MB_YESNO : MB_OK)) << text;
    }

    // The editor's own control that holds the keyboard focus (a list's inner edit box stands for the list).
    HWND FocusedControl() const {
        HWND focus = searchtest::FocusOf(win_);
        while (focus && GetParent(focus) != win_) focus = GetParent(focus);
        return focus;
    }

    // Presses Tab (or Shift+Tab) for real and waits for the focus to reach `want`.
    bool TabTo(bool back, HWND want) const {
        if (back)
            autom::PressKeys({VK_SHIFT}, VK_TAB);
        else
            autom::PressKeys({}, VK_TAB);
        return autom::WaitUntil([&] { return FocusedControl() == want; }, Ms(3000));
    }

    bool InAddMode() const {
        return Text(kIdSaveOrModify) == "保存" && Text(kIdDeleteOrCancel) == "取消" && !Enabled(kIdAdd) &&
               !Enabled(kIdFind) && !Enabled(kIdFirst) && Enabled(kIdSetNumber) && !Enabled(kIdViewMode);
    }
    bool InBrowseMode() const {
        return Text(kIdSaveOrModify) == "修改" && Text(kIdDeleteOrCancel) == "删除" && Enabled(kIdAdd) &&
               Enabled(kIdSaveOrModify) && Enabled(kIdFirst) && !Enabled(kIdSetNumber) && Enabled(kIdViewMode) &&
               !Checked(kIdViewMode);
    }

    // The stored name of the row with this number, "<none>" when there is none.
    std::string StoredField(const std::string& number, const char* field) {
        Connection db;
        if (!db.Open(dbPath_)) return "<cannot open>";
        TableCursor t;
        if (!t.Open(db)) return "<cannot open>";
        t.Seek(number);
        return t.NoMatch() ? "<none>" : t.Field(field);
    }
    std::string StoredName(const std::string& number) { return StoredField(number, "name"); }

    // 修改 on record 1 with a new name, answered yes; true once the row holds it.
    bool ModifyFirstName(const std::string& name) {
        SetText(FieldBoxId(1), name);
        autom::MessageBoxInfo box = ClickForBox(kIdSaveOrModify);
        return autom::AnswerMessageBox(box.hwnd, IDYES) &&
               autom::WaitUntil([&] { return StoredName("1") == name; }, Ms(10000));
    }

    dbtest::TempFolder folder_;
    std::string exe_, dbPath_;
    autom::Process app_, second_;
    HWND win_ = nullptr;
};

TEST_F(EditorTest, EmptyTablePromptsFirstThenOpensInAddModeWithTheProposedNumber) {
    platform::WriteSetting(platform::kSettingsApp, "Config", "addnum", "41");
    app_ = Launch();
    autom::MessageBoxInfo box = NextBox();
    ExpectBox(box, kNoRecords, "注意");
    EXPECT_TRUE(box.hasIcon);
    EXPECT_EQ(autom::FindTopWindow(kRecordEditorClass, {}, app_.Pid(), true), nullptr)
        << "the window shows before the box";
    ASSERT_TRUE(autom::AnswerMessageBox(box.hwnd, IDOK));
    win_ = autom::WaitForTopWindow(kRecordEditorClass, {}, app_.Pid(), kStartLimit);
    ASSERT_TRUE(win_ && Whole());
    EXPECT_EQ(autom::WindowText(win_), kRecordEditorCaption);
    EXPECT_TRUE(InAddMode());
    EXPECT_EQ(Text(kIdNumberBox), "42");
    EXPECT_FALSE(Enabled(kIdNumberBox));
    for (int i = 1; i <= 39; ++i) EXPECT_EQ(Box(i), "") << "txt " << i;
}

TEST_F(EditorTest, BrowsingWalksInNumberOrderAndStopsAtTheEnds) {
    AddRows({{"9", "nine"}, {"10", "ten"}, {"2", "two"}});
    ASSERT_TRUE(Start());
    EXPECT_TRUE(InBrowseMode());
    EXPECT_EQ(Text(kIdNumberBox), "10");
    struct Step {
        int button;
        const char* number;
    } steps[] = {
        {kIdPrevious, "10"}, {kIdNext, "2"},   {kIdNext, "9"}, {kIdNext, "9"},
        {kIdPrevious, "2"},  {kIdFirst, "10"}, {kIdLast, "9"},
    };
    for (const Step& s : steps) {
        ASSERT_TRUE(Click(s.button));
        EXPECT_EQ(Text(kIdNumberBox), s.number) << "after button " << s.button;
    }
    EXPECT_EQ(Box(1), "nine");
}

TEST_F(EditorTest, PagesShowTheirBoxesAndTakeTheFocus) {
    AddRows({{"1", "one"}});
    ASSERT_TRUE(Start());
    struct Case {
        int page;
        int firstBox;
        int hiddenBox;
    } cases[] = {{2, 32, 1}, {1, 16, 32}, {0, 1, 16}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.page);
        ASSERT_TRUE(Click(kIdPageButton + c.page));
        HWND first = Item(FieldBoxId(c.firstBox));
        EXPECT_TRUE(IsWindowVisible(first));
        EXPECT_FALSE(IsWindowVisible(Item(FieldBoxId(c.hiddenBox))));
        GUITHREADINFO gui{};
        gui.cbSize = sizeof gui;
        GetGUIThreadInfo(GetWindowThreadProcessId(win_, nullptr), &gui);
        EXPECT_EQ(gui.hwndFocus, first);
    }
}

// The other two pages are made just after the first paint: a page asked for at once shows the
// record's fields all the same, and so does a save made at once.
TEST_F(EditorTest, PagesAskedForAtOnceShowTheRecord) {
    AddRows({{"1", "one"}});
    Exec("UPDATE adddata SET company = 'acme', fam = 'kin'");
    app_ = Launch();
    win_ = autom::WaitForTopWindow(kRecordEditorClass, {}, app_.Pid(), kStartLimit);
    ASSERT_TRUE(win_);
    ASSERT_TRUE(Click(kIdPageButton + 1));
    EXPECT_EQ(Box(16), "acme");
    ASSERT_TRUE(Click(kIdPageButton + 2));
    EXPECT_EQ(Box(39), "kin");
    End(app_);

    app_ = Launch();
    win_ = autom::WaitForTopWindow(kRecordEditorClass, {}, app_.Pid(), kStartLimit);
    ASSERT_TRUE(win_);
    ASSERT_TRUE(ModifyFirstName("uno"));
    EXPECT_EQ(StoredField("1", "company"), "acme");
    EXPECT_EQ(StoredField("1", "fam"), "kin");
}

// Once the window says it is ready, every control of the three pages is found by its id, and the
// other two pages' boxes hold the record's fields.
TEST_F(EditorTest, EveryControlIsFoundByItsIdOnceTheWindowIsReady) {
    AddRows({{"1", "one"}});
    Exec("UPDATE adddata SET company = 'acme', fam = 'kin'");
    ASSERT_TRUE(Start());
    for (int i = 1; i <= 39; ++i) EXPECT_NE(Item(FieldBoxId(i)), nullptr) << "box " << i;
    const int ids[] = {kIdNumberBox,      kIdSexList,      kIdZodiacList,    kIdStarSignList,
                       kIdCategoryList,   kIdFind,         kIdAdd,           kIdSaveOrModify,
                       kIdDeleteOrCancel, kIdClearFields,  kIdPageButton,    kIdPageButton + 1,
                       kIdPageButton + 2, kIdSetNumber,    kIdViewMode,      kIdFirst,
                       kIdPrevious,       kIdNext,         kIdLast,          kIdQuickView,
                       kIdBusinessWeb,    kIdPersonalMail, kIdPersonalWeb,   kIdBusinessMail,
                       kIdQuickViewLabel, kIdPageFrame,    kIdPageFrame + 1, kIdPageFrame + 2};
    for (int id : ids) EXPECT_NE(Item(id), nullptr) << id;
    EXPECT_EQ(Box(1), "one");
    EXPECT_EQ(Box(16), "acme");
    EXPECT_EQ(Box(39), "kin");
    EXPECT_FALSE(IsWindowVisible(Item(FieldBoxId(16))));
}

// Every page's tab order, walked around once each way from its first box; the multi-line boxes
// (remarks, street addresses, family members) hand the focus on like the one-line ones.
TEST_F(EditorTest, TabWalksTheWholeTabOrderBothWaysOnEveryPage) {
    AddRows({{"1", "one"}});
    ASSERT_TRUE(Start());
    constexpr int kFirstBox[] = {1, 16, 32};
    for (int page = 0; page < 3; ++page) {
        ASSERT_TRUE(Click(kIdPageButton + page));
        for (bool back : {false, true}) {
            SCOPED_TRACE(std::string("page ") + std::to_string(page) + (back ? " Shift+Tab" : " Tab"));
            HWND start = Item(FieldBoxId(kFirstBox[page]));
            ASSERT_TRUE(searchtest::ClickInto(start));
            HWND at = start;
            int multiline = 0;
            for (int steps = 0; steps < 100; ++steps) {
                HWND want = GetNextDlgTabItem(win_, at, back);
                ASSERT_TRUE(TabTo(back, want)) << "stuck after control " << GetDlgCtrlID(at);
                multiline += (GetWindowLongW(at, GWL_STYLE) & ES_MULTILINE) && autom::ClassName(at) == "Edit";
                at = want;
                if (at == start) break;
            }
            EXPECT_EQ(at, start);
            EXPECT_GE(multiline, 1) << "the walk met no multi-line box";
        }
    }
}

TEST_F(EditorTest, AddPutsTheFocusIntoTheFirstBoxOfThePageShown) {
    AddRows({{"1", "one"}});
    ASSERT_TRUE(Start());
    struct Case {
        int page;
        int box;
    } cases[] = {{0, 1}, {1, 16}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.page);
        ASSERT_TRUE(Click(kIdPageButton + c.page));
        // A real click: the button takes the focus, then disables itself.
        RECT r;
        GetWindowRect(Item(kIdAdd), &r);
        autom::ClickAt((r.left + r.right) / 2, (r.top + r.bottom) / 2);
        ASSERT_TRUE(autom::WaitUntil([&] { return InAddMode(); }));
        EXPECT_TRUE(autom::WaitUntil([&] { return FocusedControl() == Item(FieldBoxId(c.box)); }, Ms(3000)));
        // The keyboard works on from there.
        EXPECT_TRUE(TabTo(false, GetNextDlgTabItem(win_, Item(FieldBoxId(c.box)), FALSE)));
        ASSERT_TRUE(Click(kIdDeleteOrCancel));
    }
}

TEST_F(EditorTest, MissingAddnumKeepsTheShownNumberAndSaveSaysItExists) {
    AddRows({{"1", "one"}, {"2", "two"}});
    ASSERT_TRUE(Start());
    ASSERT_TRUE(Click(kIdAdd));
    EXPECT_TRUE(InAddMode());
    EXPECT_EQ(Text(kIdNumberBox), "1");
    SetText(FieldBoxId(1), "new");
    autom::MessageBoxInfo box = ClickForBox(kIdSaveOrModify);
    ExpectBox(box, kNumberExists, "注意");
    Answer(box, IDOK);
    EXPECT_TRUE(Checked(kIdSetNumber));
    EXPECT_TRUE(Enabled(kIdNumberBox));
    EXPECT_TRUE(InAddMode());
    EXPECT_EQ(Box(1), "new");
}

TEST_F(EditorTest, SaveChecksInOrderThenStoresAndRemembersTheNumber) {
    AddRows({{"1", "one"}, {"20", "twenty"}, {"3", "three"}});
    platform::WriteSetting(platform::kSettingsApp, "Config", "addnum", "x");
    ASSERT_TRUE(Start());
    ASSERT_TRUE(Click(kIdAdd));
    struct Case {
        const char* number;
        const char* name;
        const char* message;
    } cases[] = {
        {"", "", kNumberEmpty},
        {"1", "", kNumberExists},
        {" 1 ", "someone", kNumberExists},
        {"5", "", kNameEmpty},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("[") + c.number + "] [" + c.name + "]");
        SetText(kIdNumberBox, c.number);
        SetText(FieldBoxId(1), c.name);
        autom::MessageBoxInfo box = ClickForBox(kIdSaveOrModify);
        ExpectBox(box, c.message, "注意");
        Answer(box, IDOK);
        EXPECT_TRUE(InAddMode());
        EXPECT_EQ(StoredName("5"), "<none>");
    }
    // Blanks around the number and the name go; the list keeps its text as shown.
    SetText(kIdNumberBox, " 7 ");
    SetText(FieldBoxId(1), " 张三 ");
    SetText(kIdCategoryList, " 朋友");
    ASSERT_TRUE(Click(kIdSaveOrModify));
    EXPECT_TRUE(InBrowseMode());
    EXPECT_FALSE(Checked(kIdSetNumber));
    EXPECT_FALSE(Enabled(kIdNumberBox));
    EXPECT_EQ(StoredName("7"), "张三");
    EXPECT_EQ(platform::ReadSetting(platform::kSettingsApp, "Config", "addnum"), " 7 ");
    // The last record in number order shows, which is the new one.
    EXPECT_EQ(Text(kIdNumberBox), "7");
    EXPECT_EQ(Text(kIdCategoryList), " 朋友");
    // The next add proposes one more than the number typed, whatever larger numbers exist.
    ASSERT_TRUE(Click(kIdAdd));
    EXPECT_EQ(Text(kIdNumberBox), "8");
}

TEST_F(EditorTest, CancelRightAfterAddOnTheThirdOfFiveShowsTheSecond) {
    AddRows({{"1", "n1"}, {"2", "n2"}, {"3", "n3"}, {"4", "n4"}, {"5", "n5"}});
    platform::WriteSetting(platform::kSettingsApp, "Config", "addnum", "5");
    ASSERT_TRUE(Start());
    ASSERT_TRUE(Click(kIdNext));
    ASSERT_TRUE(Click(kIdNext));
    EXPECT_EQ(Text(kIdNumberBox), "3");
    ASSERT_TRUE(Click(kIdAdd));
    EXPECT_EQ(Text(kIdNumberBox), "6");
    ASSERT_TRUE(Click(kIdDeleteOrCancel));
    EXPECT_TRUE(InBrowseMode());
    EXPECT_EQ(Text(kIdNumberBox), "2");
    EXPECT_EQ(Box(1), "n2");
}

// The lookup of 保存 does not move the cursor, so 取消 after any refusal still goes back from
// the record that was shown when the add began.
TEST_F(EditorTest, CancelAfterARefusedSaveShowsTheRecordBeforeTheOneShownAtAdd) {
    AddRows({{"1", "n1"}, {"2", "n2"}, {"3", "n3"}, {"4", "n4"}, {"5", "n5"}});
    ASSERT_TRUE(Start());
    struct Case {
        const char* number;
        const char* name;
        const char* message;
    } cases[] = {{"2", "someone", kNumberExists}, {"9", "", kNameEmpty}, {"", "", kNumberEmpty}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        ASSERT_TRUE(Click(kIdFirst));
        ASSERT_TRUE(Click(kIdNext));
        ASSERT_TRUE(Click(kIdNext));
        ASSERT_EQ(Text(kIdNumberBox), "3");
        ASSERT_TRUE(Click(kIdAdd));
        SetText(kIdNumberBox, c.number);
        SetText(FieldBoxId(1), c.name);
        autom::MessageBoxInfo box = ClickForBox(kIdSaveOrModify);
        ExpectBox(box, c.message, "注意");
        Answer(box, IDOK);
        ASSERT_TRUE(Click(kIdDeleteOrCancel));
        EXPECT_TRUE(InBrowseMode());
        EXPECT_EQ(Text(kIdNumberBox), "2");
        EXPECT_EQ(Box(1), "n2");
    }
}

TEST_F(EditorTest, ModifyAsksAndYesStoresAndShowsTheLastRecord) {
    AddRows({{"1", "one"}, {"2", "two"}, {"3", "three"}});
    ASSERT_TRUE(Start());
    SetText(FieldBoxId(1), "changed");
    autom::MessageBoxInfo box = ClickForBox(kIdSaveOrModify);
    ExpectBox(box, kModifyQuestion, "注意");
    EXPECT_EQ(box.buttons.size(), 2u);
    Answer(box, IDNO);
    EXPECT_EQ(StoredName("1"), "one");
    EXPECT_EQ(Text(kIdNumberBox), "1");

    box = ClickForBox(kIdSaveOrModify);
    Answer(box, IDYES);
    EXPECT_EQ(StoredName("1"), "changed");
    EXPECT_EQ(Text(kIdNumberBox), "3");
    EXPECT_EQ(Box(1), "three");

    // An empty number box is refused and the previous record shows.
    ASSERT_TRUE(Click(kIdPrevious));
    SetText(kIdNumberBox, "");
    box = ClickForBox(kIdSaveOrModify);
    ExpectBox(box, kModifyWithoutNumber, "注意");
    Answer(box, IDOK);
    EXPECT_EQ(Text(kIdNumberBox), "1");
}

TEST_F(EditorTest, DeleteNoStillShowsTheFirstAndDeletingTheLastRowPromptsToAdd) {
    AddRows({{"1", "one"}, {"2", "two"}});
    ASSERT_TRUE(Start());
    ASSERT_TRUE(Click(kIdLast));
    EXPECT_EQ(Text(kIdNumberBox), "2");
    autom::MessageBoxInfo box = ClickForBox(kIdDeleteOrCancel);
    ExpectBox(box, kDeleteQuestion, "注意");
    Answer(box, IDNO);
    EXPECT_EQ(Text(kIdNumberBox), "1");
    EXPECT_EQ(StoredName("2"), "two");

    box = ClickForBox(kIdDeleteOrCancel);
    Answer(box, IDYES);
    EXPECT_EQ(StoredName("1"), "<none>");
    EXPECT_EQ(Text(kIdNumberBox), "2");

    box = ClickForBox(kIdDeleteOrCancel);
    ASSERT_TRUE(autom::AnswerMessageBox(box.hwnd, IDYES));
    autom::MessageBoxInfo prompt = NextBox();
    ExpectBox(prompt, kNoRecords, "注意");
    Answer(prompt, IDOK);
    EXPECT_EQ(StoredName("2"), "<none>");
    EXPECT_TRUE(InAddMode());
}

// Another program empties the table while a record shows: each browsing button then prompts to add.
TEST_F(EditorTest, BrowsingATableEmptiedMeanwhilePromptsToAdd) {
    for (int id : {kIdFirst, kIdPrevious, kIdNext, kIdLast}) {
        SCOPED_TRACE(id);
        AddRows({{"1", "one"}, {"2", "two"}});
        ASSERT_TRUE(Start());
        ASSERT_EQ(Text(kIdNumberBox), "1");
        Exec("DELETE FROM adddata");
        autom::MessageBoxInfo prompt = ClickForBox(id);
        ExpectBox(prompt, kNoRecords, "注意");
        Answer(prompt, IDOK);
        EXPECT_TRUE(InAddMode());
        EXPECT_EQ(Box(1), "");
        End(app_);
    }
}

TEST_F(EditorTest, QuickViewFindsByTheTypedNumberOrSaysNothingMatches) {
    AddRows({{"1", "one"}, {"2", "two"}});
    ASSERT_TRUE(Start());
    ASSERT_TRUE(Click(kIdViewMode));
    EXPECT_TRUE(Checked(kIdViewMode));
    EXPECT_TRUE(IsWindowVisible(Item(kIdQuickView)));
    EXPECT_TRUE(Enabled(kIdNumberBox));
    EXPECT_TRUE(Enabled(kIdFind));
    for (int id : {kIdSaveOrModify, kIdAdd, kIdFirst, kIdClearFields, kIdDeleteOrCancel})
        EXPECT_FALSE(Enabled(id)) << id;
    EXPECT_EQ(Text(kIdNumberBox), "");
    EXPECT_EQ(Box(1), "");

    autom::MessageBoxInfo box = ClickForBox(kIdQuickView);
    ExpectBox(box, kEnterLookupNumber, "注意");
    Answer(box, IDOK);

    SetText(kIdNumberBox, "99");
    box = ClickForBox(kIdQuickView);
    ExpectBox(box, kLookupNotFound, "查找失败");
    Answer(box, IDOK);
    EXPECT_EQ(Box(1), "");

    SetText(kIdNumberBox, "2");
    ASSERT_TRUE(Click(kIdQuickView));
    EXPECT_EQ(Box(1), "two");
    // Leaving view mode keeps what shows.
    ASSERT_TRUE(Click(kIdViewMode));
    EXPECT_TRUE(InBrowseMode());
    EXPECT_FALSE(IsWindowVisible(Item(kIdQuickView)));
    EXPECT_EQ(Box(1), "two");
    EXPECT_FALSE(Enabled(kIdNumberBox));
}

// A lookup that finds nothing leaves no record in doubt: leaving view mode shows the record that
// 修改 and 删除 then act on, and neither claims a database failure.
TEST_F(EditorTest, LeavingViewModeAfterAFailedLookupShowsTheRecordTheButtonsActOn) {
    AddRows({{"1", "one"}, {"2", "two"}, {"3", "three"}});
    ASSERT_TRUE(Start());
    struct Case {
        const char* found;  // looked up first; nullptr: none
        const char* number;
        const char* name;
    } cases[] = {{nullptr, "1", "one"}, {"3", "3", "three"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.number);
        ASSERT_TRUE(Click(kIdViewMode));
        if (c.found) {
            SetText(kIdNumberBox, c.found);
            ASSERT_TRUE(Click(kIdQuickView));
        }
        SetText(kIdNumberBox, "99");
        autom::MessageBoxInfo box = ClickForBox(kIdQuickView);
        ExpectBox(box, kLookupNotFound, "查找失败");
        Answer(box, IDOK);
        ASSERT_TRUE(Click(kIdViewMode));
        EXPECT_TRUE(InBrowseMode());
        EXPECT_EQ(Text(kIdNumberBox), c.number);
        EXPECT_EQ(Box(1), c.name);
    }
    SetText(FieldBoxId(1), "drei");
    autom::MessageBoxInfo box = ClickForBox(kIdSaveOrModify);
    ExpectBox(box, kModifyQuestion, "注意");
    Answer(box, IDYES);
    EXPECT_EQ(StoredName("3"), "drei");
    EXPECT_EQ(StoredName("99"), "<none>");

    ASSERT_TRUE(Click(kIdViewMode));
    SetText(kIdNumberBox, "99");
    box = ClickForBox(kIdQuickView);
    Answer(box, IDOK);
    ASSERT_TRUE(Click(kIdViewMode));
    box = ClickForBox(kIdDeleteOrCancel);
    ExpectBox(box, kDeleteQuestion, "注意");
    Answer(box, IDYES);
    EXPECT_EQ(StoredName("3"), "<none>");
    EXPECT_EQ(Text(kIdNumberBox), "1");
}

// Whether the box shows a frame: a pixel of its outer right column or bottom row unlike the back colour.
bool ShowsFrame(HWND box) {
    RECT r;
    GetWindowRect(box, &r);
    HDC screen = GetDC(nullptr);
    bool framed = false;
    for (int x = r.left; x < r.right; ++x) framed |= GetPixel(screen, x, r.bottom - 1) != skin::kBackColour;
    for (int y = r.top; y < r.bottom; ++y) framed |= GetPixel(screen, r.right - 1, y) != skin::kBackColour;
    ReleaseDC(nullptr, screen);
    return framed;
}

TEST_F(EditorTest, TheNumberBoxIsFramedOnlyWhereItTakesInput) {
    AddRows({{"1", "one"}});
    platform::WriteSetting(platform::kSettingsApp, "Config", "addnum", "1");
    ASSERT_TRUE(Start());
    SetWindowPos(win_, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_SHOWWINDOW);
    HWND number = Item(kIdNumberBox);
    struct Step {
        int click;  // 0: none
        bool framed;
        const char* what;
    } steps[] = {{0, false, "browsing"},    {kIdViewMode, true, "view mode"}, {kIdViewMode, false, "browsing again"},
                 {kIdAdd, false, "adding"}, {kIdSetNumber, true, "设置编号"}, {kIdSetNumber, false, "设置编号 off"}};
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        if (s.click) {
            ASSERT_TRUE(Click(s.click));
        }
        EXPECT_TRUE(autom::WaitUntil([&] { return ShowsFrame(number) == s.framed; }, Ms(3000)));
    }
    EXPECT_TRUE(autom::SaveScreenshot(win_, autom::ArtifactPath("record-editor-number-box.bmp")));
}

TEST_F(EditorTest, SearchOpensTheSearchWindowModalAndTheEditorGoesOnAfterIt) {
    AddRows({{"1", "one"}, {"2", "two"}});
    ASSERT_TRUE(Start());
    ASSERT_TRUE(Click(kIdLast));
    PostMessageW(Item(kIdFind), BM_CLICK, 0, 0);
    HWND search = autom::WaitForTopWindow(kSearchWindowClass, {}, app_.Pid(), Ms(10000));
    ASSERT_TRUE(search);
    EXPECT_FALSE(IsWindowEnabled(win_));
    PostMessageW(search, WM_CLOSE, 0, 0);
    ASSERT_TRUE(autom::WaitUntil([&] { return !IsWindow(search) && IsWindowEnabled(win_); }));
    EXPECT_EQ(Text(kIdNumberBox), "2");
    EXPECT_TRUE(InBrowseMode());
}

// Every label and check box caption shows its whole text on each page, browsing and adding, as
// drawn with the editor's font (9 points at 96 dots an inch).
TEST_F(EditorTest, EveryLabelShowsItsWholeTextOnEveryPage) {
    AddRows({{"1", "one"}});
    ASSERT_TRUE(Start());
    for (bool adding : {false, true}) {
        if (adding) {
            ASSERT_TRUE(Click(kIdAdd));
        }
        for (int page = 0; page < 3; ++page) {
            std::string shot = std::string("record-editor-") + (adding ? "add" : "browse") + "-page" +
                               std::to_string(page + 1) + ".bmp";
            SCOPED_TRACE(shot);
            ASSERT_TRUE(Click(kIdPageButton + page));
            EXPECT_EQ(autom::CutLabels(win_, [](HWND) { return autom::SuiteFont(12); }), std::vector<std::string>{});
            EXPECT_EQ(autom::OverlappingControls(win_), std::vector<std::string>{});
            RedrawWindow(win_, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
            EXPECT_TRUE(autom::SaveScreenshot(win_, autom::ArtifactPath(shot)));
        }
    }
}

// An empty web or mail box says so and hands nothing to the shell; a filled one hands its address
// over (a mail address as a mailto: link). The prefix's handlers are the test's own and write down
// what they were given, so a shell call for an empty mail box would show as a bare "mailto:".
TEST_F(EditorTest, EmptyWebAndMailBoxesSaySoAndOpenNothing) {
    ShellLog shell(folder_.path());
    AddRows({{"1", "one"}});
    ASSERT_TRUE(Start());
    for (int id : {kIdPersonalWeb, kIdPersonalMail}) {
        autom::MessageBoxInfo box = ClickForBox(id);
        ExpectBox(box, kFieldIsEmpty, "错误");
        Answer(box, IDOK);
    }
    SetText(FieldBoxId(13), "http://www.one.example/");
    SetText(FieldBoxId(14), "one@mail.example");
    ASSERT_TRUE(Click(kIdPersonalWeb));
    ASSERT_TRUE(Click(kIdPersonalMail));
    const std::vector<std::string> filled = {"http://www.one.example/", "mailto:one@mail.example"};
    std::vector<std::string> handed;
    autom::WaitUntil(
        [&] {
            handed = shell.Addresses();
            std::sort(handed.begin(), handed.end());
            return std::includes(handed.begin(), handed.end(), filled.begin(), filled.end());
        },
        Ms(20000));
    // The empty boxes' clicks came first, so anything they handed over is written down by now.
    EXPECT_EQ(handed, filled);
    EXPECT_EQ(autom::FindTopWindow("#32770", {}, app_.Pid(), true), nullptr);
}

TEST_F(EditorTest, NumberBoxTakesOnlyDigitsAndBackspace) {
    AddRows({{"1", "one"}});
    ASSERT_TRUE(Start());
    ASSERT_TRUE(Click(kIdViewMode));
    for (wchar_t ch : {L'1', L'a', L'2', L'.', L' ', L'-', L'\b', L'3'})
        SendMessageTimeoutW(Item(kIdNumberBox), WM_CHAR, ch, 0, SMTO_NORMAL, 5000, nullptr);
    EXPECT_EQ(Text(kIdNumberBox), "13");
}

TEST_F(EditorTest, SecondStartSaysSoAndLeavesTheFirstAsItWas) {
    AddRows({{"1", "one"}, {"2", "two"}});
    ASSERT_TRUE(Start());
    ASSERT_TRUE(Click(kIdLast));
    for (bool minimised : {false, true}) {
        SCOPED_TRACE(minimised ? "minimised" : "shown");
        if (minimised) ShowWindow(win_, SW_MINIMIZE);
        ASSERT_TRUE(autom::WaitUntil([&] { return (IsIconic(win_) != FALSE) == minimised; }));
        second_ = Launch();
        auto box = autom::WaitForMessageBox(second_.Pid(), kStartLimit);
        ASSERT_TRUE(box);
        ExpectBox(*box, kAlreadyRunning, "注意");
        EXPECT_TRUE(box->hasIcon);
        EXPECT_TRUE(autom::AnswerMessageBox(box->hwnd, IDOK));
        EXPECT_EQ(second_.Wait(Ms(5000)), DWORD{0});
        EXPECT_TRUE(app_.Running());
        EXPECT_EQ(IsIconic(win_) != FALSE, minimised);
        EXPECT_EQ(Text(kIdNumberBox), "2");
    }
}

TEST_F(EditorTest, ClosingEndsTheProgramAndTheNextStartShowsTheFirstRecord) {
    AddRows({{"1", "one"}, {"2", "two"}});
    ASSERT_TRUE(Start());
    ASSERT_TRUE(Click(kIdLast));
    PostMessageW(win_, WM_CLOSE, 0, 0);
    EXPECT_TRUE(app_.Wait(Ms(15000)));
    ASSERT_TRUE(Start());
    EXPECT_EQ(Text(kIdNumberBox), "1");
}

TEST_F(EditorTest, WhatIsNotTheDatabaseIsReportedAndNothingIsCreated) {
    struct Case {
        const char* what;
        const char* content;  // nullptr: no file at all (and no data folder)
    } cases[] = {{"missing", nullptr}, {"not a database", "plain text"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        dbtest::TempFolder::RemoveTree(folder_.path() + "\\data");
        if (c.content) {
            CreateDirectoryW(autom::Widen(folder_.path() + "\\data").c_str(), nullptr);
            std::ofstream(dbPath_, std::ios::binary) << c.content;
        }
        app_ = Launch();
        autom::MessageBoxInfo box = NextBox();
        ExpectBox(box, kDatabaseUnavailable, "错误");
        EXPECT_EQ(autom::FindTopWindow(kRecordEditorClass, {}, app_.Pid()), nullptr);
        ASSERT_TRUE(autom::AnswerMessageBox(box.hwnd, IDOK));
        EXPECT_TRUE(app_.Wait(Ms(5000)));
        EXPECT_EQ(dbtest::FileExists(folder_.path() + "\\data"), c.content != nullptr);
        EXPECT_EQ(dbtest::FileExists(dbPath_), c.content != nullptr);
        EXPECT_FALSE(dbtest::FileExists(dbPath_ + "-wal"));
        EXPECT_FALSE(dbtest::FileExists(dbPath_ + "-journal"));
    }
}

TEST_F(EditorTest, ARefusedWriteIsReportedAndKeepsWhatWasTyped) {
    AddRows({{"1", "one"}});
    for (const char* event : {"INSERT", "UPDATE"})
        Exec(std::string("CREATE TRIGGER refuse_") + event + " BEFORE " + event +
             " ON adddata WHEN NEW.name = 'refuse' BEGIN SELECT RAISE(ABORT, 'refused'); END");
    platform::WriteSetting(platform::kSettingsApp, "Config", "addnum", "1");
    ASSERT_TRUE(Start());

    ASSERT_TRUE(Click(kIdAdd));
    SetText(FieldBoxId(1), "refuse");
    autom::MessageBoxInfo box = ClickForBox(kIdSaveOrModify);
    ExpectBox(box, kStoreFailed, "错误");
    Answer(box, IDOK);
    EXPECT_TRUE(InAddMode());
    EXPECT_EQ(Box(1), "refuse");
    EXPECT_EQ(Text(kIdNumberBox), "2");
    EXPECT_EQ(platform::ReadSetting(platform::kSettingsApp, "Config", "addnum"), "1");
    EXPECT_EQ(StoredName("2"), "<none>");

    ASSERT_TRUE(Click(kIdDeleteOrCancel));
    ASSERT_TRUE(InBrowseMode());
    EXPECT_EQ(Text(kIdNumberBox), "1");
    SetText(FieldBoxId(1), "refuse");
    box = ClickForBox(kIdSaveOrModify);
    ASSERT_TRUE(autom::AnswerMessageBox(box.hwnd, IDYES));
    box = NextBox();
    ExpectBox(box, kStoreFailed, "错误");
    Answer(box, IDOK);
    EXPECT_EQ(StoredName("1"), "one");
    EXPECT_EQ(Box(1), "refuse");
}

// ---- No data lost ----

// The file is sound and holds the rows numbered 1 to n.
void ExpectIntactWithRows(const std::string& path, int n) {
    sqlite3* raw = nullptr;
    ASSERT_EQ(sqlite3_open_v2(path.c_str(), &raw, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
    sqlite3_stmt* s = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(raw, "PRAGMA integrity_check", -1, &s, nullptr), SQLITE_OK);
    ASSERT_EQ(sqlite3_step(s), SQLITE_ROW);
    EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(s, 0)), "ok");
    sqlite3_finalize(s);
    for (int i = 1; i <= n; ++i) {
        std::string sql = "SELECT 1 FROM adddata WHERE number = '" + std::to_string(i) + "' AND name = 'row " +
                          std::to_string(i) + "'";
        ASSERT_EQ(sqlite3_prepare_v2(raw, sql.c_str(), -1, &s, nullptr), SQLITE_OK);
        EXPECT_EQ(sqlite3_step(s), SQLITE_ROW) << "row " << i << " lost";
        sqlite3_finalize(s);
    }
    sqlite3_close(raw);
}

TEST_F(EditorTest, ACompletedSaveSurvivesTheProcessBeingKilled) {
    AddRows({{"1", "row 1"}});
    platform::WriteSetting(platform::kSettingsApp, "Config", "addnum", "1");
    ASSERT_TRUE(Start());
    ASSERT_TRUE(Click(kIdAdd));
    SetText(FieldBoxId(1), "row 2");
    ASSERT_TRUE(Click(kIdSaveOrModify));
    ASSERT_EQ(Text(kIdNumberBox), "2");
    app_.Kill();  // waits for the end
    ExpectIntactWithRows(dbPath_, 2);
}

TEST_F(EditorTest, KilledWhileSavingInALoopLeavesASoundFileWithEveryCompletedRow) {
    platform::WriteSetting(platform::kSettingsApp, "Config", "addnum", "0");
    AddRows({{"0", "row 0"}});
    ASSERT_TRUE(Start());
    std::atomic<int> completed{0};
    std::thread killer([&] {
        // Let a few saves complete, then end the process wherever it is.
        autom::WaitUntil([&] { return completed.load() >= 15; }, Ms(60000), Ms(1));
        app_.Kill();
    });
    for (int i = 1; i < 10000; ++i) {
        if (!Click(kIdAdd)) break;
        SetText(FieldBoxId(1), "row " + std::to_string(i));
        // Back in browse mode: the row is stored.
        if (!Click(kIdSaveOrModify) || Text(kIdSaveOrModify) != "修改") break;
        completed = i;
    }
    killer.join();
    EXPECT_GE(completed.load(), 15);
    ExpectIntactWithRows(dbPath_, completed.load());
}

// ---- Hostile input ----

// An address too long for the shell is not handed to it: the editor says so and runs on.
TEST_F(EditorTest, AddressesTooLongForTheShellAreReportedAndTheEditorRunsOn) {
    struct Case {
        const char* what;
        int button;
        int box;
        std::string text;
    } cases[] = {
        {"web address of 4,000 characters", kIdPersonalWeb, 13, "www." + std::string(4000, 'a')},
        {"mail address of 1,000 characters", kIdPersonalMail, 14, std::string(990, 'a') + "@mail.cn"},
        {"business web address", kIdBusinessWeb, 29, "http://" + std::string(3000, 'b')},
    };
    AddRows({{"1", "one"}});
    ASSERT_TRUE(Start());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetText(FieldBoxId(c.box), c.text);
        autom::MessageBoxInfo box = ClickForBox(c.button);
        ExpectBox(box, kAddressTooLong, "错误");
        Answer(box, IDOK);
        EXPECT_TRUE(app_.Running());
        EXPECT_EQ(Box(c.box), c.text);
        EXPECT_EQ(Box(1), "one");
    }
}

// A damaged file: an engine error is never an empty table, the reader says so, and nothing is
// written into the file.
TEST_F(EditorTest, ADamagedFileIsReportedAndNeverWritten) {
    // One damaged index page: the file cannot be used at all, as when it cannot be opened.
    int damagedRow = dbtest::PlaceDamagedDatabase(dbPath_, 2000, dbtest::Damage::IndexPage);
    std::string before = dbtest::ReadBytes(dbPath_);
    app_ = Launch();
    autom::MessageBoxInfo box = NextBox();
    ExpectBox(box, kDatabaseUnavailable, "错误");
    EXPECT_EQ(autom::FindTopWindow(kRecordEditorClass, {}, app_.Pid(), true), nullptr);
    ASSERT_TRUE(autom::AnswerMessageBox(box.hwnd, IDOK));
    EXPECT_TRUE(app_.Wait(Ms(10000)));
    EXPECT_EQ(dbtest::Difference(before, dbtest::ReadBytes(dbPath_)), "");

    // One damaged table page: the rows on it cannot be read, and a save is refused.
    dbPath_ = dbtest::PlaceEmptyDatabase(folder_.path());
    damagedRow = dbtest::PlaceDamagedDatabase(dbPath_, 2000, dbtest::Damage::TablePage);
    ASSERT_GT(damagedRow, 1);
    before = dbtest::ReadBytes(dbPath_);
    platform::WriteSetting(platform::kSettingsApp, "Config", "addnum", "2000");
    ASSERT_TRUE(Start());
    EXPECT_EQ(Box(1), "row 1");
    ASSERT_TRUE(Click(kIdViewMode));
    SetText(kIdNumberBox, std::to_string(damagedRow));
    box = ClickForBox(kIdQuickView);
    ExpectBox(box, kDatabaseUnavailable, "错误");
    Answer(box, IDOK);
    ASSERT_TRUE(Click(kIdViewMode));
    ASSERT_TRUE(Click(kIdAdd));
    SetText(FieldBoxId(1), "new");
    box = ClickForBox(kIdSaveOrModify);
    ExpectBox(box, kStoreFailed, "错误");
    Answer(box, IDOK);
    EXPECT_TRUE(InAddMode());
    EXPECT_EQ(Box(1), "new");
    EXPECT_TRUE(app_.Running());
    End(app_);
    EXPECT_EQ(dbtest::Difference(before, dbtest::ReadBytes(dbPath_)), "");
}

// Another program writing the file when the editor starts: a brief lock is waited out, one held
// past the wait is reported as a file that cannot be opened.
TEST_F(EditorTest, AFileInUseIsWaitedForThenReported) {
    AddRows({{"1", "one"}});
    // Back to the rollback journal, in which a writer keeps readers out.
    Exec("PRAGMA journal_mode = DELETE");
    struct Case {
        const char* what;
        DWORD holdMs;
        bool opens;
    } cases[] = {{"brief", 1500, true}, {"past the wait", kBusyWaitMs + 20000, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        dbtest::WriterLock lock(dbPath_);
        ASSERT_TRUE(lock.Held());
        HANDLE release = CreateEventW(nullptr, TRUE, FALSE, nullptr);
        std::thread writer([&] {
            WaitForSingleObject(release, c.holdMs);  // the other program's write
            lock.Release();
        });
        if (c.opens) {
            EXPECT_TRUE(Start());
            EXPECT_EQ(Box(1), "one");
        } else {
            app_ = Launch();
            autom::MessageBoxInfo box = NextBox();
            ExpectBox(box, kDatabaseUnavailable, "错误");
            SetEvent(release);
            ASSERT_TRUE(autom::AnswerMessageBox(box.hwnd, IDOK));
            EXPECT_TRUE(app_.Wait(Ms(10000)));
        }
        SetEvent(release);
        writer.join();
        CloseHandle(release);
        End(app_);
    }
}

// A NUL inside a stored field: a field the user did not touch is stored again whole.
TEST_F(EditorTest, ANulInAnUntouchedFieldSurvivesModify) {
    AddRows({{"1", "one"}});
    Exec("UPDATE adddata SET remp = 'first' || char(0) || 'second', fam = char(0) || 'hidden'");
    ASSERT_TRUE(Start());
    EXPECT_EQ(Box(15), "first");
    ASSERT_TRUE(ModifyFirstName("uno"));
    EXPECT_EQ(StoredField("1", "remp"), std::string("first\0second", 12));
    EXPECT_EQ(StoredField("1", "fam"), std::string("\0hidden", 7));
}

}  // namespace

// The address book's search window, driven from outside in the real program.
#include <algorithm>
#include <cstring>

#include "automation/label_fit.h"
#include "platform/Settings.h"

#include "tests/addressbook/search_fixture.h"

namespace {

using namespace searchtest;
using addressbook::kIdSearchAll;
using addressbook::kIdSearchClear;
using addressbook::kIdSearchFind;

// Puts text on the clipboard so a paste can be tried against a box of the program under test.
void PutOnClipboard(const std::wstring& text) {
    ASSERT_TRUE(OpenClipboard(nullptr));
    EmptyClipboard();
    // The size includes the terminating null that CF_UNICODETEXT needs.
    HGLOBAL mem = GlobalAlloc(GMEM_MOVEABLE, (text.size() + 1) * sizeof(wchar_t));
    memcpy(GlobalLock(mem), text.c_str(), (text.size() + 1) * sizeof(wchar_t));
    GlobalUnlock(mem);
    // Once SetClipboardData succeeds, the system owns mem, so it is not freed here.
    SetClipboardData(CF_UNICODETEXT, mem);
    CloseClipboard();
}

// Takes the vector by value and sorts the copy, for checks where the list's row order does not
// matter.
std::vector<std::string> Sorted(std::vector<std::string> v) {
    std::sort(v.begin(), v.end());
    return v;
}

TEST_F(SearchTest, OpensModalWithEmptyBoxesAndTheSeventeenColumns) {
    ASSERT_TRUE(StartAndOpen({{"1", "张三"}}));
    EXPECT_EQ(WindowText(form7_), addressbook::kSearchWindowCaption);
    // A disabled editor shows that the search window opened modal over it.
    EXPECT_FALSE(IsWindowEnabled(editor_));
    EXPECT_EQ(BoxText(txtbian_), "");
    EXPECT_EQ(BoxText(txtname_), "");
    RemoteList list(lv_);
    ASSERT_TRUE(list.Valid());
    // The list stays empty until a search or a full listing fills it.
    EXPECT_EQ(list.Count(), 0);
    const std::vector<std::string> captions = {"编号", "姓名",     "国家",   "邮编",     "街道地址",     "电话",
                                               "QQ",   "移动电话", "生日",   "个人网址", "电子邮件地址", "就职公司",
                                               "职务", "部门",     "办公室", "工作电话", "工作传真"};
    ASSERT_EQ(list.ColumnCount(), 17);
    for (int i = 0; i < 17; ++i) EXPECT_EQ(list.Caption(i), captions[static_cast<size_t>(i)]) << "column " << i;
    SaveScreenshot(form7_, ArtifactPath("search-window.bmp"));
}

// Every label shows its whole text as drawn with the window's font; the hint's own line breaks leave
// its words as they are.
TEST_F(SearchTest, EveryLabelShowsItsWholeText) {
    ASSERT_TRUE(StartAndOpen({}));
    // Each label is measured with SuiteFont(12), and no label may be reported as cut.
    EXPECT_EQ(CutLabels(form7_, [](HWND) { return SuiteFont(12); }), std::vector<std::string>{});
    std::string hints;
    // Walks the window's direct children, removing CRLF pairs so the hint's wrapped lines join
    // into one sentence. Only text holding the hint's phrase is collected.
    for (HWND child = GetWindow(form7_, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        std::string text = BoxText(child);
        for (size_t at; (at = text.find("\r\n")) != std::string::npos;) text.erase(at, 2);
        if (text.find("模糊查询") != std::string::npos) hints += text;
    }
    EXPECT_EQ(hints, "    进行“姓名”搜索时可以用 *代替未知字符，进行模糊查询。");
    SaveScreenshot(form7_, ArtifactPath("search-window-hint.bmp"));
}

TEST_F(SearchTest, FindAsksForOneCriterion) {
    ASSERT_TRUE(StartAndOpen({{"1", "张三"}, {"2", "李四"}}));
    // Lists everything first, so the test can check that the empty-boxes hint leaves those two
    // rows in place.
    PressQuietly(kIdSearchAll);
    ASSERT_EQ(RowCount(), 2);

    // Both boxes empty: the hint, the focus to the number box, the list as it was.
    PressExpectingBox(kIdSearchFind, addressbook::kSearchFillIn, addressbook::kSearchHint);
    EXPECT_EQ(RowCount(), 2);
    EXPECT_EQ(FocusOf(form7_), txtbian_);

    // Both filled: the other hint, both boxes and the list emptied.
    SetBox(txtbian_, "1");
    SetBox(txtname_, "张*");
    PressExpectingBox(kIdSearchFind, addressbook::kSearchPickOne, addressbook::kSearchHint);
    EXPECT_EQ(BoxText(txtbian_), "");
    EXPECT_EQ(BoxText(txtname_), "");
    EXPECT_EQ(RowCount(), 0);
    EXPECT_EQ(FocusOf(form7_), txtbian_);

    // 清空 empties the boxes and the list and puts the focus into the number box.
    PressQuietly(kIdSearchAll);
    SetBox(txtname_, "李四");
    // Focus goes into the list first, so the clear button moving it back to the number box can be
    // seen.
    ASSERT_TRUE(ClickInto(lv_));
    PressQuietly(kIdSearchClear);
    EXPECT_EQ(BoxText(txtname_), "");
    EXPECT_EQ(RowCount(), 0);
    EXPECT_EQ(FocusOf(form7_), txtbian_);
}

TEST_F(SearchTest, FocusKeepsOneCriterionAndTheNumberBoxTakesOnlyDigits) {
    ASSERT_TRUE(StartAndOpen({{"1", "张三"}}));
    ASSERT_TRUE(ClickInto(txtbian_));
    // From "1a2B\r3-" only the digits stay: the letters, the Enter and the minus never reach the
    // box, giving "123".
    TypeText(L"1a2B\r3-");
    ASSERT_TRUE(WaitUntil([&] { return BoxText(txtbian_) == "123"; })) << BoxText(txtbian_);
    PressKeys({}, VK_BACK);
    EXPECT_TRUE(WaitUntil([&] { return BoxText(txtbian_) == "12"; })) << BoxText(txtbian_);
    // The clipboard keys and Enter are dropped as well.
    PutOnClipboard(L"99");
    // Paste, cut and Enter are tried in turn. Typing "4" afterwards gives "124", which shows none
    // of them changed the text.
    PressKeys({VK_CONTROL}, 'V');
    PressKeys({VK_CONTROL}, 'X');
    PressKeys({}, VK_RETURN);
    TypeText(L"4");
    ASSERT_TRUE(WaitUntil([&] { return BoxText(txtbian_) == "124"; })) << BoxText(txtbian_);
    // The window is still open and no box came up, so Enter neither closed it nor started a
    // search.
    EXPECT_TRUE(IsWindow(form7_));
    EXPECT_EQ(FindTopWindow("#32770", {}, app_.Pid(), true), nullptr);

    ASSERT_TRUE(ClickInto(txtname_));
    // Entering the name box empties the number box, so only one criterion is ever filled.
    EXPECT_EQ(BoxText(txtbian_), "");
    TypeText(L"张?");
    ASSERT_TRUE(WaitUntil([&] { return BoxText(txtname_) == "张?"; }));
    ASSERT_TRUE(ClickInto(txtbian_));
    EXPECT_EQ(BoxText(txtname_), "");
}

TEST_F(SearchTest, TabWalksTheListTheBoxesAndTheButtonsInOrder) {
    ASSERT_TRUE(StartAndOpen({{"1", "张三"}}));
    // Starting in the list means the first Tab lands on the number box and the last one wraps back
    // to the list.
    ASSERT_TRUE(ClickInto(lv_));
    const HWND order[] = {txtbian_,
                          txtname_,
                          GetDlgItem(form7_, kIdSearchClear),
                          GetDlgItem(form7_, kIdSearchFind),
                          GetDlgItem(form7_, kIdSearchAll),
                          lv_};
    for (HWND next : order) {
        PressKeys({}, VK_TAB);
        EXPECT_TRUE(WaitUntil([&] { return FocusOf(form7_) == next; }, Ms(3000)))
            << "expected id " << GetDlgCtrlID(next);
    }
}

TEST_F(SearchTest, AllListsMoreRowsThanASixteenBitCounterHolds) {
    std::vector<Seed> seeds;
    std::vector<std::string> numbers;
    // 40000 rows go past 32767, the largest signed 16-bit value. Row 40000 is named 名40000.
    for (int i = 1; i <= 40000; ++i) {
        numbers.push_back(std::to_string(i));
        seeds.push_back({numbers.back(), "名" + numbers.back()});
    }
    ASSERT_TRUE(StartAndOpen(seeds));
    PressQuietly(kIdSearchAll);
    // Numbers are stored as text and listed in text order: row 0 is "1", row 1 is "10", and so on.
    // Sorting the strings therefore gives the expected order.
    std::sort(numbers.begin(), numbers.end());
    RemoteList list(lv_);
    ASSERT_EQ(list.Count(), 40000);
    // Rows on both sides of 32767 are checked, plus the first and the last.
    for (int row : {0, 32766, 32767, 32768, 39999}) {
        EXPECT_EQ(list.Cell(row, 0), numbers[static_cast<size_t>(row)]) << "row " << row;
        EXPECT_EQ(list.Cell(row, 1), "名" + numbers[static_cast<size_t>(row)]) << "row " << row;
    }
}

// Each pattern is checked on its own; the expected names are listed sorted, because only the set
// of found names matters.
TEST_F(SearchTest, NamePatternsMatchExactlyAsTyped) {
    ASSERT_TRUE(StartAndOpen({{"1", "张三"},
                              {"2", "张三丰"},
                              {"3", "张"},
                              {"4", "李张"},
                              {"5", "O'Brien"},
                              {"6", "OBrien"},
                              {"7", "  "},
                              {"8", "100%"},
                              {"9", "1000"},
                              {"10", "a_b"},
                              {"11", "axb"}}));
    struct Case {
        const char* pattern;
        std::vector<std::string> names;  // empty: nothing found
    } cases[] = {
        {"张*", {"张", "张三", "张三丰"}},
        {"张?", {"张三"}},
        {"张三", {"张三"}},
        {"*张", {"张", "李张"}},
        {"O'*", {"O'Brien"}},
        {"O'Brien' OR '1'='1", {}},
        {"  ", {"  "}},
        {"100%", {"100%"}},
        {"a_b", {"a_b"}},
        {"王*", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pattern);
        SetBox(txtbian_, "");
        SetBox(txtname_, c.pattern);
        if (c.names.empty()) {
            PressExpectingBox(kIdSearchFind, addressbook::kSearchNotFound, addressbook::kSearchNotFoundTitle);
            EXPECT_EQ(RowCount(), 0);
        } else {
            PressQuietly(kIdSearchFind);
            EXPECT_EQ(Sorted(Column(1)), c.names);
        }
        // A search leaves the pattern in the name box.
        EXPECT_EQ(BoxText(txtname_), c.pattern);
    }
}

TEST_F(SearchTest, NumberSearchListsAtMostTheFirstRowWithThatNumber) {
    // Number 7 appears twice. Only the first stored row, 七甲, is expected. "1" must not match "10",
    // and "07" must not match "7".
    ASSERT_TRUE(StartAndOpen({{"7", "七甲"}, {"3", "三"}, {"7", "七乙"}, {"10", "十"}}));
    struct Case {
        const char* number;
        const char* name;  // nullptr: not found
    } cases[] = {{"7", "七甲"}, {"10", "十"}, {"1", nullptr}, {"07", nullptr}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.number);
        // Each search runs after a full listing, which must not disturb the lookup.
        PressQuietly(kIdSearchAll);
        SetBox(txtname_, "");
        SetBox(txtbian_, c.number);
        if (!c.name) {
            PressExpectingBox(kIdSearchFind, addressbook::kSearchNotFound, addressbook::kSearchNotFoundTitle);
            EXPECT_EQ(RowCount(), 0);
        } else {
            PressQuietly(kIdSearchFind);
            EXPECT_EQ(Column(0), std::vector<std::string>{c.number});
            EXPECT_EQ(Column(1), std::vector<std::string>{c.name});
        }
    }
}

TEST_F(SearchTest, AllListsEveryRecordOnceInNumberOrder) {
    // One row has both number and name null. Listed in text order, it comes first with empty
    // cells, giving "", 1, 10, 2, 9.
    ASSERT_TRUE(StartAndOpen({{"9", "九"}, {"10", "十"}, {"2", "二"}, {std::nullopt, std::nullopt}, {"1", "一"}}));
    SetBox(txtname_, "十");
    PressQuietly(kIdSearchFind);
    ASSERT_EQ(RowCount(), 1);
    // A second full listing must not append to the first, so each record still shows exactly once.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        PressQuietly(kIdSearchAll);
        EXPECT_EQ(Column(0), (std::vector<std::string>{"", "1", "10", "2", "9"}));
        EXPECT_EQ(Column(1), (std::vector<std::string>{"", "一", "十", "二", "九"}));
    }
    EXPECT_EQ(BoxText(txtname_), "十");  // 全部 leaves the boxes as they are
}

TEST_F(SearchTest, EveryColumnShowsItsFieldAndNullsShowEmpty) {
    // Row 1 has only a number and a name, so all its other listed fields are null.
    Insert({{"1", "甲"}});
    // A row whose every listed field holds its own name, and one whose fields are all null but the number.
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open_v2(databasePath_.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
    const std::vector<std::string> fields = {"number", "name", "ctp",  "pcp",      "strtp", "telp",
                                             "faxp",   "mob",  "btd1", "lianjiep", "mailp", "company",
                                             "dudy",   "depm", "offc", "telb",     "faxb"};
    std::string cols, vals;
    for (const std::string& f : fields) {
        cols += (cols.empty() ? "" : ",") + f;
        // Each value is its own column name, except number, which is "2". This gives
        // VALUES('2','name','ctp',...).
        vals += (vals.empty() ? "'" : ",'") + (f == "number" ? "2" : f) + "'";
    }
    std::string sql = "INSERT INTO adddata(" + cols + ") VALUES(" + vals + ")";
    EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(db);
    // The rows were written by hand instead of through StartAndOpen, so the editor and the search
    // window are opened separately.
    ASSERT_TRUE(StartEditor());
    ASSERT_TRUE(OpenSearch());
    PressQuietly(kIdSearchAll);
    RemoteList list(lv_);
    ASSERT_EQ(list.Count(), 2);
    EXPECT_EQ(list.Cell(0, 1), "甲");
    // Columns 2 to 16 of the first row must show null as empty. Its column 1 is checked just
    // above.
    for (int i = 1; i < 17; ++i) {
        if (i > 1) {
            EXPECT_EQ(list.Cell(0, i), "") << "column " << i;
        }
        EXPECT_EQ(list.Cell(1, i), fields[static_cast<size_t>(i)]) << "column " << i;
    }
    EXPECT_EQ(list.Cell(1, 0), "2");
}

TEST_F(SearchTest, AllOnAnEmptyTableSaysNothingWasFound) {
    // The table is empty, so the program first shows a prompt. StartEditor is skipped because it
    // waits for the editor without answering that prompt.
    StartProgram();
    auto answerPrompt = [&] {
        auto box = WaitForMessageBox(app_.Pid());
        ASSERT_TRUE(box);
        EXPECT_EQ(box->text, addressbook::kNoRecords);
        EXPECT_TRUE(AnswerMessageBox(box->hwnd, IDOK));
    };
    // The empty table sends the editor into add mode, where 查找 is off; 取消 prompts once more
    // and leaves add mode.
    answerPrompt();
    ASSERT_TRUE(WaitUntil([&] { return (editor_ = FindTopWindow(addressbook::kRecordEditorClass, {}, app_.Pid())); }));
    Press(editor_, addressbook::kIdDeleteOrCancel);
    answerPrompt();
    HWND find = nullptr;
    // Waits until 查找 is enabled again, which means add mode has been left.
    ASSERT_TRUE(WaitUntil([&] {
        find = GetDlgItem(editor_, addressbook::kIdFind);
        return find && IsWindowEnabled(find);
    }));
    ASSERT_TRUE(OpenSearch());
    PressExpectingBox(kIdSearchAll, addressbook::kSearchNotFound, addressbook::kSearchNotFoundTitle);
    EXPECT_EQ(RowCount(), 0);
}

TEST_F(SearchTest, ReopeningStartsEmptyAndSeesWhatTheEditorSaved) {
    // With addnum at 1 before the start, the editor proposes 2 for the next record.
    platform::WriteSetting(platform::kSettingsApp, "Config", "addnum", "1");
    ASSERT_TRUE(StartAndOpen({{"1", "一"}}));
    SetBox(txtname_, "一");
    PressQuietly(kIdSearchAll);
    ASSERT_EQ(RowCount(), 1);
    // The close image sits 465 twips (31 pixels) left of the right edge, 120 twips (8 pixels) down.
    RECT r;
    GetWindowRect(form7_, &r);
    // Clicks 23 pixels left of the right edge and 16 below the top. That is 8 pixels inward from
    // the close image's top-left corner in each direction.
    ClickAt(r.right - 31 + 8, r.top + 8 + 8);
    ASSERT_TRUE(WaitUntil([&] { return !IsWindow(form7_); }));
    // The editor becomes enabled again once its modal search window is gone.
    EXPECT_TRUE(WaitUntil([&] { return IsWindowEnabled(editor_) != FALSE; }));

    // The editor adds record 2 (the number proposed after "addnum" 1).
    Press(editor_, addressbook::kIdAdd);
    ASSERT_EQ(BoxText(GetDlgItem(editor_, addressbook::kIdNumberBox)), "2");
    SetBox(GetDlgItem(editor_, addressbook::FieldBoxId(1)), "二");
    Press(editor_, addressbook::kIdSaveOrModify);
    // A save that succeeds shows no message box.
    ASSERT_EQ(FindTopWindow("#32770", {}, app_.Pid(), true), nullptr);
    ASSERT_TRUE(OpenSearch());
    // The reopened window starts empty, although 一 had been typed before it closed.
    EXPECT_EQ(BoxText(txtname_), "");
    EXPECT_EQ(RowCount(), 0);
    PressQuietly(kIdSearchAll);
    EXPECT_EQ(Column(1), (std::vector<std::string>{"一", "二"}));
}

// One damaged table page: each listing and lookup that meets it says the file cannot be used and
// shows no partial list, where it used to list a part of the rows without a word.
TEST_F(SearchTest, ADamagedTablePageIsReportedAndListsNothing) {
    // The returned row number is used below as the number to look up on the damaged page.
    int damagedRow = dbtest::PlaceDamagedDatabase(databasePath_, 2000, dbtest::Damage::TablePage);
    ASSERT_GT(damagedRow, 1);
    ASSERT_TRUE(StartEditor());
    ASSERT_TRUE(OpenSearch());
    {
        // 全部 lists by the intact index and reads a row's cells as the list draws it: reading every
        // row, as scrolling through the list would, meets the damaged page and says so.
        SCOPED_TRACE("全部");
        // A plain Press is used here because the report only appears later, while the rows are
        // read.
        Press(form7_, kIdSearchAll);
        EXPECT_EQ(RowCount(), 2000);
        // The result is discarded; the test only needs every row to be read once.
        Column(0);
        auto box = WaitForMessageBox(app_.Pid());
        ASSERT_TRUE(box) << "the damaged rows were drawn without a word";
        EXPECT_EQ(box->text, addressbook::kDatabaseUnavailable);
        EXPECT_EQ(box->title, addressbook::kErrorTitle);
        EXPECT_TRUE(AnswerMessageBox(box->hwnd, IDOK));
        // After the report, the list is emptied instead of showing part of the rows.
        EXPECT_EQ(RowCount(), 0);
    }
    struct Case {
        const char* what;
        std::string number, name;
        int button;
    } cases[] = {
        {"name pattern", "", "row*", kIdSearchFind},
        {"number on the damaged page", std::to_string(damagedRow), "", kIdSearchFind},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetBox(txtbian_, c.number);
        SetBox(txtname_, c.name);
        PressExpectingBox(c.button, addressbook::kDatabaseUnavailable, addressbook::kErrorTitle);
        EXPECT_EQ(RowCount(), 0);
    }
    // The program survives all three reports and keeps running.
    EXPECT_TRUE(app_.Running());
}

}  // namespace

#pragma once
// The real address book in a program folder of its own, with its search window open.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include <sqlite3.h>

#include "addressbook/SearchWindow.h"
#include "addressbook/RecordEditor.h"
#include "automation/automation.h"
#include "tests/addressbook/db_fixture.h"
#include "tests/addressbook/remote_list.h"

namespace searchtest {

using namespace autom;

// A row to seed: number, name and the other list fields; nullopt stores a database null.
struct Seed {
    std::optional<std::string> number;
    std::optional<std::string> name;
};

// Presses a button of another process's window: the click is sent without waiting, then an empty
// message behind it returns once the click's handler has ended or is showing a box of its own.
inline void Press(HWND parent, int id) {
    SendNotifyMessageW(parent, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED),
                       reinterpret_cast<LPARAM>(GetDlgItem(parent, id)));
    DWORD_PTR ignored = 0;
    SendMessageTimeoutW(parent, WM_NULL, 0, 0, SMTO_NORMAL, 10000, &ignored);
}

// What a box of another process holds (GetWindowText would give only the text it was created with).
inline std::string BoxText(HWND box) {
    DWORD_PTR length = 0;
    SendMessageTimeoutW(box, WM_GETTEXTLENGTH, 0, 0, SMTO_NORMAL, 5000, &length);
    std::wstring w(length + 1, L'\0');
    DWORD_PTR copied = 0;
    SendMessageTimeoutW(box, WM_GETTEXT, w.size(), reinterpret_cast<LPARAM>(w.data()), SMTO_NORMAL, 5000, &copied);
    w.resize(copied);
    return Narrow(w);
}

inline HWND FocusOf(HWND window) {
    GUITHREADINFO info{};
    info.cbSize = sizeof info;
    GetGUIThreadInfo(GetWindowThreadProcessId(window, nullptr), &info);
    return info.hwndFocus;
}

// Clicks into a control of another process with the real mouse until it has the focus (a click
// that lands while the window is still being activated can be lost). False when it never got it.
inline bool ClickInto(HWND control) {
    HWND top = GetAncestor(control, GA_ROOT);
    for (int attempt = 0; attempt < 3; ++attempt) {
        RECT r;
        GetWindowRect(control, &r);
        ClickAt((r.left + r.right) / 2, (r.top + r.bottom) / 2);
        if (WaitUntil([&] { return FocusOf(top) == control; }, Ms(2000))) return true;
    }
    return false;
}

class SearchTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string exe = TestFolder() + "\\Linvora.exe";
        ASSERT_TRUE(CopyFileW(Widen(exe).c_str(), Widen(folder_.path() + "\\Linvora.exe").c_str(), FALSE));
        databasePath_ = dbtest::PlaceEmptyDatabase(folder_.path());
    }

    // Adds rows straight into the file, the way the editor stores them, nulls where asked.
    void Insert(const std::vector<Seed>& seeds) {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open_v2(databasePath_.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
        sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
        sqlite3_stmt* st = nullptr;
        ASSERT_EQ(sqlite3_prepare_v2(db, "INSERT INTO adddata(number, name) VALUES(?1, ?2)", -1, &st, nullptr),
                  SQLITE_OK);
        for (const Seed& s : seeds) {
            sqlite3_reset(st);
            if (s.number)
                sqlite3_bind_text(st, 1, s.number->c_str(), -1, SQLITE_TRANSIENT);
            else
                sqlite3_bind_null(st, 1);
            if (s.name)
                sqlite3_bind_text(st, 2, s.name->c_str(), -1, SQLITE_TRANSIENT);
            else
                sqlite3_bind_null(st, 2);
            EXPECT_EQ(sqlite3_step(st), SQLITE_DONE);
        }
        sqlite3_finalize(st);
        EXPECT_EQ(sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr), SQLITE_OK);
        sqlite3_close(db);
    }

    // Starts the address book and waits for its editor, answering nothing.
    void StartProgram() {
        app_ = Process::Start('"' + folder_.path() + "\\Linvora.exe\"", folder_.path());
        EXPECT_TRUE(app_.Valid());
    }
    HWND StartEditor() {
        StartProgram();
        editor_ = WaitForTopWindow(addressbook::kRecordEditorClass, {}, app_.Pid(), Ms(15000), false);
        return editor_;
    }

    // The editor's 查找: the search window opens modal over it.
    HWND OpenSearch() {
        Press(editor_, addressbook::kIdFind);
        form7_ = WaitForTopWindow(addressbook::kSearchWindowClass, {}, app_.Pid());
        if (form7_) {
            lv_ = GetDlgItem(form7_, addressbook::kIdSearchResults);
            txtbian_ = GetDlgItem(form7_, addressbook::kIdSearchNumber);
            txtname_ = GetDlgItem(form7_, addressbook::kIdSearchName);
        }
        return form7_;
    }

    HWND StartAndOpen(const std::vector<Seed>& seeds) {
        Insert(seeds);
        if (!StartEditor()) return nullptr;
        return OpenSearch();
    }

    static void SetBox(HWND box, const std::string& text) {
        SendMessageW(box, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(Widen(text).c_str()));
    }

    // Presses a button of the search window and expects the message box it shows.
    void PressExpectingBox(int id, const std::string& text, const std::string& title) {
        Press(form7_, id);
        auto box = WaitForMessageBox(app_.Pid());
        ASSERT_TRUE(box) << "no message box for " << text;
        EXPECT_EQ(box->text, text);
        EXPECT_EQ(box->title, title);
        EXPECT_TRUE(box->hasIcon);
        EXPECT_EQ(box->buttons, ButtonCaptions(MB_OK));
        EXPECT_TRUE(AnswerMessageBox(box->hwnd, IDOK));
    }

    // Presses a button and checks that no message box came up.
    void PressQuietly(int id) {
        Press(form7_, id);
        EXPECT_EQ(FindTopWindow("#32770", {}, app_.Pid(), true), nullptr) << "unexpected message box";
    }

    std::vector<std::string> Column(int column) { return RemoteList(lv_).Column(column); }
    int RowCount() { return RemoteList(lv_).Count(); }

    dbtest::TempFolder folder_;  // outlives the program that runs from it
    std::string databasePath_;
    Process app_;
    HWND editor_ = nullptr, form7_ = nullptr, lv_ = nullptr, txtbian_ = nullptr, txtname_ = nullptr;
};

}  // namespace searchtest

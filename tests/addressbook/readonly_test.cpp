// The address book saves a contact when its program folder is read-only except data\, as a
// standard user finds it under Program Files. Run by readonly_folder.sh, which makes that folder.
#include <gtest/gtest.h>

#include <cstdlib>

#include "addressbook/RecordEditor.h"
#include "tests/addressbook/db_fixture.h"
#include "tests/addressbook/search_fixture.h"

namespace {

using namespace addressbook;
using autom::Ms;

constexpr Ms kStartLimit{30000};

std::string Folder() {
    const char* dir = std::getenv("LINVORA_READONLY_FOLDER");
    return dir ? dir : "";
}

// True when a new file can be made in the folder (and removes it again).
bool CanCreateIn(const std::string& folder) {
    std::wstring path = autom::Widen(folder + "\\written-by-test.tmp");
    HANDLE h = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE) return false;
    CloseHandle(h);
    DeleteFileW(path.c_str());
    return true;
}

TEST(ReadOnlyProgramFolder, AContactSaveStillWorks) {
    const std::string folder = Folder();
    ASSERT_FALSE(folder.empty()) << "run by tests/addressbook/readonly_folder.sh, which makes the folder";
    // Else this test would show nothing.
    ASSERT_FALSE(CanCreateIn(folder)) << "the program folder is writable";
    ASSERT_TRUE(CanCreateIn(folder + "\\data")) << "data\\ is not writable";

    autom::Process app = autom::Process::Start('"' + folder + "\\Linvora.exe\"", folder);
    ASSERT_TRUE(app.Valid());
    auto box = autom::WaitForMessageBox(app.Pid(), kStartLimit);
    ASSERT_TRUE(box) << "no box for the empty address book";
    EXPECT_EQ(box->text, kNoRecords);
    ASSERT_TRUE(autom::AnswerMessageBox(box->hwnd, IDOK));
    HWND editor = autom::WaitForTopWindow(kRecordEditorClass, {}, app.Pid(), kStartLimit);
    ASSERT_NE(editor, nullptr);

    const std::string number = "7";
    for (auto [id, text] : {std::pair{int{kIdNumberBox}, L"7"}, {FieldBoxId(1), L"张三"}})
        SendMessageW(GetDlgItem(editor, id), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text));
    searchtest::Press(editor, kIdSaveOrModify);  // 保存
    if (auto refused = autom::WaitForMessageBox(app.Pid(), Ms(1500)))
        ADD_FAILURE() << "the save was refused: " << refused->title << " | " << refused->text;
    EXPECT_EQ(searchtest::BoxText(GetDlgItem(editor, kIdSaveOrModify)), "修改") << "still adding";

    PostMessageW(editor, WM_CLOSE, 0, 0);
    EXPECT_TRUE(app.Wait(Ms(15000)));
    Connection db;
    ASSERT_TRUE(db.Open(DatabasePath(folder))) << db.LastError();
    TableCursor t;
    ASSERT_TRUE(t.Open(db));
    t.Seek(number);
    ASSERT_FALSE(t.NoMatch()) << "no row numbered " << number;
    EXPECT_EQ(t.Field("name"), "张三");
}

}  // namespace

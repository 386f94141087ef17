// The setup program, run silently as a user would run it, and what it leaves on the computer: then
// the installed programs themselves, started from where it put them.
#include <gtest/gtest.h>

#include <windows.h>
#include <shlobj.h>
#include <shobjidl.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "addressbook/ContactDb.h"
#include "addressbook/RecordEditor.h"
#include "platform/Settings.h"
#include "tests/addressbook/db_fixture.h"
#include "tests/core/tool_fixture.h"

namespace {

using autom::Ms;
using dbtest::FileExists;

// Setting up and removing take a few seconds; the first start of a program in a new prefix loads the fonts.
constexpr Ms kSetupLimit{120000};
constexpr Ms kStartLimit{30000};

constexpr wchar_t kUninstallKey[] = L"Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Velmo";
constexpr const char* kInstallText = "Zentri has been installed successfully";
constexpr const char* kAddinstText = "Linvora has been installed successfully";
constexpr const char* kMenuFolderName = "Velmo快捷小工具";

std::string ShellFolder(int csidl) {
    wchar_t path[MAX_PATH] = {};
    SHGetFolderPathW(nullptr, csidl, nullptr, SHGFP_TYPE_CURRENT, path);
    return autom::Narrow(path);
}

// The folders as the setup program sees them: it is built for the same Windows as this test.
std::string ProgramFolder() { return ShellFolder(CSIDL_PROGRAM_FILES) + "\\Velmo"; }
std::string MenuFolder() { return ShellFolder(CSIDL_PROGRAMS) + "\\" + kMenuFolderName; }
std::string SystemFolder() {
    wchar_t path[MAX_PATH] = {};
    GetSystemDirectoryW(path, MAX_PATH);
    return autom::Narrow(path);
}
std::string ContactsFile() { return addressbook::DatabasePath(ProgramFolder()); }

// The screensaver is packed only when the build made it.
bool BuildHasScreensaver() { return FileExists(autom::TestFolder() + "\\Glimora.scr"); }

bool SamePath(const std::string& a, const std::string& b) {
    return lstrcmpiW(autom::Widen(a).c_str(), autom::Widen(b).c_str()) == 0;
}

// A string value as stored: nullopt when it is missing or not REG_SZ.
std::optional<std::string> ReadString(HKEY root, const wchar_t* key, const wchar_t* name) {
    HKEY k;
    if (RegOpenKeyExW(root, key, 0, KEY_QUERY_VALUE, &k) != ERROR_SUCCESS) return std::nullopt;
    DWORD type = 0, bytes = 0;
    std::optional<std::string> text;
    if (RegQueryValueExW(k, name, nullptr, &type, nullptr, &bytes) == ERROR_SUCCESS && type == REG_SZ) {
        std::wstring w(bytes / sizeof(wchar_t), L'\0');
        if (RegQueryValueExW(k, name, nullptr, nullptr, reinterpret_cast<BYTE*>(w.data()), &bytes) == ERROR_SUCCESS) {
            if (!w.empty() && w.back() == L'\0') w.pop_back();
            text = autom::Narrow(w);
        }
    }
    RegCloseKey(k);
    return text;
}

std::optional<std::string> Marker(const wchar_t* name) {
    return ReadString(HKEY_CURRENT_USER, platform::SettingsKeyPath(platform::kSettingsApp).c_str(), name);
}

bool HasUninstallEntry() {
    HKEY k;
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, kUninstallKey, 0, KEY_QUERY_VALUE, &k) != ERROR_SUCCESS) return false;
    RegCloseKey(k);
    return true;
}

struct Link {
    std::string target, arguments, workDir;
};

// What a shortcut file runs, read back through the shell.
std::optional<Link> ReadLink(const std::string& path) {
    IShellLinkW* link = nullptr;
    if (FAILED(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkW,
                                reinterpret_cast<void**>(&link))))
        return std::nullopt;
    std::optional<Link> result;
    IPersistFile* file = nullptr;
    if (SUCCEEDED(link->QueryInterface(IID_IPersistFile, reinterpret_cast<void**>(&file)))) {
        if (SUCCEEDED(file->Load(autom::Widen(path).c_str(), STGM_READ))) {
            wchar_t target[MAX_PATH] = {}, args[1024] = {}, dir[MAX_PATH] = {};
            link->GetPath(target, MAX_PATH, nullptr, SLGP_RAWPATH);
            link->GetArguments(args, 1024);
            link->GetWorkingDirectory(dir, MAX_PATH);
            result = Link{autom::Narrow(target), autom::Narrow(args), autom::Narrow(dir)};
        }
        file->Release();
    }
    link->Release();
    return result;
}

using Rows = std::vector<std::pair<std::string, std::string>>;  // number, name

void AddContacts(const Rows& rows) {
    addressbook::Connection db;
    ASSERT_TRUE(db.Open(ContactsFile())) << db.LastError();
    addressbook::TableCursor t;
    ASSERT_TRUE(t.Open(db));
    for (const auto& [number, name] : rows) dbtest::AddContact(t, number, name);
}

// Every row in the order of its number; nullopt when the file does not open as the contacts database.
std::optional<Rows> StoredContacts() {
    addressbook::Connection db;
    if (!db.Open(ContactsFile())) return std::nullopt;
    addressbook::TableCursor t;
    if (!t.Open(db)) return std::nullopt;
    Rows rows;
    if (t.RecordCount() == 0) return rows;
    for (t.MoveFirst(); !t.Eof(); t.MoveNext()) rows.emplace_back(t.Field("number"), t.Field("name"));
    return rows;
}

// Runs a program to its end; its exit code, or nullopt when it did not start or end in time.
std::optional<DWORD> Run(const std::string& commandLine) {
    autom::Process p = autom::Process::Start(commandLine);
    if (!p.Valid()) return std::nullopt;
    return p.Wait(kSetupLimit);
}

std::optional<DWORD> SilentSetup() { return Run('"' + autom::TestFolder() + "\\Velmo-setup.exe\" /S"); }

// The uninstaller hands over to a copy of itself and returns at once: it is done when its entry is gone,
// the last thing it removes.
bool SilentUninstall() {
    if (!Run('"' + ProgramFolder() + "\\uninst.exe\" /S")) return false;
    return autom::WaitUntil([] { return !HasUninstallEntry(); }, kSetupLimit, Ms(100));
}

// The uninstaller's question whether the contacts go too, when it is on the screen.
HWND ContactsQuestion() {
    for (HWND box : autom::FindTopWindows("#32770", {}, 0, true)) {
        auto info = autom::ReadMessageBox(box);
        if (info && info->text.find("联系人") != std::string::npos) return box;
    }
    return nullptr;
}

// The uninstaller's own window (its pages), when it is on the screen.
HWND UninstallerWindow() {
    for (HWND w : autom::FindTopWindows("#32770", {}, 0, true)) {
        if (w != ContactsQuestion() && autom::WindowText(w).find("Velmo快捷小工具") != std::string::npos) return w;
    }
    return nullptr;
}

// Runs the uninstaller with its pages as a user does and gives `answer` to the contacts question.
void UninstallAnswering(int answer) {
    ASSERT_TRUE(Run('"' + ProgramFolder() + "\\uninst.exe\""));
    HWND pages = nullptr;
    ASSERT_TRUE(autom::WaitUntil([&] { return (pages = UninstallerWindow()) != nullptr; }, kStartLimit));
    // The confirmation page's button, then the question.
    PostMessageW(pages, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
    HWND question = nullptr;
    ASSERT_TRUE(autom::WaitUntil([&] { return (question = ContactsQuestion()) != nullptr; }, kStartLimit));
    auto asked = autom::ReadMessageBox(question);
    ASSERT_TRUE(asked);
    EXPECT_EQ(asked->buttons, autom::ButtonCaptions(MB_YESNO));
    ASSERT_TRUE(autom::AnswerMessageBox(question, answer));
    ASSERT_TRUE(autom::WaitUntil([] { return !HasUninstallEntry(); }, kSetupLimit, Ms(100)));
    // The last page's close button.
    EXPECT_TRUE(autom::WaitUntil(
        [&] {
            if (!IsWindow(pages)) return true;
            PostMessageW(pages, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
            return false;
        },
        kStartLimit, Ms(200)));
}

void EndProgram(autom::Process& p, const std::string& windowClass) {
    if (!p.Valid() || !p.Running()) return;
    for (HWND w : autom::FindTopWindows(windowClass, {}, p.Pid())) PostMessageW(w, WM_CLOSE, 0, 0);
    if (!p.Wait(Ms(15000))) p.Kill();
}

// A value of a program's version information (its first language), empty when there is none.
std::string VersionValue(const std::string& program, const std::string& name) {
    std::wstring path = autom::Widen(program);
    DWORD size = GetFileVersionInfoSizeW(path.c_str(), nullptr);
    std::vector<BYTE> info(size);
    if (size == 0 || !GetFileVersionInfoW(path.c_str(), 0, size, info.data())) return {};
    struct Translation {
        WORD language, codePage;
    }* tr = nullptr;
    UINT len = 0;
    if (!VerQueryValueW(info.data(), L"\\VarFileInfo\\Translation", reinterpret_cast<void**>(&tr), &len) ||
        len < sizeof *tr)
        return {};
    wchar_t key[128];
    swprintf(key, 128, L"\\StringFileInfo\\%04x%04x\\%ls", tr->language, tr->codePage, autom::Widen(name).c_str());
    wchar_t* value = nullptr;
    if (!VerQueryValueW(info.data(), key, reinterpret_cast<void**>(&value), &len) || len == 0) return {};
    return autom::Narrow(value);
}

// The program's application manifest, as text.
std::string Manifest(const std::string& program) {
    HMODULE m = LoadLibraryExW(autom::Widen(program).c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
    if (!m) return {};
    std::string text;
    if (HRSRC r = FindResourceW(m, MAKEINTRESOURCEW(1), MAKEINTRESOURCEW(24))) {
        if (HGLOBAL g = LoadResource(m, r))
            text.assign(static_cast<const char*>(LockResource(g)), SizeofResource(m, r));
    }
    FreeLibrary(m);
    return text;
}

TEST(SetupProgram, CarriesTheProgramsVersionAndAsksForAdministratorRights) {
    const std::string setup = autom::TestFolder() + "\\Velmo-setup.exe";
    const std::string tool = autom::TestFolder() + "\\Zentri.exe";
    EXPECT_EQ(VersionValue(setup, "ProductName"), "Velmo快捷小工具");
    EXPECT_EQ(VersionValue(setup, "CompanyName"), "Velmo");
    EXPECT_FALSE(VersionValue(tool, "ProductVersion").empty());
    EXPECT_EQ(VersionValue(setup, "ProductVersion"), VersionValue(tool, "ProductVersion"));
    EXPECT_EQ(VersionValue(setup, "FileVersion"), VersionValue(tool, "FileVersion"));
    const std::string manifest = Manifest(setup);
    EXPECT_NE(manifest.find("requireAdministrator"), std::string::npos) << manifest;
    EXPECT_NE(manifest.find("supportedOS"), std::string::npos) << manifest;
}

// Each test starts from a fresh silent install and leaves nothing of it behind; the markers that the
// other tests of this prefix may have written are put back at the end.
class SetupTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
        savedInstall_ = Marker(L"install");
        savedAddinst_ = Marker(L"Addinst");
    }
    static void TearDownTestSuite() {
        if (savedInstall_) tooltest::WriteMarker(L"install", autom::Widen(*savedInstall_));
        if (savedAddinst_) tooltest::WriteMarker(L"Addinst", autom::Widen(*savedAddinst_));
        CoUninitialize();
    }

    void SetUp() override {
        RemoveInstallation();
        ASSERT_FALSE(FileExists(ProgramFolder())) << "a program folder is left from before";
        ASSERT_FALSE(Marker(L"install")) << "a marker is left from before";
        ASSERT_EQ(SilentSetup(), DWORD{0}) << "the silent setup failed or did not end";
    }
    void TearDown() override {
        EndProgram(app_, "ZentriFormMain");
        EndProgram(app_, addressbook::kRecordEditorClass);
        RemoveInstallation();
    }

    static void RemoveInstallation() {
        if (HasUninstallEntry()) {
            EXPECT_TRUE(SilentUninstall()) << "the uninstaller did not finish";
        }
        dbtest::TempFolder::RemoveTree(ProgramFolder());
        dbtest::TempFolder::RemoveTree(MenuFolder());
        tooltest::DeleteMarker(L"install");
        tooltest::DeleteMarker(L"Addinst");
    }

    autom::Process app_;
    static inline std::optional<std::string> savedInstall_, savedAddinst_;
};

TEST_F(SetupTest, SilentInstallPutsTheSuiteWhereTheProgramsLookForIt) {
    EXPECT_EQ(Marker(L"install"), kInstallText);
    EXPECT_EQ(Marker(L"Addinst"), kAddinstText);

    for (const char* file :
         {"Zentri.exe", "Linvora.exe", "mail.wav", "LockWS.lnk", "sleep.lnk", "data\\userdata.zt", "uninst.exe"})
        EXPECT_TRUE(FileExists(ProgramFolder() + "\\" + file)) << file;

    std::optional<Rows> contacts = StoredContacts();
    ASSERT_TRUE(contacts) << "the contacts file does not open as the contacts database";
    EXPECT_TRUE(contacts->empty());

    EXPECT_EQ(FileExists(SystemFolder() + "\\Glimora.scr"), BuildHasScreensaver())
        << "the screensaver belongs in the system folder exactly when the build made it";
}

TEST_F(SetupTest, ShortcutsRunWhatTheyPromise) {
    const std::string rundll = SystemFolder() + "\\rundll32.exe";
    struct Case {
        std::string file, target, arguments, workDir;
    } cases[] = {
        {ProgramFolder() + "\\LockWS.lnk", rundll, "user32.dll,LockWorkStation", ProgramFolder()},
        {ProgramFolder() + "\\sleep.lnk", rundll, "powrprof.dll,SetSuspendState 0,1,0", ProgramFolder()},
        {MenuFolder() + "\\Velmo快捷小工具.lnk", ProgramFolder() + "\\Zentri.exe", "", ProgramFolder()},
        {MenuFolder() + "\\通讯录.lnk", ProgramFolder() + "\\Linvora.exe", "", ProgramFolder()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        std::optional<Link> link = ReadLink(c.file);
        ASSERT_TRUE(link) << "not a shortcut file";
        EXPECT_TRUE(SamePath(link->target, c.target)) << link->target;
        EXPECT_EQ(link->arguments, c.arguments);
        // The mail checker finds mail.wav by its bare name in the folder it was started from.
        EXPECT_TRUE(SamePath(link->workDir, c.workDir)) << link->workDir;
    }
}

// A system program of this prefix, set aside for the test's span: gone, or replaced by the recorder,
// which writes down each call (Wine's own icacls changes no right, so only the call can be checked).
class StandIn {
public:
    StandIn(const std::string& name, bool record) : path_(autom::Widen(SystemFolder() + "\\" + name)) {
        had_ = MoveFileExW(path_.c_str(), (path_ + L".saved").c_str(), MOVEFILE_REPLACE_EXISTING) != FALSE;
        if (record) {
            ok_ = CopyFileW(autom::Widen(autom::TestFolder() + "\\command_recorder.exe").c_str(), path_.c_str(),
                            FALSE) != FALSE;
        } else {
            ok_ = GetFileAttributesW(path_.c_str()) == INVALID_FILE_ATTRIBUTES;
        }
    }
    ~StandIn() {
        DeleteFileW(path_.c_str());
        DeleteFileW((path_ + L".args").c_str());
        if (had_) MoveFileExW((path_ + L".saved").c_str(), path_.c_str(), MOVEFILE_REPLACE_EXISTING);
    }
    StandIn(const StandIn&) = delete;
    StandIn& operator=(const StandIn&) = delete;

    bool Ok() const { return ok_; }
    // The command lines it was started with, one a line.
    std::string Calls() const { return dbtest::ReadBytes(autom::Narrow(path_ + L".args")); }

private:
    std::wstring path_;
    bool had_ = false, ok_ = false;
};

// Wine starts its own build of a system program whatever file stands in the system folder, unless
// its overrides say to take the file (read at each start, unlike the environment's).
class NativeFirst {
public:
    explicit NativeFirst(std::vector<std::wstring> programs) : programs_(std::move(programs)) {
        for (const std::wstring& p : programs_) SetOverride(p, L"native");
    }
    ~NativeFirst() {
        for (const std::wstring& p : programs_) SetOverride(p, nullptr);
    }
    NativeFirst(const NativeFirst&) = delete;
    NativeFirst& operator=(const NativeFirst&) = delete;

private:
    static void SetOverride(const std::wstring& program, const wchar_t* order) {
        HKEY k;
        if (RegCreateKeyExW(HKEY_CURRENT_USER, L"Software\\Wine\\DllOverrides", 0, nullptr, 0, KEY_SET_VALUE, nullptr,
                            &k, nullptr) != ERROR_SUCCESS)
            return;
        if (order)
            RegSetValueExW(k, program.c_str(), 0, REG_SZ, reinterpret_cast<const BYTE*>(order),
                           static_cast<DWORD>((wcslen(order) + 1) * sizeof(wchar_t)));
        else
            RegDeleteValueW(k, program.c_str());
        RegCloseKey(k);
    }
    std::vector<std::wstring> programs_;
};

TEST_F(SetupTest, UsersMayChangeTheContactsFolder) {
    const std::string data = ProgramFolder() + "\\data";
    struct Case {
        const char* what;
        bool icacls;  // present, else only cacls
        std::string call;
    } cases[] = {
        {"icacls", true,
         '"' + SystemFolder() + "\\icacls.exe\" \"" + data + "\" /grant *S-1-5-32-545:(OI)(CI)M /T /C\n"},
        {"cacls where there is no icacls", false,
         '"' + SystemFolder() + "\\cacls.exe\" \"" + data + "\" /E /T /C /G Users:C\n"},
    };
    NativeFirst recorders({L"icacls.exe", L"cacls.exe"});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RemoveInstallation();
        StandIn icacls("icacls.exe", c.icacls);
        StandIn cacls("cacls.exe", !c.icacls);
        ASSERT_TRUE(icacls.Ok() && cacls.Ok());
        ASSERT_EQ(SilentSetup(), DWORD{0});
        EXPECT_EQ(icacls.Calls() + cacls.Calls(), c.call);
    }
}

TEST_F(SetupTest, UninstallerIsListedWithThePrograms) {
    EXPECT_EQ(ReadString(HKEY_LOCAL_MACHINE, kUninstallKey, L"DisplayName"), "Velmo快捷小工具");
    std::optional<std::string> where = ReadString(HKEY_LOCAL_MACHINE, kUninstallKey, L"InstallLocation");
    ASSERT_TRUE(where);
    EXPECT_TRUE(SamePath(*where, ProgramFolder())) << *where;
    EXPECT_EQ(ReadString(HKEY_LOCAL_MACHINE, kUninstallKey, L"UninstallString"),
              '"' + ProgramFolder() + "\\uninst.exe\"");
}

TEST_F(SetupTest, TrayToolStartsFromTheProgramFolder) {
    platform::WriteSetting(platform::kSettingsApp, "Config", "Firstrun", "yes");
    app_ = autom::Process::Start('"' + ProgramFolder() + "\\Zentri.exe\"", ProgramFolder());
    ASSERT_TRUE(app_.Valid());
    HWND main = nullptr, box = nullptr;
    autom::WaitUntil(
        [&] {
            main = tooltest::MainWindow(app_.Pid());
            box = autom::FindTopWindow("#32770", {}, app_.Pid(), true);
            return main || box;
        },
        kStartLimit);
    if (box) {
        auto info = autom::ReadMessageBox(box);
        ADD_FAILURE() << "a box at start: " << (info ? info->title + " | " + info->text : "?");
        autom::AnswerMessageBox(box, IDOK);
    }
    EXPECT_TRUE(main) << "the tray tool's main window did not come";
    EXPECT_TRUE(app_.Running());
}

TEST_F(SetupTest, AddressBookOpensTheEmptyDatabase) {
    app_ = autom::Process::Start('"' + ProgramFolder() + "\\Linvora.exe\"", ProgramFolder());
    ASSERT_TRUE(app_.Valid());
    auto box = autom::WaitForMessageBox(app_.Pid(), kStartLimit);
    ASSERT_TRUE(box) << "no message box";
    EXPECT_EQ(box->text, addressbook::kNoRecords);
    ASSERT_TRUE(autom::AnswerMessageBox(box->hwnd, IDOK));
    EXPECT_TRUE(autom::WaitForTopWindow(addressbook::kRecordEditorClass, {}, app_.Pid(), kStartLimit));
}

TEST_F(SetupTest, SecondInstallKeepsEveryContact) {
    const Rows rows = {{"1", "张三"}, {"10", "Li Si"}, {"2", "王五"}};
    AddContacts(rows);
    ASSERT_EQ(SilentSetup(), DWORD{0});
    EXPECT_EQ(StoredContacts(), rows) << "in the order of their numbers, as stored";
    EXPECT_EQ(Marker(L"install"), kInstallText);
}

TEST_F(SetupTest, SilentUninstallRemovesTheSuiteAndKeepsTheContacts) {
    AddContacts({{"7", "赵六"}});
    platform::WriteSetting(platform::kSettingsApp, "Config", "Firstrun", "yes");
    ASSERT_TRUE(SilentUninstall());

    for (const std::string& file :
         {ProgramFolder() + "\\Zentri.exe", ProgramFolder() + "\\Linvora.exe", ProgramFolder() + "\\mail.wav",
          ProgramFolder() + "\\LockWS.lnk", ProgramFolder() + "\\sleep.lnk", ProgramFolder() + "\\uninst.exe",
          MenuFolder(), SystemFolder() + "\\Glimora.scr"})
        EXPECT_FALSE(FileExists(file)) << file;
    EXPECT_FALSE(Marker(L"install"));
    EXPECT_FALSE(Marker(L"Addinst"));
    EXPECT_EQ(platform::ReadSetting(platform::kSettingsApp, "Config", "Firstrun", ""), "yes")
        << "the user's own settings stay";

    EXPECT_EQ(StoredContacts(), (Rows{{"7", "赵六"}}));
}

TEST_F(SetupTest, UninstallDeletesTheContactsOnlyWhenTheUserSaysSo) {
    struct Case {
        const char* what;
        int answer;
        bool kept;
    } cases[] = {{"no", IDNO, true}, {"yes", IDYES, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RemoveInstallation();
        ASSERT_EQ(SilentSetup(), DWORD{0});
        AddContacts({{"3", "孙七"}});
        UninstallAnswering(c.answer);
        EXPECT_FALSE(FileExists(ProgramFolder() + "\\Zentri.exe"));
        EXPECT_EQ(FileExists(ContactsFile()), c.kept);
        EXPECT_EQ(FileExists(ProgramFolder()), c.kept) << "the program folder goes once it is empty";
    }
}

// A setup that cannot put every file down fails as a whole: an exit code that says so, and none of
// the markers, the uninstall entry, shortcuts, screensaver or files left behind.
class FailedSetupTest : public SetupTest {
protected:
    void SetUp() override {
        RemoveInstallation();
        DeleteFileW(autom::Widen(SystemFolder() + "\\Glimora.scr").c_str());
    }
    void TearDown() override {
        DeleteFileW(autom::Widen(MenuFolder()).c_str());
        SetupTest::TearDown();
    }
};

TEST_F(FailedSetupTest, AnyFailedFileStepFailsTheWholeInstall) {
    struct Case {
        const char* what;
        std::string folder;  // where the install is asked to go
        bool blockMenu;      // a file stands where the Start-menu folder goes
    } cases[] = {
        {"a folder name longer than any file system takes", "C:\\" + std::string(300, 'a'), false},
        {"the Start-menu folder cannot be made", ProgramFolder(), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RemoveInstallation();
        DeleteFileW(autom::Widen(MenuFolder()).c_str());
        if (c.blockMenu) {
            HANDLE f = CreateFileW(autom::Widen(MenuFolder()).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                   FILE_ATTRIBUTE_NORMAL, nullptr);
            ASSERT_NE(f, INVALID_HANDLE_VALUE);
            CloseHandle(f);
        }
        std::optional<DWORD> exit =
            ::Run('"' + autom::TestFolder() + "\\Velmo-setup.exe\" /S /D=" + c.folder);  // /D= is always last
        ASSERT_TRUE(exit) << "the setup did not end";
        EXPECT_NE(*exit, DWORD{0});
        EXPECT_FALSE(Marker(L"install"));
        EXPECT_FALSE(Marker(L"Addinst"));
        EXPECT_FALSE(HasUninstallEntry());
        for (const std::string& path : {c.folder, ProgramFolder(), MenuFolder() + "\\" + kMenuFolderName + ".lnk",
                                        MenuFolder() + "\\通讯录.lnk", SystemFolder() + "\\Glimora.scr"})
            EXPECT_FALSE(FileExists(path)) << path;
        EXPECT_EQ(FileExists(MenuFolder()), c.blockMenu) << "the Start-menu folder";
    }
}

}  // namespace

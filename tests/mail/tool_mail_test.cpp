// The mail checker inside the real tray tool: started with the tool, Exit, and the tool's end
// while a check waits.
#include <gtest/gtest.h>
#include <windows.h>
#include <psapi.h>

#include <algorithm>
#include <cwctype>

#include "tests/core/tool_fixture.h"
#include "tests/mail/mail_fixture.h"

namespace {

using namespace autom;

class ToolMail : public tooltest::ToolTest {
protected:
    void SetUp() override {
        ToolTest::SetUp();
        for (const char* key : kKeys) platform::DeleteSetting(platform::kSettingsApp, "Config", key);
    }
    void TearDown() override {
        ToolTest::TearDown();
        for (const char* key : kKeys) platform::DeleteSetting(platform::kSettingsApp, "Config", key);
    }
    // The installed tool's file name is Zentri: its mail settings live under that name.
    static void UseServer(const char* host, const char* timeOut) {
        platform::WriteSetting(platform::kSettingsApp, "Config", "Host", host);
        platform::WriteSetting(platform::kSettingsApp, "Config", "User", "anna");
        platform::WriteSetting(platform::kSettingsApp, "Config", "Passwd", "Anna-Pass1");
        platform::WriteSetting(platform::kSettingsApp, "Config", "TimeOut", timeOut);
        platform::WriteSetting(platform::kSettingsApp, "Config", "startup", "check");
    }
    static HWND Checker(DWORD pid) { return FindTopWindow("ZentriMailChecker", {}, pid); }

    static constexpr const char* kKeys[] = {"Host", "User", "Passwd", "TimeOut", "startup"};
};

TEST_F(ToolMail, StartsWithTheToolAndExitLeavesTheTool) {
    mailtest::FillMaildir(L"anna", 3);
    UseServer("127.0.0.1", "10");
    tool_ = StartTool();
    HWND popup = nullptr;
    ASSERT_TRUE(WaitUntil([&] { return (popup = FindTopWindow("ZentriMailChecker", {}, tool_.Pid(), true)); },
                          Ms(20000)));
    EXPECT_NE(FindChild(popup, "Static", "您的信箱中有 3 封新邮件"), nullptr);
    EXPECT_TRUE(WaitUntil([&] { return CountTrayIcons() == baseIcons_ + 2; }));

    PostMessageW(popup, WM_COMMAND, mail::kCmdCerrar, 0);
    EXPECT_TRUE(WaitUntil([&] { return CountTrayIcons() == baseIcons_ + 1; }, Ms(15000)));
    // The icon goes in the window's WM_DESTROY, a moment before the window itself.
    EXPECT_TRUE(WaitUntil([&] { return Checker(tool_.Pid()) == nullptr; }, Ms(15000)));
    EXPECT_TRUE(tool_.Running());
    EXPECT_NE(tooltest::MainWindow(tool_.Pid()), nullptr);
}

// The lower-case names of the libraries a process has loaded.
std::vector<std::wstring> LoadedLibraries(DWORD pid) {
    std::vector<std::wstring> names;
    HANDLE p = OpenProcess(PROCESS_QUERY_INFORMATION | PROCESS_VM_READ, FALSE, pid);
    if (!p) return names;
    HMODULE mods[1024];
    DWORD bytes = 0;
    if (EnumProcessModules(p, mods, sizeof mods, &bytes)) {
        for (DWORD i = 0; i < std::min<DWORD>(bytes / sizeof(HMODULE), 1024); ++i) {
            wchar_t name[MAX_PATH] = {};
            GetModuleBaseNameW(p, mods[i], name, MAX_PATH);
            std::wstring n = name;
            for (wchar_t& c : n) c = static_cast<wchar_t>(std::towlower(c));
            names.push_back(n);
        }
    }
    CloseHandle(p);
    return names;
}

bool Has(const std::vector<std::wstring>& names, const wchar_t* name) {
    return std::find(names.begin(), names.end(), name) != names.end();
}

TEST_F(ToolMail, MailLibrariesLoadOnlyWithTheFirstCheck) {
    tool_ = StartTool();  // no check at start
    auto atRest = LoadedLibraries(tool_.Pid());
    ASSERT_FALSE(atRest.empty());
    for (const wchar_t* lib : {L"ws2_32.dll", L"crypt32.dll", L"winmm.dll"}) EXPECT_FALSE(Has(atRest, lib)) << lib;
    EndTool(tool_);

    mailtest::FillMaildir(L"anna", 1);
    UseServer("127.0.0.1", "10");
    tool_ = StartTool();
    ASSERT_TRUE(WaitUntil([&] { return FindTopWindow("ZentriMailChecker", {}, tool_.Pid(), true) != nullptr; },
                          Ms(20000)));
    auto checked = LoadedLibraries(tool_.Pid());
    EXPECT_TRUE(Has(checked, L"ws2_32.dll"));
    EXPECT_TRUE(Has(checked, L"crypt32.dll"));
}

TEST_F(ToolMail, ToolEndsCleanlyWhileACheckWaits) {
    std::atomic<bool> connected{false};
    mailtest::ScriptServer server([&](mailtest::ScriptServer&, mailtest::Peer& p, int) {
        connected = true;
        p.ClosedWithin(20000);  // never greets
    });
    ASSERT_TRUE(server.Bound());
    UseServer(mailtest::ScriptServer::kAddress, "60");
    tool_ = StartTool();
    ASSERT_TRUE(WaitUntil([&] { return connected.load(); }, Ms(20000)));
    ASSERT_NE(Checker(tool_.Pid()), nullptr);
    PostMessageW(tooltest::MainWindow(tool_.Pid()), WM_CLOSE, 0, 0);
    EXPECT_EQ(tool_.Wait(Ms(15000)), DWORD{0});
    EXPECT_TRUE(WaitUntil([&] { return CountTrayIcons() == baseIcons_; }, Ms(15000)));
}

}  // namespace

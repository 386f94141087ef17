#pragma once
// Starts the real tray tool and ends it again, with its install markers in place.
#include <gtest/gtest.h>

#include <string>

#include "automation/automation.h"
#include "platform/Settings.h"

namespace tooltest {

inline void WriteMarker(const std::wstring& name, const std::wstring& text) {
    HKEY k;
    RegCreateKeyExW(HKEY_CURRENT_USER, platform::SettingsKeyPath(platform::kSettingsApp).c_str(), 0, nullptr, 0,
                    KEY_ALL_ACCESS, nullptr, &k, nullptr);
    RegSetValueExW(k, name.c_str(), 0, REG_SZ, reinterpret_cast<const BYTE*>(text.c_str()),
                   static_cast<DWORD>((text.size() + 1) * sizeof(wchar_t)));
    RegCloseKey(k);
}

inline void DeleteMarker(const std::wstring& name) {
    HKEY k;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, platform::SettingsKeyPath(platform::kSettingsApp).c_str(), 0, KEY_ALL_ACCESS,
                      &k) == 0) {
        RegDeleteValueW(k, name.c_str());
        RegCloseKey(k);
    }
}

inline std::string ToolPath() { return autom::TestFolder() + "\\Zentri.exe"; }

// The running tool's main window (hidden at start).
inline HWND MainWindow(DWORD pid) { return autom::FindTopWindow("ZentriFormMain", {}, pid); }

class ToolTest : public ::testing::Test {
protected:
    void SetUp() override {
        WriteMarker(L"install", L"Zentri has been installed successfully");
        platform::WriteSetting(platform::kSettingsApp, "Config", "Firstrun", "yes");
        baseIcons_ = autom::CountTrayIcons();
    }
    void TearDown() override {
        EndTool(tool_);
        EndTool(second_);
    }

    // Starts the tool and waits until its main window exists.
    autom::Process StartTool(bool waitForWindow = true, const std::string& path = ToolPath()) {
        autom::Process p = autom::Process::Start('"' + path + '"');
        EXPECT_TRUE(p.Valid());
        if (waitForWindow) {
            EXPECT_TRUE(autom::WaitUntil([&] { return MainWindow(p.Pid()) != nullptr; }, autom::Ms(15000)));
        }
        return p;
    }

    // Ends the tool as the task manager would (no question), else kills it.
    static void EndTool(autom::Process& p) {
        if (!p.Valid() || !p.Running()) return;
        if (HWND w = MainWindow(p.Pid())) PostMessageW(w, WM_CLOSE, 0, 0);
        if (!p.Wait(autom::Ms(15000))) p.Kill();
    }

    autom::Process tool_, second_;
    int baseIcons_ = 0;
};

}  // namespace tooltest

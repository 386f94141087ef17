/*
 * Gives each hotkey unit test its own hidden popup main window, which records every message it
 * sees, and swaps fake world and system objects into the hotkey code. SetUp wipes the table and
 * flags, creates the window, makes it the hotkey owner and installs the fakes; TearDown undoes all
 * of this. A test writes its table through Load before calling the registration functions, since
 * Load reads the on-flags from what was just written.
 */
#pragma once
// A main window of the test's own, with the fakes installed and a clean hotkey table.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "hotkeys/HotkeyState.h"
#include "hotkeys/HotkeyTable.h"
#include "platform/Settings.h"
#include "tests/hotkeys/fakes.h"

namespace hktest {

using Keys = std::vector<std::pair<std::string, std::string>>;

inline void WriteTable(const Keys& keys) {
    for (const auto& [k, v] : keys) platform::WriteSetting(platform::kSettingsApp, hotkeys::kTableSection, k, v);
}

// What the window's own procedure saw, and what it answers.
struct Seen {
    std::vector<UINT> messages;
};

// Messages sent before the Seen pointer is attached, those during creation included, go straight
// to DefWindowProc. After that each message is recorded, and WM_USER+5 is answered with 1234.
inline LRESULT CALLBACK RecordingProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    if (auto* seen = reinterpret_cast<Seen*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA))) {
        seen->messages.push_back(msg);
        if (msg == WM_USER + 5) return 1234;
    }
    return DefWindowProcW(hwnd, msg, wp, lp);
}

class UnitTest : public ::testing::Test {
protected:
    void SetUp() override {
        Clean();
        WNDCLASSW wc{};
        wc.lpfnWndProc = RecordingProc;
        wc.hInstance = GetModuleHandleW(nullptr);
        wc.lpszClassName = L"HkUnitMain";
        RegisterClassW(&wc);
        window_ = CreateWindowExW(0, L"HkUnitMain", L"", WS_POPUP, 0, 0, 448, 387, nullptr, nullptr,
                                  GetModuleHandleW(nullptr), nullptr);
        ASSERT_NE(window_, nullptr);
        SetWindowLongPtrW(window_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(&seen_));
        hotkeys::Host.owner = window_;
        oldWorld_ = platform::SetWorld(&world_);
        oldSystem_ = hotkeys::SetSystem(&system_);
    }
    // Any window procedure the hotkey code put in place is removed before the window is destroyed,
    // so destruction runs through the test's own procedure.
    void TearDown() override {
        if (hotkeys::PrevWndProc) {
            SetWindowLongPtrW(window_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(hotkeys::PrevWndProc));
            hotkeys::PrevWndProc = nullptr;
        }
        DestroyWindow(window_);
        hotkeys::Host = {};
        platform::SetWorld(oldWorld_);
        hotkeys::SetSystem(oldSystem_);
        Clean();
    }

    // The flag arrays and HkDisabled are globals that outlive each test, so they are cleared along
    // with the stored table.
    static void Clean() {
        platform::DeleteSettingSection(platform::kSettingsApp, hotkeys::kTableSection);
        platform::DeleteSetting(platform::kSettingsApp, hotkeys::kConfigSection, hotkeys::kNoAlertKey);
        hotkeys::HkEnabled.fill(false);
        hotkeys::PowIeEnabled.fill(false);
        hotkeys::HkDisabled = false;
    }

    // Writes the table and reads the on-flags from it, as the tool does at start.
    static void Load(const Keys& keys) {
        WriteTable(keys);
        hotkeys::LoadEnableFlags();
    }

    FakeWorld world_;
    FakeSystem system_;
    Seen seen_;
    HWND window_ = nullptr;

private:
    platform::Outside* oldWorld_ = nullptr;
    hotkeys::HkSystem* oldSystem_ = nullptr;
};

}  // namespace hktest

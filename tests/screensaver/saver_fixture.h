#pragma once
// Starts the real Glimora.scr with the settings a test stores, and finds its windows.
#include <gtest/gtest.h>

#include <windows.h>

#include <optional>
#include <string>

#include "automation/automation.h"
#include "platform/Settings.h"
#include "screensaver/SaverRules.h"

namespace savertest {

using autom::Ms;

// The first start in a new prefix loads the fonts, which takes a while under Wine.
constexpr Ms kStartLimit{30000};

// The four settings as text; nullopt leaves a key out.
struct Stored {
    std::optional<std::string> file, quality, loop, speed;
};

inline void Store(const Stored& s) {
    platform::DeleteSettingSection(platform::kSettingsApp, saver::kSection);
    auto put = [](std::string_view key, const std::optional<std::string>& value) {
        if (value) platform::WriteSetting(platform::kSettingsApp, saver::kSection, key, *value);
    };
    put(saver::kFileKey, s.file);
    put(saver::kQualityKey, s.quality);
    put(saver::kLoopKey, s.loop);
    put(saver::kSpeedKey, s.speed);
}

// A stored key, or "<missing>".
inline std::string StoredValue(std::string_view key) {
    return platform::ReadSetting(platform::kSettingsApp, saver::kSection, key, "<missing>");
}

// A reference movie by its folder's name, as a path the program can open.
inline std::string ReferenceMovie(const std::string& relative) {
    std::string path = std::string(ZENTRI_SWF_DIR) + "/" + relative;
    std::string win = "Z:" + path;
    for (char& c : win)
        if (c == '/') c = '\\';
    return win;
}

inline bool FileExists(const std::string& path) {
    return GetFileAttributesW(autom::Widen(path).c_str()) != INVALID_FILE_ATTRIBUTES;
}

class SaverTest : public ::testing::Test {
protected:
    void SetUp() override { platform::DeleteSettingSection(platform::kSettingsApp, saver::kSection); }
    void TearDown() override {
        End();
        platform::DeleteSettingSection(platform::kSettingsApp, saver::kSection);
    }

    static std::string Exe() { return autom::TestFolder() + "\\Glimora.scr"; }

    void Launch(const std::string& arguments) {
        app_ = autom::Process::Start('"' + Exe() + '"' + (arguments.empty() ? "" : " " + arguments));
        ASSERT_TRUE(app_.Valid());
    }

    // The visible top-level window of this class, or null when another showed or none in time.
    HWND WaitWindow(const wchar_t* cls) {
        HWND found = nullptr;
        autom::WaitUntil(
            [&] {
                found = autom::FindTopWindow(autom::Narrow(cls), {}, app_.Pid(), true);
                return found || !app_.Running();
            },
            kStartLimit);
        return found;
    }

    // Whether the program ended within the limit.
    bool Ended(Ms limit) { return app_.Wait(limit).has_value(); }

    void End() {
        if (!app_.Valid()) return;
        if (app_.Running()) {
            for (HWND w : autom::FindTopWindows({}, {}, app_.Pid())) PostMessageW(w, WM_CLOSE, 0, 0);
            if (!app_.Wait(Ms(10000))) app_.Kill();
        }
        app_ = autom::Process();
    }

    autom::Process app_;
};

}  // namespace savertest

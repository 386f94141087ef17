// The odometer's label and unit dialog, the splash and about window: real windows, driven by
// posted messages; message boxes, links and program starts answered by a stand-in.
#include <gtest/gtest.h>

#include <windows.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "automation/automation.h"
#include "automation/label_fit.h"
#include "automation/quiet_world.h"
#include "automation/refused_settings.h"
#include "core/MainWindow.h"
#include "core/MainOdometer.h"
#include "core/UnitDialog.h"
#include "platform/ModalWindow.h"
#include "core/SplashWindow.h"
#include "platform/World.h"
#include "platform/Registry.h"
#include "platform/Settings.h"
#include "platform/WindowClass.h"
#include "res/core_ids.h"
#include "skin/VendorLinks.h"

namespace {

using namespace autom;

// Answers message boxes as told and records what the program asked of the outside.
class FakeWorld : public autom::QuietWorld {
public:
    struct Shown {
        std::string text;
        std::optional<std::string> title;
        unsigned style;
    };
    // Records the request, runs the test's hook, then returns the preset answer without showing
    // anything, so a modal caller goes on at once. The hook runs after the lock is released, so it
    // may lock mutex or read shown itself without deadlocking on the non-recursive std::mutex.
    // messages is raised last, so a thread that sees it grow finds the record already in shown.
    int ShowMessage(HWND, const std::string& text, const std::optional<std::string>& title, unsigned style) override {
        {
            std::lock_guard lock(mutex);
            shown.push_back({text, title, style});
        }
        if (whileShown) whileShown();
        ++messages;
        return answer;
    }
    // Records only the file and returns 42 without opening anything; opens counts the calls so a
    // driver thread can wait for them.
    intptr_t ShellOpen(HWND, const std::string&, const std::string& file, const std::string&, const std::string&,
                       int) override {
        std::lock_guard lock(mutex);
        opened.push_back(file);
        ++opens;
        return 42;
    }
    // Keeps the whole command line and reports success, so no process is started.
    bool StartProcess(const std::string& commandLine, int) override {
        std::lock_guard lock(mutex);
        started.push_back(commandLine);
        return true;
    }

    // Guards shown, opened and started, which are written on the thread that runs the windows and
    // read by the test or driver thread.
    std::mutex mutex;
    std::vector<Shown> shown;
    std::vector<std::string> opened, started;
    // Atomic so driver threads can poll them without taking mutex.
    std::atomic<int> messages{0}, opens{0};
    // What every ShowMessage returns; tests set it before the question is asked.
    int answer = platform::kAnswerOk;
    // Called inside ShowMessage, on the asking thread, while the question is pending.
    std::function<void()> whileShown;
};

// Runs `modal` here and `drive` on a second thread once a visible window of class `cls` of this
// process exists. Whatever `drive` leaves open is closed, so `modal` always returns.
void WithWindow(const std::string& cls, const std::function<void()>& modal, const std::function<void(HWND)>& drive) {
    // The thread captures cls and drive by reference, and join below returns only after the thread
    // ends, so both outlive it. It waits up to 10 s for the window; if none appears, drive is not
    // run.
    std::thread driver([&] {
        HWND w = WaitForTopWindow(cls, {}, GetCurrentProcessId(), Ms(10000));
        if (w) drive(w);
        // The IsWindow check skips the post when the window is already destroyed.
        if (w && IsWindow(w)) PostMessageW(w, WM_CLOSE, 0, 0);
    });
    // modal runs on this thread, so its windows and message loop belong here; the driver only
    // posts or sends to them.
    modal();
    driver.join();
}

// Builds the WM_COMMAND a button sends its parent when clicked, with the control's handle in
// lParam. It is posted, not sent, so the driver thread does not wait while the handler shows a box
// or closes the window.
void PostClick(HWND window, int id) {
    PostMessageW(window, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(window, id)));
}

// A left click as the window gets it, at a client point.
void ClickClient(HWND window, int x, int y) {
    // The move comes first so the window sees the pointer at the point before the press; all three
    // go to the same queue and arrive in this order.
    PostMessageW(window, WM_MOUSEMOVE, 0, MAKELPARAM(x, y));
    PostMessageW(window, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, y));
    PostMessageW(window, WM_LBUTTONUP, 0, MAKELPARAM(x, y));
}

// A click on the middle of a child control.
void ClickChild(HWND window, int id) {
    // The click goes to the child itself, in its own client coordinates: an 80 x 20 child is
    // clicked at (40, 10).
    HWND child = GetDlgItem(window, id);
    RECT r;
    GetClientRect(child, &r);
    ClickClient(child, r.right / 2, r.bottom / 2);
}

std::string ItemText(HWND window, int id) { return WindowText(GetDlgItem(window, id)); }

LRESULT CALLBACK PlainProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) { return DefWindowProcW(hwnd, msg, wp, lp); }

// A stand-in main window with the odometer's label and timer, and a fresh odometer.
class OdoWindows : public ::testing::Test {
protected:
    void SetUp() override {
        ClearStore();
        previous_ = platform::SetWorld(&world_);
        platform::RegisterWindowClass("OdoTestMain", PlainProc, {.icon = LoadIconW(nullptr, IDI_APPLICATION)});
        main_ = CreateWindowExW(WS_EX_TOOLWINDOW, L"OdoTestMain", L"", WS_POPUP, 0, 0, 100, 100, nullptr, nullptr,
                                GetModuleHandleW(nullptr), nullptr);
        core::MainHwnd = main_;
        core::CreateOdoLabel(main_);
    }
    void TearDown() override {
        // Windows a failed test left open on this thread are destroyed before the main window that
        // may own them.
        for (const char* cls : {core::kFrmUnitsClass, core::kStartupClass})
            if (HWND w = platform::FindThreadWindow(cls)) DestroyWindow(w);
        DestroyWindow(main_);
        core::MainHwnd = nullptr;
        // Puts back whatever world was installed before SetUp, so later tests do not see this
        // fixture's fake.
        platform::SetWorld(previous_);
        ClearStore();
    }
    static void ClearStore() {
        platform::DeleteSetting(platform::kSettingsApp, "Config", core::kCurrentUnitKey);
        platform::DeleteSetting(platform::kSettingsApp, "Config", core::kCurrentDistanceKey);
    }
    // Starts the odometer on what the store holds.
    void Start(const char* unit, const char* distance) {
        // InitMouse reads both keys; the unit key is deleted right after, so a later ReadSetting
        // with a default of "none" shows whether the dialog wrote the unit. The distance key stays
        // as written.
        platform::WriteSetting(platform::kSettingsApp, "Config", core::kCurrentUnitKey, unit);
        platform::WriteSetting(platform::kSettingsApp, "Config", core::kCurrentDistanceKey, distance);
        core::InitMouse(main_);
        platform::DeleteSetting(platform::kSettingsApp, "Config", core::kCurrentUnitKey);
    }
    std::string Label1() const { return ItemText(main_, IDC_ODO_READING); }
    // KillTimer returns nonzero only if the timer existed, and it also stops it, so after a true
    // answer the odometer no longer ticks.
    bool TimerWasRunning() const { return KillTimer(main_, core::kTmrSysId) != FALSE; }

    FakeWorld world_;
    platform::Outside* previous_ = nullptr;
    HWND main_ = nullptr;
};

TEST_F(OdoWindows, TickShowsTheStoredDistanceInTheStoredUnit) {
    Start("5", "945");
    EXPECT_EQ(Label1(), "Label1");  // the design text until the first tick
    EXPECT_TRUE(WaitUntil([&] { return Label1() == "0001.0000公里"; }, Ms(3000))) << Label1();
}

TEST_F(OdoWindows, FirstStartWithNoSettingsShowsZeroCentimetres) {
    core::InitMouse(main_);  // the store holds neither key
    EXPECT_TRUE(WaitUntil([&] { return Label1() == "000000.00厘米"; }, Ms(3000))) << Label1();
}

TEST_F(OdoWindows, UnitDialogOkChangesOnlyTheUnit) {
    Start("1", "945");
    // Kept to show that changing the unit leaves Odo.Distance as it was.
    double before = core::Odo.Distance;
    std::vector<int> checkedAtLoad;
    WithWindow(
        core::kFrmUnitsClass, [] { core::FrmUnits_ShowModal(core::MainHwnd); },
        [&](HWND dialog) {
            // The six options have consecutive ids from IDC_UNITS_FIRST_UNIT; with unit 1 started,
            // only index 1 should be checked when the dialog opens.
            for (int i = 0; i < 6; ++i)
                if (SendMessageW(GetDlgItem(dialog, IDC_UNITS_FIRST_UNIT + i), BM_GETCHECK, 0, 0) == BST_CHECKED)
                    checkedAtLoad.push_back(i);
            // BM_CLICK is sent, so it returns once the option holds the check; OK is then posted
            // and handled after it.
            SendMessageW(GetDlgItem(dialog, IDC_UNITS_FIRST_UNIT + 3), BM_CLICK, 0, 0);
            PostClick(dialog, IDC_UNITS_OK);
            // Waiting here keeps WithWindow from posting WM_CLOSE before the OK click has been
            // handled.
            WaitUntil([&] { return !IsWindow(dialog); }, Ms(5000));
        });
    EXPECT_EQ(checkedAtLoad, std::vector<int>{1});
    EXPECT_EQ(core::Odo.UnitIndex, 3);
    EXPECT_EQ(core::Odo.UnitName, "米");
    // Start deleted the unit key, so "3" can only have come from the dialog.
    EXPECT_EQ(platform::ReadSetting(platform::kSettingsApp, "Config", core::kCurrentUnitKey), "3");
    EXPECT_EQ(core::Odo.Distance, before);
    EXPECT_TRUE(WaitUntil([&] { return Label1() == "001000.00米"; }, Ms(3000))) << Label1();
    // A successful save raises no message box.
    EXPECT_EQ(world_.messages, 0);
}

// A unit the store refuses is told over the dialog, which stays for another try; the unit applies now.
TEST_F(OdoWindows, UnitDialogOkRefusedIsToldAndTheDialogStays) {
    Start("1", "945");
    bool stayed = false;
    WithWindow(
        core::kFrmUnitsClass, [] { core::FrmUnits_ShowModal(core::MainHwnd); },
        [&](HWND dialog) {
            // While refused is in scope the store turns down writes for the app; it ends when
            // drive returns, before the read below. If it cannot be made, drive returns at once
            // and the count check below fails.
            RefusedSettings refused(std::string(platform::kSettingsApp));
            if (!refused.made()) return;
            SendMessageW(GetDlgItem(dialog, IDC_UNITS_FIRST_UNIT + 3), BM_CLICK, 0, 0);
            PostClick(dialog, IDC_UNITS_OK);
            // stayed is read right after the message appears, while the dialog should still be up
            // for another try.
            WaitUntil([&] { return world_.messages > 0; }, Ms(5000));
            stayed = IsWindow(dialog) != FALSE;
        });
    ASSERT_EQ(world_.messages, 1);
    {
        // The driver thread has been joined; the lock matches every other access to shown.
        std::lock_guard lock(world_.mutex);
        EXPECT_EQ(world_.shown[0].text, platform::kNotSavedText);
    }
    EXPECT_TRUE(stayed);
    // The unit is in use although the store kept nothing, as the "none" read below shows.
    EXPECT_EQ(core::Odo.UnitIndex, 3);
    EXPECT_EQ(platform::ReadSetting(platform::kSettingsApp, "Config", core::kCurrentUnitKey, "none"), "none");
}

// The unit dialog and the about window show every label and option whole with their own fonts.
TEST_F(OdoWindows, UnitDialogAndAboutShowEveryLabelWhole) {
    Start("1", "945");
    struct Case {
        const char* cls;
        const char* shot;
        std::function<void()> show;
    } cases[] = {
        {core::kFrmUnitsClass, "unit-dialog.bmp", [] { core::FrmUnits_ShowModal(core::MainHwnd); }},
        {core::kStartupClass, "about.bmp", [] { core::Startup_ShowAbout(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shot);
        // Starts non-empty so a window that never appears fails the check below instead of passing
        // with an empty list.
        std::vector<std::string> cut = {"never shown"};
        WithWindow(c.cls, c.show, [&](HWND w) {
            // RDW_UPDATENOW paints the window and all its children before the labels are measured
            // and the screenshot is taken.
            RedrawWindow(w, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
            // The test expects CutLabels, measuring each control with its own font through
            // OwnFontOf, to name no label.
            cut = autom::CutLabels(w, autom::OwnFontOf);
            SaveScreenshot(w, ArtifactPath(c.shot));
        });
        EXPECT_EQ(cut, std::vector<std::string>{});
    }
}

TEST_F(OdoWindows, CancelAndCloseImageKeepTheOldUnit) {
    struct Case {
        const char* what;
        std::function<void(HWND)> close;
    } cases[] = {
        {"cancel", [](HWND d) { PostClick(d, IDC_UNITS_CANCEL); }},
        // The close image: 465 twips from the right edge, 120 from the top, 255 x 240.
        {"close image",
         [](HWND d) {
             RECT r;
             GetClientRect(d, &r);
             // At 15 twips a pixel, 465 / 15 is 31 by integer division, so the click lands 31 - 8
             // = 23 pixels left of the right edge and 120 / 15 + 8 = 16 down, inside the image's
             // 17 x 16 pixels (255 / 15 by 240 / 15).
             ClickClient(d, r.right - 465 / 15 + 8, 120 / 15 + 8);
         }},
    };
    Start("1", "945");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        bool closed = false;
        WithWindow(
            core::kFrmUnitsClass, [] { core::FrmUnits_ShowModal(core::MainHwnd); },
            [&](HWND dialog) {
                // Option 4 is picked but never confirmed, so each way of closing must drop it.
                SendMessageW(GetDlgItem(dialog, IDC_UNITS_FIRST_UNIT + 4), BM_CLICK, 0, 0);
                c.close(dialog);
                closed = WaitUntil([&] { return !IsWindow(dialog); }, Ms(5000));
            });
        EXPECT_TRUE(closed);
        // 567 is the value the test expects with unit 1, kept after both closes.
        EXPECT_EQ(core::Odo.UnitIndex, 1);
        EXPECT_EQ(core::Odo.TwipsPerUnit, 567);
        EXPECT_EQ(platform::ReadSetting(platform::kSettingsApp, "Config", core::kCurrentUnitKey, "none"), "none");
    }
    // Checked once after both cases: unit 1 with 945 stored reads 100000.00厘米.
    EXPECT_TRUE(WaitUntil([&] { return Label1() == "100000.00厘米"; }, Ms(3000))) << Label1();
}

// Keys alone: the keys start on the unit in use, an arrow changes it, Enter is 确定 and Esc 取消.
TEST_F(OdoWindows, UnitDialogTakesTheKeyboard) {
    struct Case {
        const char* name;
        WORD key;
        bool saves;
    };
    const Case cases[] = {{"Enter", VK_RETURN, true}, {"Esc", VK_ESCAPE, false}};
    Start("1", "945");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Read on each pass; after the Enter case it is the unit Enter saved, so the Esc case
        // starts from there.
        const int before = core::Odo.UnitIndex;
        int chosen = -1;
        bool startedOnUnit = false, closed = false;
        WithWindow(
            core::kFrmUnitsClass, [] { core::FrmUnits_ShowModal(core::MainHwnd); },
            [&](HWND dialog) {
                // Focus is read through the dialog's thread with GetGUIThreadInfo, since GetFocus
                // on the driver thread only reports that thread's own focus.
                auto focus = [&] {
                    GUITHREADINFO gui{};
                    gui.cbSize = sizeof gui;
                    GetGUIThreadInfo(GetWindowThreadProcessId(dialog, nullptr), &gui);
                    return gui.hwndFocus;
                };
                // Waits, with WaitUntil's default timeout, for focus on the option of the unit in
                // use.
                startedOnUnit = WaitUntil([&] { return focus() == GetDlgItem(dialog, IDC_UNITS_FIRST_UNIT + before); });
                PressKeys({}, VK_DOWN);
                WaitUntil([&] {
                    // chosen is left at the last checked index found; the wait ends once it
                    // differs from before.
                    for (int i = 0; i < 6; ++i)
                        if (SendMessageW(GetDlgItem(dialog, IDC_UNITS_FIRST_UNIT + i), BM_GETCHECK, 0, 0) == BST_CHECKED)
                            chosen = i;
                    return chosen != before;
                });
                PressKeys({}, c.key);
                closed = WaitUntil([&] { return !IsWindow(dialog); }, Ms(5000));
            });
        EXPECT_TRUE(startedOnUnit);
        EXPECT_NE(chosen, before);
        EXPECT_TRUE(closed);
        // Enter must keep the new unit and Esc the old one.
        EXPECT_EQ(core::Odo.UnitIndex, c.saves ? chosen : before);
    }
}

TEST_F(OdoWindows, ResetAnsweredOkShowsZeroAtOnceAndCloses) {
    Start("3", "945");
    std::optional<bool> timerDuringQuestion;
    // Runs while the question is pending and records whether the odometer's timer existed then;
    // the check would also stop it, but the test expects it already stopped.
    world_.whileShown = [&] { timerDuringQuestion = TimerWasRunning(); };
    world_.answer = platform::kAnswerOk;
    WithWindow(
        core::kFrmUnitsClass, [] { core::FrmUnits_ShowModal(core::MainHwnd); },
        [&](HWND dialog) {
            // An unconfirmed choice of unit goes with the dialog.
            SendMessageW(GetDlgItem(dialog, IDC_UNITS_FIRST_UNIT + 0), BM_CLICK, 0, 0);
            PostClick(dialog, IDC_UNITS_RESET);
            WaitUntil([&] { return !IsWindow(dialog); }, Ms(5000));
        });
    // Read right after the dialog closes, before the restarted timer can tick, so the zero comes
    // from the reset itself.
    EXPECT_EQ(Label1(), "000000.00米");  // at once, before any tick
    EXPECT_EQ(core::Odo.Distance, 0);
    // Still 3: the click on option 0 was never confirmed.
    EXPECT_EQ(core::Odo.UnitIndex, 3);
    ASSERT_EQ(world_.shown.size(), 1u);
    EXPECT_EQ(world_.shown[0].text, "真的想清零鼠标计程器?  \r您目前所有的记录将丢失.");
    EXPECT_EQ(world_.shown[0].style, 49u);
    EXPECT_EQ(world_.shown[0].title, std::optional<std::string>("计程器清零"));
    // The timer is stopped while the question is asked and running again after it.
    EXPECT_EQ(timerDuringQuestion, std::optional<bool>(false));
    // This read also stops the timer, which the test no longer needs.
    EXPECT_TRUE(TimerWasRunning());
    // The zero reaches the store only when the tool closes.
    EXPECT_EQ(platform::ReadSetting(platform::kSettingsApp, "Config", core::kCurrentDistanceKey), "945");
}

TEST_F(OdoWindows, ResetAnsweredCancelKeepsDistanceAndDialog) {
    Start("3", "945");
    double before = core::Odo.Distance;
    // Every question now gets kAnswerCancel, so the reset is declined.
    world_.answer = platform::kAnswerCancel;
    bool stayed = false;
    WithWindow(
        core::kFrmUnitsClass, [] { core::FrmUnits_ShowModal(core::MainHwnd); },
        [&](HWND dialog) {
            PostClick(dialog, IDC_UNITS_RESET);
            WaitUntil([&] { return world_.messages == 1; }, Ms(5000));
            // stayed is true when the dialog is still up 500 ms after the question was answered.
            stayed = !WaitUntil([&] { return !IsWindow(dialog); }, Ms(500));
            // Cancel closes the dialog, so the modal call returns without WithWindow's WM_CLOSE.
            PostClick(dialog, IDC_UNITS_CANCEL);
            WaitUntil([&] { return !IsWindow(dialog); }, Ms(5000));
        });
    EXPECT_EQ(world_.messages, 1);
    EXPECT_TRUE(stayed);
    EXPECT_EQ(core::Odo.Distance, before);
    // The timer runs again after a declined reset too.
    EXPECT_TRUE(TimerWasRunning());
}

// What the about window shows, read from another thread while it waits.
struct AboutView {
    // Filled by ReadAbout on the driver thread and checked later on the test thread.
    std::string version, product, sysInfo, home, mailbox;
    bool linksShown = false;
    bool stayed = false;
};

AboutView ReadAbout(HWND w) {
    AboutView v;
    v.version = ItemText(w, IDC_STARTUP_VERSION);
    v.product = ItemText(w, IDC_STARTUP_PRODUCT);
    v.sysInfo = ItemText(w, IDC_STARTUP_SYSINFO);
    v.home = ItemText(w, IDC_STARTUP_HOMEPAGE);
    v.mailbox = ItemText(w, IDC_STARTUP_MAILBOX);
    v.linksShown = true;
    // linksShown ends true only if all four controls are visible; one hidden control makes the &&
    // false for good.
    for (int id : {IDC_STARTUP_VERSION, IDC_STARTUP_HOMEPAGE, IDC_STARTUP_SYSINFO, IDC_STARTUP_MAILBOX})
        v.linksShown = v.linksShown && IsWindowVisible(GetDlgItem(w, id));
    return v;
}

void ExpectAbout(const AboutView& v) {
    EXPECT_EQ(v.version, "Velmo快捷小工具  版本:0.71");
    EXPECT_EQ(v.product, "作者： Tavrik");
    EXPECT_EQ(v.sysInfo, "系统信息");
    EXPECT_EQ(v.home, skin::kHomePage);
    EXPECT_EQ(v.mailbox, skin::kFeedbackMailbox);
    EXPECT_TRUE(v.linksShown);
}

TEST_F(OdoWindows, AboutTakesOverTheSplashAndStaysUntilClicked) {
    // The splash is up first; the about window of the same class then opens, and after it closes
    // no kStartupClass window may remain on this thread.
    core::Startup_ShowSplash();
    AboutView first, second;
    WithWindow(
        core::kStartupClass, [] { core::Startup_ShowAbout(); },
        [&](HWND w) {
            first = ReadAbout(w);
            // Past the splash's 8 s: the about window does not close by itself.
            first.stayed = !WaitUntil([&] { return !IsWindow(w); }, Ms(9000));
            // Each link click reaches the fake's ShellOpen; waiting for two opens keeps the close
            // click below from arriving first.
            ClickChild(w, IDC_STARTUP_HOMEPAGE);
            ClickChild(w, IDC_STARTUP_MAILBOX);
            WaitUntil([&] { return world_.opens == 2; }, Ms(3000));
            // A click on the picture at client point (200, 60) closes the window.
            ClickClient(w, 200, 60);  // the picture
            WaitUntil([&] { return !IsWindow(w); }, Ms(5000));
        });
    ExpectAbout(first);
    EXPECT_TRUE(first.stayed);
    // The order shows the home page was opened before the mailbox.
    EXPECT_EQ(world_.opened, (std::vector<std::string>{skin::HomeTarget(), skin::FeedbackTarget()}));
    EXPECT_EQ(platform::FindThreadWindow(core::kStartupClass), nullptr);

    // Loaded afresh, the same content.
    WithWindow(
        core::kStartupClass, [] { core::Startup_ShowAbout(); },
        [&](HWND w) {
            second = ReadAbout(w);
            ClickClient(w, 200, 60);
            // Here stayed must be false: the click on the picture closes the window within 5 s.
            second.stayed = !WaitUntil([&] { return !IsWindow(w); }, Ms(5000));
        });
    ExpectAbout(second);
    EXPECT_FALSE(second.stayed);
}

// Takes a registry key away for the test and puts it back as it was, values and all.
class KeyAside {
public:
    // A key that cannot be opened counts as absent: existed_ stays false and the destructor only
    // removes what the test made.
    KeyAside(HKEY root, const std::wstring& path) : root_(root), path_(path) {
        HKEY k;
        if (RegOpenKeyExW(root_, path_.c_str(), 0, KEY_READ, &k) != ERROR_SUCCESS) return;
        existed_ = true;
        // nameLen and size are reset on each pass because RegEnumValueW overwrites them with the
        // lengths it returned. The loop ends at the first call that does not succeed, which at the
        // end of the list is ERROR_NO_MORE_ITEMS.
        for (DWORD i = 0;; ++i) {
            wchar_t name[256];
            DWORD nameLen = 256, type = 0, size = 4096;
            std::vector<BYTE> data(size);
            if (RegEnumValueW(k, i, name, &nameLen, nullptr, &type, data.data(), &size) != ERROR_SUCCESS) break;
            // Trims the 4096-byte buffer to the bytes the value held.
            data.resize(size);
            values_.push_back({name, type, data});
        }
        RegCloseKey(k);
        // The whole tree goes, subkeys included; only the key's own values were copied.
        platform::DeleteKeyTree(root_, path_);
    }
    ~KeyAside() {
        // Clears whatever the test wrote before the saved values go back.
        platform::DeleteKeyTree(root_, path_);
        if (!existed_) return;
        HKEY k;
        // The key is recreated with its saved values only if it existed before; otherwise it stays
        // absent.
        if (RegCreateKeyExW(root_, path_.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &k, nullptr) != 0) return;
        for (const Value& v : values_)
            RegSetValueExW(k, v.name.c_str(), 0, v.type, v.data.data(), static_cast<DWORD>(v.data.size()));
        RegCloseKey(k);
    }

private:
    struct Value {
        std::wstring name;
        DWORD type;
        std::vector<BYTE> data;
    };
    HKEY root_;
    std::wstring path_;
    bool existed_ = false;
    std::vector<Value> values_;
};

// The byte count includes the terminating null: "C:\\nowhere" is 10 characters, so 22 bytes.
void SetText(HKEY root, const std::wstring& path, const std::wstring& name, const std::wstring& text) {
    HKEY k;
    RegCreateKeyExW(root, path.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &k, nullptr);
    RegSetValueExW(k, name.c_str(), 0, REG_SZ, reinterpret_cast<const BYTE*>(text.c_str()),
                   static_cast<DWORD>((text.size() + 1) * sizeof(wchar_t)));
    RegCloseKey(k);
}

const std::wstring kMsInfo = L"SOFTWARE\\Microsoft\\Shared Tools\\MSINFO";
const std::wstring kLocation = L"SOFTWARE\\Microsoft\\Shared Tools Location";

TEST_F(OdoWindows, SysInfoWithoutTheKeysSaysSoAndTheWindowStays) {
    // Both keys are taken away for the test and put back by the destructors, in reverse order.
    KeyAside msinfo(HKEY_LOCAL_MACHINE, kMsInfo), location(HKEY_LOCAL_MACHINE, kLocation);
    bool stayed = false;
    WithWindow(
        core::kStartupClass, [] { core::Startup_ShowAbout(); },
        [&](HWND w) {
            // The fake answers the message at once, so the window can be checked right after the
            // message appears.
            ClickChild(w, IDC_STARTUP_SYSINFO);
            WaitUntil([&] { return world_.messages == 1; }, Ms(3000));
            stayed = IsWindow(w) != FALSE;
            ClickClient(w, 200, 60);
            WaitUntil([&] { return !IsWindow(w); }, Ms(5000));
        });
    ASSERT_EQ(world_.shown.size(), 1u);
    EXPECT_EQ(world_.shown[0].text, "现在无法调用系统信息数据！");
    // Style 0 and no title are expected exactly as the program passes them.
    EXPECT_EQ(world_.shown[0].style, 0u);
    EXPECT_EQ(world_.shown[0].title, std::nullopt);  // the program's title
    EXPECT_TRUE(world_.started.empty());
    EXPECT_TRUE(stayed);
}

// The system directory is read at run time so the folder case points at a real folder: it expects
// that folder joined with \MSINFO32.EXE and quoted.
TEST_F(OdoWindows, SysInfoStartsWhatTheKeysName) {
    wchar_t sys[MAX_PATH];
    GetSystemDirectoryW(sys, MAX_PATH);
    std::wstring system32 = sys;
    std::string system32Text = Narrow(system32);
    struct Case {
        const char* what;
        std::wstring path;      // MSINFO\PATH, empty: none
        std::wstring location;  // Shared Tools Location\MSINFO, empty: none
        std::string started;    // empty: the message instead
    } cases[] = {
        {"recorded program", L"C:\\Program Files\\MSInfo\\msinfo32.exe", L"",
         "\"C:\\Program Files\\MSInfo\\msinfo32.exe\""},
        {"recorded folder", L"", system32, '"' + system32Text + "\\MSINFO32.EXE\""},
        {"folder without the program", L"", L"C:\\nowhere", ""},
        {"none", L"", L"", ""},
    };
    KeyAside msinfo(HKEY_LOCAL_MACHINE, kMsInfo), location(HKEY_LOCAL_MACHINE, kLocation);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Both keys are cleared on each pass so one case's values do not reach the next.
        platform::DeleteKeyTree(HKEY_LOCAL_MACHINE, kMsInfo);
        platform::DeleteKeyTree(HKEY_LOCAL_MACHINE, kLocation);
        if (!c.path.empty()) SetText(HKEY_LOCAL_MACHINE, kMsInfo, L"PATH", c.path);
        if (!c.location.empty()) SetText(HKEY_LOCAL_MACHINE, kLocation, L"MSINFO", c.location);
        // StartSysInfo runs on this thread and the fake answers at once, so no other thread
        // touches these lists here.
        world_.shown.clear();
        world_.started.clear();
        core::StartSysInfo();
        if (c.started.empty()) {
            EXPECT_TRUE(world_.started.empty());
            ASSERT_EQ(world_.shown.size(), 1u);
            EXPECT_EQ(world_.shown[0].text, core::kSysInfoFailed);
        } else {
            EXPECT_EQ(world_.started, std::vector<std::string>{c.started});
            EXPECT_TRUE(world_.shown.empty());
        }
    }
}

TEST(GetKeyValue, ReadsTextAndNumbersAndReportsFailures) {
    const std::wstring path = L"Software\\ZentriOdoTest";
    // Deleted first so values from an earlier run do not remain.
    platform::DeleteKeyTree(HKEY_CURRENT_USER, path);
    HKEY k;
    ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, path.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &k, nullptr), 0);
    // 0xFFFFFFFF as a REG_DWORD must read back as "-1", so the value is taken as signed.
    DWORD n256 = 256, minus1 = 0xFFFFFFFF;
    BYTE blob[3] = {1, 2, 3};
    std::wstring text = L"C:\\程序\\msinfo32.exe";
    RegSetValueExW(k, L"n", 0, REG_DWORD, reinterpret_cast<BYTE*>(&n256), sizeof n256);
    RegSetValueExW(k, L"neg", 0, REG_DWORD, reinterpret_cast<BYTE*>(&minus1), sizeof minus1);
    RegSetValueExW(k, L"bin", 0, REG_BINARY, blob, sizeof blob);
    RegSetValueExW(k, L"text", 0, REG_SZ, reinterpret_cast<const BYTE*>(text.c_str()),
                   static_cast<DWORD>((text.size() + 1) * sizeof(wchar_t)));
    // 600 characters plus the null are 1,202 bytes, over 1,024, so the read must fail.
    std::wstring tooLong(600, L'x');  // past the 1,024-byte buffer
    RegSetValueExW(k, L"long", 0, REG_SZ, reinterpret_cast<const BYTE*>(tooLong.c_str()),
                   static_cast<DWORD>((tooLong.size() + 1) * sizeof(wchar_t)));
    RegCloseKey(k);

    struct Case {
        const char *key, *value;
        bool ok;
        const char* want;  // keyVal after the call, which starts as "before"
    } cases[] = {
        {"Software\\ZentriOdoTest\\Missing", "n", false, ""},
        {"Software\\ZentriOdoTest", "missing", false, ""},
        {"Software\\ZentriOdoTest", "n", true, "256"},
        {"Software\\ZentriOdoTest", "neg", true, "-1"},
        {"Software\\ZentriOdoTest", "text", true, "C:\\程序\\msinfo32.exe"},
        {"Software\\ZentriOdoTest", "bin", true, "before"},
        {"Software\\ZentriOdoTest", "long", false, ""},
    };
    // A failed read leaves keyVal empty, while a binary value returns true and leaves it as
    // "before".
    for (const Case& c : cases) {
        std::string keyVal = "before";
        EXPECT_EQ(core::GetKeyValue(HKEY_CURRENT_USER, c.key, c.value, keyVal), c.ok) << c.value;
        EXPECT_EQ(keyVal, c.want) << c.value;
    }
    // Removes the test key and its values.
    platform::DeleteKeyTree(HKEY_CURRENT_USER, path);
    RegDeleteKeyW(HKEY_CURRENT_USER, path.c_str());
}

}  // namespace

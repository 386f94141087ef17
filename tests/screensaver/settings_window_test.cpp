// The settings window of the real Glimora.scr, started with "/c": what it shows of the stored
// settings, what 确定 saves, and that 取消, Esc and the close box save nothing.
#include <gtest/gtest.h>

#include <windows.h>
#include <commctrl.h>

#include "automation/label_fit.h"
#include "automation/refused_settings.h"
#include "platform/World.h"
#include "screensaver/SettingsWindow.h"
#include "tests/screensaver/saver_fixture.h"

namespace {

using autom::Ms;
using savertest::Stored;

constexpr Ms kEndLimit{5000};  // closing takes Wine about 2 s without a window manager

// Adds the settings window's handle and message helpers to the process fixture; win_ is only set
// by Open, so every helper needs Open first.
class SettingsWindowTest : public savertest::SaverTest {
protected:
    // Starts "/c" with these settings and waits for the window.
    void Open(const Stored& stored) {
        // Store clears the section before writing, so keys left out of stored are missing rather
        // than left over from an earlier row or test.
        savertest::Store(stored);
        Launch("/c");
        win_ = WaitWindow(saver::kSettingsWindowClass);
        ASSERT_TRUE(win_) << "no settings window";
    }

    HWND Item(int id) const { return GetDlgItem(win_, id); }
    // Asking with a five second timeout keeps a hung program from blocking the test; the answer is
    // read only through r.
    LRESULT Send(int id, UINT msg, WPARAM wp = 0, LPARAM lp = 0) const {
        DWORD_PTR r = 0;
        SendMessageTimeoutW(Item(id), msg, wp, lp, SMTO_NORMAL, 5000, &r);
        return static_cast<LRESULT>(r);
    }
    std::string Text(int id) const { return autom::ControlText(Item(id)); }
    void SetText(int id, const std::string& text) const {
        std::wstring w = autom::Widen(text);
        Send(id, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(w.c_str()));
    }
    // CB_GETCURSEL answers CB_ERR, which is -1, when no item is chosen, and the tests below rely
    // on that -1.
    int QualityIndex() const { return static_cast<int>(Send(saver::kIdQuality, CB_GETCURSEL)); }
    bool Looped() const { return Send(saver::kIdLooped, BM_GETCHECK) == BST_CHECKED; }
    int Speed() const { return static_cast<int>(Send(saver::kIdSpeed, TBM_GETPOS)); }

    // A window of the program other than the settings window (the open dialog, the about box).
    HWND WaitOtherWindow() {
        // Looks for a standard dialog class window ("#32770") of the same process that is not the
        // settings window. It gives null when none appears within WaitUntil's wait.
        HWND found = nullptr;
        autom::WaitUntil([&] {
            for (HWND w : autom::FindTopWindows("#32770", {}, app_.Pid(), true))
                if (w != win_) found = w;
            return found != nullptr;
        });
        return found;
    }

    // A field left as nullopt expects "<missing>", the default StoredValue returns for an absent
    // key.
    static void ExpectStored(const Stored& expected) {
        EXPECT_EQ(savertest::StoredValue(saver::kFileKey), expected.file.value_or("<missing>"));
        EXPECT_EQ(savertest::StoredValue(saver::kQualityKey), expected.quality.value_or("<missing>"));
        EXPECT_EQ(savertest::StoredValue(saver::kLoopKey), expected.loop.value_or("<missing>"));
        EXPECT_EQ(savertest::StoredValue(saver::kSpeedKey), expected.speed.value_or("<missing>"));
    }

    HWND win_ = nullptr;
};

TEST_F(SettingsWindowTest, LayoutCaptionsAndFrame) {
    Open({});
    EXPECT_EQ(autom::WindowText(win_), "Zentri-Flash Screensaver设置");
    LONG style = GetWindowLongW(win_, GWL_STYLE);
    EXPECT_TRUE(style & WS_SYSMENU);
    EXPECT_FALSE(style & (WS_MINIMIZEBOX | WS_MAXIMIZEBOX | WS_THICKFRAME));
    EXPECT_TRUE(GetWindowLongW(win_, GWL_EXSTYLE) & WS_EX_TOPMOST);
    RECT client{};
    GetClientRect(win_, &client);
    EXPECT_EQ(client.right, 443);  // 6645 x 2430 twips
    EXPECT_EQ(client.bottom, 162);

    // Positions in twips at 15 to the pixel.
    struct Row {
        int id;
        const char* text;
        RECT twips;  // left, top, width, height
    };
    // Each twips value divides by 15 with the remainder dropped: 浏览 sits at 5520 / 15 = 368 and is
    // 855 / 15 = 57 wide, and 255 twips give 17 pixels.
    const Row rows[] = {
        {saver::kIdFileLabel, "Flash文件位置(&F):", {120, 240, 1575, 255}},
        {saver::kIdFileName, "", {1680, 240, 3615, 375}},
        {saver::kIdBrowse, "浏览", {5520, 240, 855, 375}},
        {saver::kIdQualityLabel, "Flash播放品质(&Q):", {120, 840, 1575, 255}},
        {saver::kIdLooped, "自动循环播放(&L)", {4080, 840, 1695, 255}},
        {saver::kIdHighLabel, "高", {1680, 1320, 255, 255}},
        {saver::kIdLowLabel, "低", {5160, 1320, 255, 255}},
        {saver::kIdSpeedLabel, "鼠标灵敏度(&M):", {360, 1560, 1335, 255}},
        {saver::kIdSpeed, "", {1680, 1560, 3615, 255}},
        {IDOK, "确定", {1800, 1920, 1215, 375}},
        {IDCANCEL, "取消", {3960, 1920, 1215, 375}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.text);
        HWND h = Item(r.id);
        ASSERT_TRUE(h) << "control " << r.id;
        EXPECT_EQ(Text(r.id), r.text);
        RECT rc;
        GetWindowRect(h, &rc);
        // Screen coordinates become client coordinates of the window; the RECT is read as its two
        // corner POINTs.
        MapWindowPoints(nullptr, win_, reinterpret_cast<POINT*>(&rc), 2);
        EXPECT_EQ(rc.left, r.twips.left / 15);
        EXPECT_EQ(rc.top, r.twips.top / 15);
        EXPECT_EQ(rc.right - rc.left, r.twips.right / 15);
        EXPECT_EQ(rc.bottom - rc.top, r.twips.bottom / 15);
    }
    // The quality list: a pick list at its place, with the four items in order.
    RECT rq;
    GetWindowRect(Item(saver::kIdQuality), &rq);
    MapWindowPoints(nullptr, win_, reinterpret_cast<POINT*>(&rq), 2);
    // 1680 and 840 twips give 112 and 56, the same left as the file box and the same top as the
    // quality label.
    EXPECT_EQ(rq.left, 112);
    EXPECT_EQ(rq.top, 56);
    EXPECT_EQ(rq.right - rq.left, 113);
    // The low two style bits hold the combo box kind; a value of 3 is the drop-down list that
    // allows no typing.
    EXPECT_TRUE((GetWindowLongW(Item(saver::kIdQuality), GWL_STYLE) & 3) == CBS_DROPDOWNLIST);
    const char* items[] = {"低分辨率", "高分辨率", "自动降低分辨率", "自动升高分辨率"};
    ASSERT_EQ(Send(saver::kIdQuality, CB_GETCOUNT), 4);
    for (int i = 0; i < 4; ++i) {
        Send(saver::kIdQuality, CB_SETCURSEL, static_cast<WPARAM>(i));
        EXPECT_EQ(Text(saver::kIdQuality), items[i]);
    }
    EXPECT_EQ(Send(saver::kIdSpeed, TBM_GETRANGEMIN), 0);
    EXPECT_EQ(Send(saver::kIdSpeed, TBM_GETRANGEMAX), 100);
    EXPECT_TRUE(GetWindowLongW(Item(IDOK), GWL_STYLE) & BS_DEFPUSHBUTTON);

    // No item chosen, so the screenshot shows the list the way a first start shows it.
    Send(saver::kIdQuality, CB_SETCURSEL, static_cast<WPARAM>(-1));
    EXPECT_TRUE(autom::SaveScreenshot(win_, autom::ArtifactPath("saver_settings.bmp")));
    // Every label and check box caption whole, in the window's SimSun at 9 points.
    EXPECT_EQ(autom::CutLabels(win_, [](HWND) { return autom::SuiteFont(12); }), std::vector<std::string>{});
}

TEST_F(SettingsWindowTest, FirstStartBrowseAndSave) {
    Open({});
    EXPECT_EQ(Text(saver::kIdFileName), "");
    // Nothing stored: no quality item, the loop checked and the slider at 10, matching what the
    // rules test expects of an empty text.
    EXPECT_EQ(QualityIndex(), -1);
    EXPECT_EQ(Text(saver::kIdQuality), "");
    EXPECT_TRUE(Looped());
    EXPECT_EQ(Speed(), 10);

    // 浏览: the open dialog lists Flash files; the chosen file goes into the box.
    std::string movie = savertest::ReferenceMovie("overlaps/test.swf");
    // Posted, not sent: the click runs the modal open dialog, and a sent BM_CLICK would not return
    // until that dialog closed.
    PostMessageW(Item(saver::kIdBrowse), BM_CLICK, 0, 0);
    HWND dlg = WaitOtherWindow();
    ASSERT_TRUE(dlg) << "no open dialog";
    HWND filter = GetDlgItem(dlg, 0x470);  // the file-type list
    ASSERT_TRUE(filter);
    EXPECT_EQ(autom::ControlText(filter), "Flash文件");
    HWND name = GetDlgItem(dlg, 0x480);  // the file-name box
    // When the dialog has no control with that id, the name box is sought as an Edit child of
    // control 0x47c.
    if (!name) name = autom::FindChild(GetDlgItem(dlg, 0x47c), "Edit");
    ASSERT_TRUE(name);
    std::wstring w = autom::Widen(movie);
    SendMessageTimeoutW(name, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(w.c_str()), SMTO_NORMAL, 5000, nullptr);
    // Confirming the dialog directly, then waiting for it to go, before reading the name it put
    // into the box.
    PostMessageW(dlg, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
    ASSERT_TRUE(autom::WaitUntil([&] { return !IsWindow(dlg); }));
    EXPECT_EQ(Text(saver::kIdFileName), movie);

    // 浏览 again, cancelled: the box keeps what it holds.
    SetText(saver::kIdFileName, "typed.swf");
    PostMessageW(Item(saver::kIdBrowse), BM_CLICK, 0, 0);
    dlg = WaitOtherWindow();
    ASSERT_TRUE(dlg);
    PostMessageW(dlg, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
    ASSERT_TRUE(autom::WaitUntil([&] { return !IsWindow(dlg); }));
    EXPECT_EQ(Text(saver::kIdFileName), "typed.swf");
    SetText(saver::kIdFileName, movie);

    PostMessageW(Item(IDOK), BM_CLICK, 0, 0);
    ASSERT_TRUE(Ended(kEndLimit));
    // No quality item was ever chosen, so "-1" is saved; the untouched check box and slider save
    // "1" and "10".
    ExpectStored({movie, "-1", "1", "10"});
}

// A missing quality key shows item 1, while a stored key that is out of range or not a number
// shows no item. A missing loop key reads as checked. Without a stored file, every control takes
// the first-start state.
TEST_F(SettingsWindowTest, StoredValuesShowTheirNearestState) {
    struct Row {
        Stored stored;
        std::string file;
        int quality;
        std::string qualityText;
        bool looped;
        int speed;
    };
    const Row rows[] = {
        {{"C:\\movies\\a.swf", "2", "0", "40"}, "C:\\movies\\a.swf", 2, "自动降低分辨率", false, 40},
        {{"C:\\电影\\星空.swf", "0", "1", "100"}, "C:\\电影\\星空.swf", 0, "低分辨率", true, 100},
        {{"", "-1", "1", "0"}, "", -1, "", true, 0},
        // Hand edits: the window opens all the same.
        {{"b.swf", "7", "yes", "fast"}, "b.swf", -1, "", true, 10},
        {{"b.swf", "high", std::nullopt, "250"}, "b.swf", -1, "", true, 100},
        {{"b.swf", std::nullopt, "0", std::nullopt}, "b.swf", 1, "高分辨率", false, 10},
        // No movie saved: the first state, whatever else is stored.
        {{std::nullopt, "3", "0", "55"}, "", -1, "", true, 10},
    };
    for (const Row& r : rows) {
        // Labels any failure with the row's file and quality.
        SCOPED_TRACE(r.stored.file.value_or("<no file>") + " quality " + r.stored.quality.value_or("<none>"));
        Open(r.stored);
        EXPECT_EQ(Text(saver::kIdFileName), r.file);
        EXPECT_EQ(QualityIndex(), r.quality);
        EXPECT_EQ(Text(saver::kIdQuality), r.qualityText);
        EXPECT_EQ(Looped(), r.looped);
        EXPECT_EQ(Speed(), r.speed);
        // Each row needs its own process; the next Open stores afresh and starts the program
        // again.
        End();
    }
}

// Of the five ways out, only Enter and 确定 save. Every way must end the program, and a way that
// does not save leaves the four stored values untouched.
TEST_F(SettingsWindowTest, OnlyConfirmingSaves) {
    const Stored stored{"C:\\movies\\a.swf", "2", "0", "40"};
    enum class Way { CancelButton, EscKey, CloseBox, EnterKey, OkButton };
    struct Row {
        const char* name;
        Way way;
        bool saves;
    };
    const Row rows[] = {
        {"取消", Way::CancelButton, false}, {"Esc", Way::EscKey, false},   {"close box", Way::CloseBox, false},
        {"Enter", Way::EnterKey, true},     {"确定", Way::OkButton, true},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        // Open stores the same four values for every row, so a row that saved cannot leak into the
        // next.
        Open(stored);
        // Change every control.
        SetText(saver::kIdFileName, "C:\\movies\\b.swf");
        Send(saver::kIdQuality, CB_SETCURSEL, 3);
        Send(saver::kIdLooped, BM_SETCHECK, BST_CHECKED);
        // TRUE asks the slider to redraw at 75.
        Send(saver::kIdSpeed, TBM_SETPOS, TRUE, 75);
        switch (r.way) {
            case Way::CancelButton:
                PostMessageW(Item(IDCANCEL), BM_CLICK, 0, 0);
                break;
            case Way::CloseBox:
                PostMessageW(win_, WM_SYSCOMMAND, SC_CLOSE, 0);
                break;
            case Way::OkButton:
                PostMessageW(Item(IDOK), BM_CLICK, 0, 0);
                break;
            case Way::EscKey:
            case Way::EnterKey:
                // Key presses reach the foreground window only, so they wait until the settings
                // window is in front.
                ASSERT_TRUE(autom::WaitUntil([&] { return GetForegroundWindow() == win_; }, Ms(5000)));
                autom::PressKeys({}, r.way == Way::EscKey ? VK_ESCAPE : VK_RETURN);
                break;
        }
        // Each way, saving or not, must close the program within kEndLimit.
        ASSERT_TRUE(Ended(kEndLimit)) << "the window stayed";
        if (r.saves)
            ExpectStored({"C:\\movies\\b.swf", "3", "1", "75"});
        else
            ExpectStored(stored);
    }
}

// A save the store refuses is told, and the window stays with what the user chose for another try.
TEST_F(SettingsWindowTest, RefusedSaveIsToldAndTheWindowStays) {
    Open({"C:\\movies\\a.swf", "2", "0", "40"});
    SetText(saver::kIdFileName, "C:\\movies\\b.swf");
    {
        // The refusal lasts only as long as refused, that is, to the end of this block.
        RefusedSettings refused(std::string(platform::kSettingsApp));
        ASSERT_TRUE(refused.made());
        PostMessageW(Item(IDOK), BM_CLICK, 0, 0);
        // The box is found by the program's process id and must carry the fixed not-saved text.
        auto box = autom::WaitForMessageBox(app_.Pid());
        ASSERT_TRUE(box) << "no message";
        EXPECT_EQ(box->text, platform::kNotSavedText);
        ASSERT_TRUE(autom::AnswerMessageBox(box->hwnd, IDOK));
        // After the box is answered, the window is still open and still holds the unsaved name.
        EXPECT_TRUE(IsWindow(win_));
        EXPECT_EQ(Text(saver::kIdFileName), "C:\\movies\\b.swf");
    }
    // With refused gone, the same click saves and ends the program.
    PostMessageW(Item(IDOK), BM_CLICK, 0, 0);
    ASSERT_TRUE(Ended(kEndLimit)) << "the window stayed";
    EXPECT_EQ(savertest::StoredValue(saver::kFileKey), "C:\\movies\\b.swf");
}

TEST_F(SettingsWindowTest, SliderAtItsLeftEndSavesZero) {
    Open({"C:\\movies\\a.swf", "1", "1", "40"});
    ASSERT_TRUE(autom::WaitUntil([&] { return GetForegroundWindow() == win_; }, Ms(5000)));
    // Alt+M goes to the slider by its label's mnemonic; Home moves it to its left end ("高").
    autom::PressKeys({VK_MENU}, 'M');
    autom::PressKeys({}, VK_HOME);
    // The keys are handled by the program's own thread, so the test waits for the slider to reach
    // 0 rather than reading it at once.
    ASSERT_TRUE(autom::WaitUntil([&] { return Speed() == 0; }, Ms(3000))) << "slider at " << Speed();
    autom::PressKeys({}, VK_RETURN);
    ASSERT_TRUE(Ended(kEndLimit));
    ExpectStored({"C:\\movies\\a.swf", "1", "1", "0"});
}

// Tab visits the controls in this order and wraps from 取消 back to the file box. Alt with each
// mnemonic lands on the control its label names.
TEST_F(SettingsWindowTest, TabWalksTheControlsInOrder) {
    Open({"C:\\movies\\a.swf", "1", "1", "40"});
    ASSERT_TRUE(autom::WaitUntil([&] { return GetForegroundWindow() == win_; }, Ms(5000)));
    // The focus of another thread's window: asked through that thread's input state.
    auto focused = [&] {
        GUITHREADINFO gi{};
        gi.cbSize = sizeof gi;
        // GetFocus only answers for the calling thread, so the focus is read from the settings
        // window's thread; no focused window reads as 0.
        GetGUIThreadInfo(GetWindowThreadProcessId(win_, nullptr), &gi);
        return gi.hwndFocus ? GetDlgCtrlID(gi.hwndFocus) : 0;
    };
    const int order[] = {saver::kIdFileName, saver::kIdBrowse,  saver::kIdQuality,
                         saver::kIdLooped,   saver::kIdSpeed,   IDOK,
                         IDCANCEL,           saver::kIdFileName};
    // Right after opening, the file box holds the focus.
    EXPECT_EQ(focused(), order[0]);
    for (size_t i = 1; i < std::size(order); ++i) {
        autom::PressKeys({}, VK_TAB);
        EXPECT_TRUE(autom::WaitUntil([&] { return focused() == order[i]; }, Ms(3000)))
            << "step " << i << ": focus on " << focused();
    }
    // The mnemonics of the labels lead to their controls.
    const std::pair<WORD, int> mnemonics[] = {
        {'Q', saver::kIdQuality}, {'M', saver::kIdSpeed}, {'L', saver::kIdLooped}, {'F', saver::kIdFileName}};
    // The Q, M and F mnemonics sit on static labels, and the focus lands on the control the test
    // pairs with each label; L sits on the check box itself.
    for (auto [key, id] : mnemonics) {
        autom::PressKeys({VK_MENU}, key);
        EXPECT_TRUE(autom::WaitUntil([&] { return focused() == id; }, Ms(3000)))
            << "Alt+" << char(key) << ": focus on " << focused();
    }
}

// The about box opens on a WM_COMMAND carrying kIdAbout and holds three lines joined by CR LF.
// Once it is answered, the window must work again and still save nothing.
TEST_F(SettingsWindowTest, AboutBoxHasThreeLines) {
    Open({});
    PostMessageW(win_, WM_COMMAND, MAKEWPARAM(saver::kIdAbout, 0), 0);
    auto box = autom::WaitForMessageBox(app_.Pid());
    ASSERT_TRUE(box);
    EXPECT_EQ(box->text, "Zentri-Flash Screensaver\r\n版本：0.1beta\r\n作者：Velmo");
    // Each line whole, in the font the box draws with, once the box has settled on the screen.
    std::vector<std::string> cut;
    // The cut check is retried for up to two seconds, until the box is visible and no line is cut;
    // cut keeps the last result for the check that follows.
    autom::WaitUntil(
        [&] {
            return IsWindowVisible(box->hwnd) &&
                   (cut = autom::CutLabels(box->hwnd, [](HWND) { return autom::SuiteFont(12); })).empty();
        },
        Ms(2000));
    EXPECT_EQ(cut, std::vector<std::string>{});
    EXPECT_TRUE(autom::SaveScreenshot(box->hwnd, autom::ArtifactPath("saver_about.bmp")));
    EXPECT_TRUE(autom::AnswerMessageBox(box->hwnd, IDOK));
    // The keys below go to the settings window only once it is enabled again after the box closes.
    EXPECT_TRUE(autom::WaitUntil([&] { return IsWindowEnabled(win_) != FALSE; }, Ms(5000)));
    EXPECT_TRUE(app_.Running());
    // The keys work again in the window: Esc ends it without saving.
    ASSERT_TRUE(autom::WaitUntil([&] { return GetForegroundWindow() == win_; }, Ms(5000)))
        << "foreground: " << autom::ClassName(GetForegroundWindow()) << " " << GetForegroundWindow() << ", focus "
        << autom::ClassName(GetFocus());
    autom::PressKeys({}, VK_ESCAPE);
    EXPECT_TRUE(Ended(kEndLimit));
    // Nothing was stored before and Esc saves nothing, so all four keys must be missing.
    ExpectStored({});
}

}  // namespace

/*
 * Takes the owner window's messages in place of its own procedure and turns registered hotkey
 * presses into actions. InstallHkWndProc swaps HkWndProc in and keeps the old procedure in
 * PrevWndProc, which then gets every message; RemoveHkWndProc puts it back. A WM_HOTKEY id maps
 * either to a program slot or to a power slot. A program slot opens its stored path in the stored
 * window mode, after an optional yes/no question. A power slot shuts down, restarts or opens the
 * stored web address; shutdown and restart pass through Confirm and then run the system's shutdown
 * program forced, with no delay.
 */
#include "hotkeys/HotkeyDispatcher.h"

#include <string>

#include "hotkeys/HotkeyState.h"
#include "hotkeys/HotkeyTable.h"
#include "platform/NumberText.h"
#include "platform/World.h"
#include "platform/SettingsKeys.h"
#include "platform/Utf.h"
#include "skin/VendorLinks.h"

namespace hotkeys {
namespace {

std::string ReadTable(const char* key, const char* def) {
    return platform::ReadSetting(platform::kSettingsApp, kTableSection, key, def);
}

// A target the shell cannot take fails as every other start here does: without a word.
void Open(const std::string& target, int show) {
    if (platform::ShellTakes(target, "")) platform::World().ShellOpen(Host.owner, "open", target, "", "", show);
}

void RunProgramSlot(int i) {
    if (!HkEnabled[static_cast<size_t>(i)]) return;
    std::string target = GetHkPath(i);
    auto mode = platform::ReadInt32(platform::ReadSetting(platform::keys::kShowMode));
    if (!mode) return;  // a window mode that is no number: the press does nothing
    ShowChoice show = ShowChoiceFor(*mode);
    if (platform::ReadSetting(platform::keys::kAsk) == "1") {
        SetForegroundWindow(Host.owner);
        std::string question = std::string(kAskStartText) + show.word + "\r\n" + target + "?";
        // Only a No answer stops the start; any other answer goes on.
        if (platform::MsgBox(question, MB_YESNO, kAskStartTitle) == platform::kAnswerNo) return;
    }
    Open(target, show.showCommand);
}

void RunPowerSlot(int j) {
    if (!PowIeEnabled[static_cast<size_t>(j)]) return;
    if (j == 0) {
        AskShutdown();
    } else if (j == 1) {
        AskRestart();
    } else {
        // Slots from 2 up open the stored address, or the home page when none is stored.
        std::string address = ReadTable(kWebAddressKey, skin::kHomePage);
        Open(address, SW_SHOWMAXIMIZED);
    }
}

void OnHotkey(WPARAM id) {
    SlotRef slot = SlotOfHotkeyId(static_cast<uint64_t>(id));
    // An id of neither kind does nothing.
    if (slot.kind == SlotRef::Program) RunProgramSlot(slot.index);
    if (slot.kind == SlotRef::Power) RunPowerSlot(slot.index);
}

void Confirm(const char* text, const char* title, void (*run)()) {
    if (platform::ReadSetting(platform::keys::kNoAlert) == "yes") {
        run();
        return;
    }
    // Cancel or closing the box runs nothing.
    if (platform::MsgBox(text, MB_OKCANCEL | MB_ICONQUESTION, title) == platform::kAnswerOk) run();
}

// The shutdown program lives in the system folder (there is none in the Windows folder).
void StartShutdownProgram(const char* action) {
    wchar_t dir[MAX_PATH + 1] = {};
    UINT n = GetSystemDirectoryW(dir, MAX_PATH + 1);
    // A result above MAX_PATH is the size the path would need, so the path did not fit the buffer.
    if (n == 0 || n > MAX_PATH) return;
    std::string program = platform::Narrow(dir) + "\\shutdown.exe";
    // Quoting keeps a path with blanks as one program name on the command line.
    if (program.find(' ') != std::string::npos) program = '"' + program + '"';
    platform::World().StartProcess(program + " " + action + " -f -t 0", SW_SHOWNORMAL);
}

}  // namespace

void RunShutdown() { StartShutdownProgram("-s"); }
void RunRestart() { StartShutdownProgram("-r"); }
void AskShutdown() { Confirm(kShutdownText, kShutdownTitle, RunShutdown); }
void AskRestart() { Confirm(kRestartText, kRestartTitle, RunRestart); }

LRESULT CALLBACK HkWndProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    // A failure while handling a press ends that handling only; the message still goes on.
    try {
        if (msg == WM_HOTKEY) OnHotkey(wp);
        // The msg != 0 test keeps an unset trayMessage of 0 from matching WM_NULL.
        if (msg == Host.trayMessage && msg != 0 && lp == WM_RBUTTONDOWN && Host.showQuickPanel) Host.showQuickPanel();
    } catch (...) {
    }
    if (!PrevWndProc) return DefWindowProcW(hwnd, msg, wp, lp);
    return CallWindowProcW(PrevWndProc, hwnd, msg, wp, lp);
}

void InstallHkWndProc(HWND owner) {
    PrevWndProc =
        reinterpret_cast<WNDPROC>(SetWindowLongPtrW(owner, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(HkWndProc)));
}

void RemoveHkWndProc(HWND owner) {
    if (!PrevWndProc) return;
    SetWindowLongPtrW(owner, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(PrevWndProc));
    // Cleared so a second call does nothing.
    PrevWndProc = nullptr;
}

}  // namespace hotkeys

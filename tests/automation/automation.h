#pragma once
// Drives real programs from outside: find windows, read and answer message boxes, send keys,
// post messages, start and stop processes. Every wait has a time limit.
#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <windows.h>

namespace autom {

using namespace std::chrono_literals;
using Ms = std::chrono::milliseconds;

// Polls `done` (pumping this thread's messages) until it holds or `limit` passes.
bool WaitUntil(const std::function<bool()>& done, Ms limit = 10s, Ms step = 20ms);
// Runs this thread's waiting messages for about `span` (for windows the test itself owns).
void PumpFor(Ms span);

// Top-level windows by class and/or title (empty = any); pid 0 = any process. Hidden ones too.
std::vector<HWND> FindTopWindows(const std::string& cls, const std::string& title = {}, DWORD pid = 0,
                                 bool visibleOnly = false);
HWND FindTopWindow(const std::string& cls, const std::string& title = {}, DWORD pid = 0, bool visibleOnly = false);
HWND WaitForTopWindow(const std::string& cls, const std::string& title = {}, DWORD pid = 0, Ms limit = 10s,
                      bool visibleOnly = true);
// A child with the given control id or class and text.
HWND FindChild(HWND parent, const std::string& cls, const std::string& text = {});

std::string WindowText(HWND hwnd);
// A control's text asked of the control itself (another process's edit boxes keep theirs there).
std::string ControlText(HWND control);
std::string ClassName(HWND hwnd);
DWORD ProcessOf(HWND hwnd);

struct MessageBoxInfo {
    HWND hwnd = nullptr;
    std::string title;
    std::string text;
    std::vector<std::string> buttons;  // captions, in order
    std::vector<int> buttonIds;        // their ids (IDOK, IDYES, ...), in the same order
    bool hasIcon = false;
};
std::optional<MessageBoxInfo> ReadMessageBox(HWND box);
// The next visible message box of the process (pid 0 = any).
std::optional<MessageBoxInfo> WaitForMessageBox(DWORD pid = 0, Ms limit = 10s);
// Presses the box's own button with this id (IDOK, IDYES, ...) and waits until the box is gone.
// False, saying why on stderr, when the box has no such button or its caption is not the one a box
// gives that answer: Wine would close a box with any id posted to it, so nothing is posted blindly.
bool AnswerMessageBox(HWND box, int buttonId, Ms limit = 5s);
// The caption a message box writes on the button of this answer, as this prefix shows it (Wine's
// Chinese texts: "确定", "取消", "是(&Y)", "否(&N)", ...); empty for an id no box uses.
std::string ButtonCaption(int buttonId);
// The captions of a box of this button type (MB_OK, MB_OKCANCEL, MB_YESNO, ...), in order.
std::vector<std::string> ButtonCaptions(UINT type);

// Presses a key combination with real key presses (SendInput). Modifiers: VK_MENU, VK_CONTROL, VK_SHIFT, VK_LWIN.
void PressKeys(const std::vector<WORD>& modifiers, WORD key);
// Makes another program's window the foreground one, ready for key presses: the foreground has
// moved and the window's thread has handled its activation (with which it takes the display's input
// focus). False when either does not happen within the limit.
bool ActivateForKeys(HWND window, Ms limit = 10s);
// Types text as Unicode key presses.
void TypeText(const std::wstring& text);
// Clicks at screen coordinates with the left (or right) button.
void ClickAt(int x, int y, bool right = false);

// Notification-area icons shown by Wine's tray window (all processes).
int CountTrayIcons();

// Saves what the screen shows of a window as a 24-bit BMP.
bool SaveScreenshot(HWND hwnd, const std::string& path);
// Where tests leave artefacts (ZENTRI_ARTIFACTS, else the temporary folder).
std::string ArtifactPath(const std::string& name);

// A started program; it is ended (with its children's window-less waits) when this goes. It runs in
// a job that ends it, and all it starts, when the test program ends, even by a crash or a kill.
class Process {
public:
    Process() = default;
    ~Process();
    Process(const Process&) = delete;
    Process& operator=(const Process&) = delete;
    Process(Process&& o) noexcept;
    Process& operator=(Process&& o) noexcept;

    // commandLine is the whole line (quote the program yourself when it has blanks).
    static Process Start(const std::string& commandLine, const std::string& workDir = {});
    bool Valid() const { return info_.hProcess != nullptr; }
    DWORD Pid() const { return info_.dwProcessId; }
    bool Running() const;
    // Waits for the end; the exit code, or nullopt on time-out.
    std::optional<DWORD> Wait(Ms limit);
    void Kill();

private:
    PROCESS_INFORMATION info_{};
};

// Folder of the test program (where the programs under test are built too).
std::string TestFolder();
std::wstring Widen(const std::string& s);
std::string Narrow(const std::wstring& s);

}  // namespace autom

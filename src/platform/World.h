#pragma once
// The one way each program reaches the outside world: message boxes, the shell, process starts,
// sound and the clock. The real implementation calls the platform; tests install their own.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <windows.h>

namespace platform {

// Message box answers and styles as the programs use them.
enum : int { kAnswerOk = 1, kAnswerCancel = 2, kAnswerYes = 6, kAnswerNo = 7 };

// What a file-open dialog is asked to show: its filters (name and patterns; the first is selected),
// where it opens, its title and its OFN_ flags, and the caller's own file-name and file-title
// buffers: their sizes in characters (the dialog may fill one less) and what they hold at the start.
struct OpenFileRequest {
    HWND owner = nullptr;
    std::vector<std::pair<std::string, std::string>> filters;
    std::string initialDir;  // none when empty
    std::string title;       // the dialog's own when empty
    DWORD flags = 0;
    // Each caller's own buffers: their sizes in characters (the ending NUL included) and what they
    // hold when the dialog opens.
    std::size_t fileChars = 1024;
    std::string startFile;
    std::size_t fileTitleChars = 256;
    std::string startFileTitle;
};

class Outside {
public:
    virtual ~Outside() = default;
    // A title of nullopt shows the program's title; an empty title shows an empty title. The real one
    // gives the focus back to the control that had it when the box is answered.
    virtual int ShowMessage(HWND owner, const std::string& text, const std::optional<std::string>& title,
                            unsigned style) = 0;
    // ShellExecute; returns the platform's result (above 32 on success).
    virtual intptr_t ShellOpen(HWND owner, const std::string& verb, const std::string& file, const std::string& params,
                               const std::string& dir, int show) = 0;
    // Starts a command line with the given show command, without waiting; false when it failed.
    virtual bool StartProcess(const std::string& commandLine, int show) = 0;
    // PlaySound with SND_FILENAME | SND_NODEFAULT | SND_ASYNC.
    virtual bool PlaySoundFile(const std::string& path) = 0;
    virtual int WaveOutDeviceCount() = 0;
    virtual void Beep() = 0;
    // Milliseconds on a clock that does not jump. It wraps to 0 after 49.7 days (XP has no wider
    // count), so take only differences of two readings, in uint32_t.
    virtual uint32_t TickMs() = 0;
    // The file-open dialog: the chosen file's full path (up to its first NUL; a chosen shortcut gives
    // its target unless the flags say otherwise), or nullopt when the user cancelled or it failed.
    virtual std::optional<std::string> ChooseOpenFile(const OpenFileRequest& request);
};

// The real platform.
Outside& RealOutside();
// What the program uses now: the real platform unless a test installed another.
Outside& World();
// Installs a replacement (nullptr puts the real one back). Returns the previous one.
Outside* SetWorld(Outside* replacement);

// The longest target (file and parameters, in UTF-16 units) handed to the shell. Wine's launch call
// overruns its own buffers at about a thousand and ends the program; a longer target is a failed launch.
inline constexpr std::size_t kLongestShellTarget = 768;
bool ShellTakes(const std::string& file, const std::string& params);

// The title of message boxes that name none.
void SetProgramTitle(std::string title);
const std::string& ProgramTitle();

// Shorthand for the common call.
inline int MsgBox(const std::string& text, unsigned style = 0, const std::optional<std::string>& title = std::nullopt,
                  HWND owner = nullptr) {
    return World().ShowMessage(owner, text, title, style);
}

// What a user is told when settings they saved did not reach the settings store.
inline constexpr std::string_view kNotSavedText = "设置没有保存成功，请再试一次。";
// Tells it over `owner` (or with no owner when null) through the seam.
inline void TellNotSaved(HWND owner) { MsgBox(std::string(kNotSavedText), MB_OK | MB_ICONEXCLAMATION, std::nullopt, owner); }

// Folder of the running program, without a trailing separator.
std::string ProgramFolder();
// File name of the running program without folder and extension.
std::string ProgramName();

}  // namespace platform

#pragma once
// Our push button for the skinned windows: a flat button with hover and pressed looks and a focus
// mark, showing a caption (Chinese and blanks kept as given) or a picture in its place.
//
//   skin::XpButton ok = skin::XpButton::Create(hwnd, IDC_OK, "确定", {1200, 3000, 1095, 375});
//   ...
//   case WM_COMMAND: if (LOWORD(wp) == IDC_OK && HIWORD(wp) == BN_CLICKED) CmdOk_Click(f);
//
// A click (left button released over the button, or Space / Enter while it has the focus) reaches
// the parent as WM_COMMAND with BN_CLICKED and the button's id; a disabled button never sends it.
// A control array is several buttons whose ids share one handler (tell them apart by the id).
// XpButton is a plain view of the control (it holds only the window handle, copying it is fine);
// the control belongs to its parent window and goes with it. It takes the parent's WM_GETFONT
// font when created (the skin's font on a SkinForm); SetFont changes it.
#include <string>

#include <windows.h>

#include "skin/SkinLayout.h"

namespace skin {

inline constexpr const char* kXpButtonClass = "ZentriXpButton";

class XpButton {
public:
    XpButton() = default;
    explicit XpButton(HWND hwnd) : hwnd_(hwnd) {}

    // Registers the class when needed and creates the button, enabled, and shown unless visible is
    // false.
    static XpButton Create(HWND parent, int id, const std::string& caption, const TwipsRect& rect, bool visible = true);

    HWND Hwnd() const { return hwnd_; }
    int Id() const;

    // The caption shows at once.
    void SetCaption(const std::string& caption);
    std::string Caption() const;
    void Enable(bool enabled);
    bool Enabled() const;
    void Show(bool visible);
    bool Visible() const;
    void SetToolTip(const std::string& text);
    // A picture drawn in place of the caption (null shows the caption again). The caller keeps
    // the icon alive as long as the button shows it (LR_SHARED icons are fine).
    void SetPicture(HICON picture);
    // The caller keeps the font alive as long as the button uses it.
    void SetFont(HFONT font);
    void Move(const TwipsRect& rect);

private:
    HWND hwnd_ = nullptr;
};

// Registers the button's window class (done by Create; harmless to repeat).
bool RegisterXpButtonClass();

}  // namespace skin

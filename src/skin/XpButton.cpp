/*
 * A self-drawn push button as its own window class. The procedure attaches an XpState to each
 * window at WM_NCCREATE and frees it at WM_NCDESTROY. Mouse, key, focus and enable messages update
 * its hover and press flags, then ask for a repaint. Draw derives the face, border and content
 * from those flags, and a completed press reaches the parent as BN_CLICKED. XpButton methods hold
 * only the handle: most act through window messages, and the tooltip and picture reach the state
 * through State.
 */
#include "skin/XpButton.h"

#include <windowsx.h>
#include <commctrl.h>

#include "platform/Controls.h"
#include "platform/UniqueHandle.h"
#include "platform/Utf.h"
#include "platform/WindowState.h"
#include "skin/SkinForm.h"

namespace skin {
namespace {

// The flat look: face and border colours for rest, hover, pressed and disabled.
constexpr COLORREF kFace = RGB(240, 245, 252);
constexpr COLORREF kFaceHover = RGB(222, 234, 250);
constexpr COLORREF kFacePressed = RGB(196, 216, 242);
constexpr COLORREF kFaceDisabled = RGB(243, 243, 243);
constexpr COLORREF kBorder = RGB(151, 169, 193);
constexpr COLORREF kBorderActive = RGB(31, 96, 169);
constexpr COLORREF kBorderDisabled = RGB(200, 200, 200);
constexpr COLORREF kText = RGB(20, 40, 70);
constexpr COLORREF kTextDisabled = RGB(160, 160, 160);

// The tip window is owned here and destroyed at WM_DESTROY. The font and picture belong to their
// callers.
struct XpState {
    HWND hwnd = nullptr;
    HFONT font = nullptr;
    HICON picture = nullptr;
    HWND tip = nullptr;
    bool hover = false;
    bool mouseDown = false;  // left button went down here and the capture is ours
    bool keyDown = false;    // Space held while focused
};

XpState* State(HWND hwnd) { return platform::StateOf<XpState>(hwnd); }

// Reads the live cursor rather than a message's coordinates, so Draw can tell whether a held mouse
// press would still count as a click.
bool PointerInside(HWND hwnd) {
    POINT p;
    GetCursorPos(&p);
    ScreenToClient(hwnd, &p);
    RECT r;
    GetClientRect(hwnd, &r);
    return PtInRect(&r, p) != FALSE;
}

// Tells the parent; a disabled button never does.
void RaiseClick(HWND hwnd) {
    if (!IsWindowEnabled(hwnd)) return;
    // Sent, not posted: the parent's handler runs before this returns and may destroy the button.
    SendMessageW(GetParent(hwnd), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(hwnd), BN_CLICKED),
                 reinterpret_cast<LPARAM>(hwnd));
}

void Draw(XpState& s, HDC dc) {
    RECT r;
    GetClientRect(s.hwnd, &r);
    bool enabled = IsWindowEnabled(s.hwnd) != FALSE;
    // A mouse press shows pressed only while the pointer is over the button, so dragging off with
    // the button held shows the resting face. A held Space shows pressed regardless of the
    // pointer.
    bool pressed = enabled && ((s.mouseDown && PointerInside(s.hwnd)) || s.keyDown);
    // Disabled wins over pressed, and pressed over hover.
    COLORREF face = !enabled ? kFaceDisabled : pressed ? kFacePressed : s.hover ? kFaceHover : kFace;
    COLORREF border = !enabled ? kBorderDisabled : (pressed || s.hover) ? kBorderActive : kBorder;

    // WM_ERASEBKGND is skipped, so the whole client area is filled here. That fill is what shows
    // outside the rounded corners.
    platform::UniqueHbrush back(CreateSolidBrush(kBackColour));
    FillRect(dc, &r, back.get());
    platform::UniqueHbrush faceBrush(CreateSolidBrush(face));
    platform::UniqueHgdiobj pen(CreatePen(PS_SOLID, 1, border));
    HGDIOBJ oldBrush = SelectObject(dc, faceBrush.get());
    HGDIOBJ oldPen = SelectObject(dc, pen.get());
    RoundRect(dc, r.left, r.top, r.right, r.bottom, 5, 5);
    SelectObject(dc, oldPen);
    SelectObject(dc, oldBrush);

    RECT content = r;
    // Caption or icon shifts one pixel right and down while pressed.
    if (pressed) OffsetRect(&content, 1, 1);
    if (s.picture) {
        ICONINFO info{};
        // Falls back to 16 x 16 when the icon's bitmaps cannot be queried.
        int iw = 16, ih = 16;
        if (GetIconInfo(s.picture, &info)) {
            BITMAP bm{};
            if (info.hbmColor && GetObjectW(info.hbmColor, sizeof bm, &bm)) {
                iw = bm.bmWidth;
                ih = bm.bmHeight;
            } else if (info.hbmMask && GetObjectW(info.hbmMask, sizeof bm, &bm)) {
                iw = bm.bmWidth;
                // A mask-only icon stacks its AND and XOR masks in one bitmap, so the icon is half
                // its height.
                ih = bm.bmHeight / 2;
            }
            // GetIconInfo hands back new bitmaps that the caller must delete.
            if (info.hbmColor) DeleteObject(info.hbmColor);
            if (info.hbmMask) DeleteObject(info.hbmMask);
        }
        int x = content.left + (content.right - content.left - iw) / 2;
        int y = content.top + (content.bottom - content.top - ih) / 2;
        DrawStateW(dc, nullptr, nullptr, reinterpret_cast<LPARAM>(s.picture), 0, x, y, iw, ih,
                   DST_ICON | (enabled ? DSS_NORMAL : DSS_DISABLED));
    } else {
        std::wstring text = platform::WindowTextWide(s.hwnd);
        // With no font set, the DC's current font is used and nothing needs restoring.
        HGDIOBJ oldFont = s.font ? SelectObject(dc, s.font) : nullptr;
        SetBkMode(dc, TRANSPARENT);
        SetTextColor(dc, enabled ? kText : kTextDisabled);
        // DT_NOPREFIX draws an ampersand as itself rather than as an accelerator underline.
        DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &content,
                  DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
        if (oldFont) SelectObject(dc, oldFont);
    }
    // The focus mark sits 3 pixels inside the border and is drawn only on an enabled button.
    if (GetFocus() == s.hwnd && enabled) {
        RECT focus = r;
        InflateRect(&focus, -3, -3);
        SetTextColor(dc, kText);
        SetBkColor(dc, face);
        DrawFocusRect(dc, &focus);
    }
}

void Redraw(HWND hwnd) { InvalidateRect(hwnd, nullptr, FALSE); }

LRESULT CALLBACK XpButtonProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    // State exists from WM_NCCREATE on. Any message that arrives while State finds nothing goes to
    // DefWindowProcW.
    if (msg == WM_NCCREATE) {
        auto* created = new XpState;
        created->hwnd = hwnd;
        SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(created));
    }
    XpState* s = State(hwnd);
    if (!s) return DefWindowProcW(hwnd, msg, wp, lp);
    switch (msg) {
        case WM_CREATE:
            // The font is taken from the parent at creation. A null reply leaves the DC's font in
            // use.
            s->font = reinterpret_cast<HFONT>(SendMessageW(GetParent(hwnd), WM_GETFONT, 0, 0));
            return 0;
        case WM_ERASEBKGND:
            // Claims the erase so that only Draw paints, avoiding a flash of the class background.
            return 1;
        case WM_PAINT: {
            PAINTSTRUCT ps;
            HDC dc = BeginPaint(hwnd, &ps);
            Draw(*s, dc);
            EndPaint(hwnd, &ps);
            return 0;
        }
        case WM_PRINTCLIENT:
            Draw(*s, reinterpret_cast<HDC>(wp));
            return 0;
        case WM_SETTEXT: {
            // The default handler stores the text first, so the repaint reads the new caption.
            LRESULT r = DefWindowProcW(hwnd, msg, wp, lp);
            Redraw(hwnd);
            return r;
        }
        case WM_SETFONT:
            s->font = reinterpret_cast<HFONT>(wp);
            // lp is WM_SETFONT's redraw flag.
            if (lp) Redraw(hwnd);
            return 0;
        case WM_GETFONT:
            return reinterpret_cast<LRESULT>(s->font);
        case WM_ENABLE:
            // Enabling or disabling drops every press and hover and gives up the capture. A press
            // cut short this way never clicks on release.
            s->hover = s->mouseDown = s->keyDown = false;
            if (GetCapture() == hwnd) ReleaseCapture();
            Redraw(hwnd);
            return 0;
        case WM_MOUSEMOVE:
            // TME_LEAVE is asked for once per entry, and WM_MOUSELEAVE clears hover so the next
            // entry asks again. Every move repaints because the pressed face depends on where the
            // pointer is.
            if (!s->hover) {
                s->hover = true;
                TRACKMOUSEEVENT t{sizeof t, TME_LEAVE, hwnd, 0};
                TrackMouseEvent(&t);
            }
            Redraw(hwnd);
            return 0;
        case WM_MOUSELEAVE:
            s->hover = false;
            Redraw(hwnd);
            return 0;
        case WM_LBUTTONDOWN:
        case WM_LBUTTONDBLCLK:
            // Only a tab stop takes the focus on a click. A double click is handled as a second
            // press, so each click of it counts.
            if (GetWindowLongW(hwnd, GWL_STYLE) & WS_TABSTOP) SetFocus(hwnd);
            s->mouseDown = true;
            SetCapture(hwnd);
            Redraw(hwnd);
            return 0;
        case WM_LBUTTONUP: {
            // A release with no press started here, such as a drag in from elsewhere, is ignored.
            if (!s->mouseDown) return 0;
            POINT p{GET_X_LPARAM(lp), GET_Y_LPARAM(lp)};
            RECT r;
            GetClientRect(hwnd, &r);
            // mouseDown is cleared before ReleaseCapture, so the WM_CAPTURECHANGED that
            // ReleaseCapture sends finds nothing to undo.
            s->mouseDown = false;
            ReleaseCapture();
            Redraw(hwnd);
            if (PtInRect(&r, p)) RaiseClick(hwnd);  // the parent may destroy us: nothing after this
            return 0;
        }
        case WM_CAPTURECHANGED:
            // lp is the window taking the capture. Another window taking it mid-press cancels the
            // press without a click.
            if (reinterpret_cast<HWND>(lp) != hwnd && s->mouseDown) {
                s->mouseDown = false;
                Redraw(hwnd);
            }
            return 0;
        case WM_SETFOCUS:
        case WM_KILLFOCUS:
            // A focus change cancels a held Space, so its later release cannot click.
            s->keyDown = false;
            Redraw(hwnd);
            return 0;
        case WM_GETDLGCODE: {
            // Enter presses the focused button itself, not the window's default one.
            const auto* key = reinterpret_cast<const MSG*>(lp);
            bool enter = key && key->message == WM_KEYDOWN && key->wParam == VK_RETURN;
            return DLGC_BUTTON | (enter ? DLGC_WANTMESSAGE : 0);
        }
        case WM_KEYDOWN:
            // Auto-repeat keydowns of Space are absorbed by the keyDown check. Enter clicks on
            // every keydown, repeats included.
            if (wp == VK_SPACE && !s->keyDown) {
                s->keyDown = true;
                Redraw(hwnd);
            } else if (wp == VK_RETURN) {
                RaiseClick(hwnd);
            }
            return 0;
        case WM_KEYUP:
            // Space clicks on release, and only if its press was seen here.
            if (wp == VK_SPACE && s->keyDown) {
                s->keyDown = false;
                Redraw(hwnd);
                RaiseClick(hwnd);
            }
            return 0;
        case BM_CLICK:
            // A programmatic click still goes through RaiseClick's enabled check.
            RaiseClick(hwnd);
            return 0;
        case WM_DESTROY:
            if (s->tip) DestroyWindow(s->tip);
            s->tip = nullptr;
            return 0;
        case WM_NCDESTROY:
            // Detached before the delete, so no later message can reach the freed state.
            platform::DetachWindowState(hwnd);
            delete s;
            return 0;
    }
    return DefWindowProcW(hwnd, msg, wp, lp);
}

}  // namespace

bool RegisterXpButtonClass() { return RegisterSkinClass(kXpButtonClass, XpButtonProc); }

XpButton XpButton::Create(HWND parent, int id, const std::string& caption, const TwipsRect& rect, bool visible) {
    // Registration runs on every Create and its result is ignored here. A failure would show as a
    // null handle, wrapped as is.
    RegisterXpButtonClass();
    PixelRect r = ToPixels(rect);
    // Each button starts a group of its own, so the arrows of an option group before it stop there.
    HWND hwnd = CreateWindowExW(0, platform::Widen(kXpButtonClass).c_str(), platform::Widen(caption).c_str(),
                                WS_CHILD | (visible ? WS_VISIBLE : 0) | WS_TABSTOP | WS_GROUP, r.left, r.top,
                                r.right - r.left, r.bottom - r.top, parent,
                                reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), GetModuleHandleW(nullptr), nullptr);
    return XpButton(hwnd);
}

int XpButton::Id() const { return GetDlgCtrlID(hwnd_); }

void XpButton::SetCaption(const std::string& caption) { SetWindowTextW(hwnd_, platform::Widen(caption).c_str()); }

std::string XpButton::Caption() const { return platform::WindowTextUtf8(hwnd_); }

void XpButton::Enable(bool enabled) { EnableWindow(hwnd_, enabled ? TRUE : FALSE); }
bool XpButton::Enabled() const { return IsWindowEnabled(hwnd_) != FALSE; }
// SW_SHOWNA shows the button without activating it.
void XpButton::Show(bool visible) { ShowWindow(hwnd_, visible ? SW_SHOWNA : SW_HIDE); }
bool XpButton::Visible() const { return (GetWindowLongW(hwnd_, GWL_STYLE) & WS_VISIBLE) != 0; }

void XpButton::SetToolTip(const std::string& text) {
    // Tooltip and picture need the state, so both do nothing for a null handle or when no state is
    // found.
    XpState* s = hwnd_ ? State(hwnd_) : nullptr;
    if (!s) return;
    std::wstring w = platform::Widen(text);
    TTTOOLINFOW ti{};
    ti.cbSize = TTTOOLINFOW_V2_SIZE;
    // With TTF_IDISHWND the tool id is the button's own handle. TTF_SUBCLASS lets the tooltip
    // watch the button's mouse messages itself.
    ti.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
    ti.hwnd = GetParent(hwnd_);
    ti.uId = reinterpret_cast<UINT_PTR>(hwnd_);
    // The tooltip reads the text during the send, so w need only outlive these calls.
    ti.lpszText = w.data();
    // The tool is added once. Later calls only replace its text.
    if (s->tip) {
        SendMessageW(s->tip, TTM_UPDATETIPTEXTW, 0, reinterpret_cast<LPARAM>(&ti));
        return;
    }
    INITCOMMONCONTROLSEX icc{sizeof icc, ICC_WIN95_CLASSES};
    InitCommonControlsEx(&icc);
    s->tip = platform::CreateToolTips(hwnd_);
    if (s->tip) SendMessageW(s->tip, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&ti));
}

void XpButton::SetPicture(HICON picture) {
    if (XpState* s = hwnd_ ? State(hwnd_) : nullptr) {
        s->picture = picture;
        Redraw(hwnd_);
    }
}

// Goes through WM_SETFONT with the redraw flag, the same path a parent setting the font takes.
void XpButton::SetFont(HFONT font) { SendMessageW(hwnd_, WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE); }

void XpButton::Move(const TwipsRect& rect) {
    PixelRect r = ToPixels(rect);
    SetWindowPos(hwnd_, nullptr, r.left, r.top, r.right - r.left, r.bottom - r.top, SWP_NOZORDER | SWP_NOACTIVATE);
}

}  // namespace skin

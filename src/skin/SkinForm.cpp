/*
 * Runs a skinned borderless window alongside its owner's window procedure. Handle filters every
 * message: Attach loads the pictures, fonts and tool tips, and WM_SIZE runs Form_Resize.
 * Form_Resize turns the window size into twips, takes the bar and caption-button positions from
 * ComputeFrameLayout, places the link, marks the frame pending and reshapes the window with RMe.
 * The next paint builds the cached frame bitmap through MakeFrame and PaintFrame, copies it out,
 * and draws the button, help-icon and link overlays on top. A press over a part records it in
 * pressed_ and captures the mouse; the release ends the capture and may click.
 */
#include "skin/SkinForm.h"

#include <algorithm>

#include <windowsx.h>
#include <commctrl.h>

#include "platform/Controls.h"
#include "platform/Utf.h"
#include "platform/WindowClass.h"
#include "res/skin_ids.h"
#include "skin/VendorLinks.h"

namespace skin {
namespace {

// Narrow strings, converted with platform::Widen when AddTool registers each tool.
constexpr const char* kMinTip = "最小化";
constexpr const char* kCloseTip = "关闭";
constexpr const char* kHomeTip = "欢迎访问我们的主页！";
constexpr const char* kHelpTip = "在线帮助";

// The help icon's hit box; at 15 twips a pixel, 420 twips is 28 pixels, the size the icon is drawn
// at.
constexpr int kVxBoxTwips = 420;
constexpr int kPictureWidth = 17;  // hover and pressed pictures
constexpr int kPictureHeight = 16;
constexpr int kVxIconSize = 28;
constexpr int kTitleIconSize = 24;
// The icon's own size in twips, the base that PaintFrame scales by the ratio of destination to
// source.
constexpr int kTitleIconTwips = kTitleIconSize * kTwipsPerPixel;

// Caption drawn twice: a light edge one pixel up and left of the dark text.
constexpr int kCaptionLightX = 530, kCaptionLightY = 110;
constexpr int kCaptionDarkX = 540, kCaptionDarkY = 120;

// 10.5 points and 15 points at 20 twips a point, 15 twips a pixel.
constexpr int kFontPixels = 14;
constexpr int kLinkFontPixels = 20;

int Width(const PixelRect& r) { return r.right - r.left; }
int Height(const PixelRect& r) { return r.bottom - r.top; }
RECT ToRect(const PixelRect& r) { return RECT{r.left, r.top, r.right, r.bottom}; }

HINSTANCE Instance() { return GetModuleHandleW(nullptr); }

// With zero sizes and no flags, the bitmap loads at the resource's own size from the program's
// module.
HBITMAP LoadPicture(int id) {
    return static_cast<HBITMAP>(LoadImageW(Instance(), MAKEINTRESOURCEW(id), IMAGE_BITMAP, 0, 0, 0));
}

HICON LoadIconSized(int id, int size) {
    return static_cast<HICON>(LoadImageW(Instance(), MAKEINTRESOURCEW(id), IMAGE_ICON, size, size, 0));
}

// Copies a whole bitmap unscaled to (x, y).
void DrawPicture(HDC dc, HBITMAP picture, int x, int y, int w, int h) {
    platform::UniqueHdc mem(CreateCompatibleDC(dc));
    if (!mem || !picture) return;
    // The old bitmap goes back in before the memory DC is freed, so the picture is never left
    // selected in a deleted DC.
    HGDIOBJ old = SelectObject(mem.get(), picture);
    BitBlt(dc, x, y, w, h, mem.get(), 0, 0, SRCCOPY);
    SelectObject(mem.get(), old);
}

// The caller owns the returned region.
HRGN MakeShape(const OutlineShape& s) {
    return s.ellipse ? CreateEllipticRgn(s.box.left, s.box.top, s.box.right, s.box.bottom)
                     : CreateRectRgn(s.box.left, s.box.top, s.box.right, s.box.bottom);
}

void AddTool(HWND tips, HWND owner, UINT id, const std::string& text) {
    std::wstring w = platform::Widen(text);
    TTTOOLINFOW ti{};
    ti.cbSize = TTTOOLINFOW_V2_SIZE;
    // TTF_SUBCLASS lets the tool tip watch the owner's mouse messages itself; the tool's rectangle
    // stays empty until MoveTool sets it.
    ti.uFlags = TTF_SUBCLASS;
    ti.hwnd = owner;
    ti.uId = id;
    ti.lpszText = w.data();
    SendMessageW(tips, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&ti));
}

// A tool is found by its owner window and id, here the Part value given to AddTool.
void MoveTool(HWND tips, HWND owner, UINT id, const PixelRect& r) {
    TTTOOLINFOW ti{};
    ti.cbSize = TTTOOLINFOW_V2_SIZE;
    ti.hwnd = owner;
    ti.uId = id;
    ti.rect = ToRect(r);
    SendMessageW(tips, TTM_NEWTOOLRECTW, 0, reinterpret_cast<LPARAM>(&ti));
}

// 1 for the left button, 2 for the right, 4 for any other; only 1 is ever compared, against
// kLeftButton.
int MouseButtonOf(UINT msg) {
    switch (msg) {
        case WM_LBUTTONDOWN:
        case WM_LBUTTONDBLCLK:
        case WM_LBUTTONUP:
            return 1;
        case WM_RBUTTONDOWN:
        case WM_RBUTTONDBLCLK:
        case WM_RBUTTONUP:
            return 2;
        default:
            return 4;
    }
}

constexpr int kLeftButton = 1;

}  // namespace

// Each resource is loaded only while its handle is empty, so later calls, and a new window after
// WM_NCDESTROY, reuse the first ones. The tool tip is created once per window; the minimise tool
// is added only when minimiseActs, and Max never gets one.
void SkinForm::Attach(HWND hwnd) {
    hwnd_ = hwnd;
    if (!strip_) strip_.reset(LoadPicture(IDB_SKIN_STRIP));
    if (!minHover_) minHover_.reset(LoadPicture(IDB_SKIN_MIN_HOVER));
    if (!minPressed_) minPressed_.reset(LoadPicture(IDB_SKIN_MIN_PRESSED));
    if (!closeHover_) closeHover_.reset(LoadPicture(IDB_SKIN_CLOSE_HOVER));
    if (!closePressed_) closePressed_.reset(LoadPicture(IDB_SKIN_CLOSE_PRESSED));
    if (!titleIcon_) titleIcon_.reset(LoadIconSized(IDI_SKIN_TITLE, kTitleIconSize));
    if (!vxIcon_) vxIcon_.reset(LoadIconSized(IDI_SKIN_VX, kVxIconSize));
    if (!hand_)
        hand_.reset(
            static_cast<HCURSOR>(LoadImageW(Instance(), MAKEINTRESOURCEW(IDC_SKIN_HAND), IMAGE_CURSOR, 32, 32, 0)));
    if (!font_) font_ = platform::SimSunFont(-kFontPixels);
    if (!boldFont_) boldFont_ = platform::SimSunFont(-kFontPixels, FW_BOLD);
    if (!linkFont_) linkFont_ = platform::SimSunFont(-kLinkFontPixels, FW_BOLD);
    if (!backBrush_) backBrush_.reset(CreateSolidBrush(kBackColour));

    if (!tips_) {
        INITCOMMONCONTROLSEX icc{sizeof icc, ICC_WIN95_CLASSES};
        InitCommonControlsEx(&icc);
        tips_ = platform::CreateToolTips(hwnd);
        if (tips_) {
            if (spec_.minimiseActs) AddTool(tips_, hwnd, static_cast<UINT>(Part::Min), kMinTip);
            AddTool(tips_, hwnd, static_cast<UINT>(Part::Close), kCloseTip);
            AddTool(tips_, hwnd, static_cast<UINT>(Part::Label9), kHomeTip);
            AddTool(tips_, hwnd, static_cast<UINT>(Part::Vx), kHelpTip);
        }
    }
    RECT r;
    // The layout runs only once the window has a non-empty rectangle.
    if (GetWindowRect(hwnd, &r) && r.right > r.left && r.bottom > r.top) Form_Resize();
}

bool SkinForm::Handle(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp, LRESULT* result) {
    *result = 0;
    if (msg == WM_CREATE || msg == WM_INITDIALOG) {
        Attach(hwnd);
        // False, so the window's own procedure still sees its creation.
        return false;
    }
    // Nothing is handled before Attach, or for any other window.
    if (!hwnd_ || hwnd != hwnd_) return false;
    POINT pt{GET_X_LPARAM(lp), GET_Y_LPARAM(lp)};
    switch (msg) {
        case WM_SIZE:
            // A minimised window keeps its last layout.
            if (wp != SIZE_MINIMIZED) Form_Resize();
            return false;
        case WM_ERASEBKGND:
            *result = 1;
            return true;
        case WM_PAINT: {
            PAINTSTRUCT ps;
            HDC dc = BeginPaint(hwnd, &ps);
            Paint(dc, ps.rcPaint);
            EndPaint(hwnd, &ps);
            return true;
        }
        case WM_PRINTCLIENT: {
            RECT all;
            GetClientRect(hwnd, &all);
            // For WM_PRINTCLIENT the target DC comes in wp, and the whole client area is painted
            // into it.
            Paint(reinterpret_cast<HDC>(wp), all);
            return true;
        }
        case WM_MOUSEMOVE:
            if (pressed_ != Part::None) {  // the captured part hears the moves
                ButtonMove(pressed_);
                return true;
            }
            // Over the window's own surface the hover is cleared and the move passed on.
            if (PartAt(pt) == Part::None) {
                Form_MouseMove();
                return false;
            }
            OnMouseMove(pt);
            return true;
        case WM_LBUTTONDOWN:
        case WM_RBUTTONDOWN:
        case WM_MBUTTONDOWN:
            return OnButtonDown(pt, MouseButtonOf(msg));
        case WM_LBUTTONDBLCLK:  // the second press of a double-click is no new click
        case WM_RBUTTONDBLCLK:
        case WM_MBUTTONDBLCLK:
            // The up that follows finds nothing pressed, so the double-click counts as a single
            // click.
            return PartAt(pt) != Part::None;
        case WM_LBUTTONUP:
        case WM_RBUTTONUP:
        case WM_MBUTTONUP:
            return OnButtonUp(pt, MouseButtonOf(msg));
        case WM_CAPTURECHANGED:
            // Losing capture to another window forgets the pressed part, so the later release
            // clicks nothing.
            if (reinterpret_cast<HWND>(lp) != hwnd) pressed_ = Part::None;
            return false;
        case WM_SETCURSOR:
            // The hand shows only in the client area and only over the home-page link; elsewhere
            // Windows sets the cursor.
            if (reinterpret_cast<HWND>(wp) == hwnd && LOWORD(lp) == HTCLIENT && hand_) {
                POINT cur;
                GetCursorPos(&cur);
                ScreenToClient(hwnd, &cur);
                if (PartAt(cur) == Part::Label9) {
                    SetCursor(hand_.get());
                    *result = TRUE;
                    return true;
                }
            }
            return false;
        case WM_GETFONT:
            *result = reinterpret_cast<LRESULT>(font_.get());
            return true;
        case WM_CTLCOLORSTATIC:
        case WM_CTLCOLORBTN:
        case WM_CTLCOLORDLG:
            SetBkColor(reinterpret_cast<HDC>(wp), kBackColour);
            *result = reinterpret_cast<LRESULT>(backBrush_.get());
            return true;
        case WM_NCDESTROY:
            hwnd_ = nullptr;
            // The tool tip is only forgotten here; the window owns it. The loaded pictures and
            // fonts stay for a later Attach.
            tips_ = nullptr;
            pressed_ = Part::None;
            return false;
        default:
            return false;
    }
}

// Turns the twips layout into client pixels: the three caption buttons share top and size and
// differ only in their left edge, and the link uses linkBox_ once PlaceLink has filled it. None
// gives an empty rectangle, which no point falls in.
PixelRect SkinForm::PartRect(Part part) const {
    switch (part) {
        case Part::Bar:
            return ToPixels({0, 0, barWidth_, kBarHeight});
        case Part::Min:
            return ToPixels({minLeft_, kButtonTop, kButtonWidth, kButtonHeight});
        case Part::Max:
            return ToPixels({maxLeft_, kButtonTop, kButtonWidth, kButtonHeight});
        case Part::Close:
            return ToPixels({closeLeft_, kButtonTop, kButtonWidth, kButtonHeight});
        case Part::Label9:
            return linkBox_.right > linkBox_.left ? linkBox_ : ToPixels(spec_.label9);
        case Part::Vx:
            return ToPixels({spec_.vxLeft, spec_.vxTop, kVxBoxTwips, kVxBoxTwips});
        case Part::None:
            break;
    }
    return {};
}

Part SkinForm::PartAt(POINT client) const {
    // Top of the stack first; the caption buttons lie beside the bar, never on it.
    for (Part p : {Part::Close, Part::Min, Part::Max, Part::Label9, Part::Vx, Part::Bar}) {
        PixelRect r = PartRect(p);
        // Left and top edges are inside, right and bottom edges are not; the first part that
        // matches wins.
        if (client.x >= r.left && client.x < r.right && client.y >= r.top && client.y < r.bottom) return p;
    }
    return Part::None;
}

bool SkinForm::HasPointerHandling(Part part) const {
    // Close always acts, Min only when minimiseActs, Max never.
    return part == Part::Close || (part == Part::Min && spec_.minimiseActs);
}

SkinForm::Button* SkinForm::ButtonOf(Part part) {
    if (!HasPointerHandling(part)) return nullptr;
    return part == Part::Min ? &min_ : &close_;
}

// The const form shares the same mapping.
const SkinForm::Button* SkinForm::ButtonOf(Part part) const { return const_cast<SkinForm*>(this)->ButtonOf(part); }

Look SkinForm::LookOf(Part button) const {
    const Button* b = ButtonOf(button);
    return b ? b->look : Look::Rest;
}

// The tag is "1" while the button shows hover and empty otherwise.
std::string SkinForm::Tag(Part button) const {
    const Button* b = ButtonOf(button);
    return b ? b->tag : std::string();
}

void SkinForm::InvalidatePart(Part part) {
    RECT r = ToRect(PartRect(part));
    // FALSE: Paint covers the area, so no erase is asked for.
    InvalidateRect(hwnd_, &r, FALSE);
}

void SkinForm::OnMouseMove(POINT pt) { ButtonMove(PartAt(pt)); }

// Bar starts a drag without capture; Min and Close show pressed; Label9 and Vx capture without a
// change of look, so their release can click. Max, and a Min without handling, are consumed and
// ignored.
bool SkinForm::OnButtonDown(POINT pt, int mouseButton) {
    if (pressed_ != Part::None) return true;  // a second button while one is held
    Part part = PartAt(pt);
    switch (part) {
        case Part::None:
            return false;
        case Part::Bar:
            IMBar_MouseDown(mouseButton);
            return true;
        case Part::Min:
        case Part::Close:
            if (!HasPointerHandling(part)) return true;
            ButtonDown(part);
            break;
        case Part::Label9:
        case Part::Vx:
            break;
        case Part::Max:
            return true;
    }
    pressed_ = part;
    SetCapture(hwnd_);
    return true;
}

bool SkinForm::OnButtonUp(POINT pt, int mouseButton) {
    // With nothing pressed, a release is consumed over a part and passed on elsewhere.
    if (pressed_ == Part::None) return PartAt(pt) != Part::None;
    Part part = pressed_;
    pressed_ = Part::None;
    // Capture is released before ButtonUp, so the WM_CAPTURECHANGED it sends finds nothing
    // pressed.
    ReleaseCapture();
    ButtonUp(part);
    // A click is the left button released over the part it went down on. It may close the
    // window (and this skin with it), so nothing may follow it.
    if (mouseButton == kLeftButton && PartAt(pt) == part) Click(part);
    return true;
}

void SkinForm::Form_MouseMove() {
    // Only a button that carries the hover tag is repainted, so moves over the surface cost
    // nothing once both are at rest.
    for (Part p : {Part::Close, Part::Min}) {
        Button* b = ButtonOf(p);
        if (b && !b->tag.empty()) {
            b->look = Look::Rest;
            b->tag.clear();
            InvalidatePart(p);
        }
    }
}

void SkinForm::IMBar_MouseDown(int mouseButton) {
    // Only the left button drags. Capture is released and a caption press sent, so Windows runs
    // its own move loop for the borderless window.
    if (mouseButton != kLeftButton) return;
    ReleaseCapture();
    SendMessageW(hwnd_, WM_NCLBUTTONDOWN, HTCAPTION, 0);
}

void SkinForm::ButtonMove(Part part) {
    Button* b = ButtonOf(part);
    // Parts without a button get null. The empty-tag test sets hover once per entry rather than
    // repainting on every move.
    if (!b || !b->tag.empty()) return;
    b->look = Look::Hover;
    b->tag.assign(1, '1');  // the hover flag
    InvalidatePart(part);
}

void SkinForm::ButtonDown(Part part) {
    if (Button* b = ButtonOf(part)) {
        b->look = Look::Pressed;
        InvalidatePart(part);
    }
}

void SkinForm::ButtonUp(Part part) {
    if (Button* b = ButtonOf(part)) {
        // The tag is cleared even when the pointer is still over the button, so hover comes back
        // only with the next move.
        b->look = Look::Rest;
        b->tag.clear();
        InvalidatePart(part);
    }
}

void SkinForm::Click(Part part) {
    switch (part) {
        case Part::Min:
            ShowWindow(hwnd_, SW_MINIMIZE);
            break;
        case Part::Close:
            // The window's own close action runs here; it may destroy the window.
            if (spec_.onClose) spec_.onClose();
            break;
        case Part::Label9:
            skin::OpenHome();
            break;
        case Part::Vx:
            skin::OpenForum();
            break;
        default:
            break;
    }
}

void SkinForm::UpdateToolRects() {
    if (!tips_) return;
    // Tool rectangles follow the layout on every resize.
    for (Part p : {Part::Min, Part::Close, Part::Label9, Part::Vx})
        MoveTool(tips_, hwnd_, static_cast<UINT>(p), PartRect(p));
}

// Window rectangle and client area are the same size for this borderless popup. At 15 twips a
// pixel, a 364-pixel-wide window lays out as 5460 twips.
void SkinForm::Form_Resize() {
    if (!hwnd_ || IsIconic(hwnd_)) return;
    RECT r;
    if (!GetWindowRect(hwnd_, &r)) return;
    int wPx = r.right - r.left;
    int hPx = r.bottom - r.top;
    int w = wPx * kTwipsPerPixel;
    int h = hPx * kTwipsPerPixel;
    FrameLayout layout = ComputeFrameLayout(w, h);
    // Steps 1-4: a width the bar cannot take leaves it as it was.
    if (layout.barWidth) barWidth_ = *layout.barWidth;
    maxLeft_ = layout.maxLeft;
    minLeft_ = layout.minLeft;
    closeLeft_ = layout.closeLeft;

    if (wPx > 0 && hPx > 0) {
        platform::WindowDc screen(hwnd_);
        // The link text is measured on a DC of the window, with the link font.
        if (screen.get()) PlaceLink(screen.get(), hPx);
        // Steps 5-9 wait for the next paint: a window that stays hidden (the tray tool's, at rest)
        // never holds a picture of its size.
        framePending_ = true;
    }
    UpdateToolRects();
    // Step 10.
    RMe();
    InvalidateRect(hwnd_, nullptr, FALSE);
}

// The link's text goes below the bottom band's divider line when its box starts above it, and the
// box that takes its clicks grows to hold the whole text, however wide the font draws it.
void SkinForm::PlaceLink(HDC dc, int heightPx) {
    // PlaceLink measures the link text with the link font and sets linkText_ and linkBox_ in
    // pixels.
    constexpr int kGapBelowDivider = 2;
    PixelRect box = ToPixels(spec_.label9);
    std::wstring home = platform::Widen(skin::kHomePage);
    HGDIOBJ oldFont = SelectObject(dc, linkFont_.get());
    SIZE size{};
    GetTextExtentPoint32W(dc, home.c_str(), static_cast<int>(home.size()), &size);
    SelectObject(dc, oldFont);
    // If the divider sits 30 pixels above the bottom of a 300-pixel window, the text starts at 300
    // - 30 + 1 + 2 = 273, unless the table's box already starts lower.
    int top = std::max(box.top, heightPx - TwipsToPixels(kBottomDividerTwips) + 1 + kGapBelowDivider);
    linkText_ = {box.left, top, box.left + size.cx, top + size.cy};
    // The click box keeps the table box's top left and grows right and down to take in the
    // measured text.
    linkBox_ = {box.left, box.top, std::max(box.right, linkText_.right), std::max(box.bottom, linkText_.bottom)};
}

// Sizes arrive in twips; every position is converted to pixels as it is drawn.
void SkinForm::PaintFrame(HDC dc, int w, int h) {
    // Step 5: the back colour wipes what was painted before.
    RECT all = ToRect(ToPixels({0, 0, w, h}));
    FillRect(dc, &all, backBrush_.get());

    // Step 6: eight pieces of the strip, later ones over earlier ones.
    if (strip_) {
        platform::UniqueHdc src(CreateCompatibleDC(dc));
        if (src) {
            HGDIOBJ old = SelectObject(src.get(), strip_.get());
            // COLORONCOLOR drops rows and columns when shrinking instead of blending them, so the
            // strip's colours stay exact.
            SetStretchBltMode(dc, COLORONCOLOR);
            // The layout is computed again from the same size Form_Resize used, so the pieces
            // agree with the button positions.
            for (const FramePiece& piece : ComputeFrameLayout(w, h).pieces) {
                PixelRect d = ToPixels(piece.dest);
                PixelRect s = ToPixels(piece.source);
                StretchBlt(dc, d.left, d.top, Width(d), Height(d), src.get(), s.left, s.top, Width(s), Height(s),
                           SRCCOPY);
            }
            SelectObject(src.get(), old);
        }
    }

    // Step 7: the title icon, the source part of it scaled onto the destination.
    const TwipsRect& from = spec_.titleIconSource;
    if (titleIcon_ && from.width > 0 && from.height > 0) {
        PixelRect d = ToPixels(kTitleIconDest);
        // When the destination is as wide as the source, the icon is drawn at its 24-pixel size
        // and x equals the destination's left; a narrower source enlarges it and shifts it left,
        // so that the source's corner lands on the destination's.
        int drawW = TwipsToPixels(kTitleIconTwips * kTitleIconDest.width / from.width);
        int drawH = TwipsToPixels(kTitleIconTwips * kTitleIconDest.height / from.height);
        int x = d.left - TwipsToPixels(from.left * kTitleIconDest.width / from.width);
        int y = d.top - TwipsToPixels(from.top * kTitleIconDest.height / from.height);
        // The clip is undone afterwards so the caption is not clipped to the icon's box.
        int saved = SaveDC(dc);
        IntersectClipRect(dc, d.left, d.top, d.right, d.bottom);
        DrawIconEx(dc, x, y, titleIcon_.get(), drawW, drawH, 0, nullptr, DI_NORMAL);
        RestoreDC(dc, saved);
    }

    // Steps 8 and 9: the caption, a light pass and then the dark one over it.
    std::wstring caption = platform::WindowTextWide(hwnd_);
    HGDIOBJ oldFont = SelectObject(dc, font_.get());
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, kCaptionLight);
    TextOutW(dc, TwipsToPixels(kCaptionLightX), TwipsToPixels(kCaptionLightY), caption.c_str(),
             static_cast<int>(caption.size()));
    SetTextColor(dc, kCaptionDark);
    TextOutW(dc, TwipsToPixels(kCaptionDarkX), TwipsToPixels(kCaptionDarkY), caption.c_str(),
             static_cast<int>(caption.size()));
    SelectObject(dc, oldFont);
}

// Rebuilds the outline from the window's size: the first shape is the base, and every later one is
// added to it by union.
void SkinForm::RMe() {
    if (!hwnd_) return;
    RECT r;
    if (!GetWindowRect(hwnd_, &r)) return;
    // The size goes to twips and back to pixels for OutlineShapes.
    int w = TwipsToPixels((r.right - r.left) * kTwipsPerPixel);
    int h = TwipsToPixels((r.bottom - r.top) * kTwipsPerPixel);
    std::vector<OutlineShape> shapes = OutlineShapes(w, h);
    platform::UniqueHrgn outline(MakeShape(shapes.front()));
    if (!outline) return;
    for (size_t i = 1; i < shapes.size(); ++i) {
        platform::UniqueHrgn shape(MakeShape(shapes[i]));  // freed once added
        if (shape) CombineRgn(outline.get(), outline.get(), shape.get(), RGN_OR);
    }
    HRGN handed = outline.release();
    if (!SetWindowRgn(hwnd_, handed, TRUE)) DeleteObject(handed);  // the window owns it only on success
}

// Steps 5-9 paint into a bitmap of the window's size, which WM_PAINT shows from then on.
void SkinForm::MakeFrame() {
    RECT r;
    if (!GetWindowRect(hwnd_, &r)) return;
    int wPx = r.right - r.left;
    int hPx = r.bottom - r.top;
    // A zero size leaves the frame pending, so the next paint tries again.
    if (wPx <= 0 || hPx <= 0) return;
    platform::WindowDc screen(hwnd_);
    if (!screen.get()) return;
    platform::UniqueHdc mem(CreateCompatibleDC(screen.get()));
    // The bitmap is made compatible with the screen DC, not the memory DC, whose default bitmap is
    // monochrome.
    platform::UniqueHbitmap bitmap(CreateCompatibleBitmap(screen.get(), wPx, hPx));
    if (!mem || !bitmap) return;
    HGDIOBJ old = SelectObject(mem.get(), bitmap.get());
    PaintFrame(mem.get(), wPx * kTwipsPerPixel, hPx * kTwipsPerPixel);
    SelectObject(mem.get(), old);
    frame_ = std::move(bitmap);
    frameW_ = wPx;
    // Paint uses this recorded size to find the area the frame does not cover.
    frameH_ = hPx;
    framePending_ = false;
}

void SkinForm::Paint(HDC dc, const RECT& dirty) {
    // Painting builds the frame from the layout the first time it is needed.
    if (framePending_) MakeFrame();
    if (frame_) {
        platform::UniqueHdc mem(CreateCompatibleDC(dc));
        if (mem) {
            HGDIOBJ old = SelectObject(mem.get(), frame_.get());
            // The dirty rectangle is copied from the same coordinates of the frame.
            BitBlt(dc, dirty.left, dirty.top, dirty.right - dirty.left, dirty.bottom - dirty.top, mem.get(), dirty.left,
                   dirty.top, SRCCOPY);
            SelectObject(mem.get(), old);
        }
        // Beyond the painted frame (a size change not yet laid out) shows the back colour.
        RECT beyondRight{frameW_, 0, dirty.right, dirty.bottom};
        RECT beyondBottom{0, frameH_, dirty.right, dirty.bottom};
        // With a 300-pixel frame and a dirty right edge of 320, the strip from 300 to 320 gets the
        // back colour.
        if (dirty.right > frameW_) FillRect(dc, &beyondRight, backBrush_.get());
        if (dirty.bottom > frameH_) FillRect(dc, &beyondBottom, backBrush_.get());
    } else {
        FillRect(dc, &dirty, backBrush_.get());
    }

    // The controls over the frame: caption-button pictures, the help icon and the home-page link.
    struct Shown {
        Part part;
        HBITMAP hover;
        HBITMAP pressed;
    } buttons[] = {{Part::Min, minHover_.get(), minPressed_.get()},
                   {Part::Close, closeHover_.get(), closePressed_.get()}};
    for (const Shown& b : buttons) {
        Look look = LookOf(b.part);
        // At rest nothing is drawn, and the frame's own painting of the button shows.
        if (look == Look::Rest) continue;
        PixelRect r = PartRect(b.part);
        DrawPicture(dc, look == Look::Hover ? b.hover : b.pressed, r.left, r.top, kPictureWidth, kPictureHeight);
    }
    if (vxIcon_) {
        PixelRect r = PartRect(Part::Vx);
        DrawIconEx(dc, r.left, r.top, vxIcon_.get(), kVxIconSize, kVxIconSize, 0, nullptr, DI_NORMAL);
    }
    // Before the first layout linkText_ is empty, so the table's box is used.
    RECT link = ToRect(linkText_.right > linkText_.left ? linkText_ : ToPixels(spec_.label9));
    std::wstring home = platform::Widen(skin::kHomePage);
    HGDIOBJ oldFont = SelectObject(dc, linkFont_.get());
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, kCaptionDark);
    DrawTextW(dc, home.c_str(), static_cast<int>(home.size()), &link,
              DT_LEFT | DT_TOP | DT_SINGLELINE | DT_NOPREFIX | DT_NOCLIP);
    SelectObject(dc, oldFont);
}

bool RegisterSkinClass(const std::string& className, WNDPROC proc, HICON icon) {
    // CS_DBLCLKS makes Windows send the double-click messages that Handle consumes; one icon
    // serves as both large and small icon.
    return platform::RegisterWindowClass(className, proc, {.style = CS_DBLCLKS, .icon = icon, .smallIcon = icon});
}

// Centres on the primary screen; a window larger than the screen gets negative coordinates.
// WS_CLIPCHILDREN keeps frame painting off the child controls.
HWND CreateSkinWindow(const std::string& className, const SkinSpec& spec, void* state, HWND owner, DWORD exStyle) {
    int w = TwipsToPixels(spec.widthTwips);
    int h = TwipsToPixels(spec.heightTwips);
    int x = (GetSystemMetrics(SM_CXSCREEN) - w) / 2;
    int y = (GetSystemMetrics(SM_CYSCREEN) - h) / 2;
    return CreateWindowExW(exStyle, platform::Widen(className).c_str(), platform::Widen(spec.caption).c_str(),
                           WS_POPUP | WS_CLIPCHILDREN | WS_SYSMENU | WS_MINIMIZEBOX, x, y, w, h, owner, nullptr,
                           Instance(), state);
}

HWND CreateControl(HWND parent, const std::string& cls, const std::string& text, DWORD style, int id,
                   const TwipsRect& rect, HFONT font, DWORD exStyle, bool visible) {
    PixelRect r = ToPixels(rect);
    HWND child = CreateWindowExW(exStyle, platform::Widen(cls).c_str(), platform::Widen(text).c_str(),
                                 WS_CHILD | (visible ? WS_VISIBLE : 0) | style, r.left, r.top, Width(r), Height(r),
                                 parent, reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), Instance(), nullptr);
    if (!child) return nullptr;
    // With no font given, the parent's WM_GETFONT answer is used; a skinned parent answers with
    // the skin's font.
    if (!font) font = reinterpret_cast<HFONT>(SendMessageW(parent, WM_GETFONT, 0, 0));
    // FALSE: the font is set without asking the control to redraw.
    if (font) SendMessageW(child, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    return child;
}

void MoveTwips(HWND child, const TwipsRect& rect) {
    PixelRect r = ToPixels(rect);
    // Position and size only; the Z-order and activation stay as they were.
    SetWindowPos(child, nullptr, r.left, r.top, Width(r), Height(r), SWP_NOZORDER | SWP_NOACTIVATE);
}

}  // namespace skin

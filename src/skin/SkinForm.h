#pragma once
// The skinned window shared by the tray tool and the address book: a borderless window with a
// rounded outline, a frame painted from the picture strip, its own title bar (drag to move),
// minimise and close images with hover and pressed pictures, the home-page link (Label9) and the
// online-help icon (Vx) in the bottom band.
//
// Use from a window's own .cpp (core/UnitDialog.cpp is a whole example):
//
//   struct FrmUnits {
//       HWND hwnd = nullptr;
//       bool ownedByWindow = false;
//       skin::SkinForm skin{skin::SkinSpec{.widthTwips = 5460, .heightTwips = 4470, .caption = "...",
//                                          .label9 = {360, 3790, 3700, 375}, .vxLeft = 4870, .vxTop = 3750,
//                                          .onClose = [this] { DestroyWindow(hwnd); }}};
//   };
//   LRESULT OwnMessages(FrmUnits& f, HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);  // the window's own
//   constexpr WNDPROC WndProc = skin::SkinWindowProc<FrmUnits, OwnMessages>;
//
//   skin::RegisterSkinClass(kFrmUnitsClass, WndProc, icon);
//   FrmUnits* state = platform::CreateWithState(std::make_unique<FrmUnits>(), [&](FrmUnits* s) {
//       return skin::CreateSkinWindow(kFrmUnitsClass, s->skin.Spec(), s, owner);
//   });
//
// Handle() answers the skin's own messages (returns true, with *result set) and lets the window see
// the rest. It runs the frame layout on WM_SIZE and still returns false there, so a window may also
// act on WM_SIZE (one that must act before the layout, as the main window's fixed size, handles
// WM_SIZE before calling Handle). Mouse messages over the skin's parts are consumed; over the
// window's own surface they clear the caption buttons' hover and are passed on (false), so the
// window sees its own clicks. WM_CTLCOLORSTATIC, WM_CTLCOLORBTN and WM_CTLCOLORDLG get the back
// colour unless the window answers them first. In a dialog procedure, store *result with
// SetWindowLongPtr(DWLP_MSGRESULT) when Handle returns true.
#include <functional>
#include <string>

#include <windows.h>

#include "platform/UniqueHandle.h"
#include "skin/SkinLayout.h"

namespace skin {

// The back colour of every skinned window and the two caption colours.
inline constexpr COLORREF kBackColour = RGB(250, 250, 250);
inline constexpr COLORREF kCaptionLight = RGB(151, 169, 193);
inline constexpr COLORREF kCaptionDark = RGB(31, 96, 169);

// Per-window settings, in twips (the per-window table of Label9 and Vx positions).
struct SkinSpec {
    int widthTwips = 0;
    int heightTwips = 0;
    std::string caption;  // the window text; the frame shows it as at the last resize
    TwipsRect label9{};   // home-page link
    int vxLeft = 0;       // online-help icon (a 420 x 420 box)
    int vxTop = 0;
    bool minimiseActs = true;                      // false on frmConfigurar and Form2: the painted button does nothing
    TwipsRect titleIconSource = kTitleIconSource;  // the main window takes {0, 0, 340, 340}
    std::function<void()> onClose{};               // Imclose_Click: the window's own close action
};

// The parts of the skin a pointer can be over.
enum class Part { None, Bar, Min, Max, Close, Label9, Vx };
// What a caption button shows on top of the painted frame.
enum class Look { Rest, Hover, Pressed };

class SkinForm {
public:
    SkinForm() = default;
    explicit SkinForm(SkinSpec spec) : spec_(std::move(spec)) {}
    SkinForm(const SkinForm&) = delete;
    SkinForm& operator=(const SkinForm&) = delete;

    const SkinSpec& Spec() const { return spec_; }
    SkinSpec& Spec() { return spec_; }

    // Forward every message here first. Attaches itself at WM_CREATE / WM_INITDIALOG (or call
    // Attach yourself earlier); forgets the window at WM_NCDESTROY.
    bool Handle(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp, LRESULT* result);
    // Loads the pictures, fonts and tool tips for this window. Safe to call more than once.
    void Attach(HWND hwnd);

    // Gives the window its rounded outline from its current size.
    void RMe();
    // The frame layout and painting of one resize (ends with RMe). Handle runs it on WM_SIZE.
    void Form_Resize();

    // The skin's font (SimSun 10.5 points, GB2312) and its bold form; owned by the skin.
    HFONT Font() const { return font_.get(); }
    HFONT BoldFont() const { return boldFont_.get(); }
    HWND Hwnd() const { return hwnd_; }

    // Where a part is now, in client pixels, and the caption buttons' look and tag.
    PixelRect PartRect(Part part) const;
    Look LookOf(Part button) const;
    std::string Tag(Part button) const;
    Part PartAt(POINT client) const;

private:
    struct Button {
        Look look = Look::Rest;
        std::string tag;
    };

    void OnMouseMove(POINT pt);
    bool OnButtonDown(POINT pt, int mouseButton);
    bool OnButtonUp(POINT pt, int mouseButton);
    void Form_MouseMove();
    void IMBar_MouseDown(int mouseButton);
    void ButtonMove(Part part);
    void ButtonDown(Part part);
    void ButtonUp(Part part);
    void Click(Part part);
    bool HasPointerHandling(Part part) const;
    Button* ButtonOf(Part part);
    const Button* ButtonOf(Part part) const;
    void InvalidatePart(Part part);
    void Paint(HDC dc, const RECT& dirty);
    void PaintFrame(HDC dc, int wTwips, int hTwips);
    void MakeFrame();  // PaintFrame into frame_, at the first paint after a layout
    void UpdateToolRects();
    void PlaceLink(HDC dc, int heightPx);

    SkinSpec spec_;
    HWND hwnd_ = nullptr;
    HWND tips_ = nullptr;  // destroyed with the window it belongs to

    // Positions set by the layout, in twips.
    int barWidth_ = 0;
    int minLeft_ = 0;
    int maxLeft_ = 0;
    int closeLeft_ = 0;
    Button min_;
    Button close_;
    Part pressed_ = Part::None;  // the part that holds the mouse capture
    // Where the link's text is drawn and the box that takes its clicks (the table's box grown to
    // hold the text), in pixels; empty until the first layout.
    PixelRect linkText_{};
    PixelRect linkBox_{};

    platform::UniqueHbitmap frame_;  // what the last layout painted
    int frameW_ = 0;
    int frameH_ = 0;
    bool framePending_ = false;  // laid out since the frame was painted
    platform::UniqueHbitmap strip_;
    platform::UniqueHbitmap minHover_, minPressed_, closeHover_, closePressed_;
    platform::UniqueHicon titleIcon_;
    platform::UniqueHicon vxIcon_;
    platform::UniqueHcursor hand_;
    platform::UniqueHfont font_;
    platform::UniqueHfont boldFont_;
    platform::UniqueHfont linkFont_;
    platform::UniqueHbrush backBrush_;
};

// Registers a window class for skinned windows (once per class name; again is harmless).
bool RegisterSkinClass(const std::string& className, WNDPROC proc, HICON icon = nullptr);
// Creates the borderless skinned window of the SkinSpec's size, centred on the screen, not shown.
// `state` arrives as CREATESTRUCT::lpCreateParams at WM_NCCREATE.
HWND CreateSkinWindow(const std::string& className, const SkinSpec& spec, void* state, HWND owner = nullptr,
                      DWORD exStyle = 0);

// Child controls placed in twips, with the given font (the skin's font when null is passed and the
// parent answers WM_GETFONT); shown unless visible is false.
HWND CreateControl(HWND parent, const std::string& cls, const std::string& text, DWORD style, int id,
                   const TwipsRect& rect, HFONT font = nullptr, DWORD exStyle = 0, bool visible = true);
void MoveTwips(HWND child, const TwipsRect& rect);

}  // namespace skin

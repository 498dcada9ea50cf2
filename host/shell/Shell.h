// The handheld shell's calls that forms use: full-screen dialogs, the band at the top of
// the screen that the shell keeps for itself, the input panel and tap-and-hold.
#pragma once

#include "host/win/WinTypes.h"

constexpr DWORD SHIDIM_FLAGS = 0x0001;
constexpr DWORD SHIDIF_DONEBUTTON = 0x0001;
constexpr DWORD SHIDIF_SIZEDLG = 0x0002;
constexpr DWORD SHIDIF_SIZEDLGFULLSCREEN = 0x0004;

struct SHINITDLGINFO {
    DWORD dwMask = 0;
    HWND hDlg;
    DWORD dwFlags = 0;
};

// Sizes a dialog to the screen below the shell's band (with SHIDIF_SIZEDLGFULLSCREEN) and
// shows the band with the dialog's title: "ok" at its right with SHIDIF_DONEBUTTON.
BOOL SHInitDialog(SHINITDLGINFO* info);

// The height of the band at the top of the screen that windows sized by the shell leave free.
constexpr int kShellBandHeight = 26;

// The input panel. This machine has none that shows by itself: it stays hidden unless a
// test shows one through SetInputPanelForTesting.
constexpr DWORD SIPF_OFF = 0x00000000;
constexpr DWORD SIPF_ON = 0x00000001;
constexpr DWORD SIPF_DOCKED = 0x00000002;
constexpr DWORD SIPF_LOCKED = 0x00000004;

struct SIPINFO {
    DWORD cbSize = 0;
    DWORD fdwFlags = 0;
    RECT rcVisibleDesktop;
    RECT rcSipRect;
    DWORD dwImDataSize = 0;
    void* pvImData = nullptr;
};

// Fills the panel's state and the part of the screen it leaves visible (below the shell's
// band); FALSE when cbSize is not that of SIPINFO.
BOOL SipGetInfo(SIPINFO* info);

// The input-panel preference of a window: the shell raises or lowers the panel for it.
// A change of the panel's state is sent to every top-level window as WM_SETTINGCHANGE
// with SPI_SETSIPINFO. SIP_DOWN lowers it as SIP_FORCEDOWN does: no other program here
// holds it up. FALSE for a window that does not exist or a state that is no state.
// A fixed underlying type: callers may pass values outside the list, which are refused.
enum SIPSTATE : int { SIP_UP = 0, SIP_DOWN = 1, SIP_FORCEDOWN = 2, SIP_UNCHANGED = 3, SIP_INPUTDIALOG = 4 };
constexpr UINT SPI_SETSIPINFO = 224;
BOOL SHSipPreference(HWND hwnd, SIPSTATE state);

// The panel that SHSipPreference raises: across the bottom of the screen. The forms here
// carry their menu bars inside them, so a form sized to the rest of the screen keeps its bar.
// Its keys type into the focus as the physical keyboard's do.
constexpr int kInputPanelHeight = 80;
inline constexpr const char16_t* kInputPanelClass = u"SipWndClass";

struct SHACTIVATEINFO {
    DWORD cbSize = 0;
    HWND hwndLastFocus;
    DWORD flags = 0;
};

// A window's answer to WM_SETTINGCHANGE: for SPI_SETSIPINFO, the window is sized to the screen
// below the band, its controls that the panel would cover fitted above it (a row along the
// bottom moving up over the panel's height, a taller control cut above the rows that moved),
// its menu bar left at the foot; lowering the panel puts them back. FALSE for no window or
// a wrong cbSize.
BOOL SHHandleWMSettingChange(HWND hwnd, WPARAM wParam, LPARAM lParam, SHACTIVATEINFO* info);

// The input-panel button that the shell puts at the right end of a menu bar.
inline constexpr const char16_t* kInputPanelButtonClass = u"MS_SIPBUTTON";
constexpr int kInputPanelButtonWidth = 24;

// Tap-and-hold: the recogniser waits while the pen stays down near ptDown; a hold of the
// platform's hold time makes the gesture.
constexpr DWORD SHRG_RETURNCMD = 0x00000001;
constexpr DWORD SHRG_NOTIFYPARENT = 0x00000002;
constexpr DWORD SHRG_LONGDELAY = 0x00000008;
constexpr DWORD GN_CONTEXTMENU = 1000;
constexpr UINT WM_CONTEXTMENU = 0x007B;

struct SHRGINFO {
    DWORD cbSize = 0;
    HWND hwndClient;
    POINT ptDown;
    DWORD dwFlags = 0;
};

constexpr DWORD kHoldTimeMs = 500;
constexpr DWORD kLongHoldTimeMs = 1000;
// How far (in pixels, either axis) the pen may wander and still be held in place.
constexpr int kHoldSlop = 5;

// With SHRG_RETURNCMD: GN_CONTEXTMENU when the pen was held, else 0. Without it the
// window (or its parent, with SHRG_NOTIFYPARENT) is sent WM_CONTEXTMENU on a hold and the
// result is the same. Pen messages that end the wait stay in the queue.
DWORD SHRecognizeGesture(SHRGINFO* info);

namespace host::shell {

// Where SHSipPreference shows the panel on the present screen, in screen coordinates.
RECT InputPanelRect();

// Shows (with the panel's rectangle in screen coordinates) or hides the input panel, quietly:
// no window shows it and nobody is told.
void SetInputPanelForTesting(bool shown, RECT panel = RECT{0, 0, 0, 0});

// The window that shows the panel SHSipPreference raises; null before the first raise.
HWND InputPanelWindow();
bool IsInputPanelUp();

// After a change of the panel: a box (a dialog of its own size, not a form the shell sized)
// that reaches under the raised panel is fitted above it as SHHandleWMSettingChange fits a form;
// -1, for a panel gone down, gives its controls their places back.
void FitBoxesToPanel(int panelTop);
// The same for the active window, a box that may have come up over the raised panel.
void FitActiveBoxToPanel();
// The window manager's listener for a change of the active window, a title or a showing: a
// box that came up is fitted above the raised panel, and the title band shows the active window.
void OnWindowsChanged();

// Puts the input-panel button at the right end of a menu bar; its window, null on failure.
HWND AddInputPanelButton(HWND bar);
// A full-screen window with no menu bar of its own gets the bar the shell shows in its place:
// empty but for the input-panel button, at the window's foot, with id `id`. The window's bar
// (the one it had, or the new one); null when none could be made.
HWND EnsureMenuBar(HWND window, UINT id);
void RepaintInputPanelButtons();

// When set, SHRecognizeGesture returns the hook's answer instead of watching the pen;
// null removes the hook.
void SetGestureHookForTesting(DWORD (*hook)(const SHRGINFO& info));

}  // namespace host::shell

// The edge of the host: where the screen's pixels go and where pen and key input comes
// from. Nothing above the window manager knows which back end is in use.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace host::display {

// Char is a typed character, given to the focus as it stands (a script's text). Wheel is the
// mouse wheel turned over a screen point, by 120 a notch, above 0 away from the user.
enum class InputKind { PenDown, PenMove, PenUp, KeyDown, KeyUp, Char, Wheel, Quit };
inline constexpr int kWheelNotch = 120;

struct InputEvent {
    InputKind kind = InputKind::PenMove;
    int x = 0;    // screen coordinates, for pen input
    int y = 0;
    int key = 0;  // virtual-key code for key input, UTF-16 unit for Char, turn for Wheel, exit code for Quit
};

// Raw input waiting for the window manager, oldest first.
void PushInput(const InputEvent& event);
bool PopInput(InputEvent* out);
bool HasInput();
void ClearInput();

class Backend {
public:
    virtual ~Backend() = default;
    // Shows the screen framebuffer as it is now.
    virtual void Present() = 0;
    // Moves pending platform input (window events) into the input queue.
    virtual void PumpInput() = 0;
    // How often a waiting loop must call PumpInput; 0 when input only comes from
    // PushInput (the headless back end).
    virtual int PollIntervalMs() const = 0;
    // Whether a person can answer what is shown (a window on a desktop).
    virtual bool HasViewer() const = 0;
    // Names the desktop window (UTF-8); a back end without one has nothing to name.
    virtual void SetTitle(const std::string&) {}
    // The program's icon, 0xAARRGGBB pixels top row first, where the desktop shows a window's;
    // a back end without a window has nowhere to show it.
    virtual void ShowIcon(const std::vector<std::uint32_t>& pixels, int width, int height)
    {
        (void)pixels, (void)width, (void)height;
    }
};

// The back end in use; the headless one until another is installed.
Backend& Current();
void Install(std::unique_ptr<Backend> backend);

}  // namespace host::display

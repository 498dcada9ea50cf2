/*
 * Runs the SDL back end against a real X server and checks both directions of its work. For
 * output, a test paints the shared screen, calls Present and compares the window's pixels with the
 * screen's. For input, it pushes SDL events, pumps the back end and reads what arrives in the
 * host's input queue. The screen, the input queue and the environment belong to the whole process,
 * so the fixture sets them up before each window is opened.
 */
#include <gtest/gtest.h>

#include <SDL.h>

#include <memory>
#include <vector>

#include "XvfbServer.h"
#include "host/display/DisplayOptions.h"
#include "host/display/headless/HeadlessBackend.h"
#include "host/display/sdl/SdlBackend.h"
#include "host/win/WinConstants.h"

using host::display::InputEvent;
using host::display::InputKind;
using host::display::SdlBackend;

namespace {

// googletest builds a new fixture for each test, so each one starts its own server and window.
class SdlBackendTest : public testing::Test {
protected:
    void SetUp() override
    {
        const std::string binary = XvfbServer::FindBinary();
        // A skip in SetUp keeps the test body from running, so a machine without Xvfb reports
        // skips, not failures.
        if (binary.empty())
            GTEST_SKIP() << "Xvfb is not installed";
        // Start also points DISPLAY at the new server, so it must succeed before a window is
        // opened.
        ASSERT_TRUE(m_server.Start(binary));
        // Overrides a driver chosen in the caller's environment, which could keep SDL off the X
        // server.
        setenv("SDL_VIDEODRIVER", "x11", 1);
        // Events left in the queue by an earlier test would otherwise be counted in this one.
        host::display::ClearInput();
    }

    // Opens the window over a screen of the given size.
    void Open(int width, int height, int scale)
    {
        // Open is given a scale but no size, so the screen must have its size first.
        host::gdi::ResizeScreen(width, height);
        m_backend = SdlBackend::Open(scale, "display test");
        ASSERT_NE(m_backend, nullptr) << SDL_GetError();
    }

    // Pushes a platform event as the window system would deliver it to our window.
    void Inject(SDL_Event event) { ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError(); }

    // The point is in window pixels, before the scale is divided out. The event carries our
    // window's id, so Open must have run.
    SDL_Event Button(Uint32 type, Uint8 button, int x, int y) const
    {
        SDL_Event event{};
        event.button.type = type;
        event.button.windowID = m_backend->WindowId();
        event.button.button = button;
        event.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
        event.button.x = x;
        event.button.y = y;
        return event;
    }

    // Takes window pixels like Button; negative values stand for a pointer dragged past the left
    // or top edge.
    SDL_Event Motion(int x, int y) const
    {
        SDL_Event event{};
        event.motion.type = SDL_MOUSEMOTION;
        event.motion.windowID = m_backend->WindowId();
        event.motion.x = x;
        event.motion.y = y;
        return event;
    }

    // Sets the keycode and leaves the scancode zero, so the tests exercise the mapping by keycode.
    SDL_Event Key(Uint32 type, SDL_Keycode key) const
    {
        SDL_Event event{};
        event.key.type = type;
        event.key.windowID = m_backend->WindowId();
        event.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
        event.key.keysym.sym = key;
        return event;
    }

    // The queue's pen and key events after a pump; window-system chatter is not among them.
    std::vector<InputEvent> Pumped()
    {
        // The pump moves waiting SDL events into the host queue, and the loop then empties it in
        // order. A call made right after Open therefore clears the start-up events out of the way.
        m_backend->PumpInput();
        std::vector<InputEvent> events;
        for (InputEvent event; host::display::PopInput(&event);)
            events.push_back(event);
        return events;
    }

    // Members are destroyed in reverse order, so the window closes while its server is still
    // running. Swapping these two would stop the server first.
    XvfbServer m_server;
    std::unique_ptr<SdlBackend> m_backend;
};

// Red follows x, green follows y and blue alternates like a chessboard, so a picture shifted by
// one pixel or with mixed-up channels doesn't match. Pixel (1, 2) is 0x070AFF: red 7, green 10,
// blue 255.
void PaintScene(host::gdi::Surface& screen)
{
    for (int y = 0; y < screen.height; ++y)
        for (int x = 0; x < screen.width; ++x)
            screen.At(x, y) = std::uint32_t(x * 7 & 0xFF) << 16 | std::uint32_t(y * 5 & 0xFF) << 8 |
                              std::uint32_t((x + y) & 1 ? 0xFF : 0x00);
}

// Every window pixel is the framebuffer pixel it scales up from.
void ExpectWindowShowsScreen(SdlBackend& backend)
{
    const host::gdi::Surface& screen = host::gdi::Screen();
    const int scale = backend.Scale();
    host::gdi::Surface window;
    ASSERT_TRUE(backend.ReadWindowPixels(&window)) << SDL_GetError();
    // The sizes must agree before the loop, or x / scale could run past the screen's edge.
    ASSERT_EQ(window.width, screen.width * scale);
    ASSERT_EQ(window.height, screen.height * scale);
    // Mismatches are counted so that a bad frame gives one failure, not one per pixel. At scale 3,
    // window columns 3 to 5 must all show screen column 1.
    int wrong = 0;
    for (int y = 0; y < window.height; ++y)
        for (int x = 0; x < window.width; ++x)
            wrong += window.At(x, y) != screen.At(x / scale, y / scale);
    EXPECT_EQ(wrong, 0);
}

}  // namespace

TEST_F(SdlBackendTest, PresentShowsTheFramebufferScaled)
{
    Open(40, 30, 3);
    PaintScene(host::gdi::Screen());
    m_backend->Present();
    ExpectWindowShowsScreen(*m_backend);

    // A later frame replaces the first one wholly.
    host::gdi::Screen().At(0, 0) = 0x123456;
    // With (0, 0) this covers opposite corners, the first and last pixels of the 40 by 30 screen.
    host::gdi::Screen().At(39, 29) = 0xFEDCBA;
    m_backend->Present();
    ExpectWindowShowsScreen(*m_backend);
}

TEST_F(SdlBackendTest, ResizedScreenResizesTheWindow)
{
    Open(40, 30, 2);
    m_backend->Present();
    // The back end isn't told of the new size; the next Present has to notice it and bring the
    // window to 48 by 40.
    host::gdi::ResizeScreen(24, 20);
    PaintScene(host::gdi::Screen());
    m_backend->Present();
    ExpectWindowShowsScreen(*m_backend);
}

TEST_F(SdlBackendTest, LeftClickBecomesPenDownAndUpAtTheScreenPoint)
{
    Open(40, 30, 3);
    Pumped();  // the window's own start-up events
    Inject(Motion(10, 10));  // the pen is up: no move
    // At scale 3 window point (31, 17) is screen point (10, 5), and the later points (44, 20) and
    // (47, 23) become (14, 6) and (15, 7).
    Inject(Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 31, 17));
    Inject(Motion(44, 20));
    Inject(Button(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 47, 23));
    Inject(Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT, 5, 5));  // not the stylus
    const std::vector<InputEvent> events = Pumped();
    ASSERT_EQ(events.size(), 3u);
    const struct {
        InputKind kind;
        int x, y;
    } expected[] = {{InputKind::PenDown, 10, 5}, {InputKind::PenMove, 14, 6}, {InputKind::PenUp, 15, 7}};
    for (std::size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(events[i].kind, expected[i].kind);
        EXPECT_EQ(events[i].x, expected[i].x);
        EXPECT_EQ(events[i].y, expected[i].y);
    }
}

TEST_F(SdlBackendTest, DragOutsideTheWindowKeepsReportingAndRoundsDown)
{
    Open(40, 30, 2);
    Pumped();
    Inject(Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 1, 1));
    // Division must round down, not towards zero: at scale 2, -1 gives -1 and -3 gives -2, where
    // plain integer division would give 0 and -1 and pull the pen back towards the screen.
    Inject(Motion(-1, -3));
    Inject(Button(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, -1, -3));
    const std::vector<InputEvent> events = Pumped();
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(events[1].kind, InputKind::PenMove);
    EXPECT_EQ(events[1].x, -1);
    EXPECT_EQ(events[1].y, -2);
    EXPECT_EQ(events[2].kind, InputKind::PenUp);
}

TEST_F(SdlBackendTest, TheWheelBecomesATurnOfNotchesAtTheScreenPoint)
{
    Open(40, 30, 2);
    Pumped();
    // The pointer at (21, 9) lands on screen point (10, 4) at scale 2.
    auto wheel = [&](int notches, Uint32 direction) {
        SDL_Event event{};
        event.wheel.type = SDL_MOUSEWHEEL;
        event.wheel.windowID = m_backend->WindowId();
        event.wheel.y = notches;
        event.wheel.direction = direction;
        event.wheel.mouseX = 21;
        event.wheel.mouseY = 9;
        return event;
    };
    Inject(wheel(-2, SDL_MOUSEWHEEL_NORMAL));
    Inject(wheel(1, SDL_MOUSEWHEEL_FLIPPED));  // a flipped wheel turned back reads as towards the user
    Inject(wheel(0, SDL_MOUSEWHEEL_NORMAL));   // a sideways turn: nothing
    const std::vector<InputEvent> events = Pumped();
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].kind, InputKind::Wheel);
    // A wheel event carries its turn in key, 120 to a notch: -2 notches give -240, and the flipped
    // 1 becomes -1 and gives -120.
    EXPECT_EQ(events[0].key, -240);
    EXPECT_EQ(events[0].x, 10);
    EXPECT_EQ(events[0].y, 4);
    EXPECT_EQ(events[1].key, -120);
}

TEST_F(SdlBackendTest, KeysAndCloseBecomeKeyAndQuitEvents)
{
    Open(40, 30, 1);
    Pumped();
    Inject(Key(SDL_KEYDOWN, SDLK_DOWN));
    Inject(Key(SDL_KEYUP, SDLK_DOWN));
    Inject(Key(SDL_KEYDOWN, SDLK_F12));  // no handheld key
    Inject(Key(SDL_KEYDOWN, SDLK_q));
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    Inject(quit);
    const std::vector<InputEvent> events = Pumped();
    // Five events went in; F12 has no mapping and is dropped, while the quit request comes through
    // in its place in the order.
    ASSERT_EQ(events.size(), 4u);
    EXPECT_EQ(events[0].kind, InputKind::KeyDown);
    EXPECT_EQ(events[0].key, VK_DOWN);
    EXPECT_EQ(events[1].kind, InputKind::KeyUp);
    EXPECT_EQ(events[1].key, VK_DOWN);
    EXPECT_EQ(events[2].kind, InputKind::KeyDown);
    EXPECT_EQ(events[2].key, 'Q');
    EXPECT_EQ(events[3].kind, InputKind::Quit);
    EXPECT_EQ(m_backend->PollIntervalMs(), 10);
}

TEST_F(SdlBackendTest, AutoChoosesTheWindowWhenADisplayIsThere)
{
    // A value set in the caller's environment could decide the choice of back end instead of the
    // automatic one.
    unsetenv("BIBLE_DISPLAY");
    // The strings own writable storage, because argv needs char* and not const char*.
    std::string words[] = {"/usr/bin/bible", "--screen=64x48", "--scale=2"};
    char* argv[] = {words[0].data(), words[1].data(), words[2].data(), nullptr};
    int argc = 3;
    ASSERT_TRUE(host::display::SetUp(argc, argv));
    // SetUp takes the options it knows out of the arguments, leaving the program name alone.
    EXPECT_EQ(argc, 1);
    // The cast gives null when some other back end was chosen.
    auto* backend = dynamic_cast<SdlBackend*>(&host::display::Current());
    ASSERT_NE(backend, nullptr);
    EXPECT_EQ(backend->Scale(), 2);
    PaintScene(host::gdi::Screen());
    backend->Present();
    ExpectWindowShowsScreen(*backend);
    // The installed back end belongs to the process and would outlive this test, so the window is
    // replaced while m_server still runs. The backend pointer must not be used after this.
    host::display::Install(std::make_unique<host::display::HeadlessBackend>());
}

// SDL2 window, renderer and one streaming texture the size of the screen; the
// texture's XRGB8888 format is the framebuffer's own, so a frame is one upload.
#include "host/display/sdl/SdlBackend.h"

#include "host/display/sdl/SdlKeys.h"
#include "host/display/sdl/SdlLibrary.h"
#include "host/display/sdl/X11Watch.h"

namespace host::display {
namespace {

// Rounds toward minus infinity: a captured pen left of the window is at x < 0.
int ScaleDown(int value, int scale) { return value >= 0 ? value / scale : -((-value + scale - 1) / scale); }

// The window destroyed or its display cut from outside: the program ends as when the window is
// closed, and nothing is asked of the window any more.
bool g_windowLost = false;

void OnWindowLost()
{
    g_windowLost = true;
    PushInput(InputEvent{InputKind::Quit, 0, 0, 0});
}

}  // namespace

std::unique_ptr<SdlBackend> SdlBackend::Open(int scale, const char* title)
{
    const SdlFunctions* sdl = Sdl();
    if (scale < 1 || sdl == nullptr || sdl->InitSubSystem(SDL_INIT_VIDEO) != 0)
        return nullptr;
    // Pixels stay sharp when scaled up, as on a real screen seen closer.
    sdl->SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
    // A handheld screen is small enough to draw in software; starting a GPU driver
    // would cost more than every frame of a session and differ from machine to machine.
    sdl->SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    std::unique_ptr<SdlBackend> backend(new SdlBackend(*sdl, scale));
    const host::gdi::ScreenExtent screen = host::gdi::ScreenSize();
    backend->m_window = sdl->CreateWindow(title, SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED,
                                         screen.width * scale, screen.height * scale, SDL_WINDOW_SHOWN);
    if (backend->m_window == nullptr)
        return nullptr;
    // Keys arrive as key codes; turning them into characters is the window manager's part.
    sdl->StopTextInput();
    backend->m_renderer = sdl->CreateRenderer(backend->m_window, -1, SDL_RENDERER_SOFTWARE);
    if (backend->m_renderer == nullptr || !backend->FitToScreen())
        return nullptr;
    g_windowLost = false;
    WatchX11Window(*sdl, backend->m_window, OnWindowLost);
    return backend;
}

SdlBackend::~SdlBackend()
{
    // A lost window's calls would wait for answers from a display that gives none.
    if (g_windowLost)
        return;
    UnwatchX11Window();
    if (m_texture != nullptr)
        m_sdl.DestroyTexture(m_texture);
    if (m_renderer != nullptr)
        m_sdl.DestroyRenderer(m_renderer);
    if (m_window != nullptr)
        m_sdl.DestroyWindow(m_window);
    m_sdl.QuitSubSystem(SDL_INIT_VIDEO);
}

std::uint32_t SdlBackend::WindowId() const { return m_sdl.GetWindowID(m_window); }

bool SdlBackend::FitToScreen()
{
    const host::gdi::ScreenExtent screen = host::gdi::ScreenSize();
    if (m_texture != nullptr && screen.width == m_textureWidth && screen.height == m_textureHeight)
        return true;
    if (m_texture != nullptr)
        m_sdl.DestroyTexture(m_texture);
    m_texture = m_sdl.CreateTexture(m_renderer, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING, screen.width,
                                  screen.height);
    if (m_texture == nullptr) {
        m_textureWidth = m_textureHeight = 0;
        return false;
    }
    m_textureWidth = screen.width;
    m_textureHeight = screen.height;
    m_sdl.SetWindowSize(m_window, screen.width * m_scale, screen.height * m_scale);
    return true;
}

void SdlBackend::DrawFrame()
{
    m_sdl.RenderClear(m_renderer);
    SDL_Rect whole{0, 0, m_textureWidth * m_scale, m_textureHeight * m_scale};
    m_sdl.RenderCopy(m_renderer, m_texture, nullptr, &whole);
}

void SdlBackend::SetTitle(const std::string& title)
{
    if (!g_windowLost)
        m_sdl.SetWindowTitle(m_window, title.c_str());
}

void SdlBackend::Present()
{
    if (g_windowLost || !FitToScreen())
        return;
    const host::gdi::Surface& screen = host::gdi::Screen();
    m_sdl.UpdateTexture(m_texture, nullptr, screen.pixels.data(), screen.width * int(sizeof(std::uint32_t)));
    DrawFrame();
    m_sdl.RenderPresent(m_renderer);
}

bool SdlBackend::ReadWindowPixels(host::gdi::Surface* out)
{
    if (g_windowLost || m_texture == nullptr)
        return false;
    host::gdi::Surface frame(m_textureWidth * m_scale, m_textureHeight * m_scale);
    DrawFrame();
    const SDL_Rect whole{0, 0, frame.width, frame.height};
    const bool read = m_sdl.RenderReadPixels(m_renderer, &whole, SDL_PIXELFORMAT_RGB888, frame.pixels.data(),
                                           frame.width * int(sizeof(std::uint32_t))) == 0;
    m_sdl.RenderPresent(m_renderer);
    if (!read)
        return false;
    for (std::uint32_t& pixel : frame.pixels)
        pixel &= 0xFFFFFF;
    *out = std::move(frame);
    return true;
}

void SdlBackend::PushPen(InputKind kind, int windowX, int windowY)
{
    m_lastPenX = windowX;
    m_lastPenY = windowY;
    PushInput(InputEvent{kind, ScaleDown(windowX, m_scale), ScaleDown(windowY, m_scale), 0});
}

void SdlBackend::PumpInput()
{
    SDL_Event event;
    while (!g_windowLost && m_sdl.PollEvent(&event)) {
        switch (event.type) {
        case SDL_QUIT:
            PushInput(InputEvent{InputKind::Quit, 0, 0, 0});
            break;
        case SDL_WINDOWEVENT:
            if (event.window.event == SDL_WINDOWEVENT_EXPOSED && m_texture != nullptr) {
                DrawFrame();
                m_sdl.RenderPresent(m_renderer);
            } else if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST && m_penDown) {
                // The button's release may go to another window; the stylus must not stay down.
                m_penDown = false;
                m_sdl.CaptureMouse(SDL_FALSE);
                PushPen(InputKind::PenUp, m_lastPenX, m_lastPenY);
            }
            break;
        case SDL_MOUSEBUTTONDOWN:
            if (event.button.button == SDL_BUTTON_LEFT && !m_penDown) {
                m_penDown = true;
                m_sdl.CaptureMouse(SDL_TRUE);  // a drag that leaves the window still reports
                PushPen(InputKind::PenDown, event.button.x, event.button.y);
            }
            break;
        case SDL_MOUSEMOTION:
            if (m_penDown)
                PushPen(InputKind::PenMove, event.motion.x, event.motion.y);
            break;
        case SDL_MOUSEBUTTONUP:
            if (event.button.button == SDL_BUTTON_LEFT && m_penDown) {
                m_penDown = false;
                m_sdl.CaptureMouse(SDL_FALSE);
                PushPen(InputKind::PenUp, event.button.x, event.button.y);
            }
            break;
        case SDL_MOUSEWHEEL: {
            const int notches = event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -event.wheel.y : event.wheel.y;
            if (notches != 0)
                PushInput(InputEvent{InputKind::Wheel, ScaleDown(event.wheel.mouseX, m_scale),
                                     ScaleDown(event.wheel.mouseY, m_scale), notches * kWheelNotch});
            break;
        }
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            if (const int key = VirtualKeyFromSdl(event.key.keysym.sym); key != 0)
                PushInput(InputEvent{event.type == SDL_KEYDOWN ? InputKind::KeyDown : InputKind::KeyUp, 0, 0, key});
            break;
        default:
            break;
        }
    }
}

void SdlBackend::ShowIcon(const std::vector<std::uint32_t>& pixels, int width, int height)
{
    if (!m_window || g_windowLost || width <= 0 || height <= 0 ||
        pixels.size() != static_cast<std::size_t>(width) * height)
        return;
    std::vector<std::uint32_t> copy = pixels;  // SDL may keep the surface's bytes until it is freed
    SDL_Surface* icon =
        m_sdl.CreateRGBSurfaceWithFormatFrom(copy.data(), width, height, 32, width * 4, SDL_PIXELFORMAT_ARGB8888);
    if (!icon)
        return;
    m_sdl.SetWindowIcon(m_window, icon);
    m_sdl.FreeSurface(icon);
}

}  // namespace host::display

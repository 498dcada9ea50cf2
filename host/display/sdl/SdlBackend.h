// The back end with a desktop window: the screen framebuffer shown through SDL2,
// scaled by a whole factor; the mouse is the stylus and the keyboard the hardware keys.
#pragma once

#include <memory>

#include "host/display/Display.h"
#include "host/gdi/Surface.h"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Texture;

namespace host::display {

struct SdlFunctions;

class SdlBackend : public Backend {
public:
    // A window titled `title`; null when SDL cannot be loaded, has no video or the window
    // cannot be made.
    static std::unique_ptr<SdlBackend> Open(int scale, const char* title);
    ~SdlBackend() override;
    SdlBackend(const SdlBackend&) = delete;
    SdlBackend& operator=(const SdlBackend&) = delete;

    // Follows the screen's size: a resized screen resizes the window.
    void Present() override;
    void PumpInput() override;
    int PollIntervalMs() const override { return 10; }
    bool HasViewer() const override { return true; }
    void SetTitle(const std::string& title) override;
    void ShowIcon(const std::vector<std::uint32_t>& pixels, int width, int height) override;

    int Scale() const { return m_scale; }
    std::uint32_t WindowId() const;
    // The last presented frame as the window shows it, at window size (tests).
    bool ReadWindowPixels(host::gdi::Surface* out);

private:
    SdlBackend(const SdlFunctions& sdl, int scale) : m_sdl(sdl), m_scale(scale) {}
    bool FitToScreen();
    void DrawFrame();
    void PushPen(InputKind kind, int windowX, int windowY);

    const SdlFunctions& m_sdl;
    int m_scale;
    SDL_Window* m_window = nullptr;
    SDL_Renderer* m_renderer = nullptr;
    SDL_Texture* m_texture = nullptr;
    int m_textureWidth = 0;
    int m_textureHeight = 0;
    bool m_penDown = false;
    int m_lastPenX = 0;  // window coordinates of the pen while down
    int m_lastPenY = 0;
};

}  // namespace host::display

/*
 * Carries frames from the drawing threads to one SDL window. Present only posts a frame to the
 * mailbox, and the setters for full screen, cursor and dialog mode only store a wish in an atomic.
 * The window thread does the rest in PumpAndShowLatestFrame: it compares the wishes with what was
 * last applied, takes the newest frame, converts it, uploads it to the texture and draws it. Open
 * must run first, and the thread that runs it becomes the window thread. Methods that use the
 * window check for that thread and otherwise return without effect.
 */
#include "platform/sdl/sdl_display.h"

#include <SDL.h>

#include <algorithm>
#include <atomic>
#include <mutex>
#include <thread>

#include "platform/diagnostics.h"
#include "platform/env.h"

namespace platform {

struct SdlDisplay::Impl {
    // Owned by the window thread.
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    // Null until the first frame is shown, which is how Repaint knows whether there is a picture
    // to draw.
    SDL_Texture* texture = nullptr;
    // Size the texture was made with; Show makes a new one when a frame differs.
    int32_t textureW = 0, textureH = 0;
    bool rendererVsync = false;
    // What was last applied to the window, as opposed to wantFullScreen, which is what was asked
    // for. ApplyRequests calls SDL only when the two call for a change.
    bool shownFullScreen = false;
    bool cursorShownNow = true;
    bool videoStarted = false;
    std::thread::id windowThread;
    // The frame last taken from the mailbox. DrawAndPresent also uses its size for the read-back,
    // so it must keep describing what the texture holds.
    Frame frame;
    std::vector<uint32_t> xrgb;

    // Shared with the drawing threads.
    FrameMailbox mailbox;
    std::atomic<bool> wantFullScreen{false};
    std::atomic<bool> wantCursor{true};
    std::atomic<bool> dialogMode{false};
    std::atomic<int32_t> desktopBpp{32};
    std::atomic<int32_t> refreshRate{0};
    std::atomic<bool> capture{false};
    // Guards info and captured, which are too big to be atomics.
    mutable std::mutex infoLock;
    DisplayInfo info;
    std::vector<uint32_t> captured;

    // Also false when there is no window, so callers need no null check of their own before
    // passing the window to SDL.
    bool OnWindowThread() const { return window && std::this_thread::get_id() == windowThread; }

    void ReadDisplayMode() {
        const int index = DisplayIndex();
        SDL_DisplayMode mode{};
        // Counts whole bytes, not used bits: a 24-bit colour format stored in 4 bytes gives 8 * 4
        // = 32, and a 15-bit one stored in 2 bytes gives 16. If the query fails, the earlier value
        // stays.
        if (SDL_GetDesktopDisplayMode(index, &mode) == 0)
            desktopBpp = 8 * int32_t(SDL_BYTESPERPIXEL(mode.format));
        if (SDL_GetCurrentDisplayMode(index, &mode) == 0) refreshRate = mode.refresh_rate;
    }

    // Dialog mode overrides both wishes without changing them. With full screen wanted, turning it
    // on makes full false and leaves full screen; turning it off makes full true again and returns
    // to it. The cursor comes back for a dialog in the same way.
    void ApplyRequests() {
        const bool dialog = dialogMode;
        const bool full = wantFullScreen && !dialog;
        if (full != shownFullScreen) {
            SDL_SetWindowFullscreen(window, full ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
            shownFullScreen = full;
        }
        const bool cursor = wantCursor || dialog;
        if (cursor != cursorShownNow) {
            SDL_ShowCursor(cursor ? SDL_ENABLE : SDL_DISABLE);
            cursorShownNow = cursor;
        }
    }

    bool Show() {
        // With no new frame nothing is drawn, and the window keeps its picture.
        if (!mailbox.TakeLatest(frame)) return false;
        if (frame.vsync != rendererVsync) {
            SDL_RenderSetVSync(renderer, frame.vsync ? 1 : 0);
            rendererVsync = frame.vsync;
        }
        // A texture cannot change size, so a frame of another size needs a new one. Should
        // creation fail, the null pointer makes the next frame try again.
        if (!texture || textureW != frame.width || textureH != frame.height) {
            if (texture) SDL_DestroyTexture(texture);
            texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING,
                                        frame.width, frame.height);
            textureW = frame.width;
            textureH = frame.height;
            if (!texture) return false;
        }
        frame.ToXrgb8888(xrgb);
        // The last argument is the length of a row in bytes: a 640 pixel frame has rows of 2560.
        SDL_UpdateTexture(texture, nullptr, xrgb.data(), frame.width * 4);
        DrawAndPresent();
        return true;
    }

    // The texture holds the frame shown last.
    void DrawAndPresent() {
        // The clear covers the whole window, so the bars beside the picture are black when the
        // window's shape differs from 640 x 480.
        SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
        SDL_RenderClear(renderer);
        SDL_RenderCopy(renderer, texture, nullptr, nullptr);
        // Read back before SDL_RenderPresent, since the back buffer's contents are undefined
        // afterwards. The pixels go to a local vector first, so the lock is held only for the
        // move.
        if (capture) {
            std::vector<uint32_t> pixels(size_t(frame.width) * size_t(frame.height));
            SDL_Rect all{0, 0, frame.width, frame.height};
            if (SDL_RenderReadPixels(renderer, &all, SDL_PIXELFORMAT_ARGB8888, pixels.data(), frame.width * 4) == 0) {
                std::lock_guard<std::mutex> guard(infoLock);
                captured = std::move(pixels);
            }
        }
        SDL_RenderPresent(renderer);
    }

    // SDL answers a negative index on error; that and a missing window both fall back to display
    // 0.
    int DisplayIndex() const { return window ? std::max(SDL_GetWindowDisplayIndex(window), 0) : 0; }
};

namespace {
WindowRect RectOf(const SDL_Rect& r) { return WindowRect{r.x, r.y, r.w, r.h}; }
}  // namespace

SdlDisplay::SdlDisplay() : m(std::make_unique<Impl>()) {}

// Defined here because the header only declares Impl, and unique_ptr needs the complete type to
// delete it.
SdlDisplay::~SdlDisplay() { Close(); }

// Each failure after video has started goes through Close, which releases whatever exists so far
// and leaves the object ready for another Open.
bool SdlDisplay::Open(const SdlDisplayOptions& options) {
    Close();
    // X11 reads the window class from the environment when its video starts.
    if (!options.windowClass.empty()) SetEnv("SDL_VIDEO_X11_WMCLASS", options.windowClass);
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        ReportDiagnostic(std::string("SDL_InitSubSystem Err ") + SDL_GetError());
        return false;
    }
    m->videoStarted = true;
    m->windowThread = std::this_thread::get_id();
    // SDL reads this hint when a texture is created, so it is set before Show can make one.
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "0");
    Uint32 flags = options.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN;
    if (options.resizable) flags |= SDL_WINDOW_RESIZABLE;
    if (options.fullScreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    const int x = options.x == kWindowCentred ? int(SDL_WINDOWPOS_CENTERED) : options.x;
    const int y = options.y == kWindowCentred ? int(SDL_WINDOWPOS_CENTERED) : options.y;
    m->window = SDL_CreateWindow(options.title.c_str(), x, y, options.width > 0 ? options.width : 640,
                                 options.height > 0 ? options.height : 480, flags);
    if (!m->window) {
        ReportDiagnostic(std::string("SDL_CreateWindow Err ") + SDL_GetError());
        Close();
        return false;
    }
    m->renderer = SDL_CreateRenderer(m->window, -1, options.vsync ? SDL_RENDERER_PRESENTVSYNC : 0);
    // Second try with SDL's software renderer, for machines where the first request cannot be met.
    if (!m->renderer) m->renderer = SDL_CreateRenderer(m->window, -1, SDL_RENDERER_SOFTWARE);
    if (!m->renderer) {
        ReportDiagnostic(std::string("SDL_CreateRenderer Err ") + SDL_GetError());
        Close();
        return false;
    }
    m->rendererVsync = options.vsync;
    SDL_RenderSetLogicalSize(m->renderer, 640, 480);
    // The window was already created in this mode, so shown and wanted start out equal and the
    // first pump does not switch it needlessly.
    m->shownFullScreen = options.fullScreen;
    m->wantFullScreen = options.fullScreen;
    m->ReadDisplayMode();
    SDL_version version;
    // Gives the version of the library in use at run time, which can differ from the headers
    // compiled against.
    SDL_GetVersion(&version);
    SDL_RendererInfo rendererInfo{};
    SDL_GetRendererInfo(m->renderer, &rendererInfo);
    std::lock_guard<std::mutex> guard(m->infoLock);
    m->info.version = "SDL " + std::to_string(version.major) + "." + std::to_string(version.minor) + "." +
                      std::to_string(version.patch);
    // The name stays null if the query failed, and a std::string must not be built from null.
    m->info.renderer = rendererInfo.name ? rendererInfo.name : "";
    const char* driver = SDL_GetCurrentVideoDriver();
    m->info.videoDriver = driver ? driver : "";
    return true;
}

// Can be called repeatedly and after a half-finished Open. The texture goes before its renderer,
// because destroying a renderer frees its textures too, and the window goes last. SDL counts
// subsystem starts, so videoStarted makes sure one quit matches one successful start.
void SdlDisplay::Close() {
    // SDL belongs to the window thread: elsewhere the objects are left alone.
    if (m->window && std::this_thread::get_id() != m->windowThread) return;
    if (m->texture) SDL_DestroyTexture(m->texture);
    if (m->renderer) SDL_DestroyRenderer(m->renderer);
    if (m->window) SDL_DestroyWindow(m->window);
    m->texture = nullptr;
    m->renderer = nullptr;
    m->window = nullptr;
    m->textureW = m->textureH = 0;
    if (m->videoStarted) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    m->videoStarted = false;
}

// Requests are applied before drawing, so a new frame already appears in the new mode. The display
// mode is read again each turn because the window may have moved to another display.
bool SdlDisplay::PumpAndShowLatestFrame() {
    if (!m->OnWindowThread()) return false;
    SDL_PumpEvents();
    m->ApplyRequests();
    m->ReadDisplayMode();
    return m->Show();
}

void SdlDisplay::Repaint() {
    if (m->OnWindowThread() && m->texture) m->DrawAndPresent();
}

void SdlDisplay::Show(bool maximized) {
    if (!m->OnWindowThread()) return;
    SDL_ShowWindow(m->window);
    if (maximized) SDL_MaximizeWindow(m->window);
}

void SdlDisplay::SetTitle(const std::string& utf8) {
    if (m->OnWindowThread()) SDL_SetWindowTitle(m->window, utf8.c_str());
}

void SdlDisplay::SetClientPosition(int32_t x, int32_t y) {
    if (m->OnWindowThread()) SDL_SetWindowPosition(m->window, x, y);
}

WindowRect SdlDisplay::ClientRect() const {
    WindowRect r;
    if (!m->OnWindowThread()) return r;
    SDL_GetWindowPosition(m->window, &r.x, &r.y);
    SDL_GetWindowSize(m->window, &r.width, &r.height);
    return r;
}

// Sizes of zero or less are ignored and the window keeps its size.
void SdlDisplay::SetClientSize(int32_t width, int32_t height) {
    if (m->OnWindowThread() && width > 0 && height > 0) SDL_SetWindowSize(m->window, width, height);
}

void SdlDisplay::SetResizable(bool on) {
    if (m->OnWindowThread()) SDL_SetWindowResizable(m->window, on ? SDL_TRUE : SDL_FALSE);
}

void SdlDisplay::SetSizeLimits(int32_t minWidth, int32_t minHeight, int32_t maxWidth, int32_t maxHeight) {
    if (!m->OnWindowThread()) return;
    SDL_SetWindowMinimumSize(m->window, minWidth, minHeight);
    SDL_SetWindowMaximumSize(m->window, maxWidth, maxHeight);
}

bool SdlDisplay::IsMinimized() const {
    return m->OnWindowThread() && (SDL_GetWindowFlags(m->window) & SDL_WINDOW_MINIMIZED) != 0;
}

bool SdlDisplay::IsMaximized() const {
    return m->OnWindowThread() && (SDL_GetWindowFlags(m->window) & SDL_WINDOW_MAXIMIZED) != 0;
}

bool SdlDisplay::IsOpen() const { return m->OnWindowThread(); }

uint32_t SdlDisplay::WindowId() const { return m->OnWindowThread() ? SDL_GetWindowID(m->window) : 0; }

WindowRect SdlDisplay::DesktopBounds() const {
    SDL_Rect r{};
    if (!m->OnWindowThread() || SDL_GetDisplayBounds(m->DisplayIndex(), &r) != 0) return {};
    return RectOf(r);
}

WindowRect SdlDisplay::UsableBounds() const {
    SDL_Rect r{};
    if (!m->OnWindowThread() || SDL_GetDisplayUsableBounds(m->DisplayIndex(), &r) != 0) return {};
    return RectOf(r);
}

SDL_Window* SdlDisplay::NativeWindow() const { return m->OnWindowThread() ? m->window : nullptr; }

// Takes effect at the next draw. Turning it off keeps the last copy, which LastShownPixels still
// returns.
void SdlDisplay::CaptureShownFrames(bool on) { m->capture = on; }

std::vector<uint32_t> SdlDisplay::LastShownPixels() const {
    std::lock_guard<std::mutex> guard(m->infoLock);
    return m->captured;
}

void SdlDisplay::Present(const FrameView& frame, bool vsync) { m->mailbox.Post(frame, vsync); }
int32_t SdlDisplay::DesktopBpp() const { return m->desktopBpp; }
int32_t SdlDisplay::RefreshRate() const { return m->refreshRate; }
void SdlDisplay::SetFullScreen(bool on) { m->wantFullScreen = on; }
// Answers the wish, not the window's state: it is true at once after SetFullScreen(true), and
// stays true while a dialog has the window out of full screen.
bool SdlDisplay::IsFullScreen() const { return m->wantFullScreen; }
void SdlDisplay::ShowCursor(bool show) { m->wantCursor = show; }

bool SdlDisplay::SetDialogMode(bool on) {
    // A box must not sit behind a full-screen window: full screen is left
    // for the box's lifetime (applied by the window thread, which shows it).
    m->dialogMode = on;
    // On the window thread the change is made at once, as a box opened next would block this
    // thread before another pump.
    if (m->OnWindowThread()) m->ApplyRequests();
    return true;
}

DisplayInfo SdlDisplay::Info() const {
    std::lock_guard<std::mutex> guard(m->infoLock);
    return m->info;
}

}  // namespace platform

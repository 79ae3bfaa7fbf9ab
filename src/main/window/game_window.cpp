#include "window/game_window.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <dlfcn.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdlib>
#include <string>

// Under LeakSanitizer (the sanitized builds): the session bus library SDL starts for the
// screen saver and the input methods keeps a buffer until the process ends. The two functions
// are spelled as the sanitizer runtime looks them up.
// NOLINTNEXTLINE(readability-identifier-naming)
extern "C" __attribute__((visibility("default"), used)) const char* __lsan_default_suppressions() {
    return "leak:libdbus-1.so\n";
}
// NOLINTNEXTLINE(readability-identifier-naming)
extern "C" __attribute__((visibility("default"), used)) const char* __lsan_default_options() {
    return "print_suppressions=0";
}

namespace window {

namespace {

// The X display's faults, as its library reports them: it calls a handler that carries no
// context, so what the handlers saw waits here for the window's next poll. Xlib's own handlers
// end the process (an error on a window another client destroyed, a connection the server
// dropped), before the game's quit path or the run's last lines; these let the window close.
// The first error's code, 0 while there was none; -1 for a lost connection.
std::atomic<int> displayFault{0};

#if defined(SDL_VIDEO_DRIVER_X11)
int onXError(Display*, XErrorEvent* event) {
    int none = 0;
    displayFault.compare_exchange_strong(none, event->error_code != 0 ? event->error_code : 1);
    return 0;
}

int onXIOError(Display*) {
    displayFault.store(-1);
    return 0;
}

// Returning from here, instead of exiting as the default does, leaves the display marked dead:
// the library makes no further request on it, and the run goes on to its end.
void onXIOErrorExit(Display*, void*) {
    displayFault.store(-1);
}
#endif

// On an X11 window: the handlers above in place of the library's. The library is the one SDL
// loaded; nothing is linked for it.
void watchDisplayFaults(SDL_Window* window) {
#if defined(SDL_VIDEO_DRIVER_X11)
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return;
    void* x11 = ::dlopen("libX11.so.6", RTLD_NOW | RTLD_NOLOAD);
    if (x11 == nullptr) return;
    if (auto set = reinterpret_cast<decltype(&XSetErrorHandler)>(::dlsym(x11, "XSetErrorHandler")))
        set(onXError);
    if (auto set =
            reinterpret_cast<decltype(&XSetIOErrorHandler)>(::dlsym(x11, "XSetIOErrorHandler")))
        set(onXIOError);
    // Since libX11 1.7; an older one still exits on a lost connection.
    if (auto set = reinterpret_cast<decltype(&XSetIOErrorExitHandler)>(
            ::dlsym(x11, "XSetIOErrorExitHandler")))
        set(info.info.x11.display, onXIOErrorExit, nullptr);
    // The library stays loaded: SDL holds it.
    ::dlclose(x11);
#else
    (void)window;
#endif
}

}  // namespace

Letterbox fit(int screenWidth, int screenHeight, int drawableWidth, int drawableHeight) {
    Letterbox box;
    if (screenWidth <= 0 || screenHeight <= 0 || drawableWidth <= 0 || drawableHeight <= 0)
        return box;
    box.scale = std::min(static_cast<double>(drawableWidth) / screenWidth,
                         static_cast<double>(drawableHeight) / screenHeight);
    box.width = std::max(1, static_cast<int>(std::lround(screenWidth * box.scale)));
    box.height = std::max(1, static_cast<int>(std::lround(screenHeight * box.scale)));
    box.x = (drawableWidth - box.width) / 2.0;
    box.y = (drawableHeight - box.height) / 2.0;
    return box;
}

struct GameWindow::State {
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    SDL_Texture* texture = nullptr;
    int textureWidth = 0, textureHeight = 0;
    int screenWidth = 0, screenHeight = 0;
    bool pressed = false;
    bool closed = false;

    ~State() {
        // A window the display lost is left as it is: destroying it waits for the display's
        // answer (its unmapping), which a window already gone or a connection dropped never
        // sends. Its resources go with the process's connection.
        if (displayFault.load() != 0) return;
        if (texture) SDL_DestroyTexture(texture);
        if (renderer) SDL_DestroyRenderer(renderer);
        if (window) SDL_DestroyWindow(window);
        // SDL_Quit is left to the process's end: it would unload the display libraries SDL
        // loaded, whose own small start-up allocations then read as leaks of unknown code.
    }

    // A point of the window (SDL's coordinates, top left) in the game screen's pixels, origin
    // bottom left; false when it lies outside the picture.
    bool toScreen(int wx, int wy, float& sx, float& sy) const {
        int ww = 0, wh = 0, dw = 0, dh = 0;
        SDL_GetWindowSize(window, &ww, &wh);
        if (SDL_GetRendererOutputSize(renderer, &dw, &dh) != 0 || ww <= 0 || wh <= 0) {
            dw = ww;
            dh = wh;
        }
        const Letterbox box = fit(screenWidth, screenHeight, dw, dh);
        // Window points to drawable pixels (they differ on a high-density display).
        const double px = (wx + 0.5) * dw / std::max(ww, 1);
        const double py = (wy + 0.5) * dh / std::max(wh, 1);
        const double x = (px - box.x) / box.scale;
        const double yFromTop = (py - box.y) / box.scale;
        sx = static_cast<float>(x);
        sy = static_cast<float>(screenHeight - yFromTop);
        return x >= 0 && x < screenWidth && yFromTop >= 0 && yFromTop < screenHeight;
    }
};

GameWindow::GameWindow(std::unique_ptr<State> state) : m_state(std::move(state)) {}
GameWindow::~GameWindow() = default;

std::unique_ptr<GameWindow> GameWindow::open(const std::string& title, int screenWidth,
                                             int screenHeight, std::string& error) {
    const char* x11 = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    if ((!x11 || !*x11) && (!wayland || !*wayland)) {
        error = "no display to open a window on (DISPLAY and WAYLAND_DISPLAY are unset)";
        return nullptr;
    }
    if (screenWidth <= 0 || screenHeight <= 0) {
        error = "the screen has no size";
        return nullptr;
    }
    // The frame is drawn by the client's own rasteriser; the window only scales it, smoothly,
    // and never waits for the display's refresh (the game keeps its own frame clock).
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
    SDL_SetHint(SDL_HINT_RENDER_VSYNC, "0");
    // A window on the desktop the environment names only: SDL's other drivers (the console's,
    // the offscreen one) would run without anyone to see it. SDL_VIDEODRIVER in the environment
    // still chooses.
    std::string drivers, displays;
    if (x11 && *x11) {
        drivers = "x11";
        displays = std::string("'") + x11 + "'";
    }
    if (wayland && *wayland) {
        drivers += drivers.empty() ? "wayland" : ",wayland";
        displays += (displays.empty() ? "'" : " or '") + std::string(wayland) + "'";
    }
    SDL_SetHint(SDL_HINT_VIDEODRIVER, drivers.c_str());
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        error = "the display " + displays + " cannot be opened (" + SDL_GetError() + ")";
        return nullptr;
    }
    auto state = std::make_unique<State>();
    state->screenWidth = screenWidth;
    state->screenHeight = screenHeight;

    // The screen's size, or smaller to fit the display's usable area.
    int width = screenWidth, height = screenHeight;
    SDL_Rect usable{};
    if (SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.w > 0 && usable.h > 0) {
        const Letterbox box = fit(screenWidth, screenHeight, usable.w, usable.h);
        if (box.scale < 1) {
            width = box.width;
            height = box.height;
        }
    }
    state->window = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED,
                                     SDL_WINDOWPOS_CENTERED, width, height,
                                     SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!state->window) {
        error = std::string("the window cannot be made: ") + SDL_GetError();
        return nullptr;
    }
    state->renderer = SDL_CreateRenderer(state->window, -1, 0);
    if (!state->renderer) {
        error = std::string("the window cannot be drawn in: ") + SDL_GetError();
        return nullptr;
    }
    SDL_StartTextInput();
    displayFault.store(0);
    watchDisplayFaults(state->window);
    return std::unique_ptr<GameWindow>(new GameWindow(std::move(state)));
}

std::vector<Event> GameWindow::poll() {
    std::vector<Event> events;
    State& s = *m_state;
    auto close = [&] {
        if (s.closed) return;
        s.closed = true;
        events.push_back({.kind = Event::Kind::Close});
    };
    // A window the display no longer serves (destroyed by another client, or the connection
    // gone) is closed as a close request would close it; nothing more is asked of the display.
    auto displayGone = [&] {
        const int fault = displayFault.load();
        if (fault == 0) return false;
        if (!s.closed) {
            events.push_back(
                {.kind = Event::Kind::Gone,
                 .text = fault < 0 ? std::string("the connection to the display was lost")
                                   : "the display refused a request on the window (X error " +
                                         std::to_string(fault) + ")"});
            close();
        }
        return true;
    };
    if (displayGone()) return events;
    SDL_Event e;
    while (!displayGone() && SDL_PollEvent(&e)) {
        switch (e.type) {
            case SDL_QUIT:
                close();
                break;
            case SDL_WINDOWEVENT:
                if (e.window.event == SDL_WINDOWEVENT_CLOSE) close();
                break;
            case SDL_MOUSEBUTTONDOWN: {
                if (e.button.button != SDL_BUTTON_LEFT || s.pressed) break;
                Event ev{.kind = Event::Kind::Press};
                if (!s.toScreen(e.button.x, e.button.y, ev.x, ev.y)) break;
                s.pressed = true;
                events.push_back(ev);
                break;
            }
            case SDL_MOUSEMOTION: {
                if (!s.pressed) break;
                Event ev{.kind = Event::Kind::Move};
                s.toScreen(e.motion.x, e.motion.y, ev.x, ev.y);
                events.push_back(ev);
                break;
            }
            case SDL_MOUSEBUTTONUP: {
                if (e.button.button != SDL_BUTTON_LEFT || !s.pressed) break;
                Event ev{.kind = Event::Kind::Release};
                s.toScreen(e.button.x, e.button.y, ev.x, ev.y);
                s.pressed = false;
                events.push_back(ev);
                break;
            }
            case SDL_MOUSEWHEEL: {
                Event ev{.kind = Event::Kind::Wheel};
                int mx = 0, my = 0;
                SDL_GetMouseState(&mx, &my);
                if (!s.toScreen(mx, my, ev.x, ev.y)) break;
                ev.wheel = e.wheel.preciseY;
                if (e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) ev.wheel = -ev.wheel;
                if (ev.wheel != 0) events.push_back(ev);
                break;
            }
            case SDL_KEYDOWN:
                switch (e.key.keysym.sym) {
                    case SDLK_ESCAPE:
                    case SDLK_AC_BACK:
                        if (!e.key.repeat) events.push_back({.kind = Event::Kind::BackDown});
                        break;
                    case SDLK_BACKSPACE:
                        events.push_back({.kind = Event::Kind::Backspace});
                        break;
                    case SDLK_RETURN:
                    case SDLK_KP_ENTER:
                        events.push_back({.kind = Event::Kind::Submit});
                        break;
                    default:
                        break;
                }
                break;
            case SDL_KEYUP:
                if (e.key.keysym.sym == SDLK_ESCAPE || e.key.keysym.sym == SDLK_AC_BACK)
                    events.push_back({.kind = Event::Kind::BackUp});
                break;
            case SDL_TEXTINPUT:
                events.push_back({.kind = Event::Kind::Text, .text = e.text.text});
                break;
            default:
                break;
        }
    }
    return events;
}

void GameWindow::present(std::span<const uint8_t> rgba, int width, int height) {
    State& s = *m_state;
    // Closed: the window may be gone from the display.
    if (s.closed || displayFault.load() != 0) return;
    if (width <= 0 || height <= 0 || rgba.size() < static_cast<size_t>(width) * height * 4) return;
    if (!s.texture || s.textureWidth != width || s.textureHeight != height) {
        if (s.texture) SDL_DestroyTexture(s.texture);
        s.texture = SDL_CreateTexture(s.renderer, SDL_PIXELFORMAT_RGBA32,
                                      SDL_TEXTUREACCESS_STREAMING, width, height);
        if (!s.texture) return;
        s.textureWidth = width;
        s.textureHeight = height;
    }
    s.screenWidth = width;
    s.screenHeight = height;
    SDL_UpdateTexture(s.texture, nullptr, rgba.data(), width * 4);
    int dw = 0, dh = 0;
    SDL_GetRendererOutputSize(s.renderer, &dw, &dh);
    const Letterbox box = fit(width, height, dw, dh);
    const SDL_Rect target{static_cast<int>(std::lround(box.x)), static_cast<int>(std::lround(box.y)),
                          box.width, box.height};
    SDL_SetRenderDrawColor(s.renderer, 0, 0, 0, 255);
    SDL_RenderClear(s.renderer);
    SDL_RenderCopy(s.renderer, s.texture, nullptr, &target);
    SDL_RenderPresent(s.renderer);
}

}  // namespace window

// A desktop window that shows the client's frames and turns the mouse and the keyboard into
// the events of a phone: the left button is the finger, the wheel scrolls, Escape is the back
// key, typed text is text. The frame keeps the game screen's size and is scaled to fit the
// window with its aspect kept (bars on the sides that do not fit). No SDL type shows here, so
// the executable is the only code that depends on SDL.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace window {

// Where a screen of screenWidth x screenHeight lies in a drawable of the given size: the
// largest scale that fits both ways, centred. Positions in the drawable's pixels, top left.
struct Letterbox {
    double scale = 1;
    double x = 0, y = 0;
    int width = 0, height = 0;
};
Letterbox fit(int screenWidth, int screenHeight, int drawableWidth, int drawableHeight);

// What the window reports, positions in the game screen's pixels with the origin at the bottom
// left (as the engine's touches have them).
struct Event {
    enum class Kind {
        Press,      // the left button went down over the picture
        Move,       // the mouse moved while the button is down
        Release,    // the left button came up (after a press)
        Wheel,      // scrolled by `wheel` notches, positive away from the user
        BackDown,   // Escape went down (not repeats)
        BackUp,     // Escape came up
        Text,       // typed text, UTF-8
        Backspace,  // the key that removes the character before the caret
        Submit,     // Return or Enter
        Close,      // the window was closed
        Gone,       // the display lost the window (`text` says how); a Close follows
    };
    Kind kind = Kind::Press;
    float x = 0, y = 0;
    float wheel = 0;
    std::string text;
};

class GameWindow {
public:
    // Opens a window for a screen of that size, scaled down when the display is smaller.
    // Null with the reason when there is no display or SDL cannot open one.
    static std::unique_ptr<GameWindow> open(const std::string& title, int screenWidth,
                                            int screenHeight, std::string& error);
    ~GameWindow();
    GameWindow(const GameWindow&) = delete;
    GameWindow& operator=(const GameWindow&) = delete;

    // The events since the last call, in order.
    std::vector<Event> poll();
    // Shows a frame of width x height RGBA pixels (four bytes each, rows from the top down),
    // letterboxed into the window. A new size replaces the screen size events are mapped to.
    void present(std::span<const uint8_t> rgba, int width, int height);

private:
    struct State;
    explicit GameWindow(std::unique_ptr<State> state);
    std::unique_ptr<State> m_state;
};

}  // namespace window

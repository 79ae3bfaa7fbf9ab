// The line script the executable reads to drive a headless run: tap, drag and long-press objects
// by path or touch a screen point, type into fields, press keys, wait frames, seconds or for an
// object, check what is shown, and dump subtrees, one command a line. The
// runner steps it inside the frame loop (the Input phase), never sleeping.
//
//     # comments take a whole line; blank lines are skipped
//     waitfor UIRoot/LoginPanel 5      wait up to 5 s (unscaled) for an active object
//     waitstill UIRoot/Popup/Page 5    wait up to 5 s (unscaled) for an active object that stayed
//                                      where it is (its world position) from one frame to the
//                                      next: a slide moving it has ended
//     waitidle UIRoot 300              wait up to 300 frames until nothing is busy: no request to
//                                      the server pending, no timer pending and no delayed
//                                      call or destroy, tween or spring that ends running
//                                      under the object, for three frames in a row
//     tap UIRoot/LoginPanel/BtnOk      touch down and up on its collider, through hit testing
//     key back                         the back key ("Escape"); any other key by its name
//     wait 3                           three frames
//     wait 0.5s                        half a second of unscaled time
//     dump UIRoot                      the subtree as text, through the installed dump function
//     screenshot shots/login.png       a PNG of the last frame, through the installed capture
//     type UIRoot/Login/Account "ann"  focus the input field, clear it and enter the text, as a
//                                      player with a keyboard would
//     drag UIRoot/List -40 200 0.5     press on the collider, move by (-40, 200) pixels over
//                                      0.5 s (ten moves; without the time one move a frame),
//                                      release
//     press UIRoot/Hero 1.5            a long press: down, held 1.5 s, up
//     tapat 320 480                    a touch at a screen point, through hit testing
//     expect UIRoot/Home               fails unless the object is active
//     expecttext UIRoot/Hud/Gold "100" fails unless its label shows exactly the text
//     waitfortext UIRoot/Hud/Gold 90   wait up to 20 s (unscaled) for an active object whose
//                                      label shows exactly the text (a server's reply shown)
//     account ann                      the account the client logs in as
//     pause                            hold the game's scaled clock still (what battles, tweens
//                                      and countdowns run on) until a resume: the picture
//                                      stays at that moment while the script goes on
//     resume                           let the scaled clock run again
//     checkscreen                      run the installed screen check on the top screen now;
//                                      a fault it does not accept fails the script
//
// Paths are what GameObject::find takes (a root's name first; active objects only) and may
// hold spaces; below the root, "NAME#N" is the N-th active child named NAME (from 1), one of the
// copies a list makes of a template ("Content/PackItem(Clone)#3"). The timeout of waitfor, when given, is the last word: a number, optionally
// with "s"; without it the wait gives up after 10 s. The numbers of drag and press are the
// last words of their lines. The text of type and expecttext is the rest of the line after a
// path of one word, or, for a path with spaces or a text with outer spaces, the text between
// double quotes that end the line ("" is the empty text). The bound of waitidle, when given, is
// its last word, a whole number of frames; without it the wait gives up after 300 frames and
// the failure names what was still busy. A script waits for states (an object, a text, nothing
// busy); `wait` is for what the game itself times, a countdown, and runs on the driven clock.
// The script's own waits and timeouts run on unscaled time, so they go on during a pause; a
// waitidle during one fails on whatever the pause holds (a tween, a delayed call), and says so.
//
// With a screen check installed the runner also checks by itself: after a waitfor or waitstill
// that finds its object, and after a tap once its input has been consumed, it asks the check,
// once a frame, until the check has run or declines (the check decides which of these objects
// open a screen or a tab, and waits until that screen has settled). The lines that only wait or
// read go on meanwhile; before a line that acts on the screen (a touch, a key, a typed text) or
// a waitfor that finds its object for a check of its own, and once a screen has not settled
// within kCheckWaitFrames (a countdown, a reply that never comes), the runner asks the check
// once more for the screen as it stands (Unsettled), so no line changes a screen the check has
// not answered for. A fault fails the script at the line that led to the check.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math.h"
#include "engine/object.h"
#include "engine/subscription.h"

namespace engine {

class GameObject;
class World;

struct ScriptCommand {
    enum class Kind {
        Tap,
        Key,
        WaitFrames,
        WaitSeconds,
        WaitFor,
        WaitStill,
        Dump,
        Screenshot,
        Type,
        Drag,
        Press,
        TapAt,
        Expect,
        ExpectText,
        WaitForText,
        Account,
        WaitIdle,
        Pause,
        Resume,
        CheckScreen,
    };
    Kind kind = Kind::WaitFrames;
    // 1-based line of the script, and the file it was read from (empty: a text parsed).
    int line = 0;
    std::string source;
    // The object path, the key name, the screenshot's file or the account's name.
    std::string argument;
    // Type, ExpectText and WaitForText: the text.
    std::string text;
    // WaitFrames: the wait; WaitIdle: its bound.
    int64_t frames = 0;
    // WaitSeconds: the wait; WaitFor, WaitStill and WaitForText: the timeout; Press: the hold; Drag: the move's time (0:
    // one move a frame).
    double seconds = 0;
    // Drag: the offset; TapAt: the screen point (pixels).
    float x = 0;
    float y = 0;
};

class InputScript {
public:
    static constexpr double kDefaultWaitForTimeout = 10.0;
    // A text waited for is most often a server's reply shown: it gets the longer wait roads
    // give replies.
    static constexpr double kWaitForTextTimeout = 20.0;
    // The bound of a waitidle without one: ten seconds of frames at 30 a second.
    static constexpr int64_t kDefaultWaitIdleFrames = 300;
    // The frames in a row nothing may be busy for a waitidle to end: a reply read in one frame
    // may open its screen through a message delivered in the next.
    static constexpr int64_t kIdleFramesInARow = 3;

    // The commands of a script, or nothing and, in `error`, one line per fault:
    // "line 4: wait needs a number of frames or seconds ("3" or "0.5s"), got 'soon'".
    static std::optional<InputScript> parse(std::string_view text, std::string& error);
    // The same from a file, each fault and each command naming it; a file that cannot be read
    // (a folder included) is an error naming it.
    static std::optional<InputScript> load(const std::filesystem::path& file, std::string& error);

    // The commands of `next` run after these (scripts given one after another).
    void append(InputScript next);

    const std::vector<ScriptCommand>& commands() const { return m_commands; }

private:
    std::vector<ScriptCommand> m_commands;
};

// Runs a script on a world from the Input phase of each frame, before that frame's input is
// read, so a tap goes down in the frame it is reached. A command that queues input (tap, key)
// lets the next command run only once that input has been consumed. A missing object, an
// object that cannot be tapped or a waitfor that times out logs an error naming the line and
// stops the script as failed. Destroy the runner before its world.
class InputScriptRunner {
public:
    // Makes the text of a dump: the UI toolkit installs its tree dump; without one, the
    // engine's GameObject::describe is used.
    using DumpFunction = std::function<std::string(GameObject&)>;
    static void setDumpFunction(DumpFunction fn);

    // Writes a picture of the last frame to the file, false when it could not; the UI toolkit
    // installs its rasteriser. Without one a screenshot line fails the script.
    using CaptureFunction = std::function<bool(World&, const std::filesystem::path&)>;
    static void setCaptureFunction(CaptureFunction fn);

    // Focuses the input field of the object, clears it and enters the text as a keyboard would
    // (the field's limit and validation apply); returns
    // an empty string, or what went wrong ("'X' is not an input field"). The UI toolkit
    // installs it; without one a type line fails the script.
    using TypeFunction = std::function<std::string(GameObject&, const std::string& text)>;
    static void setTypeFunction(TypeFunction fn);

    // The text the object's label shows, or nothing when it has no label. The UI toolkit
    // installs it; without one an expecttext line fails the script.
    using TextFunction = std::function<std::optional<std::string>(GameObject&)>;
    static void setTextFunction(TextFunction fn);

    // Where a tap on the object lands: empty when a touch at its collider's centre reaches the
    // object itself (or a control inside it), else what it reaches instead ("UIRoot/Popup/Mask",
    // "nothing"). The UI toolkit installs its hit test; without one a tap is not aimed. A tap line
    // whose object the finger would miss (scrolled out of its list, under another control, moving
    // off) fails: the player could not have tapped it there. Not aimed: a tap on an object whose
    // collider is off (shown deaf), and the second tap of a double tap (two tap lines in a row
    // on one object), which lands where the first did.
    using AimFunction = std::function<std::string(GameObject&)>;
    static void setAimFunction(AimFunction fn);

    // Makes the client log in as the named account (the executable installs it over its SDK
    // stand-in); without one an account line fails the script.
    using AccountFunction = std::function<void(const std::string& name)>;
    static void setAccountFunction(AccountFunction fn);

    // The screen check: what led to it, and what it answers.
    enum class CheckCause {
        Asked,  // a checkscreen line: the check runs now
        Found,  // a waitfor or waitstill found the object
        Tapped, // the tap on the object has been consumed
        // A found or tapped object's check that answered Wait for kCheckWaitFrames frames, or
        // before a line that would change the screen: the screen as it stands now, which the
        // check may check or only report (Wait declines it).
        Unsettled,
    };
    struct CheckOutcome {
        enum class State {
            Wait,    // not yet: ask again next frame
            Done,    // checked, or nothing to check for this cause
            Fault,   // checked and found a fault it does not accept: `text` names it
        };
        State state = State::Done;
        std::string text;
    };
    // The object is the one found or tapped (null for Asked, or when it has gone since). The
    // executable installs its screen check; without one a checkscreen line fails the script
    // and the runner checks nothing by itself.
    using CheckFunction = std::function<CheckOutcome(World&, GameObject* object, CheckCause cause)>;
    static void setCheckFunction(CheckFunction fn);
    // The frames a check caused by a found or tapped object may wait for its screen to settle
    // before the runner asks for it as the screen stands (Unsettled): ten seconds at 30 frames
    // a second.
    static constexpr int64_t kCheckWaitFrames = 300;

    // What keeps the game busy under a root for waitidle: a short text naming what still runs
    // ("the request ID_X awaits its reply", "TweenScale on UIRoot/Popup"), or empty when nothing
    // does. The toolkit's tweens and springs, the game's tweens and timers and the network client
    // each add one; the entry goes with the subscription.
    using BusyProbe = std::function<std::string(GameObject& root)>;
    static Subscription addBusyProbe(BusyProbe probe);
    // What is busy under the root, one text per busy probe joined by "; ", after the engine's
    // own: a delayed call (Behaviour::invoke) pending on a behaviour under it, a destroy with a
    // delay pending on an object or component under it, and the web requests still out. Empty
    // when nothing is.
    static std::string busyUnder(GameObject& root);

    // Where dump text goes (default: an info log line per dump).
    using Output = std::function<void(const std::string&)>;

    InputScriptRunner(World& world, InputScript script, Output output = {});
    ~InputScriptRunner();
    InputScriptRunner(const InputScriptRunner&) = delete;
    InputScriptRunner& operator=(const InputScriptRunner&) = delete;

    bool finished() const { return m_finished; }
    bool failed() const { return m_failed; }
    // The failure's text, "line 2: no active object 'UIRoot/Missing' to tap".
    const std::string& error() const { return m_error; }
    // The line of the command running or waiting now (0 once finished).
    int currentLine() const;

    // One frame's work; the Input phase calls it.
    void step();

private:
    // The moves of a drag.
    static constexpr int kDragMoves = 10;

    void fail(const ScriptCommand& command, std::string what);
    // Down, ten moves spread over the command's time, up; false when the object cannot be aimed
    // at.
    bool dragOverTime(GameObject& target, const ScriptCommand& cmd);
    GameObject* findObject(const std::string& path) const;
    // Asks the check that the command at `index` led to, and with `now` has it check the
    // screen as it stands if it would wait; false when it failed the script.
    bool askPendingCheck(bool now);
    // Whether the command acts on the screen (a touch, a key, a typed text).
    static bool changesScreen(ScriptCommand::Kind kind);
    void schedule(size_t index, GameObject& object, CheckCause cause);

    World& m_world;
    InputScript m_script;
    Output m_output;
    size_t m_next = 0;
    bool m_started = false;  // the current command's wait has begun
    int64_t m_untilFrame = 0;
    double m_untilTime = 0;
    // WaitStill: where the object was in the frame before, when it was there.
    std::optional<Vec3> m_stillAt;
    // WaitIdle: the frames in a row nothing was busy.
    int64_t m_idleFrames = 0;
    bool m_awaitInput = false;
    bool m_finished = false;
    bool m_failed = false;
    std::string m_error;
    int m_feeder = 0;
    // The check a found or tapped object led to, still to run: the command's index, the
    // object, the cause and the frames it has waited.
    struct PendingCheck {
        size_t index = 0;
        Ref<GameObject> object;
        CheckCause cause = CheckCause::Found;
        int64_t frames = 0;
    };
    std::optional<PendingCheck> m_pendingCheck;
};

}  // namespace engine

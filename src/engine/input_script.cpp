/*
 * Reads a line-based script of user actions and checks, then plays it against a world through the
 * Input queue. Parsing turns lines into commands and gathers the faults of the whole text before
 * refusing it. The runner registers itself as a feeder, so step() runs at the start of the Input
 * phase and carries out commands until one needs a later frame; commands that queue touches or
 * keys hold the next one back until the queue has drained. Dumping, typing, reading labels and
 * checking the screen go to installed functions that runners share. A failed command ends the
 * script and names its source and line.
 */
#include "engine/input_script.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <fstream>
#include <sstream>

#include "engine/ascii.h"
#include "engine/component.h"
#include "engine/decimal.h"
#include "engine/game_object.h"
#include "engine/input.h"
#include "engine/log.h"
#include "engine/physics.h"
#include "engine/transform.h"
#include "engine/web_request.h"
#include "engine/world.h"

namespace engine {

namespace {

// The cast is needed because isspace is undefined for negative values, which bytes above 127 give
// where char is signed. Carriage returns count as space, so scripts with Windows line ends parse
// too.
std::string_view trim(std::string_view s) {
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
    return s;
}

// Splits off the first word; the rest comes back trimmed.
std::string_view firstWord(std::string_view s, std::string_view& rest) {
    // "tap UI/Start button" gives "tap" and "UI/Start button"; an empty line gives two empty
    // views. Both point into s, so its text must outlive them.
    size_t end = 0;
    while (end < s.size() && !std::isspace(static_cast<unsigned char>(s[end]))) ++end;
    rest = trim(s.substr(end));
    return s.substr(0, end);
}

bool parseFrames(std::string_view s, int64_t& out) {
    const std::optional<int64_t> frames = parseDecimal<int64_t>(s);
    if (!frames || *frames < 0) return false;
    out = *frames;
    return true;
}

// "0.5" or "0.5s"; non-negative and finite.
bool parseSeconds(std::string_view s, bool requireSuffix, double& out) {
    // Where a bare number would mean frames the caller asks for the suffix; timeouts and durations
    // take either form.
    bool suffix = !s.empty() && (s.back() == 's' || s.back() == 'S');
    if (requireSuffix && !suffix) return false;
    if (suffix) s.remove_suffix(1);
    if (s.empty()) return false;
    std::string text(s);
    // Only digits and dots get through, which keeps signs, exponents and words such as "inf" from
    // the stream.
    for (char c : text) {
        if (!std::isdigit(static_cast<unsigned char>(c)) && c != '.') return false;
    }
    std::istringstream in(text);
    in >> out;
    // Stopping short of the end is a failure: "1.2.3" reads 1.2 and leaves ".3". By then out has
    // been written, so a caller with a default to keep parses into a local.
    return in && in.eof() && out >= 0 && std::isfinite(out);
}

// Splits off the last word; the rest comes back trimmed (empty for a single word).
std::string_view lastWord(std::string_view s, std::string_view& rest) {
    // Expects s already trimmed; a trailing space would make the last word empty.
    size_t space = s.find_last_of(" \t");
    if (space == std::string_view::npos) {
        rest = {};
        return s;
    }
    rest = trim(s.substr(0, space));
    return s.substr(space + 1);
}

// A finite decimal number, signed or not ("-40", "12.5").
bool parseNumber(std::string_view s, float& out) {
    if (s.empty() || s.front() == '+') return false;
    double value = 0;
    // The fixed format takes no exponent, and the whole text must be used up, so "1e3" and "12px"
    // are both refused. The result does not depend on the locale.
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value,
                                     std::chars_format::fixed);
    if (ec != std::errc() || end != s.data() + s.size() || !std::isfinite(value)) return false;
    out = static_cast<float>(value);
    return true;
}

// "PATH TEXT": the text between double quotes that end the line after the path, or else the
// rest of the line after a path of one word.
bool splitPathAndText(std::string_view rest, std::string& path, std::string& text) {
    if (!rest.empty() && rest.back() == '"') {
        // The first quote opens the text and the last one closes it: UI/Name field "say "hi""
        // gives the path UI/Name field and the text say "hi". Empty text in "" is accepted here,
        // and the caller decides whether it will do.
        size_t open = rest.find('"');
        // Without this test the length below, size - open - 2, would wrap round for a lone quote.
        if (open + 1 >= rest.size()) return false;  // a lone quote
        path = std::string(trim(rest.substr(0, open)));
        text = std::string(rest.substr(open + 1, rest.size() - open - 2));
        return !path.empty();
    }
    std::string_view tail;
    std::string_view word = firstWord(rest, tail);
    if (word.empty() || tail.empty()) return false;
    path = std::string(word);
    text = std::string(tail);
    return true;
}

// "PATH DX DY [SECONDS]", the numbers being the last words.
bool parseDrag(std::string_view rest, ScriptCommand& cmd) {
    // Words are taken from the right because the path may hold spaces: "Big Map 10 20" leaves
    // first as "Map", which is no number, so the three-number form fails and the path is "Big
    // Map".
    std::string_view r1, r2, r3;
    std::string_view last = lastWord(rest, r1);
    std::string_view middle = lastWord(r1, r2);
    std::string_view first = lastWord(r2, r3);
    double seconds = 0;
    // The longer form is tried first, so a path ending in a number is read by it: "Level 3 10 20"
    // becomes the path "Level", an offset of 3 and 10, and 20 seconds.
    if (!r3.empty() && parseNumber(first, cmd.x) && parseNumber(middle, cmd.y) &&
        parseSeconds(last, false, seconds)) {
        cmd.seconds = seconds;
        cmd.argument = std::string(r3);
        return true;
    }
    // The try above may have set x and y already, so both are written again: in "Big 5 10 -20" the
    // -20 is no time, and the result is the path "Big 5" with 10 and -20.
    if (!r2.empty() && parseNumber(middle, cmd.x) && parseNumber(last, cmd.y)) {
        cmd.seconds = 0;
        cmd.argument = std::string(r2);
        return true;
    }
    return false;
}

// One static slot per installed function, shared by the runners of the process and empty until its
// setter is called; step() tests for empty before it calls.
InputScriptRunner::DumpFunction& dumpFunction() {
    static InputScriptRunner::DumpFunction fn;
    return fn;
}

InputScriptRunner::AimFunction& aimFunction() {
    static InputScriptRunner::AimFunction fn;
    return fn;
}

InputScriptRunner::CaptureFunction& captureFunction() {
    static InputScriptRunner::CaptureFunction fn;
    return fn;
}

InputScriptRunner::TypeFunction& typeFunction() {
    static InputScriptRunner::TypeFunction fn;
    return fn;
}

InputScriptRunner::TextFunction& textFunction() {
    static InputScriptRunner::TextFunction fn;
    return fn;
}

InputScriptRunner::AccountFunction& accountFunction() {
    static InputScriptRunner::AccountFunction fn;
    return fn;
}

InputScriptRunner::CheckFunction& checkFunction() {
    static InputScriptRunner::CheckFunction fn;
    return fn;
}

engine::HookList<InputScriptRunner::BusyProbe>& busyProbes() {
    static engine::HookList<InputScriptRunner::BusyProbe> probes;
    return probes;
}

// "Back" in any case becomes the engine's name for that key; other words pass as written, since
// Input compares names without case.
std::string keyName(const std::string& word) {
    if (asciiLower(word) == "back") return std::string(Input::kBackKey);
    return word;
}

}  // namespace

// ---- parsing ----

std::optional<InputScript> InputScript::parse(std::string_view text, std::string& error) {
    InputScript script;
    error.clear();
    int lineNo = 0;
    // Reads lineNo by reference and so names the line under way; parsing goes on after a fault,
    // which lets one run report them all.
    auto fault = [&](const std::string& what) {
        if (!error.empty()) error += '\n';
        error += "line " + std::to_string(lineNo) + ": " + what;
    };
    size_t pos = 0;
    // The test is <= so that a last line without a newline is read: for "a\nb" pos goes 0, 2, 4
    // and the loop ends past size 3. An empty text gives one blank line, which is skipped.
    while (pos <= text.size()) {
        size_t end = text.find('\n', pos);
        if (end == std::string_view::npos) end = text.size();
        std::string_view raw = text.substr(pos, end - pos);
        pos = end + 1;
        ++lineNo;
        std::string_view line = trim(raw);
        // Only a leading # starts a comment, because inside a path it picks a child by number.
        if (line.empty() || line.front() == '#') continue;
        std::string_view rest;
        std::string_view word = firstWord(line, rest);
        ScriptCommand cmd;
        cmd.line = lineNo;
        if (word == "tap" || word == "dump") {
            if (rest.empty()) {
                fault(std::string(word) + " needs an object path");
            } else {
                cmd.kind = word == "tap" ? ScriptCommand::Kind::Tap : ScriptCommand::Kind::Dump;
                cmd.argument = std::string(rest);
                script.m_commands.push_back(cmd);
            }
        } else if (word == "screenshot") {
            if (rest.empty()) {
                fault("screenshot needs a file path");
            } else {
                cmd.kind = ScriptCommand::Kind::Screenshot;
                cmd.argument = std::string(rest);
                script.m_commands.push_back(cmd);
            }
        } else if (word == "key") {
            std::string_view extra;
            std::string_view name = firstWord(rest, extra);
            if (name.empty() || !extra.empty()) {
                fault("key needs one key name (\"back\" or a key such as \"k\")");
            } else {
                cmd.kind = ScriptCommand::Kind::Key;
                cmd.argument = keyName(std::string(name));
                script.m_commands.push_back(cmd);
            }
        } else if (word == "wait") {
            // Frames are tried first: "3" means frames, "0.5s" fails there and is read as seconds,
            // and a bare "0.5" is neither and is a fault.
            if (parseFrames(rest, cmd.frames)) {
                cmd.kind = ScriptCommand::Kind::WaitFrames;
                script.m_commands.push_back(cmd);
            } else if (parseSeconds(rest, true, cmd.seconds)) {
                cmd.kind = ScriptCommand::Kind::WaitSeconds;
                script.m_commands.push_back(cmd);
            } else {
                fault("wait needs a number of frames or seconds (\"3\" or \"0.5s\"), got '" +
                      std::string(rest) + "'");
            }
        } else if (word == "waitfor" || word == "waitstill") {
            cmd.kind = word == "waitfor" ? ScriptCommand::Kind::WaitFor : ScriptCommand::Kind::WaitStill;
            cmd.seconds = kDefaultWaitForTimeout;
            std::string_view path = rest;
            // The last word is a timeout only if it parses as one: "waitfor UI/Shop 5" waits up to
            // 5 seconds for UI/Shop, while "waitfor UI/Shop window" keeps the default and the
            // whole path. A single word is taken as the path even if it is a number.
            size_t lastSpace = rest.find_last_of(" \t");
            if (lastSpace != std::string_view::npos) {
                double timeout = 0;
                if (parseSeconds(rest.substr(lastSpace + 1), false, timeout)) {
                    cmd.seconds = timeout;
                    path = trim(rest.substr(0, lastSpace));
                }
            }
            if (path.empty()) {
                fault(std::string(word) + " needs an object path");
            } else {
                cmd.argument = std::string(path);
                script.m_commands.push_back(cmd);
            }
        } else if (word == "waitidle") {
            cmd.kind = ScriptCommand::Kind::WaitIdle;
            cmd.frames = kDefaultWaitIdleFrames;
            std::string_view path = rest;
            std::string_view before;
            std::string_view last = lastWord(rest, before);
            int64_t bound = 0;
            // Something must stand before the number for it to be the bound, so "waitidle 300"
            // looks for an object named 300. "waitidle UIRoot 0" does read a bound, and the range
            // test below refuses it.
            if (!before.empty() && parseFrames(last, bound)) {
                cmd.frames = bound;
                path = before;
            }
            if (path.empty()) {
                fault("waitidle needs an object path and, optionally, a bound in frames "
                      "(\"waitidle UIRoot 300\")");
            } else if (cmd.frames <= 0) {
                fault("waitidle needs a bound of at least one frame, got '" + std::string(last) + "'");
            } else {
                cmd.argument = std::string(path);
                script.m_commands.push_back(cmd);
            }
        } else if (word == "type" || word == "expecttext" || word == "waitfortext") {
            cmd.kind = word == "type"          ? ScriptCommand::Kind::Type
                       : word == "expecttext" ? ScriptCommand::Kind::ExpectText
                                              : ScriptCommand::Kind::WaitForText;
            // The line has no place for a timeout, since the words after the path belong to the
            // text, so a fixed one is set.
            if (cmd.kind == ScriptCommand::Kind::WaitForText)
                cmd.seconds = InputScript::kWaitForTextTimeout;
            // An empty text in quotes is refused only for type; the other two use it to ask for an
            // empty label.
            if (!splitPathAndText(rest, cmd.argument, cmd.text) ||
                (cmd.kind == ScriptCommand::Kind::Type && cmd.text.empty())) {
                fault(std::string(word) + " needs an object path and a text (\"" +
                      std::string(word) + " PATH TEXT\", the text in double quotes when the " +
                      "path holds spaces)");
            } else {
                script.m_commands.push_back(cmd);
            }
        } else if (word == "drag") {
            cmd.kind = ScriptCommand::Kind::Drag;
            if (!parseDrag(rest, cmd)) {
                fault("drag needs an object path and an offset in pixels (\"drag PATH DX DY "
                      "[SECONDS]\"), got '" + std::string(rest) + "'");
            } else {
                script.m_commands.push_back(cmd);
            }
        } else if (word == "press") {
            cmd.kind = ScriptCommand::Kind::Press;
            std::string_view path;
            std::string_view time = lastWord(rest, path);
            if (path.empty() || !parseSeconds(time, false, cmd.seconds)) {
                fault("press needs an object path and a time in seconds (\"press PATH 1.5\")");
            } else {
                cmd.argument = std::string(path);
                script.m_commands.push_back(cmd);
            }
        } else if (word == "tapat") {
            cmd.kind = ScriptCommand::Kind::TapAt;
            std::string_view yText;
            std::string_view xText = firstWord(rest, yText);
            std::string_view extra;
            yText = firstWord(yText, extra);
            // Missing words come out empty and fail parseNumber(), so this test covers too few
            // words as well as too many.
            if (!extra.empty() || !parseNumber(xText, cmd.x) || !parseNumber(yText, cmd.y)) {
                fault("tapat needs a screen point in pixels (\"tapat 320 480\"), got '" +
                      std::string(rest) + "'");
            } else {
                script.m_commands.push_back(cmd);
            }
        } else if (word == "expect") {
            if (rest.empty()) {
                fault("expect needs an object path");
            } else {
                cmd.kind = ScriptCommand::Kind::Expect;
                cmd.argument = std::string(rest);
                script.m_commands.push_back(cmd);
            }
        } else if (word == "checkscreen") {
            if (!rest.empty()) {
                fault("checkscreen takes no argument, got '" + std::string(rest) + "'");
            } else {
                cmd.kind = ScriptCommand::Kind::CheckScreen;
                script.m_commands.push_back(cmd);
            }
        } else if (word == "pause" || word == "resume") {
            if (!rest.empty()) {
                fault(std::string(word) + " takes no argument, got '" + std::string(rest) + "'");
            } else {
                cmd.kind = word == "pause" ? ScriptCommand::Kind::Pause : ScriptCommand::Kind::Resume;
                script.m_commands.push_back(cmd);
            }
        } else if (word == "account") {
            std::string_view extra;
            std::string_view name = firstWord(rest, extra);
            if (name.empty() || !extra.empty()) {
                fault("account needs one account name");
            } else {
                cmd.kind = ScriptCommand::Kind::Account;
                cmd.argument = std::string(name);
                script.m_commands.push_back(cmd);
            }
        } else {
            fault("unknown command '" + std::string(word) + "'");
        }
    }
    // One fault refuses the whole script, so a run does not stop halfway at a line that could not
    // be read.
    if (!error.empty()) return std::nullopt;
    return script;
}

std::optional<InputScript> InputScript::load(const std::filesystem::path& file,
                                             std::string& error) {
    std::error_code statusError;
    // Tested first because on some platforms a folder can be opened as a stream, and only reading
    // it fails. The overload with an error code does not throw; a missing file gives false here
    // and is reported by the open below.
    if (std::filesystem::is_directory(file, statusError)) {
        error = "cannot read the input script '" + file.string() + "': it is a folder";
        return std::nullopt;
    }
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        error = "cannot read the input script '" + file.string() + "'";
        return std::nullopt;
    }
    std::ostringstream text;
    text << in.rdbuf();
    // An empty file sets the fail bit of text, not the bad bit of in, so it passes and parses to a
    // script without commands.
    if (in.bad()) {
        error = "cannot read the input script '" + file.string() + "'";
        return std::nullopt;
    }
    std::optional<InputScript> script = parse(text.str(), error);
    if (!script) {
        // Every fault line names the file, so each reads alone.
        std::string named;
        size_t start = 0;
        while (start <= error.size()) {
            size_t end = error.find('\n', start);
            if (end == std::string::npos) end = error.size();
            if (!named.empty()) named += '\n';
            named += file.string() + ": " + error.substr(start, end - start);
            start = end + 1;
        }
        error = std::move(named);
        return script;
    }
    // parse() knows no file, so the source is filled in here; fail() puts it before the line
    // number, which stays clear after scripts are joined by append().
    for (ScriptCommand& command : script->m_commands) command.source = file.string();
    return script;
}

void InputScript::append(InputScript next) {
    m_commands.insert(m_commands.end(), std::make_move_iterator(next.m_commands.begin()),
                      std::make_move_iterator(next.m_commands.end()));
}

// ---- running ----

void InputScriptRunner::setDumpFunction(DumpFunction fn) {
    dumpFunction() = std::move(fn);
}

void InputScriptRunner::setAimFunction(AimFunction fn) {
    aimFunction() = std::move(fn);
}

void InputScriptRunner::setCaptureFunction(CaptureFunction fn) {
    captureFunction() = std::move(fn);
}

void InputScriptRunner::setTypeFunction(TypeFunction fn) {
    typeFunction() = std::move(fn);
}

void InputScriptRunner::setTextFunction(TextFunction fn) {
    textFunction() = std::move(fn);
}

void InputScriptRunner::setAccountFunction(AccountFunction fn) {
    accountFunction() = std::move(fn);
}

void InputScriptRunner::setCheckFunction(CheckFunction fn) {
    checkFunction() = std::move(fn);
}

// Replaces a check still pending, and does nothing when no check function is installed. The index
// is stored because later lines may have run by the time the answer comes, and a fault must name
// the line that caused it.
void InputScriptRunner::schedule(size_t index, GameObject& object, CheckCause cause) {
    if (!checkFunction()) return;
    m_pendingCheck = PendingCheck{index, Ref<GameObject>(object), cause, 0};
}

// False means the script has just failed and the caller must stop; true covers all other outcomes,
// including a check that is still waiting. With now set, the check is settled in this call unless
// input is still queued.
bool InputScriptRunner::askPendingCheck(bool now) {
    if (!m_pendingCheck) return true;
    // A tap's check waits until the tap has been consumed.
    if (Input::of(m_world).pendingCount() > 0) return true;
    const CheckFunction& fn = checkFunction();
    if (!fn) {
        m_pendingCheck.reset();
        return true;
    }
    PendingCheck& pending = *m_pendingCheck;
    CheckOutcome outcome = fn(m_world, pending.object.get(), pending.cause);
    if (outcome.state == CheckOutcome::State::Wait) {
        // Past the bound, or before a line that would change the screen, the check answers for
        // the screen as it stands (it may check it or report it unsettled).
        if (!now && ++pending.frames < kCheckWaitFrames) return true;
        outcome = fn(m_world, pending.object.get(), CheckCause::Unsettled);
    }
    const size_t index = pending.index;
    m_pendingCheck.reset();
    // A check that will not run on a screen as it stands has declined it.
    if (outcome.state == CheckOutcome::State::Fault) {
        fail(m_script.commands()[index], "the screen check after this line: " + outcome.text);
        return false;
    }
    return true;
}

Subscription InputScriptRunner::addBusyProbe(BusyProbe probe) {
    if (!probe) return {};
    return busyProbes().subscribe(std::move(probe));
}

// Gives the reasons the part under root is not at rest, joined by "; ", or an empty string when
// there is none, which waitidle counts as an idle frame.
std::string InputScriptRunner::busyUnder(GameObject& root) {
    std::string busy;
    // The engine's own: a delayed call pending on a behaviour under the root (a screen that
    // closes after its effect). The game repeats no call forever under a screen.
    size_t invoking = 0;
    for (Behaviour* b : root.getComponentsInChildren<Behaviour>()) {
        if (!b->isInvoking()) continue;
        // All are counted but only the first is named: three give the first one's text and then
        // "and 2 more".
        if (invoking++ == 0) busy = "a delayed call of " + b->typeName() + " on " + b->gameObject()->path();
    }
    if (invoking > 1) busy += fmt::format(" and {} more", invoking - 1);
    // A destroy asked with a delay under the root: what it takes away is still shown.
    if (const std::vector<const Object*> doomed = root.world().delayedDestroysUnder(root); !doomed.empty()) {
        const Object* first = doomed.front();
        std::string what;
        if (const auto* go = dynamic_cast<const GameObject*>(first)) {
            what = go->path();
        } else {
            // What is not a GameObject is cast to Component without a test, so
            // delayedDestroysUnder() must list nothing but these two kinds.
            const auto* c = static_cast<const Component*>(first);
            what = c->typeName() + " on " + c->gameObject()->path();
        }
        busy += fmt::format("{}a delayed destroy of {}", busy.empty() ? "" : "; ", what);
        if (doomed.size() > 1) busy += fmt::format(" and {} more", doomed.size() - 1);
    }
    // And the web requests still out (the server list, the notices, the side services).
    if (const std::size_t web = WebRequests::pendingCount(); web > 0)
        busy += fmt::format("{}{} web request{} pending", busy.empty() ? "" : "; ", web, web == 1 ? "" : "s");
    busyProbes().walk([&](BusyProbe& probe) {
        std::string what = probe(root);
        if (what.empty()) return;
        if (!busy.empty()) busy += "; ";
        busy += what;
    });
    return busy;
}

InputScriptRunner::InputScriptRunner(World& world, InputScript script, Output output)
    : m_world(world), m_script(std::move(script)), m_output(std::move(output)) {
    if (!m_output) {
        m_output = [](const std::string& text) { Log::info(text); };
    }
    m_finished = m_script.commands().empty();
    // The feeder keeps this pointer, so the runner must stay at one address until its destructor
    // takes the hook out. Running as a feeder puts step() ahead of the queue's reading, so what it
    // injects can start in the same frame.
    m_feeder = Input::of(world).addFeeder([this] { step(); });
}

InputScriptRunner::~InputScriptRunner() {
    // find() is used because of() would make a new Input for a world that has already lost its
    // own.
    if (Input* input = Input::find(m_world)) input->removeHook(m_feeder);
}

int InputScriptRunner::currentLine() const {
    if (m_finished || m_next >= m_script.commands().size()) return 0;
    return m_script.commands()[m_next].line;
}

// Returns nothing, so step() can leave with "return fail(...)". m_finished ends the run for later
// frames too, and m_failed tells this end from a normal one.
void InputScriptRunner::fail(const ScriptCommand& command, std::string what) {
    m_error = (command.source.empty() ? std::string() : command.source + ": ") + "line " +
              std::to_string(command.line) + ": " + what;
    Log::errorf("Input script stopped at {}", m_error);
    m_failed = true;
    m_finished = true;
}

GameObject* InputScriptRunner::findObject(const std::string& path) const {
    // "NAME#N" in a path below the root names the N-th active child of that name (from 1), for
    // the copies a list makes of one template.
    if (path.find('#') == std::string::npos) return m_world.find(path);
    std::string_view rest(path);
    while (!rest.empty() && rest.front() == '/') rest.remove_prefix(1);
    const size_t slash = rest.find('/');
    if (slash == std::string_view::npos) return nullptr;
    GameObject* at = m_world.find(std::string(rest.substr(0, slash)));
    rest.remove_prefix(slash + 1);
    while (at && !rest.empty()) {
        const size_t end = rest.find('/');
        std::string_view segment = rest.substr(0, end);
        rest = end == std::string_view::npos ? std::string_view{} : rest.substr(end + 1);
        if (segment.empty()) continue;
        int wanted = 1;
        // The last # splits off the number, so "Slot#2#3" means the third child named "Slot#2".
        if (const size_t hash = segment.rfind('#'); hash != std::string_view::npos) {
            const std::string_view digits = segment.substr(hash + 1);
            // Six digits at most keep std::stoi within int, so it cannot throw here.
            if (digits.empty() || digits.size() > 6 ||
                digits.find_first_not_of("0123456789") != std::string_view::npos)
                return nullptr;
            wanted = std::stoi(std::string(digits));
            if (wanted < 1) return nullptr;
            segment = segment.substr(0, hash);
        }
        GameObject* next = nullptr;
        for (GameObject* c : at->children()) {
            if (c->isDestroyed() || !c->activeInHierarchy() || c->name() != segment) continue;
            // For "List/Item#2" wanted starts at 2, the first active Item brings it to 1 and the
            // second to 0, which picks it. Inactive and destroyed children are not counted, so
            // numbers shift as items are hidden.
            if (--wanted == 0) {
                next = c;
                break;
            }
        }
        at = next;
    }
    return at;
}

bool InputScriptRunner::dragOverTime(GameObject& target, const ScriptCommand& cmd) {
    Vec2 from;
    if (!screenPointOf(target, from)) return false;
    Input& input = Input::of(m_world);
    const Vec2 delta{cmd.x, cmd.y};
    input.touchDown(0, from);
    for (int i = 1; i <= kDragMoves; ++i) {
        // Each wait starts counting in the frame that reaches it and also parts the moves into
        // frames; frame rounding can therefore make the drag longer than asked.
        input.waitSeconds(cmd.seconds / kDragMoves);
        input.touchMove(0, from + delta * (static_cast<float>(i) / kDragMoves));
    }
    input.frameBreak();
    input.touchUp(0, from + delta);
    input.frameBreak();
    return true;
}

// Decides which commands force a pending check to answer before they run. A new command that acts
// on the screen has to be listed here, or it would change the screen under a waiting check.
bool InputScriptRunner::changesScreen(ScriptCommand::Kind kind) {
    using Kind = ScriptCommand::Kind;
    switch (kind) {
        case Kind::Tap:
        case Kind::Key:
        case Kind::Type:
        case Kind::Drag:
        case Kind::Press:
        case Kind::TapAt:
            return true;
        default:
            return false;
    }
}

// Runs once a frame. In the switch, break goes on to the next command in this same frame, while
// return waits for the next frame or ends a failed run; a command that returns to wait is entered
// again from the top.
void InputScriptRunner::step() {
    Input& input = Input::of(m_world);
    const Time& time = m_world.time();
    // The check is asked once a frame while its screen settles; the lines that only wait or
    // read go on meanwhile.
    if (!m_finished && !askPendingCheck(false)) return;
    while (!m_finished) {
        // Holds the script until the queue is empty. A tap queues down, break, up, break: its
        // frame takes the first two, the next frame starts with two pending and returns, and the
        // frame after finds none and goes on.
        if (m_awaitInput) {
            if (input.pendingCount() > 0) return;
            m_awaitInput = false;
        }
        if (m_next >= m_script.commands().size()) {
            // The last line's check still runs before the script ends.
            if (m_pendingCheck) return;
            m_finished = true;
            return;
        }
        const ScriptCommand& cmd = m_script.commands()[m_next];
        // A line that acts on the screen (a touch, a key, a typed text) would change it before
        // its check ran: the check answers first, for the screen as it stands.
        if (m_pendingCheck && changesScreen(cmd.kind) && !askPendingCheck(true)) return;
        switch (cmd.kind) {
            case ScriptCommand::Kind::Tap: {
                GameObject* target = findObject(cmd.argument);
                if (!target) return fail(cmd, "no active object '" + cmd.argument + "' to tap");
                if (const AimFunction& aim = aimFunction()) {
                    // A control whose collider is off is tapped to show it is deaf, and a tap
                    // right after a tap on the same object is the second touch of a double tap,
                    // which lands where the first did whatever now lies there; any other tap
                    // must be where the finger lands.
                    auto* collider = target->getComponent<BoxCollider>();
                    const bool doubleTap = m_next > 0 &&
                                           m_script.commands()[m_next - 1].kind == ScriptCommand::Kind::Tap &&
                                           m_script.commands()[m_next - 1].argument == cmd.argument;
                    if (collider && collider->enabled() && !doubleTap) {
                        if (std::string elsewhere = aim(*target); !elsewhere.empty())
                            return fail(cmd, "a tap on '" + cmd.argument + "' would land on " + elsewhere);
                    }
                }
                if (!tap(*target)) {
                    return fail(cmd, "'" + cmd.argument +
                                         "' cannot be tapped (no collider or "
                                         "no camera sees it)");
                }
                schedule(m_next, *target, CheckCause::Tapped);
                ++m_next;
                m_awaitInput = true;
                return;
            }
            case ScriptCommand::Kind::Key:
                input.pressKey(cmd.argument);
                // pressKey() ends without a break; this one keeps the release in a frame of its
                // own.
                input.frameBreak();
                ++m_next;
                m_awaitInput = true;
                return;
            case ScriptCommand::Kind::WaitFrames:
                // m_started tells the first visit, which fixes the end, from later ones. "wait 3"
                // reached in frame 100 sets 103 and goes on in frame 103; "wait 0" passes at once.
                // It is cleared on the way out because the next waiting command shares the flag.
                if (!m_started) {
                    m_started = true;
                    m_untilFrame = time.frameCount() + cmd.frames;
                }
                if (time.frameCount() < m_untilFrame) return;
                m_started = false;
                ++m_next;
                break;
            case ScriptCommand::Kind::WaitSeconds:
                if (!m_started) {
                    m_started = true;
                    m_untilTime = time.unscaledTime() + cmd.seconds;
                }
                if (time.unscaledTime() + Time::kEpsilon < m_untilTime) return;
                m_started = false;
                ++m_next;
                break;
            case ScriptCommand::Kind::WaitFor:
            case ScriptCommand::Kind::WaitStill: {
                const bool still = cmd.kind == ScriptCommand::Kind::WaitStill;
                if (!m_started) {
                    m_started = true;
                    m_untilTime = time.unscaledTime() + cmd.seconds;
                    // Without the reset, a position left from an earlier waitstill could match at
                    // the first look; now at least two frames are needed.
                    m_stillAt.reset();
                }
                GameObject* target = findObject(cmd.argument);
                bool ready = target != nullptr;
                if (still) {
                    // Still: where it was in the frame before.
                    const std::optional<Vec3> at = target ? std::optional(target->transform().position()) : std::nullopt;
                    // Exact comparison of two positions one frame apart. A missing object stores
                    // an empty value, so when it returns it must be seen twice again.
                    ready = at && at == m_stillAt;
                    m_stillAt = at;
                }
                // Readiness is tested before the timeout, so an object found in the very frame the
                // time runs out still counts.
                if (!ready) {
                    if (time.unscaledTime() + Time::kEpsilon < m_untilTime) return;
                    m_started = false;
                    return fail(cmd, std::string(still ? "waitstill" : "waitfor") + " '" + cmd.argument +
                                         "' timed out after " + fmt::format("{}", cmd.seconds) + " s");
                }
                m_started = false;
                // The check still waiting answers for its screen before this line's takes its place.
                if (!askPendingCheck(true)) return;
                schedule(m_next, *target, CheckCause::Found);
                ++m_next;
                break;
            }
            case ScriptCommand::Kind::WaitIdle: {
                if (!m_started) {
                    m_started = true;
                    m_untilFrame = time.frameCount() + cmd.frames;
                    m_idleFrames = 0;
                }
                GameObject* root = findObject(cmd.argument);
                if (!root) {
                    m_started = false;
                    return fail(cmd, "no active object '" + cmd.argument + "' to wait on");
                }
                const std::string busy = busyUnder(*root);
                // A single busy frame starts the count again, so a short lull between two effects
                // does not pass for rest.
                m_idleFrames = busy.empty() ? m_idleFrames + 1 : 0;
                if (m_idleFrames < InputScript::kIdleFramesInARow) {
                    // Reached only while the idle run is too short, so a run completed in the last
                    // allowed frame still passes.
                    if (time.frameCount() < m_untilFrame) return;
                    m_started = false;
                    return fail(cmd, fmt::format("waitidle '{}' still busy after {} frames: {}{}",
                                                 cmd.argument, cmd.frames,
                                                 busy.empty() ? "idle for too few frames in a row" : busy,
                                                 time.paused() ? " (the clock is paused)" : ""));
                }
                m_started = false;
                ++m_next;
                break;
            }
            case ScriptCommand::Kind::Dump: {
                GameObject* target = findObject(cmd.argument);
                if (!target) return fail(cmd, "no active object '" + cmd.argument + "' to dump");
                const DumpFunction& fn = dumpFunction();
                m_output(fn ? fn(*target) : target->describe());
                ++m_next;
                break;
            }
            case ScriptCommand::Kind::Type: {
                GameObject* target = findObject(cmd.argument);
                if (!target) return fail(cmd, "no active object '" + cmd.argument + "' to type in");
                const TypeFunction& fn = typeFunction();
                if (!fn) return fail(cmd, "no type function is installed to type in a field");
                // The installed function answers with an empty string for success and with the
                // fault text otherwise. This branch queues no input itself, so the next line runs
                // in this same frame.
                if (std::string fault = fn(*target, cmd.text); !fault.empty())
                    return fail(cmd, fault);
                ++m_next;
                break;
            }
            case ScriptCommand::Kind::Drag:
            case ScriptCommand::Kind::Press: {
                const bool isDrag = cmd.kind == ScriptCommand::Kind::Drag;
                GameObject* target = findObject(cmd.argument);
                if (!target) {
                    return fail(cmd, "no active object '" + cmd.argument + "' to " +
                                         (isDrag ? "drag" : "press"));
                }
                bool queued = false;
                // press holds still for its time; drag without seconds makes one move a frame, and
                // with seconds spreads the same number of moves over that time.
                if (!isDrag) {
                    queued = hold(*target, cmd.seconds);
                } else if (cmd.seconds <= 0) {
                    queued = drag(*target, {cmd.x, cmd.y}, kDragMoves);
                } else {
                    queued = dragOverTime(*target, cmd);
                }
                if (!queued) {
                    return fail(cmd, "'" + cmd.argument + "' cannot be " +
                                         (isDrag ? "dragged" : "pressed") +
                                         " (no collider or no camera sees it)");
                }
                ++m_next;
                m_awaitInput = true;
                return;
            }
            case ScriptCommand::Kind::TapAt:
                // The point comes from the script, so no object is looked up, no aim is tested and
                // no check is scheduled.
                input.touchDown(0, {cmd.x, cmd.y});
                input.frameBreak();
                input.touchUp(0, {cmd.x, cmd.y});
                input.frameBreak();
                ++m_next;
                m_awaitInput = true;
                return;
            case ScriptCommand::Kind::Expect:
                if (!findObject(cmd.argument))
                    return fail(cmd, "expected an active object '" + cmd.argument + "'");
                ++m_next;
                break;
            case ScriptCommand::Kind::ExpectText:
            case ScriptCommand::Kind::WaitForText: {
                const bool waits = cmd.kind == ScriptCommand::Kind::WaitForText;
                if (waits && !m_started) {
                    m_started = true;
                    m_untilTime = time.unscaledTime() + cmd.seconds;
                }
                const TextFunction& fn = textFunction();
                GameObject* target = findObject(cmd.argument);
                if (target && !fn) return fail(cmd, "no text function is installed to read a label");
                std::optional<std::string> shown;
                if (target) shown = fn(*target);
                // A missing object, one without a label and a wrong text are all retried by
                // waitfortext until its time is up, then told apart in the message; expecttext
                // fails on the first look.
                if (!target || !shown || *shown != cmd.text) {
                    if (waits && time.unscaledTime() + Time::kEpsilon < m_untilTime) return;
                    m_started = false;
                    const std::string after =
                        waits ? fmt::format(" after {} s", cmd.seconds) : std::string();
                    if (!target)
                        return fail(cmd, "expected an active object '" + cmd.argument + "'" + after);
                    if (!shown) return fail(cmd, "'" + cmd.argument + "' has no label to read");
                    return fail(cmd, "'" + cmd.argument + "' shows '" + *shown + "', expected '" +
                                         cmd.text + "'" + after);
                }
                m_started = false;
                ++m_next;
                break;
            }
            case ScriptCommand::Kind::Account: {
                const AccountFunction& fn = accountFunction();
                if (!fn) return fail(cmd, "no account function is installed to choose an account");
                fn(cmd.argument);
                ++m_next;
                break;
            }
            case ScriptCommand::Kind::Pause:
            case ScriptCommand::Kind::Resume:
                // From the next frame on: the frame under way already has its delta.
                m_world.time().setPaused(cmd.kind == ScriptCommand::Kind::Pause);
                ++m_next;
                break;
            case ScriptCommand::Kind::CheckScreen: {
                const CheckFunction& fn = checkFunction();
                if (!fn) return fail(cmd, "no screen check is installed to check the screen");
                // The check asked for replaces one still waiting: it sees the same screen now.
                m_pendingCheck.reset();
                const CheckOutcome outcome = fn(m_world, nullptr, CheckCause::Asked);
                // Only a fault stops the script: a Wait answer counts as passed, because this
                // check is asked just once.
                if (outcome.state == CheckOutcome::State::Fault) return fail(cmd, outcome.text);
                ++m_next;
                break;
            }
            case ScriptCommand::Kind::Screenshot: {
                const CaptureFunction& fn = captureFunction();
                if (!fn) return fail(cmd, "no capture function is installed for a screenshot");
                // The capture function is called from the Input phase, before this frame's queued
                // input is applied.
                if (!fn(m_world, cmd.argument))
                    return fail(cmd, "the screenshot '" + cmd.argument + "' could not be written");
                ++m_next;
                break;
            }
        }
    }
}

}  // namespace engine

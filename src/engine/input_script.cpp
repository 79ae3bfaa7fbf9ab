#include "engine/input_script.h"

#include <cctype>
#include <cmath>
#include <fstream>
#include <sstream>

#include "engine/ascii.h"
#include "engine/decimal.h"
#include "engine/game_object.h"
#include "engine/input.h"
#include "engine/log.h"
#include "engine/world.h"

namespace engine {

namespace {

std::string_view trim(std::string_view s) {
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
    return s;
}

// Splits off the first word; the rest comes back trimmed.
std::string_view firstWord(std::string_view s, std::string_view& rest) {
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
    bool suffix = !s.empty() && (s.back() == 's' || s.back() == 'S');
    if (requireSuffix && !suffix) return false;
    if (suffix) s.remove_suffix(1);
    if (s.empty()) return false;
    std::string text(s);
    for (char c : text) {
        if (!std::isdigit(static_cast<unsigned char>(c)) && c != '.') return false;
    }
    std::istringstream in(text);
    in >> out;
    return in && in.eof() && out >= 0 && std::isfinite(out);
}

InputScriptRunner::DumpFunction& dumpFunction() {
    static InputScriptRunner::DumpFunction fn;
    return fn;
}

InputScriptRunner::CaptureFunction& captureFunction() {
    static InputScriptRunner::CaptureFunction fn;
    return fn;
}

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
    auto fault = [&](const std::string& what) {
        if (!error.empty()) error += '\n';
        error += "line " + std::to_string(lineNo) + ": " + what;
    };
    size_t pos = 0;
    while (pos <= text.size()) {
        size_t end = text.find('\n', pos);
        if (end == std::string_view::npos) end = text.size();
        std::string_view raw = text.substr(pos, end - pos);
        pos = end + 1;
        ++lineNo;
        std::string_view line = trim(raw);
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
        } else if (word == "waitfor") {
            cmd.kind = ScriptCommand::Kind::WaitFor;
            cmd.seconds = kDefaultWaitForTimeout;
            std::string_view path = rest;
            size_t lastSpace = rest.find_last_of(" \t");
            if (lastSpace != std::string_view::npos) {
                double timeout = 0;
                if (parseSeconds(rest.substr(lastSpace + 1), false, timeout)) {
                    cmd.seconds = timeout;
                    path = trim(rest.substr(0, lastSpace));
                }
            }
            if (path.empty()) {
                fault("waitfor needs an object path");
            } else {
                cmd.argument = std::string(path);
                script.m_commands.push_back(cmd);
            }
        } else {
            fault("unknown command '" + std::string(word) + "'");
        }
    }
    if (!error.empty()) return std::nullopt;
    return script;
}

std::optional<InputScript> InputScript::load(const std::filesystem::path& file,
                                             std::string& error) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        error = "cannot read the input script '" + file.string() + "'";
        return std::nullopt;
    }
    std::ostringstream text;
    text << in.rdbuf();
    std::optional<InputScript> script = parse(text.str(), error);
    if (!script) error = file.string() + ": " + error;
    return script;
}

// ---- running ----

void InputScriptRunner::setDumpFunction(DumpFunction fn) {
    dumpFunction() = std::move(fn);
}

void InputScriptRunner::setCaptureFunction(CaptureFunction fn) {
    captureFunction() = std::move(fn);
}

InputScriptRunner::InputScriptRunner(World& world, InputScript script, Output output)
    : m_world(world), m_script(std::move(script)), m_output(std::move(output)) {
    if (!m_output) {
        m_output = [](const std::string& text) { Log::info(text); };
    }
    m_finished = m_script.commands().empty();
    m_feeder = Input::of(world).addFeeder([this] { step(); });
}

InputScriptRunner::~InputScriptRunner() {
    if (Input* input = Input::find(m_world)) input->removeHook(m_feeder);
}

int InputScriptRunner::currentLine() const {
    if (m_finished || m_next >= m_script.commands().size()) return 0;
    return m_script.commands()[m_next].line;
}

void InputScriptRunner::fail(const ScriptCommand& command, std::string what) {
    m_error = "line " + std::to_string(command.line) + ": " + what;
    Log::errorf("Input script stopped at {}", m_error);
    m_failed = true;
    m_finished = true;
}

GameObject* InputScriptRunner::findObject(const std::string& path) const {
    return m_world.find(path);
}

void InputScriptRunner::step() {
    Input& input = Input::of(m_world);
    const Time& time = m_world.time();
    while (!m_finished) {
        if (m_awaitInput) {
            if (input.pendingCount() > 0) return;
            m_awaitInput = false;
        }
        if (m_next >= m_script.commands().size()) {
            m_finished = true;
            return;
        }
        const ScriptCommand& cmd = m_script.commands()[m_next];
        switch (cmd.kind) {
            case ScriptCommand::Kind::Tap: {
                GameObject* target = findObject(cmd.argument);
                if (!target) return fail(cmd, "no active object '" + cmd.argument + "' to tap");
                if (!tap(*target)) {
                    return fail(cmd, "'" + cmd.argument +
                                         "' cannot be tapped (no collider or "
                                         "no camera sees it)");
                }
                ++m_next;
                m_awaitInput = true;
                return;
            }
            case ScriptCommand::Kind::Key:
                input.pressKey(cmd.argument);
                input.frameBreak();
                ++m_next;
                m_awaitInput = true;
                return;
            case ScriptCommand::Kind::WaitFrames:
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
                if (!m_started) {
                    m_started = true;
                    m_untilTime = time.unscaledTime() + cmd.seconds;
                }
                if (!findObject(cmd.argument)) {
                    if (time.unscaledTime() + Time::kEpsilon < m_untilTime) return;
                    m_started = false;
                    return fail(cmd, "waitfor '" + cmd.argument + "' timed out after " +
                                         fmt::format("{}", cmd.seconds) + " s");
                }
                m_started = false;
                ++m_next;
                break;
            case ScriptCommand::Kind::Dump: {
                GameObject* target = findObject(cmd.argument);
                if (!target) return fail(cmd, "no active object '" + cmd.argument + "' to dump");
                const DumpFunction& fn = dumpFunction();
                m_output(fn ? fn(*target) : target->describe());
                ++m_next;
                break;
            }
            case ScriptCommand::Kind::Screenshot: {
                const CaptureFunction& fn = captureFunction();
                if (!fn) return fail(cmd, "no capture function is installed for a screenshot");
                if (!fn(m_world, cmd.argument))
                    return fail(cmd, "the screenshot '" + cmd.argument + "' could not be written");
                ++m_next;
                break;
            }
        }
    }
}

}  // namespace engine

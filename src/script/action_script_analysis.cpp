/*
 * Turns text such as Sequence(Delay(1), MoveToX(5, 2)) into owned action nodes by recursive
 * descent. analysis starts a position at 0 and passes it by reference through get and its helpers,
 * so a caller resumes where a child stopped. get reads a keyword and its bracketed list, recurses
 * for child actions, and gives the collected strings and children to build, which checks the
 * counts and creates the node. The keyword number links the steps: it is the name's index in
 * actions_all, its value in Keyword and the input of kindOf. Faults leave as exceptions, and
 * unique_ptr ownership frees nodes already built.
 */
#include "script/action_script_analysis.h"

#include <cmath>
#include <cstdlib>

#include "engine/decimal.h"
#include "script/text_util.h"

#include <fmt/format.h>

#include <unordered_map>

namespace script {

namespace {

// Each value is the index of the same name in actions_all, so a new keyword has to go into both
// lists at the same place. The order also matters to kindOf, which works by comparison and
// subtraction. Being unscoped, the values compare directly with the plain int stored in
// keywordMap.
enum Keyword {
    // clang-format off
    kSequence, kSpawn, kRepeat,
    kMoveTo, kMoveToX, kMoveToY, kMoveToZ, kMoveBy, kMoveByX, kMoveByY, kMoveByZ,
    kScaleTo, kScaleToX, kScaleToY, kScaleToZ, kScaleBy, kScaleByX, kScaleByY, kScaleByZ,
    kRotateTo, kRotateToX, kRotateToY, kRotateToZ, kRotateBy, kRotateByX, kRotateByY, kRotateByZ,
    kBezierMove, kDelay, kSendMessage, kCallFunc, kEarthQuake, kShake, kPlaySound,
    kPlayEffect, kPlayEffectStatic, kPlayEffectScreen, kShowMask, kCloseMask,
    kKeywordCount
    // clang-format on
};

// A line break is not blank here: getSegment would take it into the action name, and get would
// then reject that name as unknown.
bool isBlank(char c) {
    return c == ' ' || c == '\t';
}

// Built on the first call. The keys are views into the strings of actions_all, which stay valid
// because that vector is static, const and complete before this map is, and is therefore destroyed
// after it.
const std::unordered_map<std::string_view, int>& keywordMap() {
    static const std::unordered_map<std::string_view, int> map = [] {
        std::unordered_map<std::string_view, int> m;
        m.reserve(kKeywordCount);
        const auto& all = ActionScriptAnalysis::actions_all();
        for (size_t i = 0; i < all.size(); ++i) m.emplace(all[i], static_cast<int>(i));
        return m;
    }();
    return map;
}

// The keys are views too, so the names handed out by Easing::scriptName must live as long as this
// map. Should two eases share a name, emplace keeps the one with the lower number.
const std::unordered_map<std::string_view, Ease>& easeMap() {
    static const std::unordered_map<std::string_view, Ease> map = [] {
        std::unordered_map<std::string_view, Ease> m;
        m.reserve(Easing::kEaseCount);
        for (int i = 0; i < Easing::kEaseCount; ++i) {
            m.emplace(Easing::scriptName(static_cast<Ease>(i)), static_cast<Ease>(i));
        }
        return m;
    }();
    return map;
}

// Three effect keywords fold into one node kind, so the kinds after them sit two lower than their
// keywords. PlayEffectScreen is 36 and gives PlayEffect (34); ShowMask is 37 and gives 35;
// CloseMask is 38 and gives 36. Another effect keyword would change the 2 subtracted below.
ActionBase::eType kindOf(int keyword) {
    // Keywords and node kinds share their order up to the effect keywords, which all build
    // PlayEffect nodes; the two mask keywords follow.
    if (keyword <= kPlayEffect) return static_cast<ActionBase::eType>(keyword);
    if (keyword <= kPlayEffectScreen) return ActionBase::eType::PlayEffect;
    return static_cast<ActionBase::eType>(keyword - 2);
}

// An effect id is a literal integer, not an expression: it is converted while parsing, with
// surrounding blanks and a leading plus allowed. The parameter shares its name with the namespace
// text, but a name in front of :: is looked up only among namespaces and types, so text::trim
// still resolves.
int32_t parseEffectId(const std::string& text) {
    std::string_view t = text::trim(text);
    const std::optional<int32_t> value =
        engine::parseDecimal<int32_t>(t, engine::PlusSign::Accepted);
    if (!value) throw ScriptError("invalid effect id : " + text);
    return *value;
}

}  // namespace

// The position of a name is its keyword number, which build also uses to find the name again for
// error messages. Reordering this list without the enum would make scripts build the wrong nodes.
const std::vector<std::string>& ActionScriptAnalysis::actions_all() {
    static const std::vector<std::string> all = {
        "Sequence",         "Spawn",      "Repeat",
        "MoveTo",           "MoveToX",    "MoveToY",
        "MoveToZ",          "MoveBy",     "MoveByX",
        "MoveByY",          "MoveByZ",    "ScaleTo",
        "ScaleToX",         "ScaleToY",   "ScaleToZ",
        "ScaleBy",          "ScaleByX",   "ScaleByY",
        "ScaleByZ",         "RotateTo",   "RotateToX",
        "RotateToY",        "RotateToZ",  "RotateBy",
        "RotateByX",        "RotateByY",  "RotateByZ",
        "BezierMove",       "Delay",      "SendMessage",
        "CallFunc",         "EarthQuake", "Shake",
        "PlaySound",        "PlayEffect", "PlayEffectStatic",
        "PlayEffectScreen", "ShowMask",   "CloseMask"};
    return all;
}

namespace {
// Set while a parser exists. It lets the public constructor detect a second object, whether that
// one comes from Instance or from a direct construction.
ActionScriptAnalysis* g_instance = nullptr;
}

// If the constructor throws here because another parser is alive, the static counts as not
// initialised, and the next call tries the construction again.
ActionScriptAnalysis& ActionScriptAnalysis::Instance() {
    static ActionScriptAnalysis instance;
    return instance;
}

ActionScriptAnalysis::ActionScriptAnalysis() {
    if (g_instance) throw ScriptError("Singleton Error");
    g_instance = this;
}

// Clearing the pointer allows a new parser to be constructed once this one is gone. A constructor
// that threw never gets here, so a failed second construction leaves the first registration in
// place.
ActionScriptAnalysis::~ActionScriptAnalysis() {
    if (g_instance == this) g_instance = nullptr;
}

// The match is exact: case counts, and surrounding blanks are not trimmed, so " Delay" is no
// function although the parser accepts it in a script.
bool ActionScriptAnalysis::isFunction(std::string_view name) {
    return keywordMap().count(name) != 0;
}

Ease ActionScriptAnalysis::getEase(std::string_view textIn) {
    // This covers an ease position that is present but left empty: MoveToX(5, 1, ) arrives as
    // three parameters with an empty third and moves linearly.
    if (textIn.empty()) return Ease::Linear;
    const std::string_view t = text::trim(textIn);
    auto it = easeMap().find(t);
    if (it == easeMap().end()) throw ScriptError("unknown ease type : " + std::string(t));
    return it->second;
}

// The read position is a local, so the parser keeps no state between calls or after a failure.
// Only a text of length 0 gives null; one made of blanks reaches get, yields an empty name and
// throws as an unknown action.
std::unique_ptr<ActionBase> ActionScriptAnalysis::analysis(std::string_view script) const {
    if (script.empty()) return nullptr;
    size_t position = 0;
    return get(script, position);
}

// Skips leading blanks, then collects up to a blank, bracket, comma or the end of the text, and
// leaves position on that stopping character. The result may be empty, as for the text ")", which
// get then reports as an unknown action.
std::string ActionScriptAnalysis::getSegment(std::string_view script, size_t& position) const {
    while (position < script.size() && isBlank(script[position])) ++position;
    std::string name;
    while (position < script.size()) {
        const char c = script[position];
        if (isBlank(c) || c == '(' || c == ')' || c == ',') break;
        // The cast is needed because plain char may be signed, in which case the bytes of a
        // non-ASCII character are negative and would never reach 128.
        if (static_cast<unsigned char>(c) >= 128) {
            throw ScriptError(fmt::format("unexpected char '{}', at index : {}",
                                          text::characterAt(script, position),
                                          text::utf16Index(script, position)));
        }
        name.push_back(c);
        ++position;
    }
    return name;
}

// Looks ahead without moving the caller's position; at receives the index found. When only blanks
// remain, at ends as script.size() and a space is returned, which cannot be mistaken for a found
// character since blanks are skipped.
char ActionScriptAnalysis::getNextChar(std::string_view script, size_t position, size_t& at) {
    for (at = position; at < script.size(); ++at) {
        if (!isBlank(script[at])) return script[at];
    }
    return ' ';
}

// Collects one parameter up to a comma outside inner brackets or the bracket that closes the
// action, and consumes that separator. True means the closing bracket was met, so no parameter
// follows. From "max(1, 2), 3)" the first call gives "max(1, 2)" and false, the second "3" and
// true.
bool ActionScriptAnalysis::getParam(std::string_view script, size_t& position,
                                    std::string& out) const {
    // Text that ends inside a parameter is caught here one call later: for "Delay(1" the first
    // call returns "1" with false, and the caller's next call throws.
    if (position >= script.size()) throw ScriptError("statement not finished");
    int depth = 0;
    bool closed = false;
    std::string collected;
    while (position < script.size()) {
        const char c = script[position++];
        if (c == ')') {
            // An inner bracket brings depth back to 0 at the lowest. Falling below 0 means this
            // bracket has no opener within the parameter, so it belongs to the action itself and
            // is not collected.
            if (--depth < 0) {
                closed = true;
                break;
            }
        } else if (c == ',' && depth == 0) {
            break;
        } else if (c == '(') {
            ++depth;
        }
        collected.push_back(c);
    }
    out = std::string(text::trim(collected));
    return closed;
}

// Parses one child action and then moves past the separator after it, skipping whatever stands
// between. True means the parent's bracket closed. get returns null only at the end of the text,
// where the loop does not run and the throw follows, so a null child never reaches the parent's
// list.
bool ActionScriptAnalysis::getSubAction(std::string_view script, size_t& position,
                                        std::unique_ptr<ActionBase>& node) const {
    node = get(script, position);
    while (position < script.size()) {
        const char c = script[position++];
        if (c == ',') return false;
        if (c == ')') return true;
    }
    throw ScriptError("statement not finished  " + std::string(script));
}

// Compiles one parameter; a malformed expression throws here, during parsing, and not when the
// action runs.
Expression ActionScriptAnalysis::rp(const std::string& text) {
    return std::make_unique<ReversePolish>(text);
}

// Reads one whole action from position and leaves position just past its closing bracket. It
// recurses through getSubAction, so scripts nested deeper use more call stack.
std::unique_ptr<ActionBase> ActionScriptAnalysis::get(std::string_view script,
                                                      size_t& position) const {
    if (position >= script.size()) return nullptr;
    const std::string name = getSegment(script, position);
    auto it = keywordMap().find(name);
    if (it == keywordMap().end()) throw ScriptError("unknown action : " + name);
    const int keyword = it->second;
    size_t open = 0;
    if (getNextChar(script, position, open) != '(') {
        throw ScriptError(fmt::format("'(' is expected after action name : {}, at index : {}", name,
                                      text::utf16Index(script, position)));
    }
    // Blanks between the name and its bracket are allowed, so the position jumps from the end of
    // the name to just past the bracket.
    position = open + 1;

    std::vector<std::string> params;
    ActionList actions;
    if (keyword == kSequence || keyword == kSpawn) {
        std::unique_ptr<ActionBase> child;
        bool closed = false;
        // The body runs at least once, so an empty list is an error: in Sequence() the child
        // parser meets the closing bracket and finds no action name. A trailing comma fails in the
        // same way.
        while (!closed) {
            closed = getSubAction(script, position, child);
            actions.push_back(std::move(child));
        }
    } else if (keyword == kRepeat) {
        std::string count;
        // True from getParam means the bracket closed right after the count, as in Repeat(3), so
        // there is no action to repeat.
        if (getParam(script, position, count) || count.empty()) {
            throw ScriptError("Repeat requires 2 parameters");
        }
        params.push_back(std::move(count));
        std::unique_ptr<ActionBase> child;
        bool closed = false;
        // Further children are still read here, and build rejects the action unless there is
        // exactly one.
        while (!closed) {
            closed = getSubAction(script, position, child);
            actions.push_back(std::move(child));
        }
    } else {
        std::string text;
        bool closed = false;
        // Empty brackets still give one parameter, an empty string, so build sees a count of 1 for
        // Delay() and never 0.
        while (!closed) {
            closed = getParam(script, position, text);
            params.push_back(text);
        }
    }
    return build(keyword, params, std::move(actions), script);
}

// Creates the node for one keyword. Counts are checked before p is indexed, since the vector holds
// just what the script wrote. The eighteen one-axis keywords have no case in the first switch and
// are handled after it.
std::unique_ptr<ActionBase> ActionScriptAnalysis::build(int keyword,
                                                        const std::vector<std::string>& p,
                                                        ActionList actions,
                                                        std::string_view) const {
    const size_t n = p.size();
    const std::string& name = actions_all()[static_cast<size_t>(keyword)];
    auto countError = [&](const char* counts) {
        return ScriptError(fmt::format("{} requires {}", name, counts));
    };
    // The optional ease is looked up before any expression is compiled, so that with several
    // faults the ease is the one reported.
    auto easeAt = [&](size_t index) { return n > index ? getEase(p[index]) : Ease::Linear; };
    const ActionBase::eType kind = kindOf(keyword);

    switch (keyword) {
        case kSequence:
            return std::make_unique<ActionSequence>(std::move(actions));
        case kSpawn:
            return std::make_unique<ActionSpawn>(std::move(actions));
        case kRepeat: {
            // Repeat(2, Delay(1), Delay(2)) ends up here. p[0] is certain to exist, because get
            // stores a non-empty count before it reads any child.
            if (actions.size() != 1) {
                throw ScriptError("Repeat requires one int parameter and one Action parameter");
            }
            // A written count beyond any sensible effect is a bad table row, not a long effect.
            char* end = nullptr;
            const double written = std::strtod(p[0].c_str(), &end);
            // Only a text that strtod consumes completely is judged as a written number: 10000
            // passes, 10001 and -20000 throw. For n*2 or 5*3 the conversion fails or stops early,
            // and the text goes on as an expression.
            if (end != p[0].c_str() && *end == '\0' && std::abs(written) > kMaxRepeatCount) {
                throw ScriptError(fmt::format("Repeat count {} is beyond the limit of {}", p[0],
                                              kMaxRepeatCount));
            }
            return std::make_unique<ActionRepeat>(rp(p[0]), std::move(actions.front()));
        }
        case kMoveTo:
        case kMoveBy:
        case kScaleTo:
        case kScaleBy:
        case kRotateTo:
        case kRotateBy: {
            if (n != 4 && n != 5) throw countError("4 or 5 parameters");
            const Ease ease = easeAt(4);
            // Separate declarators are evaluated from left to right, so the first faulty parameter
            // is the one reported. As arguments of one call they could be compiled in any order.
            Expression x = rp(p[0]), y = rp(p[1]), z = rp(p[2]), d = rp(p[3]);
            using T = ActionBase::eType;
            switch (kind) {
                case T::MoveTo:
                    return std::make_unique<ActionMoveTo>(std::move(x), std::move(y), std::move(z),
                                                          std::move(d), ease);
                case T::MoveBy:
                    return std::make_unique<ActionMoveBy>(std::move(x), std::move(y), std::move(z),
                                                          std::move(d), ease);
                case T::ScaleTo:
                    return std::make_unique<ActionScaleTo>(std::move(x), std::move(y), std::move(z),
                                                           std::move(d), ease);
                case T::ScaleBy:
                    return std::make_unique<ActionScaleBy>(std::move(x), std::move(y), std::move(z),
                                                           std::move(d), ease);
                case T::RotateTo:
                    return std::make_unique<ActionRotateTo>(std::move(x), std::move(y),
                                                            std::move(z), std::move(d), ease);
                // The outer cases admit six keywords and five are handled above, so only RotateBy
                // is left.
                default:
                    return std::make_unique<ActionRotateBy>(std::move(x), std::move(y),
                                                            std::move(z), std::move(d), ease);
            }
        }
        case kBezierMove: {
            // Twelve coordinates in p[0] to p[11], the duration in p[12] and an optional ease in
            // p[13].
            if (n != 13 && n != 14) throw countError("13 or 14 parameters");
            const Ease ease = easeAt(13);
            std::vector<Expression> coordinates;
            coordinates.reserve(12);
            for (size_t i = 0; i < 12; ++i) coordinates.push_back(rp(p[i]));
            Expression d = rp(p[12]);
            return std::make_unique<ActionBezierMove>(std::move(coordinates), std::move(d), ease);
        }
        case kDelay: {
            if (n != 1) throw countError("1 parameter");
            return std::make_unique<ActionDelay>(rp(p[0]));
        }
        case kSendMessage: {
            if (n != 1 && n != 2) throw countError("1 or 2 parameters");
            // Message parameters are passed on as text and are not compiled as expressions.
            if (n == 2) return std::make_unique<ActionSendMessage>(p[0], p[1]);
            return std::make_unique<ActionSendMessage>(p[0]);
        }
        case kCallFunc: {
            if (n < 1 || n > 6) {
                throw ScriptError(
                    "CallFunc requires 1 functionName together with no more than 5 parameters");
            }
            // The first parameter is the function name; the others stay uncompiled strings. With a
            // name alone the range is empty and so is the argument list.
            return std::make_unique<ActionCallFunc>(
                p[0], std::vector<std::string>(p.begin() + 1, p.end()));
        }
        case kEarthQuake: {
            if (n != 4) throw countError("4 parameters");
            Expression x = rp(p[0]), y = rp(p[1]), z = rp(p[2]), t = rp(p[3]);
            return std::make_unique<ActionEarthQuake>(std::move(x), std::move(y), std::move(z),
                                                      std::move(t));
        }
        case kShake: {
            if (n != 4 && n != 5) throw countError("4 or 5 parameters");
            Expression x = rp(p[0]), y = rp(p[1]), z = rp(p[2]), t = rp(p[3]);
            // An omitted level is compiled from "0", so the node gets an expression in either
            // case.
            Expression level = rp(n == 5 ? p[4] : std::string("0"));
            return std::make_unique<ActionShake>(std::move(x), std::move(y), std::move(z),
                                                 std::move(t), std::move(level));
        }
        case kPlaySound: {
            if (n != 1) throw countError("1 parameter");
            return std::make_unique<ActionPlaySound>(p[0]);
        }
        case kPlayEffect:
        case kPlayEffectStatic:
        case kPlayEffectScreen: {
            using Effect = ActionPlayEffect::EffectType;
            Effect effect = Effect::Common;
            if (keyword == kPlayEffect) {
                if (n < 1 || n > 5) throw countError("1-5 parameters");
            } else if (keyword == kPlayEffectStatic) {
                effect = Effect::Static;
                if (n < 2 || n > 5) throw countError("2-5 parameters");
            } else {
                effect = Effect::FullScreen;
                if (n != 4 && n != 5) throw countError("2-5 parameters");
            }
            // The parameter count decides what each position means. PlayEffect(7, 2, 90) sets z to
            // 2 and rz to 90, while with four or five parameters the second one is x. Expressions
            // that are not written stay null, and with the id alone all four do.
            Expression x, y, z, rz;
            switch (n) {
                case 2:
                    z = rp(p[1]);
                    break;
                case 3:
                    z = rp(p[1]);
                    rz = rp(p[2]);
                    break;
                case 4:
                    x = rp(p[1]);
                    y = rp(p[2]);
                    z = rp(p[3]);
                    break;
                case 5:
                    x = rp(p[1]);
                    y = rp(p[2]);
                    z = rp(p[3]);
                    rz = rp(p[4]);
                    break;
                default:
                    break;
            }
            // The id is read after the expressions, so when both are faulty the expression is
            // reported.
            const int32_t id = parseEffectId(p[0]);
            // The two nullptr arguments have no counterpart in the script syntax.
            return std::make_unique<ActionPlayEffect>(id, std::move(x), std::move(y), std::move(z),
                                                      nullptr, nullptr, std::move(rz), effect);
        }
        case kShowMask: {
            if (n != 3) throw countError("3 parameters");
            Expression d = rp(p[0]), z = rp(p[1]), a = rp(p[2]);
            return std::make_unique<ActionShowMask>(std::move(d), std::move(z), std::move(a));
        }
        case kCloseMask: {
            if (n != 1) throw countError("1 parameter");
            return std::make_unique<ActionCloseMask>(rp(p[0]));
        }
        default:
            break;
    }

    // One-axis kinds.
    if (n != 2 && n != 3) throw countError("2 or 3 parameters");
    const Ease ease = easeAt(2);
    Expression v = rp(p[0]), d = rp(p[1]);
    using T = ActionBase::eType;
    switch (kind) {
        case T::MoveToX:
            return std::make_unique<ActionMoveToX>(std::move(v), std::move(d), ease);
        case T::MoveToY:
            return std::make_unique<ActionMoveToY>(std::move(v), std::move(d), ease);
        case T::MoveToZ:
            return std::make_unique<ActionMoveToZ>(std::move(v), std::move(d), ease);
        case T::MoveByX:
            return std::make_unique<ActionMoveByX>(std::move(v), std::move(d), ease);
        case T::MoveByY:
            return std::make_unique<ActionMoveByY>(std::move(v), std::move(d), ease);
        case T::MoveByZ:
            return std::make_unique<ActionMoveByZ>(std::move(v), std::move(d), ease);
        case T::ScaleToX:
            return std::make_unique<ActionScaleToX>(std::move(v), std::move(d), ease);
        case T::ScaleToY:
            return std::make_unique<ActionScaleToY>(std::move(v), std::move(d), ease);
        case T::ScaleToZ:
            return std::make_unique<ActionScaleToZ>(std::move(v), std::move(d), ease);
        case T::ScaleByX:
            return std::make_unique<ActionScaleByX>(std::move(v), std::move(d), ease);
        case T::ScaleByY:
            return std::make_unique<ActionScaleByY>(std::move(v), std::move(d), ease);
        case T::ScaleByZ:
            return std::make_unique<ActionScaleByZ>(std::move(v), std::move(d), ease);
        case T::RotateToX:
            return std::make_unique<ActionRotateToX>(std::move(v), std::move(d), ease);
        case T::RotateToY:
            return std::make_unique<ActionRotateToY>(std::move(v), std::move(d), ease);
        case T::RotateToZ:
            return std::make_unique<ActionRotateToZ>(std::move(v), std::move(d), ease);
        case T::RotateByX:
            return std::make_unique<ActionRotateByX>(std::move(v), std::move(d), ease);
        case T::RotateByY:
            return std::make_unique<ActionRotateByY>(std::move(v), std::move(d), ease);
        default:
            return std::make_unique<ActionRotateByZ>(std::move(v), std::move(d), ease);
    }
}

}  // namespace script

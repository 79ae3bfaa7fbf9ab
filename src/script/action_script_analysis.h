// Reads an action-script text in one left-to-right pass into a tree of action nodes. Every
// number of a script is an expression compiled here and evaluated by the node on each read.
#pragma once

#include "script/action_nodes.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace script {

class ActionScriptAnalysis {
public:
    // The 39 keywords in their fixed order.
    static const std::vector<std::string>& actions_all();
    // The largest count a script may write for Repeat.
    static constexpr int kMaxRepeatCount = 10000;

    static ActionScriptAnalysis& Instance();

    // Only Instance constructs the parser; a second construction fails with "Singleton Error".
    ActionScriptAnalysis();
    ~ActionScriptAnalysis();
    ActionScriptAnalysis(const ActionScriptAnalysis&) = delete;
    ActionScriptAnalysis& operator=(const ActionScriptAnalysis&) = delete;

    // The root node of the script, or null for an empty text. Text after the first complete
    // action is ignored. A malformed text throws ScriptError (ReversePolishException for an
    // expression) with a fixed message; nothing is returned then.
    std::unique_ptr<ActionBase> analysis(std::string_view script) const;

    static bool isFunction(std::string_view name);
    // Looks an ease name up: empty gives Linear, an unknown name throws "unknown ease type : ".
    static Ease getEase(std::string_view text);

private:
    std::unique_ptr<ActionBase> get(std::string_view script, size_t& position) const;
    std::string getSegment(std::string_view script, size_t& position) const;
    static char getNextChar(std::string_view script, size_t position, size_t& at);
    bool getParam(std::string_view script, size_t& position, std::string& text) const;
    bool getSubAction(std::string_view script, size_t& position,
                      std::unique_ptr<ActionBase>& node) const;
    static Expression rp(const std::string& text);
    std::unique_ptr<ActionBase> build(int keyword, const std::vector<std::string>& params,
                                      ActionList actions, std::string_view script) const;
};

}  // namespace script

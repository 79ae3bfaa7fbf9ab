// The error type of the action-script engine: malformed scripts and expressions, unknown
// variables and misuse of a player all raise it with a message that names what was wrong.
#pragma once

#include <stdexcept>
#include <string>

namespace script {

class ScriptError : public std::runtime_error {
public:
    explicit ScriptError(const std::string& message) : std::runtime_error(message) {}
};

}  // namespace script

// The arithmetic of action scripts: an expression text is converted once into reverse Polish
// order and evaluated whenever a step starts, with the constants E, PI and rand, 23 functions,
// a caller-supplied variable getter and name-to-number maps.
#pragma once

#include "script/script_error.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace script {

// A conversion error: the message (with the position appended where it has one), the whole
// text that was being converted and the position in 16-bit code units (-1 at the end).
class ReversePolishException : public ScriptError {
public:
    ReversePolishException(const std::string& message, std::string statement, int index)
        : ScriptError(message), mStatement(std::move(statement)), mIndex(index) {}

    const std::string& statement() const { return mStatement; }
    int index() const { return mIndex; }

private:
    std::string mStatement;
    int mIndex;
};

// Answers a variable by name; NaN means "not known here" and hands the name on to the maps.
using VariableGetterDelegate = std::function<double(const std::string&)>;
using DoubleVariableMaps = std::vector<std::unordered_map<std::string, double>>;
using FloatVariableMaps = std::vector<std::unordered_map<std::string, float>>;

class ReversePolish {
public:
    using VariableGetterDelegate = script::VariableGetterDelegate;

    // One entry of the converted list.
    struct Item {
        enum class eType : int32_t {
            None = 0,
            Number = 1,
            Operator = 2,
            Variable = 3,
            Function = 4
        };

        eType mType = eType::None;
        double mNum = 0;         // Number
        char mOperator = 0;      // Operator: one of + - * / % ^, or '(' while converting
        std::string mName;       // Variable or Function
        int numParam = 0;        // Function: required count, -1 for "one or more"
        int param = 1;           // Function: arguments seen
        int functionIndex = -1;  // Function: index in the function table

        eType type() const { return mType; }
        // The item's value as text (number, operator, name).
        std::string value() const;
        // "[_ItemNumber: value=2]" and the like, for diagnostics.
        std::string toString() const;
    };

    // Converts the text; throws ReversePolishException when it is malformed. Empty text and
    // text of blanks only are valid and evaluate to 0.
    explicit ReversePolish(std::string_view statement);

    // Evaluates without maps; the getter, when set, still answers.
    double calculate() const;
    // Evaluates with the maps merged in array order; a reserved name or a name present in two
    // maps fails (checked on every call).
    double calculate(const DoubleVariableMaps& maps) const;
    double calculate(const FloatVariableMaps& maps) const;
    // Evaluates with the given getter in place of the expression's own (none when null) and
    // with the double maps, else the float maps, else none. Script nodes bind through this so
    // that no getter is copied per evaluation.
    double evaluate(const VariableGetterDelegate* getter, const DoubleVariableMaps* doubles,
                    const FloatVariableMaps* floats) const;

    // Throws "invalid variable name : " + key for E, PI, rand and the function names.
    static void checkVariableKey(std::string_view key);

    // The next value of the process-wide seed counter turned into a number in [0, 1).
    static double random();
    // The seed the next use of rand takes; tests set it to pin or wrap the sequence.
    static int32_t randomSeed();
    static void setRandomSeed(int32_t seed);
    // First value in [0, 1) of the classic subtractive generator seeded with `seed`.
    static double subtractiveFirstSample(int32_t seed);

    static int operatorIndex(char c);
    static int functionIndex(std::string_view name);

    const std::string& statement() const { return mStatement; }
    const std::vector<Item>& items() const { return mItems; }

    // Set by the caller before each evaluation.
    VariableGetterDelegate variableGetterFunction;

private:
    void init();
    template <typename Maps>
    double calcWithMaps(const VariableGetterDelegate* getter, const Maps* maps) const;

    std::string mStatement;
    std::vector<Item> mItems;
    int mMaxDepth = 0;  // deepest evaluation stack the list needs
};

}  // namespace script

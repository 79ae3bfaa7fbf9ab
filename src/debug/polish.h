// A small evaluator of conditions over named numbers, for the console's `condition` command:
// arithmetic in postfix order on a stack of floats (`Polish`), one comparison of two such
// expressions (`PolishLogic`) and "&&", "||" and "!" over comparisons (`PolishCondition`).
// It is separate from the action scripts' evaluator and keeps its own rules: blanks vanish
// everywhere, a sign reads as 0 and a minus, every operator groups left to right, "&&" and
// "||" bind equally. Every failure is a `PolishError` with the text the console logs.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace debug {

class PolishError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Variable sets looked up in order; the first set holding a name gives its value.
using PolishVariables = std::vector<std::map<std::string, float>>;

class Polish {
public:
    struct PolishItem {
        enum class PolishType : int32_t { None = 0, Number = 1, Operator = 2, Variable = 3 };
        PolishType mType = PolishType::None;
        float mNumber = 0;
        char16_t mOperator = 0;
        std::string mVariable;
        PolishType polishType() const { return mType; }
        std::string toString() const;
    };

    static constexpr const char* operators = "+-*/%^";
    static const int priority[6][6];
    // Seed of the next "rand": runs 0, 1, ..., 1024 and starts again.
    static int random_count;
    // The generator behind "rand": the first draw in [0, 2147483647) of a generator seeded
    // with the given seed. Replaceable, so tests can see the seeds.
    static std::function<int32_t(int32_t seed)> randomDraw;

    explicit Polish(const std::string& str);
    float calculate(const PolishVariables* variables = nullptr) const;

    static int operatorIndex(char chr);
    static bool isNumber(char chr) { return chr >= '0' && chr <= '9'; }

    const std::vector<PolishItem>& items() const { return mPolishItems; }
    std::string toString() const;

private:
    std::vector<PolishItem> mPolishItems;
};

class PolishLogic {
public:
    static const std::vector<std::string> operators;

    explicit PolishLogic(const std::string& str);
    bool checkCondition(const PolishVariables* variables = nullptr) const;

    const Polish& polishLeft() const { return *mPolishLeft; }
    const Polish& PolishRight() const { return *mPolishRight; }
    const std::string& Operator() const { return mOperator; }

private:
    std::unique_ptr<Polish> mPolishLeft;
    std::unique_ptr<Polish> mPolishRight;
    std::string mOperator;
};

class PolishCondition {
public:
    struct PolishItem {
        enum class PolishType : int32_t { None = 0, Operator = 1, Statement = 2 };
        PolishType mType = PolishType::None;
        std::string mOperator;                // Operator
        std::string mLogic;                   // Statement: the comparison's text
        std::shared_ptr<PolishLogic> logic;   // Statement: built once the condition is read
        PolishType polishType() const { return mType; }
        std::string toString() const;
    };

    static const std::vector<std::string> operators;
    static const int priority[3][3];

    explicit PolishCondition(const std::string& str);
    bool checkCondition(const PolishVariables* variables = nullptr) const;
    static int operatorIndex(const std::string& op);

    const std::vector<PolishItem>& items() const { return mPolishItems; }

private:
    std::vector<PolishItem> mPolishItems;
};

}  // namespace debug

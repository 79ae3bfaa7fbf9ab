/*
 * Converts an infix arithmetic text into a list of reverse Polish items with the help of an
 * operator stack, then evaluates that list on a stack of doubles. Conversion runs once, from the
 * constructor, and rejects malformed text there, so evaluation can pop values without checking for
 * them. Conversion also records the deepest stack the list needs, and evaluation chooses its
 * storage from that. Evaluation leaves the list unchanged and can be repeated, but each use of
 * rand advances one seed counter shared by the whole process.
 */
#include "script/reverse_polish.h"

#include "script/text_util.h"

#include <fmt/format.h>

#include <array>
#include <charconv>
#include <cmath>
#include <limits>

namespace script {

namespace {

// A position here is also the row and column in kPriority, so both tables must keep the same
// order.
constexpr std::array<char, 6> kOperatorChars = {'+', '-', '*', '/', '%', '^'};

// Row a, column b: +1 when b binds tighter than a, 0 when equally, -1 when looser.
constexpr int kPriority[6][6] = {
    {0, 0, 1, 1, 1, 1},   {0, 0, 1, 1, 1, 1},   {-1, -1, 0, 0, 0, 1},
    {-1, -1, 0, 0, 0, 1}, {-1, -1, 0, 0, 0, 1}, {-1, -1, -1, -1, -1, 0},
};

// Position ties this table to kFunctionParams and Fn. A new function needs an entry at the same
// place in all three and a case in calcWithMaps; without the case it would evaluate to 0.
constexpr std::array<std::string_view, 23> kFunctions = {
    "abs", "acos", "asin", "atan", "atan2", "ceil", "cos", "cosh", "exp",  "floor", "lg",  "ln",
    "log", "max",  "min",  "pow",  "round", "sign", "sin", "sinh", "sqrt", "tan",   "tanh"};
// Required argument counts. The -1 of max and min means one or more, and conversion compares only
// positive counts.
constexpr std::array<int, 23> kFunctionParams = {1, 1,  1,  1, 2, 1, 1, 1, 1, 1, 1, 1,
                                                 2, -1, -1, 2, 1, 1, 1, 1, 1, 1, 1};

// Names the positions in kFunctions for the switch in calcWithMaps: "atan2" is at index 4, and so
// is kAtan2.
enum Fn {
    // clang-format off
    kAbs, kAcos, kAsin, kAtan, kAtan2, kCeil, kCos, kCosh, kExp, kFloor, kLg, kLn,
    kLogBase, kMax, kMin, kPow, kRound, kSign, kSin, kSinh, kSqrt, kTan, kTanh
    // clang-format on
};

// Refused inside a number or name. Dot and underscore are not listed, so a.b_c is one variable
// name.
constexpr std::string_view kIllegalChars = "~`!@#$&=;:'\"?,<>\\|[]{}";

constexpr double kE = 2.718281828459045;
constexpr double kPI = 3.141592653589793;

// Starts at 0, so a process that never sets the seed draws the same sequence on each run.
int32_t g_randomSeed = 0;

bool isBlank(char c) {
    return c == ' ' || c == '\t';
}
// These characters end a number or name even without a blank, so "a+b" splits into three parts.
bool isStructural(char c) {
    return ReversePolish::operatorIndex(c) >= 0 || c == '(' || c == ')' || c == ',';
}
bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// Ties go to the even neighbour, where std::round alone moves them away from zero. For 2.5 the
// fraction is exactly 0.5 and the result is 2 * round(1.25) = 2; for 3.5 it is 2 * round(1.75) =
// 4.
double roundHalfEven(double v) {
    double r = std::round(v);
    if (std::fabs(v - std::trunc(v)) == 0.5) r = 2.0 * std::round(v / 2.0);
    return r;
}

using Type = ReversePolish::Item::eType;

}  // namespace

// A function gives its bare name without the argument count, and an item of type None gives empty
// text.
std::string ReversePolish::Item::value() const {
    switch (mType) {
        case Type::Number:
            return fmt::format("{}", mNum);
        case Type::Operator:
            return std::string(1, mOperator);
        case Type::Variable:
        case Type::Function:
            return mName;
        case Type::None:
            break;
    }
    return {};
}

std::string ReversePolish::Item::toString() const {
    switch (mType) {
        case Type::Number:
            return fmt::format("[_ItemNumber: value={}]", value());
        case Type::Operator:
            return fmt::format("[_ItemOperator: value={}]", value());
        case Type::Variable:
            return fmt::format("[_ItemVariable: value={}]", value());
        case Type::Function:
            return fmt::format("[_ItemFunction: value={}, param={}]", mName, param);
        case Type::None:
            break;
    }
    return "[_ItemBase]";
}

// Gives -1 for '(' as well, so a result must be checked before it is used as an index into
// kPriority.
int ReversePolish::operatorIndex(char c) {
    for (size_t i = 0; i < kOperatorChars.size(); ++i) {
        if (kOperatorChars[i] == c) return static_cast<int>(i);
    }
    return -1;
}

// The match is exact and case-sensitive: "max" gives 13, while "Max" gives -1 and is then
// converted as a variable.
int ReversePolish::functionIndex(std::string_view name) {
    for (size_t i = 0; i < kFunctions.size(); ++i) {
        if (kFunctions[i] == name) return static_cast<int>(i);
    }
    return -1;
}

// Expressions resolve these names before any map is searched, so a map entry under one of them
// could never be read.
void ReversePolish::checkVariableKey(std::string_view key) {
    if (key == "E" || key == "PI" || key == "rand" || functionIndex(key) >= 0) {
        throw ScriptError("invalid variable name : " + std::string(key));
    }
}

int32_t ReversePolish::randomSeed() {
    return g_randomSeed;
}
void ReversePolish::setRandomSeed(int32_t seed) {
    g_randomSeed = seed;
}

double ReversePolish::subtractiveFirstSample(int32_t seed) {
    // Knuth's subtractive generator as the classic runtime library seeds it; only its first
    // sample is ever taken, so the state is built and dropped on every call.
    constexpr int32_t kBig = std::numeric_limits<int32_t>::max();
    constexpr int32_t kSeed = 161803398;
    int32_t state[56] = {};
    // The smallest int32_t has no positive counterpart and std::abs would overflow on it, so kBig
    // is used instead.
    int32_t sub = seed == std::numeric_limits<int32_t>::min() ? kBig : std::abs(seed);
    int32_t mj = kSeed - sub;
    state[55] = mj;
    int32_t mk = 1;
    // 21 and 55 share no factor, so the steps 21, 42, 8 and so on fill each slot from 1 to 54
    // exactly once. Slot 55 is set above and slot 0 stays unused.
    for (int i = 1; i < 55; ++i) {
        int ii = (21 * i) % 55;
        state[ii] = mk;
        mk = mj - mk;
        if (mk < 0) mk += kBig;
        mj = state[ii];
    }
    // Each slot subtracts the one 31 places further on, wrapping within 1 to 55: slot 1 uses slot
    // 32, slot 25 uses slot 1. Slots change in place, so the order of i is part of the result.
    for (int k = 1; k < 5; ++k) {
        for (int i = 1; i < 56; ++i) {
            state[i] -= state[1 + (i + 30) % 55];
            if (state[i] < 0) state[i] += kBig;
        }
    }
    // First draw: inext 0 -> 1, inextp 21 -> 22.
    int32_t value = state[1] - state[22];
    // With this step and the next, value ends between 0 and kBig - 1, which keeps the scaled
    // result below 1.
    if (value == kBig) --value;
    if (value < 0) value += kBig;
    return value * (1.0 / kBig);
}

// Uses the current seed and leaves the following one behind. Seed 0x100000 is still used once; the
// counter then passes the limit and restarts at 0.
double ReversePolish::random() {
    int32_t seed = g_randomSeed++;
    if (g_randomSeed > 0x100000) g_randomSeed = 0;
    return subtractiveFirstSample(seed);
}

ReversePolish::ReversePolish(std::string_view statement) : mStatement(statement) {
    init();
}

// Operands go straight to the output, while operators wait in ops until one arrives that binds no
// tighter. In "1+2*3" the '*' is stacked above the '+', and the end of the text empties the stack,
// giving 1 2 3 * +. Each kind of token checks state before changing it, which is how misplaced
// tokens are found.
void ReversePolish::init() {
    // Views the member rather than the caller's text; mStatement must not change while conversion
    // runs.
    const std::string_view text = mStatement;
    auto fail = [&](const std::string& message, size_t byteIndex) -> void {
        int index = text::utf16Index(text, byteIndex);
        throw ReversePolishException(fmt::format("{}{}", message, index), mStatement, index);
    };
    auto failAtEnd = [&](const std::string& message) -> void {
        throw ReversePolishException(message, mStatement, -1);
    };

    std::vector<Item> ops;   // operators, '(' items and function items
    std::vector<int> calls;  // per open '(': index of its function item in ops, or -1
    // What came last: 0 is the start, '(' or ',', where a value or a sign may follow; 1 is a
    // number; 2 is an operator; 3 is a variable or a closed plain group; 4 is a function name or a
    // closed call.
    int state = 0;
    char previous = 0;       // previous non-blank character, 0 before the first
    int depth = 0;           // evaluation stack depth of the output so far
    bool malformed = false;  // an item would find too few values (never by the rules)

    // Replays the effect of each item on the evaluation stack: a value adds one, an operator turns
    // two into one, a function turns param values into one. For 1 2 3 * + the depth runs 1, 2, 3,
    // 2, 1, so mMaxDepth becomes 3.
    auto emit = [&](Item item) {
        switch (item.mType) {
            case Type::Number:
            case Type::Variable:
                ++depth;
                break;
            case Type::Operator:
                --depth;
                break;
            case Type::Function:
                depth -= item.param - 1;
                break;
            case Type::None:
                break;
        }
        if (depth < 1) malformed = true;
        if (depth > mMaxDepth) mMaxDepth = depth;
        mItems.push_back(std::move(item));
    };
    // An open '(' is stored as an operator item too, but it has no row in kPriority and must stop
    // the popping of operators.
    auto isOperatorItem = [](const Item& it) {
        return it.mType == Type::Operator && it.mOperator != '(';
    };
    auto makeOperator = [](char c) {
        Item it;
        it.mType = Type::Operator;
        it.mOperator = c;
        return it;
    };
    auto makeNumber = [](double v) {
        Item it;
        it.mType = Type::Number;
        it.mNum = v;
        return it;
    };

    size_t i = 0;
    while (i < text.size()) {
        const char c = text[i];
        if (isBlank(c)) {
            ++i;
            continue;
        }
        const int op = operatorIndex(c);
        if (op >= 0) {
            // A leading sign becomes a subtraction from or addition to 0, so "-2^2" is 0 - (2^2) =
            // -4. It is accepted only in state 0: "(-3)" and "max(1,-3)" convert, while "2*-3"
            // fails below.
            if ((c == '+' || c == '-') && state == 0) {
                emit(makeNumber(0));
                ops.push_back(makeOperator(c));
            } else if (state == 0 || state == 2) {
                fail(fmt::format("unexpected operator '{}', at index : ", c), i);
            } else {
                // Operators of equal rank group to the left, '^' included: "8-3-2" is 3 and
                // "2^3^2" is 64. In "1+2*3-4" the '-' first sends out the '*', which binds
                // tighter, and the loop then sends out the '+', which ranks equally. The loop
                // swaps row and column, hence the opposite sign in its test.
                if (!ops.empty() && isOperatorItem(ops.back()) &&
                    kPriority[operatorIndex(ops.back().mOperator)][op] <= 0) {
                    emit(ops.back());
                    ops.pop_back();
                    while (!ops.empty() && isOperatorItem(ops.back()) &&
                           kPriority[op][operatorIndex(ops.back().mOperator)] >= 0) {
                        emit(ops.back());
                        ops.pop_back();
                    }
                }
                ops.push_back(makeOperator(c));
            }
            state = 2;
            previous = c;
            ++i;
            continue;
        }
        if (c == ',') {
            // A comma belongs only to a function's own parenthesis, so calls.back() must name a
            // function; in "(1,2)" it is -1 and the comma is refused.
            if ((state == 1 || state == 3 || state == 4) && !calls.empty() && calls.back() >= 0) {
                // Finishes the current argument but leaves the '(' in place for the next one. In
                // "max(1+2,3)" the '+' is sent out here and param goes from 1 to 2. The open call
                // guarantees that the loop meets a '('.
                while (!(ops.back().mType == Type::Operator && ops.back().mOperator == '(')) {
                    emit(ops.back());
                    ops.pop_back();
                }
                ++ops[calls.back()].param;
                state = 0;
            } else {
                fail("unexpected ',', at index : ", i);
            }
            previous = c;
            ++i;
            continue;
        }
        if (c == ')') {
            // Must come before the state test, because "()" is also in state 0 and would get the
            // more general message.
            if (previous == '(') fail("therw is nothing between '(' and ')', at index : ", i);
            if (state == 0 || state == 2) fail("unexpected ')', at index : ", i);
            bool found = false;
            while (!ops.empty()) {
                Item top = ops.back();
                ops.pop_back();
                if (top.mType == Type::Operator && top.mOperator == '(') {
                    found = true;
                    break;
                }
                emit(std::move(top));
            }
            if (!found) fail("unexpected ')', at index : ", i);
            state = 3;
            // A function item lies directly below its own '(', so finding one here means the ')'
            // closed a call. It is sent out after its arguments, as reverse Polish order needs.
            if (!ops.empty() && ops.back().mType == Type::Function) {
                emit(ops.back());
                ops.pop_back();
                state = 4;
            }
            // Every '(' pushed an entry, so a matched ')' always has one to close.
            const int call = calls.back();
            calls.pop_back();
            if (call >= 0) {
                // The function was sent out just above and is therefore the last item. "pow(2)"
                // arrives with param 1 against numParam 2 and is refused.
                const Item& fn = mItems.back();
                if (fn.numParam > 0 && fn.param != fn.numParam) {
                    throw ReversePolishException(
                        fmt::format("function '{}' requires {} parameters.", fn.mName, fn.numParam),
                        mStatement, text::utf16Index(text, i));
                }
            }
            previous = c;
            ++i;
            continue;
        }
        if (c == '(') {
            // State 4 covers both a name just read and a closed call. Only after a name is the
            // function item on top of ops, so "abs(1)(2)" takes the refusing branch.
            if (state == 4 && !ops.empty() && ops.back().mType == Type::Function) {
                calls.push_back(static_cast<int>(ops.size()) - 1);
            } else if (state == 1 || state == 3 || state == 4) {
                // A parenthesis right after a value would silently drop that value ("(1)(2)"
                // gives 2) or, after a closed call, leave nothing to pop: refuse it.
                fail("an operator is expected, at index : ", i);
            } else {
                calls.push_back(-1);
            }
            ops.push_back(makeOperator('('));
            state = 0;
            previous = c;
            ++i;
            continue;
        }

        // A number or a name.
        const size_t start = i;
        std::string segment;
        while (i < text.size()) {
            const char s = text[i];
            if (isBlank(s) || isStructural(s)) break;
            const unsigned char u = static_cast<unsigned char>(s);
            // Bytes above 127 are refused, so names are limited to ASCII; the message still quotes
            // the character found at this index.
            if (u > 127 || kIllegalChars.find(s) != std::string_view::npos) {
                fail(fmt::format("unexpected char '{}', at index : ", text::characterAt(text, i)),
                     i);
            }
            segment.push_back(s);
            ++i;
        }
        if (segment.empty()) continue;
        // Two values in a row, as in "2 x". By now i is past the second one, so the reported
        // position is its end.
        if (state == 1 || state == 3 || state == 4) fail("an operator is expected, at index : ", i);
        previous = segment.back();
        const int fn = functionIndex(segment);
        if (fn >= 0) {
            // Looks past blanks without moving i. Because a name with no '(' fails here, a
            // function item in ops is sure to get its parenthesis and its entry in calls.
            size_t next = i;
            while (next < text.size() && isBlank(text[next])) ++next;
            if (next >= text.size() || text[next] != '(') {
                fail(fmt::format("no '(' followed by function : {}, at index : ", segment), i);
            }
            Item it;
            it.mType = Type::Function;
            it.mName = segment;
            it.functionIndex = fn;
            // param starts at 1 because an empty argument list is refused at ')'; each comma then
            // adds one.
            it.numParam = kFunctionParams[fn];
            it.param = 1;
            ops.push_back(std::move(it));
            state = 4;
        } else if (isDigit(segment.front())) {
            double v = 0;
            // The whole segment must be consumed. "1e5" is accepted, but in "1e-5" the '-' ends
            // the segment, and the "1e" left over fails here. A value outside the range of double
            // fails too.
            auto [end, ec] = std::from_chars(segment.data(), segment.data() + segment.size(), v);
            if (ec != std::errc() || end != segment.data() + segment.size()) {
                fail(fmt::format("unparsable number : {}, at index : ", segment), start);
            }
            emit(makeNumber(v));
            state = 1;
        } else {
            Item it;
            it.mType = Type::Variable;
            it.mName = std::move(segment);
            emit(std::move(it));
            state = 3;
        }
    }

    if (state == 2) failAtEnd("statement end with operator");
    // Must come before the stack is emptied: a leftover '(' would otherwise be sent out as an
    // operator.
    if (!calls.empty()) failAtEnd("one or more ')' required in the statement");
    while (!ops.empty()) {
        emit(ops.back());
        ops.pop_back();
    }
    // The states above only let well-formed lists through; this keeps evaluation safe even
    // if a rule is ever loosened.
    if (malformed || (!mItems.empty() && depth != 1)) failAtEnd("malformed statement");
}

double ReversePolish::calculate() const {
    // The getter may be empty, which calcWithMaps tests. The cast gives the null pointer a type
    // from which the template can deduce Maps.
    return calcWithMaps(&variableGetterFunction, static_cast<const DoubleVariableMaps*>(nullptr));
}

double ReversePolish::calculate(const DoubleVariableMaps& maps) const {
    return calcWithMaps(&variableGetterFunction, &maps);
}

double ReversePolish::calculate(const FloatVariableMaps& maps) const {
    return calcWithMaps(&variableGetterFunction, &maps);
}

double ReversePolish::evaluate(const VariableGetterDelegate* getter,
                               const DoubleVariableMaps* doubles,
                               const FloatVariableMaps* floats) const {
    // When both kinds are given, the double maps win and the float maps are neither checked nor
    // searched.
    if (doubles) return calcWithMaps(getter, doubles);
    if (floats) return calcWithMaps(getter, floats);
    return calcWithMaps(getter, static_cast<const DoubleVariableMaps*>(nullptr));
}

// Walks the items once, pushing values and replacing operands with results. The keys are checked
// before the return for an empty list, so a reserved or duplicate key throws even when the text is
// blank.
template <typename Maps>
double ReversePolish::calcWithMaps(const VariableGetterDelegate* getter, const Maps* maps) const {
    if (maps) {
        // The maps act as one merged map: every key must be a free name and appear once.
        for (size_t m = 0; m < maps->size(); ++m) {
            for (const auto& [key, value] : (*maps)[m]) {
                checkVariableKey(key);
                for (size_t earlier = 0; earlier < m; ++earlier) {
                    if ((*maps)[earlier].count(key)) {
                        throw ScriptError("duplicate variable name : " + key);
                    }
                }
            }
        }
    }
    if (mItems.empty()) return 0;

    constexpr int kInline = 32;
    double inlineStack[kInline];
    std::vector<double> heapStack;
    double* stack = inlineStack;
    // Up to 32 values fit in the local array, which spares an allocation; 33 or more use the
    // vector. mMaxDepth covers every push, so the loop needs no bounds checks.
    if (mMaxDepth > kInline) {
        heapStack.resize(static_cast<size_t>(mMaxDepth));
        stack = heapStack.data();
    }
    int top = 0;  // number of values on the stack

    for (const Item& item : mItems) {
        switch (item.mType) {
            case Type::Number:
                stack[top++] = item.mNum;
                break;
            case Type::Operator: {
                // The right operand was pushed last and comes off first. The left one keeps its
                // slot, which then receives the result: for "7-2" the stack goes from 7, 2 to 5.
                const double right = stack[--top];
                const double left = stack[top - 1];
                double r = 0;
                switch (item.mOperator) {
                    case '+':
                        r = left + right;
                        break;
                    case '-':
                        r = left - right;
                        break;
                    case '*':
                        r = left * right;
                        break;
                    case '/':
                        r = left / right;
                        break;
                    case '%':
                        // The result takes the sign of the left operand: with x = -7, x % 3 is -1.
                        // Fractions work too, and 5.5 % 2 is 1.5.
                        r = std::fmod(left, right);
                        break;
                    case '^':
                        r = std::pow(left, right);
                        break;
                    default:
                        break;
                }
                stack[top - 1] = r;
                break;
            }
            case Type::Variable: {
                const std::string& name = item.mName;
                double v = 0;
                // The built-in names come first, so neither the getter nor a map can replace them.
                if (name == "E") {
                    v = kE;
                } else if (name == "PI") {
                    v = kPI;
                } else if (name == "rand") {
                    // Each occurrence draws afresh, so "rand-rand" uses two seeds.
                    v = random();
                } else {
                    bool found = false;
                    // Tests the pointer and then the function it points to, since either may be
                    // empty. A getter's answer takes precedence over the maps unless it is NaN.
                    if (getter && *getter) {
                        v = (*getter)(name);
                        found = !std::isnan(v);
                    }
                    if (!found && maps) {
                        for (const auto& map : *maps) {
                            auto it = map.find(name);
                            if (it != map.end()) {
                                v = static_cast<double>(it->second);
                                // Presence of the key decides here, so a NaN stored in a map
                                // counts as found, unlike a NaN from the getter.
                                found = true;
                                break;
                            }
                        }
                    }
                    if (!found) throw ScriptError("variable not found ...  " + name);
                }
                stack[top++] = v;
                break;
            }
            case Type::Function: {
                const int n = item.param;
                // The arguments are the top n values in written order, so args[0] is the first.
                // After the switch they are dropped and the result takes the place of args[0].
                double* args = stack + (top - n);
                double r = 0;
                switch (item.functionIndex) {
                    case kAbs:
                        r = std::fabs(args[0]);
                        break;
                    case kAcos:
                        r = std::acos(args[0]);
                        break;
                    case kAsin:
                        r = std::asin(args[0]);
                        break;
                    case kAtan:
                        r = std::atan(args[0]);
                        break;
                    case kAtan2:
                        r = std::atan2(args[0], args[1]);
                        break;
                    case kCeil:
                        r = std::ceil(args[0]);
                        break;
                    case kCos:
                        r = std::cos(args[0]);
                        break;
                    case kCosh:
                        r = std::cosh(args[0]);
                        break;
                    case kExp:
                        r = std::exp(args[0]);
                        break;
                    case kFloor:
                        r = std::floor(args[0]);
                        break;
                    case kLg:
                        r = std::log10(args[0]);
                        break;
                    case kLn:
                        r = std::log(args[0]);
                        break;
                    case kLogBase:
                        // The value comes first and the base second: log(8, 2) is about 3.
                        r = std::log(args[0]) / std::log(args[1]);
                        break;
                    case kMax: {
                        r = -std::numeric_limits<double>::max();
                        for (int k = 0; k < n; ++k) {
                            // A comparison with NaN is false, so a NaN argument is passed over
                            // when another one sets the result.
                            if (args[k] > r) r = args[k];
                        }
                        break;
                    }
                    case kMin: {
                        r = std::numeric_limits<double>::max();
                        for (int k = 0; k < n; ++k) {
                            if (args[k] < r) r = args[k];
                        }
                        break;
                    }
                    case kPow:
                        r = std::pow(args[0], args[1]);
                        break;
                    case kRound:
                        r = roundHalfEven(args[0]);
                        break;
                    case kSign:
                        // NaN is handed back as it is; without this test both comparisons would
                        // fail and it would come out as 0.
                        r = std::isnan(args[0]) ? args[0]
                                                : (args[0] > 0 ? 1.0 : (args[0] < 0 ? -1.0 : 0.0));
                        break;
                    case kSin:
                        r = std::sin(args[0]);
                        break;
                    case kSinh:
                        r = std::sinh(args[0]);
                        break;
                    case kSqrt:
                        r = std::sqrt(args[0]);
                        break;
                    case kTan:
                        r = std::tan(args[0]);
                        break;
                    case kTanh:
                        r = std::tanh(args[0]);
                        break;
                    default:
                        break;
                }
                top -= n;
                stack[top++] = r;
                break;
            }
            case Type::None:
                break;
        }
    }
    // Conversion accepts a non-empty list only when its depth ends at 1, so exactly one value is
    // left here.
    return stack[top - 1];
}

}  // namespace script

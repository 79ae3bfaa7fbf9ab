/*
 * Turns text into postfix item lists once, in the constructors, and evaluates them on a stack as
 * often as asked. PolishCondition splits a condition at its logical operators and parentheses and
 * hands each comparison's text to PolishLogic, which splits it into two sides and builds a Polish
 * for each. Evaluation runs down the same chain with the caller's variable sets: calculate() gives
 * floats, the comparison makes a bool of them, and the logical operators combine the bools. The
 * parsed items do not change afterwards; the state that evaluation shares is the seed counter and
 * generator behind "rand". Bad input surfaces as PolishError, from construction or from
 * evaluation.
 */
#include "debug/polish.h"

#include <charconv>
#include <cmath>
#include <random>

#include <fmt/format.h>

#include "engine/services.h"

namespace debug {

// Row: the stacked operator; column: the incoming one. 1: the stacked one binds more loosely
// (it stays), 0 or -1: it goes to the output first.
const int Polish::priority[6][6] = {
    {0, 0, 1, 1, 1, 1},     {0, 0, 1, 1, 1, 1},     {-1, -1, 0, 0, 0, 1},
    {-1, -1, 0, 0, 0, 1},   {-1, -1, 0, 0, 0, 1},   {-1, -1, -1, -1, -1, 0},
};
int Polish::random_count = 0;
namespace {
// Builds a new generator on each call, so a seed gives the same draw every time. The remainder
// lies in 0 to 2147483646 and fits the signed result.
int32_t firstDraw(int32_t seed) {
    std::mt19937 generator(static_cast<uint32_t>(seed));
    return static_cast<int32_t>(generator() % 2147483647u);
}
// The seed counter and the generator go back to their start with the rest of the process's
// state (engine::resetAllServices).
[[maybe_unused]] const bool kFiledPolishRandom = engine::services().onReset("debug::Polish random", [] {
    Polish::random_count = 0;
    Polish::randomDraw = firstDraw;
});
}  // namespace

std::function<int32_t(int32_t)> Polish::randomDraw = firstDraw;

namespace {

// Only spaces and tabs are blank; a line break counts as part of a token.
bool isBlank(char c) { return c == ' ' || c == '\t'; }

Polish::PolishItem numberItem(float value) {
    Polish::PolishItem item;
    item.mType = Polish::PolishItem::PolishType::Number;
    item.mNumber = value;
    return item;
}

Polish::PolishItem operatorItem(char op) {
    Polish::PolishItem item;
    item.mType = Polish::PolishItem::PolishType::Operator;
    item.mOperator = static_cast<char16_t>(op);
    return item;
}

// A text of nothing but blanks becomes empty, which PolishLogic relies on to reject a side without
// content.
std::string trimmed(const std::string& text) {
    std::size_t begin = 0, end = text.size();
    while (begin < end && isBlank(text[begin])) ++begin;
    while (end > begin && isBlank(text[end - 1])) --end;
    return text.substr(begin, end - begin);
}

}  // namespace

// The result is the row and column in `priority`, so the order of the operator string and of the
// table must match. Parentheses give -1 and must be ruled out before a lookup.
int Polish::operatorIndex(char chr) {
    for (int i = 0; operators[i] != '\0'; ++i)
        if (operators[i] == chr) return i;
    return -1;
}

// Operators wait on a stack until one that binds no tighter arrives, so the items come out in
// postfix order. "1+2*3" becomes 1 2 3 * + because "+" stays below "*", while "8-3-2" becomes 8 3
// - 2 - and gives 3. Equal operators leave the stack first, powers too: "2^3^2" is 64.
Polish::Polish(const std::string& str) {
    std::vector<char> stack;
    std::string pending;
    bool pendingIsNumber = false;
    // Any start value other than ")" works here; it lets a leading "-" count as a sign.
    char previous = '#';
    // Closes the token gathered so far and tells whether there was one, which the caller needs to
    // tell a sign from a subtraction.
    auto emitPending = [&] {
        if (pending.empty()) return false;
        if (pendingIsNumber) {
            float value = 0;
            const auto [end, ec] = std::from_chars(pending.data(), pending.data() + pending.size(), value);
            // The whole token has to be consumed: "2x" starts as a number, parsing stops at the
            // "x", and the token is refused.
            if (ec != std::errc() || end != pending.data() + pending.size())
                throw PolishError("invalid number : " + pending);
            mPolishItems.push_back(numberItem(value));
        } else {
            PolishItem item;
            item.mType = PolishItem::PolishType::Variable;
            item.mVariable = pending;
            mPolishItems.push_back(std::move(item));
        }
        pending.clear();
        return true;
    };
    for (const char c : str) {
        if (isBlank(c)) continue;
        const int index = operatorIndex(c);
        if (index < 0 && c != '(' && c != ')') {
            // The first character alone decides the kind, so "x2" is a variable, and ".5" is
            // looked up as a variable too.
            if (pending.empty()) pendingIsNumber = isNumber(c);
            pending += c;
            previous = c;
            continue;
        }
        const bool hadToken = emitPending();
        if (c == '(') {
            stack.push_back(c);
        } else if (c == ')') {
            // Everything since the matching "(" goes to the output. The parenthesis itself is
            // dropped, since the order of the items already expresses the grouping.
            for (;;) {
                if (stack.empty()) throw PolishError("no ( before ) in : " + str);
                const char top = stack.back();
                stack.pop_back();
                if (top == '(') break;
                mPolishItems.push_back(operatorItem(top));
            }
        } else if ((c == '+' || c == '-') && previous != ')' && !hadToken) {
            // A sign: 0 and the operator, so "-3" is 0 - 3.
            mPolishItems.push_back(numberItem(0));
            // Pushed without popping anything, so the sign applies before the operator already
            // waiting: "2*-3" becomes 2 0 3 - * and gives -6. Popping "*" first would compute
            // 2*0-3.
            stack.push_back(c);
        } else {
            // The test for "(" has to come before the table lookup, because "(" has no index. It
            // also keeps operators outside the group from being emitted too early.
            while (!stack.empty() && stack.back() != '(' &&
                   priority[operatorIndex(stack.back())][index] <= 0) {
                mPolishItems.push_back(operatorItem(stack.back()));
                stack.pop_back();
            }
            stack.push_back(c);
        }
        previous = c;
    }
    // No operator follows the last token to close it, so it is emitted here, before the remaining
    // operators.
    emitPending();
    // An unclosed "(" becomes an operator item and fails when evaluated.
    while (!stack.empty()) {
        mPolishItems.push_back(operatorItem(stack.back()));
        stack.pop_back();
    }
}

float Polish::calculate(const PolishVariables* variables) const {
    std::vector<float> stack;
    for (const PolishItem& item : mPolishItems) {
        switch (item.mType) {
        case PolishItem::PolishType::Number:
            stack.push_back(item.mNumber);
            break;
        case PolishItem::PolishType::Operator: {
            const char op = static_cast<char>(item.mOperator);
            if (operatorIndex(op) < 0)
                throw PolishError(std::string("operator not OK : ") + op);
            if (stack.size() < 2) throw PolishError(std::string("no operands for ") + op);
            // The right operand was pushed last and comes off first. Swapping the two pops would
            // turn 8 3 - into 3 - 8.
            const float right = stack.back();
            stack.pop_back();
            const float left = stack.back();
            stack.pop_back();
            float value = 0;
            switch (op) {
            case '+': value = left + right; break;
            case '-': value = left - right; break;
            case '*': value = left * right; break;
            case '/': value = left / right; break;
            case '%': value = std::fmod(left, right); break;
            // Only "^" can arrive here, as operatorIndex() has already refused characters outside
            // the six operators.
            default: value = static_cast<float>(std::pow(double(left), double(right))); break;
            }
            stack.push_back(value);
            break;
        }
        case PolishItem::PolishType::Variable: {
            // Tested before the variable sets, so "rand" works without any variables, and a
            // variable of that name is not consulted.
            if (item.mVariable == "rand") {
                const int32_t seed = random_count;
                if (++random_count > 1024) random_count = 0;
                // Scales the draw by 2 to the power -31, so 1073741824 gives 0.5. The conversion
                // to float rounds the very largest draws up to 2147483648, so 1.0 itself can
                // occur.
                stack.push_back(static_cast<float>(randomDraw(seed)) * std::ldexp(1.0f, -31));
                break;
            }
            if (variables == nullptr || variables->empty())
                throw PolishError("no variables specified");
            bool found = false;
            for (const auto& set : *variables) {
                const auto it = set.find(item.mVariable);
                if (it == set.end()) continue;
                // A NaN value counts as absent and also ends the search: a later set that holds
                // the same name is not tried.
                if (std::isnan(it->second)) break;
                stack.push_back(it->second);
                found = true;
                break;
            }
            if (!found) throw PolishError("variable not found exception  " + item.mVariable);
            break;
        }
        case PolishItem::PolishType::None:
            break;
        }
    }
    // Reached with an empty stack when the text held nothing but blanks or empty parentheses.
    if (stack.empty()) throw PolishError("no value in the expression");
    return stack.back();
}

std::string Polish::PolishItem::toString() const {
    switch (mType) {
    case PolishType::Number: return fmt::format("[PolishNumber: value={}]", mNumber);
    case PolishType::Operator:
        return fmt::format("[PolishOperator: value={}]", static_cast<char>(mOperator));
    case PolishType::Variable: return fmt::format("[PolishVariable: value={}]", mVariable);
    case PolishType::None: break;
    }
    return "[PolishItem]";
}

// Shows the items in postfix order: "1+2*3" reads as [Polish: [1,2,3,*,+]].
std::string Polish::toString() const {
    std::string joined;
    for (const PolishItem& item : mPolishItems) {
        if (!joined.empty()) joined += ",";
        switch (item.mType) {
        case PolishItem::PolishType::Number: joined += fmt::format("{}", item.mNumber); break;
        case PolishItem::PolishType::Operator: joined += static_cast<char>(item.mOperator); break;
        case PolishItem::PolishType::Variable: joined += item.mVariable; break;
        case PolishItem::PolishType::None: break;
        }
    }
    return "[Polish: [" + joined + "]]";
}

// ---- one comparison ----

const std::vector<std::string> PolishLogic::operators = {"==", ">=", "<=", ">", "<", "!="};

// Tries each operator in turn and takes the first that cuts the text into exactly two non-empty
// pieces. The order of the list matters: with ">" ahead of ">=", "a>=b" would be cut into "a" and
// "=b". A chain such as "a==b==c" gives three pieces and ends in the error below.
PolishLogic::PolishLogic(const std::string& str) {
    for (const std::string& op : operators) {
        std::vector<std::string> pieces;
        std::size_t start = 0;
        for (;;) {
            const std::size_t at = str.find(op, start);
            const std::string piece = str.substr(start, at == std::string::npos ? std::string::npos : at - start);
            if (!piece.empty()) pieces.push_back(piece);
            if (at == std::string::npos) break;
            start = at + op.size();
        }
        if (pieces.size() != 2) continue;
        const std::string left = trimmed(pieces[0]);
        const std::string right = trimmed(pieces[1]);
        // A side of blanks alone ends the search at once, and the text is reported as invalid.
        if (left.empty() || right.empty()) break;
        mPolishLeft = std::make_unique<Polish>(left);
        mPolishRight = std::make_unique<Polish>(right);
        mOperator = op;
        return;
    }
    throw PolishError("invalid polish condition : " + str);
}

// Both sides are computed, left first, so "rand" on both sides uses two seeds in that order. The
// comparison is exact on floats, and a NaN side makes every operator false except "!=".
bool PolishLogic::checkCondition(const PolishVariables* variables) const {
    const float left = mPolishLeft->calculate(variables);
    const float right = mPolishRight->calculate(variables);
    if (mOperator == "==") return left == right;
    if (mOperator == ">=") return left >= right;
    if (mOperator == "<=") return left <= right;
    if (mOperator == ">") return left > right;
    if (mOperator == "<") return left < right;
    if (mOperator == "!=") return left != right;
    throw PolishError("operator error : " + mOperator);
}

// ---- conditions ----

const std::vector<std::string> PolishCondition::operators = {"&&", "||", "!"};
// Row for the stacked operator and column for the incoming one, in the order of `operators`. "&&"
// and "||" release each other, so "a>1||b>1&&c>1" is read as (a>1||b>1)&&c>1; an incoming "!"
// leaves both waiting.
const int PolishCondition::priority[3][3] = {{0, 0, 1}, {0, 0, 1}, {-1, -1, 0}};

int PolishCondition::operatorIndex(const std::string& op) {
    for (std::size_t i = 0; i < operators.size(); ++i)
        if (operators[i] == op) return static_cast<int>(i);
    return -1;
}

namespace {

// Whether a parenthesised group groups conditions (it holds a comparison or a logical
// operator outside any inner parentheses) rather than arithmetic inside one side.
bool groupsConditions(const std::string& inner) {
    // Text inside inner parentheses is passed over. "a>1||b<2" makes the group logical, while
    // "(a+1)*2" does not; a single "&" or "|" does not count either.
    int depth = 0;
    for (std::size_t i = 0; i < inner.size(); ++i) {
        const char c = inner[i];
        if (c == '(') ++depth;
        else if (c == ')') --depth;
        else if (depth == 0 && (c == '=' || c == '<' || c == '>' || c == '!' ||
                                (c == '&' && i + 1 < inner.size() && inner[i + 1] == '&') ||
                                (c == '|' && i + 1 < inner.size() && inner[i + 1] == '|')))
            return true;
    }
    return false;
}

}  // namespace

// Gathers text into statements and orders the logical operators around them as Polish does for
// arithmetic. "(a>1||b<2)&&!c==3" gives the items a>1, b<2, ||, c==3, !, &&.
PolishCondition::PolishCondition(const std::string& str) {
    std::string text;
    for (const char c : str)
        if (!isBlank(c)) text += c;
    std::vector<std::string> stack;
    std::string pending;
    auto emitPending = [&] {
        if (pending.empty()) return;
        PolishItem item;
        item.mType = PolishItem::PolishType::Statement;
        item.mLogic = pending;
        mPolishItems.push_back(std::move(item));
        pending.clear();
    };
    auto pushOperator = [&](const std::string& op) {
        emitPending();
        const int incoming = operatorIndex(op);
        while (!stack.empty() && stack.back() != "(" &&
               priority[operatorIndex(stack.back())][incoming] <= 0) {
            PolishItem item;
            item.mType = PolishItem::PolishType::Operator;
            item.mOperator = stack.back();
            mPolishItems.push_back(std::move(item));
            stack.pop_back();
        }
        stack.push_back(op);
    };
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if ((c == '&' || c == '|') && i + 1 < text.size() && text[i + 1] == c) {
            pushOperator(std::string(2, c));
            // Steps over the second character of the pair, which would otherwise join the next
            // statement's text.
            ++i;
        } else if (c == '!') {
            pushOperator("!");
        } else if (c == '(') {
            int depth = 0;
            std::size_t close = i;
            for (; close < text.size(); ++close) {
                if (text[close] == '(') ++depth;
                else if (text[close] == ')' && --depth == 0) break;
            }
            // Refusing an unclosed "(" here means that the stack holds only operators once the
            // loop is done.
            if (close >= text.size()) throw PolishError("no ) for ( in : " + str);
            const std::string inner = text.substr(i + 1, close - i - 1);
            if (groupsConditions(inner)) {
                emitPending();
                stack.push_back("(");
            } else {
                // Arithmetic inside one side of a comparison: part of the statement's text.
                pending += text.substr(i, close - i + 1);
                // Jumps to the closing parenthesis, so the loop goes on behind it. In "(a+1)*2>4"
                // the group is taken whole and "*2>4" is added to the same statement.
                i = close;
            }
        } else if (c == ')') {
            emitPending();
            for (;;) {
                if (stack.empty()) throw PolishError("no ( before ) in : " + str);
                const std::string top = stack.back();
                stack.pop_back();
                if (top == "(") break;
                PolishItem item;
                item.mType = PolishItem::PolishType::Operator;
                item.mOperator = top;
                mPolishItems.push_back(std::move(item));
            }
        } else {
            pending += c;
        }
    }
    emitPending();
    while (!stack.empty()) {
        PolishItem item;
        item.mType = PolishItem::PolishType::Operator;
        item.mOperator = stack.back();
        mPolishItems.push_back(std::move(item));
        stack.pop_back();
    }
    // Comparisons are built here, so a malformed one throws from the constructor. checkCondition()
    // relies on each statement item having its `logic` set.
    for (PolishItem& item : mPolishItems)
        if (item.mType == PolishItem::PolishType::Statement)
            item.logic = std::make_shared<PolishLogic>(item.mLogic);
}

// Each statement is evaluated, without short-circuiting, so an unknown variable fails the whole
// condition even when the other side would decide it. An empty condition has no items and returns
// the sentinel false.
bool PolishCondition::checkCondition(const PolishVariables* variables) const {
    // The sentinel false gives a lone "!" something below its operand.
    std::vector<bool> stack{false};
    for (const PolishItem& item : mPolishItems) {
        if (item.mType == PolishItem::PolishType::Statement) {
            stack.push_back(item.logic->checkCondition(variables));
            continue;
        }
        if (item.mType != PolishItem::PolishType::Operator) continue;
        if (operatorIndex(item.mOperator) < 0) throw PolishError("operator not OK : " + item.mOperator);
        if (stack.size() < 2) throw PolishError("no operands for " + item.mOperator);
        const bool b = stack.back();
        stack.pop_back();
        const bool c = stack.back();
        stack.pop_back();
        if (item.mOperator == "&&") {
            stack.push_back(c && b);
        } else if (item.mOperator == "||") {
            stack.push_back(c || b);
        } else {
            // "!" needs one operand, but two were popped, so the lower one goes back before the
            // negated one: [false, true] becomes [false, false].
            stack.push_back(c);
            stack.push_back(!b);
        }
    }
    return stack.back();
}

std::string PolishCondition::PolishItem::toString() const {
    if (mType == PolishType::Operator) return fmt::format("[PolishOperator: value={}]", mOperator);
    if (mType == PolishType::Statement) return fmt::format("[PolishStatement: value={}]", mLogic);
    return "[PolishItem]";
}

}  // namespace debug

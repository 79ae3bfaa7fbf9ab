/*
 * Builds the nodes of a scripted action tree, reads their parameters and renders them as text. A
 * node with numeric parameters is made either from literals or from expressions, and its
 * constructor fixes which by setting mIsStatement. Accessors such as duration() and value() branch
 * on that flag: literals come straight from fields, while expressions are evaluated against the
 * node's variables at the time of the call. Group nodes own their children, so toString() on a
 * group walks the whole subtree. ActionMaker is a set of factories for literal nodes, which go
 * through the same constructors.
 */
#include "script/action_nodes.h"

#include <fmt/format.h>
#include <fmt/ranges.h>

#include <array>
#include <cassert>
#include <cmath>

namespace script {

namespace {

// Indexed by the numeric value of eType, so the order here must follow the enumeration. A list
// that is too short still compiles and leaves empty names at the end; one that is too long does
// not compile.
constexpr std::array<std::string_view, ActionBase::kTypeCount> kTypeNames = {
    "Sequence",  "Spawn",       "Repeat",   "MoveTo",     "MoveToX",   "MoveToY",   "MoveToZ",
    "MoveBy",    "MoveByX",     "MoveByY",  "MoveByZ",    "ScaleTo",   "ScaleToX",  "ScaleToY",
    "ScaleToZ",  "ScaleBy",     "ScaleByX", "ScaleByY",   "ScaleByZ",  "RotateTo",  "RotateToX",
    "RotateToY", "RotateToZ",   "RotateBy", "RotateByX",  "RotateByY", "RotateByZ", "BezierMove",
    "Delay",     "SendMessage", "CallFunc", "EarthQuake", "Shake",     "PlaySound", "PlayEffect",
    "ShowMask",  "CloseMask"};

// One decimal per component, so small differences vanish: 0.04 prints as 0.0. The text is for
// reading, not for restoring the value.
std::string vec(engine::Vec3 v) {
    return fmt::format("({:.1f}, {:.1f}, {:.1f})", v.x, v.y, v.z);
}
// The plain "{}" format gives the shortest text that reads back as the same float, so 0.1f prints
// as 0.1. Converting to double first would print the float's rounding error as extra digits.
std::string num(float v) {
    return fmt::format("{}", v);
}

// Counts out of the 32-bit range saturate and NaN counts 0, so a wild expression can neither
// overflow nor loop forever on an undefined value.
int32_t toInt32(double v) {
    // NaN has to be caught first: both range comparisons below are false for it, and casting it to
    // an integer is undefined.
    if (std::isnan(v)) return 0;
    if (v >= 2147483647.0) return 2147483647;
    if (v <= -2147483648.0) return -2147483647 - 1;
    // In range by now, so the cast is defined; it drops the fraction toward zero, 2.9 to 2 and
    // -2.9 to -2.
    return static_cast<int32_t>(v);
}

int32_t roundHalfEven(float v) {
    float r = std::round(v);
    if (std::fabs(v - std::trunc(v)) == 0.5f) r = 2.0f * std::round(v / 2.0f);
    return toInt32(r);
}

// Covers just the three-axis relative kinds, since the only caller is ActionKinematicV3::toString.
// One-axis kinds such as MoveByX yield false here.
bool isByKind(ActionBase::eType t) {
    using T = ActionBase::eType;
    return t == T::MoveBy || t == T::ScaleBy || t == T::RotateBy;
}

// The axis letter of a one-axis kind: kinds run X, Y, Z after each three-axis kind.
char axisLetter(ActionBase::eType t) {
    // Kinds repeat in blocks of four counted from MoveTo: the three-axis kind, then X, Y, Z. Going
    // by the name table, RotateByY is 25 and MoveTo is 3, so (25 - 3) % 4 = 2, which is 'y'.
    // Offset 0, a three-axis kind, would also fall through to 'z', so pass one-axis kinds only.
    // Inserting a kind inside this run shifts the letters of those after it.
    int offset = (static_cast<int>(t) - static_cast<int>(ActionBase::eType::MoveTo)) % 4;
    return offset == 1 ? 'x' : (offset == 2 ? 'y' : 'z');
}

// Wraps one node as a list so that ActionRepeat can reuse the group base. It uses push_back
// because a braced initializer list would have to copy the unique_ptr, which cannot be copied.
ActionList single(std::unique_ptr<ActionBase> action) {
    ActionList list;
    list.push_back(std::move(action));
    return list;
}

}  // namespace

// A value outside the table, negative ones included, gives an empty view instead of an
// out-of-range read.
std::string_view ActionBase::typeName(eType type) {
    int i = static_cast<int>(type);
    return (i >= 0 && i < kTypeCount) ? kTypeNames[i] : std::string_view();
}

// Nothing is cached: each call evaluates the expression again with the variables as they stand, so
// two reads of the same parameter can differ if a variable changed in between.
double ActionBase::calculateStatement(const ReversePolish& expression) const {
    return expression.evaluate(&variableGetterFunction, mVariablesDouble, mVariablesFloat);
}

ActionCombine::ActionCombine(eType type, ActionList actions)
    : ActionBase(type), mActions(std::move(actions)) {
    // The loop goes over mActions because the parameter has already been moved from. Children must
    // not be null, as joinedChildren() dereferences them unchecked; with NDEBUG the assert
    // disappears and maybe_unused keeps the then idle variable from raising a warning.
    for ([[maybe_unused]] const auto& child : mActions) assert(child && "a group holds nodes");
}

// Hands out a mutable reference from a const method; the group keeps ownership, so the reference
// must not outlive it. The index has to lie in 0 to length() - 1, which only the assert checks.
ActionBase& ActionCombine::Item(int i) const {
    assert(i >= 0 && i < length());
    return *mActions[static_cast<size_t>(i)];
}

// Recurses through the virtual text of nested groups and separates children with a bare comma, no
// space. An empty group gives an empty text, so a sequence then prints "actions=[]".
std::string ActionCombine::joinedChildren() const {
    std::string out;
    for (const auto& a : mActions) {
        if (!out.empty()) out += ',';
        out += a->toString();
    }
    return out;
}

std::string ActionSequence::toString() const {
    return fmt::format("[ActionSequence: actions=[{}]]", joinedChildren());
}

std::string ActionSpawn::toString() const {
    return fmt::format("[ActionSpawn: actions=[{}]]", joinedChildren());
}

// The action becomes the sole child in mActions, so a repeat is handled as a group of one.
ActionRepeat::ActionRepeat(Expression times, std::unique_ptr<ActionBase> action)
    : ActionCombine(eType::Repeat, single(std::move(action))), mTimesStatement(std::move(times)) {
    mIsStatement = true;
}

ActionRepeat::ActionRepeat(int32_t times, std::unique_ptr<ActionBase> action)
    : ActionCombine(eType::Repeat, single(std::move(action))), mTimes(times) {}

// A literal count is returned untouched, while an evaluated one is narrowed to float before
// rounding. The narrowing can create a tie: 3.4999999999 becomes 3.5f and yields 4, where rounding
// the double would yield 3. Floats above 16777216 also skip some integers. The result may be zero
// or negative.
int32_t ActionRepeat::times() const {
    if (!mIsStatement) return mTimes;
    return roundHalfEven(static_cast<float>(calculateStatement(*mTimesStatement)));
}

// The expression form leaves out the count, because mTimes is not set by that constructor.
std::string ActionRepeat::toString() const {
    std::string child = mActions.empty() ? std::string() : mActions.front()->toString();
    if (mIsStatement) return fmt::format("[ActionRepeat: action={}]", child);
    return fmt::format("[ActionRepeat: times={}, action={}]", mTimes, child);
}

ActionKinematic::ActionKinematic(eType type, Expression duration, Ease ease)
    : ActionBase(type), mDurationRP(std::move(duration)), mEase(ease) {
    // Set once here for the derived nodes too: their value accessors test the same flag. A
    // kinematic node therefore has its value and its duration both as expressions or both as
    // literals, never mixed.
    mIsStatement = true;
}

ActionKinematic::ActionKinematic(eType type, float duration, Ease ease)
    : ActionBase(type), mDuration(duration), mEase(ease) {}

// The same flag picks the source in the other accessors; the literal field holds no meaningful
// value in the expression form, so read through the accessor rather than mDuration.
float ActionKinematic::duration() const {
    return mIsStatement ? readFloat(mDurationRP) : mDuration;
}

ActionKinematicV3::ActionKinematicV3(eType type, Expression x, Expression y, Expression z,
                                     Expression duration, Ease ease)
    : ActionKinematic(type, std::move(duration), ease),
      mX(std::move(x)),
      mY(std::move(y)),
      mZ(std::move(z)) {}

ActionKinematicV3::ActionKinematicV3(eType type, engine::Vec3 value, float duration, Ease ease)
    : ActionKinematic(type, duration, ease), mValue(value) {}

engine::Vec3 ActionKinematicV3::value() const {
    return mIsStatement ? readVec3(mX, mY, mZ) : mValue;
}

// Printing never evaluates: in the expression form only the ease is known without the variables. A
// literal relative move shows "by=(1.0, 2.0, 0.0)", an absolute one "to=(1.0, 2.0, 0.0)".
std::string ActionKinematicV3::toString() const {
    if (mIsStatement) return fmt::format("[{}: ease={}]", className(), Easing::name(mEase));
    return fmt::format("[{}: {}={}, duration={}, ease={}]", className(),
                       isByKind(mType) ? "by" : "to", vec(mValue), num(mDuration),
                       Easing::name(mEase));
}

ActionKinematicFloat::ActionKinematicFloat(eType type, Expression value, Expression duration,
                                           Ease ease)
    : ActionKinematic(type, std::move(duration), ease), mStatement(std::move(value)) {}

ActionKinematicFloat::ActionKinematicFloat(eType type, float value, float duration, Ease ease)
    : ActionKinematic(type, duration, ease), mValue(value) {}

float ActionKinematicFloat::value() const {
    return mIsStatement ? readFloat(mStatement) : mValue;
}

// The label is the axis letter for absolute and relative kinds alike, for instance "x=1.5"; only
// the class name tells them apart.
std::string ActionKinematicFloat::toString() const {
    if (mIsStatement) return fmt::format("[{}: ease={}]", className(), Easing::name(mEase));
    return fmt::format("[{}: {}={}, duration={}, ease={}]", className(), axisLetter(mType),
                       num(mValue), num(mDuration), Easing::name(mEase));
}

ActionBezierMove::ActionBezierMove(std::vector<Expression> c, Expression duration, Ease ease)
    : ActionKinematic(eType::BezierMove, std::move(duration), ease) {
    // The expressions come point by point, x, y, z within each, so index 3 * point + axis: c[7] is
    // the y of point 2 and lands in mY2.
    assert(c.size() == 12);
    Expression* fields[12] = {&mX0, &mY0, &mZ0, &mX1, &mY1, &mZ1,
                              &mX2, &mY2, &mZ2, &mX3, &mY3, &mZ3};
    // The second bound keeps the loop inside a shorter list when asserts are compiled out; the
    // fields beyond it stay default-constructed.
    for (size_t i = 0; i < 12 && i < c.size(); ++i) *fields[i] = std::move(c[i]);
}

ActionBezierMove::ActionBezierMove(engine::Vec3 p0, engine::Vec3 p1, engine::Vec3 p2,
                                   engine::Vec3 p3, float duration, Ease ease)
    : ActionKinematic(eType::BezierMove, duration, ease), mP0(p0), mP1(p1), mP2(p2), mP3(p3) {}

// Builds a new curve on each call. In the expression form all twelve coordinates are evaluated
// again, so fetch the curve once if it must stay fixed during a move.
Bezier ActionBezierMove::value() const {
    if (!mIsStatement) return Bezier(mP0, mP1, mP2, mP3);
    // Must list the fields in the same order as the constructor, since the slots of v are grouped
    // in threes into points below: v[6] to v[8] form point 2.
    const Expression* fields[12] = {&mX0, &mY0, &mZ0, &mX1, &mY1, &mZ1,
                                    &mX2, &mY2, &mZ2, &mX3, &mY3, &mZ3};
    float v[12];
    for (int i = 0; i < 12; ++i) v[i] = readFloat(*fields[i]);
    return Bezier({v[0], v[1], v[2]}, {v[3], v[4], v[5]}, {v[6], v[7], v[8]}, {v[9], v[10], v[11]});
}

// The points are not printed, just the fixed word "Bezier", so two literal curves with equal
// duration and ease give the same text.
std::string ActionBezierMove::toString() const {
    if (mIsStatement) return fmt::format("[ActionBezierMove: ease={}]", Easing::name(mEase));
    return fmt::format("[ActionBezierMove: bezier=Bezier, duration={}, ease={}]", num(mDuration),
                       Easing::name(mEase));
}

// A delay has no value to ease, so Linear merely fills the base's parameter and is left out of the
// text.
ActionDelay::ActionDelay(Expression duration)
    : ActionKinematic(eType::Delay, std::move(duration), Ease::Linear) {}

ActionDelay::ActionDelay(float duration) : ActionKinematic(eType::Delay, duration, Ease::Linear) {}

std::string ActionDelay::toString() const {
    if (mIsStatement) return "[ActionDelay]";
    return fmt::format("[ActionDelay: delay={}]", num(mDuration));
}

ActionSendMessage::ActionSendMessage(std::string method)
    : ActionBase(eType::SendMessage), mMethod(std::move(method)) {}

// mHasParam records that a parameter was given, so an empty string still counts as one and prints
// as "param=", unlike the constructor without a parameter.
ActionSendMessage::ActionSendMessage(std::string method, std::string param)
    : ActionBase(eType::SendMessage),
      mMethod(std::move(method)),
      mParam(std::move(param)),
      mHasParam(true) {}

std::string ActionSendMessage::toString() const {
    if (mHasParam) return fmt::format("[ActionSendMessage: method={}, param={}]", mMethod, mParam);
    return fmt::format("[ActionSendMessage: method={}]", mMethod);
}

ActionCallFunc::ActionCallFunc(std::string function, std::vector<std::string> params)
    : ActionBase(eType::CallFunc), mFunction(std::move(function)), mParams(std::move(params)) {}

// Parameters are joined by bare commas without quoting: "a" and "b" give "param=[a,b]", the same
// text as the single parameter "a,b".
std::string ActionCallFunc::toString() const {
    if (mParams.empty()) return fmt::format("[ActionCallFunc: function={}]", mFunction);
    return fmt::format("[ActionCallFunc: function={}, param=[{}]]", mFunction,
                       fmt::join(mParams, ","));
}

ActionEarthQuake::ActionEarthQuake(Expression x, Expression y, Expression z, Expression time)
    : ActionBase(eType::EarthQuake),
      mXRP(std::move(x)),
      mYRP(std::move(y)),
      mZRP(std::move(z)),
      mTimeRP(std::move(time)) {
    // This node derives straight from ActionBase, not from ActionKinematic, so it has to set the
    // flag itself for amplitude() and time() to read the expressions.
    mIsStatement = true;
}

ActionEarthQuake::ActionEarthQuake(float x, float y, float z, float time)
    : ActionBase(eType::EarthQuake), mAmplitude(x, y, z), mTime(time) {}

engine::Vec3 ActionEarthQuake::amplitude() const {
    return mIsStatement ? readVec3(mXRP, mYRP, mZRP) : mAmplitude;
}

float ActionEarthQuake::time() const {
    return mIsStatement ? readFloat(mTimeRP) : mTime;
}

std::string ActionEarthQuake::toString() const {
    if (mIsStatement) return "[ActionEarthQuake]";
    return fmt::format("[ActionEarthQuake: amplitude={}, time={}]", vec(mAmplitude), num(mTime));
}

ActionShake::ActionShake(Expression x, Expression y, Expression z, Expression time,
                         Expression parentLevel)
    : ActionBase(eType::Shake),
      mXRP(std::move(x)),
      mYRP(std::move(y)),
      mZRP(std::move(z)),
      mTimeRP(std::move(time)),
      mParentLevelRP(std::move(parentLevel)) {
    mIsStatement = true;
}

ActionShake::ActionShake(float x, float y, float z, float time, int32_t parentLevel)
    : ActionBase(eType::Shake), mAmplitude(x, y, z), mTime(time), mParentLevel(parentLevel) {}

engine::Vec3 ActionShake::amplitude() const {
    return mIsStatement ? readVec3(mXRP, mYRP, mZRP) : mAmplitude;
}

float ActionShake::time() const {
    return mIsStatement ? readFloat(mTimeRP) : mTime;
}

int32_t ActionShake::parentLevel() const {
    if (!mIsStatement) return mParentLevel;
    if (!mParentLevelRP) return 0;
    return toInt32(std::trunc(calculateStatement(*mParentLevelRP)));
}

// The parent level appears in neither form, so shakes that differ only in it print alike.
std::string ActionShake::toString() const {
    if (mIsStatement) return "[ActionShake]";
    return fmt::format("[ActionShake: amplitude={}, time={}]", vec(mAmplitude), num(mTime));
}

ActionPlaySound::ActionPlaySound(std::string soundName)
    : ActionBase(eType::PlaySound), mSoundName(std::move(soundName)) {}

std::string ActionPlaySound::toString() const {
    return fmt::format("[ActionPlaySound: soundName={}]", mSoundName);
}

std::string_view ActionPlayEffect::effectTypeName(EffectType type) {
    switch (type) {
        case EffectType::Common:
            return "Common";
        case EffectType::Static:
            return "Static";
        case EffectType::FullScreen:
            return "FullScreen";
    }
    // Reached only by a value that is none of the enumerators, for instance one cast from an
    // integer. With no default case in the switch, compilers can warn when a new enumerator lacks
    // a name.
    return "Common";
}

// Effect id and type are plain values even in this form; only position and rotation are
// expressions. That is why toString() can print the first two in both forms.
ActionPlayEffect::ActionPlayEffect(int32_t effectId, Expression x, Expression y, Expression z,
                                   Expression rx, Expression ry, Expression rz,
                                   EffectType effectType)
    : ActionBase(eType::PlayEffect),
      mEffectId(effectId),
      mX(std::move(x)),
      mY(std::move(y)),
      mZ(std::move(z)),
      mRX(std::move(rx)),
      mRY(std::move(ry)),
      mRZ(std::move(rz)),
      mEffectType(effectType) {
    mIsStatement = true;
}

ActionPlayEffect::ActionPlayEffect(int32_t effectId, engine::Vec3 position, engine::Vec3 rotation,
                                   EffectType effectType)
    : ActionBase(eType::PlayEffect),
      mEffectId(effectId),
      mPosition(position),
      mRotation(rotation),
      mEffectType(effectType) {}

engine::Vec3 ActionPlayEffect::position() const {
    return mIsStatement ? readVec3(mX, mY, mZ) : mPosition;
}

engine::Vec3 ActionPlayEffect::rotation() const {
    return mIsStatement ? readVec3(mRX, mRY, mRZ) : mRotation;
}

std::string ActionPlayEffect::toString() const {
    if (mIsStatement) {
        return fmt::format("[ActionPlayEffect: effectId={}, effectType={}]", mEffectId,
                           effectTypeName(mEffectType));
    }
    return fmt::format("[ActionPlayEffect: effectId={}, position={}, rotation={}, effectType={}]",
                       mEffectId, vec(mPosition), vec(mRotation), effectTypeName(mEffectType));
}

// Duration, z and alpha share one flag, so they are all expressions or all literals. The accessors
// evaluate them separately, each at its own call.
ActionShowMask::ActionShowMask(Expression duration, Expression z, Expression alpha)
    : ActionBase(eType::ShowMask),
      mRPDuration(std::move(duration)),
      mRPZ(std::move(z)),
      mRPAlpha(std::move(alpha)) {
    mIsStatement = true;
}

ActionShowMask::ActionShowMask(float duration, float z, float alpha)
    : ActionBase(eType::ShowMask), mDuration(duration), mZ(z), mAlpha(alpha) {}

float ActionShowMask::duration() const {
    return mIsStatement ? readFloat(mRPDuration) : mDuration;
}
float ActionShowMask::z() const {
    return mIsStatement ? readFloat(mRPZ) : mZ;
}
float ActionShowMask::alpha() const {
    return mIsStatement ? readFloat(mRPAlpha) : mAlpha;
}

std::string ActionShowMask::toString() const {
    if (mIsStatement) return "[ActionShowMask]";
    return fmt::format("[ActionShowMask: duration={}, z={}, alpha={}]", num(mDuration), num(mZ),
                       num(mAlpha));
}

ActionCloseMask::ActionCloseMask(Expression duration)
    : ActionBase(eType::CloseMask), mRPDuration(std::move(duration)) {
    mIsStatement = true;
}

ActionCloseMask::ActionCloseMask(float duration)
    : ActionBase(eType::CloseMask), mDuration(duration) {}

float ActionCloseMask::duration() const {
    return mIsStatement ? readFloat(mRPDuration) : mDuration;
}

std::string ActionCloseMask::toString() const {
    if (mIsStatement) return "[ActionCloseMask]";
    return fmt::format("[ActionCloseMask: duration={}]", num(mDuration));
}

// The caller owns the returned node, and the children move into it along with the list.
std::unique_ptr<ActionSequence> ActionMaker::Sequence(ActionList actions) {
    return std::make_unique<ActionSequence>(std::move(actions));
}

std::unique_ptr<ActionSpawn> ActionMaker::Spawn(ActionList actions) {
    return std::make_unique<ActionSpawn>(std::move(actions));
}

// The integer count selects the literal constructor of ActionRepeat, so times() returns it without
// rounding.
std::unique_ptr<ActionRepeat> ActionMaker::Repeat(int32_t times,
                                                  std::unique_ptr<ActionBase> action) {
    return std::make_unique<ActionRepeat>(times, std::move(action));
}

std::unique_ptr<ActionSendMessage> ActionMaker::SendMessage(std::string method) {
    return std::make_unique<ActionSendMessage>(std::move(method));
}

std::unique_ptr<ActionSendMessage> ActionMaker::SendMessage(std::string method, std::string param) {
    return std::make_unique<ActionSendMessage>(std::move(method), std::move(param));
}

std::unique_ptr<ActionCallFunc> ActionMaker::CallFunc(std::string function,
                                                      std::vector<std::string> params) {
    return std::make_unique<ActionCallFunc>(std::move(function), std::move(params));
}

std::unique_ptr<ActionDelay> ActionMaker::Delay(float duration) {
    return std::make_unique<ActionDelay>(duration);
}

std::unique_ptr<ActionBezierMove> ActionMaker::BezierMove(Vec3 p0, Vec3 p1, Vec3 p2, Vec3 p3,
                                                          float duration, Ease ease) {
    return std::make_unique<ActionBezierMove>(p0, p1, p2, p3, duration, ease);
}

// Groups the flat coordinates into points, three at a time, and ends in the same constructor as
// the overload taking points.
std::unique_ptr<ActionBezierMove> ActionMaker::BezierMove(float x0, float y0, float z0, float x1,
                                                          float y1, float z1, float x2, float y2,
                                                          float z2, float x3, float y3, float z3,
                                                          float duration, Ease ease) {
    return std::make_unique<ActionBezierMove>(Vec3{x0, y0, z0}, Vec3{x1, y1, z1}, Vec3{x2, y2, z2},
                                              Vec3{x3, y3, z3}, duration, ease);
}

}  // namespace script

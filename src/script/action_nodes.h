// The tree form of an action script: passive nodes that name their kind and answer their
// values, either as compiled expressions evaluated on every read (what the parser builds) or
// as fixed numbers (what ActionMaker builds). The action player walks and plays them.
#pragma once

#include "engine/math.h"
#include "script/bezier.h"
#include "script/easing.h"
#include "script/reverse_polish.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace script {

using Expression = std::unique_ptr<ReversePolish>;

// Common base of every node. The kind in mType is the only thing the player looks at before it
// casts a node with static_cast, so a class must pass the kind that matches it. Value reads go
// through calculateStatement, which uses whatever getter and maps the node was given last.
class ActionBase {
public:
    // The order carries meaning. The player treats MoveTo up to Delay as steps that take time and
    // SendMessage up to CloseMask as instant steps, and it gets an axis by subtraction: MoveToZ
    // (6) minus MoveToX (4) is 2, the z axis. A kind put in the wrong place would be dispatched to
    // the wrong handler.
    enum class eType : int32_t {
        // clang-format off
        Sequence = 0, Spawn, Repeat,
        MoveTo, MoveToX, MoveToY, MoveToZ, MoveBy, MoveByX, MoveByY, MoveByZ,
        ScaleTo, ScaleToX, ScaleToY, ScaleToZ, ScaleBy, ScaleByX, ScaleByY, ScaleByZ,
        RotateTo, RotateToX, RotateToY, RotateToZ, RotateBy, RotateByX, RotateByY, RotateByZ,
        BezierMove, Delay, SendMessage, CallFunc, EarthQuake, Shake, PlaySound, PlayEffect,
        ShowMask, CloseMask,
        // clang-format on
    };
    // One more than the last value, CloseMask (36), so it has to grow with the enum.
    static constexpr int kTypeCount = 37;
    // "MoveToX" and the like; "" outside the 37 kinds.
    static std::string_view typeName(eType type);

    // Nodes are owned and deleted through pointers to ActionBase, so the destructor must be
    // virtual for the expressions and children of the derived class to be released.
    virtual ~ActionBase() = default;
    ActionBase(const ActionBase&) = delete;
    ActionBase& operator=(const ActionBase&) = delete;

    eType type() const { return mType; }
    bool isStatement() const { return mIsStatement; }

    // The player lends its maps (it keeps owning them) before the node's values are read.
    void setVariables(const DoubleVariableMaps* maps) {
        // Lending one precision drops the other, so at most one of the two pointers is set at any
        // time. The node stores just the address: the maps must outlive every read made before the
        // next setVariables or clearVariables.
        mVariablesDouble = maps;
        mVariablesFloat = nullptr;
    }
    void setVariables(const FloatVariableMaps* maps) {
        mVariablesFloat = maps;
        mVariablesDouble = nullptr;
    }
    // Leaves the node with no borrowed address, so a tree that outlives its player holds no
    // pointer into it.
    void clearVariables() {
        mVariablesDouble = nullptr;
        mVariablesFloat = nullptr;
    }

    // Evaluates one of the node's expressions with the node's getter and maps.
    double calculateStatement(const ReversePolish& expression) const;

    // The node's text for logs: short form in expression mode, long form in fixed mode.
    virtual std::string toString() const = 0;

    // Set and cleared by the player.
    VariableGetterDelegate variableGetterFunction;

protected:
    explicit ActionBase(eType type) : mType(type) {}
    // Reads an expression narrowed to float; an absent one reads 0.
    float readFloat(const Expression& e) const {
        // The null test comes first because calculateStatement takes a reference and so needs an
        // expression that exists.
        return e ? static_cast<float>(calculateStatement(*e)) : 0.0f;
    }
    // Three expressions read in the order x, y, z (the order matters to rand).
    engine::Vec3 readVec3(const Expression& x, const Expression& y, const Expression& z) const {
        // Separate statements fix the order. As arguments of one function call, the three reads
        // could happen in any order, and a script that draws random numbers would give its axes
        // different values.
        engine::Vec3 v;
        v.x = readFloat(x);
        v.y = readFloat(y);
        v.z = readFloat(z);
        return v;
    }
    // The kind's name with a prefix, so MoveToX gives "ActionMoveToX".
    std::string className() const { return "Action" + std::string(typeName(mType)); }

    eType mType;
    // Borrowed from the player and never deleted here; both are null until maps are lent and after
    // clearVariables.
    const DoubleVariableMaps* mVariablesDouble = nullptr;
    const FloatVariableMaps* mVariablesFloat = nullptr;
    // The base constructor takes no mode, so a derived class built from expressions has to set
    // this itself.
    bool mIsStatement = false;
};

using ActionList = std::vector<std::unique_ptr<ActionBase>>;

// A node that owns other nodes. Destroying it destroys the whole subtree, which is why a running
// play holds on to the root: its pending completions refer to combine nodes by plain reference.
class ActionCombine : public ActionBase {
public:
    int length() const { return static_cast<int>(mActions.size()); }
    // Child i, counted from 0; i must be below the length.
    ActionBase& Item(int i) const;

protected:
    // Takes the list by value because its elements can only be moved; the caller's list is given
    // up.
    ActionCombine(eType type, ActionList actions);
    std::string joinedChildren() const;

    ActionList mActions;
};

// Plays its children in list order, each one starting when the one before has completed. An empty
// sequence completes at once.
class ActionSequence final : public ActionCombine {
public:
    explicit ActionSequence(ActionList actions)
        : ActionCombine(eType::Sequence, std::move(actions)) {}
    std::string toString() const override;
};

// Starts its children in list order within one call and completes when the last of them has, so
// its length in time is that of the slowest child.
class ActionSpawn final : public ActionCombine {
public:
    explicit ActionSpawn(ActionList actions) : ActionCombine(eType::Spawn, std::move(actions)) {}
    std::string toString() const override;
};

// Repeats one child: the player plays Item(0) on each pass and treats a length of 0 as already
// finished. The count is asked for before every pass, so one that comes from an expression may
// change while the repeat runs.
class ActionRepeat final : public ActionCombine {
public:
    ActionRepeat(Expression times, std::unique_ptr<ActionBase> action);
    ActionRepeat(int32_t times, std::unique_ptr<ActionBase> action);
    // The count; an expression is narrowed to float and rounded half to even.
    int32_t times() const;
    std::string toString() const override;

private:
    int32_t mTimes = 0;
    // Rounding half to even makes 2.5 two passes and 3.5 four.
    Expression mTimesStatement;
};

// Base of the steps that last for a time. The player reads a step's value before its duration, and
// that order is visible to expressions that draw random numbers.
class ActionKinematic : public ActionBase {
public:
    Ease ease() const { return mEase; }
    float duration() const;

protected:
    // The expression constructor and the fixed one below fill different members, mDurationRP or
    // mDuration; the other keeps its default.
    ActionKinematic(eType type, Expression duration, Ease ease);
    ActionKinematic(eType type, float duration, Ease ease);

    float mDuration = 0;
    Expression mDurationRP;
    Ease mEase = Ease::Linear;
};

// The player casts all six three-axis kinds to this class on the strength of type() alone, so a
// node with one of those kinds must derive from it.
class ActionKinematicV3 : public ActionKinematic {
public:
    // x, y and z evaluated in that order.
    engine::Vec3 value() const;
    std::string toString() const override;

protected:
    ActionKinematicV3(eType type, Expression x, Expression y, Expression z, Expression duration,
                      Ease ease);
    ActionKinematicV3(eType type, engine::Vec3 value, float duration, Ease ease);

    Expression mX, mY, mZ;
    engine::Vec3 mValue;
};

// Carries a single number and no axis: the axis is encoded in the kind, and the player works it
// out from there. The one-axis kinds must derive from this class, because the player casts them to
// it.
class ActionKinematicFloat : public ActionKinematic {
public:
    float value() const;
    std::string toString() const override;

protected:
    ActionKinematicFloat(eType type, Expression value, Expression duration, Ease ease);
    ActionKinematicFloat(eType type, float value, float duration, Ease ease);

    Expression mStatement;
    float mValue = 0;
};

// One class per three-axis kind (MoveTo, MoveBy, ScaleTo, ScaleBy, RotateTo, RotateBy).
template <ActionBase::eType K>
class ActionVectorStep final : public ActionKinematicV3 {
public:
    // K is passed on as the run-time kind, so the class and type() cannot disagree. It has to be
    // one of the three-axis kinds, or the player would cast the node to another class.
    ActionVectorStep(Expression x, Expression y, Expression z, Expression duration, Ease ease)
        : ActionKinematicV3(K, std::move(x), std::move(y), std::move(z), std::move(duration),
                            ease) {}
    ActionVectorStep(engine::Vec3 value, float duration, Ease ease)
        : ActionKinematicV3(K, value, duration, ease) {}
};

// One class per one-axis kind (MoveToX .. RotateByZ).
template <ActionBase::eType K>
class ActionAxisStep final : public ActionKinematicFloat {
public:
    // As with the vector step, K becomes the run-time kind; here it must be a one-axis kind, since
    // it alone tells the player which axis to move.
    ActionAxisStep(Expression value, Expression duration, Ease ease)
        : ActionKinematicFloat(K, std::move(value), std::move(duration), ease) {}
    ActionAxisStep(float value, float duration, Ease ease)
        : ActionKinematicFloat(K, value, duration, ease) {}
};

using ActionMoveTo = ActionVectorStep<ActionBase::eType::MoveTo>;
using ActionMoveBy = ActionVectorStep<ActionBase::eType::MoveBy>;
using ActionScaleTo = ActionVectorStep<ActionBase::eType::ScaleTo>;
using ActionScaleBy = ActionVectorStep<ActionBase::eType::ScaleBy>;
using ActionRotateTo = ActionVectorStep<ActionBase::eType::RotateTo>;
using ActionRotateBy = ActionVectorStep<ActionBase::eType::RotateBy>;
using ActionMoveToX = ActionAxisStep<ActionBase::eType::MoveToX>;
using ActionMoveToY = ActionAxisStep<ActionBase::eType::MoveToY>;
using ActionMoveToZ = ActionAxisStep<ActionBase::eType::MoveToZ>;
using ActionMoveByX = ActionAxisStep<ActionBase::eType::MoveByX>;
using ActionMoveByY = ActionAxisStep<ActionBase::eType::MoveByY>;
using ActionMoveByZ = ActionAxisStep<ActionBase::eType::MoveByZ>;
using ActionScaleToX = ActionAxisStep<ActionBase::eType::ScaleToX>;
using ActionScaleToY = ActionAxisStep<ActionBase::eType::ScaleToY>;
using ActionScaleToZ = ActionAxisStep<ActionBase::eType::ScaleToZ>;
using ActionScaleByX = ActionAxisStep<ActionBase::eType::ScaleByX>;
using ActionScaleByY = ActionAxisStep<ActionBase::eType::ScaleByY>;
using ActionScaleByZ = ActionAxisStep<ActionBase::eType::ScaleByZ>;
using ActionRotateToX = ActionAxisStep<ActionBase::eType::RotateToX>;
using ActionRotateToY = ActionAxisStep<ActionBase::eType::RotateToY>;
using ActionRotateToZ = ActionAxisStep<ActionBase::eType::RotateToZ>;
using ActionRotateByX = ActionAxisStep<ActionBase::eType::RotateByX>;
using ActionRotateByY = ActionAxisStep<ActionBase::eType::RotateByY>;
using ActionRotateByZ = ActionAxisStep<ActionBase::eType::RotateByZ>;

class ActionBezierMove final : public ActionKinematic {
public:
    // Coordinates in the order x0, y0, z0, x1 .. z3: start, start handle (relative to the
    // start), end handle (relative to the end), end.
    ActionBezierMove(std::vector<Expression> coordinates, Expression duration, Ease ease);
    // The handles p1 and p2 are offsets, not points: with p0 = (1, 0, 0) and p1 = (0, 2, 0) the
    // first control point lies at (1, 2, 0). Likewise the second control point is p3 + p2.
    ActionBezierMove(engine::Vec3 p0, engine::Vec3 p1, engine::Vec3 p2, engine::Vec3 p3,
                     float duration, Ease ease);
    // A new curve, its expressions evaluated in the order x0, y0, z0, x1 .. z3.
    Bezier value() const;
    std::string toString() const override;

private:
    Expression mX0, mY0, mZ0, mX1, mY1, mZ1, mX2, mY2, mZ2, mX3, mY3, mZ3;
    engine::Vec3 mP0, mP1, mP2, mP3;
};

// A step that only passes time. Neither constructor takes an ease, and the player runs it linearly
// without asking for one.
class ActionDelay final : public ActionKinematic {
public:
    explicit ActionDelay(Expression duration);
    explicit ActionDelay(float duration);
    std::string toString() const override;
};

class ActionSendMessage final : public ActionBase {
public:
    explicit ActionSendMessage(std::string method);
    ActionSendMessage(std::string method, std::string param);
    const std::string& method() const { return mMethod; }
    bool hasParam() const { return mHasParam; }
    const std::string& param() const { return mParam; }
    std::string toString() const override;

private:
    std::string mMethod;
    std::string mParam;
    // Kept apart from mParam so that an empty parameter can be told from none; the player fills
    // the message argument only when this is true.
    bool mHasParam = false;
};

class ActionCallFunc final : public ActionBase {
public:
    // The number of params helps to choose the callback: a call of "hit" with two of them looks
    // for the one registered as "hit,2". They are handed over as plain text, without being
    // evaluated.
    ActionCallFunc(std::string function, std::vector<std::string> params);
    const std::string& function() const { return mFunction; }
    // The arguments, or null when there are none.
    const std::vector<std::string>* param() const { return mParams.empty() ? nullptr : &mParams; }
    std::string toString() const override;

private:
    std::string mFunction;
    std::vector<std::string> mParams;
};

// An instant step for the player: the time goes to the hook, and the tree moves on as soon as the
// hook returns. A script that should wait for the quake needs a Delay of its own.
class ActionEarthQuake final : public ActionBase {
public:
    ActionEarthQuake(Expression x, Expression y, Expression z, Expression time);
    ActionEarthQuake(float x, float y, float z, float time);
    engine::Vec3 amplitude() const;
    float time() const;
    std::string toString() const override;

private:
    engine::Vec3 mAmplitude;
    float mTime = 0;
    Expression mXRP, mYRP, mZRP, mTimeRP;
};

class ActionShake final : public ActionBase {
public:
    ActionShake(Expression x, Expression y, Expression z, Expression time, Expression parentLevel);
    ActionShake(float x, float y, float z, float time, int32_t parentLevel);
    engine::Vec3 amplitude() const;
    float time() const;
    // Which ancestor shakes; an expression is truncated toward zero.
    int32_t parentLevel() const;
    std::string toString() const override;

private:
    engine::Vec3 mAmplitude;
    float mTime = 0;
    Expression mXRP, mYRP, mZRP, mTimeRP;
    // For the player, 1 or less means the object itself, 2 its parent and 3 its grandparent. An
    // expression worth 2.9 reads as 2.
    int32_t mParentLevel = 0;
    Expression mParentLevelRP;
};

// Holds no expressions, so the player plays it without lending it any variables.
class ActionPlaySound final : public ActionBase {
public:
    explicit ActionPlaySound(std::string soundName);
    const std::string& soundName() const { return mSoundName; }
    std::string toString() const override;

private:
    std::string mSoundName;
};

class ActionPlayEffect final : public ActionBase {
public:
    // The type decides what the player gives to the effect hook: Common passes the object itself,
    // Static and FullScreen pass its parent. Static alone adds the object's local position to the
    // effect's position.
    enum class EffectType : int32_t { Common = 0, Static = 1, FullScreen = 2 };
    static std::string_view effectTypeName(EffectType type);

    ActionPlayEffect(int32_t effectId, Expression x, Expression y, Expression z, Expression rx,
                     Expression ry, Expression rz, EffectType effectType);
    ActionPlayEffect(int32_t effectId, engine::Vec3 position, engine::Vec3 rotation,
                     EffectType effectType);
    int32_t effectId() const { return mEffectId; }
    EffectType effectType() const { return mEffectType; }
    // Absent expressions read 0.
    engine::Vec3 position() const;
    engine::Vec3 rotation() const;
    std::string toString() const override;

private:
    int32_t mEffectId = 0;
    engine::Vec3 mPosition, mRotation;
    Expression mX, mY, mZ, mRX, mRY, mRZ;
    EffectType mEffectType = EffectType::Common;
};

// The duration is only a value for the hook; the tree does not wait for the mask to appear.
class ActionShowMask final : public ActionBase {
public:
    ActionShowMask(Expression duration, Expression z, Expression alpha);
    ActionShowMask(float duration, float z, float alpha);
    float duration() const;
    float z() const;
    float alpha() const;
    std::string toString() const override;

private:
    float mDuration = 0, mZ = 0, mAlpha = 0;
    Expression mRPDuration, mRPZ, mRPAlpha;
};

class ActionCloseMask final : public ActionBase {
public:
    explicit ActionCloseMask(Expression duration);
    explicit ActionCloseMask(float duration);
    float duration() const;
    std::string toString() const override;

private:
    float mDuration = 0;
    Expression mRPDuration;
};

// Builds fixed-mode nodes in code; ease Linear where an overload takes none.
class ActionMaker {
public:
    using Vec3 = engine::Vec3;

    // The makers take ownership of what they are given, so children built in code are moved in,
    // for example through makeActionList.
    static std::unique_ptr<ActionSequence> Sequence(ActionList actions);
    static std::unique_ptr<ActionSpawn> Spawn(ActionList actions);
    // A count of 0 or less makes a node that completes without playing its child.
    static std::unique_ptr<ActionRepeat> Repeat(int32_t times, std::unique_ptr<ActionBase> action);
    static std::unique_ptr<ActionSendMessage> SendMessage(std::string method);
    static std::unique_ptr<ActionSendMessage> SendMessage(std::string method, std::string param);
    static std::unique_ptr<ActionCallFunc> CallFunc(std::string function,
                                                    std::vector<std::string> params = {});
    static std::unique_ptr<ActionDelay> Delay(float duration);

// Name serves twice, as the method and, behind "Action", as the node class: MoveTo yields two
// overloads that return an ActionMoveTo, one taking a vector and one taking three floats.
#define VERMILION_VECTOR_MAKER(Name)                                                              \
    static std::unique_ptr<Action##Name> Name(Vec3 v, float duration, Ease ease = Ease::Linear) { \
        return std::make_unique<Action##Name>(v, duration, ease);                                 \
    }                                                                                             \
    static std::unique_ptr<Action##Name> Name(float x, float y, float z, float duration,          \
                                              Ease ease = Ease::Linear) {                         \
        return std::make_unique<Action##Name>(Vec3{x, y, z}, duration, ease);                     \
    }
#define VERMILION_AXIS_MAKER(Name)                                         \
    static std::unique_ptr<Action##Name> Name(float value, float duration, \
                                              Ease ease = Ease::Linear) {  \
        return std::make_unique<Action##Name>(value, duration, ease);      \
    }

    // One line for each alias declared above, six with three axes and eighteen with one. Both
    // macros are undefined again after the list so that they do not leak into files that include
    // this header.
    VERMILION_VECTOR_MAKER(MoveTo)
    VERMILION_VECTOR_MAKER(MoveBy)
    VERMILION_VECTOR_MAKER(ScaleTo)
    VERMILION_VECTOR_MAKER(ScaleBy)
    VERMILION_VECTOR_MAKER(RotateTo)
    VERMILION_VECTOR_MAKER(RotateBy)
    VERMILION_AXIS_MAKER(MoveToX)
    VERMILION_AXIS_MAKER(MoveToY)
    VERMILION_AXIS_MAKER(MoveToZ)
    VERMILION_AXIS_MAKER(MoveByX)
    VERMILION_AXIS_MAKER(MoveByY)
    VERMILION_AXIS_MAKER(MoveByZ)
    VERMILION_AXIS_MAKER(ScaleToX)
    VERMILION_AXIS_MAKER(ScaleToY)
    VERMILION_AXIS_MAKER(ScaleToZ)
    VERMILION_AXIS_MAKER(ScaleByX)
    VERMILION_AXIS_MAKER(ScaleByY)
    VERMILION_AXIS_MAKER(ScaleByZ)
    VERMILION_AXIS_MAKER(RotateToX)
    VERMILION_AXIS_MAKER(RotateToY)
    VERMILION_AXIS_MAKER(RotateToZ)
    VERMILION_AXIS_MAKER(RotateByX)
    VERMILION_AXIS_MAKER(RotateByY)
    VERMILION_AXIS_MAKER(RotateByZ)
#undef VERMILION_VECTOR_MAKER
#undef VERMILION_AXIS_MAKER

    static std::unique_ptr<ActionBezierMove> BezierMove(Vec3 p0, Vec3 p1, Vec3 p2, Vec3 p3,
                                                        float duration, Ease ease = Ease::Linear);
    // The twelve numbers form four points in the order of ActionBezierMove, so the two middle
    // triples are handles relative to the start and the end.
    static std::unique_ptr<ActionBezierMove> BezierMove(float x0, float y0, float z0, float x1,
                                                        float y1, float z1, float x2, float y2,
                                                        float z2, float x3, float y3, float z3,
                                                        float duration, Ease ease = Ease::Linear);
};

// Builds a child list from nodes, since an initializer list cannot move unique pointers.
template <typename... Nodes>
ActionList makeActionList(Nodes&&... nodes) {
    // Every argument must be an rvalue unique pointer to a node. The fold runs from left to right,
    // so the list keeps the order of the arguments, and a call without any gives an empty list.
    ActionList list;
    list.reserve(sizeof...(nodes));
    (list.push_back(std::forward<Nodes>(nodes)), ...);
    return list;
}

}  // namespace script

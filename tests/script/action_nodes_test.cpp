/*
 * Checks the script action nodes without running any action: each node is built from fixed numbers
 * or from parsed expressions, then read through its getters or its text form. Expressions are
 * evaluated at the moment of a read, against the variable getter and the variable maps set on the
 * node at that time. The tests therefore change those sources between reads and watch the results.
 * The last test covers the Bezier curve that the curve-move node returns.
 */
#include "script/action_nodes.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace script;

namespace {

// Parses text in ordinary infix notation, such as 1/0 or rand*1+1, into an expression whose
// ownership passes to the node it is given to.
Expression rp(const char* text) {
    return std::make_unique<ReversePolish>(text);
}

TEST(ActionNodes, RepeatCountRoundsHalfToEven) {
    // A tie goes to the even neighbour, so 2.5 gives 2 but 3.5 gives 4. Infinity is held at the
    // largest int and not-a-number counts as 0, so neither reaches a plain conversion to int,
    // which would be undefined.
    const std::pair<const char*, int> cases[] = {{"2.5", 2}, {"3.5", 4},          {"-0.5", 0},
                                                 {"2.4", 2}, {"1/0", 2147483647}, {"0/0", 0}};
    for (auto [text, expected] : cases) {
        ActionRepeat repeat(rp(text), ActionMaker::Delay(1));
        EXPECT_EQ(repeat.times(), expected) << text;
    }
    EXPECT_EQ(ActionMaker::Repeat(7, ActionMaker::Delay(1))->times(), 7);
}

TEST(ActionNodes, ParentLevelTruncatesTowardZero) {
    // The negative case tells truncation from rounding down, which would give -2 for -1.9.
    for (auto [text, expected] : {std::pair{"1.9", 1}, {"-1.9", -1}, {"3", 3}}) {
        ActionShake shake(rp("1"), rp("1"), rp("1"), rp("1"), rp(text));
        EXPECT_EQ(shake.parentLevel(), expected) << text;
    }
    EXPECT_EQ(ActionShake(1, 2, 3, 0.5f, 2).parentLevel(), 2);
}

TEST(ActionNodes, AbsentEffectExpressionsReadZero) {
    // Only the third position expression is given. The absent ones must read as 0 without being
    // evaluated.
    ActionPlayEffect effect(1001, nullptr, nullptr, rp("2"), nullptr, nullptr, nullptr,
                            ActionPlayEffect::EffectType::Common);
    EXPECT_EQ(effect.position(), engine::Vec3(0, 0, 2));
    EXPECT_EQ(effect.rotation(), engine::Vec3(0, 0, 0));
}

TEST(ActionNodes, CombinesAndCallArgumentsMayBeEmpty) {
    ActionSequence empty{ActionList{}};
    EXPECT_EQ(empty.length(), 0);
    EXPECT_EQ(empty.toString(), "[ActionSequence: actions=[]]");
    // An empty argument list and no argument list both give a null param, so callers have a single
    // case to test for.
    EXPECT_EQ(ActionMaker::CallFunc("f", {})->param(), nullptr);
    EXPECT_EQ(ActionMaker::CallFunc("f")->param(), nullptr);
}

TEST(ActionNodes, TextForms) {
    // A node built from expressions prints only its ease, while one built from numbers prints its
    // values as well. Vector components keep a decimal, as in 1.0, but a plain whole number is
    // printed as 1.
    ActionMoveTo expr(rp("1"), rp("2"), rp("3"), rp("4"), Ease::Linear);
    EXPECT_EQ(expr.toString(), "[ActionMoveTo: ease=Linear]");
    EXPECT_EQ(ActionMaker::MoveTo({1, 2, 3}, 0.5f, Ease::QuadIn)->toString(),
              "[ActionMoveTo: to=(1.0, 2.0, 3.0), duration=0.5, ease=QuadIn]");

    const std::pair<std::unique_ptr<ActionBase>, const char*> cases[] = {
        {ActionMaker::MoveBy(1, 2, 3, 1),
         "[ActionMoveBy: by=(1.0, 2.0, 3.0), duration=1, ease=Linear]"},
        {ActionMaker::ScaleBy({2, 2, 2}, 0.25f),
         "[ActionScaleBy: by=(2.0, 2.0, 2.0), duration=0.25, ease=Linear]"},
        {ActionMaker::RotateTo({0, 0, 90}, 1, Ease::BackOut),
         "[ActionRotateTo: to=(0.0, 0.0, 90.0), duration=1, ease=BackOut]"},
        {ActionMaker::MoveToX(10, 0.3f), "[ActionMoveToX: x=10, duration=0.3, ease=Linear]"},
        {ActionMaker::ScaleByY(1.5f, 2), "[ActionScaleByY: y=1.5, duration=2, ease=Linear]"},
        {ActionMaker::RotateByZ(-720, 1, Ease::SineIn),
         "[ActionRotateByZ: z=-720, duration=1, ease=SineIn]"},
        {ActionMaker::BezierMove({0, 0, 0}, {0, 1, 0}, {0, 1, 0}, {1, 0, 0}, 2),
         "[ActionBezierMove: bezier=Bezier, duration=2, ease=Linear]"},
        {ActionMaker::Delay(0.5f), "[ActionDelay: delay=0.5]"},
        {std::make_unique<ActionDelay>(rp("1")), "[ActionDelay]"},
        {ActionMaker::SendMessage("OnHit"), "[ActionSendMessage: method=OnHit]"},
        {ActionMaker::Repeat(2, ActionMaker::Delay(1)),
         "[ActionRepeat: times=2, action=[ActionDelay: delay=1]]"},
        {std::make_unique<ActionRepeat>(rp("2"), ActionMaker::Delay(1)),
         "[ActionRepeat: action=[ActionDelay: delay=1]]"},
        {ActionMaker::Spawn(
             makeActionList(ActionMaker::Delay(1), ActionMaker::CallFunc("a", {"x"}))),
         "[ActionSpawn: actions=[[ActionDelay: delay=1],[ActionCallFunc: function=a, param=[x]]]]"},
        {std::make_unique<ActionEarthQuake>(1, 2, 3, 0.5f),
         "[ActionEarthQuake: amplitude=(1.0, 2.0, 3.0), time=0.5]"},
        {std::make_unique<ActionShake>(1, 2, 3, 0.5f, 1),
         "[ActionShake: amplitude=(1.0, 2.0, 3.0), time=0.5]"},
        {std::make_unique<ActionPlaySound>("hit"), "[ActionPlaySound: soundName=hit]"},
        {std::make_unique<ActionPlayEffect>(7, engine::Vec3{1, 2, 3}, engine::Vec3{},
                                            ActionPlayEffect::EffectType::FullScreen),
         "[ActionPlayEffect: effectId=7, position=(1.0, 2.0, 3.0), rotation=(0.0, 0.0, 0.0), "
         "effectType=FullScreen]"},
        {std::make_unique<ActionShowMask>(0.5f, 10, 0.8f),
         "[ActionShowMask: duration=0.5, z=10, alpha=0.8]"},
        {std::make_unique<ActionCloseMask>(0.25f), "[ActionCloseMask: duration=0.25]"},
        {std::make_unique<ActionCloseMask>(rp("1")), "[ActionCloseMask]"},
    };
    for (const auto& [node, text] : cases) EXPECT_EQ(node->toString(), text);
}

TEST(ActionNodes, ExpressionsAreEvaluatedAnewOnEveryRead) {
    ActionMoveToX move(rp("x"), rp("rand*1+1"), Ease::Linear);
    DoubleVariableMaps vars{{{"x", 3}}};
    move.setVariables(&vars);
    EXPECT_FLOAT_EQ(move.value(), 3);
    // The node was given a pointer to the maps, so this change shows in the next read without
    // another setVariables call. The maps must therefore outlive their use by the node.
    vars[0]["x"] = 5;
    EXPECT_FLOAT_EQ(move.value(), 5);

    // A value of rand from 0 up to but not including 1 gives a duration from 1 up to 2. Two
    // different results show that the first one was not stored.
    float first = move.duration();
    float second = move.duration();
    EXPECT_NE(first, second);
    EXPECT_GE(first, 1);
    EXPECT_LT(first, 2);

    // The getter goes first, then the maps.
    move.variableGetterFunction = [](const std::string& n) { return n == "x" ? 9.0 : NAN; };
    EXPECT_FLOAT_EQ(move.value(), 9);
    FloatVariableMaps floats{{{"x", 2.5f}}};
    move.variableGetterFunction = nullptr;
    // The float maps take the place of the double ones, where x is still 5. The getter was removed
    // first, because it would otherwise keep answering 9.
    move.setVariables(&floats);
    EXPECT_FLOAT_EQ(move.value(), 2.5f);
    move.clearVariables();
    // With neither a getter nor maps left, x cannot be resolved, and the read throws instead of
    // giving 0.
    EXPECT_THROW(move.value(), ScriptError);
}

TEST(ActionNodes, VectorReadersEvaluateInComponentOrder) {
    int calls = 0;
    // Answers each lookup with the next count, so a component's value tells when it was evaluated.
    // Evaluating the components as arguments of one ordinary call would leave their order to the
    // compiler.
    auto getter = [&](const std::string&) { return static_cast<double>(++calls); };
    ActionMoveTo move(rp("a"), rp("b"), rp("c"), rp("d"), Ease::Linear);
    move.variableGetterFunction = getter;
    EXPECT_EQ(move.value(), engine::Vec3(1, 2, 3));

    std::vector<Expression> coordinates;
    // Twelve coordinates make four points of three. They are added one by one because expressions
    // are owned by unique pointers and cannot be copied from an initializer list.
    for (int i = 0; i < 12; ++i) coordinates.push_back(rp("n"));
    ActionBezierMove bezier(std::move(coordinates), rp("1"), Ease::Linear);
    // Starts the count again, so that the first coordinate reads 1 and the last point gets 10, 11
    // and 12.
    calls = 0;
    bezier.variableGetterFunction = getter;
    Bezier curve = bezier.value();
    EXPECT_EQ(curve.p0, engine::Vec3(1, 2, 3));
    EXPECT_EQ(curve.p3, engine::Vec3(10, 11, 12));
}

TEST(Bezier, HandlesAreRelativeToTheirEnds) {
    // With zero handles the inner control points fall on the ends, (0,0,0) and (1,0,0). At 0.5 the
    // last two points weigh 3/8 and 1/8, which gives x = 0.5.
    Bezier line({0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {1, 0, 0});
    EXPECT_TRUE(engine::approx(line.getPointAt(0.5f), {0.5f, 0, 0}));
    EXPECT_TRUE(engine::approx(line.getPointAt(0), {0, 0, 0}));
    EXPECT_TRUE(engine::approx(line.getPointAt(1), {1, 0, 0}));

    // Control points (0,0,0), (0,3,0), (4,3,0), (4,0,0): at 0.5 the curve is at (2, 2.25, 0).
    Bezier arch({0, 0, 0}, {0, 3, 0}, {0, 3, 0}, {4, 0, 0});
    EXPECT_TRUE(engine::approx(arch.getPointAt(0.5f), {2, 2.25f, 0}));
    // Changing a point recomputes the coefficients.
    arch.p3 = {8, 0, 0};
    // At 1 the curve ends at p3, so coefficients kept from before the change would still give x =
    // 4.
    EXPECT_TRUE(engine::approx(arch.getPointAt(1), {8, 0, 0}));
}

}  // namespace

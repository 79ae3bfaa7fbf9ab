/*
 * Feeds script text to the parser and checks the tree of action nodes it returns, or the exact
 * error it throws. The parser is a singleton that hands over ownership of the tree; a node keeps
 * its numeric parameters as expressions, evaluated when a value is read, and its text parameters
 * as plain strings. Bad input is covered by a table of scripts and messages, while the other tests
 * mostly cast a node to its concrete type and read its values.
 */
#include "script/action_script_analysis.h"

#include "case_name.h"

#include <gtest/gtest.h>

using namespace script;
using T = ActionBase::eType;

namespace {

std::unique_ptr<ActionBase> parse(std::string_view text) {
    return ActionScriptAnalysis::Instance().analysis(text);
}

// Views a node as its concrete type, and reports the node's text if it is of another. The result
// refers into the tree: in as<X>(*parse(...)) the tree dies at the end of the full expression, so
// read a value there, and keep the tree in a variable for longer use.
template <typename N>
const N& as(const ActionBase& node) {
    auto* p = dynamic_cast<const N*>(&node);
    EXPECT_NE(p, nullptr) << node.toString();
    return *p;
}

struct ErrorCase {
    const char* script;
    const char* message;
};

// The trailing underscore keeps the suite's name apart from script::ScriptError, which the using
// directive brings in and the catch below needs.
class ScriptError_ : public testing::TestWithParam<ErrorCase> {};

// EXPECT_THROW would check the type alone; the catch also compares the whole message, and a script
// that parses by mistake is shown as a tree.
TEST_P(ScriptError_, RaisesTheFixedMessage) {
    const ErrorCase& c = GetParam();
    try {
        auto node = parse(c.script);
        FAIL() << "parsed " << c.script << " as " << (node ? node->toString() : "nothing");
    } catch (const ScriptError& e) {
        EXPECT_EQ(std::string(e.what()), c.message) << c.script;
    }
}

// Some rows fix rules that are easy to break. Names are case sensitive, and a newline is part of a
// name while spaces around it are not. The index for a missing bracket lies just past the name: "
// Delay x(1)" has its name at 2 to 6, so 7. In the second row with an accented action name, that
// letter is at byte 24 but index 23, as the accented letter before it takes two bytes and one
// unit. An unfinished group repeats its text in the message; a single action does not.
INSTANTIATE_TEST_SUITE_P(
    Table, ScriptError_,
    testing::Values(
        ErrorCase{"   ", "unknown action : "},
        ErrorCase{"moveTo(1,2,3,4)", "unknown action : moveTo"},
        ErrorCase{"\nMoveTo(1,2,3,4)", "unknown action : \nMoveTo"},
        ErrorCase{"MoveTo\n(1,2,3,4)", "unknown action : MoveTo\n"},
        ErrorCase{"MoveTo", "'(' is expected after action name : MoveTo, at index : 6"},
        ErrorCase{"  Delay x(1)", "'(' is expected after action name : Delay, at index : 7"},
        ErrorCase{"MoveTo(1,2,3,4,easeInquad)", "unknown ease type : easeInquad"},
        ErrorCase{"MoveToX(1,2,linearr)", "unknown ease type : linearr"},
        ErrorCase{"MoveTo()", "MoveTo requires 4 or 5 parameters"},
        ErrorCase{"MoveTo(1,2,3,4,5,6)", "MoveTo requires 4 or 5 parameters"},
        ErrorCase{"RotateBy(1,2,3)", "RotateBy requires 4 or 5 parameters"},
        ErrorCase{"ScaleToZ(1)", "ScaleToZ requires 2 or 3 parameters"},
        ErrorCase{"MoveByY(1,2,linear,4)", "MoveByY requires 2 or 3 parameters"},
        ErrorCase{"BezierMove(1,2,3,4,5,6,7,8,9,10,11,12)",
                  "BezierMove requires 13 or 14 parameters"},
        ErrorCase{"Delay(1,2)", "Delay requires 1 parameter"},
        ErrorCase{"SendMessage(a,b,c)", "SendMessage requires 1 or 2 parameters"},
        ErrorCase{"CallFunc(f,1,2,3,4,5,6)",
                  "CallFunc requires 1 functionName together with no more than 5 parameters"},
        ErrorCase{"EarthQuake(1,2,3)", "EarthQuake requires 4 parameters"},
        ErrorCase{"Shake(1,2,3)", "Shake requires 4 or 5 parameters"},
        ErrorCase{"PlaySound(a,b)", "PlaySound requires 1 parameter"},
        ErrorCase{"PlayEffect(1,2,3,4,5,6)", "PlayEffect requires 1-5 parameters"},
        ErrorCase{"PlayEffectStatic(1001)", "PlayEffectStatic requires 2-5 parameters"},
        ErrorCase{"PlayEffectScreen(1001, 1)", "PlayEffectScreen requires 2-5 parameters"},
        ErrorCase{"PlayEffectScreen(1001, 1, 2)", "PlayEffectScreen requires 2-5 parameters"},
        ErrorCase{"ShowMask(1,2)", "ShowMask requires 3 parameters"},
        ErrorCase{"CloseMask(1,2)", "CloseMask requires 1 parameter"},
        ErrorCase{"Sequence()", "unknown action : "},
        ErrorCase{"Spawn(Delay(1),)", "unknown action : "},
        ErrorCase{"Repeat(3)", "Repeat requires 2 parameters"},
        ErrorCase{"Repeat(, Delay(1))", "Repeat requires 2 parameters"},
        ErrorCase{"Repeat(3, Delay(1), Delay(2))",
                  "Repeat requires one int parameter and one Action parameter"},
        ErrorCase{"MoveTo(1,2,3", "statement not finished"},
        ErrorCase{"Delay(", "statement not finished"},
        ErrorCase{"Sequence(Delay(1)", "statement not finished  Sequence(Delay(1)"},
        ErrorCase{"Sequence(", "statement not finished  Sequence("},
        ErrorCase{"Sequence(Mov\xc3\xa9To(1,2,3,4))", "unexpected char '\xc3\xa9', at index : 12"},
        // Positions count 16-bit units, so a text argument before shifts them by one a char.
        ErrorCase{"Sequence(CallFunc(\xc3\xa9), D\xc3\xa9lay(1))",
                  "unexpected char '\xc3\xa9', at index : 23"},
        // Order of checks: count, then ease, then expressions, then the effect id.
        ErrorCase{"MoveTo(1+,2,3,4,bad)", "unknown ease type : bad"},
        ErrorCase{"MoveTo(1+,2,3,4)", "statement end with operator"},
        ErrorCase{"PlayEffect(x, 1+)", "statement end with operator"},
        ErrorCase{"PlayEffect(x, 1)", "invalid effect id : x"},
        ErrorCase{"PlayEffect(99999999999)", "invalid effect id : 99999999999"}),
    [](const testing::TestParamInfo<ErrorCase>& info) {
        // Test names must be unique and free of punctuation, which the scripts are full of, so the
        // helper gets the index as well as the script.
        return scripttest::caseName(info.index, info.param.script);
    });

// Empty text gives a null tree without an error, unlike blank text, which is an unknown action
// with an empty name. Code that calls the parser has to allow for null.
TEST(ActionScriptAnalysis, EmptyTextGivesNoTree) {
    EXPECT_EQ(parse(""), nullptr);
}

TEST(ActionScriptAnalysis, ExpressionErrorsKeepTheirPosition) {
    try {
        parse("Delay(1 2)");
        FAIL();
    } catch (const ReversePolishException& e) {
        // The index and the statement refer to the one parameter, "1 2", not to the whole script,
        // in which the 2 sits at index 8.
        EXPECT_STREQ(e.what(), "an operator is expected, at index : 3");
        EXPECT_EQ(e.statement(), "1 2");
    }
}

TEST(ActionScriptAnalysis, MovesTakeTheirEaseAndExpressions) {
    auto move = parse("MoveTo(1, 2, 3, 0.5)");
    ASSERT_EQ(move->type(), T::MoveTo);
    const auto& m = as<ActionKinematicV3>(*move);
    EXPECT_EQ(m.ease(), Ease::Linear);
    EXPECT_EQ(m.value(), engine::Vec3(1, 2, 3));
    EXPECT_FLOAT_EQ(m.duration(), 0.5f);
    EXPECT_TRUE(m.isStatement());
    EXPECT_EQ(m.toString(), "[ActionMoveTo: ease=Linear]");

    // Script names put the direction first and enum names the family, so easeOutBack is BackOut.
    EXPECT_EQ(as<ActionKinematic>(*parse("MoveToX(10, 0.3, easeOutBack)")).ease(), Ease::BackOut);
    // A trailing comma leaves an empty ease parameter, which means linear.
    EXPECT_EQ(as<ActionKinematic>(*parse("MoveToX(10, 0.3, )")).ease(), Ease::Linear);
    EXPECT_EQ(as<ActionKinematic>(*parse("MoveTo(1,2,3,4,)")).ease(), Ease::Linear);
    EXPECT_EQ(as<ActionKinematic>(*parse("MoveTo (1,2,3,4)")).ease(), Ease::Linear);
    EXPECT_EQ(as<ActionKinematic>(*parse("ScaleBy(1,2,3,4, easeOutInBack )")).ease(),
              Ease::BackOutIn);

    // The comma inside max(...) does not split the parameters, so there are two: -(1+2)*3 = -9 and
    // max(0.1, 0.2) = 0.2.
    auto axis = parse("RotateByZ(-(1+2)*3, max(0.1, 0.2))");
    ASSERT_EQ(axis->type(), T::RotateByZ);
    EXPECT_FLOAT_EQ(as<ActionKinematicFloat>(*axis).value(), -9);
    EXPECT_FLOAT_EQ(as<ActionKinematicFloat>(*axis).duration(), 0.2f);
}

// The three PlayEffect keywords build one kind of node and differ in their effect type.
TEST(ActionScriptAnalysis, EveryKeywordBuildsItsKind) {
    struct Case {
        const char* script;
        T kind;
    };
    const Case cases[] = {
        {"MoveTo(1,2,3,4)", T::MoveTo},
        {"MoveToX(1,2)", T::MoveToX},
        {"MoveToY(1,2)", T::MoveToY},
        {"MoveToZ(1,2)", T::MoveToZ},
        {"MoveBy(1,2,3,4)", T::MoveBy},
        {"MoveByX(1,2)", T::MoveByX},
        {"MoveByY(1,2)", T::MoveByY},
        {"MoveByZ(1,2)", T::MoveByZ},
        {"ScaleTo(1,2,3,4)", T::ScaleTo},
        {"ScaleToX(1,2)", T::ScaleToX},
        {"ScaleToY(1,2)", T::ScaleToY},
        {"ScaleToZ(1,2)", T::ScaleToZ},
        {"ScaleBy(1,2,3,4)", T::ScaleBy},
        {"ScaleByX(1,2)", T::ScaleByX},
        {"ScaleByY(1,2)", T::ScaleByY},
        {"ScaleByZ(1,2)", T::ScaleByZ},
        {"RotateTo(1,2,3,4)", T::RotateTo},
        {"RotateToX(1,2)", T::RotateToX},
        {"RotateToY(1,2)", T::RotateToY},
        {"RotateToZ(1,2)", T::RotateToZ},
        {"RotateBy(1,2,3,4)", T::RotateBy},
        {"RotateByX(1,2)", T::RotateByX},
        {"RotateByY(1,2)", T::RotateByY},
        {"RotateByZ(1,2)", T::RotateByZ},
        {"BezierMove(0,0,0,0,0,0,0,0,0,1,0,0,1)", T::BezierMove},
        {"Delay(1)", T::Delay},
        {"SendMessage(m)", T::SendMessage},
        {"CallFunc(f)", T::CallFunc},
        {"EarthQuake(1,2,3,4)", T::EarthQuake},
        {"Shake(1,2,3,4)", T::Shake},
        {"PlaySound(s)", T::PlaySound},
        {"PlayEffect(1)", T::PlayEffect},
        {"PlayEffectStatic(1,2)", T::PlayEffect},
        {"PlayEffectScreen(1,2,3,4)", T::PlayEffect},
        {"ShowMask(1,2,3)", T::ShowMask},
        {"CloseMask(1)", T::CloseMask},
        {"Sequence(Delay(1))", T::Sequence},
        {"Spawn(Delay(1))", T::Spawn},
        {"Repeat(2,Delay(1))", T::Repeat},
    };
    for (const Case& c : cases) {
        auto node = parse(c.script);
        ASSERT_NE(node, nullptr) << c.script;
        EXPECT_EQ(node->type(), c.kind) << c.script;
        EXPECT_EQ(std::string(node->toString()).find("[Action"), 0u) << c.script;
    }
    // The table has 39 rows, one per keyword, so adding a keyword to the parser fails this check
    // as a reminder to add its row.
    EXPECT_EQ(ActionScriptAnalysis::actions_all().size(), 39u);
}

TEST(ActionScriptAnalysis, ParametersKeepNestedCallsAndTrim) {
    // The script parses while t is still unknown, because the expression is evaluated when
    // duration() is read: max(0.1, 0.7) = 0.7 once the variables are set.
    auto delay = parse("Delay(max(0.1, t))");
    DoubleVariableMaps vars{{{"t", 0.7}}};
    delay->setVariables(&vars);
    EXPECT_FLOAT_EQ(as<ActionKinematic>(*delay).duration(), 0.7f);

    // An empty parameter is the evaluator's empty statement, which reads 0.
    EXPECT_FLOAT_EQ(as<ActionKinematic>(*parse("Delay()")).duration(), 0.0f);
    EXPECT_FLOAT_EQ(as<ActionKinematic>(*parse("Delay( \t2\n )")).duration(), 2.0f);
}

TEST(ActionScriptAnalysis, GroupsIgnoreJunkAndTextAfterTheFirstAction) {
    auto seq = parse("Sequence(MoveTo(0,0,0,1), Delay(0.5))");
    ASSERT_EQ(seq->type(), T::Sequence);
    EXPECT_EQ(as<ActionCombine>(*seq).length(), 2);
    EXPECT_EQ(as<ActionCombine>(*seq).Item(1).type(), T::Delay);

    // The stray x before the comma is dropped and does not become a third child.
    auto junk = parse("Sequence(Delay(1) x, Delay(2))");
    ASSERT_EQ(as<ActionCombine>(*junk).length(), 2);
    EXPECT_FLOAT_EQ(as<ActionKinematic>(as<ActionCombine>(*junk).Item(1)).duration(), 2);

    // Parsing ends with the first complete action at the top level, so the second delay is
    // ignored.
    auto first = parse("Delay(1) Delay(2)");
    EXPECT_FLOAT_EQ(as<ActionKinematic>(*first).duration(), 1);

    // A repeat holds one child, and its count is an expression, here 1 + 2 = 3.
    auto repeat = parse("Repeat(1+2, Spawn(Delay(1), CallFunc(f)))");
    EXPECT_EQ(as<ActionRepeat>(*repeat).times(), 3);
    EXPECT_EQ(as<ActionRepeat>(*repeat).length(), 1);
    EXPECT_EQ(as<ActionRepeat>(*repeat).Item(0).type(), T::Spawn);
}

// Names and arguments are trimmed but not evaluated. Without arguments param() is null rather than
// an empty list, so it must be checked before use.
TEST(ActionScriptAnalysis, TextParametersStayText) {
    auto call = parse("CallFunc(onHit, a, b)");
    const auto& c = as<ActionCallFunc>(*call);
    EXPECT_EQ(c.function(), "onHit");
    ASSERT_NE(c.param(), nullptr);
    EXPECT_EQ(*c.param(), (std::vector<std::string>{"a", "b"}));
    EXPECT_FALSE(c.isStatement());
    EXPECT_EQ(c.toString(), "[ActionCallFunc: function=onHit, param=[a,b]]");

    auto empty = parse("CallFunc()");
    EXPECT_EQ(as<ActionCallFunc>(*empty).function(), "");
    EXPECT_EQ(as<ActionCallFunc>(*empty).param(), nullptr);
    EXPECT_EQ(empty->toString(), "[ActionCallFunc: function=]");

    auto send = parse("SendMessage(OnHit, 3)");
    EXPECT_TRUE(as<ActionSendMessage>(*send).hasParam());
    EXPECT_EQ(send->toString(), "[ActionSendMessage: method=OnHit, param=3]");
    EXPECT_FALSE(as<ActionSendMessage>(*parse("SendMessage(OnHit)")).hasParam());

    EXPECT_EQ(as<ActionPlaySound>(*parse("PlaySound( sound/hit_01 )")).soundName(), "sound/hit_01");
    // Text is not checked for characters beyond ASCII; only action names are.
    EXPECT_EQ(as<ActionPlaySound>(*parse("PlaySound(\xc3\xa9t\xc3\xa9)")).soundName(),
              "\xc3\xa9t\xc3\xa9");
}

// What a number means depends on the keyword and on its place after the id. PlayEffect takes z,
// then the rotation about z; the other two, given in full, take x, y, z and then the rotation
// about z.
TEST(ActionScriptAnalysis, EffectParametersByCount) {
    struct Case {
        const char* script;
        ActionPlayEffect::EffectType type;
        engine::Vec3 position, rotation;
    };
    using E = ActionPlayEffect::EffectType;
    const Case cases[] = {
        {"PlayEffect(1001)", E::Common, {0, 0, 0}, {0, 0, 0}},
        {"PlayEffect(1001, 2)", E::Common, {0, 0, 2}, {0, 0, 0}},
        {"PlayEffect(1001, 2, 45)", E::Common, {0, 0, 2}, {0, 0, 45}},
        {"PlayEffectStatic(1001, 1, 2, 3)", E::Static, {1, 2, 3}, {0, 0, 0}},
        {"PlayEffectScreen(1001, 1, 2, 3, 90)", E::FullScreen, {1, 2, 3}, {0, 0, 90}},
        {"PlayEffect( -7 )", E::Common, {0, 0, 0}, {0, 0, 0}},
    };
    for (const Case& c : cases) {
        auto node = parse(c.script);
        const auto& e = as<ActionPlayEffect>(*node);
        EXPECT_EQ(e.effectType(), c.type) << c.script;
        EXPECT_EQ(e.position(), c.position) << c.script;
        EXPECT_EQ(e.rotation(), c.rotation) << c.script;
    }
    EXPECT_EQ(as<ActionPlayEffect>(*parse("PlayEffect(1001)")).effectId(), 1001);
    EXPECT_EQ(as<ActionPlayEffect>(*parse("PlayEffect(-7)")).effectId(), -7);
    EXPECT_EQ(parse("PlayEffectStatic(5, 1)")->toString(),
              "[ActionPlayEffect: effectId=5, effectType=Static]");
}

TEST(ActionScriptAnalysis, ShakeDefaultsItsParentLevelToZero) {
    auto shake = parse("Shake(1, 1, 0, 0.3)");
    const auto& s = as<ActionShake>(*shake);
    EXPECT_EQ(s.parentLevel(), 0);
    EXPECT_EQ(s.amplitude(), engine::Vec3(1, 1, 0));
    EXPECT_FLOAT_EQ(s.time(), 0.3f);
    EXPECT_EQ(as<ActionShake>(*parse("Shake(1,1,0,0.3,2)")).parentLevel(), 2);
}

TEST(ActionScriptAnalysis, SecondParserIsRefused) {
    // Creates the one instance first, so the constructor below is refused even when this test runs
    // alone.
    ActionScriptAnalysis::Instance();
    try {
        ActionScriptAnalysis second;
        FAIL();
    } catch (const ScriptError& e) {
        EXPECT_STREQ(e.what(), "Singleton Error");
    }
    // The failed construction must leave the first parser usable.
    EXPECT_NE(parse("Delay(1)"), nullptr);
}

TEST(ActionScriptAnalysis, EaseNamesMapOntoTheFortyOneEases) {
    EXPECT_EQ(ActionScriptAnalysis::getEase(""), Ease::Linear);
    EXPECT_EQ(ActionScriptAnalysis::getEase("linear"), Ease::Linear);
    EXPECT_EQ(ActionScriptAnalysis::getEase("easeInQuad"), Ease::QuadIn);
    EXPECT_EQ(ActionScriptAnalysis::getEase("easeOutInBack"), Ease::BackOutIn);
    // Both arrays must follow the order of the enum, because the expected value is computed from
    // the positions: one place for Linear, then four per family. easeOutInBack has k = 9 and v =
    // 3, so 1 + 36 + 3 = 40.
    const char* families[] = {"Quad", "Cubic", "Quart",   "Quint",  "Expo",
                              "Circ", "Sine",  "Elastic", "Bounce", "Back"};
    const char* variants[] = {"easeIn", "easeOut", "easeInOut", "easeOutIn"};
    for (int k = 0; k < 10; ++k) {
        for (int v = 0; v < 4; ++v) {
            EXPECT_EQ(static_cast<int>(
                          ActionScriptAnalysis::getEase(std::string(variants[v]) + families[k])),
                      1 + 4 * k + v);
        }
    }
    // Ease names are case sensitive: "linear" is known, "Linear" is not.
    EXPECT_THROW(ActionScriptAnalysis::getEase("Linear"), ScriptError);
}

}  // namespace

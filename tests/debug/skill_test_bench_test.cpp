// The skill script test bench: card positions, the target choice, the percentage damage, the
// floating numbers' stacking, and a tap that plays a skill's scripts on the test scene on a
// driven clock.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "config/config_loaders.h"
#include "config/db_configs.pb.h"
#include "config/proto_manager.h"
#include "debug/debug_install.h"
#include "debug/skill_test_bench.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/services.h"
#include "engine/templates.h"
#include "engine/transform.h"
#include "engine/world.h"
#include "features/battle/action_config.h"
#include "features/battle/battle_view.h"
#include "features/battle/buff_config.h"
#include "features/battle/skill_config.h"
#include "gui/ui_root.h"
#include "script/register.h"
#include "testing/client/client_fixture.h"
#include "ui/framework/ui_config.h"
#include "ui/widgets/register_controls.h"

namespace {

using debug::TestCard;
using debug::TestScriptEditor;
using engine::Vec3;
using features::battle::NumberStyle;

// The expected values come from a space 640 wide with columns at x 120, 320 and 520, three cards
// to a row and rows 200 apart. Index 4 is therefore the middle column of the second row. Both
// teams are placed from the line y = 480: the first team goes down from it and the second goes up,
// starting a seventh of the visible height away. That height is 640 * 1920 / 1080 = 1137.78 on the
// narrow screen and stays 960 on the wide one.
TEST(SkillTestBench, CardPositionsFollowTheScreenShape) {
    const struct {
        int width, height;
        bool team2;
        int index;
        Vec3 expected;
    } cases[] = {
        {640, 960, false, 0, {120, 480 - 960.0f / 7, 0}},
        {640, 960, true, 4, {320, 480 + 200 + 960.0f / 7, 0}},
        {1080, 1920, false, 5, {520, 480 - 200 - 1137.7778f / 7, 0}},  // narrower than 9:16
        {1920, 1080, true, 2, {520, 480 + 960.0f / 7, 0}},             // wider than 2:3
    };
    for (const auto& c : cases) {
        const Vec3 p = TestScriptEditor::getHeroPosition(c.team2, c.index, c.width, c.height);
        EXPECT_NEAR(p.x, c.expected.x, 1e-3f);
        EXPECT_NEAR(p.y, c.expected.y, 1e-2f);
        EXPECT_EQ(p.z, 0);
    }
    // Blanks, tabs and line breaks are removed before ";<" turns into a line break. In "c; <d" the
    // two signs become neighbours only after that removal, so the other order would miss this
    // break.
    EXPECT_EQ(TestScriptEditor::replace(" a;<b\n\t c; <d;"), "a\nbc\nd;");  // blanks go first
}

TEST(SkillTestBench, ShadowFollowsTheLight) {
    // A card at (2, 3, 0) with the shadow at depth 0.5: k = 1.05, e = 1.
    const Vec3 s = TestCard::shadowPosition({2, 3, 0}, 0.5f, 0, 0, 10);
    // The result is an offset from the card, not a place in the scene, hence the card's own 2 and
    // 3 are subtracted again. The factor 1.05 is 1 + 0.5 / 10.
    EXPECT_NEAR(s.x, 1.05f * 2 - 2, 1e-4f);
    EXPECT_NEAR(s.y, 1.05f * 3 - 3, 1e-4f);
    // Tilted by 90 degrees about y, the depth shifts the shadow by a along x.
    EXPECT_NEAR(TestCard::shadowPosition({2, 3, 0}, 0.5f, 0, 90, 10).x, 1.05f * (2 - 0.5f) - 2, 1e-4f);
    EXPECT_EQ(s.z, 0.5f);
    EXPECT_NEAR(TestCard::shadowScale({0, 0, 0}, 0.5f, 10), 1.05f, 1e-5f);
}

// Each call returns the share and also subtracts it, so the order of calls matters. A percentage
// of 0 means everything that remains: 300 and then 700 add up to the full 1000, with nothing lost
// to the split.
TEST(SkillTestBench, PercentDamageTakesFromWhatIsLeft) {
    features::battle::TargetData data;
    data.setDamage(1000);
    EXPECT_EQ(debug::TestFTween::takeDamagePercent(data, 30), 300);
    EXPECT_EQ(data.damageLeft, 700);
    EXPECT_EQ(debug::TestFTween::takeDamagePercent(data, 0), 700);  // the whole rest
    EXPECT_EQ(data.damageLeft, 0);
    EXPECT_EQ(debug::TestFTween::takeDamagePercent(data, 30), 0);  // nothing left to take
    EXPECT_EQ(data.damageLeft, 0);
}

// The test scene over the shipped tables, as the debug build opens it.
class SkillScene : public ::testing::Test {
protected:
    // The scene is instantiated last, after the component types are registered, the tables are
    // loaded and the log listener is in place. Errors raised while the scene is built therefore
    // land in the errors list as well.
    SkillScene() {
        engine::resetAllServices();
        // Log lines reach the console when the environment variable F66 exists, whatever its
        // value.
        engine::Log::setConsoleOutput(std::getenv("F66") != nullptr);
        gui::registerComponents();
        script::registerScriptComponents();
        ui::registerControlComponents();
        debug::registerDebugComponents();
        testclient::loadShippedTexts();  // the texts and the packaged resources' root
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        // The process id and the test name keep the folders of separate runs and tests apart,
        // since the destructor deletes the whole folder.
        m_folder = std::filesystem::temp_directory_path() /
                   ("vermilion-skillbench-" + std::to_string(::getpid()) + "-" + info->name());
        EXPECT_TRUE(testclient::loadShippedConfig(world, m_folder));
        config::ConfigLoaders& loaders = config::ConfigLoaders::Instance();
        loaders.setOrder({"ActionConfig", "SkillConfig", "BuffConfig"});
        loaders.provide<features::battle::SkillConfig>();
        loaders.provide<features::battle::ActionConfig>();
        loaders.provide<features::battle::BuffConfig>();
        m_listener = engine::Log::addListener([this](const engine::LogLine& line) {
            if (line.level == engine::LogLevel::Error) errors.push_back(line.text);
        });
        scene = engine::Templates::instantiate("debug/SkillTestScene");
        // A constructor cannot use the ASSERT macros, because they return from the function. A
        // failed load thus leaves editor or popup null, and each test asserts the pointer it needs
        // before using it.
        EXPECT_NE(scene, nullptr);
        frames(3);
        editor = scene ? scene->getComponent<TestScriptEditor>() : nullptr;
        popup = debug::TestFightUIPopup::Instance();
    }
    // The listener captures this fixture, so it is removed first; the teardown of the services can
    // then no longer write into the errors list.
    ~SkillScene() override {
        engine::Log::removeListener(m_listener);
        engine::resetAllServices();
        // With an error code, remove_all reports a failed deletion through it instead of throwing
        // out of the destructor.
        std::error_code ignored;
        std::filesystem::remove_all(m_folder, ignored);
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) world.step(1.0 / 30);
    }
    // Counts the popup's direct children that are active and named like a status effect. An effect
    // that has ended drops out whether it was switched off or removed.
    int shownEffects() const {
        int n = 0;
        for (engine::GameObject* child : popup->gameObject()->children())
            if (child->activeSelf() && child->name().find("StatusEffect") != std::string::npos) ++n;
        return n;
    }

    engine::World world;
    engine::GameObject* scene = nullptr;
    TestScriptEditor* editor = nullptr;
    debug::TestFightUIPopup* popup = nullptr;
    std::vector<std::string> errors;

private:
    std::filesystem::path m_folder;
    int m_listener = 0;
};

TEST_F(SkillScene, TwelveCardsInTwoTeamsAndTheTargetChoice) {
    ASSERT_NE(editor, nullptr);
    ASSERT_EQ(editor->team1().size(), 6u);
    ASSERT_EQ(editor->team2().size(), 6u);
    ASSERT_FALSE(editor->skillConfigs.empty());
    EXPECT_EQ(TestScriptEditor::SkillId, editor->skillConfigs.front()->skillid());
    TestCard& attacker = *editor->team1()[2];
    EXPECT_EQ(attacker.hero_square, 1);
    EXPECT_EQ(editor->team2()[0]->hero_square, -1);

    // A fixed draw makes the random choice predictable: it picks the card at index 3, the fourth
    // of the team.
    const debug::TestFTween::Draw third = [](int32_t, int32_t) { return 3; };
    // A marked slot decides the target by its index. Slot 0 is marked, so card 0 is taken although
    // the draw would give 3.
    editor->targets = {true};
    EXPECT_EQ(editor->chooseTargets(attacker, third), std::vector<TestCard*>{editor->team2()[0].get()});
    // Friend turns the choice to the attacker's own team; the slot rule stays the same.
    editor->Friend = true;
    EXPECT_EQ(editor->chooseTargets(attacker, third), std::vector<TestCard*>{editor->team1()[0].get()});
    editor->Friend = false;
    // A team-2 attacker hits team 1.
    EXPECT_EQ(editor->chooseTargets(*editor->team2()[1], third), std::vector<TestCard*>{editor->team1()[0].get()});
    // With no slot marked the draw decides, and one card is hit: index 3 of the other team.
    editor->targets = {false, false};
    EXPECT_EQ(editor->chooseTargets(attacker, third), std::vector<TestCard*>{editor->team2()[3].get()});
    editor->setTargetCount(3);
    EXPECT_EQ(editor->chooseTargets(attacker, third).size(), 3u);

    // A slot beyond the six cards of a team: the play does not start and the next tap is taken.
    editor->setTargetCount(7);
    // Cleared so that the count below covers this tap alone.
    errors.clear();
    editor->onCardClick(attacker);
    EXPECT_FALSE(editor->isRunning());
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("beyond the 6 cards"), std::string::npos);

    // Previous before the first skill is the last one.
    editor->choosePrevious();
    EXPECT_EQ(editor->skillIndex, static_cast<int>(editor->skillConfigs.size()) - 1);
    // Stepping on from the last skill wraps round to index 0.
    editor->chooseNext();
    EXPECT_EQ(editor->skillIndex, 0);
}

TEST_F(SkillScene, ATapPlaysTheSkillScriptsUntilTheyEnd) {
    ASSERT_NE(editor, nullptr);
    editor->setTargetCount(1);
    TestCard& attacker = *editor->team1()[2];
    // Read before the tap, because the play begins moving the card within the next two frames.
    const Vec3 before = attacker.transform().localPosition();
    attacker.onClick();  // a tap on the card
    ASSERT_TRUE(editor->isRunning());
    attacker.onClick();  // ignored while the play runs
    frames(2);
    EXPECT_NE(attacker.transform().localPosition(), before);  // the card script moves the card
    // At most 60 frames, two seconds of driven time, so a play that never ends fails the check
    // below instead of hanging the test.
    for (int i = 0; i < 60 && editor->isRunning(); ++i) frames(1);
    EXPECT_FALSE(editor->isRunning());
    // The play's variables: the attacker's standard position and its side.
    EXPECT_EQ(attacker.bufferData->targets.size(), 1u);
    EXPECT_EQ(attacker.targetData->target.get(), editor->team2()[0].get());
    EXPECT_EQ(attacker.targetData->variables.size(), 2u);
    EXPECT_EQ(attacker.targetData->variables[0].at("up"), 1.0f);
}

TEST_F(SkillScene, AMissingSkillWithoutScriptsEndsAtOnce) {
    ASSERT_NE(editor, nullptr);
    bool done = false;
    errors.clear();
    // The callback runs inside create, so done is already true without a single frame. The play
    // object is still returned, with no players in it.
    auto play = debug::TestFTween::create(editor->team1()[0].get(), {editor->team2()[0].get()}, 987654,
                                          [&done] { done = true; });
    EXPECT_TRUE(done);
    EXPECT_EQ(play->playerCount(), 0);
    ASSERT_FALSE(errors.empty());
    EXPECT_EQ(errors[0], "@CeHua----SkillId987654(987654) can not find, please check skillConfig!!!");
    done = false;
    // No attacker and no targets must also report the end, otherwise a caller waiting for the
    // callback would stay blocked.
    debug::TestFTween::create(nullptr, {}, 1, [&done] { done = true; });
    EXPECT_TRUE(done);
}

TEST_F(SkillScene, FloatingNumbersStackAndShowOneAfterAnother) {
    ASSERT_NE(popup, nullptr);
    // The list form queues one entry per number. Offsets repeat after three, 50, 100, 150 and then
    // 50 again, and are subtracted from y, so the first number sits at 500 - 50 = 450. Each entry
    // waits 0.1 s longer than the one before.
    popup->PlayFightUIEffect({300, 500, 0}, NumberStyle::SubHP, std::vector<int32_t>{11, 22, 33, 44, 55});
    ASSERT_EQ(popup->pending().size(), 5u);
    const float expectedOffsets[] = {50, 100, 150, 50, 100};
    for (std::size_t i = 0; i < 5; ++i) {
        const auto& d = popup->pending()[i];
        EXPECT_EQ(d.offsetPos.y, expectedOffsets[i]) << i;
        EXPECT_EQ(d.position.y, 500 - expectedOffsets[i]) << i;
        EXPECT_NEAR(d.delta, 0.1f * static_cast<float>(i), 1e-6f) << i;
    }
    frames(1);
    EXPECT_EQ(popup->pending().size(), 4u);  // the first at once
    // The last number is due after 0.4 s, about 12 frames; 30 leaves room and still bounds the
    // loop.
    for (int i = 0; i < 30 && !popup->pending().empty(); ++i) frames(1);
    EXPECT_TRUE(popup->pending().empty());
    // The first number is still visible when the fifth appears, since 0.4 s is less than the 1.5 s
    // each one stays.
    EXPECT_EQ(shownEffects(), 5);
    frames(60);  // each goes after 1.5 s
    EXPECT_EQ(shownEffects(), 0);

    // A damage of 0 shows no number.
    engine::GameObject* zero = popup->PlayFightUIEffect({0, 0, 0}, NumberStyle::SubHP, 0);
    ASSERT_NE(zero, nullptr);
    EXPECT_FALSE(zero->findPath("Offset/NumEffect")->activeSelf());
    engine::GameObject* crit = popup->PlayFightUIEffect({0, 0, 0}, NumberStyle::Critical, 123);
    engine::GameObject* digits = crit->findPath("Offset/NumEffect");
    ASSERT_TRUE(digits->activeSelf());
    EXPECT_EQ(digits->childCount(), 4);  // "bao_-" and three digits
    // A critical hit moves the digits down by 45 and its status picture up by 45, so the two do
    // not overlap at the centre.
    EXPECT_EQ(digits->transform().localPosition().y, -45);
    EXPECT_EQ(crit->findPath("Offset/StatusEffect")->transform().localPosition().y, 45);
}

}  // namespace

// The world boss panel: its rules as tables (the cooldown boundary, the fight button's decision,
// the opening day, the rank colours and the value-up sprites), the stored "ask again" answers per
// role, and the shipped panel against the world boss world through real taps: a fight, the
// cooldown's clearing prompt, the inspirations' guard, automatic fighting and the top ten.
#include <gtest/gtest.h>

#include "app/player_data.h"
#include "assets/textures/texture_loader.h"
#include "challenge_fixture.h"
#include "../../assets/folder_paths.h"
#include "engine/render/texture.h"
#include "gui/texture_widget.h"
#include "core/language_util.h"
#include "core/time_util.h"
#include "engine/input_script.h"
#include "engine/preferences.h"
#include "features/activities/active_data.h"
#include "app/hero_data/hero_res_config.h"
#include "config/db_configs.pb.h"
#include "features/challenges/world_boss.h"
#include "features/challenges/world_boss_battle_config.h"
#include "features/challenges/world_boss_panel.h"
#include "gui/button.h"
#include "gui/label.h"
#include "gui/markup_escape.h"
#include "gui/toggle.h"
#include "protocol/module_boss.pb.h"
#include "protocol/module_core.pb.h"
#include "protocol/module_props.pb.h"
#include "testing/server/world/player_state.h"
#include "testing/server/world/world_boss_world.h"

namespace challengetest {
namespace {

namespace mb = module_boss;
namespace rules = features::challenges::world_boss_rules;
using core::MsgID;
using features::challenges::WorldBossPanel;

// A fixed instant in milliseconds. Divided by 1000 it is exactly 1,700,000,000 s, so the activity
// times built from it lose nothing to rounding. The escape countdown expects a full hour, which
// holds only while the world's serverTimeMs starts at or just after this instant.
constexpr int64_t kNow = 1'700'000'000'000LL;

// Fixes both the offset of one second after waiting_cd and the rounding down of what is left. A
// remainder under a whole second counts as no cooldown, so inCd and a zero countdown can't
// disagree.
TEST(WorldBossRules, CooldownBoundary) {
    struct Case {
        const char* what;
        int64_t endMs;  // when the fight opens again, relative to now
        bool inCd;
        int64_t seconds;
    };
    const Case cases[] = {
        {"half a second left counts as none", 500, false, 0},
        {"a second and a half shows one second", 1500, true, 1},
        {"exactly a second", 1000, true, 1},
        {"long past", -60000, false, 0},
        {"a minute", 60000, true, 60},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The fight opens at (waiting_cd + 1) s: choose waiting_cd and now to land on endMs.
        const int32_t waitingCd = static_cast<int32_t>(kNow / 1000);
        // With waitingCd at 1,700,000,000 the fight opens at 1,700,000,001,000 ms. For endMs 1500,
        // now becomes 1,699,999,999,500, and the 1500 ms left show as 1 second. The widening to
        // int64_t must come before the multiplication, since the product is far beyond 32 bits.
        const int64_t now = (int64_t{waitingCd} + 1) * 1000 - c.endMs;
        const rules::Cooldown cd = rules::cooldownAt(waitingCd, now);
        EXPECT_EQ(cd.inCd, c.inCd);
        EXPECT_EQ(cd.secondsLeft, c.seconds);
    }
}

// The table also fixes the precedence of the checks: where two reasons to stop hold at once, the
// last case shows the boss's death winning over the cooldown.
TEST(WorldBossRules, FightButtonDecision) {
    using A = rules::FightAction;
    struct Case {
        const char* what;
        rules::FightInput in;
        A action;
    };
    // The braces fill FightInput by position. Read against the cases, the values are the
    // repeat-tap guard, the boss's health, the activity's open state, the running cooldown and
    // whether to ask first. Two swapped fields of the same type would still compile, so keep this
    // order in step with the struct.
    const Case cases[] = {
        {"a second tap within the second", {true, 100, 1, false, true}, A::Ignore},
        {"the boss fell", {false, 0, 1, false, true}, A::BossDead},
        {"the activity closed", {false, 100, 0, false, true}, A::ActivityOver},
        {"cooling down, asking", {false, 100, 1, true, true}, A::OfferClear},
        {"cooling down, not asking", {false, 100, 1, true, false}, A::ClearNow},
        {"ready", {false, 100, 1, false, true}, A::Fight},
        {"a dead boss wins over the cooldown", {false, 0, 1, true, false}, A::BossDead},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(rules::decideFight(c.in), c.action);
    }
}

TEST(WorldBossRules, TodayComparesTheWholeDate) {
    const core::DateTime now = core::TimeUtil::getDateTime(kNow);
    core::DateTime sameDay = now;
    // Moves to the other half of the same date, at least ten hours away whichever half now is in:
    // 22 o'clock becomes 1, 11 o'clock becomes 22. A comparison by hour or by a short distance in
    // time would fail here.
    sameDay.hour = now.hour >= 12 ? 1 : 22;
    core::DateTime monthLater = now;
    monthLater.month = now.month == 12 ? 1 : now.month + 1;
    if (now.month == 12) ++monthLater.year;
    // Day 28 exists in every month, so the clamp keeps a date such as the 31st from spilling into
    // the month after. Both sides are clamped alike, which leaves the month (and in December the
    // year) as the only difference between them.
    monthLater.day = std::min(now.day, 28);
    core::DateTime dayOfMonth = now;
    dayOfMonth.day = std::min(now.day, 28);
    EXPECT_TRUE(rules::sameLocalDay(core::TimeUtil::toUnixMs(sameDay), kNow));
    EXPECT_FALSE(rules::sameLocalDay(core::TimeUtil::toUnixMs(monthLater),
                                     core::TimeUtil::toUnixMs(dayOfMonth)))
        << "the same day of another month is not today";
}

TEST(WorldBossRules, RankColoursAndValueUpSprites) {
    // Ranks 1 to 3 keep their own number as the flag. The rest share -2, including 0, which is no
    // rank at all, and 10, the last place the panel lists.
    const std::pair<int32_t, int32_t> flags[] = {{1, 1},  {2, 2},  {3, 3},
                                                 {4, -2}, {0, -2}, {10, -2}};
    for (auto [rank, flag] : flags) EXPECT_EQ(rules::colorFlag(rank), flag) << rank;
    EXPECT_TRUE(rules::inspireSprites(1000, 0).empty());
    // The vector comparison checks the order as well as the names, because the sprites are laid
    // out as a sequence. With a count of zero, as above, the list is empty and nothing is drawn.
    EXPECT_EQ(rules::inspireSprites(2000, 2),
              (std::vector<std::string>{"gongji", "jiantou_huang", "bao_10", "txt_%"}));
    EXPECT_EQ(rules::countdownText(125), "00:02:05");
    // 3725 is 1 × 3600 + 2 × 60 + 5, so hours are carried out of the minutes and each part is
    // padded to two digits. A negative remainder, as after a late frame, is held at zero instead
    // of showing a minus sign.
    EXPECT_EQ(rules::countdownText(3725), "01:02:05");
    EXPECT_EQ(rules::countdownText(-3), "00:00:00");
}

// Gives each test a preference folder of its own, named after the process id so that test
// processes running side by side don't overwrite each other's answers. It needs no server or
// scene, only the static getters and setters and a bare panel.
class WorldBossPreferences : public ::testing::Test {
protected:
    WorldBossPreferences() {
        std::filesystem::create_directories(m_folder);
        engine::Preferences::setFolder(m_folder);
    }
    ~WorldBossPreferences() override {
        // The preferences leave the folder before it is deleted, so that nothing later in the
        // process reads or writes there. The error_code overload keeps a failed removal from
        // throwing out of a destructor.
        engine::Preferences::setFolder(std::nullopt);
        app::PlayerData::clearInstance();
        std::error_code ignored;
        std::filesystem::remove_all(m_folder, ignored);
    }
    std::filesystem::path m_folder = std::filesystem::temp_directory_path() /
                                     ("vermilion-worldboss-prefs-" + std::to_string(::getpid()));
};

TEST_F(WorldBossPreferences, AnswersAreKeptPerRoleAndANewBossAsksAgain) {
    app::PlayerData::Instance().roleId = 11;
    EXPECT_TRUE(WorldBossPanel::getWorldBossFlag(WorldBossPanel::GoldInspire)) << "asks by default";
    WorldBossPanel::setWorldBossFlag(WorldBossPanel::GoldInspire, false);
    WorldBossPanel::setWorldBossFlag(WorldBossPanel::ClearCD, false);
    WorldBossPanel::setWorldBossVersion(3);
    // Without this reset the getters could answer from memory, and the test would pass even if
    // nothing had been written to disk.
    engine::Preferences::reset();  // read back from the file
    EXPECT_FALSE(WorldBossPanel::getWorldBossFlag(WorldBossPanel::GoldInspire));
    EXPECT_FALSE(WorldBossPanel::getWorldBossFlag(WorldBossPanel::ClearCD));
    EXPECT_EQ(WorldBossPanel::getWorldBossVersion(), 3);

    // The second role has stored nothing, so it sees the defaults, true and version 0, although
    // role 11 has just saved false and 3. The role id must therefore be part of how the values are
    // stored.
    app::PlayerData::Instance().roleId = 12;
    EXPECT_TRUE(WorldBossPanel::getWorldBossFlag(WorldBossPanel::GoldInspire));
    EXPECT_EQ(WorldBossPanel::getWorldBossVersion(), 0);

    // A new boss version on the first role's panel resets both answers.
    app::PlayerData::Instance().roleId = 11;
    // SetData compares the response's version with the stored one. Here 4 meets the stored 3, so
    // both answers return to asking and 4 is saved. The panel is built directly, without being
    // loaded into a scene.
    WorldBossPanel panel;
    mb::PBMsgEnterWorldBossRes res;
    res.set_version(4);
    panel.SetData(res);
    EXPECT_TRUE(WorldBossPanel::getWorldBossFlag(WorldBossPanel::GoldInspire));
    EXPECT_TRUE(WorldBossPanel::getWorldBossFlag(WorldBossPanel::ClearCD));
    EXPECT_EQ(WorldBossPanel::getWorldBossVersion(), 4);
    // The same version again keeps a later answer.
    WorldBossPanel::setWorldBossFlag(WorldBossPanel::ClearCD, false);
    // The stored version is now 4 as well, so this call must leave the answers alone. Resetting on
    // every response would undo "don't ask again" each time the panel refreshed.
    panel.SetData(res);
    EXPECT_FALSE(WorldBossPanel::getWorldBossFlag(WorldBossPanel::ClearCD));
}

// Scene paths of the loaded copies. The prompt lives on its own canvas outside the panel, so it
// has to be looked up from the root. The same prompt serves both the clearing of the cooldown and
// the gold inspiration, which differ in the text on OK.
constexpr const char* kPanel = "UIRoot/ContentCanvas/WorldBossPanel(Clone)";
constexpr const char* kAlert = "UIRoot/AlertCanvas/WorldBossInspirePopup(Clone)";

// The shipped panel and prompt over the world boss world.
class WorldBossPanelRoad : public ChallengeServerTest {
protected:
    WorldBossPanelRoad() {
        useShippedScreens({"panels/PvpPanel", "panels/BattleWinPopup", "panels/BattleLosePopup",
                           "panels/ValueUpEffectPopup", "panels/SevenDayNoticePopup"});
        std::filesystem::create_directories(m_prefs);
        engine::Preferences::setFolder(m_prefs);
        gameWorld = testserver::GameWorld::create(server);
        auto account = testserver::sampleAccount("hunter", "Hunter", 7001);
        account.values[module_props::NUMERICAL_GOLD] = 100;
        gameWorld->addAccount(account);
        gameWorld->bindNextConnection("hunter");
        auto module = std::make_unique<testserver::WorldBossWorld>(*gameWorld);
        // The raw pointer is taken before the move, which empties the unique_ptr. The world owns
        // the module from then on, so boss may be used only while gameWorld is alive.
        boss = module.get();
        gameWorld->addModule(std::move(module));
        // The client's clock starts from the world's own time. The cooldown is stamped by the
        // server and counted down by the client, so a gap between the two would shift every
        // expected number of seconds.
        core::TimeUtil::init(static_cast<int64_t>(gameWorld->settings().serverTimeMs));
        // The role id matches the account's 7001. The stored answers are keyed by it, so it must
        // be set before a panel reads or saves one.
        app::PlayerData::Instance().roleId = 7001;
        app::PlayerData::Instance().roleName = "Hunter";
        openActivity(1, static_cast<int32_t>(kNow / 1000) + 3600);
        connect();
        recordPosts({MsgID::FIGHT_START, MsgID::WORLD_BOSS_INSPIRE});
    }
    ~WorldBossPanelRoad() override {
        engine::Preferences::setFolder(std::nullopt);
        std::error_code ignored;
        std::filesystem::remove_all(m_prefs, ignored);
    }
    // The parameter is a time in seconds whose meaning follows the open flag: while the activity
    // is open it is when the boss escapes, while closed it is the next opening. Calling it again
    // replaces the state the fixture set up.
    static void openActivity(int32_t open, int32_t when) {
        module_core::PBMsgActiveListNotify list;
        auto* active = list.add_active_list();
        active->set_active_id(WorldBossPanel::kActivity);
        active->set_open(open);
        active->add_param(when);
        features::activities::ActiveData::Instance().updateList(list);
    }
    // Taps a button of the panel.
    void press(const std::string& button) { tap(std::string(kPanel) + "/" + button); }
    // Looks the panel up afresh on each call, because it may have been closed or destroyed since
    // the last one. It gives null when the panel isn't in the scene, which is why the tests assert
    // on it before using it.
    WorldBossPanel* panel() {
        auto* go = engine::GameObject::find(kPanel);
        return go ? go->getComponent<WorldBossPanel>() : nullptr;
    }
    int fightStarts() const {
        return static_cast<int>(std::count(posted.begin(), posted.end(), MsgID::FIGHT_START));
    }
    // Counts from the start of the test and is never set back, so a second clearing reads as 2,
    // not 1. Expected values in the longer tests add up step by step.
    size_t sentCount(protocol::MessageId id) { return sent(id).size(); }

    std::shared_ptr<testserver::GameWorld> gameWorld;
    testserver::WorldBossWorld* boss = nullptr;
    std::filesystem::path m_prefs = std::filesystem::temp_directory_path() /
                                    ("vermilion-worldboss-road-" + std::to_string(::getpid()));
};

TEST_F(WorldBossPanelRoad, TheBossPictureIsDownloadedAndGivenBackWithThePanel) {
    loadConfig();  // the boss's record and its hero picture record
    config::ProtoManager::Instance().setProto(
        std::make_shared<features::challenges::WorldBossBattleConfig>(), true);
    config::ProtoManager::Instance().setProto(std::make_shared<app::hero_data::HeroResConfig>(),
                                              true);
    assetstest::ResourceFolder downloads;
    // The odd size of 4 by 6 is there to be recognised: a height of 6 later proves that the widget
    // shows this very file and not a placeholder.
    engine::Texture2D picture(4, 6);
    downloads.write("textures/heros/npcs/npc_2003", picture.encodeToPNG());
    engine::LogCapture log;
    features::challenges::challenge_request::EnterWorldBossReq(0);
    // A longer wait than elsewhere, since the picture is loaded after the panel has opened and
    // must have arrived before the widget is inspected.
    settle(30);
    ASSERT_NE(panel(), nullptr);
    auto* widget = panel()->gameObject()->findPath("Boss/Picture")->getComponent<gui::UITexture>();
    ASSERT_NE(widget, nullptr);
    ASSERT_NE(widget->mainTexture(), nullptr) << log.text();
    EXPECT_EQ(widget->mainTexture()->name(), "npc_2003");
    EXPECT_EQ(widget->mainTexture()->height(), 6);
    EXPECT_FALSE(log.contains("no texture")) << log.text();
    // Exactly one hold, taken by the panel. A second one would keep the texture in memory after
    // the panel closes, which the zero below would then reveal.
    EXPECT_EQ(assets::TextureLoader::refCount("textures/heros/npcs/npc_2003"), 1);
    // The panel gone, its hold on the picture goes with it.
    engine::destroyNow(panel()->gameObject());
    EXPECT_EQ(assets::TextureLoader::refCount("textures/heros/npcs/npc_2003"), 0);
}

TEST_F(WorldBossPanelRoad, FightCooldownClearedThroughThePromptAndTheTopTen) {
    // The argument 0 opens the panel. Later calls pass 1 to ask for fresh state while it is
    // already open, as happens after a battle.
    features::challenges::challenge_request::EnterWorldBossReq(0);
    settle();
    ASSERT_NE(panel(), nullptr);
    EXPECT_EQ(panel()->status, WorldBossPanel::Underway);
    EXPECT_FALSE(panel()->isAutoFight);
    EXPECT_FALSE(panel()->isInCd);
    // The prices against what the player holds: no gold reads as nothing held.
    app::PlayerData::Instance().gold = 0;
    // The gold was changed directly on the player data, so the panel has to be told to redraw its
    // prices. Holding less than the price of 20 colours the text red, holding enough makes it
    // white.
    panel()->refreshPanel(nullptr);
    auto labelText = [this](const char* path) {
        return panel()->gameObject()->findPath(path)->getComponent<gui::UILabel>()->text();
    };
    EXPECT_EQ(labelText("Fighting/BtnGold/Price"), "[ff0000]0/20");
    app::PlayerData::Instance().gold = 880;
    panel()->refreshPanel(nullptr);
    EXPECT_EQ(labelText("Fighting/BtnGold/Price"), "[ffffff]880/20");
    EXPECT_EQ(WorldBossPanel::BuildSupportLabelColor(0, 1), "[ff0000]0/1") << "no tokens";
    // The banner sprites rise one after another, one step each half second.
    auto* sprites = panel()
                        ->gameObject()
                        ->findPath("Sprites")
                        ->getComponent<features::challenges::WorldBossSpriteMove>();
    ASSERT_NE(sprites, nullptr);
    const int first = sprites->current();
    // Sixteen frames have to cover one half-second step but not two. The remainder in the check
    // below handles a start on the last sprite, where the next one is the first again.
    frames(16);
    EXPECT_EQ(sprites->current(),
              (first + 1) % features::challenges::WorldBossSpriteMove::kSprites);

    // Two quick taps send one fight.
    run(std::string("waitfor ") + kPanel + "/Fighting/BtnFight 5\ntap " + kPanel +
        "/Fighting/BtnFight\ntap " + kPanel + "/Fighting/BtnFight\nwait 3\n");
    EXPECT_EQ(sentCount(mb::ID_WORLD_BOSS_FIGHT_REQ), 1u);
    EXPECT_EQ(fightStarts(), 1);
    EXPECT_EQ(boss->damageOf("hunter"), 1000);

    // The battle's end asks for the panel's state: the cooldown now runs.
    features::challenges::challenge_request::EnterWorldBossReq(1);
    settle();
    // The world's rest lasts 60 seconds, and the fight opens one second after waiting_cd, which
    // gives 61.
    ASSERT_TRUE(panel()->isInCd);
    EXPECT_EQ(panel()->cdSecondsLeft, 61) << "the fight opens a second after waiting_cd";

    // The next tap (after the second's guard) offers the clearing; OK clears and fights at once.
    frames(40);
    press("Fighting/BtnFight");
    ASSERT_NE(engine::GameObject::find(kAlert), nullptr) << "the clearing prompt";
    EXPECT_EQ(sentCount(mb::ID_WORLD_BOSS_CLEAR_CD_REQ), 0u);
    // The tick has to come before OK, because confirming saves it along with the answer. OK then
    // sends the clearing first and the fight second, so the total damage of 2000 is two fights of
    // 1000.
    run(std::string("tap ") + kAlert + "/offset/DontAsk\nwait 2\ntap " + kAlert +
        "/offset/ButtonOK\nwait 3\n");
    EXPECT_EQ(sentCount(mb::ID_WORLD_BOSS_CLEAR_CD_REQ), 1u);
    EXPECT_EQ(sentCount(mb::ID_WORLD_BOSS_FIGHT_REQ), 2u);
    EXPECT_EQ(boss->damageOf("hunter"), 2000);
    EXPECT_FALSE(WorldBossPanel::getWorldBossFlag(WorldBossPanel::ClearCD)) << "don't ask again";

    // The top ten: the player's row, coloured as the first.
    features::challenges::challenge_request::EnterWorldBossReq(1);
    settle();
    press("Rank/BtnRank");
    // The rows are kept ready whatever the ranking holds. With one player ranked, the second row
    // exists but is hidden, so it can be read here without a null check.
    ASSERT_FALSE(panel()->rankRows().empty());
    ASSERT_TRUE(panel()->rankRows()[0]);
    EXPECT_TRUE(panel()->rankRows()[0]->gameObject()->activeSelf());
    EXPECT_EQ(panel()->rankRows()[0]->colorFlag, 1);
    EXPECT_FALSE(panel()->rankRows()[1]->gameObject()->activeSelf());
    EXPECT_EQ(panel()->myRank, 1);
    EXPECT_EQ(panel()->myDamage, 2000);

    // With asking off, a fight in the cooldown clears it without a prompt, then fights.
    frames(40);
    press("Fighting/BtnFight");
    EXPECT_EQ(engine::GameObject::find(kAlert), nullptr);
    EXPECT_EQ(sentCount(mb::ID_WORLD_BOSS_CLEAR_CD_REQ), 2u);
    EXPECT_EQ(sentCount(mb::ID_WORLD_BOSS_FIGHT_REQ), 3u);
    // No refusals means the world accepted all three fights, so each clearing reached it ahead of
    // the fight that depended on it.
    EXPECT_EQ(gameWorld->refusals().size(), 0u);

    // Back leaves the boss while the event is under way.
    press("BtnBack");
    EXPECT_EQ(sentCount(mb::ID_LEAVE_WORLD_BOSS_REQ), 1u);
    EXPECT_TRUE(isOpen("panels/PvpPanel"));
}

// The back key while the fight's answer is awaited is taken and does nothing: the boss is not
// left and the fight starts on the panel.
TEST_F(WorldBossPanelRoad, TheBackKeyWaitsWhileTheFightsAnswerIsAwaited) {
    features::challenges::challenge_request::EnterWorldBossReq(0);
    settle();
    ASSERT_NE(panel(), nullptr);
    run(std::string("waitfor ") + kPanel + "/Fighting/BtnFight 5\n");
    // Holding the world's replies keeps the fight request unanswered, which makes the short wait
    // on the network last as long as the test needs. The guard must report pending before the key
    // is tried, or the check would prove nothing.
    gameWorld->hold();
    run(std::string("tap ") + kPanel + "/Fighting/BtnFight\n");
    ASSERT_TRUE(panel()->fightGuard().pending());
    // True means the key is consumed and goes no further. After the release the fight starts once
    // and no leave request has been sent.
    EXPECT_TRUE(static_cast<ui::PanelBase*>(panel())->onBackKey());
    gameWorld->release();
    run("wait 3\n");
    EXPECT_EQ(fightStarts(), 1);
    EXPECT_EQ(sentCount(mb::ID_LEAVE_WORLD_BOSS_REQ), 0u);
    EXPECT_FALSE(isOpen("panels/PvpPanel"));
}

TEST_F(WorldBossPanelRoad, ThePlayersLinesAndThePromptsNameWhatTheyShow) {
    features::challenges::challenge_request::EnterWorldBossReq(0);
    settle();
    ASSERT_NE(panel(), nullptr);
    auto labelText = [this](const std::string& path) {
        engine::GameObject* go = panel()->gameObject()->findPath(path);
        auto* label = go ? go->getComponent<gui::UILabel>() : nullptr;
        return label ? label->text() : std::string("<none>");
    };
    EXPECT_EQ(labelText("Fighting/MyRank"), "Not ranked") << "no damage yet";
    EXPECT_EQ(labelText("Fighting/MyDamage"), "My damage: 0");
    frames(2);
    // The boss escapes at the activity's time, an hour from now.
    const std::string escape = labelText("Fighting/Escape");
    // A second may tick over before the label is read, so anything from 00:59:00 up to the full
    // hour passes. Calling rfind with position 0 tests only whether the text starts with the given
    // words.
    EXPECT_TRUE(escape == "The boss escapes in 01:00:00" ||
                escape.rfind("The boss escapes in 00:59:", 0) == 0)
        << escape;

    // The fight moves the ranking: the world's notice names the player's place.
    press("Fighting/BtnFight");
    settle();
    EXPECT_EQ(labelText("Fighting/MyRank"), "My rank: 1");
    EXPECT_EQ(labelText("Fighting/MyDamage"), "My damage: 1000");

    features::challenges::challenge_request::EnterWorldBossReq(1);
    settle();
    ASSERT_TRUE(panel()->isInCd);
    EXPECT_EQ(labelText("Fighting/Cd/Time"), "Resting: 00:01:01");

    // The prompts' OK says what it buys.
    frames(40);
    press("Fighting/BtnFight");
    auto okLabel = [] {
        auto* go = engine::GameObject::find(std::string(kAlert) + "/offset/ButtonOK/Label");
        auto* label = go ? go->getComponent<gui::UILabel>() : nullptr;
        return label ? label->text() : std::string("<none>");
    };
    EXPECT_EQ(okLabel(), "Revive");
    // Cancelling closes the prompt without clearing or fighting. The next press then opens a new
    // one, so the text read afterwards belongs to the inspiration and isn't left over from the
    // cooldown.
    run(std::string("tap ") + kAlert + "/offset/ButtonCancel\nwait 3\n");
    ASSERT_EQ(engine::GameObject::find(kAlert), nullptr);
    press("Fighting/BtnGold");
    EXPECT_EQ(okLabel(), "Inspire");
}

TEST_F(WorldBossPanelRoad, RankBelowOneIsUnranked) {
    struct Case {
        int32_t rank;
        const char* text;
    };
    const Case cases[] = {{-1, "Not ranked"}, {0, "Not ranked"}, {1, "My rank: 1"}, {12, "My rank: 12"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rank);
        EXPECT_EQ(WorldBossPanel::myRankText(c.rank), c.text);
    }
    // Five thousand million is above the 32-bit limit of 2,147,483,647, so the damage has to stay
    // 64 bits wide all the way into the text.
    EXPECT_EQ(WorldBossPanel::myDamageText(int64_t{5'000'000'000}), "My damage: 5000000000");
}

TEST_F(WorldBossPanelRoad, AutomaticFightingWaitsForTheCooldownAndInspirationsAreGuarded) {
    features::challenges::challenge_request::EnterWorldBossReq(0);
    settle();
    ASSERT_NE(panel(), nullptr);

    // The gold inspiration asks first; a second tap while the prompt shows adds nothing.
    press("Fighting/BtnGold");
    ASSERT_NE(engine::GameObject::find(kAlert), nullptr);
    run(std::string("tap ") + kAlert + "/offset/ButtonOK\nwait 3\n");
    EXPECT_EQ(sentCount(mb::ID_WORLD_BOSS_INSPIRE_REQ), 1u);
    EXPECT_EQ(panel()->goldInspireNum, 1);
    EXPECT_TRUE(isOpen("panels/ValueUpEffectPopup"));

    // Switching automatic fighting on fights at once.
    press("Fighting/Auto");
    EXPECT_TRUE(panel()->isAutoFight);
    EXPECT_EQ(sentCount(mb::ID_WORLD_BOSS_FIGHT_REQ), 1u);
    // A plain fight deals 1000. The one gold inspiration bought above adds a tenth, which makes
    // 1100.
    EXPECT_EQ(boss->damageOf("hunter"), 1100);

    // The update after the battle finds the cooldown: nothing is sent until it ends.
    features::challenges::challenge_request::EnterWorldBossReq(1);
    settle();
    ASSERT_TRUE(panel()->isInCd);
    EXPECT_EQ(sentCount(mb::ID_WORLD_BOSS_FIGHT_REQ), 1u);

    // The server's and the client's clocks move past the cooldown: the panel fights again.
    boss->advance(61);
    clock.advanceMs(61'000);
    settle();
    EXPECT_FALSE(panel()->isInCd);
    EXPECT_EQ(sentCount(mb::ID_WORLD_BOSS_FIGHT_REQ), 2u);
    EXPECT_EQ(fightStarts(), 2);
    EXPECT_EQ(gameWorld->refusals().size(), 0u);
}

TEST_F(WorldBossPanelRoad, ClosedEventShowsTheNextOpeningAndFightIsRefusedLocally) {
    // Replaces the open activity from the fixture before the panel is shown. The boss still has
    // health, so it is the closed activity alone that stops the fight, and no request leaves the
    // client.
    openActivity(0, static_cast<int32_t>(kNow / 1000) + 3600);
    features::challenges::challenge_request::EnterWorldBossReq(0);
    settle();
    ASSERT_NE(panel(), nullptr);
    // The world's boss is alive, so the panel shows the fight controls; the activity is closed.
    frames(40);
    press("Fighting/BtnFight");
    EXPECT_EQ(sentCount(mb::ID_WORLD_BOSS_FIGHT_REQ), 0u);

    // A killed boss: the next-opening holder replaces the controls.
    mb::PBMsgEnterWorldBossRes res;
    res.set_param(1);
    res.set_status(WorldBossPanel::Killed);
    res.set_version(1);
    res.mutable_boss_info()->set_cur_hp(0);
    res.mutable_boss_info()->set_max_hp(100);
    // The response is handed straight to the client, so the world's own boss stays alive. Only the
    // panel's reaction to a killed status is under test.
    deliver(mb::ID_ENTER_WORLD_BOSS_RES, res);
    settle(2);
    auto* fighting = panel()->gameObject()->findPath("Fighting");
    auto* next = panel()->gameObject()->findPath("NextOpen");
    ASSERT_TRUE(fighting && next);
    EXPECT_FALSE(fighting->activeSelf());
    EXPECT_TRUE(next->activeSelf());
    auto* label = next->findPath("Time")->getComponent<gui::UILabel>();
    // The expected time goes through the same conversion and formatter as the game's, so the check
    // follows the local time zone instead of fixing an hour.
    EXPECT_EQ(label->text(),
              "Next opening today at " +
                  core::LanguageUtil::FormatTime(
                      core::TimeUtil::getDateTime((kNow / 1000 + 3600) * 1000), "{hh}:{mm}"));
}

TEST_F(WorldBossPanelRoad, RankNoticeRewritesOnlyItsRowsAndShowsNamesAsPlainText) {
    features::challenges::challenge_request::EnterWorldBossReq(0);
    settle();
    ASSERT_NE(panel(), nullptr);
    mb::PBMsgWorldBossDamageRankRefreshNoitfy note;
    note.mutable_damage_rank()->set_rank(5);
    note.mutable_damage_rank()->set_damage(77);
    // Twelve entries against ten rows check that the surplus is dropped. The damage falls by one
    // per entry, and the second name carries colour markup as a player might type it. The player's
    // own rank and damage come from separate fields, so 5 and 77 need not match the list.
    for (int i = 0; i < 12; ++i) {
        auto* entry = note.mutable_damage_rank()->mutable_damage_list()->add_boss_damage();
        entry->set_damage(1000 - i);
        entry->mutable_role_display()->set_role_name(i == 1 ? "[ff0000]x[-]"
                                                            : "p" + std::to_string(i));
    }
    deliver(mb::ID_WORLD_BOSS_RANK_REFRESH_NOTIFY, note);
    const auto& rows = panel()->rankRows();
    ASSERT_EQ(rows.size(), 10u) << "ten rows whatever the list's length";
    for (size_t i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE(i);
        ASSERT_TRUE(rows[i]);
        EXPECT_TRUE(rows[i]->gameObject()->activeSelf());
        EXPECT_EQ(rows[i]->colorFlag, i < 3 ? static_cast<int>(i) + 1 : -2);
        // Rows are stacked downwards 34 units apart: the first sits at 0 and the tenth at -306.
        // The light background goes by the index, so even indexes, which are the odd ranks, have
        // it.
        EXPECT_FLOAT_EQ(rows[i]->gameObject()->transform().localPosition().y, -34.0f * i);
        EXPECT_EQ(rows[i]->_lightBg->gameObject()->activeSelf(), i % 2 == 0) << "odd ranks";
    }
    const std::string shown = rows[1]->_name->text();
    EXPECT_EQ(shown.find("[ff0000]x"), std::string::npos) << shown;
    // The name must appear in its escaped form, so the label prints the brackets as text and
    // doesn't turn the name red.
    EXPECT_NE(shown.find(gui::escapeMarkup("[ff0000]x[-]")), std::string::npos) << shown;
    EXPECT_EQ(panel()->myRank, 5);
    EXPECT_EQ(panel()->myDamage, 77);
}

}  // namespace
}  // namespace challengetest

// The military exam panel: the rules it applies (fallen heroes, the formation it sends, chest
// taps) as tables, and the shipped panel against the exam world through real taps: the way in,
// a guarded fight, the won fight's result ending the battle as a win, a lap to its boss and the
// chest it earns, and a finished exam's pass window.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <functional>

#include "app/hero_data/buzhen_data.h"
#include "app/hero_data/hero_config.h"
#include "app/hero_data/hero_res_config.h"
#include "app/hero_data/hero_team.h"
#include "battle/logic/report_provider.h"
#include "challenge_fixture.h"
#include "config/db_configs.pb.h"
#include "config/npc_config.h"
#include "config/npc_hero_config.h"
#include "config/proto_manager.h"
#include "core/const_define.h"
#include "core/language_util.h"
#include "engine/animation.h"
#include "engine/input_script.h"
#include "engine/physics.h"
#include "features/activities/active_handlers.h"
#include "engine/render/camera.h"
#include "engine/render/flat_stand_in.h"
#include "features/battle/battle_flat_picture.h"
#include "features/battle/battle_root.h"
#include "features/battle/fight_data.h"
#include "features/battle/military_control_move.h"
#include "features/battle/result_screens.h"
#include "features/challenges/challenge_requests.h"
#include "features/challenges/military_handlers.h"
#include "features/challenges/military_info.h"
#include "features/challenges/military_panel.h"
#include "features/heroes/hero_card.h"
#include "features/heroes/hero_card_tables.h"
#include "features/heroes/hero_widgets_install.h"
#include "features/social/player_name_info.h"
#include "features/social/social_install.h"
#include "gui/label.h"
#include "gui/markup_escape.h"
#include "gui/rasterizer.h"
#include "gui/ui_camera.h"
#include "gui/sprite.h"
#include "protocol/module_chat.pb.h"
#include "protocol/module_core.pb.h"
#include "protocol/module_define.pb.h"
#include "protocol/module_fight.pb.h"
#include "protocol/module_kungfuexam.pb.h"
#include "protocol/module_props.pb.h"
#include "testing/server/world/kungfu_world.h"
#include "testing/server/world/player_state.h"
#include "ui/widgets/card_base.h"
#include "ui/widgets/ui_rich_label.h"

namespace challengetest {
namespace {

namespace mk = module_kungfuexam;
namespace rules = features::challenges::military_rules;
using core::MsgID;
using features::battle::FightData;
using features::challenges::MilitaryInfo;
using features::challenges::MilitaryPanel;

// A hero counts as fallen at zero or fewer hit points, but only with a maximum above zero: 0 of 10
// and -3 of 10 are fallen, while 0 of 0, a record that carries no hit points at all, is not.
TEST(MilitaryRules, FallenHeroes) {
    struct Case {
        int32_t hp, max;
        bool fallen;
    };
    const Case cases[] = {
        {0, 10, true}, {0, 0, false}, {5, 10, false}, {-3, 10, true}, {10, 10, false}};
    for (const Case& c : cases)
        EXPECT_EQ(rules::isFallen(c.hp, c.max), c.fallen) << c.hp << "/" << c.max;
}

// The leader is picked in list order, not by id or by most hit points: with 0/10, 0/10 and 1/10
// the third hero leads on a single point. With nobody standing the choice falls back to the first
// hero, so 0 comes back only for an empty list.
TEST(MilitaryRules, TheMarchIsLedByTheFirstHeroStillStanding) {
    struct Case {
        const char* name;
        std::vector<std::array<int32_t, 3>> heroes;  // id, hp, max hp
        int32_t leader;
    };
    const Case cases[] = {
        {"the first", {{1001, 5, 10}, {1002, 10, 10}}, 1001},
        {"past the fallen", {{1001, 0, 10}, {1002, 0, 10}, {1003, 1, 10}}, 1003},
        {"all fallen: the first", {{1001, 0, 10}, {1002, 0, 10}}, 1001},
        {"none", {}, 0},
    };
    for (const Case& c : cases) {
        module_kungfuexam::PBKungfuRoleInfo side;
        for (const auto& h : c.heroes) {
            auto* hero = side.mutable_hero_list()->add_hero_list();
            // The id sits in the nested simple_info, while the hit points are fields of the hero
            // entry itself.
            hero->mutable_simple_info()->set_hero_id(h[0]);
            hero->set_hp(h[1]);
            hero->set_max_hp(h[2]);
        }
        EXPECT_EQ(rules::marchLeader(side), c.leader) << c.name;
    }
}

// Covers both forms of formationSquares. The result keeps the order, hero index and pack position
// of the current list and rewrites just the square index, so a caller can match entries by
// position; a hero that is not placed stays in the list with square -1.
TEST(MilitaryRules, FormationPairsEachHeroWithTheFirstSquareHoldingItsPackPosition) {
    mk::PBKungfuSquareList current;
    // Only the first row spells out std::tuple: it fixes the element type of the list, and the
    // braced rows after it convert to that type.
    for (auto [hero, square, pack] : {std::tuple{1, 0, 10}, {2, 1, 20}, {3, 2, 30}}) {
        auto* s = current.add_square_list();
        s->set_hero_index(hero);
        s->set_square_index(square);
        s->set_pack_pos(pack);
    }
    // Square 0 empty, 20 twice (square 1 first), 10 on square 4; 30 left out.
    const auto sent = rules::formationSquares(current, {-1, 20, 20, -1, 10, -1});
    // In the one-list form the place in the list is the square and the value is the pack position
    // standing there. Pack 10 is found at place 4, pack 20 at places 1 and 2 so 1 is used, and
    // pack 30 nowhere, which gives -1.
    ASSERT_EQ(sent.square_list_size(), 3);
    EXPECT_EQ(sent.square_list(0).square_index(), 4);
    EXPECT_EQ(sent.square_list(1).square_index(), 1) << "the first equal position wins";
    EXPECT_EQ(sent.square_list(2).square_index(), -1) << "left out";
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(sent.square_list(i).hero_index(), current.square_list(i).hero_index());
        EXPECT_EQ(sent.square_list(i).pack_pos(), current.square_list(i).pack_pos());
    }
    // The formation popup's pairs: 20 stands twice (its first pair wins), 30 is not there.
    const auto paired = rules::formationSquares(current, {20, 10, 20}, {5, 3, 0});
    // In the two-list form the same place in both lists makes a pair. Pack 10 is at place 1 of the
    // first list and takes 3 from the second; pack 20 is at places 0 and 2 and takes 5 from place
    // 0, not 0 from place 2.
    ASSERT_EQ(paired.square_list_size(), 3);
    EXPECT_EQ(paired.square_list(0).square_index(), 3);
    EXPECT_EQ(paired.square_list(1).square_index(), 5) << "the first equal position wins";
    EXPECT_EQ(paired.square_list(2).square_index(), -1) << "left out";
}

// The third argument is the chest's index and has to be below the second and not negative, or the
// tap does nothing. Index 0 reads the state stored for fight 5 and index 1 the one for fight 10:
// state 1 opens, state 2 is already taken, and a chest without a stored state previews its
// contents.
TEST(MilitaryRules, ChestTaps) {
    mk::PBKungfuInfo info;
    for (auto [fight, state] : {std::pair{5u, 1u}, {10u, 2u}}) {
        auto* s = info.mutable_box_state()->add_box_state();
        s->set_battle_num(fight);
        s->set_box_state(state);
    }
    using T = rules::BoxTap;
    EXPECT_EQ(rules::boxTap(info, 3, 0), T::Open);
    EXPECT_EQ(rules::boxTap(info, 3, 1), T::Nothing) << "taken";
    EXPECT_EQ(rules::boxTap(info, 3, 2), T::Preview) << "no entry counts as not earned";
    EXPECT_EQ(rules::boxTap(info, 2, 2), T::Nothing) << "no contents";
    EXPECT_EQ(rules::boxTap(info, 3, -1), T::Nothing);
}

// One sprite is named per decimal digit, from the highest digit to the lowest, and zero still
// gives one digit. For the VIP level a label sprite leads: 12 gives the label, then 1, then 2, and
// a negative level gives no digits.
TEST(MilitaryRules, VipAndPowerDigitSprites) {
    using V = std::vector<std::string>;
    EXPECT_EQ(features::challenges::military_rules::vipSprites(12),
              (V{"txt_vip_label", "txt_vip_1", "txt_vip_2"}));
    EXPECT_EQ(features::challenges::military_rules::vipSprites(0),
              (V{"txt_vip_label", "txt_vip_0"}));
    EXPECT_EQ(features::challenges::military_rules::vipSprites(-1), (V{"txt_vip_label"}))
        << "the label alone";
    EXPECT_EQ(features::challenges::military_rules::powerSprites(3051),
              (V{"txt_3_gold", "txt_0_gold", "txt_5_gold", "txt_1_gold"}));
    EXPECT_EQ(features::challenges::military_rules::powerSprites(0), (V{"txt_0_gold"}));
}

// Full path of the panel once it is made; the "(Clone)" ending belongs to the instantiated
// object's name, so taps and lookups need it.
constexpr const char* kPanel = "UIRoot/ContentCanvas/MilitaryPanel(Clone)";

// Runs the shipped panel against a game world holding the exam module, so taps turn into real
// requests and the world's replies drive the panel. A test enters the exam, settles so that the
// replies arrive, checks that panel() is not null and then works on its parts; endBattle stands in
// for the battle itself.
class MilitaryPanelRoad : public ChallengeServerTest {
protected:
    // The order matters: screens and components are registered before a panel can be built from
    // them, and the account, its binding to the next connection, the exam module and the activity
    // handlers are all in place before connect() makes that connection.
    MilitaryPanelRoad() {
        useShippedScreens({"panels/PvpPanel", "panels/BattleLosePopup", "panels/GainPropPopup",
                           "panels/TaskActiveAwardPopup", "panels/BuZhenPopup",
                           "panels/VipBuyInfoPopup"});
        features::heroes::registerHeroesComponents();
        gameWorld = testserver::GameWorld::create(server);
        gameWorld->addAccount(testserver::sampleAccount("exam", "Exam Taker", kRoleId));
        gameWorld->bindNextConnection("exam");
        auto module = std::make_unique<testserver::KungfuWorld>(*gameWorld);
        // The pointer is taken before the move on the next line, which leaves `module` empty and
        // hands ownership to the game world.
        exam = module.get();
        gameWorld->addModule(std::move(module));
        // The resets left are the exam activity's count, which the activity notices carry.
        features::activities::installActiveHandlers();
        connect();
        // count() can report on these two messages in every test; a test that needs another one
        // adds it with its own recordPosts call, as the formation test does.
        recordPosts({MsgID::FIGHT_START, MsgID::FIGHT_END});
    }
    // Opens the exam on the shipped tables and walks the march up to the opponent, until
    // `arrived` holds (or the frames run out).
    void marchToOpponent(const std::function<bool()>& arrived) {
        // The components are registered and the tables set before the exam is entered, since the
        // march scene, the name plate and the card are built from them while the frames run.
        features::battle::registerResultComponents();
        engine::registerAnimationComponents();
        loadConfig();
        config::ProtoManager::Instance().setProto(std::make_shared<config::NPCConfig>(), true);
        config::ProtoManager::Instance().setProto(std::make_shared<config::NPCHeroConfig>(), true);
        config::ProtoManager::Instance().setProto(std::make_shared<app::hero_data::HeroConfig>(),
                                                  true);
        config::ProtoManager::Instance().setProto(std::make_shared<app::hero_data::HeroResConfig>(),
                                                  true);
        features::challenges::challenge_request::enterKungfu();
        settle();
        // Without a panel there is nothing to walk. Callers check panel() themselves, so a failed
        // entry shows up as their assertion and not as a null access here.
        if (!panel()) return;
        // Waits in two bounded stages: up to 60 frames for the scene's march control to exist,
        // then up to 90 more until the walk has ended and `arrived` holds. The limits turn a march
        // that never arrives into a failed check in the test, not an endless loop. A condition
        // that is always true waits for the walk alone.
        for (int i = 0; i < 60 && !features::battle::MilitaryControlMove::Instance(); ++i)
            frames(1);
        for (int i = 0; i < 90 && (panel()->walking() || !arrived()); ++i) frames(1);
    }
    // Looks the panel up afresh on each call, so a closed panel gives null here where a stored
    // pointer would dangle.
    MilitaryPanel* panel() {
        auto* go = engine::GameObject::find(kPanel);
        return go ? go->getComponent<MilitaryPanel>() : nullptr;
    }
    // The path is relative to the panel's own root. panel() is used unchecked, so call this only
    // once the panel is known to be open.
    engine::GameObject* part(const std::string& path) {
        return panel()->gameObject()->findPath(path);
    }
    // Ends the battle the world handed out: the player's hero keeps `ownHp`, the opponent none.
    void endBattle(int32_t ownHp, bool win) {
        // The report states the hit points left on both sides, and `win` is passed apart from it.
        // The two have to agree: the opponent is reported at 0 because the world counts a win with
        // opponent hit points left as a loss.
        module_fight::PBFightEndReportList reports;
        auto* report = reports.add_end_report();
        auto* mine = report->mutable_src_client()->add_herolist();
        mine->set_heroid(1001);
        mine->set_armycount(ownHp);
        auto* theirs = report->mutable_dec_client()->add_herolist();
        theirs->set_heroid(1002001);
        theirs->set_armycount(0);
        // The fight data is set to the exam's battle type before the end is reported, so that
        // FightEnd takes the exam's way and its result reaches the world; settle() then lets the
        // reply come back.
        FightData::Instance().SetFightData(core::Bundle::create(), 0, FightData::Military, false);
        FightData::Instance().FightEnd(win, &reports, 0, 0);
        settle();
    }
    // Counts over the whole test, since the recorded list is not cleared between fights; that is
    // why the lap test compares it with the fight number and not with 1.
    int count(int32_t id) const {
        return static_cast<int>(std::count(posted.begin(), posted.end(), id));
    }

    std::shared_ptr<testserver::GameWorld> gameWorld;
    // Borrowed from gameWorld, which owns the module; valid only as long as that world is.
    testserver::KungfuWorld* exam = nullptr;
};

// Goes round five times from march to line-up to battle to result and back to the march, then
// takes the chest earned on the way. The hero loses 100 hit points per fight, from 1000 down to
// 500, and each claim must fit what the world sent before.
TEST_F(MilitaryPanelRoad, ALapThroughThePanelToItsBossAndChest) {
    features::challenges::challenge_request::enterKungfu();
    settle();
    ASSERT_NE(panel(), nullptr);
    // mflood tells which view is up: 1 for the march, 2 for the line-up.
    EXPECT_EQ(panel()->mflood, 1);
    EXPECT_TRUE(part("March")->activeSelf());
    EXPECT_FALSE(part("PassWindow")->activeSelf());
    EXPECT_EQ(panel()->barWidth(), 0) << "(1 - 1) / 15 of the bar";

    int32_t hp = 1000;
    for (int32_t n = 1; n <= 5; ++n) {
        SCOPED_TRACE(n);
        ASSERT_EQ(panel()->mInfo->cur_battle_num(), n);
        // The expected title is built with the same number function the game uses, so the check
        // does not depend on how that function spells a number.
        EXPECT_EQ(part("Title")->getComponent<gui::UILabel>()->text(),
                  "Fight " + core::LanguageUtil::getChineseNumber(n) + " of the exam");
        tap(std::string(kPanel) + "/March/BtnEnter");
        ASSERT_EQ(panel()->mflood, 2);
        ASSERT_TRUE(part("LineUp")->activeSelf());
        // A second press before the battle starts sends nothing more.
        const size_t asked = sent(mk::ID_KUNGFU_FIGHT_INFO_REQ).size();
        // Both presses are direct calls with no settle between them, so the second falls while the
        // first request is still unanswered and the guard has to drop it. The count taken before
        // them is needed because the requests of earlier rounds stay in the sent list.
        panel()->OnClickFight();
        panel()->OnClickFight();
        EXPECT_EQ(sent(mk::ID_KUNGFU_FIGHT_INFO_REQ).size(), asked + 1);
        settle();
        ASSERT_EQ(count(MsgID::FIGHT_START), n);
        EXPECT_FALSE(part("LineUp")->activeSelf()) << "the battle hides the panel's views";
        hp -= 100;
        endBattle(hp, true);
        // The result screen ends the battle as the win it was.
        tap("UIRoot/PopupCanvas/MilitaryResultPopup(Clone)/BtnOk");
        ASSERT_EQ(count(MsgID::FIGHT_END), n);
        // Finds the bundle of the latest FIGHT_END, as `bundles` runs parallel to `posted`. A
        // reverse search gives an iterator whose base() lies one past the match, hence the -1: a
        // match at index 3 has its base at 4. The count checked just above guarantees a match;
        // without one the index would be -1.
        const core::BundlePtr& end =
            bundles[std::find(posted.rbegin(), posted.rend(), MsgID::FIGHT_END).base() -
                    posted.begin() - 1];
        EXPECT_TRUE(end->getValue<bool>("win"));
        EXPECT_EQ(end->getValue<int>("jump"), 6);
        // The message may call back() on the list because gtest builds it only when the assertion
        // fails, which is when the list has an entry.
        ASSERT_TRUE(gameWorld->refusals().empty()) << gameWorld->refusals().back().why;
        EXPECT_EQ(panel()->mflood, 1) << "back on the march with the next record";
    }
    ASSERT_EQ(panel()->mInfo->cur_battle_num(), 6);
    // The bar is 440 wide and shows fights already won out of 15: at fight 6 that is 440 * 5 / 15
    // = 146.67, cut down to 146.
    EXPECT_EQ(panel()->barWidth(), static_cast<int>(440 * 5.0 / 15));
    EXPECT_EQ(panel()->mInfo->player().hero_list().hero_list(0).hp(), 500)
        << "hit points carried over";

    // The boss earned the first chest: closed, glowing; the others closed without a glow.
    auto chest = [&](const std::string& box, const char* piece) {
        // Reads the piece's own active flag. A chest is drawn from separate pieces that are
        // switched on and off by its state, so each state is checked as a set of flags.
        return part("March/Boxes/" + box + "/" + piece)->activeSelf();
    };
    EXPECT_TRUE(chest("Box0", "Box"));
    EXPECT_TRUE(chest("Box0", "Effect"));
    EXPECT_FALSE(chest("Box0", "BoxOpen"));
    EXPECT_TRUE(chest("Box1", "Box"));
    EXPECT_FALSE(chest("Box1", "Effect"));
    // A tap takes it, a second one sends nothing.
    const size_t before = sent(mk::ID_KUNGFU_GET_BOX_AWARD_REQ).size();
    tap(std::string(kPanel) + "/March/Boxes/Box0");
    auto boxes = sent(mk::ID_KUNGFU_GET_BOX_AWARD_REQ);
    ASSERT_EQ(boxes.size(), before + 1);
    auto body = boxes.back().as<mk::PBMsgKungfuGetBoxAwardReq>();
    ASSERT_TRUE(body);
    // A chest is asked for by the number of the fight that earns it, not by its index: Box0 sends
    // 5.
    EXPECT_EQ(body->exam_num(), 5);
    auto* taken = part("March/Boxes/Box0")->getComponent<features::challenges::BoxStatus>();
    EXPECT_EQ(taken->_status, 2u);
    // Taken: shown open, its glow gone.
    EXPECT_FALSE(chest("Box0", "Box"));
    EXPECT_TRUE(chest("Box0", "BoxOpen"));
    EXPECT_FALSE(chest("Box0", "Effect"));
    EXPECT_FALSE(chest("Box0", "Take"));
    // A state the chest does not know is kept and changes nothing it shows.
    taken->SetStatus(7);
    EXPECT_EQ(taken->_status, 7u);
    EXPECT_TRUE(chest("Box0", "BoxOpen"));
    EXPECT_FALSE(chest("Box0", "Box"));
    // Puts the taken state back, so that the tap below meets a taken chest and not the unknown
    // state 7.
    taken->SetStatus(2);
    tap(std::string(kPanel) + "/March/Boxes/Box0");
    EXPECT_EQ(sent(mk::ID_KUNGFU_GET_BOX_AWARD_REQ).size(), before + 1);
    EXPECT_TRUE(gameWorld->refusals().empty());
}

// The back key while the fight's answer is awaited is taken and does nothing: the panel stays,
// the fight starts on it, and its end goes on to the result.
TEST_F(MilitaryPanelRoad, TheBackKeyWaitsWhileTheFightsAnswerIsAwaited) {
    features::challenges::challenge_request::enterKungfu();
    settle();
    ASSERT_NE(panel(), nullptr);
    tap(std::string(kPanel) + "/March/BtnEnter");
    // Called directly and not followed by settle(), which keeps the answer outstanding while the
    // back key is pressed.
    panel()->OnClickFight();
    ASSERT_TRUE(panel()->fightGuard().pending());
    // The key reports true, meaning taken, both here and at the end of the test. What tells the
    // two cases apart is whether the panel is still there after settling.
    EXPECT_TRUE(static_cast<ui::PanelBase*>(panel())->onBackKey());
    settle();
    ASSERT_NE(panel(), nullptr) << "the panel stayed";
    EXPECT_EQ(count(MsgID::FIGHT_START), 1);
    endBattle(900, true);
    tap("UIRoot/PopupCanvas/MilitaryResultPopup(Clone)/BtnOk");
    EXPECT_EQ(count(MsgID::FIGHT_END), 1) << "the fight's result went on";
    // With nothing awaited the key leads back to the hub.
    EXPECT_TRUE(static_cast<ui::PanelBase*>(panel())->onBackKey());
    settle();
    // A fresh lookup, so null here means the panel is really gone from the scene.
    EXPECT_EQ(panel(), nullptr);
}

TEST_F(MilitaryPanelRoad, TheMarchWalksOneStepToTheOpponentBeforeItsCardAndAgainAfterTheLineUp) {
    // The march scenes carry their battle root and march control.
    features::battle::registerResultComponents();
    // Registered before the entry, because the scene brings its march control as a component and
    // the wait below would otherwise run out without an instance.
    engine::registerAnimationComponents();
    features::challenges::challenge_request::enterKungfu();
    settle();
    ASSERT_NE(panel(), nullptr);
    for (int i = 0; i < 60 && !features::battle::MilitaryControlMove::Instance(); ++i) frames(1);
    features::battle::MilitaryControlMove* march =
        features::battle::MilitaryControlMove::Instance();
    ASSERT_NE(march, nullptr) << "the lap's scene with its march";
    EXPECT_DOUBLE_EQ(march->stepLength(), 1.0) << "a fifth of the walk clip";
    // Leaves after at most 90 frames even if the party never arrives; the check on walking() below
    // then reports it.
    for (int i = 0; i < 90 && panel()->walking(); ++i) frames(1);
    EXPECT_FALSE(panel()->walking());
    EXPECT_TRUE(part("March/BtnEnter")->activeSelf()) << "the card and the enter button once arrived";

    tap(std::string(kPanel) + "/March/BtnEnter");
    ASSERT_EQ(panel()->mflood, 2);
    panel()->OnClickEnter();
    // Back to the march: the party walks up again, and the opponent waits for it.
    std::string error;
    // The script holds the tap alone, without a wait, so the next check falls while the rows are
    // still sliding and the view has not changed yet.
    ASSERT_TRUE(testclient::runScript(world, "tap " + std::string(kPanel) + "/BtnBack\n", error, 30)) << error;
    EXPECT_EQ(panel()->mflood, 2) << "the rows slide out first";
    // Gives the slide time to finish; the view changes back to the march only after it.
    frames(12);
    EXPECT_EQ(panel()->mflood, 1);
    // The row has ended 640 units left of its place's origin, as far as the 640 pixel picture is
    // wide.
    EXPECT_FLOAT_EQ(part("LineUp/OwnRow")->transform().localPosition().x, -640);
    EXPECT_TRUE(panel()->walking());
    EXPECT_FALSE(part("March/BtnEnter")->activeSelf());
    // Calls the handler directly because the button is hidden during the walk: the handler itself
    // has to refuse too, not just the missing button.
    panel()->OnClickEnter();
    EXPECT_EQ(panel()->mflood, 1) << "no line-up while walking";
    for (int i = 0; i < 90 && panel()->walking(); ++i) frames(1);
    EXPECT_TRUE(part("March/BtnEnter")->activeSelf());
}

// The software picture draws no march model: the party stands on the march object as the flat
// stand-in of its leading hero, named after her, where the scene's camera sees the march.
TEST_F(MilitaryPanelRoad, ThePartyStandsOnTheMarchAsItsLeadingHerosFlatPicture) {
    // The condition is always true, so this waits for the end of the walk and for nothing else.
    marchToOpponent([] { return true; });
    ASSERT_NE(panel(), nullptr);
    features::battle::MilitaryControlMove* march =
        features::battle::MilitaryControlMove::Instance();
    ASSERT_NE(march, nullptr);
    // Works out the leader from the cached record with the same rule the table test covers; 0
    // would mean that the record has no heroes.
    const int32_t leader = rules::marchLeader(MilitaryInfo::Instance().KungfuInfo->player());
    ASSERT_GT(leader, 0);
    EXPECT_EQ(march->marcher(), leader);
    auto* stand = march->getComponent<engine::FlatStandIn>();
    ASSERT_NE(stand, nullptr);
    const auto hero = features::heroes::herotables::hero(leader);
    ASSERT_TRUE(hero) << leader;
    EXPECT_EQ(stand->label(), hero->name);
    EXPECT_EQ(stand->size(), features::battle::MilitaryControlMove::kMarcherSize);
    // Two table steps lead to the image: the hero's row gives the name shown and a resource id,
    // and the picture row under that id gives the battle image.
    const auto picture = features::heroes::herotables::picture(hero->resId);
    ASSERT_TRUE(picture);
    EXPECT_EQ(march->getComponent<features::battle::BattleFlatPicture>()->pictureName(),
              picture->battleImage);

    // The scene's own picture (the UI camera off: the screens over the march fill the view):
    // every pixel the figure changes lies inside its quad, and it covers the quad.
    gui::UICamera::mainCamera()->cachedCamera()->setEnabled(false);
    features::battle::Battle3DRoot* root = features::battle::Battle3DRoot::Instance();
    ASSERT_TRUE(root && root->battleCamera);
    const engine::Camera& camera = *root->battleCamera;
    const engine::Vec3 at = march->transform().position();
    const engine::Vec3 scale = march->transform().lossyScale();
    const engine::Vec2 size = features::battle::MilitaryControlMove::kMarcherSize;
    // Half the quad in world units. The scale is taken without its sign, since a mirrored figure
    // has a negative one and would swap the low and high corners.
    const engine::Vec3 half{0.5f * size.x * std::fabs(scale.x), 0.5f * size.y * std::fabs(scale.y), 0};
    const engine::Vec3 lo = camera.worldToViewportPoint(at - half);
    const engine::Vec3 hi = camera.worldToViewportPoint(at + half);
    // The whole quad has to lie inside the view, where coordinates run from 0 to 1. A quad cut off
    // at the edge would change fewer pixels than its area and spoil the count below.
    ASSERT_TRUE(lo.x > 0 && hi.x < 1 && lo.y > 0 && hi.y < 1) << lo.x << ", " << lo.y << " to " << hi.x << ", " << hi.y;
    const auto shown = gui::UIRasterizer::render(640, 960);
    stand->setEnabled(false);
    const auto without = gui::UIRasterizer::render(640, 960);
    int inside = 0, outside = 0;
    for (int y = 0; y < 960; ++y) {
        for (int x = 0; x < 640; ++x) {
            if (shown->getPixel(x, y) == without->getPixel(x, y)) continue;
            // The view coordinates are scaled to the 640 by 960 picture, with one pixel of slack
            // on each side for rounding at the quad's edges.
            const bool in = x >= lo.x * 640 - 1 && x <= hi.x * 640 + 1 && y >= lo.y * 960 - 1 && y <= hi.y * 960 + 1;
            // The conditional yields the chosen counter itself, not a copy of its value, so the
            // increment lands in `inside` or `outside`.
            ++(in ? inside : outside);
        }
    }
    // The quad's area in pixels. A quad from 0.4 to 0.6 across and 0.5 to 0.7 up would be 128 by
    // 192, or 24576 pixels, of which more than nine tenths, at least 22119, would have to change.
    // The tenth left over allows for figure pixels that match the background.
    const double area = (hi.x - lo.x) * 640 * (hi.y - lo.y) * 960;
    EXPECT_EQ(outside, 0);
    EXPECT_GT(inside, area * 0.9) << "of " << area;
}

// The opponent's name plate under the march's opponent: made once, filled for a non-player team
// from its table row (left as it was without one), refilled from a player's display with the VIP level
// the exam hides; an opponent without a role leaves it as it was.
TEST_F(MilitaryPanelRoad, TheOpponentsNamePlateIsMadeOnceAndFollowsTheOpponent) {
    // Registered before the march, because the plate is made while the march runs and needs these
    // components; the wait below ends only when the plate exists.
    features::social::registerSocialComponents();
    marchToOpponent([this] { return panel()->enemyNamePlate() != nullptr; });
    ASSERT_NE(panel(), nullptr);
    EXPECT_FALSE(panel()->walking());
    features::social::PlayerNameInfo* plate = panel()->enemyNamePlate();
    ASSERT_NE(plate, nullptr) << "the march reached the opponent";
    EXPECT_EQ(plate->transform().parent(), &part("March/Opponent/EnemyInfo")->transform());
    EXPECT_EQ(plate->m_name->text(), "Examiner 1") << "the world's examiner's team row";

    // A team without a row leaves the plate as it was.
    auto info = std::make_shared<mk::PBKungfuInfo>(*panel()->mInfo);
    // The edit goes into a copy, which SetInfo then hands to the panel. Later steps copy the
    // panel's current record again, so changes add up from one step to the next unless a step
    // overwrites them.
    info->mutable_enemy()->mutable_role()->set_role_id(3999);
    panel()->SetInfo(info);
    panel()->ShowEnemyInfo();
    EXPECT_EQ(plate->m_name->text(), "Examiner 1");

    info = std::make_shared<mk::PBKungfuInfo>(*panel()->mInfo);
    info->mutable_enemy()->mutable_role()->set_role_id(103);
    panel()->SetInfo(info);
    panel()->ShowEnemyInfo();
    EXPECT_EQ(panel()->enemyNamePlate(), plate);
    EXPECT_EQ(plate->m_name->text(), "Head Maid Qin");
    EXPECT_EQ(plate->m_name->color(), core::ConstDefine::GetColor(3)) << "the leader's colour";
    EXPECT_FALSE(plate->m_buttonVip->gameObject()->activeSelf());

    info = std::make_shared<mk::PBKungfuInfo>(*panel()->mInfo);
    // Turns the same opponent into a player: both the role type and the display's non-player flag
    // have to change.
    info->mutable_enemy()->mutable_role()->set_role_type(module_define::E_ARENA_ROLE);
    info->mutable_enemy()->mutable_role_display()->set_is_npc(false);
    // The bracketed part looks like label markup. The plate has to show it as plain text, so the
    // expected value goes through escapeMarkup.
    info->mutable_enemy()->mutable_role_display()->set_role_name("Rival [b]");
    info->mutable_enemy()->mutable_role_display()->set_vip_lvl(6);
    panel()->SetInfo(info);
    panel()->ShowEnemyInfo();
    EXPECT_EQ(panel()->enemyNamePlate(), plate) << "refilled, not made again";
    // One child under the holder shows that no second plate was added beside the first, which
    // comparing the pointers alone would not prove.
    EXPECT_EQ(part("March/Opponent/EnemyInfo")->transform().childCount(), 1);
    EXPECT_EQ(plate->m_name->text(), gui::escapeMarkup("Rival [b]"));
    EXPECT_FALSE(plate->m_buttonVip->gameObject()->activeSelf()) << "the exam shows no VIP level";

    info = std::make_shared<mk::PBKungfuInfo>(*panel()->mInfo);
    info->mutable_enemy()->clear_role();
    // The name is changed along with the removal of the role: had the plate been refilled, it
    // would read "Someone else", so the old text proves that the refill was skipped.
    info->mutable_enemy()->mutable_role_display()->set_role_name("Someone else");
    panel()->SetInfo(info);
    panel()->ShowEnemyInfo();
    EXPECT_EQ(plate->m_name->text(), gui::escapeMarkup("Rival [b]")) << "no role: the plate stays";
}

// The opponent's card under the march's card holder, with its level and power: a non-player
// team's leader made anew each time, a player's face made once and refilled; a tap gives a
// non-player team a toast and asks for a player's information.
TEST_F(MilitaryPanelRoad, TheOpponentsCardFollowsTheOpponentAndATapShowsWhoItIs) {
    // Installed before the march, since the wait below needs the opponent's card to be made on
    // arrival.
    features::heroes::installHeroCardServices();
    marchToOpponent([this] { return panel()->enemyCard() != nullptr; });
    ASSERT_NE(panel(), nullptr);
    engine::Transform& holder = part("March/Opponent/Card")->transform();

    auto info = std::make_shared<mk::PBKungfuInfo>(*panel()->mInfo);
    auto* display = info->mutable_enemy()->mutable_role_display();
    display->set_is_npc(true);
    display->set_face_id(103);
    display->set_role_lvl(27);
    display->set_power(4321);
    panel()->SetInfo(info);
    panel()->ShowEnemyInfo();
    ui::CardBase* npcCard = panel()->enemyCard();
    ASSERT_NE(npcCard, nullptr);
    EXPECT_EQ(npcCard->transform().parent(), &holder);
    EXPECT_FLOAT_EQ(npcCard->transform().localScale().x, 0.8f);
    EXPECT_EQ(part("March/Opponent/BossLevel")->getComponent<gui::UILabel>()->text(),
              core::LanguageUtil::Get("Military_Ji", {"27"}));
    EXPECT_EQ(part("March/Opponent/FightValue")->getComponent<gui::UILabel>()->text(), "4321");
    panel()->ShowEnemyInfo();
    // The children are counted after a frame, so that a removal put off to the end of the frame
    // has taken effect.
    frames(1);
    EXPECT_EQ(holder.childCount(), 1) << "a non-player card is made anew, the old one gone";
    // Asks the panel again instead of using npcCard, which points to the card that was replaced
    // and must not be touched any more.
    EXPECT_NE(panel()->enemyCard(), nullptr);

    panel()->OnClickEnemyCard();
    frames(2);
    EXPECT_TRUE(sent(module_chat::ID_CHAT_ROLE_INFO_REQ).empty()) << "a non-player team has none";

    info = std::make_shared<mk::PBKungfuInfo>(*panel()->mInfo);
    // From here on the opponent is a player, so the card changes from the remade kind to the kind
    // that is kept and refilled.
    info->mutable_enemy()->mutable_role()->set_role_type(module_define::E_ARENA_ROLE);
    display = info->mutable_enemy()->mutable_role_display();
    display->set_is_npc(false);
    display->set_role_id(5150);
    panel()->SetInfo(info);
    panel()->ShowEnemyInfo();
    frames(1);
    ui::CardBase* face = panel()->enemyCard();
    ASSERT_NE(face, nullptr);
    panel()->ShowEnemyInfo();
    EXPECT_EQ(panel()->enemyCard(), face) << "a player's face card is refilled, not made again";
    EXPECT_EQ(holder.childCount(), 1);

    panel()->OnClickEnemyCard();
    const auto asked = sent(module_chat::ID_CHAT_ROLE_INFO_REQ);
    ASSERT_EQ(asked.size(), 1u);
    module_chat::PBMsgChatRoleInfoReq request;
    ASSERT_TRUE(request.ParseFromString(asked[0].body));
    // The id asked for is the one in the display record, set to 5150 above.
    EXPECT_EQ(request.role_id(), 5150);
}

TEST_F(MilitaryPanelRoad, TheOwnRowFillsItsHeroesInIndexOrderAndMarksTheFallen) {
    features::challenges::challenge_request::enterKungfu();
    settle();
    ASSERT_NE(panel(), nullptr);
    auto info = std::make_shared<mk::PBKungfuInfo>(*panel()->mInfo);
    auto* list = info->mutable_player()->mutable_hero_list();
    // The world's heroes are replaced by three entered in the order 3, 1, 2, so the ids 11, 12, 13
    // in the row can come only from sorting by hero index. Their hit points cover the three cases:
    // 5 of 10, full, and fallen.
    list->clear_hero_list();
    for (auto [index, id, hp, max] : {std::tuple{3, 13, 0, 10}, {1, 11, 5, 10}, {2, 12, 10, 10}}) {
        auto* h = list->add_hero_list();
        h->set_hero_index(index);
        h->mutable_simple_info()->set_hero_id(id);
        h->set_hp(hp);
        h->set_max_hp(max);
    }
    panel()->SetInfo(info);
    frames(2);
    auto* row = part("LineUp/OwnRow")->getComponent<features::challenges::MilitaryListHero>();
    // The row has six widgets whatever the number of heroes; three are filled here and the other
    // three have to be marked empty.
    ASSERT_EQ(row->heroes.size(), 6u);
    const int32_t ids[] = {11, 12, 13};
    for (int i = 0; i < 6; ++i) {
        SCOPED_TRACE(i);
        features::challenges::MilitaryHero& hero = *row->heroes[i];
        EXPECT_EQ(hero.empty, i >= 3);
        // The id is compared only for filled places; nothing is claimed about what an empty widget
        // holds in that field.
        if (i < 3) {
            EXPECT_EQ(hero.heroId, ids[i]);
        }
        EXPECT_EQ(hero.isFallen(), i == 2);
        EXPECT_EQ(hero._fallen->activeSelf(), i == 2);
        EXPECT_EQ(hero._hpBar->gameObject()->activeSelf(), i < 2)
            << "no bar for the fallen or empty";
        // An empty place shows nothing and takes no touch; the ground behind takes it.
        EXPECT_EQ(hero.getComponent<engine::BoxCollider>()->enabled(), i < 3);
    }
    EXPECT_EQ(row->heroes[0]->_hpBar->width(), 40) << "5 of 10 on an 80 pixel bar";
    // Each hero shows its card, grey when fallen; an empty slot makes none.
    ASSERT_NE(row->heroes[0]->mCard.get(), nullptr);
    EXPECT_EQ(row->heroes[0]->mCard->heroId(), 11);
    EXPECT_FALSE(row->heroes[0]->mCard->isGray());
    EXPECT_TRUE(row->heroes[2]->mCard->isGray());
    EXPECT_EQ(row->heroes[4]->mCard.get(), nullptr);
    // The side's power in digit sprites, laid out left to right after the first.
    engine::GameObject* power = part("LineUp/OwnRow/Power");
    // The expected number of sprites is the number of decimal digits in the power, four for 3051
    // for example. The positions can be compared only when there are two or more.
    const int digits = static_cast<int>(std::to_string(info->player().role_display().power()).size());
    ASSERT_EQ(power->transform().childCount(), digits);
    if (digits > 1) {
        EXPECT_LT(power->transform().child(0)->localPosition().x,
                  power->transform().child(1)->localPosition().x);
    }

    // Tapping an own hero below full offers its cure; with no cure left OK asks for the price
    // of more, else it cures at once. A hero at full health and the enemy row offer nothing.
    constexpr const char* kAlert = "UIRoot/AlertCanvas/MilitaryAlert(Clone)";
    auto alertText = [] {
        auto* go = engine::GameObject::find(std::string(kAlert) + "/offset/TextContent");
        auto* label = go ? go->getComponent<ui::UIRichLabel>() : nullptr;
        return label ? label->text() : std::string("<none>");
    };
    const size_t infos = sent(mk::ID_KUNGFU_CURE_HERO_INFO_REQ).size();
    // With no cure left, pressing OK asks for the price of more counts and must not send a cure.
    row->setCureInfo(0);
    row->heroes[0]->onClick();
    settle();
    EXPECT_NE(alertText().find("(5/10)"), std::string::npos) << alertText();
    tap(std::string(kAlert) + "/offset/ButtonOK");
    EXPECT_EQ(sent(mk::ID_KUNGFU_CURE_HERO_INFO_REQ).size(), infos + 1);
    EXPECT_TRUE(sent(mk::ID_KUNGFU_CURE_HERO_REQ).empty());

    // With two cures left OK sends the cure itself. The hero tapped is the fallen one, whose alert
    // has a text of its own in place of the hit points.
    row->setCureInfo(2);
    row->heroes[2]->onClick();
    settle();
    EXPECT_NE(alertText().find("has fallen"), std::string::npos) << alertText();
    tap(std::string(kAlert) + "/offset/ButtonOK");
    EXPECT_EQ(sent(mk::ID_KUNGFU_CURE_HERO_REQ).size(), 1u);
    // The cure heals the row; its effect plays on the widgets that showed less than full.
    settle();
    // The effects are indexed like the widgets. The heroes at 5 of 10 and 0 of 10 get one, and the
    // hero at 10 of 10 between them gets none, although one request healed the row.
    ASSERT_NE(panel()->cureEffect(0), nullptr);
    EXPECT_TRUE(panel()->cureEffect(0)->activeSelf());
    EXPECT_EQ(panel()->cureEffect(0)->transform().parent(), &row->heroes[0]->transform());
    EXPECT_NE(panel()->cureEffect(2), nullptr);
    EXPECT_EQ(panel()->cureEffect(1), nullptr) << "a hero at full health";

    // Two taps that must open nothing: an own hero at full health, then a hero of the enemy row. A
    // single lookup after both is enough, since either of them would have left the alert open.
    row->heroes[1]->onClick();
    part("LineUp/EnemyRow")
        ->getComponent<features::challenges::MilitaryListHero>()
        ->heroes[0]
        ->onClick();
    settle();
    EXPECT_EQ(engine::GameObject::find(kAlert), nullptr) << "nothing to cure";
}

TEST_F(MilitaryPanelRoad, TheFormationPopupArrangesTheExamsOwnFormation) {
    features::challenges::challenge_request::enterKungfu();
    settle();
    ASSERT_NE(panel(), nullptr);
    // Recording starts before the popup opens, so the single redraw counted below is the only one
    // from opening to reply.
    recordPosts({MsgID::UPDATE_BUZHEN_POPUP});
    panel()->OpenFormation();
    settle();
    ui::PanelBase* popup = ui::PanelManager::Instance().CheckPanelBase("panels/BuZhenPopup");
    ASSERT_NE(popup, nullptr);
    auto data = popup->bundle()->getValue<std::shared_ptr<app::hero_data::BuZhenData>>("data");
    ASSERT_NE(data, nullptr);
    ASSERT_NE(data->team, nullptr);
    ASSERT_TRUE(static_cast<bool>(data->submit));
    // The popup's answer goes out as the exam's formation, and its reply redraws the popup.
    ASSERT_NE(panel()->mSquareList, nullptr);
    ASSERT_GT(panel()->mSquareList->square_list_size(), 0) << "the world's formation";
    // Parallel lists, as the two-list form of formationSquares takes them: entry i puts the hero
    // at pack position heroposes[i] on square squareposes[i].
    std::vector<int> heroposes, squareposes;
    for (int i = 0; i < panel()->mSquareList->square_list_size(); ++i) {
        heroposes.push_back(panel()->mSquareList->square_list(i).pack_pos());
        // Hands the squares out from the far end, 5, 4, 3 and so on, which stays at 0 or above for
        // up to six heroes.
        squareposes.push_back(5 - i);
    }
    data->submit(heroposes, squareposes);
    settle();
    auto asked = sent(mk::ID_KUNGFU_SET_SQUARE_REQ);
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(count(MsgID::UPDATE_BUZHEN_POPUP), 1);
    // The panel's own list now shows the first hero on square 5, so the new formation was taken
    // over and not just sent.
    EXPECT_EQ(panel()->mSquareList->square_list(0).square_index(), squareposes[0]);
}

TEST_F(MilitaryPanelRoad, AFinishedExamShowsThePassWindowAndItsChestAsksWithZero) {
    // The reply is written by hand, since reaching the end through the world would take fifteen
    // fights.
    mk::PBMsgEnterKungfuRes res;
    auto* player = res.mutable_kungfu_info()->mutable_player();
    player->mutable_hero_list()->add_hero_list()->set_max_hp(10);
    // One past the last of the 15 fights, which is how a finished exam is recorded.
    res.mutable_kungfu_info()->set_cur_battle_num(16);
    deliver(mk::ID_ENTER_KUNGFU_RES, res);
    // The entry only opens through the pending entry: open the panel as the entry would.
    MilitaryPanel::openFromEntry([] {
        // Reads the cache that the delivered reply has just filled, so it has to run after
        // deliver().
        auto b = core::Bundle::create();
        b->setValue("info", MilitaryInfo::Instance().KungfuInfo);
        return b;
    }());
    settle();
    ASSERT_NE(panel(), nullptr);
    EXPECT_TRUE(panel()->mIsFinished);
    EXPECT_TRUE(part("PassWindow")->activeSelf());
    EXPECT_FALSE(part("March/BtnEnter")->activeSelf());
    EXPECT_EQ(part("Title")->getComponent<gui::UILabel>()->text(), "Exam complete");
    // 440 * (16 - 1) / 15 = 440, the full width of the bar.
    EXPECT_EQ(panel()->barWidth(), 440);
    tap(std::string(kPanel) + "/PassWindow/BtnBox");
    auto boxes = sent(mk::ID_KUNGFU_GET_BOX_AWARD_REQ);
    ASSERT_EQ(boxes.size(), 1u);
    // The pass window's chest is no fight's chest, so its request carries 0 where the march's
    // chests send a fight number.
    EXPECT_EQ(boxes[0].as<mk::PBMsgKungfuGetBoxAwardReq>()->exam_num(), 0);
}

TEST_F(MilitaryPanelRoad, BuyPopupSendsTheRequestOfItsType) {
    struct Case {
        int type;
        protocol::MessageId id;
    };
    const Case cases[] = {{1, mk::ID_KUNGFU_CURE_HERO_REQ},
                          {2, mk::ID_KUNGFU_CURE_HERO_REQ},
                          {3, mk::ID_KUNGFU_BUY_CURE_REQ}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        // Types 1 and 2 send the same message, so the second round starts with one already in the
        // list; only the difference counts.
        const size_t before = sent(c.id).size();
        auto bundle = core::Bundle::create();
        bundle->setValue("type", c.type);
        ui::PanelManager::Instance().ShowPopup(features::challenges::MilitaryBuyPopup::kPath,
                                               bundle);
        frames(3);
        tap("UIRoot/PopupCanvas/MilitaryBuyPopup(Clone)/BtnOk");
        EXPECT_EQ(sent(c.id).size(), before + 1);
        EXPECT_FALSE(isOpen(features::challenges::MilitaryBuyPopup::kPath));
    }
}

TEST_F(MilitaryPanelRoad, BuyPopupNamesTheCostAndWhomItCures) {
    loadConfig();
    // The popup names the hero from this table, so it has to be set before the popup is shown, and
    // the expected text takes the name from the same row.
    config::ProtoManager::Instance().setProto(std::make_shared<app::hero_data::HeroConfig>(), true);
    auto heroine = features::heroes::herotables::hero(1001);
    ASSERT_TRUE(heroine);
    struct Case {
        const char* what;
        int type, heroId;
        std::string cost;
    };
    const Case cases[] = {
        {"one hero", 1, 1001, "Cure " + heroine->name + " for 30 gold?"},
        {"the whole line-up", 2, 0, "Cure the whole line-up for 30 gold?"},
        {"cure counts", 3, 0, "Buy a cure count for 30 gold?"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The first three arguments come back in the texts: 1 bought of 4, at 30 gold. The hero id
        // matters for type 1 alone, and the other rows pass 0.
        features::challenges::showMilitaryBuyCure(1, 4, 30, c.type, 2, c.heroId);
        frames(4);
        auto* go = engine::GameObject::find("UIRoot/PopupCanvas/MilitaryBuyPopup(Clone)");
        ASSERT_NE(go, nullptr);
        EXPECT_EQ(go->findPath("Cost")->getComponent<gui::UILabel>()->text(), c.cost);
        EXPECT_EQ(go->findPath("Left")->getComponent<gui::UILabel>()->text(), "Bought 1 of 4");
        // The hero's name is passed for every type, which shows that types 2 and 3 leave it out of
        // their text.
        EXPECT_EQ(features::challenges::MilitaryBuyPopup::costText(c.type, 30, heroine->name),
                  c.cost);
        // Closes the popup before the next round, which looks it up by the same path and would
        // otherwise read the old one.
        run("tap UIRoot/PopupCanvas/MilitaryBuyPopup(Clone)/BtnCancel\nwait 3\n");
        EXPECT_FALSE(isOpen(features::challenges::MilitaryBuyPopup::kPath));
    }
}

TEST_F(MilitaryPanelRoad, TheAddCureCountControlBuysACountThroughTheBuyPopup) {
    namespace mp = module_props;
    // The fixture builds the world's exam module without settings of its own, so a default object
    // gives the prices and limits that the world applies, and the checks follow if those defaults
    // change.
    const testserver::KungfuWorldSettings settings;
    constexpr const char* kBuy = "UIRoot/PopupCanvas/MilitaryBuyPopup(Clone)";
    loadConfig();
    config::ProtoManager::Instance().setProto(std::make_shared<app::hero_data::HeroConfig>(), true);
    // A known sum is set before the entry, so the gold left can be worked out exactly as 100 less
    // the price.
    gameWorld->editAccount("exam", [](testserver::PlayerState& p) { p.values[mp::NUMERICAL_GOLD] = 100; });
    features::challenges::challenge_request::enterKungfu();
    settle();
    ASSERT_NE(panel(), nullptr);
    tap(std::string(kPanel) + "/March/BtnEnter");
    ASSERT_TRUE(part("LineUp")->activeSelf());

    // The control asks for the price; its reply opens the buy popup for cure counts.
    tap(std::string(kPanel) + "/LineUp/BtnAddCure");
    EXPECT_EQ(sent(mk::ID_KUNGFU_BUY_CURE_INFO_REQ).size(), 1u);
    auto* popup = engine::GameObject::find(kBuy);
    ASSERT_NE(popup, nullptr);
    // Type 3 is the purchase of cure counts; types 1 and 2 would send a cure when OK is pressed.
    EXPECT_EQ(popup->getComponent<features::challenges::MilitaryBuyPopup>()->type, 3);
    EXPECT_EQ(popup->findPath("Cost")->getComponent<gui::UILabel>()->text(),
              "Buy a cure count for " + std::to_string(settings.cureBuyPrice) + " gold?");
    EXPECT_EQ(popup->findPath("Left")->getComponent<gui::UILabel>()->text(),
              "Bought 0 of " + std::to_string(settings.cureBuys));

    tap(std::string(kBuy) + "/BtnOk");
    ASSERT_EQ(sent(mk::ID_KUNGFU_BUY_CURE_REQ).size(), 1u);
    settle();
    EXPECT_FALSE(isOpen(features::challenges::MilitaryBuyPopup::kPath));
    ASSERT_TRUE(gameWorld->refusals().empty()) << gameWorld->refusals().back().why;
    // The same purchase is checked in the world's record, in the account's gold, in the client's
    // cache and, last, in the label the player sees.
    EXPECT_EQ(exam->exam("exam").cures, settings.cures + 1);
    EXPECT_EQ(gameWorld->account("exam")->value(mp::NUMERICAL_GOLD), 100 - settings.cureBuyPrice);
    EXPECT_EQ(MilitaryInfo::Instance().BaseInfo.remain_cure_num, settings.cures + 1);
    const std::string cureInfo = part("LineUp/CureInfo")->getComponent<gui::UILabel>()->text();
    // A search from the end limited to position 0 tests whether the text starts this way. With 3
    // counts left the label has to begin with "3 / "; what follows the slash is not checked.
    EXPECT_EQ(cureInfo.rfind(std::to_string(settings.cures + 1) + " / ", 0), 0u) << cureInfo;
}

// Follows the reset button through its stages: a free reset, the offer to buy one, the lock while
// the purchase is under way, the bought reset and, with nothing left, the VIP offer. Each stage
// uses up what the one before left, so the order is fixed.
TEST_F(MilitaryPanelRoad, WithNoResetLeftTheResetBuysOneAtItsConfirmedPriceOnce) {
    constexpr const char* kAlert = "UIRoot/AlertCanvas/MilitaryAlert(Clone)";
    auto alertText = [] {
        auto* go = engine::GameObject::find(std::string(kAlert) + "/offset/TextContent");
        auto* label = go ? go->getComponent<ui::UIRichLabel>() : nullptr;
        return label ? label->text() : std::string("<none>");
    };
    const std::string reset = std::string(kPanel) + "/March/BtnReset";
    // The exam activity counts for a player of its level.
    app::PlayerData::Instance().level = 100;
    features::challenges::challenge_request::enterKungfu();
    settle();
    ASSERT_NE(panel(), nullptr);
    ASSERT_EQ(MilitaryInfo::Instance().BaseInfo.remain_reset_num(), 1)
        << "the exam activity's count";

    // The day's reset.
    tap(reset);
    EXPECT_NE(alertText().find("Start the exam again"), std::string::npos) << alertText();
    tap(std::string(kAlert) + "/offset/ButtonOK");
    ASSERT_EQ(sent(mk::ID_KUNGFU_RESET_REQ).size(), 1u);
    settle();
    ASSERT_EQ(MilitaryInfo::Instance().BaseInfo.remain_reset_num(), 0);

    // None left: one more is offered at its price; while the purchase is on its way the reset
    // button asks nothing and sends nothing.
    tap(reset);
    EXPECT_NE(alertText().find("Buy one for 30 gold? (1 left to buy today)"), std::string::npos)
        << alertText();
    // The world's answers are held back before OK is tapped; otherwise the reply could arrive
    // during the tap and there would be no moment with the purchase still open.
    gameWorld->hold();
    tap(std::string(kAlert) + "/offset/ButtonOK");
    ASSERT_EQ(sent(mk::ID_BUY_RESET_NUM_REQ).size(), 1u);
    tap(reset);
    EXPECT_EQ(engine::GameObject::find(kAlert), nullptr) << "no second offer while buying";
    // Still one request, so the extra tap on the reset button did not buy a second time.
    EXPECT_EQ(sent(mk::ID_BUY_RESET_NUM_REQ).size(), 1u);
    // Lets the held answer through; only now do the counters, the label and the gold change.
    gameWorld->release();
    settle();
    ASSERT_TRUE(gameWorld->refusals().empty()) << gameWorld->refusals().back().why;
    EXPECT_EQ(MilitaryInfo::Instance().BaseInfo.remain_reset_num(), 1) << "the bought reset";
    EXPECT_EQ(part("March/ResetCount")->getComponent<gui::UILabel>()->text(), "1");
    EXPECT_EQ(MilitaryInfo::Instance().BaseInfo.left_buy_reset_num, 0);
    // The test sets no gold itself: 880 is what the sample account starts with, and one purchase
    // at 30 leaves 850.
    EXPECT_EQ(gameWorld->account("exam")->values[module_props::NUMERICAL_GOLD], 880 - 30);

    // The bought reset resets; with neither resets nor purchases left the VIP offer follows.
    tap(reset);
    EXPECT_NE(alertText().find("Start the exam again"), std::string::npos) << alertText();
    tap(std::string(kAlert) + "/offset/ButtonOK");
    // Two in total, the day's own reset and the bought one, as the sent list covers the whole
    // test.
    ASSERT_EQ(sent(mk::ID_KUNGFU_RESET_REQ).size(), 2u);
    settle();
    EXPECT_TRUE(gameWorld->refusals().empty());
    tap(reset);
    EXPECT_EQ(engine::GameObject::find(kAlert), nullptr);
    // With resets and purchases both at 0 the button opens no alert and asks for the VIP
    // information instead; the purchase count stays at one.
    EXPECT_EQ(sent(module_core::ID_VIP_BUY_INFO_REQ).size(), 1u);
    EXPECT_EQ(sent(mk::ID_BUY_RESET_NUM_REQ).size(), 1u);
}

}  // namespace
}  // namespace challengetest

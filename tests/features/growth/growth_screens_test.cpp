// The hero growth screens on the shipped templates against the test server: the level-up
// screen's preview, a book by click and by hold on a driven clock (one use in flight), the
// evolution's tests and its request, the training screen opened only by an asked-for reply,
// and the rules behind them as tables.
#include <gtest/gtest.h>

#include <map>

#include <array>

#include <string>
#include <vector>

#include "app/hero_data/hero_config.h"
#include "app/hero_data/hero_exp_config.h"
#include "app/hero_data/hero_res_config.h"
#include "app/hero_data/hero_talent_config.h"
#include "app/hero_data/hero_team.h"
#include "core/language_util.h"
#include "core/msg_id.h"
#include "core/msg_manager.h"
#include "engine/input.h"
#include "assets/effects/scene_effects.h"
#include "engine/templates.h"
#include "assets/atlas/icon_atlas.h"
#include "gui/texture_widget.h"
#include "gui/tweens.h"
#include "gui/widget.h"
#include "features/team/team_services.h"
#include "features/growth/growth_net.h"
#include "features/growth/growth_rules.h"
#include "features/growth/growth_screens.h"
#include "features/wardrobe/pets.h"
#include "features/growth/level_up_result.h"
#include "features/growth/level_up_unlock_config.h"
#include "protocol/module_core.pb.h"
#include "features/heroes/hero_requests.h"
#include "features/items/pack_data.h"
#include "features/team/register_team.h"
#include "features/team/team_view.h"
#include "engine/log.h"
#include "gui/label.h"
#include "gui/panel.h"
#include "ui/framework/dialogs/common_select_popup.h"
#include "ui/framework/dialogs/frame_tpl.h"
#include "ui/widgets/ui_rich_label.h"
#include "gui/markup_escape.h"
#include "net/net_manager.h"
#include "protocol/module_drop.pb.h"
#include "protocol/module_shop.pb.h"
#include "protocol/module_hero.pb.h"
#include "testing/server/test_server.h"

#include "../heroes/popup_fixture.h"

namespace {

using namespace features::growth;
using namespace app::hero_data;
using namespace features::items;
using namespace features::team;

// Drives the growth screens from end to end: a test opens a popup from its template, taps it,
// reads the request that reached the in-process server, sends a reply and checks the redrawn
// labels. SetUp gives each screen test the same small world of tables, player, bag and connection,
// and the expected numbers below are worked out from it. Time moves only by frames of 0.1 s, so
// frame counts stand for delays. The TEST cases named GrowthRules skip this fixture and call the
// rule functions with plain values.
class GrowthScreensTest : public herowidgetstest::PopupTest {
protected:
    // Component registration comes before a test shows a popup, because the templates name their
    // components by type. The level-up and evolution tests look for the team strip inside the
    // growth popups, which is why both sets are registered here.
    GrowthScreensTest() {
        // The growth screens carry the team strip.
        registerTeamComponents();
        registerGrowthScreens();
        installGrowthHandlers();
        // Only the texts that tests compare or format are listed. The training test expects the
        // name "PPT_WULI_ATC", a key absent here, to show as the key itself, so adding an entry
        // for it would change that test.
        core::LanguageUtil::Init(
            "HeroTeamPopup_RoleLevel = (Lv.{0})\nHeroTeamPopup_HeroLevel = (Lv.{0}/{1})\n"
            "Common_Num = {0}\nCommon_Num1OfNum2 = {0}/{1}\nCommon_Multiply = x{0}\nHeroDetail_Talent_None = No talent\n"
            "HeroUpPopup_MaxLevelTip = At the cap\nHero_LevelOverflow = Overflow\nUnlock_Level = Opens at {0}\n");
    }
    // The growth tables: heroine Li (1001, physical, evolves at level 2 into 1011, no talent
    // row) and the experience curve.
    void SetUp() override {
        // Both config singletons outlive a test, so they are dropped first; otherwise rows and
        // parsed tables of an earlier test could answer lookups made in this one.
        config::DBProtoManager::clearInstance();
        config::ProtoManager::clearInstance();
        config::ConfigPackageBuilder b;
        // The tuple is id, evolution step and next form. 1001 leads to 1011, whose next id 0 ends
        // the chain. No other hero ids exist, and tests use 4040 and 999 for the missing-row
        // paths.
        for (auto [id, evo, next] : {std::tuple{1001, 0, 1011}, {1011, 1, 0}}) {
            db_configs::hero_config r;
            r.set_heroid(id);
            r.set_heroname(id == 1001 ? "Li" : "Li+");
            r.set_color(3);
            r.set_atktype(1);
            r.set_evolution(evo);
            r.set_nextheroid(next);
            r.set_evolevel(2);
            r.set_resid(id == 1001 ? 21 : 22);
            ASSERT_TRUE(b.add(config::ConfigFile::hero_config, r));
        }
        // One picture row for each resid given to the two heroes above; the ids 21 and 22 must
        // stay the same in both loops.
        for (int resId : {21, 22}) {
            db_configs::hero_res_config picture;
            picture.set_resid(resId);
            picture.set_imgname("li" + std::to_string(resId));
            picture.set_battleimg("li_battle" + std::to_string(resId));
            picture.set_backimg("li_back" + std::to_string(resId));
            ASSERT_TRUE(b.add(config::ConfigFile::hero_res_config, picture));
        }
        // Experience is a running total at which a level begins. Level 2 spans 100 to 300, so the
        // hero's 150 shows as 150 - 100 = 50 out of 300 - 100 = 200. The role curve is half of it.
        for (auto [level, exp] : {std::pair{1, 0}, {2, 100}, {3, 300}, {4, 600}, {5, 1000}}) {
            db_configs::hero_exp_config row;
            row.set_nextlevel(level);
            row.set_exp(exp);
            row.set_roleexp(exp / 2);
            ASSERT_TRUE(b.add(config::ConfigFile::hero_exp_config, row));
        }
        // Level 32 appears twice on purpose: a lookup by level must return the first row, with
        // colour 6 and the jump to MODULE_BAG. Swapping the two rows would break the level-up
        // result test in its frame picture and its jump.
        for (auto [level, color, skip] : {std::tuple{25, 1, ""}, {32, 6, "MODULE_BAG"}, {32, 2, "twice"}}) {
            db_configs::levelup_module_unlock_config row;
            row.set_level(level);
            row.set_iconcolor(color);
            row.set_skipto(skip);
            row.set_unlockmodulename("Feature " + std::to_string(level));
            row.set_unlocktip("Open now");
            row.set_locktip("Opens later");
            row.set_unlockdesc("open desc");
            row.set_lockdesc("lock desc");
            row.set_iconres("icons/unlock_" + std::to_string(level));
            b.add(config::ConfigFile::levelup_module_unlock_config, row);
        }
        // A fatal assertion inside a helper only leaves that helper. The wrapper makes SetUp stop
        // here too, instead of loading a package that was not written.
        ASSERT_NO_FATAL_FAILURE(writePackage(b.build()));
        load();
        ASSERT_TRUE(store().isLoaded());
        config::ProtoManager& protos = config::ProtoManager::Instance();
        // The typed tables are set only after the package has loaded and the store has reported
        // it, and each screen test reads them through this singleton.
        protos.setProto(std::make_shared<HeroConfig>(), true);
        protos.setProto(std::make_shared<HeroExpConfig>(), true);
        protos.setProto(std::make_shared<HeroTalentConfig>(), true);
        protos.setProto(std::make_shared<HeroResConfig>(), true);
        protos.setProto(std::make_shared<LevelUpUnlockConfig>(), true);
        // Player level 4 is the ceiling that hero levels are tested against, and 5000 silver is
        // what the evolution tests measure: a price of 300 passes and 5001 falls one short.
        app::PlayerData::Instance().level = 4;
        app::PlayerData::Instance().silver = 5000;
        module_hero::PBHero h = heroOf(2, 1001, 2);
        h.mutable_base_info()->set_hero_exp(150);
        app::PlayerData::Instance().heroPackage.emplace(2, h);
        // The team holds a pointer to the player's hero package besides its slot list, so the hero
        // is put into the package first. Slot 0 maps to pack position 2; the two numbers differ so
        // that a request carrying the wrong one is noticed.
        app::PlayerData::Instance().heroTeam = std::make_unique<HeroTeam>(teamOf(0, 2), &app::PlayerData::Instance().heroPackage);
        google::protobuf::RepeatedPtrField<module_props::PBPropsGrid2> grids;
        // Three of 21402 and one of 21404 are the whole bag. Book1 therefore shows x3, Book0 has
        // none and leads to the item source, and a training that costs two of 21404 cannot be
        // paid.
        for (auto [pos, id, num] : {std::tuple{1, 21402, 3}, {2, 21404, 1}}) {
            auto* g = grids.Add();
            g->set_pos(pos);
            g->mutable_props()->mutable_props_info()->set_props_info_id(id);
            g->mutable_props()->mutable_props_info()->set_props_num(num);
        }
        PackData::Instance().InitPackData(&grids);
        server.awaitConnection();
        ASSERT_NO_FATAL_FAILURE(connectTo(server));
    }
    // Power 200 and attack 50 are the base values to which the previews add: a power gain of 7
    // shows as 207 and an evolution gain of 15 as 65.
    static module_hero::PBHero heroOf(int packPos, int heroId, int level) {
        module_hero::PBHero h;
        h.set_pack_pos(packPos);
        h.mutable_base_info()->set_hero_id(heroId);
        h.mutable_base_info()->set_hero_level(level);
        h.mutable_fight_info()->set_power(200);
        h.mutable_fight_info()->set_atk(50);
        return h;
    }
    static module_hero::PBHeroTeamList teamOf(int slot, int packPos) {
        module_hero::PBHeroTeamList list;
        module_hero::PBHeroTeam* m = list.add_hero_team();
        m->set_team_pos(slot);
        m->set_pack_pos(packPos);
        return list;
    }
    // Counts the frames the server has received so far in the whole test, since nothing here
    // clears them. It is a snapshot: an expected arrival needs waitUntil around it, and a later
    // step has to expect the running total, such as 2 for the second request.
    int sent(protocol::MessageId id) {
        int n = 0;
        for (const auto& f : server.frames()) n += f.id == id ? 1 : 0;
        return n;
    }
    // Network updates and frames until pred holds (bounded).
    bool pumpUntil(const std::function<bool()>& pred) {
        // Each round reads the socket, dispatches what came in and then runs one frame, so a
        // handler's redraw is visible when pred is tested next. A pred that already holds costs no
        // round. One that never holds runs all 80, which also moves the screen clock by 80 frames;
        // timing checks after a call must allow for the frames spent here.
        for (int i = 0; i < 80 && !pred(); ++i) {
            net::NetManager::Instance().socket().waitReadable(25);
            net::NetManager::Instance().Update(0.05);
            frames(1);
        }
        return pred();
    }
    template <typename T>
    T* open(const char* path, int teamPos) {
        // The bundle key teamPos is how the screen learns its team slot. The two frames let the
        // popup start and send its first request. The result is null when the popup did not open
        // or lacks the component T, so callers assert on it.
        core::BundlePtr b = core::Bundle::create();
        b->setValue("teamPos", teamPos);
        engine::GameObject* go = manager().ShowPopup(path, b);
        frames(2);
        return go ? go->getComponent<T>() : nullptr;
    }
    std::string text(engine::GameObject& root, const char* path) {
        engine::GameObject* go = root.findPath(path);
        auto* l = go ? go->getComponent<gui::UILabel>() : nullptr;
        return l ? l->text() : "<none>";
    }
    // Asks for slot 0's training and answers with `res`: the screen the reply opened, or null.
    HeroTrainPopup* askForTraining(const module_hero::PBMsgHeroTrainingInfoRes& res) {
        // The reply must follow the request, because a training reply nobody asked for opens
        // nothing. The wait counts requests over the whole test, so this helper fits one call per
        // test: on a second call the first request would already satisfy it.
        GrowthRequests::EnterHeroTrain(0);
        if (!server.waitUntil([&] { return sent(module_hero::ID_HERO_TRAINING_INFO_REQ) >= 1; })) return nullptr;
        server.send(module_hero::ID_HERO_TRAINING_INFO_RES, res);
        pumpUntil([&] { return manager().CheckPanelBase(HeroTrainPopup::kPath) != nullptr; });
        return dynamic_cast<HeroTrainPopup*>(manager().CheckPanelBase(HeroTrainPopup::kPath));
    }
    // hero_pos is the pack position, 2 for the fixture's hero, and not the team slot. The power of
    // 7 is a gain that the screen adds to the hero's own. With isMax true the book rule ignores
    // clicks, so a test that expects a use or a refusal by level passes false.
    void preview(bool isMax) {
        module_hero::PBMsgHeroUpgradeInfoRes res;
        res.set_hero_pos(2);
        res.set_is_max_level(isMax);
        res.mutable_fight_info()->set_power(7);
        server.send(module_hero::ID_HERO_UPGRADE_INFO_RES, res);
    }

    testserver::TestServer server;
};

// Walks one book through the guard's whole cycle: the first use closes it, taps and hold repeats
// are dropped while it is closed, the reply opens it, and the next use closes it again.
TEST_F(GrowthScreensTest, LevelUpByClickAndByHoldKeepsOneUseInFlight) {
    auto* popup = open<HeroUpPopup>(HeroUpPopup::kPath, 0);
    ASSERT_NE(popup, nullptr);
    EXPECT_TRUE(popup->bindMisses().empty());
    ASSERT_TRUE(server.waitForFrames(1));
    auto ask = server.frames()[0].as<module_hero::PBMsgHeroUpgradeInfoReq>();
    ASSERT_NE(ask, nullptr);
    EXPECT_EQ(ask->hero_pos(), 2) << "the hero of team slot 0";
    preview(false);
    // packPos turns to 2 only when the preview reply has been handled, so this wait comes before
    // the label checks. Without it they would race the network.
    ASSERT_TRUE(pumpUntil([&] { return popup->packPos() == 2; }));
    engine::GameObject& root = *popup->gameObject();
    EXPECT_EQ(text(root, "Center/Exp"), "50/200") << "150 within level 2 (100 to 300)";
    EXPECT_EQ(text(root, "Center/Power2"), "207");
    EXPECT_EQ(text(root, "Center/Books/Book1/Count"), "x3");
    // A held book sends once while the first use is on its way (repeats at 0.2, 0.7 and
    // 1.2 s), and a click meanwhile sends nothing.
    engine::GameObject* book = root.findPath("Center/Books/Book1");
    ASSERT_TRUE(tapAt(root, "Center/Books/Book1"));
    ASSERT_TRUE(engine::hold(*book, 1.3));
    // Sixteen frames are 1.6 s, longer than the 1.3 s hold, so the repeats at 0.2, 0.7 and 1.2 s
    // have all had their turn before the next tap.
    frames(16);
    ASSERT_TRUE(tapAt(root, "Center/Books/Book1"));
    ASSERT_TRUE(server.waitUntil([&] { return sent(module_hero::ID_HERO_USE_EXP_PILL_REQ) >= 1; }));
    // The wait above ends at the first request. One more network update before the exact count
    // gives a wrongly sent second request a chance to show up.
    net::NetManager::Instance().Update(0.05);
    EXPECT_EQ(sent(module_hero::ID_HERO_USE_EXP_PILL_REQ), 1);
    EXPECT_TRUE(popup->useGuard().pending());
    std::shared_ptr<const module_hero::PBMsgHeroUseExpPillReq> use;
    // The loop keeps the last matching frame, and as<> hands back shared ownership, so the decoded
    // request stays valid after the copy of the frame list is gone.
    for (const auto& f : server.frames())
        if (f.id == module_hero::ID_HERO_USE_EXP_PILL_REQ) use = f.as<module_hero::PBMsgHeroUseExpPillReq>();
    ASSERT_NE(use, nullptr);
    EXPECT_EQ(use->hero_pack_pos(), 2);
    EXPECT_EQ(use->exp_pill_id(), 21402);
    EXPECT_EQ(use->use_type(), module_hero::USE_1_EXP_PILL);
    // The reply opens the guard.
    module_hero::PBMsgHeroUseExpPillRes done;
    done.set_hero_pack_pos(2);
    server.send(module_hero::ID_HERO_USE_EXP_PILL_RES, done);
    ASSERT_TRUE(pumpUntil([&] { return !popup->useGuard().pending(); }));
    // The next use goes out, and only one; its book flies from its grid place into the hero
    // over 0.2 s and goes.
    engine::GameObject* flights = root.findPath("Center/EffectRoot");
    // The handler is called twice with no frame or network update between, so the guard has to
    // close inside the first call. One child under EffectRoot shows that the refused second call
    // starts no flight either.
    popup->onClickExpPill(*book->getComponent<ItemExpBook>());
    popup->onClickExpPill(*book->getComponent<ItemExpBook>());
    ASSERT_EQ(flights->transform().childCount(), 1);
    // The start is worked out from the book's index: places are 105 apart from -245, so Book1
    // begins at 1 * 105 - 245 = -140, at height -350.
    EXPECT_EQ(flights->transform().child(0)->localPosition(), (engine::Vec3{1 * 105 - 245, -350, 0}));
    // Three frames, 0.3 s, outlast the 0.2 s flight.
    frames(3);
    EXPECT_EQ(flights->transform().childCount(), 0);
    EXPECT_TRUE(server.waitUntil([&] { return sent(module_hero::ID_HERO_USE_EXP_PILL_REQ) == 2; }));
    EXPECT_TRUE(popup->useGuard().pending());
    // A book the bag lacks opens its item source.
    core::MsgManager::Instance().SendMsg(core::MsgID::HERO_UPGRADE_POPUP_UP);
    // No reply to the second use is sent in this test, and a pending use is ignored by the book
    // rule, so the message above goes out before this tap.
    ASSERT_TRUE(tapAt(root, "Center/Books/Book0"));
    EXPECT_NE(manager().CheckPanelBase("panels/ItemCollectPopup"), nullptr);
}

// The level-up screen sits in the shared scrolling frame with its title and tutorial key; the
// frame's close button closes it quietly, the back key also tells the team panel.
TEST_F(GrowthScreensTest, TheFrameClosesQuietlyAndTheBackKeyTellsTheTeam) {
    // Counts the message by which the team panel learns of the change. The popup disappears the
    // same way on both paths, so this counter is what tells the close button from the back key.
    int refreshes = 0;
    engine::Subscription sub = core::MsgManager::Instance().subscribe(
        core::MsgID::HERO_LEVELUP_REFRESH, [&](int32_t, const core::BundlePtr&) { ++refreshes; });
    auto* popup = open<HeroUpPopup>(HeroUpPopup::kPath, 0);
    ASSERT_NE(popup, nullptr);
    auto* frame = popup->gameObject()->getComponentInChildren<ui::ScrollFrame>();
    ASSERT_NE(frame, nullptr);
    ASSERT_TRUE(frame->m_textTitle);
    EXPECT_EQ(frame->m_textTitle->text(), core::LanguageUtil::Get("HeroUpPopup_Title"));
    ASSERT_TRUE(frame->m_btnClose);
    ASSERT_TRUE(engine::tap(*frame->m_btnClose));
    frames(2);
    EXPECT_EQ(manager().CheckPanelBase(HeroUpPopup::kPath), nullptr);
    EXPECT_EQ(refreshes, 0);
    popup = open<HeroUpPopup>(HeroUpPopup::kPath, 0);
    ASSERT_NE(popup, nullptr);
    EXPECT_TRUE(popup->onBackKey());
    frames(2);
    EXPECT_EQ(manager().CheckPanelBase(HeroUpPopup::kPath), nullptr);
    // The count runs over both closings: 0 from the close button and 1 from the back key.
    EXPECT_EQ(refreshes, 1);
}

// The team strip on the level-up screen marks the opened slot; picking another heroine asks for
// her preview, and a slot without a heroine asks nothing.
TEST_F(GrowthScreensTest, TheTeamStripSwitchesTheHero) {
    registerTeamComponents();
    app::PlayerData& p = app::PlayerData::Instance();
    // The second heroine shares hero id 1001 with the first and differs by pack position 3, so the
    // request can only be told apart by position.
    p.heroPackage.emplace(3, heroOf(3, 1001, 1));
    module_hero::PBHeroTeamList team = teamOf(0, 2);
    module_hero::PBHeroTeam* second = team.add_hero_team();
    second->set_team_pos(1);
    second->set_pack_pos(3);
    // The team is replaced before the popup opens, so the strip is built with both slots filled.
    p.heroTeam = std::make_unique<HeroTeam>(team, &p.heroPackage);
    auto* popup = open<HeroUpPopup>(HeroUpPopup::kPath, 0);
    ASSERT_NE(popup, nullptr);
    auto* strip = popup->gameObject()->findPath("Center/Top")->getComponent<TpTeamTopHeros>();
    ASSERT_NE(strip, nullptr);
    EXPECT_EQ(strip->curIndex(), 0);
    ASSERT_TRUE(server.waitForFrames(1));
    strip->onSelectIndex(1, true);
    ASSERT_TRUE(server.waitUntil([&] { return sent(module_hero::ID_HERO_UPGRADE_INFO_REQ) == 2; }));
    // Slot 1 holds pack position 3, and the request must carry the 3. The newest frame is read
    // because the opening's request for position 2 came first.
    EXPECT_EQ(server.frames().back().as<module_hero::PBMsgHeroUpgradeInfoReq>()->hero_pos(), 3);
    // Slot 4 is empty in this team, so the total stays at 2: one request from opening and one from
    // slot 1.
    strip->onSelectIndex(4, true);
    net::NetManager::Instance().Update(0.05);
    EXPECT_EQ(sent(module_hero::ID_HERO_UPGRADE_INFO_REQ), 2);
}

// The same strip sits on two screens and must read a different flag on each: canUp on the level-up
// screen, canEvo on the evolution screen. The records give the two slots opposite values, so a
// strip that reads the wrong flag shows the dots swapped.
TEST_F(GrowthScreensTest, TheStripShowsTheDotEnginesFlagsOfTheScreen) {
    registerTeamComponents();
    // The dot engine's records: slot 0 may level up, slot 1 may evolve.
    std::map<int, TeamPosStatus> records;
    records[0].mDicHeroInfos = {{"canUp", true}, {"canEvo", false}};
    records[1].mDicHeroInfos = {{"canUp", false}, {"canEvo", true}};
    // The service reads the map by reference, so later edits to records are what the next redraw
    // sees. A slot without a record gets an empty one, with neither flag set.
    teamServices().statusByTeam = [&records](int teamPos) { return records[teamPos]; };
    // Collects one entry per strip item. An empty slot or an item without a dot counts as not
    // shown, so the vector's index stays equal to the team slot.
    auto dots = [](ui::PanelBase* popup) {
        auto* strip = popup->gameObject()->findPath("Center/Top")->getComponent<TpTeamTopHeros>();
        std::vector<bool> shown;
        for (const auto& item : strip->items()) shown.push_back(item && item->mGoRedDot && item->mGoRedDot->activeSelf());
        return shown;
    };
    auto* up = open<HeroUpPopup>(HeroUpPopup::kPath, 0);
    ASSERT_NE(up, nullptr);
    std::vector<bool> shown = dots(up);
    ASSERT_GE(shown.size(), 2u);
    EXPECT_TRUE(shown[0]);
    EXPECT_FALSE(shown[1]);
    // The engine's recount redraws them.
    records[1].mDicHeroInfos["canUp"] = true;
    // Changing the record does not redraw anything by itself; the strip asks the service again
    // when this message arrives.
    core::MsgManager::Instance().SendMsg(core::MsgID::HEROTEAM_REDDOT);
    frames(1);
    EXPECT_TRUE(dots(up)[1]);
    manager().ClosePopup(up->gameObject());
    frames(2);

    auto* evo = open<HeroEvolutionPopup>(HeroEvolutionPopup::kPath, 0);
    ASSERT_NE(evo, nullptr);
    // By now both slots have canUp set, yet slot 0 must stay dark here: only canEvo counts on this
    // screen, and slot 1 alone has it.
    shown = dots(evo);
    EXPECT_FALSE(shown[0]);
    EXPECT_TRUE(shown[1]);
}

// The book button by tap, the book button by hold, and the level-up button are three ways to use a
// book, and the level rule has to stop each of them before a request is sent.
TEST_F(GrowthScreensTest, AHeroAtThePlayersLevelIsRefusedOnClickAndOnHold) {
    // Level 4 equals the player's level, which is already too high: a hero must be below the
    // player to take a book.
    app::PlayerData::Instance().heroPackage[2].mutable_base_info()->set_hero_level(4);
    auto* popup = open<HeroUpPopup>(HeroUpPopup::kPath, 0);
    ASSERT_NE(popup, nullptr);
    // The preview says the hero is not at its maximum, so the refusal can only come from the
    // comparison of levels.
    preview(false);
    ASSERT_TRUE(pumpUntil([&] { return popup->packPos() == 2; }));
    engine::GameObject& root = *popup->gameObject();
    ASSERT_TRUE(tapAt(root, "Center/Books/Book1"));
    // A hold of 1.0 s crosses the repeats at 0.2 and 0.7 s, and the twelve frames after it cover
    // its full length.
    ASSERT_TRUE(engine::hold(*root.findPath("Center/Books/Book1"), 1.0));
    frames(12);
    ASSERT_TRUE(tapAt(root, "Center/BtnUp"));
    net::NetManager::Instance().Update(0.05);
    EXPECT_EQ(sent(module_hero::ID_HERO_USE_EXP_PILL_REQ), 0);
}

// Follows one evolution from its preview through the request and the delayed comparison popup to
// the question about the next step, with the button tapped at the moments when it must do nothing.
TEST_F(GrowthScreensTest, EvolutionTestsThenSendsAndShowsTheComparison) {
    auto* popup = open<HeroEvolutionPopup>(HeroEvolutionPopup::kPath, 0);
    ASSERT_NE(popup, nullptr);
    EXPECT_TRUE(popup->bindMisses().empty());
    ASSERT_TRUE(server.waitForFrames(1));
    EXPECT_EQ(server.frames()[0].as<module_hero::PBMsgHeroEvoInfoReq>()->hero_pos(), 2);
    module_hero::PBMsgHeroEvoInfoRes info;
    info.set_hero_pos(2);
    // The hero is exactly at level 2 and holds more than 300 silver, so together with a soul need
    // of 0 every test passes at or above its limit.
    info.set_need_level(2);
    info.set_silver(300);
    auto* stuff = info.add_stuff_list();
    stuff->mutable_props_info()->set_props_info_id(3001001);
    stuff->set_need_num(0);  // no souls needed: they count as enough
    info.mutable_fight_info()->set_atk(15);
    server.send(module_hero::ID_HERO_EVO_INFO_RES, info);
    engine::GameObject& root = *popup->gameObject();
    // The silver label changes when the reply has been drawn, which makes it the signal that the
    // other labels and the button can be checked.
    ASSERT_TRUE(pumpUntil([&] { return text(root, "Center/Silver") == "300"; }));
    EXPECT_EQ(text(root, "Center/Talent"), "No talent") << "a hero without a talent row";
    EXPECT_TRUE(log.contains("can not find HeroTalent by talentId : 0"));
    ASSERT_TRUE(tapAt(root, "Center/BtnEvo"));
    ASSERT_TRUE(tapAt(root, "Center/BtnEvo"));  // a second tap before the reply
    ASSERT_TRUE(server.waitUntil([&] { return sent(module_hero::ID_HERO_EVO_REQ) >= 1; }));
    net::NetManager::Instance().Update(0.05);
    EXPECT_EQ(sent(module_hero::ID_HERO_EVO_REQ), 1);
    module_hero::PBMsgHeroEvoRes done;
    server.send(module_hero::ID_HERO_EVO_RES, done);
    ASSERT_TRUE(pumpUntil([&] { return !popup->evoGuard().pending(); }));
    // The evolution effect plays first; the comparison and the next step's question wait 0.8 s,
    // and the evolve button waits with them.
    EXPECT_EQ(manager().CheckPanelBase(HeroEvoFinishPopup::kPath), nullptr);
    ASSERT_TRUE(tapAt(root, "Center/BtnEvo"));  // 0.2 s
    // With the frame inside pumpUntil and the tap's 0.2 s, these four frames reach about 0.1 + 0.2
    // + 0.4 = 0.7 s, still short of 0.8. The three frames after the check go past it. Adding a
    // frame anywhere before the check would break this test.
    frames(4);
    EXPECT_EQ(manager().CheckPanelBase(HeroEvoFinishPopup::kPath), nullptr);
    frames(3);
    auto* finish = dynamic_cast<HeroEvoFinishPopup*>(manager().CheckPanelBase(HeroEvoFinishPopup::kPath));
    ASSERT_NE(finish, nullptr);
    net::NetManager::Instance().Update(0.05);
    EXPECT_EQ(sent(module_hero::ID_HERO_EVO_REQ), 1) << "no evolve while the sequence played";
    // The label holds a name, a space and the value. Cutting after the last space leaves the
    // number, whatever the name is.
    const std::string after = text(*finish->gameObject(), "Center/Infos/Atc2");
    EXPECT_EQ(after.substr(after.rfind(' ') + 1), "65") << "attack 50 and the evolution's 15";
    // The total of 2 is the request from opening plus the one sent after the evolution.
    EXPECT_TRUE(server.waitUntil([&] { return sent(module_hero::ID_HERO_EVO_INFO_REQ) == 2; }))
        << "the screen asks for the next step";
}

// Short of silver, the evolve button sends nothing and offers the silver purchase; its OK asks
// for the purchase information.
TEST_F(GrowthScreensTest, EvolutionShortOfSilverOffersTheSilverPurchase) {
    auto* popup = open<HeroEvolutionPopup>(HeroEvolutionPopup::kPath, 0);
    ASSERT_NE(popup, nullptr);
    ASSERT_TRUE(server.waitForFrames(1));
    module_hero::PBMsgHeroEvoInfoRes info;
    info.set_hero_pos(2);
    info.set_need_level(2);
    info.set_silver(5001);  // one more than the player holds
    // The needed number is left unset and reads as 0, and the level is met, so silver is the only
    // test that fails and the alert must be the one for silver.
    info.add_stuff_list()->mutable_props_info()->set_props_info_id(3001001);
    server.send(module_hero::ID_HERO_EVO_INFO_RES, info);
    engine::GameObject& root = *popup->gameObject();
    ASSERT_TRUE(pumpUntil([&] { return text(root, "Center/Silver") == "5001"; }));
    ASSERT_TRUE(tapAt(root, "Center/BtnEvo"));
    frames(2);
    // The alert hangs under a canvas of its own and not under the popup, so it is looked up from
    // the scene.
    engine::GameObject* alerts = engine::GameObject::find("AlertCanvas");
    ASSERT_NE(alerts, nullptr);
    engine::GameObject* alert = alerts->findPath("AlertCommon(Clone)");
    ASSERT_NE(alert, nullptr) << "an alert, not a toast";
    auto* content = alert->findPath("offset/TextContent")->getComponent<ui::UIRichLabel>();
    ASSERT_NE(content, nullptr);
    EXPECT_EQ(content->text(), core::LanguageUtil::Get("Hero_EvolutionSilver"));
    EXPECT_EQ(text(*alert, "offset/ButtonOK/Label"), core::LanguageUtil::Get("Hero_EvolutiontoZC"));
    ASSERT_TRUE(tapAt(*alerts, "AlertCommon(Clone)/offset/ButtonOK"));
    ASSERT_TRUE(server.waitUntil([&] { return sent(module_shop::ID_GET_MONEY_GOODS_CONSUME) == 1; }));
    net::NetManager::Instance().Update(0.05);
    EXPECT_EQ(sent(module_hero::ID_HERO_EVO_REQ), 0);
}

// The result popups open in steps: back waits until the title panel's clip has opened, then the
// information panel's clip opens; an error on the way lets the player leave at once.
TEST_F(GrowthScreensTest, TheEvolutionResultOpensInStepsAndHoldsBackUntilTheTitle) {
    engine::LogCapture log;
    // This popup takes two sides of hero data instead of a team slot, so a local helper replaces
    // the fixture's open. The sides differ only in id and evolution step. One frame is run, which
    // leaves the title still opening when the caller gets the popup.
    auto open = [&](int afterId) {
        HeroDatas d1;
        d1.mHeroId = 1001;
        d1.mHeroAtc = 50;
        HeroDatas d2 = d1;
        d2.mHeroId = afterId;
        d2.mHeroEvo = 1;
        core::BundlePtr b = core::Bundle::create();
        b->setValue("data1", std::make_shared<const HeroDatas>(d1));
        b->setValue("data2", std::make_shared<const HeroDatas>(d2));
        manager().ShowPopup(HeroEvoFinishPopup::kPath, b);
        frames(1);
        return dynamic_cast<HeroEvoFinishPopup*>(manager().CheckPanelBase(HeroEvoFinishPopup::kPath));
    };
    HeroEvoFinishPopup* finish = open(1011);
    ASSERT_NE(finish, nullptr);
    EXPECT_TRUE(finish->bindMisses().empty());
    engine::GameObject& root = *finish->gameObject();
    auto clip = [&](const char* path) { return root.findPath(path)->getComponent<gui::UIPanel>()->baseClipRegion(); };
    EXPECT_FALSE(finish->canBack());
    // The key is really pressed as well as asked about: canBack alone would not show that the
    // handler obeys it.
    finish->onBackKey();
    frames(1);
    ASSERT_EQ(manager().CheckPanelBase(HeroEvoFinishPopup::kPath), finish) << "back is held during the title";
    // Back opens with the end of the title stage, and only then does the information clip start to
    // grow. The checks follow that order and would fail if the two stages ran together.
    frames(3);
    EXPECT_TRUE(finish->canBack());
    EXPECT_EQ(clip("Center/TitlePanel"), HeroEvoFinishPopup::kTitleClip);
    EXPECT_EQ(root.findPath("Center/Bg")->getComponent<gui::UIWidget>()->width(), HeroEvoFinishPopup::kOpenWidth);
    frames(5);
    EXPECT_EQ(clip("Center/Infos"), HeroEvoFinishPopup::kInfoClip);
    // Every name and value lies inside the opened clip, not only the talent line.
    const engine::Vec4 opened = HeroEvoFinishPopup::kInfoClip;
    int inside = 0;
    const engine::Transform& infos = root.findPath("Center/Infos")->transform();
    for (int i = 0; i < infos.childCount(); ++i) {
        const engine::Transform* child = infos.child(i);
        const auto* label = child->gameObject()->getComponent<gui::UILabel>();
        if (!label) continue;
        // The clip region is a centre and a size, so its vertical edges are y plus and minus half
        // of w. The label's own edges are taken the same way from its position and height.
        const float y = child->localPosition().y, half = static_cast<float>(label->height()) / 2;
        EXPECT_GE(y - half, opened.y - opened.w / 2) << child->gameObject()->name();
        EXPECT_LE(y + half, opened.y + opened.w / 2) << child->gameObject()->name();
        ++inside;
    }
    // The exact count keeps the loop from passing with nothing checked, and it must be changed
    // together with the template when a label is added or removed.
    EXPECT_EQ(inside, 15);
    EXPECT_EQ(root.findPath("Center/Hero")->transform().localScale(), (engine::Vec3{1, 1, 1}));
    finish->onClickBack();
    frames(2);
    EXPECT_EQ(manager().CheckPanelBase(HeroEvoFinishPopup::kPath), nullptr);

    // A form without a table row: logged, and back is open at once.
    HeroEvoFinishPopup* broken = open(4040);
    ASSERT_NE(broken, nullptr);
    EXPECT_TRUE(log.contains("the Hero Id is Errow : 4040"));
    EXPECT_TRUE(broken->canBack());
}

// The pet evolution's result goes through the pet hooks: the popup in pet mode shows the pet's
// two sides as the evolution page gave them, without the power rows.
TEST_F(GrowthScreensTest, ThePetEvolutionResultShowsThePetBeforeAndAfter) {
    // Installing fills the hook that the pet side calls. The test goes through the hook and never
    // opens the popup itself, so it covers the conversion of both sides too.
    installPetEvolutionResult();
    ASSERT_TRUE(features::wardrobe::petHooks().showEvolutionResult);
    features::wardrobe::PetEvoSide before;
    before.heroId = 1001;
    before.atk = 90;
    before.atkName = "Physical attack";
    before.hp = 800;
    before.wuliDef = 40;
    before.fashuDef = 41;
    before.power = 200;
    // The second side starts as a copy, so the two defences stay equal before and after, while
    // attack, health and evolution step change.
    features::wardrobe::PetEvoSide after = before;
    after.heroId = 1011;
    after.evolution = 1;
    after.atk = 140;
    after.hp = 1100;
    features::wardrobe::petHooks().showEvolutionResult(before, after);
    frames(1);
    auto* finish = dynamic_cast<HeroEvoFinishPopup*>(manager().CheckPanelBase(HeroEvoFinishPopup::kPath));
    ASSERT_NE(finish, nullptr);
    engine::GameObject& root = *finish->gameObject();
    auto text = [&](const char* name) {
        return root.findPath(std::string("Center/Infos/") + name)->getComponent<gui::UILabel>()->text();
    };
    struct Row {
        const char* label;
        std::string text;
    };
    // Attack joins the given name and the value, while health and defence are bare numbers. An
    // evolution step of 0 shows as an empty text and 1 as "+1".
    for (const Row& row : {Row{"Atc1", "Physical attack 90"}, Row{"Atc2", "Physical attack 140"}, Row{"Hp1", "800"},
                           Row{"Hp2", "1100"}, Row{"wDef1", "40"}, Row{"wDef2", "40"}, Row{"fDef1", "41"},
                           Row{"Evo1", ""}, Row{"Evo2", "+1"}})
        EXPECT_EQ(text(row.label), row.text) << row.label;
    // Both sides carry a power of 200, so the rows are hidden because of the pet mode and not
    // because a value is missing.
    EXPECT_FALSE(root.findPath("Center/Infos/Power1")->activeSelf()) << "a pet shows no power";
    EXPECT_FALSE(root.findPath("Center/Infos/Power2")->activeSelf());
}

// Sends the same reply twice, first unasked and then after a request, so the request is the only
// difference between nothing and an open screen.
TEST_F(GrowthScreensTest, TheTrainingOpensOnlyForARequestedReply) {
    module_hero::PBMsgHeroTrainingInfoRes res;
    res.set_client_param(0);
    auto* m = res.add_train_method();
    m->set_train_type(1);
    auto* c = m->mutable_consume()->add_props_list();
    c->set_props_info_id(21404);
    c->set_props_num(2);
    server.send(module_hero::ID_HERO_TRAINING_INFO_RES, res);
    // A condition that never holds runs every round of the pump. That gives the unasked reply time
    // to arrive and be handled before its lack of effect is checked.
    pumpUntil([] { return false; });
    EXPECT_EQ(manager().CheckPanelBase(HeroTrainPopup::kPath), nullptr) << "nobody asked";
    HeroTrainPopup* popup = askForTraining(res);
    ASSERT_NE(popup, nullptr);
    EXPECT_TRUE(popup->bindMisses().empty());
    EXPECT_EQ(popup->costs().stuffId, 21404);
    // One book held, two needed: the item source with the whole need, nothing sent.
    popup->onClickTrain();
    frames(2);
    EXPECT_NE(manager().CheckPanelBase("panels/ItemCollectPopup"), nullptr);
    net::NetManager::Instance().Update(0.05);
    EXPECT_EQ(sent(module_hero::ID_HERO_TRAINING_REQ), 0);
    // The refused training sent nothing and left the guard open, so the first replace goes out at
    // once and the second is stopped by it.
    popup->onClickRepalace();
    popup->onClickRepalace();
    ASSERT_TRUE(server.waitUntil([&] { return sent(module_hero::ID_HERO_TRANING_REPLACE_REQ) >= 1; }));
    net::NetManager::Instance().Update(0.05);
    EXPECT_EQ(sent(module_hero::ID_HERO_TRANING_REPLACE_REQ), 1) << "one replace in flight";
    core::MsgManager::Instance().SendMsg(core::MsgID::HEROTRAIN_NOTIFY);
    // The server never answers the replace here. The hero notice alone has to open the guard, or
    // the screen's buttons would stay blocked.
    EXPECT_FALSE(popup->trainGuard().pending());
}

// The training screen's four rows from the hero's training record, the buttons by the pending
// roll, the count dialog with its VIP-gated rows, and a trained value that moved.
TEST_F(GrowthScreensTest, TheTrainingRowsTheCountDialogAndAChangedValue) {
    engine::LogCapture log;
    // The arrays are in row order: life, physical defence, attack, magic defence. The caps are the
    // same on each call, and the cap of 0 for the last one is there for the "5/0" row.
    auto train = [](module_hero::PBHero& h, std::array<int, 4> cur, std::array<int, 4> change) {
        auto* t = h.mutable_hero_train();
        auto set = [](module_hero::PBHeroTrainAttr* a, std::array<int, 4> v) {
            a->set_life_max(v[0]);
            a->set_wuli_def(v[1]);
            a->set_atk(v[2]);
            a->set_fashu_def(v[3]);
        };
        set(t->mutable_attr(), cur);
        set(t->mutable_attr_max_limit(), {500, 50, 100, 0});
        set(t->mutable_tmp_attr(), change);
    };
    // A reference into the player's package, so a later change through it is what the open screen
    // reads when the notice comes.
    module_hero::PBHero& hero = app::PlayerData::Instance().heroPackage[2];
    train(hero, {100, 10, 20, 5}, {0, 0, 0, 0});
    app::PlayerData::Instance().vipLevel = 2;
    module_hero::PBMsgHeroTrainingInfoRes res;
    res.set_client_param(0);
    // The first method costs one 21402. The second costs two and 500 of item 1, which is the
    // second cost shown on its button.
    for (int type : {1, 2}) {
        auto* m = res.add_train_method();
        m->set_train_type(type);
        auto* c = m->mutable_consume()->add_props_list();
        c->set_props_info_id(21402);
        c->set_props_num(type);
        if (type == 2) {
            auto* silver = m->mutable_consume()->add_props_list();
            silver->set_props_info_id(1);
            silver->set_props_num(500);
        }
    }
    // The options are deliberately out of order: with VIP 2 the middle row, ten times at VIP 3, is
    // locked while the last one is open. The dialog keeps the reply's order, so radio 1 is the
    // locked row and radio 2 means three trainings.
    for (auto [times, vip] : {std::pair{1, 0}, {10, 3}, {3, 2}}) {
        auto* o = res.add_train_times();
        o->set_times(times);
        o->set_vip_lvl(vip);
    }
    HeroTrainPopup* popup = askForTraining(res);
    ASSERT_NE(popup, nullptr);
    EXPECT_TRUE(popup->bindMisses().empty());
    engine::GameObject& root = *popup->gameObject();
    ASSERT_EQ(popup->rows().size(), 4u);
    EXPECT_EQ(text(root, "Center/Rows/Row0/Value"), "100/500");
    EXPECT_EQ(text(root, "Center/Rows/Row2/Name"), "PPT_WULI_ATC") << "a physical attacker";
    EXPECT_EQ(root.findPath("Center/Rows/Row3")->transform().localPosition(), (engine::Vec3{130, -50, 0}));
    EXPECT_EQ(text(root, "Center/BtnType2/Con2"), "500") << "method 1's second cost";
    // No pending roll: train only, at the lower place.
    EXPECT_TRUE(root.findPath("Center/BtnTrain")->activeSelf());
    EXPECT_FALSE(root.findPath("Center/BtnRepalace")->activeSelf());

    // The count dialog: the VIP 3 row is listed but only explains itself.
    ASSERT_TRUE(tapAt(root, "Center/BtnChange"));
    frames(4);
    auto* dialog = dynamic_cast<ui::CommonSelectPopup*>(manager().CheckPanelBase("panels/CommonSelectPopup"));
    ASSERT_NE(dialog, nullptr);
    ASSERT_EQ(dialog->mSelectRadios.size(), 3u);
    dialog->onClickRadio(1);
    frames(2);
    // The count is still the 1 it had at opening: a locked row must not change it even for a
    // moment.
    EXPECT_EQ(popup->trainTimes(), 1);
    ASSERT_EQ(manager().CheckPanelBase("panels/CommonSelectPopup"), dialog) << "a locked row keeps the dialog";
    dialog->onClickRadio(2);
    frames(2);
    EXPECT_EQ(popup->trainTimes(), 3);
    EXPECT_EQ(manager().CheckPanelBase("panels/CommonSelectPopup"), nullptr);
    // Three trainings of one item each against three held: sent.
    popup->onClickTrain();
    ASSERT_TRUE(server.waitUntil([&] { return sent(module_hero::ID_HERO_TRAINING_REQ) == 1; }));
    const auto* sentTrain = server.frames().back().as<module_hero::PBMsgHeroTrainingReq>().get();
    ASSERT_NE(sentTrain, nullptr);
    EXPECT_EQ(sentTrain->train_times(), 3);

    // The hero notice: attack rose by the last roll, the new roll loses defence.
    train(hero, {100, 10, 25, 5}, {4, -3, 0, 0});
    // The record was changed in place above, and the rows redraw only on this notice. Attack went
    // from 20 to 25 since the last drawing, and that difference is what starts the effect on its
    // row.
    core::MsgManager::Instance().SendMsg(core::MsgID::HEROTRAIN_NOTIFY);
    frames(1);
    EXPECT_EQ(text(root, "Center/Rows/Row2/Value"), "25/100");
    // The sign picks the colour: a loss is red with its minus, a gain green with a plus added.
    EXPECT_EQ(text(root, "Center/Rows/Row1/Change"), "[ff0000]-3");
    EXPECT_TRUE(root.findPath("Center/Rows/Row1/Down")->activeSelf());
    EXPECT_EQ(text(root, "Center/Rows/Row0/Change"), "[00ff00]+4");
    EXPECT_EQ(text(root, "Center/Rows/Row3/Value"), "5/0") << "a cap of 0";
    EXPECT_TRUE(log.contains("can not find effect 8100004 ")) << "the moved value's effect, missing here";
    EXPECT_TRUE(root.findPath("Center/BtnTrain")->activeSelf());
    EXPECT_TRUE(root.findPath("Center/BtnRepalace")->activeSelf()) << "a loss may be taken or trained over";
    // The training request sent earlier got no reply in this test; the notice is what ended it.
    EXPECT_FALSE(popup->trainGuard().pending());
}

// Checks the three kinds of row text, the lock and the hint of the count dialog at VIP levels 0, 2
// and 3, without a screen.
TEST(GrowthRules, TrainingCountRowsByVipLevel) {
    std::vector<module_hero::PBHeroTrainTimes> options(3);
    for (auto [i, times, vip] : {std::tuple{0, 1, 0}, {1, 5, 2}, {2, 10, 3}}) {
        options[i].set_times(times);
        options[i].set_vip_lvl(vip);
    }
    // This test has no fixture to set the texts, so it loads its own. Each kind of row has its own
    // pattern, which lets the result show which one was chosen.
    core::LanguageUtil::Init("HeroSelectTimesPopup_TrainTimes = x{0}\nHeroSelectTimesPopup_TrainTimesVip = x{0} VIP{1}\n"
                             "HeroSelectTimesPopup_TrainTimesOpen = x{0} open\nHeroTrainPopup_TrainVipLevel = VIP{0} for x{1}\n");
    struct Case {
        int vip;
        std::vector<bool> selectable;
        std::string second;
    };
    // A level equal to the option's opens it: at VIP 2 the five-times row turns from "x5 VIP2" to
    // "x5 open". At VIP 0 only the row without a condition can be chosen.
    for (const Case& c : {Case{0, {true, false, false}, "x5 VIP2"}, Case{2, {true, true, false}, "x5 open"},
                          Case{3, {true, true, true}, "x5 open"}}) {
        const ui::CommonSelectPopup::Rows rows = trainTimesRows(options, c.vip);
        ASSERT_EQ(rows.size(), 3u);
        for (size_t i = 0; i < 3; ++i) {
            EXPECT_EQ(rows[i]._canSelect, c.selectable[i]) << "vip " << c.vip << " row " << i;
            // The value handed back on a click is the number of trainings, not the row's index.
            EXPECT_EQ(rows[i]._callbackParm, options[i].times());
        }
        // A row that needs no VIP level shows the plain count, with neither the level nor the word
        // for an opened row.
        EXPECT_EQ(rows[0]._Descrip, "x1");
        EXPECT_EQ(rows[1]._Descrip, c.second);
        EXPECT_EQ(rows[2]._TipDescrip, c.vip < 3 ? "VIP3 for x10" : "");
    }
}

// The player's level-up result: the rows from the held notice, the unlock item of the next
// feature (locked: its click closes and tells the result screens; open: its click jumps), and
// the background that closes only after the rows had their time.
TEST_F(GrowthScreensTest, TheLevelUpResultShowsTheRowsAndTheNextFeature) {
    assets::IconAtlas::resetForTests();  // room for the unlock item's two pictures
    std::vector<std::string> jumps;
    growthServices().jumpToModule = [&](const std::string& key) { jumps.push_back(key); };
    int closed = 0;
    engine::Subscription sub = core::MsgManager::Instance().subscribe(
        core::MsgID::CLOSE_LEVEL_UP_PANEL, [&](int32_t, const core::BundlePtr&) { ++closed; });
    EXPECT_EQ(config::ProtoManager::Instance().getProto<LevelUpUnlockConfig>()->GetConfigMaxLevel(), 99) << "99 below a table of level 32";
    EXPECT_EQ(config::ProtoManager::Instance().getProto<LevelUpUnlockConfig>()->GetLevelupUnlockConfig(32)->iconcolor(), 6) << "the first row of a level";
    app::PlayerData& p = app::PlayerData::Instance();
    // Level 30 lies past the row for 25 and before those for 32, so 32 is the next feature and
    // still locked.
    p.level = 30;
    module_core::PBMsgRoleLevelUpNotify notice;
    notice.mutable_old_value()->set_level(29);
    notice.mutable_cur_value()->set_level(30);
    notice.mutable_cur_value()->set_power(880);
    notice.mutable_cur_value()->set_energy(12);
    notice.mutable_cur_value()->set_energy_limit(60);
    p.levelUpData = notice;
    p.isLevelUp = true;
    installLevelUpCheck();
    // The check needs the notice and the raised flag, and it uses the flag up: the second call
    // finds it down and returns false. A test that wants the popup again has to raise the flag
    // first.
    EXPECT_TRUE(LevelUpResultPopup::CheckLevelUp(0, 0));
    EXPECT_FALSE(LevelUpResultPopup::CheckLevelUp(0, 0)) << "no new notice";
    frames(3);
    LevelUpResultPopup* popup = LevelUpResultPopup::Instance();
    ASSERT_NE(popup, nullptr);
    EXPECT_TRUE(popup->bindMisses().empty());
    engine::GameObject& root = *popup->gameObject();
    EXPECT_EQ(text(root, "Center/Level/NewValueLabel"), "30");
    EXPECT_EQ(text(root, "Center/Level/OldValueLabel"), "29");
    EXPECT_EQ(text(root, "Center/Power/NewValueLabel"), "880");
    EXPECT_EQ(text(root, "Center/Energy/NewValueLabel"), "12/60");
    EXPECT_EQ(text(root, "Center/Unlock/Name"), "Feature 32");
    EXPECT_EQ(text(root, "Center/Unlock/Tip"), "Opens later");
    // The frame and the icon are pictures of the shared icon atlas, held while the popup shows.
    assets::IconAtlas& atlas = assets::IconAtlas::Instance();
    const std::string framePath = "textures/icons/item/frame/card_frame_orange_s.png";
    // The frame's file follows from colour 6 of the first level 32 row, the icon's from that row's
    // own resource name.
    for (auto [path, picture] : {std::pair{framePath, "Center/Unlock/Frame"},
                                 std::pair{std::string("icons/unlock_32"), "Center/Unlock/Icon"}}) {
        auto* texture = root.findPath(picture)->getComponent<gui::UITexture>();
        ASSERT_NE(texture, nullptr) << picture;
        ASSERT_NE(atlas.find(path), nullptr) << path;
        // Exactly one reference each: the popup takes its pictures once, and the count must return
        // to 0 when it closes.
        EXPECT_EQ(atlas.find(path)->refCount(), 1) << path;
        EXPECT_NE(texture->material(), nullptr) << picture;
        EXPECT_EQ(texture->uvRect(), atlas.find(path)->uv()) << picture;
    }
    ASSERT_TRUE(tapAt(root, "Back"));
    EXPECT_NE(LevelUpResultPopup::Instance(), nullptr) << "the rows' time has not passed";
    // Sixteen frames, 1.6 s, let the rows finish. The early tap on the background before them had
    // to leave the popup open.
    frames(16);
    ASSERT_TRUE(tapAt(root, "Center/Unlock"));
    frames(2);
    EXPECT_EQ(LevelUpResultPopup::Instance(), nullptr) << "a locked feature's item closes";
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(atlas.find(framePath)->refCount(), 0) << "released with the popup";
    EXPECT_TRUE(jumps.empty());
    // At level 32 the feature is open and its item jumps.
    p.level = 32;
    // The old notice is used again and still speaks of level 30. The feature counts as open
    // because the player's own level is now 32.
    p.isLevelUp = true;
    EXPECT_TRUE(LevelUpResultPopup::CheckLevelUp(0, 0));
    frames(3);
    popup = LevelUpResultPopup::Instance();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(text(*popup->gameObject(), "Center/Unlock/Tip"), "Open now");
    ASSERT_TRUE(tapAt(*popup->gameObject(), "Center/Unlock"));
    EXPECT_EQ(jumps, std::vector<std::string>{"MODULE_BAG"});
}

// The level-up result's close hint blinks between full alpha and 0.2, a second each way; a refresh
// of the open popup (another notice and check) keeps a background close that is already allowed.
TEST_F(GrowthScreensTest, TheLevelUpResultBlinksItsHintAndARefreshKeepsItsGateOpen) {
    app::PlayerData& p = app::PlayerData::Instance();
    p.level = 30;
    module_core::PBMsgRoleLevelUpNotify notice;
    notice.mutable_old_value()->set_level(29);
    notice.mutable_cur_value()->set_level(30);
    p.levelUpData = notice;
    p.isLevelUp = true;
    ASSERT_TRUE(LevelUpResultPopup::CheckLevelUp(0, 0));
    frames(3);
    LevelUpResultPopup* popup = LevelUpResultPopup::Instance();
    ASSERT_NE(popup, nullptr);
    engine::GameObject* hint = popup->gameObject()->findPath("Center/GoOn");
    ASSERT_NE(hint, nullptr);
    auto* blink = hint->getComponent<gui::TweenAlpha>();
    // The hint's tween must already exist three frames after opening, long before the background
    // close is allowed.
    ASSERT_NE(blink, nullptr) << "the hint blinks";
    EXPECT_EQ(blink->style(), gui::TweenStyle::PingPong);
    EXPECT_DOUBLE_EQ(blink->duration(), 1.0);
    EXPECT_FLOAT_EQ(blink->to(), 0.2f);
    frames(16);
    ASSERT_TRUE(popup->animationEnded());
    // Only the notice moves to 31 while the player's level stays at 30, so the new number in the
    // row proves that the refresh read the notice.
    notice.mutable_cur_value()->set_level(31);
    p.levelUpData = notice;
    p.isLevelUp = true;
    // With the popup open, the check redraws it in place. Starting the row animation over would
    // close the gate again and make the player wait a second time.
    ASSERT_TRUE(LevelUpResultPopup::CheckLevelUp(0, 0));
    EXPECT_EQ(text(*popup->gameObject(), "Center/Level/NewValueLabel"), "31") << "refreshed";
    EXPECT_TRUE(popup->animationEnded()) << "the refresh keeps the gate open";
    // A tap on the background outside the window's frame.
    engine::Input& input = engine::Input::of(world);
    input.touchDown(0, {20, 20});
    // The break ends the input frame, so the press and the release are seen in separate frames as
    // a real tap.
    input.frameBreak();
    input.touchUp(0, {20, 20});
    input.frameBreak();
    frames(4);
    EXPECT_EQ(LevelUpResultPopup::Instance(), nullptr) << "a background tap closes it at once";
}

// The result comes with the level-up flash over it: the mask cleared, the role's effect under the
// centre, the back key swallowed, and the flash gone after five seconds; the title's face holds
// the back light.
TEST_F(GrowthScreensTest, TheLevelUpFlashShowsOverTheResultAndGoesByItself) {
    assets::registerSceneEffectComponents();
    // The flash and the back light take their effects from this manager, so it has to exist before
    // the check opens the popup.
    engine::GameObject::create("Effects")->addComponent<assets::EffectManager>();
    app::PlayerData& p = app::PlayerData::Instance();
    p.level = 30;
    module_core::PBMsgRoleLevelUpNotify notice;
    notice.mutable_old_value()->set_level(29);
    notice.mutable_cur_value()->set_level(30);
    p.levelUpData = notice;
    p.isLevelUp = true;
    EXPECT_TRUE(LevelUpResultPopup::CheckLevelUp(0, 0));
    frames(4);
    LevelUpResultPopup* popup = LevelUpResultPopup::Instance();
    ASSERT_NE(popup, nullptr);
    engine::GameObject* face = popup->gameObject()->findPath("Center/Tittle/face_qm_6");
    ASSERT_NE(face, nullptr);
    engine::GameObject* light = face->findChild("effect_3000005");
    ASSERT_NE(light, nullptr) << "the back light's holder under the face";
    EXPECT_EQ(light->transform().localPosition().x, -20.f);
    // One call to the check opens both the result and this flash, which is a popup of its own and
    // closes apart from the result.
    auto* flash = dynamic_cast<Effect_LevelUp_Popup*>(manager().CheckPanelBase(Effect_LevelUp_Popup::kPath));
    ASSERT_NE(flash, nullptr) << "the flash over the result";
    ASSERT_NE(flash->effect(), nullptr) << "the role's level-up effect";
    EXPECT_EQ(flash->effect()->transform().parent()->gameObject()->name(), "EffectCenter");
    EXPECT_EQ(flash->gameObject()->findChild("Mask")->getComponent<gui::UIWidget>()->alpha(), 0.f);
    // Returning true means the key was taken. That the flash is still found 40 frames later shows
    // that the key did not close it either.
    EXPECT_TRUE(flash->onBackKey()) << "swallowed";
    // Together with the four frames above this makes about 4.4 s, under the five seconds. The next
    // twenty frames bring it to about 6.4 s.
    frames(40);  // frames of 0.1 s
    EXPECT_NE(manager().CheckPanelBase(Effect_LevelUp_Popup::kPath), nullptr) << "still within its five seconds";
    frames(20);
    EXPECT_EQ(manager().CheckPanelBase(Effect_LevelUp_Popup::kPath), nullptr);
    EXPECT_NE(LevelUpResultPopup::Instance(), nullptr) << "the result stays";
}

// The unlock alert shows the level's text; back closes it, the task button opens the task list.
TEST_F(GrowthScreensTest, TheUnlockAlertShowsItsLevelAndLeadsToTheTasks) {
    // A minimal panel under the task list's path, enough for the button to open something that can
    // be found.
    engine::Templates::registerTemplate(
        "panels/TaskPopup", {{"name", "TaskPopup"}, {"layer", 5}, {"components", {{{"type", "UIPanel"}}, {{"type", "PanelBase"}}}}});
    UnlockLeveAlertPopup::ShowPopup(25);
    frames(3);
    auto* alert = manager().CheckPanelBase(UnlockLeveAlertPopup::kPath);
    ASSERT_NE(alert, nullptr);
    EXPECT_TRUE(alert->bindMisses().empty());
    EXPECT_EQ(text(*alert->gameObject(), "Center/Content"), "Opens at 25");
    ASSERT_TRUE(tapAt(*alert->gameObject(), "Center/BtnBack"));
    frames(2);
    EXPECT_EQ(manager().CheckPanelBase(UnlockLeveAlertPopup::kPath), nullptr);
    // The back button closed the first alert, so a second one is shown to try the other button,
    // which has to close the alert as well as open the tasks.
    UnlockLeveAlertPopup::ShowPopup(25);
    frames(3);
    alert = manager().CheckPanelBase(UnlockLeveAlertPopup::kPath);
    ASSERT_NE(alert, nullptr);
    ASSERT_TRUE(tapAt(*alert->gameObject(), "Center/BtnTask"));
    frames(2);
    EXPECT_EQ(manager().CheckPanelBase(UnlockLeveAlertPopup::kPath), nullptr);
    EXPECT_NE(manager().CheckPanelBase("panels/TaskPopup"), nullptr);
}

// The main heroine's title carries the player's own name as plain text inside its colour tag.
TEST_F(GrowthScreensTest, TheRoleNameInATitleIsEscaped) {
    // The name contains a colour tag of its own. Put into the title unescaped, it would turn the
    // rest of the text red.
    app::PlayerData::Instance().roleName = "Lan [ff0000]Ruo";
    // The first argument decides whose name is used: 1 takes the player's name and 2 the name from
    // the hero table, with the same hero id in both calls.
    const std::string title = heroTitle(1, 1001, 3);
    EXPECT_NE(title.find(gui::escapeMarkup("Lan [ff0000]Ruo")), std::string::npos) << title;
    // The raw name must be absent as well. This also fails if escaping returned the name
    // unchanged, which the check above would let through.
    EXPECT_EQ(title.find("Lan [ff0000]Ruo"), std::string::npos) << title;
    EXPECT_NE(heroTitle(2, 1001, 3).find("Li"), std::string::npos) << "other heroines by their table name";
    EXPECT_EQ(heroTitle(2, 999, 3), "") << "no table row";
}

// Goes through the outcomes of the one decision that clicks and hold repeats share, without a
// screen or a clock.
TEST(GrowthRules, BookUseOnClickAndOnEachRepeat) {
    // The base case passes each test: level 3 is below 5, experience 100 is below the cap of 500,
    // and nothing is pending.
    BookUseInput ready;
    ready.heroLevel = 3;
    ready.playerLevel = 5;
    ready.heroExp = 100;
    ready.capExp = 500;
    struct Row {
        const char* what;
        BookUseInput in;
        int id;
        int count;
        BookUse use;
    };
    // Copies the base case and changes one thing, so a wrong outcome in a row points to a single
    // condition.
    auto with = [&](auto change) {
        BookUseInput in = ready;
        change(in);
        return in;
    };
    const std::vector<Row> rows = {
        {"ready", ready, 21401, 2, BookUse::Send},
        {"a use in flight", with([](auto& i) { i.pending = true; }), 21401, 2, BookUse::Ignore},
        {"no book id", ready, 0, 2, BookUse::Ignore},
        {"no book left", ready, 21401, 0, BookUse::ItemSource},
        {"at the player's level", with([](auto& i) { i.heroLevel = 5; }), 21401, 2, BookUse::MaxLevelToast},
        {"above the next level's experience", with([](auto& i) { i.heroExp = 501; }), 21401, 2, BookUse::OverflowToast},
        {"at it exactly", with([](auto& i) { i.heroExp = 500; }), 21401, 2, BookUse::Send},
        {"the preview's cap", with([](auto& i) { i.isMax = true; }), 21401, 2, BookUse::Ignore},
        {"no experience rows", with([](auto& i) { i.capExp.reset(); }), 21401, 2, BookUse::Ignore},
    };
    for (const Row& row : rows) EXPECT_EQ(decideBookUse(row.in, row.id, row.count), row.use) << row.what;
    // The result is an index into the counts, not a book id; with {0, 0, 3, 1} the first count
    // above 0 is at 2. An empty bag gives no value instead of an index.
    EXPECT_EQ(firstHeldBook({0, 0, 3, 1}), 2);
    EXPECT_EQ(firstHeldBook({0, 0, 0, 0}), std::nullopt);
    EXPECT_EQ(expShown(150, 100, 300).a, 50);
    EXPECT_EQ(expShown(150, 100, 300).b, 200);
    // Without a next level there is no span to measure, so the upper number is the hero's whole
    // experience and not a difference.
    EXPECT_EQ(expShown(7000, 6000, std::nullopt).b, 7000) << "the last level";
}

// Covers which buttons a pending roll allows and where they stand, then how the costs of several
// methods are sorted into one item with a count for each method.
TEST(GrowthRules, TrainingButtonsAndCostsPerMethodIndex) {
    struct Row {
        std::vector<int> roll;
        bool train, replace;
        float trainY, replaceY;
    };
    // The three rolls are the three states: no roll leaves only training, a roll without a loss
    // must be taken, and any loss offers both. A button alone stands at -300; with both shown,
    // replace moves up to -220. A height of 0 belongs to a hidden button and is not compared.
    for (const Row& r : std::vector<Row>{{{0, 0, 0, 0}, true, false, -300, 0},
                                         {{5, 0, 3, 0}, false, true, 0, -300},
                                         {{5, -2, 0, 1}, true, true, -300, -220}}) {
        TrainButtons b = trainButtons(r.roll[0], r.roll[1], r.roll[2], r.roll[3]);
        EXPECT_EQ(b.train, r.train);
        EXPECT_EQ(b.replace, r.replace);
        if (r.train) {
            EXPECT_EQ(b.trainY, r.trainY);
        }
        if (r.replace) {
            EXPECT_EQ(b.replaceY, r.replaceY);
        }
    }
    auto method = [](std::vector<std::pair<int, int>> costs) {
        module_hero::PBHeroTrainMethod m;
        for (auto [id, n] : costs) {
            auto* c = m.mutable_consume()->add_props_list();
            c->set_props_info_id(id);
            c->set_props_num(n);
        }
        return m;
    };
    // Method 1 pays silver only: its count of the item is 0, and method 2 keeps its own.
    TrainCosts c = trainCosts({method({{21404, 1}}), method({{1, 500}, {2, 20}}), method({{21404, 3}, {2, 50}})});
    // The item is the one the first method names. The others are counted against that id, so {1,
    // 500} and {2, 20} add nothing and the third method gives 3, with 50 as its second cost.
    EXPECT_EQ(c.stuffId, 21404);
    EXPECT_EQ(c.perMethod, (std::vector<int>{1, 0, 3}));
    EXPECT_EQ(c.secondCost[2], 50);
    engine::LogCapture log;
    // The second method has a single cost here. It is logged, and its count stays 0 although that
    // cost names the item and asks for 2.
    TrainCosts bad = trainCosts({method({{21404, 1}}), method({{21404, 2}})});
    EXPECT_TRUE(log.contains("Consume2 is Error"));
    EXPECT_EQ(bad.perMethod, (std::vector<int>{1, 0}));
    // A method without costs leaves the item id at -1, the value for no item found.
    TrainCosts none = trainCosts({method({})});
    EXPECT_TRUE(log.contains("Consume1 is Error"));
    EXPECT_TRUE(log.contains("StuffID is not Init "));
    EXPECT_EQ(none.stuffId, -1);
}

// The arguments come in pairs of held and needed: level, souls, silver. The order of the tests
// decides which message a player sees when several are short, and each row clears one more of
// them. Equal amounts are enough.
TEST(GrowthRules, EvolutionTestsInOrderAndTheSoulBackground) {
    EXPECT_EQ(evolveCheck(10, 20, 0, 5, 0, 100), EvolveCheck::LevelShort) << "level first, though all are short";
    EXPECT_EQ(evolveCheck(20, 20, 4, 5, 0, 100), EvolveCheck::SoulsShort);
    EXPECT_EQ(evolveCheck(20, 20, 5, 5, 99, 100), EvolveCheck::SilverShort);
    EXPECT_EQ(evolveCheck(20, 20, 5, 5, 100, 100), EvolveCheck::Ready);
    EXPECT_EQ(evolveCheck(20, 20, 0, 0, 100, 100), EvolveCheck::Ready) << "a soul need of 0";
    // The background is 8 wider than the text, up to 80: 40 gives 48, 72 gives exactly 80, and 73
    // would give 81 and is held at 80.
    EXPECT_EQ(soulBackgroundWidth(40), 48);
    EXPECT_EQ(soulBackgroundWidth(72), 80);
    EXPECT_EQ(soulBackgroundWidth(73), 80);
    EXPECT_EQ(unlockFrameName(6), "textures/icons/item/frame/card_frame_orange_s.png");
    EXPECT_EQ(unlockFrameName(1), "textures/icons/item/frame/card_frame_gray_s.png");
    // A colour of 0 has no frame and gives an empty name.
    EXPECT_EQ(unlockFrameName(0), "");
}

}  // namespace

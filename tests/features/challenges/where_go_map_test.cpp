// The hunt's map page in the activity-battles hub, on the shipped templates against the hunt
// world: the page asks for the map, the nodes follow the world's record, a tapped node opens its
// gates and a gate fights the node once; won nodes fill the jigsaw until the boss is offered,
// whose fight goes out once; a tap on the whole jigsaw opens the finished popup, whose fight the
// world answers with the boss battle. And the map's scroll rule as a table.
#include <gtest/gtest.h>

#include "../../assets/folder_paths.h"
#include "assets/textures/texture_loader.h"
#include "challenge_fixture.h"
#include "config/db_configs.pb.h"
#include "core/back_key_manager.h"
#include "config/proto_manager.h"
#include "engine/input_script.h"
#include "engine/render/texture.h"
#include "features/activities/active_battle_popup.h"
#include "features/battle/fight_data.h"
#include "features/challenges/active_where_go_config.h"
#include "features/challenges/hunt_services.h"
#include "features/challenges/pin_tu_manager.h"
#include "features/challenges/where_go_info.h"
#include "features/challenges/where_go_map.h"
#include "features/challenges/where_go_popups.h"
#include "gui/label.h"
#include "gui/panel.h"
#include "gui/texture_widget.h"
#include "gui/widget.h"
#include "protocol/module_fight.pb.h"
#include "protocol/module_find_emperor.pb.h"
#include "testing/server/world/player_state.h"
#include "testing/server/world/where_go_world.h"

namespace challengetest {
namespace {

namespace fe = module_find_emperor;
using core::MsgID;
using features::battle::FightData;
using features::challenges::WhereGoInfo;
using testserver::WhereGoWorld;

TEST(WhereGoRules, MapPosition) {
    struct Case {
        int current;
        float height;
        float y;
    };
    const Case cases[] = {
        {6, 960, 445}, {7, 960, -116}, {6, 1136, 445}, {7, 1136, 180 - 360 * 0.7f}};
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(
            features::challenges::where_go_rules::mapPositionY(c.current, 10, c.height, 445), c.y)
            << c.current << " at " << c.height;
}

constexpr const char* kMapPage =
    "UIRoot/PopupCanvas/ActiveBattlePopup(Clone)/Pages/ActiveWhereGoMap(Clone)";
constexpr const char* kGates = "UIRoot/PopupCanvas/ActiveWhereGoGateInfoPopup(Clone)";

class WhereGoMapRoad : public ChallengeServerTest {
protected:
    WhereGoMapRoad() {
        useShippedScreens({"panels/BattleWinPopup", "panels/BattleLosePopup",
                           "panels/GateInfoPopup", "panels/VipBuyInfoPopup"});
        features::activities::registerActiveBattleHub();
        loadConfig();
        listHubActivity(24);
        gameWorld = testserver::GameWorld::create(server);
        gameWorld->addAccount(testserver::sampleAccount("seeker", "Seeker", 7001));
        gameWorld->bindNextConnection("seeker");
        auto module = std::make_unique<WhereGoWorld>(*gameWorld);
        hunt = module.get();
        gameWorld->addModule(std::move(module));
        connect();
        recordPosts({MsgID::FIGHT_START});
    }
    ~WhereGoMapRoad() override { WhereGoInfo::clearInstance(); }
    features::challenges::WhereGoMapPopup* page() {
        auto* go = engine::GameObject::find(kMapPage);
        return go ? go->getComponent<features::challenges::WhereGoMapPopup>() : nullptr;
    }
    void endBattle(bool win) {
        core::BundlePtr start;
        for (size_t i = 0; i < posted.size(); ++i)
            if (posted[i] == MsgID::FIGHT_START) start = bundles[i];
        ASSERT_NE(start, nullptr);
        const int32_t battleId =
            start->contains("battle_id") ? start->getValue<int32_t>("battle_id") : 0;
        module_fight::PBFightEndReportList reports;
        reports.add_end_report();
        FightData::Instance().SetFightData(start, battleId, FightData::WhereGo, false);
        FightData::Instance().FightEnd(win, &reports, 0, 0);
        settle();
    }
    // The hub opened on the hunt's page, which asks the world for the map.
    void openHunt() {
        auto bundle = core::Bundle::create();
        bundle->setValue("ActiveId", 24);
        ui::PanelManager::Instance().ShowPopup(features::activities::ActiveBattlePopup::kPath,
                                               bundle);
        settle();
    }
    // The node tapped, its first gate fought and won, and the win screen left.
    void winNode(int32_t node) {
        tap(std::string(kMapPage) + "/MapView/DragRoot/Map/" +
            page()->nodes()[node - 1]->gameObject()->name());
        tap(std::string(kGates) + "/Entries/Entry1");
        endBattle(true);
        ui::PanelManager::Instance().ClosePopup("panels/BattleWinPopup");
        WhereGoInfo::Instance().refreshMap(false);
        frames(5);
    }
    int fights() const {
        return static_cast<int>(std::count(posted.begin(), posted.end(), MsgID::FIGHT_START));
    }

    std::shared_ptr<testserver::GameWorld> gameWorld;
    WhereGoWorld* hunt = nullptr;
};

TEST_F(WhereGoMapRoad, TheHuntFromItsMapThroughTheGatesToTheBossOffer) {
    openHunt();
    ASSERT_NE(page(), nullptr) << "the hub made the hunt's page";
    ASSERT_EQ(page()->nodes().size(), 9u);
    EXPECT_FALSE(page()->nodes()[0]->mIsLock);
    EXPECT_TRUE(page()->nodes()[1]->mIsLock);
    EXPECT_EQ(page()->gameObject()->findPath("LeftTimes")->getComponent<gui::UILabel>()->text(),
              "Resets left: 1/1");

    for (int32_t node = 1; node <= 9; ++node) {
        SCOPED_TRACE(node);
        ASSERT_EQ(page()->nodes().size(), 9u);
        tap(std::string(kMapPage) + "/MapView/DragRoot/Map/" +
            page()->nodes()[node - 1]->gameObject()->name());
        ASSERT_NE(engine::GameObject::find(kGates), nullptr) << "the gate popup";
        auto* gates = engine::GameObject::find(kGates)
                          ->getComponent<features::challenges::WhereGoGateInfoPopup>();
        if (node % 2 == 1) {
            tap(std::string(kGates) + "/Entries/Entry1");
        } else {
            // Two presses before the battle starts send one fight.
            gates->OnClickEntry(WhereGoWorld::battleIdOf(node, 1), 1);
            gates->OnClickEntry(WhereGoWorld::battleIdOf(node, 1), 1);
            settle();
        }
        ASSERT_EQ(fights(), node);
        EXPECT_EQ(sent(fe::ID_EMPEROR_FIGHT_BATTLE_REQ).size(), static_cast<size_t>(node));
        EXPECT_FALSE(isOpen(features::challenges::WhereGoGateInfoPopup::kPath))
            << "the battle closes it";
        endBattle(true);
        ASSERT_TRUE(gameWorld->refusals().empty()) << gameWorld->refusals().back().why;
        // Leaving the win screen redraws the map (the stand-in win screen does not).
        ui::PanelManager::Instance().ClosePopup("panels/BattleWinPopup");
        WhereGoInfo::Instance().refreshMap(false);
        frames(40);
        EXPECT_TRUE(page()->nodes()[node - 1]->data.isPass || node == 9);
        if (node == 1) {
            // A won node shows its three stars, small ones on a node without a boss.
            engine::GameObject* stars = page()->nodes()[0]->gameObject()->findPath("Star");
            ASSERT_NE(stars, nullptr);
            EXPECT_TRUE(stars->findPath("smallStar2")->activeSelf());
            EXPECT_FALSE(stars->findPath("bigStar0")->activeSelf());
            EXPECT_FALSE(page()->nodes()[1]->gameObject()->findPath("Star/smallStar0")->activeSelf());
        }
    }
    EXPECT_TRUE(WhereGoInfo::Instance().IsFinished());
    // The last win redraws with the jigsaw whole: the boss is offered.
    WhereGoInfo::Instance().refreshMap(true);
    settle();
    EXPECT_TRUE(isOpen("panels/GateInfoPopup"));
    EXPECT_TRUE(page()->gameObject()->findPath("Pintu/Cell8/Owned")->activeSelf());
    EXPECT_TRUE(page()->gameObject()->findPath("BtnPintu/Dot")->activeSelf());
}

// The map scrolls in its own window: the nodes are clipped to it, it leaves the description,
// the progress, the resets, both buttons and the jigsaw uncovered, and the current node is in it.
TEST_F(WhereGoMapRoad, TheMapsWindowLeavesThePagesLinesAndJigsawUncovered) {
    openHunt();
    ASSERT_NE(page(), nullptr);
    ASSERT_EQ(page()->nodes().size(), 9u);
    engine::GameObject* root = page()->gameObject();
    const engine::Transform& space = root->transform();
    struct Area {
        float left, bottom, right, top;
        bool intersects(const Area& o) const {
            return left < o.right && o.left < right && bottom < o.top && o.bottom < top;
        }
        bool holds(const Area& o) const {
            return left <= o.left && o.right <= right && bottom <= o.bottom && o.top <= top;
        }
    };
    auto area = [&](const auto& w) {
        const gui::Corners c = w.worldCorners();
        const engine::Vec3 low = space.inverseTransformPoint(c[0]), high = space.inverseTransformPoint(c[2]);
        return Area{low.x, low.y, high.x, high.y};
    };
    ASSERT_NE(root->findPath("MapView"), nullptr) << "the map's window";
    auto* view = root->findPath("MapView")->getComponent<gui::UIPanel>();
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(view->hasClipping());
    const Area window = area(*view);
    for (const char* path : {"Desc", "Progress", "LeftTimes", "BtnReset", "BtnPintu", "Pintu"}) {
        for (const gui::UIWidget* w : root->findPath(path)->getComponentsInChildren<gui::UIWidget>()) {
            if (!w->gameObject()->activeInHierarchy()) continue;
            EXPECT_FALSE(window.intersects(area(*w))) << w->gameObject()->path();
        }
    }
    const auto* first = page()->nodes()[0]->gameObject()->getComponent<gui::UIWidget>();
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(window.holds(area(*first))) << "the open node is shown whole";
}

TEST_F(WhereGoMapRoad, TheBossOfferFightsOnceUntilTheBattleStarts) {
    features::challenges::WhereGoMapPopup::OpenPintuPopup();
    frames(3);
    // The offer's fight call, pressed twice before any battle starts.
    ui::PanelBase* offer = ui::PanelManager::Instance().CheckPanelBase("panels/GateInfoPopup");
    ASSERT_NE(offer, nullptr);
    ASSERT_NE(offer->bundle(), nullptr);
    EXPECT_TRUE(offer->bundle()->getValue<bool>("whereGo"));
    auto call =
        offer->bundle()->getValue<std::shared_ptr<std::function<void(int32_t)>>>("fightCall");
    ASSERT_NE(call, nullptr);
    (*call)(0);
    (*call)(0);
    EXPECT_EQ(sent(fe::ID_EMPEROR_FIGHT_BOSS_REQ).size(), 1u);
}

TEST_F(WhereGoMapRoad, TheCampaignsRecordsNameAndPlaceTheNodesMarkTheBossDropAndDressTheGatePopup) {
    // The campaign's battle table, as its slot answers: node 5's battle is missing, node 9 is
    // the boss.
    features::challenges::huntServices().battleRecord =
        [](int32_t battleId) -> std::optional<features::challenges::HuntBattleRecord> {
        for (int32_t node = 1; node <= 9; ++node) {
            if (battleId != WhereGoWorld::battleIdOf(node, 0)) continue;  // the first choice
            if (node == 5) return std::nullopt;
            features::challenges::HuntBattleRecord r;
            r.battleName = "Gate " + std::to_string(node);
            r.pos = {10.0f * node, 100.0f * node, 0};
            r.bossId = node == 9 ? 300 : 0;
            r.stageImage = "textures/heros/stage_" + std::to_string(node);
            r.gateBg = "battle/gate_" + std::to_string(node);
            r.imageOffset = 15;
            r.talk = "Talk " + std::to_string(node);
            return r;
        }
        return std::nullopt;
    };
    // The gate popup's pictures are downloads: the first node's background and stage picture.
    assetstest::ResourceFolder downloads;
    const std::vector<uint8_t> png = engine::Texture2D(4, 4).encodeToPNG();
    downloads.write("battle/gate_1", png);
    downloads.write("textures/heros/stage_1", png);
    openHunt();
    ASSERT_NE(page(), nullptr);
    ASSERT_EQ(page()->nodes().size(), 8u);  // the battle the table lacks is left off
    features::challenges::MapItem* first = page()->nodes()[0].get();
    EXPECT_FLOAT_EQ(first->transform().localPosition().x, 10.0f);
    EXPECT_FLOAT_EQ(first->transform().localPosition().y, 100.0f);
    EXPECT_EQ(first->gameObject()->findPath("Name")->getComponent<gui::UILabel>()->text(), "Gate 1");
    EXPECT_FALSE(first->IsBoss());
    EXPECT_FALSE(first->gameObject()->findPath("Drop")->activeSelf());
    features::challenges::MapItem* boss = page()->nodes().back().get();
    EXPECT_TRUE(boss->IsBoss());
    engine::GameObject* drop = boss->gameObject()->findPath("Drop");
    ASSERT_NE(drop, nullptr);
    EXPECT_TRUE(drop->activeSelf());
    // Either the piece it drops or the soul mark.
    EXPECT_NE(drop->findPath("Picture")->activeSelf(), drop->findPath("SoulMark")->activeSelf());
    EXPECT_EQ(drop->findPath("Picture")->activeSelf(), boss->data.drop.has_value());

    // The open node's gate popup: its battle's name, talk and stage picture at its offset.
    page()->EnterWhereGateInfo(first->data);
    settle();
    engine::GameObject* gates = engine::GameObject::find(kGates);
    ASSERT_NE(gates, nullptr);
    EXPECT_EQ(gates->findPath("Title")->getComponent<gui::UILabel>()->text(), "Gate 1");
    EXPECT_EQ(gates->findPath("Desc")->getComponent<gui::UILabel>()->text(), "Talk 1");
    EXPECT_FLOAT_EQ(gates->findPath("StageBg/Picture")->transform().localPosition().x, 15.0f);
    // The background first, then the stage picture, which fades in once it has arrived.
    settle(30);
    auto* bg = gates->findPath("StageBg")->getComponent<gui::UITexture>();
    auto* stage = gates->findPath("StageBg/Picture")->getComponent<gui::UITexture>();
    ASSERT_TRUE(bg->mainTexture() && stage->mainTexture());
    EXPECT_EQ(bg->mainTexture()->name(), "gate_1");
    EXPECT_EQ(stage->mainTexture()->name(), "stage_1");
    EXPECT_EQ(assets::TextureLoader::refCount("textures/heros/stage_1"), 1);
    features::challenges::resetHuntServices();
}

TEST_F(WhereGoMapRoad, ATapOnTheJigsawShowsThePiecesHeldAsCutsOfTheBosssPicture) {
    // The boss's battle picture, as the campaign's record gives it, is the jigsaw picture.
    features::challenges::huntServices().battleRecord =
        [](int32_t battleId) -> std::optional<features::challenges::HuntBattleRecord> {
        features::challenges::HuntBattleRecord r;
        r.battleName = "Battle " + std::to_string(battleId);
        // The nodes climb one above the other.
        r.pos = {0,
                 features::challenges::WhereGoMapPopup::kFirstNodeY +
                     features::challenges::WhereGoMapPopup::kNodePitch *
                         static_cast<float>((battleId - 2000) / 10),
                 0};
        if (battleId == testserver::WhereGoWorldSettings{}.bossBattleId)
            r.stageImage = "textures/heros/quarry";
        return r;
    };
    assetstest::ResourceFolder downloads;
    downloads.write("textures/heros/quarry", engine::Texture2D(9, 9).encodeToPNG());
    openHunt();
    settle(20);
    ASSERT_NE(page(), nullptr);
    const auto& picture = features::challenges::PinTuManager::Instance().texture();
    ASSERT_NE(picture, nullptr) << "the hunt's entry loads the jigsaw picture";
    EXPECT_EQ(picture->name(), "quarry");
    EXPECT_EQ(assets::TextureLoader::refCount("textures/heros/quarry"), 1);

    // The first node won brings its piece (slot 0).
    tap(std::string(kMapPage) + "/MapView/DragRoot/Map/" + page()->nodes()[0]->gameObject()->name());
    tap(std::string(kGates) + "/Entries/Entry1");
    endBattle(true);
    ui::PanelManager::Instance().ClosePopup("panels/BattleWinPopup");
    frames(5);
    ASSERT_EQ(WhereGoInfo::Instance().FragList.size(), 1u);

    tap(std::string(kMapPage) + "/Pintu");
    constexpr const char* kPopup = "UIRoot/PopupCanvas/PinTuPopup(Clone)";
    ASSERT_NE(engine::GameObject::find(kPopup), nullptr) << "the jigsaw popup";
    engine::GameObject* slices = engine::GameObject::find(std::string(kPopup) + "/Picture");
    ASSERT_NE(slices, nullptr);
    auto* held = slices->findPath("Slice0")->getComponent<gui::UITexture>();
    auto* missing = slices->findPath("Slice4")->getComponent<gui::UITexture>();
    ASSERT_TRUE(held && missing);
    EXPECT_EQ(held->mainTexture(), picture);
    const float third = 1.0f / 3;
    EXPECT_FLOAT_EQ(held->uvRect().y, 1 - third) << "slot 0 is the picture's top left";
    EXPECT_FLOAT_EQ(missing->uvRect().x, third);
    EXPECT_FLOAT_EQ(missing->uvRect().width, third);
    EXPECT_FLOAT_EQ(held->color().a, 1.0f);
    EXPECT_FLOAT_EQ(missing->color().a, 0.0f) << "a piece not held leaves its cut empty";
    EXPECT_TRUE(slices->findPath("Slice0/Badge")->activeSelf());
    EXPECT_EQ(slices->findPath("Slice0/Badge/Number")->getComponent<gui::UILabel>()->text(), "1");
    EXPECT_FALSE(slices->findPath("Slice4/Badge")->activeSelf());
    EXPECT_FALSE(slices->findPath("Slice")->activeSelf()) << "the template stays hidden";
    EXPECT_EQ(engine::GameObject::find(std::string(kPopup) + "/Notice")
                  ->getComponent<gui::UILabel>()
                  ->text(),
              "Pieces found: 1");

    // The picture goes with the page.
    tap(std::string(kPopup) + "/BtnClose");
    ui::PanelManager::Instance().ClosePopup(features::activities::ActiveBattlePopup::kPath);
    settle();
    EXPECT_EQ(page(), nullptr);
    EXPECT_EQ(features::challenges::PinTuManager::Instance().texture(), nullptr);
    EXPECT_EQ(assets::TextureLoader::refCount("textures/heros/quarry"), 0);
    features::challenges::resetHuntServices();
}

TEST_F(WhereGoMapRoad, ATapOnTheWholeJigsawOpensTheFinishedPopupWhoseFightTheWorldAnswers) {
    openHunt();
    ASSERT_NE(page(), nullptr);
    for (int32_t node = 1; node <= 9; ++node) {
        SCOPED_TRACE(node);
        winNode(node);
        ASSERT_TRUE(gameWorld->refusals().empty()) << gameWorld->refusals().back().why;
    }
    ASSERT_TRUE(WhereGoInfo::Instance().IsFinished());
    EXPECT_EQ(WhereGoInfo::Instance().FightBossNum(), 1);
    constexpr const char* kFinished = "UIRoot/PopupCanvas/WheroGoFinishedPopup(Clone)";
    const std::string jigsaw = std::string(kMapPage) + "/Pintu";

    tap(jigsaw);
    ASSERT_NE(engine::GameObject::find(kFinished), nullptr) << "the whole jigsaw's popup";
    EXPECT_FALSE(isOpen(features::challenges::PinTuPopup::kPath));
    EXPECT_EQ(engine::GameObject::find(std::string(kFinished) + "/Notice")
                  ->getComponent<gui::UILabel>()
                  ->text(),
              "The picture is whole: the hunt's quarry awaits.");
    // Back, as the client hands the key: consumed; the hub hidden meanwhile is shown again, the
    // popup goes and the map redraws without offering the boss.
    auto& panels = ui::PanelManager::Instance();
    engine::Ref<engine::GameObject> pageObject(page()->gameObject());
    panels.PopupVisible(features::activities::ActiveBattlePopup::kPath, false);
    ASSERT_FALSE(pageObject->activeInHierarchy());
    recordPosts({MsgID::WHEREGO_BATLLE_STATUS});
    EXPECT_TRUE(core::BackKeyManager::Instance().onBackKey());
    settle();
    EXPECT_EQ(engine::GameObject::find(kFinished), nullptr);
    ASSERT_TRUE(pageObject);
    EXPECT_TRUE(pageObject->activeInHierarchy());
    ASSERT_EQ(std::count(posted.begin(), posted.end(), MsgID::WHEREGO_BATLLE_STATUS), 1);
    EXPECT_FALSE(bundles.back()->getValue<bool>("fragFinish"));
    EXPECT_FALSE(isOpen("panels/GateInfoPopup"));
    EXPECT_TRUE(sent(fe::ID_EMPEROR_FIGHT_BOSS_REQ).empty());

    // Its close button acts as back.
    tap(jigsaw);
    tap(std::string(kFinished) + "/BtnClose");
    EXPECT_EQ(engine::GameObject::find(kFinished), nullptr);
    EXPECT_EQ(std::count(posted.begin(), posted.end(), MsgID::WHEREGO_BATLLE_STATUS), 2);

    // Its fight goes out as the boss's and closes it; the world hands the boss battle out.
    tap(jigsaw);
    tap(std::string(kFinished) + "/BtnFight");
    EXPECT_EQ(engine::GameObject::find(kFinished), nullptr) << "closed by its fight";
    EXPECT_EQ(sent(fe::ID_EMPEROR_FIGHT_BOSS_REQ).size(), 1u);
    EXPECT_EQ(sent(fe::ID_EMPEROR_FIGHT_BATTLE_REQ).size(), 9u) << "no node fight";
    EXPECT_TRUE(WhereGoInfo::Instance().IsBoss);
    ASSERT_EQ(fights(), 10) << "the boss battle started";
    ASSERT_TRUE(gameWorld->refusals().empty()) << gameWorld->refusals().back().why;
    endBattle(true);
    ASSERT_TRUE(gameWorld->refusals().empty()) << gameWorld->refusals().back().why;
    EXPECT_EQ(hunt->hunt("seeker").bossWins, 1);
    EXPECT_EQ(sent(fe::ID_EMPEROR_FIGHT_BOSS_RESULT_REQ).size(), 1u);
    ui::PanelManager::Instance().ClosePopup("panels/BattleWinPopup");
    frames(5);

    // The boss took one piece of each kind: the jigsaw is no longer whole and a tap shows it.
    EXPECT_FALSE(WhereGoInfo::Instance().IsFinished());
    tap(jigsaw);
    EXPECT_TRUE(isOpen(features::challenges::PinTuPopup::kPath));
    EXPECT_FALSE(isOpen(features::challenges::WheroGoFinishedPopup::kPath));
}

TEST_F(WhereGoMapRoad, LinesLeadToOpenNodesAndAWonNodesLineDrawsBeforeItsUnlock) {
    // The hunt's table gives each node's gate; the campaign's line table, as its slots answer,
    // has no line to the first node.
    config::ProtoManager::Instance().setProto(
        std::make_shared<features::challenges::ActiveWhereGoConfig>(), true);
    struct Drawn {
        int32_t gate;
        bool animated;
    };
    std::vector<Drawn> drawn;
    std::vector<std::function<void()>> pending;
    auto& hunt = features::challenges::huntServices();
    hunt.lineName = [](int32_t gate) { return gate == 92001 ? std::string() : "Line" + std::to_string(gate); };
    hunt.drawLine = [&](engine::GameObject& map, engine::GameObject&, int32_t gate, bool animated,
                        std::function<void()> done) -> engine::GameObject* {
        drawn.push_back({gate, animated});
        if (animated) pending.push_back(std::move(done));
        return engine::GameObject::create("Line" + std::to_string(gate), &map);
    };
    openHunt();
    ASSERT_NE(page(), nullptr);
    EXPECT_TRUE(drawn.empty()) << "only the first node is open, and it has no line";
    engine::GameObject* current = page()->currentEffect();
    engine::GameObject* unlock = page()->unlockEffect();
    ASSERT_NE(current, nullptr);
    ASSERT_NE(unlock, nullptr);
    EXPECT_EQ(current->transform().parent(), &page()->nodes()[0]->transform()) << "on the new node";
    EXPECT_TRUE(current->activeSelf());
    EXPECT_FALSE(unlock->activeSelf());

    tap(std::string(kMapPage) + "/MapView/DragRoot/Map/" + page()->nodes()[0]->gameObject()->name());
    tap(std::string(kGates) + "/Entries/Entry1");
    endBattle(true);
    ui::PanelManager::Instance().ClosePopup("panels/BattleWinPopup");
    WhereGoInfo::Instance().refreshMap(false);
    frames(2);
    ASSERT_EQ(drawn.size(), 1u);
    EXPECT_EQ(drawn[0].gate, 92002);
    EXPECT_TRUE(drawn[0].animated) << "the line to the node just opened draws dot by dot";
    EXPECT_EQ(page()->lines().count("Line92002"), 1u);
    EXPECT_FALSE(current->activeSelf()) << "no current node until the line is drawn";
    features::challenges::MapItem& second = *page()->nodes()[1];
    ASSERT_TRUE(second._light);
    auto* light = second._light->getComponent<gui::UIWidget>();
    ASSERT_NE(light, nullptr);
    // The node just opened keeps its light over the line's drawing, for the unlock to fade.
    EXPECT_FALSE(second.mIsLock);
    EXPECT_TRUE(second._light->activeInHierarchy());
    EXPECT_FLOAT_EQ(light->alpha(), 1.0f);
    // A node that stays locked keeps its light too.
    EXPECT_TRUE(page()->nodes()[2]->_light->activeSelf());
    ASSERT_EQ(pending.size(), 1u);
    pending[0]();
    EXPECT_EQ(unlock->transform().parent(), &second.transform());
    EXPECT_TRUE(unlock->activeSelf());
    frames(6);  // 0.2 s into the unlock's 0.4 s fade
    EXPECT_TRUE(second._light->activeInHierarchy()) << "the fade runs on a shown light";
    EXPECT_GT(light->alpha(), 0.1f);
    EXPECT_LT(light->alpha(), 0.9f);
    frames(14);  // past the unlock's 0.4 s
    EXPECT_FALSE(second._light->activeSelf()) << "the opened node's light goes once faded";
    EXPECT_EQ(current->transform().parent(), &second.transform());
    EXPECT_TRUE(current->activeSelf());

    // A second redraw does not draw a line already there; a rebuild draws it at once.
    WhereGoInfo::Instance().refreshMap(false);
    frames(2);
    EXPECT_EQ(drawn.size(), 1u);
    core::MsgManager::Instance().SendMsg(MsgID::WHEREGO_RESETTIMES_REFRESH);
    frames(2);
    ASSERT_EQ(drawn.size(), 2u);
    EXPECT_EQ(drawn[1].gate, 92002);
    EXPECT_FALSE(drawn[1].animated);
    EXPECT_EQ(page()->lines().size(), 1u);
    features::challenges::resetHuntServices();
}

}  // namespace
}  // namespace challengetest

#include "features/battle/battle_presentation.h"

#include "app/battle_hand_over.h"
#include "app/game_status.h"
#include "battle/logic/fight_manager.h"
#include "battle/logic/layer_services.h"
#include "features/battle/battle_cards.h"
#include "features/battle/battle_root.h"
#include "features/battle/fight.h"
#include "features/battle/fight_data.h"
#include "core/msg_id.h"
#include "core/msg_manager.h"
#include "engine/game_object.h"
#include "engine/levels.h"
#include "engine/log.h"
#include "engine/render/camera.h"
#include "engine/transform.h"
#include "engine/world.h"
#include "net/event_steps.h"
#include "net/net_game_receive.h"
#include "net/net_manager.h"
#include "platform/plat_form_interface.h"
#include "protocol/module_core.pb.h"

namespace battle {

using engine::Log;

namespace {

constexpr int STARTCLIENT_STEP_FIRSTBATTLE_BEGIN = 19;

std::shared_ptr<IFightReportProvider> providerOf(const core::BundlePtr& bundle) {
    return bundle ? bundle->getValue<std::shared_ptr<IFightReportProvider>>("report") : nullptr;
}

// Waits on a persistent object for a level load and calls back once the swap happened.
class SceneLoadWaiter final : public engine::Behaviour {
public:
    std::shared_ptr<engine::LevelLoad> load;
    std::function<void()> loaded;
    void update() override {
        if (!load || !load->isDone()) return;
        load.reset();
        auto done = std::move(loaded);
        engine::destroy(gameObject());
        if (done) done();
    }
};

void changeLevel(const std::string& scene, std::function<void()> loaded) {
    auto load = engine::World::current().levels().loadAsync(scene);
    if (load->isDone()) {
        if (loaded) loaded();
        return;
    }
    engine::GameObject* go = engine::GameObject::create("BattleSceneLoad");
    engine::dontDestroyOnLoad(go);
    auto* waiter = go->addComponent<SceneLoadWaiter>();
    waiter->load = std::move(load);
    waiter->loaded = std::move(loaded);
}

void registerLevels() {
    engine::World* world = engine::World::currentOrNull();
    if (!world) return;
    engine::Levels& levels = world->levels();
    if (!levels.has(kEmptyScene)) levels.registerLevel(kEmptyScene, [](engine::World&) {});
    for (int mapId : {0, 10, 11, 12, 13, 14, 15, 16, 17}) {
        const std::string scene = app::getFightScene(mapId);
        if (levels.has(scene)) continue;
        levels.registerLevel(scene, [](engine::World&) { createBattleScene(); });
    }
}

void firstBattleEnd(const FightData::EndContext&) {
    if (Battle3DRoot* root = Battle3DRoot::Instance()) root->DisableCamera();
    core::BundlePtr end = core::Bundle::create();
    end->setValue("win", false);
    end->setValue("jump", static_cast<int>(app::BattleFinishJumpTo::ChooseDefaultHero));
    core::MsgManager::Instance().SendMsg(core::MsgID::FIGHT_END, end, 0.0);
}

}  // namespace

void setLiveEngine(CFightManager* engine) {
    BattleView::Instance().liveEngine = engine;
}

CFightManager& liveEngine() {
    CFightManager* engine = BattleView::Instance().liveEngine;
    return engine ? *engine : CFightManager::Instance();
}

core::BundlePtr startBundle(std::shared_ptr<IFightReportProvider> report, int32_t battleId,
                            int32_t fightType, bool isReplay) {
    core::BundlePtr bundle = core::Bundle::create();
    bundle->setValue("report", std::move(report));
    if (battleId != -1) bundle->setValue("battle_id", battleId);
    bundle->setValue("fightType", fightType);
    if (isReplay) bundle->setValue("isReplay", true);
    return bundle;
}

engine::GameObject& createBattleScene() {
    engine::GameObject* go = engine::GameObject::create("Battle3DRoot");
    engine::GameObject* camera = engine::GameObject::create("BattleCamera", go);
    auto* cam = camera->addComponent<engine::Camera>();
    engine::GameObject* canvas = engine::GameObject::create("Canvas1", go);
    engine::GameObject* mask = engine::GameObject::create("BattleMask", go);
    auto* root = go->addComponent<Battle3DRoot>();
    root->battleCamera = engine::Ref<engine::Camera>(cam);
    root->canvas1 = engine::Ref<engine::GameObject>(canvas);
    root->cardRoot = engine::Ref<engine::GameObject>(canvas);
    root->battleMask = engine::Ref<engine::GameObject>(mask);
    go->addComponent<Fight>();
    return *go;
}

void onFirstBattle(const module_fight::PBMsgFirstFightRes* res) {
    platform::PlatFormInterface& bridge = platform::PlatFormInterface::Instance();
    app::GameStatus::IsAppStoreShielding = bridge.isAppStoreShielding();
    if (res && res->is_show() != 0) {
        auto report = std::make_shared<FightReportProvider>(res->fight_report(), std::nullopt,
                                                            liveEngine());
        core::MsgManager::Instance().SendMsg(
            core::MsgID::FIGHT_START,
            startBundle(report, FightData::kFirstBattleId, FightData::FirstBattle));
        bridge.actionStatistic(net::event_steps::EVENT_STARTCLIENT, 0,
                               STARTCLIENT_STEP_FIRSTBATTLE_BEGIN, "FIRSTBATTLE");
    } else {
        app::battleServices().changeScenePanel("panels/ChooseDefaultHeroPanel", nullptr, false);
    }
    bridge.loginHasRespond = true;
}

void onRoleFightWithNpc(const module_fight::PBMsgRoleFightWithNPC& res) {
    auto report =
        std::make_shared<FightReportProvider>(res.fight_report(), std::nullopt, liveEngine());
    core::MsgManager::Instance().SendMsg(core::MsgID::FIGHT_START,
                                         startBundle(report, 0, FightData::Normal));
}

void onLoadFightReport(const module_fight::PBMsgS2CLoadFightReport& res) {
    auto report = std::make_shared<FightReportReplayProvider>(res.report());
    core::MsgManager::Instance().SendMsg(core::MsgID::FIGHT_START,
                                         startBundle(report, -1, FightData::ServerFight, true));
}

void installBattleHandlers() {
    net::NetGameReceive::installHandlers(net::ReplyOwner::Battle, [](net::NetManager& manager) {
        manager.Register<module_fight::PBMsgFirstFightRes>(
            module_core::ID_FIRST_FIGHT_RES,
            [](protocol::MessageId, auto m) { onFirstBattle(m.get()); });
        manager.Register<module_fight::PBMsgRoleFightWithNPC>(
            module_core::ID_ROLE_FIGHT_WITH_NPC_DEBUG, [](protocol::MessageId, auto m) {
                if (net::NetGameReceive::DataNullChecker(m)) onRoleFightWithNpc(*m);
            });
        manager.Register<module_fight::PBMsgS2CLoadFightReport>(
            module_core::ID_S2C_LOAD_FIGHT_REPORT2, [](protocol::MessageId, auto m) {
                if (net::NetGameReceive::DataNullChecker(m)) onLoadFightReport(*m);
            });
    });
}

void installBattlePresentation() {
    registerLevels();
    app::BattleServices& s = app::battleServices();
    s.battleRootPresent = [] { return Battle3DRoot::Instance() != nullptr; };
    s.changeScene = [](const std::string& scene, app::BattleServices::Done loaded) {
        registerLevels();
        changeLevel(scene, std::move(loaded));
    };
    s.setFightData = [](const core::BundlePtr& bundle, int battleId, int type, bool isReplay) {
        FightData::Instance().SetFightData(bundle, battleId, type, isReplay);
    };
    s.battleType = [] { return FightData::Instance().fightType; };
    s.battleId = [] { return FightData::Instance().battleId; };
    s.reportMapId = [](const core::BundlePtr& bundle) {
        auto report = providerOf(bundle);
        return report ? report->mapId() : 0;
    };
    s.initFightData = [](const core::BundlePtr& bundle, app::BattleServices::Done done) {
        Fight* fight = Fight::current();
        if (!fight) {
            Log::error("battle scene without a Fight component");
            return;
        }
        fight->InitFightData(providerOf(bundle), std::move(done));
    };
    s.clearFight = [] {
        if (Fight* fight = Fight::current()) fight->clearFight();
    };
    s.clearCurrentData = [] { FightData::Instance().ClearCurrentData(); };
    s.deactivateBattleRoot = [] {
        // The battle is over: late timers of its playback do nothing more.
        if (Battle3DRoot* root = Battle3DRoot::Instance()) {
            root->IsQuitFight = true;
            root->gameObject()->setActive(false);
        }
    };
    FightData& data = FightData::Instance();
    if (!data.hasEndRoute(FightData::FirstBattle))
        data.setEndRoute(FightData::FirstBattle, firstBattleEnd);
    installBattleHandlers();
}

void resetBattleView() {
    BattleView::clearInstance();
    FightData::clearInstance();
}

}  // namespace battle

// Back to its defaults with the rest of the layer (battle::services().reset()).
namespace {
[[maybe_unused]] const bool kFiledBattlePresentation0 =
    battle::services().onReset("battle::BattleView hooks", [] { battle::resetBattleView(); });
}  // namespace

/*
 * Joins the battle scene to the rest of the game. Replies from the server become report providers,
 * startBundle packs them, and FIGHT_START carries them off; the hand-over then drives the scene
 * through SceneBattlePresenter, which loads the level, fills FightData and passes the report to
 * Fight. The install functions wire this up and have to run before the first battle message
 * arrives. The live engine and the hooks sit in BattleView and the fight's data in FightData, both
 * singletons that resetBattleView throws away, so what was installed there must be installed again
 * afterwards.
 */
#include "features/battle/battle_presentation.h"

#include "app/battle_hand_over.h"
#include "app/game_status.h"
#include "app/player_data.h"
#include "assets/audio_manager.h"
#include "battle/logic/fight_manager.h"
#include "battle/logic/skill_mgr.h"
#include "config/proto_manager.h"
#include "core/language_util.h"
#include "core/msg_id.h"
#include "core/msg_manager.h"
#include "core/slots.h"
#include "engine/game_object.h"
#include "engine/levels.h"
#include "engine/log.h"
#include "engine/render/camera.h"
#include "engine/transform.h"
#include "engine/world.h"
#include "features/battle/battle_cards.h"
#include "features/battle/battle_root.h"
#include "features/battle/end_routes.h"
#include "features/battle/fight.h"
#include "features/battle/fight_data.h"
#include "features/battle/layer_services.h"
#include "net/event_steps.h"
#include "net/net_game_receive.h"
#include "net/net_manager.h"
#include "platform/plat_form_interface.h"
#include "protocol/module_core.pb.h"
#include "ui/framework/dialogs/toast.h"
#include "ui/framework/panel_manager.h"

namespace features::battle {

using engine::Log;

namespace {

constexpr int STARTCLIENT_STEP_FIRSTBATTLE_BEGIN = 19;

// A null bundle gives a null provider, which reportMapId checks for before use.
std::shared_ptr<::battle::IFightReportProvider> providerOf(const core::BundlePtr& bundle) {
    return bundle ? bundle->getValue<std::shared_ptr<::battle::IFightReportProvider>>("report")
                  : nullptr;
}

// Waits on a persistent object for a level load and calls back once the swap happened.
class SceneLoadWaiter final : public engine::Behaviour {
public:
    std::shared_ptr<engine::LevelLoad> load;
    std::function<void()> loaded;
    void update() override {
        // Polled on update, so the callback comes from the game loop and not from inside the
        // loader.
        if (!load || !load->isDone()) return;
        load.reset();
        // The callback is moved out before the waiter is destroyed and runs last, so it may start
        // another level change, which gets a waiter of its own.
        auto done = std::move(loaded);
        engine::destroy(gameObject());
        if (done) done();
    }
};

void changeLevel(const std::string& scene, std::function<void()> loaded) {
    auto load = engine::World::current().levels().loadAsync(scene);
    // A load that finishes at once needs no waiter; the callback then runs before changeLevel
    // returns, so callers must be ready for both timings.
    if (load->isDone()) {
        if (loaded) loaded();
        return;
    }
    engine::GameObject* go = engine::GameObject::create("BattleSceneLoad");
    // Without this the waiter would go down with the old scene during the swap, and the callback
    // with it.
    engine::dontDestroyOnLoad(go);
    auto* waiter = go->addComponent<SceneLoadWaiter>();
    waiter->load = std::move(load);
    waiter->loaded = std::move(loaded);
}

// Can be called repeatedly: names already present are skipped. With no world yet it does nothing,
// which is why changeScene calls it again before loading.
void registerLevels() {
    engine::World* world = engine::World::currentOrNull();
    if (!world) return;
    engine::Levels& levels = world->levels();
    // The empty scene still needs an entry to be loadable; its builder adds nothing.
    if (!levels.has(kEmptyScene)) levels.registerLevel(kEmptyScene, [](engine::World&) {});
    for (int mapId : {0, 10, 11, 12, 13, 14, 15, 16, 17}) {
        const std::string scene = app::getFightScene(mapId);
        if (levels.has(scene)) continue;
        // All these maps share one builder, so the scene objects are the same whichever map is
        // loaded.
        levels.registerLevel(scene, [](engine::World&) { createBattleScene(); });
    }
}

// The outcome in the context is ignored: the first battle ends as not won and leads to the choice
// of a hero, however it went.
void firstBattleEnd(const FightData::EndContext&) {
    // The camera goes off before the message, so the battle is no longer drawn while its end is
    // handled.
    if (Battle3DRoot* root = Battle3DRoot::Instance()) root->DisableCamera();
    core::BundlePtr end = core::Bundle::create();
    end->setValue("win", false);
    end->setValue("jump", static_cast<int>(app::BattleFinishJumpTo::ChooseDefaultHero));
    core::MsgManager::Instance().SendMsg(core::MsgID::FIGHT_END, end, 0.0);
}

}  // namespace

// The pointer is borrowed, not owned. Whoever sets it must set null before the engine dies, after
// which liveEngine falls back to the singleton.
void setLiveEngine(::battle::CFightManager* engine) {
    BattleView::Instance().liveEngine = engine;
}

::battle::CFightManager& liveEngine() {
    ::battle::CFightManager* engine = BattleView::Instance().liveEngine;
    return engine ? *engine : ::battle::CFightManager::Instance();
}

core::BundlePtr startBundle(std::shared_ptr<::battle::IFightReportProvider> report,
                            int32_t battleId, int32_t fightType, bool isReplay) {
    core::BundlePtr bundle = core::Bundle::create();
    bundle->setValue("report", std::move(report));
    // -1 means no battle id, and the key is then left out altogether; isReplay is likewise present
    // only when true. Readers should test for the keys rather than expect a value.
    if (battleId != -1) bundle->setValue("battle_id", battleId);
    bundle->setValue("fightType", fightType);
    if (isReplay) bundle->setValue("isReplay", true);
    return bundle;
}

// Builds the hierarchy in code: a root with a camera, a canvas and a mask below it. The returned
// object belongs to the world, not to the caller.
engine::GameObject& createBattleScene() {
    engine::GameObject* go = engine::GameObject::create("Battle3DRoot");
    engine::GameObject* camera = engine::GameObject::create("BattleCamera", go);
    auto* cam = camera->addComponent<engine::Camera>();
    // The scene only: the UI root's layer is its own camera's to draw.
    cam->setCullingMask(~(1 << engine::Layers::fromName("UI")));
    engine::GameObject* canvas = engine::GameObject::create("Canvas1", go);
    engine::GameObject* mask = engine::GameObject::create("BattleMask", go);
    auto* root = go->addComponent<Battle3DRoot>();
    root->battleCamera = engine::Ref<engine::Camera>(cam);
    root->canvas1 = engine::Ref<engine::GameObject>(canvas);
    // The cards hang directly on the canvas, so canvas1 and cardRoot are the same object.
    root->cardRoot = engine::Ref<engine::GameObject>(canvas);
    root->battleMask = engine::Ref<engine::GameObject>(mask);
    // Added after the root's references are set, so Fight meets a root that is already complete.
    go->addComponent<Fight>();
    return *go;
}

// Takes a pointer because a null reply is a valid case here: like is_show of 0, it skips the
// battle and opens the hero choice.
void onFirstBattle(const module_fight::PBMsgFirstFightRes* res) {
    platform::PlatFormInterface& bridge = platform::PlatFormInterface::Instance();
    app::GameStatus::IsAppStoreShielding = bridge.isAppStoreShielding();
    if (res && res->is_show() != 0) {
        auto report = std::make_shared<::battle::FightReportProvider>(res->fight_report(),
                                                                      std::nullopt, liveEngine());
        core::MsgManager::Instance().SendMsg(
            core::MsgID::FIGHT_START,
            startBundle(report, FightData::kFirstBattleId, FightData::FirstBattle));
        bridge.actionStatistic(net::event_steps::EVENT_STARTCLIENT, 0,
                               STARTCLIENT_STEP_FIRSTBATTLE_BEGIN, "FIRSTBATTLE");
    } else {
        ui::PanelManager::Instance().ChangePanel("panels/ChooseDefaultHeroPanel", nullptr, false);
    }
    // Set on both paths, since the reply counts as the login's answer whether or not a battle is
    // shown.
    bridge.loginHasRespond = true;
}

void onRoleFightWithNpc(const module_fight::PBMsgRoleFightWithNPC& res) {
    auto report = std::make_shared<::battle::FightReportProvider>(res.fight_report(), std::nullopt,
                                                                  liveEngine());
    // Battle id 0 is a real value to startBundle, so unlike -1 it is written into the bundle.
    core::MsgManager::Instance().SendMsg(core::MsgID::FIGHT_START,
                                         startBundle(report, 0, FightData::Normal));
}

void onLoadFightReport(const module_fight::PBMsgS2CLoadFightReport& res) {
    // A replay provider is built from the report alone, without the live engine that the other two
    // handlers pass in.
    auto report = std::make_shared<::battle::FightReportReplayProvider>(res.report());
    // With -1 the bundle carries no battle_id; the replay mark and the ServerFight type identify
    // it instead.
    core::MsgManager::Instance().SendMsg(core::MsgID::FIGHT_START,
                                         startBundle(report, -1, FightData::ServerFight, true));
}

void installBattleHandlers() {
    net::NetGameReceive::installHandlers(net::ReplyOwner::Battle, [](net::NetManager& manager) {
        // Registered without DataNullChecker, because onFirstBattle handles null itself. The other
        // two handlers dereference their message and so are guarded.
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

// What the battle hand-over asks of the battle scene, on this presentation's classes.
class SceneBattlePresenter final : public app::BattlePresenter {
public:
    bool battleRootPresent() override { return Battle3DRoot::Instance() != nullptr; }
    void changeScene(const std::string& scene, Done loaded) override {
        // Repeated here because the world may not have existed when the presentation was
        // installed; a scene must be registered before it is loaded.
        registerLevels();
        changeLevel(scene, std::move(loaded));
    }
    void setFightData(const core::BundlePtr& bundle, int battleId, int type,
                      bool isReplay) override {
        FightData::Instance().SetFightData(bundle, battleId, type, isReplay);
    }
    int battleType() override { return FightData::Instance().fightType; }
    int battleId() override { return FightData::Instance().battleId; }
    int reportMapId(const core::BundlePtr& bundle) override {
        auto report = providerOf(bundle);
        // Without a report the answer is map 0, which is among the ids registered above and so
        // still leads to a loadable scene.
        return report ? report->mapId() : 0;
    }
    void initFightData(const core::BundlePtr& bundle, Done done) override {
        Fight* fight = Fight::current();
        // A scene lacking Fight is logged and done is not called, so the hand-over does not go on
        // as if the data were ready.
        if (!fight) {
            Log::error("battle scene without a Fight component");
            return;
        }
        fight->InitFightData(providerOf(bundle), std::move(done));
    }
    void clearFight() override {
        // Having no Fight is normal here, for example once the scene has changed, so it passes
        // silently.
        if (Fight* fight = Fight::current()) fight->clearFight();
    }
    void clearCurrentData() override { FightData::Instance().ClearCurrentData(); }
    void deactivateBattleRoot() override {
        // The battle is over: late timers of its playback do nothing more.
        if (Battle3DRoot* root = Battle3DRoot::Instance()) {
            root->IsQuitFight = true;
            root->gameObject()->setActive(false);
        }
    }
};

void installBattlePresentation() {
    registerLevels();
    app::installBattlePresenter(std::make_shared<SceneBattlePresenter>());
    FightData& data = FightData::Instance();
    // A route set earlier is kept, so another owner can provide its own end of the first battle by
    // setting it before this runs.
    if (!data.hasEndRoute(FightData::FirstBattle))
        data.setEndRoute(FightData::FirstBattle, firstBattleEnd);
    installEndRoutes();
    installBattleHandlers();
}

void installBattleEnvironment() {
    ::battle::CSkillMgr::setFightConfigSource([] {
        // Read when the skill manager asks, not at installation, so the configuration may load
        // later. Without a table the answer is an empty list.
        auto lines = config::ProtoManager::Instance().getFightConfigs();
        return lines ? *lines : std::vector<std::string>{};
    });
    ::battle::setBattleEnvironment({[] { return app::PlayerData::Instance().roleId; },
                                    std::string(::battle::builtInVerifyPrefix())});
}

void installBattleAudio() {
    // Only these three hooks are set; the others in the struct keep what their own modules put
    // there.
    BattleHooks& hooks = BattleView::Instance().hooks;
    hooks.toast = [](const std::string& textKey) {
        ui::PanelManager::Instance().ShowToast(
            ui::ToastData::ToastShort(core::LanguageUtil::Get(textKey)));
    };
    hooks.playMusic = [](int32_t audioId) {
        // existing() is used so that a sound request does not create the audio manager; without
        // one the music is skipped, and playSound follows the same rule.
        if (assets::AudioManager* audio = assets::AudioManager::existing())
            audio->PlayMusic(audioId);
    };
    hooks.playSound = [](const std::string& path) {
        if (assets::AudioManager* audio = assets::AudioManager::existing())
            audio->PlayOneShortSound(path);
    };
}

void resetBattleView() {
    // The hooks and the live engine pointer go with BattleView, and the stars, type and ids with
    // FightData. References taken from either before this call must not be used after it.
    BattleView::clearInstance();
    FightData::clearInstance();
}

}  // namespace features::battle

// Back to its defaults with the rest of the layer (battle::services().reset()).
namespace {
// The constant exists to run the registration while the program's globals are initialised; its
// value is not read.
[[maybe_unused]] const bool kFiledBattlePresentation0 = battle::services().onReset(
    "battle::BattleView hooks", [] { features::battle::resetBattleView(); });
}  // namespace

// The slots of this file's struct, each with the module that installs it.
namespace {
[[maybe_unused]] const bool kBattleHooksDeclared = core::declareAtFirstUse([] {
    core::SlotTable<features::battle::BattleHooks>(
        "battle::BattleHooks",
        []() -> const features::battle::BattleHooks& {
            // Fetched through Instance() when asked instead of being captured, because
            // resetBattleView discards the instance and a stored reference would dangle.
            return features::battle::BattleView::Instance().hooks;
        })
        .whileOpen("updateLoopData", "features/battle (the battle HUD)",
                   &features::battle::BattleHooks::updateLoopData)
        .whileOpen("playFightUIEffect", "features/battle (the battle HUD)",
                   &features::battle::BattleHooks::playFightUIEffect)
        .whileOpen("playBuffEffect", "features/battle (the battle HUD)",
                   &features::battle::BattleHooks::playBuffEffect)
        .whileOpen("playSkillAnim", "features/battle (the battle HUD)",
                   &features::battle::BattleHooks::playSkillAnim)
        .whileOpen("createPet", "features/battle (the battle HUD)",
                   &features::battle::BattleHooks::createPet)
        .whileOpen("updatePetMoral", "features/battle (the battle HUD)",
                   &features::battle::BattleHooks::updatePetMoral)
        .whileOpen("setHudAlpha", "features/battle (the battle HUD)",
                   &features::battle::BattleHooks::setHudAlpha)
        .whileOpen("addAwards", "features/battle (the battle HUD)",
                   &features::battle::BattleHooks::addAwards)
        .slot("storyTrigger", "features/guide (the story view)",
              &features::battle::BattleHooks::storyTrigger)
        .whileOpen("wordEffect", "features/battle (the battle HUD)",
                   &features::battle::BattleHooks::wordEffect)
        .slot("instantGuide", "features/guide (the guide view)",
              &features::battle::BattleHooks::instantGuide)
        .slot("guideTrigger", "features/guide (the guide view)",
              &features::battle::BattleHooks::guideTrigger)
        .slot("guideRunning", "features/guide (the guide view)",
              &features::battle::BattleHooks::guideRunning)
        .slot("petUnlocked", "features/wardrobe (the pets)",
              &features::battle::BattleHooks::petUnlocked)
        .slot("toast", "features/battle", &features::battle::BattleHooks::toast)
        .slot("playMusic", "features/battle", &features::battle::BattleHooks::playMusic)
        .slot("playSound", "features/battle", &features::battle::BattleHooks::playSound)
        .slot("playTalk", "features/battle (the heroes' battle voices)",
              &features::battle::BattleHooks::playTalk)
        .declare();
});
}  // namespace

// The screen masks held by keys and the scene-panel change behind them, through the frame loop:
// the first scene shown at once, later ones covered, swapped, started and uncovered; popups go
// with the old scene, an alert stays; and the mend that a mask request that changes nothing
// still answers its caller.
#include "framework_fixture.h"

#include "engine/render/material.h"
#include "engine/render/texture.h"
#include "engine/web_request.h"
#include "gui/draw_call.h"
#include "engine/render/particles.h"
#include "engine/render/shader.h"
#include "net/net_services.h"
#include "ui/framework/dialogs/alert_data.h"
#include "ui/framework/game_masks.h"
#include "ui/framework/net_install.h"
#include "ui/widgets/render_queue_fixer_in_ui.h"

#include <filesystem>

using ui::GameMasks;
using uitest::FrameworkTest;

namespace {

// Builds the mask layer from its real template under the UI root and registers the journalling
// screens. Tests read the order of events from the journal, where callbacks and the cache trim
// leave their entries.
class MasksTest : public FrameworkTest {
public:
    MasksTest() {
        // The root must be set before the next line, which instantiates the template by its path.
        engine::Resources::setRoot(std::filesystem::path(VERMILION_CONTENT_DIR) / "resources");
        masksGo = engine::Templates::instantiate("panels/GameMasks", uiRootGo);
        masks = masksGo->getComponent<GameMasks>();
        for (const char* p : {"panels/SceneA", "panels/SceneB", "panels/Popup"}) screen(p);
        // Stands in for the real trim. A change of scene panel ends with it, so a "trim" entry
        // marks a finished change and their number tells how many ran.
        manager().setClearUselessCache([this] { journal.push_back("trim"); });
    }
    engine::GameObject* color() { return masks->widgetColor->gameObject(); }
    // True from the close request until the opening fade has ended, so it also holds while the
    // cover is only partly opaque.
    bool covered() { return color()->activeSelf(); }
    // The text is captured by value, because the callback may run frames after this call has
    // returned.
    GameMasks::Callback note(std::string what) {
        return [this, what] { journal.push_back(what); };
    }
    engine::GameObject* masksGo;
    GameMasks* masks;
};

}  // namespace

TEST_F(MasksTest, TheCoverLiftsAfterItsLastKey) {
    GameMasks::CloseScreen("panel_manager", {0, 0, 0, 1}, 0.1f, note("closed pm"));
    GameMasks::CloseScreen("init_battle", {0, 0, 0, 1}, 0.1f, note("closed battle"));
    // Already coming up: the second caller is answered at once and no new fade starts.
    EXPECT_EQ(journal, (std::vector<std::string>{"closed battle"}));
    frames(2);
    EXPECT_EQ(journal, (std::vector<std::string>{"closed battle", "closed pm"}));
    journal.clear();
    GameMasks::OpenScreen("panel_manager", 0.4f, note("opened pm"));
    EXPECT_EQ(journal, (std::vector<std::string>{"opened pm"})) << "still held: answered at once";
    EXPECT_TRUE(covered());
    // This releases the last key, so now the fade runs and its caller waits: the cover is still up
    // after three passes and gone after five.
    GameMasks::OpenScreen("init_battle", 0.4f, note("opened battle"));
    frames(3);
    EXPECT_TRUE(covered());
    frames(2);
    EXPECT_FALSE(covered());
    EXPECT_EQ(journal, (std::vector<std::string>{"opened pm", "opened battle"}));
    EXPECT_TRUE(GameMasks::GetCloseKeys().empty());
}

TEST_F(MasksTest, ACloseWithoutFadeAnswersAtOnceAndEmptyKeysAreRefused) {
    GameMasks::CloseScreen("k", {0, 0, 0, 1}, 0, note("closed"));
    EXPECT_EQ(journal, (std::vector<std::string>{"closed"}));
    // The refused request logs an error and adds no key, so the list still holds only "k".
    GameMasks::CloseScreen("", {0, 0, 0, 1}, 0, note("never"));
    EXPECT_TRUE(
        log.contains(engine::LogLevel::Error,
                     "you must pass a bundle that contains at least a 'key' to close screen"));
    EXPECT_EQ(GameMasks::GetCloseKeys(), (std::vector<std::string>{"k"}));
}

TEST_F(MasksTest, ACloseThatInterruptsTheOpeningStillAnswersTheOpener) {
    GameMasks::CloseScreen("a", {0, 0, 0, 1}, 0);
    GameMasks::OpenScreen("a", 0.4f, note("opened"));
    frame();
    GameMasks::CloseScreen("b", {0, 0, 0, 1}, 0.1f);
    // The interrupted opener is answered within the closing call, before another frame runs.
    EXPECT_EQ(journal, (std::vector<std::string>{"opened"}));
    // Long enough for the 0.4 s opening to have finished, had it gone on; the cover still being up
    // shows that it was stopped.
    frames(6);
    EXPECT_TRUE(covered());
}

TEST_F(MasksTest, TheCoverTakesTheBackKeyUntilANewPanelStartsUnderIt) {
    GameMasks::CloseScreen("k", {0, 0, 0, 1}, 0);
    // The cover consumes the key: the call returns true and no panel writes to the journal.
    EXPECT_TRUE(core::BackKeyManager::Instance().onBackKey());
    EXPECT_TRUE(journal.empty());
    manager().ShowPopup("panels/Popup");
    frame();
    // The key "k" still holds the cover, yet the popup that has started since now receives the
    // back key.
    core::BackKeyManager::Instance().onBackKey();
    EXPECT_EQ(journal.back(), "Popup(Clone).back");
    GameMasks::OpenScreen("k", 0);
    EXPECT_FALSE(covered());
}

TEST_F(MasksTest, SideDecorationsShowOnlyOnScreensWiderThanTheDesign) {
    struct Case {
        int w, h;
        bool side;
    };
    for (const Case& c : {Case{1080, 1920, false}, Case{1536, 2048, true}}) {
        // The size is set before a new mask layer is instantiated for each case, and the result is
        // read without a frame. The ratios of width to height are 0.5625, without side
        // decorations, and 0.75, with them.
        world.setScreenSize(c.w, c.h);
        auto* go = engine::Templates::instantiate("panels/GameMasks", uiRootGo);
        EXPECT_EQ(go->getComponent<GameMasks>()->sideObj->activeSelf(), c.side)
            << c.w << "x" << c.h;
    }
}

TEST_F(MasksTest, TheFirstScenePanelIsShownAtOnceAndStillEndsWithTheTrim) {
    manager().ChangePanel("panels/SceneA");
    // There is no old scene to hide, so the panel exists as soon as the request returns and no
    // cover is raised.
    ASSERT_NE(manager().currentScene(), nullptr);
    EXPECT_FALSE(covered());
    EXPECT_EQ(manager().GetCurrentScenePath(), "panels/SceneA");
    frames(10);
    EXPECT_EQ(journal.back(), "trim");
}

// Without a trim of its own the change trims the texture loader's cache: a picture nothing holds
// any more is gone once the screen has uncovered.
TEST_F(MasksTest, WithoutATrimOfItsOwnAChangeTrimsTheTextureCache) {
    manager().setClearUselessCache(nullptr);
    // Lets the loader resolve "bg/night" to the fake address registered on the next line.
    config::AddressConfig::installPlatformPaths(std::make_shared<uitest::FakeImagePaths>());
    engine::WebRequests::registerFake("fake://bg/night", engine::Texture2D(4, 4).encodeToPNG());
    std::shared_ptr<engine::Texture2D> night;
    assets::TextureLoader::Load<int>(
        "bg/night", [&](std::shared_ptr<engine::Texture2D> t, int) { night = t; }, 0);
    frames(3);
    ASSERT_NE(night, nullptr);
    assets::TextureLoader::Unload(night);
    // A count of 0 means unused but still cached; the -1 expected after the change means the cache
    // has no entry.
    EXPECT_EQ(assets::TextureLoader::refCount("bg/night"), 0);
    manager().ChangePanel("panels/SceneA");
    frames(10);
    EXPECT_EQ(assets::TextureLoader::refCount("bg/night"), -1);
    // The local pointer still owns the object, so this shows that the trim destroyed the texture
    // itself and did not merely drop a reference.
    EXPECT_TRUE(night->isDestroyed());
}

TEST_F(MasksTest, AChangeCoversSwapsStartsAndUncovers) {
    manager().ChangePanel("panels/SceneA");
    // The first scene takes the uncovered path, so it must be finished before a covered change can
    // be tested.
    frames(10);
    journal.clear();
    // The Ref turns false once its object is destroyed, which a raw pointer could not report.
    engine::Ref<engine::GameObject> sceneA(manager().currentScene());
    engine::GameObject* popup = manager().ShowPopup("panels/Popup");
    auto alertData = std::make_shared<ui::AlertData>("kept", "", false);
    engine::GameObject* alert = manager().ShowAlert(alertData);
    manager().ChangePanel("panels/SceneB");
    EXPECT_TRUE(covered());
    EXPECT_TRUE(masks->widgetLoading->activeSelf());
    engine::Ref<engine::GameObject> popupRef(popup);
    frames(5);  // the 0.3 s wait, counted from the pass after the request: the swap
    EXPECT_FALSE(sceneA);
    EXPECT_FALSE(popupRef) << "popups go with the old scene";
    EXPECT_EQ(manager().currentPopup(), nullptr);
    EXPECT_EQ(manager().currentAlert(), alert) << "the alert stays";
    EXPECT_EQ(manager().GetCurrentScenePath(), "panels/SceneB");
    EXPECT_TRUE(covered());
    frames(8);  // started, then 0.4 s uncovering
    EXPECT_FALSE(covered());
    // Only the new scene's entry remains; those of the old scene and the popup are gone.
    EXPECT_EQ(manager().panelDatas().size(), 1u);
}

TEST_F(MasksTest, TwoRequestsInOneFrameLeaveOnlyTheLastAndOpenOnce) {
    manager().ChangePanel("panels/SceneA");
    frames(10);
    journal.clear();
    manager().ChangePanel("panels/SceneB");
    manager().ChangePanel("panels/SceneA");
    frames(15);
    EXPECT_EQ(manager().GetCurrentScenePath(), "panels/SceneA");
    EXPECT_FALSE(covered());
    // SceneA is both the standing scene and the last one requested, so the path alone proves
    // little. One trim shows that a single change ran to its end, and one child that no extra
    // panel was left behind.
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "trim"), 1);
    EXPECT_EQ(sceneRoot->transform().childCount(), 1);
}

TEST_F(MasksTest, AScreenWaitingForItsDataKeepsTheScreenCovered) {
    class Waiting : public ui::PanelBase {
    public:
        // Raises the count that holds back the panel's start; the test lowers it later, as
        // arriving data would.
        void initialize(const core::BundlePtr&) override { increaseOnStartCount(); }
    };
    // The template below names this component by string, so the type is registered under the same
    // name before the panel is created.
    engine::ComponentTypes::add<Waiting>("WaitingPanel");
    engine::Templates::registerTemplate(
        "panels/Waiting",
        {{"name", "Waiting"}, {"components", {{{"type", "UIPanel"}}, {{"type", "WaitingPanel"}}}}});
    manager().ChangePanel("panels/SceneA");
    frames(10);
    manager().ChangePanel("panels/Waiting");
    // Well past the 13 passes in which an ordinary change is over, so only the raised count can
    // still be holding the cover.
    frames(20);
    EXPECT_TRUE(covered());
    manager().currentScene()->getComponent<ui::PanelBase>()->decreaseOnStartCount();
    frames(6);
    EXPECT_FALSE(covered());
}

TEST_F(MasksTest, TheNetworkClientsSpinnerIsTheMaskLayers) {
    ui::installFrameworkNetServices();
    net::netServices().showLoadingNet(true);
    EXPECT_TRUE(masks->loadingNet->activeSelf());
    net::netServices().showLoadingNet(false);
    EXPECT_FALSE(masks->loadingNet->activeSelf());
    // Removes the installed hooks so that they do not carry over into later tests.
    net::resetNetServices();
}

TEST_F(MasksTest, AFullScreenEffectDrawsOverTheDimmerForItsDuration) {
    engine::GameObject* effect = engine::GameObject::create("Effect", masksGo);
    effect->setActive(false);
    auto* fixer = effect->addComponent<ui::RenderQueueFixerInUIForParticle>();
    auto material = std::make_shared<engine::Material>(engine::Shader::find("Unlit/Transparent"));
    for (const char* name : {"Sparks", "Petals"}) {
        engine::GameObject* ps = engine::GameObject::create(name, effect);
        ps->addComponent<engine::ParticleSystem>();
        // Both systems share one material, so a single queue check covers the active and the
        // inactive child.
        ps->addComponent<engine::ParticleSystemRenderer>()->setSharedMaterial(material);
        if (std::string(name) == "Petals") ps->setActive(false);
    }
    gui::UIWidget* dimmer = masks->EffectObj.get();
    // Taken before the effect starts. A dimmer without a draw call has no queue of its own, so the
    // panel's starting queue is used instead.
    const int below = dimmer->drawCall() ? dimmer->drawCall()->renderQueue()
                                         : masksGo->getComponent<gui::UIPanel>()->startingRenderQueue();

    GameMasks::PlayFullScreenEffect(effect, 1.0f);
    EXPECT_TRUE(effect->activeSelf());
    EXPECT_TRUE(dimmer->gameObject()->activeSelf());
    EXPECT_FALSE(fixer->enabled());
    // One above the dimmer's queue, so the effect is drawn after it and appears on top.
    EXPECT_EQ(material->renderQueue(), below + 1);
    frames(2);
    EXPECT_FLOAT_EQ(dimmer->alpha(), GameMasks::kEffectDim);
    // Nine passes in all, still within the effect's 1 s; two more take it past the end, and the
    // fixer is enabled again.
    frames(7);
    EXPECT_FALSE(fixer->enabled());
    frames(2);
    EXPECT_TRUE(fixer->enabled());
    frames(2);
    EXPECT_FLOAT_EQ(dimmer->alpha(), 0.0f);
    EXPECT_TRUE(effect->activeSelf()) << "its owner removes it";

    // Without a duration the effect ends at once; without an object nothing happens.
    GameMasks::PlayFullScreenEffect(effect, 0);
    EXPECT_TRUE(fixer->enabled());
    GameMasks::PlayFullScreenEffect(nullptr, 1.0f);
    frames(2);
    EXPECT_FLOAT_EQ(dimmer->alpha(), 0.0f);
}

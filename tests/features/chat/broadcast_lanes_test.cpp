// The banner lanes behind the panel manager: the limit of banners shown at once with the queue
// behind it, the places of the banners and the slide up when one leaves, the hold keys, the
// delayed broadcast, the loudspeaker lane's bundle, and a lane without its banner template.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/resources.h"
#include "engine/services.h"
#include "engine/templates.h"
#include "engine/transform.h"
#include "engine/world.h"
#include "features/chat/broadcast_lanes.h"
#include "gui/panel.h"
#include "gui/ui_root.h"
#include "net/net_services.h"
#include "ui/framework/panel_base.h"
#include "ui/framework/panel_manager.h"
#include "ui/framework/ui_config.h"

namespace {

using features::chat::BroadcastManager;
using features::chat::GMBroadcastManager;
using features::chat::LoudSpeakerBroadcastManager;

// Swaps the shipped banners for bare templates, so the tests see only what the lanes themselves
// set: parent, place, depth and bundle. Nothing moves on its own; time passes only through
// `frames`.
class BroadcastLanesTest : public ::testing::Test {
protected:
    BroadcastLanesTest() {
        gui::registerComponents();
        ui::registerFrameworkComponents();
        for (const char* path : {"panels/BroadcastTransparent", "panels/GMBroadcastTransparent",
                                 "panels/LoudSpeakerBroadcastTransparent"}) {
            banner(path);
        }
        features::chat::installBroadcastLanes();
        auto* root = engine::GameObject::create("UIRoot");
        auto* scene = engine::GameObject::create("ContentCanvas", root);
        auto* popups = engine::GameObject::create("PopupCanvas", root);
        alerts = engine::GameObject::create("AlertCanvas", root);
        manager().InitSceneRoot(&scene->transform(), &popups->transform(), &alerts->transform());
    }
    // The lanes are singletons, so held keys, queued lines or a changed maximum would reach the
    // next test without this reset. The destructor's body runs before the members are destroyed,
    // so `world` and `log` still exist while the services go.
    ~BroadcastLanesTest() override {
        engine::resetAllServices();
    }
    // A banner: a panel with an inner panel three above it.
    static void banner(const std::string& path) {
        // The object is named after the last part of the path: "panels/BroadcastTransparent" gives
        // "BroadcastTransparent". The depths 2 and 5 matter as a pair, since the first test checks
        // that their gap of three survives when a lane sets its own depth.
        engine::Templates::registerTemplate(
            path, {{"name", path.substr(path.rfind('/') + 1)},
                   {"components", {{{"type", "UIPanel"}, {"depth", 2}}, {{"type", "PanelBase"}}}},
                   {"children",
                    {{{"name", "Strip"}, {"components", {{{"type", "UIPanel"}, {"depth", 5}}}}}}}});
    }
    static ui::PanelManager& manager() { return ui::PanelManager::Instance(); }
    static BroadcastManager& system() { return BroadcastManager::Instance(); }
    static float y(engine::GameObject* go) { return go->transform().localPosition().y; }
    static core::BundlePtr bundleOf(engine::GameObject* go) {
        return go->getComponent<ui::PanelBase>()->bundle();
    }
    // For the system lane's banners, whose bundle holds the text under "content"; the loudspeaker
    // lane passes its message under another key.
    static std::string contentOf(engine::GameObject* go) {
        return bundleOf(go)->getValue<std::string>("content");
    }
    // Each frame is 0.05 s, so `frames(6)` is 0.3 s. Both the world and the panel manager have to
    // be stepped, as neither call here drives the other.
    void frames(int n) {
        for (int i = 0; i < n; ++i) {
            world.step(0.05);
            manager().Update(0.05);
        }
    }

    engine::LogCapture log;
    engine::World world;
    engine::GameObject* alerts = nullptr;
};

TEST_F(BroadcastLanesTest, TwoSystemBannersShowAtOnceAndTheThirdWaitsForAPlace) {
    manager().ShowBroadcast("first");
    manager().ShowBroadcast("second");
    manager().ShowBroadcast("third");
    // No frame has run yet: a banner with a free place is created within the call itself. `shown`
    // is a copy, so it has to be fetched again after the lane changes.
    auto shown = system().currents();
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(contentOf(shown[0]), "first");
    EXPECT_EQ(contentOf(shown[1]), "second");
    EXPECT_EQ(shown[0]->parent(), alerts);
    EXPECT_FLOAT_EQ(y(shown[0]), -132);
    // The second place lies 50 below the first.
    EXPECT_FLOAT_EQ(y(shown[1]), -182);
    EXPECT_EQ(shown[0]->getComponent<gui::UIPanel>()->depth(), 800);
    // The whole banner is lifted by the same amount: the root goes from 2 to 800 and the inner
    // panel from 5 to 803, so the strip still draws above its own background panel.
    EXPECT_EQ(shown[0]->transform().find("Strip")->gameObject()->getComponent<gui::UIPanel>()->depth(),
              803);
    EXPECT_EQ(system().queue(), (std::deque<std::string>{"third"}));

    // The first has scrolled out: the survivor slides up and the third takes the second place.
    engine::GameObject* second = shown[1];
    // Six frames, 0.3 s, are enough for the slide from -182 to -132 to finish, so the exact places
    // can be compared.
    system().DieToast(shown[0]);
    frames(6);
    shown = system().currents();
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0], second);
    EXPECT_FLOAT_EQ(y(second), -132);
    EXPECT_EQ(contentOf(shown[1]), "third");
    EXPECT_FLOAT_EQ(y(shown[1]), -182);
    EXPECT_TRUE(system().queue().empty());
}

TEST_F(BroadcastLanesTest, LinesWaitWhileAnyKeyHoldsTheLaneAndOneShowsWhenTheLastIsLifted) {
    // With a single place, lifting the last hold can show just one of the two waiting lines.
    system().setMaxCount(1);
    manager().setBroadcastDisable("fight");
    // Despite its name this call holds the same lane as `setBroadcastDisable`, so both keys land
    // in one list. Keys are not counted: "fight" is set twice but stored once, and a single enable
    // removes it.
    manager().setSystemBroadcastDisable("Tower");
    manager().setBroadcastDisable("fight");
    EXPECT_EQ(system().disableKeys(), (std::vector<std::string>{"fight", "Tower"}));
    manager().ShowBroadcast("after the battle");
    manager().ShowBroadcast("and then");
    EXPECT_TRUE(system().currents().empty());
    manager().setBroadcastEnable("fight");
    EXPECT_TRUE(system().currents().empty());
    manager().setSystemBroadcastEnable("Tower");
    ASSERT_EQ(system().currents().size(), 1u);
    EXPECT_EQ(contentOf(system().currents()[0]), "after the battle");
    // The freed place is filled inside `DieToast`, with no frame between.
    system().DieToast(system().currents()[0]);
    ASSERT_EQ(system().currents().size(), 1u);
    EXPECT_EQ(contentOf(system().currents()[0]), "and then");

    // A plain hold leaves the banner shown; hiding is asked for apart.
    system().SetBroadcastDisableKey("NpcTalk");
    EXPECT_TRUE(system().currents()[0]->activeSelf());
    system().OnOffCurrentAll(false);
    EXPECT_FALSE(system().currents()[0]->activeSelf());
    // Clearing drops the keys along with the banners, so "NpcTalk" no longer holds the lane
    // afterwards.
    system().Clear();
    frames(1);
    EXPECT_TRUE(system().currents().empty());
    EXPECT_TRUE(system().disableKeys().empty());
}

TEST_F(BroadcastLanesTest, ADelayedBroadcastIsATimedPanelAction) {
    manager().ShowBroadcast("later", 0.5);
    // Five frames make 0.25 s, short of the 0.5 s delay; the eight that follow bring it to 0.65 s,
    // past it.
    frames(5);
    EXPECT_TRUE(system().currents().empty());
    frames(8);
    ASSERT_EQ(system().currents().size(), 1u);
    EXPECT_EQ(contentOf(system().currents()[0]), "later");
}

TEST_F(BroadcastLanesTest, TheGmAndLoudSpeakerLanesHaveTheirOwnPlacesAndBundles) {
    // `ShowSystemBroadcast` feeds the GM lane, not the one the fixture calls `system()`, which
    // `ShowBroadcast` feeds.
    manager().ShowSystemBroadcast("maintenance at noon");
    ASSERT_EQ(GMBroadcastManager::Instance().currents().size(), 1u);
    engine::GameObject* gm = GMBroadcastManager::Instance().currents()[0];
    EXPECT_FLOAT_EQ(y(gm), -82);
    EXPECT_EQ(gm->getComponent<gui::UIPanel>()->depth(), 998);

    module_chat::PBChatContent2 message;
    // Held first, so that both messages queue; lifting the key then shows one and leaves the other
    // to be counted through the bundle.
    manager().setLoudSpeakerBroadcastDisable("StoryComic");
    manager().ShowLoudSpeakerBroadcast(message);
    manager().ShowLoudSpeakerBroadcast(message);
    LoudSpeakerBroadcastManager& loud = LoudSpeakerBroadcastManager::Instance();
    EXPECT_TRUE(loud.currents().empty());
    manager().setLoudSpeakerBroadcastEnable("StoryComic");
    ASSERT_EQ(loud.currents().size(), 1u);
    engine::GameObject* speaker = loud.currents()[0];
    EXPECT_FLOAT_EQ(y(speaker), 8);
    core::BundlePtr bundle = bundleOf(speaker);
    EXPECT_NE(bundle->getValue<features::chat::LoudSpeakerLine>("newLoudSpeaker"), nullptr);
    EXPECT_EQ(bundle->getValue<int>("broadcastType"), LoudSpeakerBroadcastManager::kLoudSpeakerType);
    auto waiting =
        bundle->getValue<std::shared_ptr<LoudSpeakerBroadcastManager::Queue>>("loudSpeakerQueue");
    ASSERT_NE(waiting, nullptr);
    EXPECT_EQ(waiting->size(), 1u);  // the banner sees the lane's queue itself

    // The raw pointer can't be tested once the banner is destroyed; the reference turns false
    // instead.
    engine::Ref<engine::GameObject> speakerRef(speaker);
    loud.Clear();
    frames(1);
    EXPECT_FALSE(speakerRef);
    EXPECT_TRUE(loud.queue().empty());
}

TEST_F(BroadcastLanesTest, ALaneWithoutItsTemplateKeepsItsLinesWaiting) {
    // Neither registered nor in the content folder (the shipped banners are there).
    engine::Templates::clearRegistered();
    engine::Resources::setRoot(std::filesystem::temp_directory_path() / "vermilion-no-content");
    manager().ShowBroadcast("one");
    manager().ShowBroadcast("two");
    EXPECT_TRUE(system().currents().empty());
    EXPECT_EQ(system().queue().size(), 2u);
    // Two lines were asked for but the missing template is reported once, and neither line is
    // lost.
    EXPECT_EQ(log.count("no banner template panels/BroadcastTransparent"), 1);
}

}  // namespace

namespace {

TEST_F(BroadcastLanesTest, TheNetworkClientClearsTheLanesByTheirBits) {
    manager().ShowBroadcast("system");
    manager().ShowSystemBroadcast("notice");
    // The hold comes after the first banner, which stays up, and before "waiting", which therefore
    // queues. The lane then has a banner, a queued line and a key for the last clear to remove.
    manager().setBroadcastDisable("fight");
    manager().ShowBroadcast("waiting");
    // The argument is a set of bits: 4 takes down the GM notice and leaves the system banner,
    // while 15 (8 + 4 + 2 + 1) includes the system lane too.
    net::netServices().clearBroadcasts(4);
    frames(1);
    EXPECT_TRUE(GMBroadcastManager::Instance().currents().empty());
    EXPECT_EQ(system().currents().size(), 1u);
    net::netServices().clearBroadcasts(15);
    frames(1);
    EXPECT_TRUE(system().currents().empty());
    EXPECT_TRUE(system().queue().empty());
    EXPECT_TRUE(system().disableKeys().empty());
}

}  // namespace

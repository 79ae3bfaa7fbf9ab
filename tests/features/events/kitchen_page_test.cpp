// The kitchen page. On its shipped template: the windows earliest first with the server's titles
// and the open one marked, the status text, and the eat targets, which stay in place greyed and
// deaf to taps while no meal can be eaten, with the meal pictures and the energy line hidden.
// Through the award hub against the welfare world's kitchen: the windows from the server, the
// pictures sized to their textures, one eat however often the button is tapped, the eat effect
// and its sound, then the eaten state once the activity notice comes; the pictures go back to
// the loader with the page, even one that arrives after it.
#include <gtest/gtest.h>

#include "assets/textures/texture_loader.h"
#include "config/address_config.h"
#include "engine/audio/audio_source.h"
#include "engine/physics.h"
#include "engine/render/texture.h"
#include "engine/web_request.h"
#include "features/events/kitchen_page.h"
#include "gui/label.h"
#include "gui/sprite.h"
#include "gui/texture_widget.h"
#include "testing/server/world/welfare_world.h"
#include "tests/features/events/event_hub_road.h"
#include "ui/widgets/button_common.h"

namespace {

namespace ma = module_active;
using features::events::AwardTemplateKitchen;

ma::PBEmperorKitchenInfo kitchenInfo(int index, bool canEat) {
    ma::PBEmperorKitchenInfo info;
    for (auto [b, e] : {std::pair{18, 20}, std::pair{11, 13}, std::pair{6, 9}}) {
        auto* span = info.add_time_space_list();
        span->set_begin_time(b * 3600);
        span->set_end_time(e * 3600);
    }
    info.set_index(index);
    info.set_can_obtained(canEat);
    info.mutable_drop_list()->add_props_list()->set_props_num(30);
    return info;
}

std::string rowText(const AwardTemplateKitchen& page, size_t k) { return page.rows()[k]->_detail->text(); }

// Whether the page offers a meal: the button's state and look, the dish's collider, the
// pictures and the energy line. The button itself is always shown.
struct Offer {
    bool button, grey, dish, pictures, energy;
    bool operator==(const Offer&) const = default;
};
Offer offerOf(const AwardTemplateKitchen& page) {
    auto* common = page._btnOk->getComponent<ui::ButtonCommon>();
    EXPECT_TRUE(page._btnOk->activeInHierarchy()) << "the eat button stays in place";
    bool pictures = true;
    for (const auto& p : page._kitchenTexs) pictures = pictures && p->gameObject()->activeSelf();
    return {common->isEnabled(), page._btnOk->getComponent<gui::UISprite>()->saturation() == 0.f,
            page._btnChicken->getComponent<engine::BoxCollider>()->enabled(), pictures,
            page._energy->transform().parent()->gameObject()->activeSelf()};
}

class KitchenPageTest : public ::testing::Test {
protected:
    KitchenPageTest() {
        engine::Log::setConsoleOutput(false);
        engine::resetAllServices();
        gui::registerComponents();
        ui::registerFrameworkComponents();
        ui::registerControlComponents();
        features::events::registerKitchenPage();
        testclient::loadShippedTexts();
    }
    ~KitchenPageTest() override {
        engine::resetAllServices();
        engine::Log::setConsoleOutput(true);
    }
    engine::World world;
};

TEST_F(KitchenPageTest, WindowsInTimeOrderAndTheTargetsFollowWhetherAMealCanBeEaten) {
    engine::LogCapture log;
    engine::GameObject* go = engine::Templates::instantiate(AwardTemplateKitchen::kPath);
    ASSERT_NE(go, nullptr) << log.text();
    world.runFrames(1, 0.05);
    auto* page = go->getComponent<AwardTemplateKitchen>();
    ASSERT_NE(page, nullptr);
    ASSERT_EQ(page->_kitchenTexs.size(), 3u);
    EXPECT_FALSE(page->_btnOk->getComponent<ui::ButtonCommon>()->AudioEffect) << "the page plays its own sound";
    EXPECT_FALSE(page->_btnChicken->getComponent<ui::ButtonCommon>()->AudioEffect);

    page->setPage(kitchenInfo(1, true));
    ASSERT_EQ(page->rows().size(), 3u);
    EXPECT_EQ(rowText(*page, 0), "[FFFFFF]Supper 6:00 - 9:00[-]");
    EXPECT_EQ(rowText(*page, 1), "[00FF0C]Lunch 11:00 - 13:00[-]");
    EXPECT_EQ(rowText(*page, 2), "[FFFFFF]Breakfast 18:00 - 20:00[-]");
    for (size_t k = 0; k < 3; ++k) {
        EXPECT_EQ(page->rows()[k]->_toggle->activeSelf(), k == 1);
        EXPECT_FLOAT_EQ(page->rows()[k]->transform().localPosition().y, -32.f * static_cast<float>(k));
    }
    EXPECT_FALSE(page->_timeDetail->gameObject()->activeSelf()) << "the row template stays hidden";
    EXPECT_EQ(page->_energy->text(), "Each meal gives 30 energy");

    struct Case {
        const char* what;
        int index;
        bool canEat;
        const char* talk;
        Offer offer;
    };
    const Case cases[] = {
        {"a meal is served", 0, true, "The meal is ready.", {true, false, true, true, true}},
        {"no window is open", -1, false, "No meal is served now.", {false, true, false, false, false}},
        {"the meal was eaten", 2, false, "You have eaten this meal.", {false, true, false, false, false}},
        {"a meal again", 1, true, "The meal is ready.", {true, false, true, true, true}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        page->setPage(kitchenInfo(c.index, c.canEat));
        EXPECT_EQ(page->rows().size(), 3u) << "the rows are replaced, not added to";
        int marked = 0;
        for (const auto& row : page->rows()) marked += row->_toggle->activeSelf();
        EXPECT_EQ(marked, c.index >= 0 ? 1 : 0);
        EXPECT_EQ(page->_talkText->text(), c.talk);
        EXPECT_EQ(offerOf(*page), c.offer);
    }
}

// The hub's kitchen page against the welfare world, whose clock (the sample time, 22:13) is in
// supper.
class KitchenHubRoad : public eventroad::EventHubRoad {
protected:
    KitchenHubRoad() : EventHubRoad({11}) {
        features::events::registerKitchenPage();
        config::AddressConfig::installPlatformPaths(std::make_shared<FakeImagePaths>());
        for (auto [name, w, h] : {std::tuple{"icon_zhou_png", 60, 50}, {"icon_kitchen_png", 64, 64}, {"icon_yuebing_png", 40, 30}})
            engine::WebRequests::registerFake(std::string("fake://textures/award/") + name,
                                              engine::Texture2D(w, h).encodeToPNG());
        game->addModule(std::make_unique<testserver::WelfareWorld>(*game));
        welfare = dynamic_cast<testserver::WelfareWorld*>(game->module("welfare"));
        game->editAccount("me", [](testserver::PlayerState& p) { p.level = 40; });
        engine::AudioSource::clearPlayed();
    }
    ~KitchenHubRoad() override { config::AddressConfig::resetForTests(); }
    class FakeImagePaths : public config::PlatformPaths {
    public:
        std::string GetFilePath(std::string_view name) override { return "fake://" + std::string(name); }
        std::string getServerListUrl() override { return {}; }
    };
    static int played(const std::string& path) {
        int n = 0;
        for (const auto& p : engine::AudioSource::played()) n += p.path == path;
        return n;
    }
    testserver::WelfareWorld* welfare = nullptr;
};

TEST_F(KitchenHubRoad, OneEatWithItsEffectThenTheEatenStateAndThePicturesGoBackWithThePage) {
    features::activities::AwardPopup* hub = openHub();
    ASSERT_NE(hub, nullptr);
    auto* page = openHubPage<AwardTemplateKitchen>(*hub, 11);
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(sent(ma::ID_S2C_EMPEROR_KITCHEN_REQ), 1);
    EXPECT_EQ(page->effectTemplate(), "effects/UI/Kitchen/KitchenEat");
    ASSERT_TRUE(testclient::frameUntil(world, [&] { return page->rows().size() == 3; }));
    EXPECT_EQ(rowText(*page, 0), "[FFFFFF]Breakfast 6:00 - 9:00[-]");
    EXPECT_EQ(rowText(*page, 2), "[00FF0C]Supper 18:00 - 23:00[-]");
    EXPECT_EQ(page->_talkText->text(), "The meal is ready.");
    ASSERT_TRUE(testclient::frameUntil(world, [&] {
        for (const auto& p : page->_kitchenTexs)
            if (!p->mainTexture()) return false;
        return true;
    }));
    EXPECT_EQ(page->_kitchenTexs[0]->width(), 60);
    EXPECT_EQ(page->_kitchenTexs[2]->height(), 30);
    EXPECT_EQ(assets::TextureLoader::refCount(AwardTemplateKitchen::kMealPictures[1]), 1);

    // Two taps on the button and one on the dish before the answer send one eat; its reply
    // plays the effect.
    const std::string root = page->gameObject()->path() + "/";
    game->hold();
    ASSERT_TRUE(script("tap " + root + "BtnOk\ntap " + root + "BtnOk\ntap " + root + "BtnChicken\nwait 10\n"));
    ASSERT_TRUE(testclient::frameUntil(world, [&] { return sent(ma::ID_C2S_EMPEROR_KITCHEN_OBTAIN_REQ) > 0; }));
    ASSERT_TRUE(script("wait 10\n"));
    EXPECT_EQ(sent(ma::ID_C2S_EMPEROR_KITCHEN_OBTAIN_REQ), 1);
    EXPECT_TRUE(page->eatPending());
    game->release();
    ASSERT_TRUE(testclient::frameUntil(world, [&] { return !page->eatPending(); }));
    // The world follows the eat with the kitchen's new cell; this fixture has no registry
    // handlers, so the registry takes the change here, as its handler would.
    module_core::PBMsgActiveListNotify changed;
    changed.add_active_list()->set_active_id(11);
    changed.mutable_active_list(0)->set_open(1);
    features::activities::ActiveData::Instance().updateList(changed);
    ASSERT_TRUE(testclient::frameUntil(world, [&] { return page->_talkText->text() == "You have eaten this meal."; }));
    ASSERT_EQ(page->_effectRoot->transform().childCount(), 1);
    engine::GameObject* effect = page->_effectRoot->transform().child(0)->gameObject();
    EXPECT_TRUE(effect->activeSelf());
    EXPECT_EQ(effect->transform().localScale().x, 1.f);
    EXPECT_EQ(played("audio/sound/zb_jinjie"), 1);
    EXPECT_EQ(sent(ma::ID_S2C_EMPEROR_KITCHEN_REQ), 2) << "the activity notice asks again";
    EXPECT_EQ((offerOf(*page)), (Offer{false, true, false, false, false}));

    // The eaten meal takes no tap; the server has one eat.
    ASSERT_TRUE(script("tap " + root + "BtnOk\nwait 20\n"));
    EXPECT_EQ(sent(ma::ID_C2S_EMPEROR_KITCHEN_OBTAIN_REQ), 1);
    EXPECT_EQ(welfare->claims("me").size(), 1u);
    EXPECT_TRUE(game->refusals().empty());

    // The page goes with the hub and gives its pictures back.
    ui::PanelManager::Instance().ClosePopup(features::activities::AwardPopup::kPath);
    ASSERT_TRUE(testclient::frameUntil(world, [] {
        for (const char* picture : AwardTemplateKitchen::kMealPictures)
            if (assets::TextureLoader::refCount(picture) > 0) return false;
        return true;
    }));
    for (const char* picture : AwardTemplateKitchen::kMealPictures)
        EXPECT_LE(assets::TextureLoader::refCount(picture), 0) << picture;
}

TEST_F(KitchenHubRoad, APictureArrivingAfterThePageWentIsGivenBack) {
    features::activities::AwardPopup* hub = openHub();
    ASSERT_NE(hub, nullptr);
    hub->onAwardClick(*hub->icon(11), true);
    // The hub, and the page with it, go before the pictures arrive.
    ui::PanelManager::Instance().ClosePopup(features::activities::AwardPopup::kPath);
    ASSERT_TRUE(testclient::frameUntil(world, [] {
        for (const char* picture : AwardTemplateKitchen::kMealPictures)
            if (assets::TextureLoader::refCount(picture) != 0) return false;
        return true;
    }));
    // Loaded (so cached), and nothing holds it.
    for (const char* picture : AwardTemplateKitchen::kMealPictures)
        EXPECT_EQ(assets::TextureLoader::refCount(picture), 0) << picture;
}

}  // namespace

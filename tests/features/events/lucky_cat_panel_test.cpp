// The lucky cat's screen on the shipped template, scene and cat: it opens over the cat scene with
// the offer's texts; the bonus shows by its state and counts down to a new offer request; a
// purchase's reply plays the cat, flies the silver up digit by digit and shows the critical
// banner, and the held role update arrives when the reward animation ends; the paw bought by a
// downward pull, once per press.
#include <gtest/gtest.h>

#include <algorithm>

#include "assets/audio_manager.h"
#include "assets/mesh/image_3d.h"
#include "assets/scenes/scene_manager.h"
#include "core/bundle.h"
#include "core/msg_id.h"
#include "core/msg_manager.h"
#include "engine/animation.h"
#include "engine/audio/audio_source.h"
#include "engine/component_types.h"
#include "engine/game_object.h"
#include "engine/input.h"
#include "engine/log.h"
#include "engine/physics.h"
#include "engine/render/camera.h"
#include "engine/services.h"
#include "engine/subscription.h"
#include "engine/templates.h"
#include "engine/transform.h"
#include "engine/world.h"
#include "features/events/event_handlers.h"
#include "features/events/lucky_cat_controller.h"
#include "features/events/lucky_cat_panel.h"
#include "features/heroes/hero_3d_scene.h"
#include "features/heroes/hero_widgets_install.h"
#include "gui/label.h"
#include "gui/sprite.h"
#include "gui/ui_camera.h"
#include "gui/ui_root.h"
#include "net/net_manager.h"
#include "net/net_services.h"
#include "protocol/module_shop.pb.h"
#include "event_test_helpers.h"
#include "testing/client/client_fixture.h"
#include "ui/framework/panel_manager.h"
#include "ui/framework/ui_config.h"
#include "ui/widgets/register_controls.h"
#include "ui/widgets/register_rich_text_and_geometry.h"
#include "ui/widgets/ui_sprites.h"

namespace {

using core::MsgID;
using features::events::LuckyCatPanel;
namespace msh = module_shop;

// Root of every node lookup in the helpers below. It holds the canvas and the clone's name, so a
// panel placed elsewhere is not found.
constexpr const char* kPanel = "UIRoot/ContentCanvas/LuckyCatPanel(Clone)";

// Builds the offer notice the tests share: 20 for one purchase, 200 for ten, 5000 silver, and VIP
// 9 with 55 purchases as the next step. Only the bought count and the daily maximum vary, so
// offer(5, 30) leaves 25 purchases.
std::shared_ptr<msh::PBMsgMoneyGoodsInfoNotify> offer(int bought, int max) {
    auto n = std::make_shared<msh::PBMsgMoneyGoodsInfoNotify>();
    auto add = [](module_drop::PBConsume& c, int num) {
        auto* p = c.add_props_list();
        p->set_props_type(1);
        p->set_props_num(num);
    };
    add(*n->mutable_consume(), 20);
    add(*n->mutable_multi_consume(), 200);
    auto* silver = n->mutable_drop_list()->add_props_list();
    silver->set_props_type(1);
    silver->set_props_num(5000);
    n->set_buy_num(bought);
    n->set_buy_num_max(max);
    n->set_next_vip_lvl(9);
    n->set_next_vip_max_buy_num(55);
    return n;
}

// Drives the panel without a server: notices and purchase replies are posted as messages, requests
// are counted in the network queue, and time moves only through frames().
class LuckyCatPanelTest : public ::testing::Test {
protected:
    LuckyCatPanelTest() {
        engine::Log::setConsoleOutput(false);
        engine::resetAllServices();
        gui::registerComponents();
        ui::registerFrameworkComponents();
        ui::registerControlComponents();
        ui::registerRichTextAndGeometryComponents();
        assets::registerMeshComponents();
        features::heroes::registerHeroesComponents();
        features::events::registerLuckyCatPanel();
        net::NetManager::Instance().Clear();
        features::events::installEventHandlers();
        testclient::buildUiRoot(world, subs, "lucky cat test");
        testclient::loadShippedTexts();
        // The record of played sounds is static, so it is emptied here to make played() count this
        // test's sounds alone.
        engine::AudioSource::clearPlayed();
        // Stands in for any listener of role updates. While a purchase holds an update back this
        // count stays at 0 although the message was sent, which is how the tests see the hold and
        // its release.
        subs += core::MsgManager::Instance().subscribe(
            MsgID::UPDATE_ROLE_BASE_INFO, [this](int32_t, const core::BundlePtr&) { ++roleUpdates; },
            nullptr, "test");
    }
    ~LuckyCatPanelTest() override {
        net::NetManager::Instance().Clear();
        // The role update callback captures this fixture, so the subscriptions are dropped before
        // the services are reset and the fixture goes.
        subs.reset();
        engine::resetAllServices();
        engine::Log::setConsoleOutput(true);
    }
    // One step is 0.1 s by default, so frames(10) is a second. The animation and countdown checks
    // depend on these exact counts.
    void frames(int n, double dt = 0.1) {
        for (int i = 0; i < n; ++i) world.step(dt);
    }
    // The offer notice as its handler posts it, after asking with the open flag.
    LuckyCatPanel* open(std::shared_ptr<msh::PBMsgMoneyGoodsInfoNotify> notify) {
        // The flag makes the notice below open the panel instead of only refreshing it.
        net::netServices().setChangeCatPanel(1);
        notice(std::move(notify));
        // Lets the panel come up, and also means that a second of any bonus countdown has passed
        // when a test gets the panel.
        frames(10);
        engine::GameObject* go = ui::PanelManager::Instance().currentScene();
        // Null when no scene is open or when the open one is not the cat's panel; tests assert on
        // this first.
        return go ? go->getComponent<LuckyCatPanel>() : nullptr;
    }
    // Feeds one offer in a fixed order: the shared LuckyCatInfo is refreshed first, then listeners
    // get the message, then the panel is opened if that was asked for. An open panel therefore
    // reads current data when the message reaches it.
    void notice(std::shared_ptr<msh::PBMsgMoneyGoodsInfoNotify> notify) {
        features::events::LuckyCatInfo::Instance().Refresh(*notify);
        auto bundle = core::Bundle::create();
        bundle->setValue("info", std::shared_ptr<const msh::PBMsgMoneyGoodsInfoNotify>(notify));
        core::MsgManager::Instance().SendMsg(MsgID::BUY_MONEY_INFO, bundle);
        if (features::events::LuckyCatInfo::Instance().ChangeCatPanel) {
            // Cleared before the panel change so that one request opens the panel once; later
            // notices only update what is open.
            features::events::LuckyCatInfo::Instance().ChangeCatPanel = false;
            ui::PanelManager::Instance().ChangePanel(LuckyCatPanel::kPath, bundle);
        }
    }
    // The purchase reply with one currency item per factor.
    void bought(const std::vector<int>& crits) {
        auto res = std::make_shared<msh::PBMsgBuyMoneyGoodsRes>();
        auto* info = res->add_res_info();
        // Items and factors are parallel lists matched by index. A factor of 12 gives one item of
        // 5000 × 12 = 60000 and one critical number 12.
        for (int c : crits) {
            auto* p = info->mutable_drop_list()->add_props_list();
            p->set_props_type(1);
            p->set_props_num(5000 * c);
            res->mutable_crit()->add_crit_num(c);
        }
        auto bundle = core::Bundle::create();
        bundle->setValue("info", std::shared_ptr<const msh::PBMsgBuyMoneyGoodsRes>(res));
        core::MsgManager::Instance().SendMsg(MsgID::BUY_MONEY_GOODS, bundle);
    }
    // Counts requests by protocol id in the outgoing queue. Nothing here takes them out except
    // Clear(), so a test that wants a fresh count has to clear the queue itself.
    static int sent(int id) {
        int n = 0;
        for (const auto& f : net::NetManager::Instance().queue()) n += f->GetProtocolId() == id ? 1 : 0;
        return n;
    }
    static std::string text(const std::string& path) {
        engine::GameObject* go = engine::GameObject::find(std::string(kPanel) + "/" + path);
        auto* label = go ? go->getComponent<gui::UILabel>() : nullptr;
        return label ? label->text() : "<none>";
    }
    // Looks at the whole parent chain: a node that is active itself still counts as hidden below
    // an inactive parent, and a missing node counts as hidden too.
    static bool shown(const std::string& path) {
        engine::GameObject* go = engine::GameObject::find(std::string(kPanel) + "/" + path);
        return go != nullptr && go->activeInHierarchy();
    }
    // Null for an unknown path. The callers dereference the result at once, so pass only paths
    // that the shipped template has.
    static engine::GameObject* node(const std::string& path) {
        return engine::GameObject::find(std::string(kPanel) + "/" + path);
    }
    static int played(const std::string& path) {
        const auto& all = engine::AudioSource::played();
        return static_cast<int>(std::count_if(all.begin(), all.end(), [&](const auto& r) { return r.path == path; }));
    }
    // The flying numbers shown now, as their digit sprites.
    static std::vector<std::vector<std::string>> flyingNumbers() {
        std::vector<std::vector<std::string>> out;
        engine::GameObject* panel = engine::GameObject::find(kPanel);
        if (!panel) return out;
        // Only direct children of the panel are searched, which is where the number clones are
        // expected. Clones that are inactive or already destroyed are skipped, so the result holds
        // the numbers in flight and not the finished ones.
        for (int i = 0; i < panel->transform().childCount(); ++i) {
            engine::GameObject* c = panel->transform().child(i)->gameObject();
            if (c->name() != "wndMoney(Clone)" || !c->activeSelf() || c->isDestroyed()) continue;
            if (auto* s = c->getComponent<ui::UISprites>()) out.push_back(s->spriteNames());
        }
        return out;
    }

    engine::World world;
    engine::Subscriptions subs;
    int roleUpdates = 0;
};

TEST_F(LuckyCatPanelTest, OpensOverTheCatSceneWithTheOfferTextsAndTheCat) {
    LuckyCatPanel* panel = open(offer(5, 30));
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(assets::SceneManager::currentScene(), "map_xr_02");
    EXPECT_TRUE(panel->bindMisses().empty()) << panel->bindMisses().front();
    ASSERT_NE(panel->cat(), nullptr);
    features::heroes::Hero3DScene* scene = features::heroes::Hero3DScene::Instance();
    ASSERT_NE(scene, nullptr);
    // The cat hangs below the 3D scene and not below the panel, so destroying the panel's own
    // nodes would not take it along; the last test checks that it still goes.
    EXPECT_EQ(panel->cat()->transform().parent(), &scene->transform());
    EXPECT_NE(scene->animationCamera->gameObject()->getComponent<gui::UICamera>(), nullptr)
        << "touches reach the paw";
    EXPECT_TRUE(panel->cat()->catAnimation->isPlaying("cat_stand"));
    // The open request was used up, so the next notice refreshes this panel and does not open it
    // again.
    EXPECT_FALSE(features::events::LuckyCatInfo::Instance().ChangeCatPanel);

    EXPECT_EQ(text("textNotify"), "Purchases left today: 25/30");
    EXPECT_FALSE(shown("textNotifyVip"));
    EXPECT_EQ(text("wndGetMonery/textGetMonery"), "5000");
    EXPECT_EQ(text("wndOneTimes/buttonLucky10/textButtonLucky10"), "Buy 10 times");
    EXPECT_EQ(text("wndOneTimes/buttonLucky10/textCost10"), "200");
    EXPECT_EQ(text("wndOneTimes/buttonLowVipLucky1/textLowCost1"), "20");
    EXPECT_TRUE(shown("wndOneTimes"));
    EXPECT_FALSE(shown("wndBaoJI"));

    // None left: the VIP line, and a tap asks for the VIP purchase information instead.
    notice(offer(30, 30));
    // 30 bought out of 30 leaves 0, which also switches to the second wording and hides the silver
    // amount.
    EXPECT_EQ(text("textNotify"), "No purchase left today: 0/30");
    EXPECT_EQ(text("textNotifyVip"), "VIP 9 buys 55 times a day");
    EXPECT_FALSE(shown("wndGetMonery"));
    // The button still accepts the tap at zero purchases left; what must not happen is a buy
    // request in the queue.
    ASSERT_TRUE(engine::tap(*node("wndOneTimes/buttonLowVipLucky1")));
    frames(3);
    EXPECT_EQ(sent(msh::ID_MONEY_GOODS_BUY), 0);
}

TEST_F(LuckyCatPanelTest, TheBonusShowsByItsState) {
    // One bonus state and what the panel should show for it. `x` is the expected horizontal
    // position of the silver amount, which moves from 0 to -65 to make room when a bonus is shown.
    struct Case {
        const char* name;
        bool present;
        int status, left, percent;
        bool leftTime, next;
        float x;
        const char* addText;
    };
    // Status and remaining time decide together: status 0 shows nothing even with 3700 s left,
    // while status 1 shows the countdown with time left and the next start at 0 s.
    const Case cases[] = {
        {"absent", false, 0, 0, 0, false, false, 0, ""},
        {"status 0", true, 0, 3700, 50, false, false, 0, ""},
        {"running", true, 1, 3700, 50, true, false, -65, "X50%"},
        {"waiting for the next", true, 1, 0, 30, false, true, -65, "X30%"},
    };
    // The panel is opened once and every case is sent to it as a further notice, so a case also
    // has to undo what the previous one showed; the last row must hide the countdown of the row
    // before.
    LuckyCatPanel* panel = open(offer(0, 30));
    ASSERT_NE(panel, nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto n = offer(0, 30);
        // The bonus message is left unset for the first case, since a notice may come without one.
        if (c.present) {
            n->mutable_buy_money_add()->set_status(c.status);
            n->mutable_buy_money_add()->set_left_time(c.left);
            n->mutable_buy_money_add()->set_add_per(c.percent);
            n->mutable_buy_money_add()->set_next_time(1700000000);
        }
        notice(n);
        EXPECT_EQ(shown("wndActiveLeftTime"), c.leftTime);
        EXPECT_EQ(shown("wndActiveNext"), c.next);
        EXPECT_FALSE(shown("textAddPresent2"));
        EXPECT_EQ(node("wndGetMonery")->transform().localPosition().x, c.x);
        EXPECT_EQ(panel->bonusCounting(), c.leftTime);
        if (c.leftTime) {
            // 3700 s is 1 h, 1 min and 40 s. No frame runs between the notice and this check, so
            // the countdown has not moved yet.
            EXPECT_EQ(text("wndActiveLeftTime/textActiveLeftTime"), "01:01:40");
            EXPECT_EQ(text("wndGetMonery/textAddPresent"), c.addText);
        }
        if (c.next) {
            // rfind with position 0 tests for a prefix; the time that follows it is not compared.
            EXPECT_EQ(text("wndActiveNext/textActiveNext").rfind("Next bonus at ", 0), 0u);
        }
        if (!c.leftTime && !c.next) {
            EXPECT_EQ(text("wndGetMonery/textAddPresent"), "");
        }
    }
}

TEST_F(LuckyCatPanelTest, TheBonusCountsDownAndAsksForTheOfferAgainAtZero) {
    auto n = offer(0, 30);
    n->mutable_buy_money_add()->set_status(1);
    n->mutable_buy_money_add()->set_left_time(2);
    n->mutable_buy_money_add()->set_add_per(50);
    LuckyCatPanel* panel = open(n);
    ASSERT_NE(panel, nullptr);
    // Drops whatever was queued during opening, so the counts below start from zero.
    net::NetManager::Instance().Clear();
    // The panel opened a second ago already (ten frames of 0.1 s).
    EXPECT_EQ(text("wndActiveLeftTime/textActiveLeftTime"), "00:00:01");
    EXPECT_EQ(sent(msh::ID_GET_MONEY_GOODS_CONSUME), 0);
    // 1.5 s pass with about one second left on the bonus, which takes the countdown through zero
    // once.
    frames(15);
    EXPECT_EQ(sent(msh::ID_GET_MONEY_GOODS_CONSUME), 1);
    EXPECT_FALSE(panel->bonusCounting());
    // Another second at zero must not send the request again.
    frames(10);
    EXPECT_EQ(sent(msh::ID_GET_MONEY_GOODS_CONSUME), 1) << "asked once";
}

TEST_F(LuckyCatPanelTest, APurchasePlaysTheCatFliesTheSilverAndReleasesTheRoleUpdateAtTheRewardsEnd) {
    LuckyCatPanel* panel = open(offer(0, 30));
    ASSERT_NE(panel, nullptr);
    features::events::LuckyCatController* cat = panel->cat();
    ASSERT_NE(cat, nullptr);
    ASSERT_TRUE(engine::tap(*node("wndOneTimes/buttonLowVipLucky1")));
    frames(2);
    EXPECT_EQ(sent(msh::ID_MONEY_GOODS_BUY), 1);
    // Arrives between the buy request and its reply, the moment at which new silver would
    // otherwise show before the cat has paid out.
    core::MsgManager::Instance().SendMsg(MsgID::UPDATE_ROLE_BASE_INFO);
    bought({12});
    EXPECT_TRUE(cat->catAnimation->isPlaying("cat_choujiang"));
    EXPECT_EQ(played(features::events::LuckyCatController::kDrawSound), 1);
    EXPECT_EQ(sent(msh::ID_GET_MONEY_GOODS_CONSUME), 1) << "the offer asked again";

    // The draw (1.2 s) ends: the reward, the coins and their single-purchase sound.
    frames(13);
    // 1.3 s have passed, just beyond the 1.2 s draw, so the cat must have moved on to its reward
    // animation.
    EXPECT_TRUE(cat->catAnimation->isPlaying("cat_jiangli"));
    ASSERT_NE(cat->particle(), nullptr);
    EXPECT_EQ(cat->particle()->transform().parent(), &cat->transform());
    frames(1);
    EXPECT_EQ(played(features::events::LuckyCatController::kOneCoinSound), 1);
    EXPECT_EQ(roleUpdates, 0) << "held while the cat pays out";
    // The reward (1.0 s) ends: the cat stands and the held update arrives.
    frames(10);
    EXPECT_TRUE(cat->catAnimation->isPlaying("cat_stand"));
    EXPECT_EQ(roleUpdates, 1);
    // No hold may be left over, or later role updates would stay blocked.
    EXPECT_EQ(panel->purchase().holds(), 0);

    // One number at 2.5 s, with the banner 0.1 s later: tens and units of 12.
    EXPECT_TRUE(flyingNumbers().empty());
    frames(1);
    // Factor 12 makes 5000 × 12 = 60000, drawn as one sprite per digit: a 6 and four zeros. This
    // is frame 25 after the reply, which is 2.5 s.
    EXPECT_EQ(flyingNumbers(), (std::vector<std::vector<std::string>>{{"bao_6", "bao_0", "bao_0", "bao_0", "bao_0"}}));
    frames(1);
    ASSERT_TRUE(shown("wndBaoJI"));
    EXPECT_TRUE(shown("wndBaoJI/iconNumber1"));
    EXPECT_EQ(node("wndBaoJI/iconNumber1")->getComponent<gui::UISprite>()->spriteName(), "bao_1");
    EXPECT_EQ(node("wndBaoJI/iconNumber2")->getComponent<gui::UISprite>()->spriteName(), "bao_2");
    // A second later both the banner and the number must have gone, although the coins are still
    // there.
    frames(10);
    EXPECT_FALSE(shown("wndBaoJI"));
    EXPECT_TRUE(flyingNumbers().empty());
    // The coins go 3 s after they came.
    frames(10);
    EXPECT_EQ(cat->particle(), nullptr);
}

TEST_F(LuckyCatPanelTest, ATenPurchaseFliesTenNumbersAndTheUnitsOnlyBannerBelowTen) {
    LuckyCatPanel* panel = open(offer(0, 30));
    ASSERT_NE(panel, nullptr);
    // Called directly, without a tap; ten purchases still go out as a single request.
    panel->onLucky10();
    EXPECT_EQ(sent(msh::ID_MONEY_GOODS_BUY), 1);
    // Ten factors, one for each number that will fly. Only the third differs from 1, so it alone
    // should raise the banner.
    bought({1, 1, 3, 1, 1, 1, 1, 1, 1, 1});
    // Ten numbers 0.4 s apart from 0.4 s; the third carries factor 3.
    frames(4);
    EXPECT_EQ(flyingNumbers().size(), 1u);
    // At 0.8 s the second number starts while the first is still in flight, so two are found.
    frames(4);
    EXPECT_EQ(flyingNumbers().size(), 2u);
    // This reaches 1.3 s: the third number starts at 3 × 0.4 = 1.2 s and its banner follows 0.1 s
    // later.
    frames(5);
    ASSERT_TRUE(shown("wndBaoJI"));
    // Factor 3 has no tens digit, so the first digit's sprite is hidden and not drawn as a zero.
    EXPECT_FALSE(shown("wndBaoJI/iconNumber1"));
    EXPECT_EQ(node("wndBaoJI/iconNumber2")->getComponent<gui::UISprite>()->spriteName(), "bao_3");
    frames(20);
    // One sound covers the whole ten purchase; it is not repeated for each number.
    EXPECT_EQ(played(features::events::LuckyCatController::kManyCoinSound), 1);
}

TEST_F(LuckyCatPanelTest, PullingThePawDownBuysOncePerPress) {
    LuckyCatPanel* panel = open(offer(0, 30));
    ASSERT_NE(panel, nullptr);
    ASSERT_NE(panel->cat(), nullptr);
    engine::GameObject& paw = *panel->cat()->catHand->gameObject();
    // Where the scene's camera shows the paw: the touch goes through hit testing as a finger's.
    const engine::Vec3 at = features::heroes::Hero3DScene::Instance()->camera3D->worldToScreenPoint(
        paw.getComponent<engine::BoxCollider>()->worldCenter());
    // Touches are in screen coordinates, so the depth of the projected point is dropped.
    const engine::Vec2 p{at.x, at.y};
    engine::Input& input = engine::Input::of(world);
    // One press: down, up and down again.
    input.touchDown(0, p);
    // The finger goes down to -60, back to -20 and down again to -80, two downward pulls without
    // lifting. No world step runs meanwhile: the gesture is queued, its breaks spread it over
    // successive frames, and frames(12) below plays it.
    for (float dy : {-20.f, -40.f, -60.f, -40.f, -20.f, -40.f, -60.f, -80.f}) {
        input.frameBreak();
        input.touchMove(0, {p.x, p.y + dy});
    }
    input.frameBreak();
    input.touchUp(0, {p.x, p.y - 80});
    // Queues a complete press that moves by `by` in five equal parts, for example -16, -32 and so
    // on to -80. The closing break keeps the next press out of the frame in which this one is
    // released. Each pull takes seven breaks, so the frame counts after the calls must cover seven
    // per pull.
    auto pull = [&](engine::Vec2 by) {
        input.touchDown(0, p);
        for (int i = 1; i <= 5; ++i) {
            input.frameBreak();
            input.touchMove(0, p + by * (static_cast<float>(i) / 5));
        }
        input.frameBreak();
        input.touchUp(0, p + by);
        input.frameBreak();
    };
    frames(12);
    EXPECT_EQ(sent(msh::ID_MONEY_GOODS_BUY), 1);
    EXPECT_TRUE(panel->cat()->dispatched());
    bought({1});
    // Four seconds let the first purchase play out, so the pulls that follow are judged on their
    // direction and not on a cat that is still busy.
    frames(40);
    // A sideways or upward pull buys nothing; a new downward press buys again.
    pull({80, 0});
    pull({0, 80});
    frames(14);
    EXPECT_EQ(sent(msh::ID_MONEY_GOODS_BUY), 1);
    // The count rises from 1 to 2, which shows that the once-per-press limit ends with the press.
    pull({0, -80});
    frames(8);
    EXPECT_EQ(sent(msh::ID_MONEY_GOODS_BUY), 2);
}

TEST_F(LuckyCatPanelTest, GoingAwayDestroysTheCatAndGivesTheHeldUpdateBack) {
    LuckyCatPanel* panel = open(offer(0, 30));
    ASSERT_NE(panel, nullptr);
    // A Ref turns false once its object is destroyed, which a raw pointer could not show.
    engine::Ref<features::events::LuckyCatController> cat(panel->cat());
    // Starts a purchase whose reply is never posted, so the reward animation cannot release the
    // role update and leaving the panel has to.
    panel->onLucky1();
    core::MsgManager::Instance().SendMsg(MsgID::UPDATE_ROLE_BASE_INFO);
    EXPECT_EQ(roleUpdates, 0);
    // The template below names this component by string, so its type has to be known before the
    // panel is opened.
    engine::ComponentTypes::add<eventtest::BundlePopup>("BundlePopup");
    engine::Templates::registerTemplate(
        "panels/OtherPanel",
        {{"name", "OtherPanel"}, {"layer", 5}, {"components", {{{"type", "UIPanel"}}, {{"type", "BundlePopup"}}}}});
    ui::PanelManager::Instance().ChangePanel("panels/OtherPanel");
    frames(5);
    // Confirms that the other panel really took over, so the checks below speak about leaving the
    // cat's panel.
    ASSERT_NE(ui::PanelManager::Instance().currentScene()->getComponent<eventtest::BundlePopup>(), nullptr);
    EXPECT_FALSE(cat);
    // Exactly 1: the held update is delivered on leaving, neither lost nor sent twice.
    EXPECT_EQ(roleUpdates, 1);
}

}  // namespace

// The draw result screens on the draw stage: the single result's bottom bar slides away while
// its sequence plays and comes back with the price of another draw, the slot a diamond draw
// lands in and the orange effect; its controls (the card opens the details at any time, the
// screen's area returns only once the sequence is over and skips it on a double tap); the ten
// result's orange copies, sliding list and skip; the diamond ten's crystal movie with the list
// that comes in as its cards leave the stage; the stage in the scene "main" that holds the
// animations, the camera they move and the ground light.
#include "shop_road_fixture.h"

#include "assets/scenes/scene_manager.h"
#include "engine/animation.h"
#include "features/items/item_controls.h"
#include "assets/scenes/scene_item_3d.h"
#include "features/shop/draw/draw_card_animation.h"
#include "features/shop/draw/draw_card_scene.h"
#include "features/shop/draw/draw_diamond_ten_anim.h"
#include "features/shop/draw/draw_stage_anim.h"
#include "gui/texture_widget.h"
#include "script/tweeners.h"
#include "features/shop/draw/draw_card_ten_panel.h"
#include "features/shop/draw_card_one_panel.h"
#include "protocol/module_props.pb.h"
#include "ui/framework/widget_ops.h"

namespace shoptest {
namespace {

struct Entry {
    int type, id, num;
};

core::BundlePtr drawReply(int cardType, const std::vector<Entry>& drops) {
    auto res = std::make_shared<ms::PBMsgShopBuyCardRes>();
    res->set_card_type(static_cast<ms::eCardShopType>(cardType));
    for (const Entry& e : drops) {
        for (auto* list : {res->mutable_drop_list(), res->mutable_real_drop_list()}) {
            auto* p = list->add_props_list();
            p->set_props_type(e.type);
            p->set_props_info_id(e.id);
            p->set_props_num(e.num);
        }
    }
    auto bundle = core::Bundle::create();
    bundle->setValue("Info", std::shared_ptr<const ms::PBMsgShopBuyCardRes>(res));
    return bundle;
}

class DrawResultPanels : public ShopRoad {
protected:
    engine::GameObject* at(const char* root, const std::string& path) {
        auto* panel = find(std::string(root).substr(0, std::string(root).size() - 1));
        return panel ? ui::findChild(panel, path) : nullptr;
    }
    float y(const char* root, const std::string& path) {
        auto* go = at(root, path);
        return go ? go->transform().localPosition().y : -99999.0f;
    }
    template <typename T>
    T* panel(const char* root) {
        auto* go = find(std::string(root).substr(0, std::string(root).size() - 1));
        return go ? go->getComponent<T>() : nullptr;
    }
    // The screen builds once the scene "main" is loaded, and then plays its draw.
    template <typename T>
    bool playingSoon(const char* root) {
        return frameUntil([&] {
            T* p = panel<T>(root);
            return p && p->playing();
        });
    }
    void costs() {
        auto& info = features::shop::DrawCardInfo::Instance();
        info._normalOneCost = 800;
        info._isNormalTicket = false;
        info._normalOneSprite = "white";
        info._diamondOneCost = 1;
        info._isDiamondTicket = true;
        info._diamondOneSprite = "frame_bg";
    }
};

TEST_F(DrawResultPanels, SingleResultSlidesItsBarAwayThenShowsPriceSlotAndOrangeEffect) {
    start();
    costs();
    struct Case {
        int cardType;
        Entry drawn;
        std::string price, icon;
        bool slot, orange;
        std::string name, number;
        int evolutionSprites;  // "txt_+" and the digits; 0: the row hidden
    };
    const Case cases[] = {
        // An ordinary draw of an orange hero: its price in silver and the orange effect.
        {ms::SHOP_CARD_SILVER_ONE, {4, 1005, 1}, "800", "white", false, true, "Lady Meng", "", 0},
        // An ordinary draw of a soul never lands in the slot; the name line counts the souls.
        {ms::SHOP_CARD_SILVER_ONE, {5, 3003, 10}, "800", "white", false, false, "Consort Lin", "×10", 0},
        // A diamond draw of a soul shows its hero and lands in the slot as the soul; paid by ticket.
        {ms::SHOP_CARD_GOLD_ONE, {5, 3003, 10}, "×1", "frame_bg", true, false, "Consort Lin", "×10", 0},
        // A diamond draw of an evolved hero stays in front: no slot; its level in sprites.
        {ms::SHOP_CARD_GOLD_ONE, {4, 1012, 1}, "×1", "frame_bg", false, false, "Lady Hua", "", 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.cardType) + " " + std::to_string(c.drawn.id));
        auto bundle = drawReply(c.cardType, {c.drawn});
        if (&c == &cases[0]) {
            ui::PanelManager::Instance().ChangePanel(features::shop::DrawCardOnePanel::kPath,
                                                     bundle);
            ASSERT_TRUE(playingSoon<features::shop::DrawCardOnePanel>(kOne));
        } else {
            core::MsgManager::Instance().SendMsg(core::MsgID::DRAW_CARD_RES, bundle);
        }
        auto* one = panel<features::shop::DrawCardOnePanel>(kOne);
        ASSERT_NE(one, nullptr);
        ASSERT_TRUE(one->playing());
        // The bar's slide has ended while the draw still plays.
        ASSERT_TRUE(runScript(std::string("waitstill ") + kOne + "Bottom\n"));
        EXPECT_FLOAT_EQ(y(kOne, "Bottom"), -740.0f);  // 300 below its place
        EXPECT_FALSE(at(kOne, "ItemSoul")->activeSelf());
        EXPECT_FALSE(at(kOne, "Background")->activeSelf());
        // A soul of a diamond draw is shown as its hero while it plays.
        EXPECT_EQ(one->heroId(), c.cardType == ms::SHOP_CARD_GOLD_ONE && c.drawn.type == 5 ? 1003
                                 : c.drawn.type == 4                                     ? c.drawn.id
                                                                                         : 0);
        EXPECT_EQ(one->cardChangeToSoul(), c.slot);
        ASSERT_TRUE(frameUntil([&] { return !one->playing(); }, 400));
        // The bar slides back by a tween begun again on it, which the busy probe takes for
        // finished: the wait is for the bar at rest.
        ASSERT_TRUE(runScript(std::string("waitstill ") + kOne + "Bottom\n"));
        EXPECT_FLOAT_EQ(y(kOne, "Bottom"), -440.0f);
        EXPECT_EQ(labelText(std::string(kOne) + "Bottom/Cost/Amount"), c.price);
        EXPECT_EQ(at(kOne, "Bottom/Cost/Icon")->getComponent<gui::UISprite>()->spriteName(), c.icon);
        EXPECT_TRUE(at(kOne, "Background")->activeSelf());
        auto* slot = at(kOne, "ItemSoul");
        EXPECT_EQ(slot->activeSelf(), c.slot);
        if (c.slot) {
            EXPECT_EQ(slot->getComponent<features::items::ItemCtrlBase>()->itemId(), c.drawn.id);
            EXPECT_EQ(slot->getComponent<features::items::ItemCtrlBase>()->itemNum(), c.drawn.num);
        }
        EXPECT_EQ(at(kOne, "ChengkaEffect")->activeSelf(), c.orange);
        EXPECT_EQ(labelText(std::string(kOne) + "Name"), c.name);
        EXPECT_EQ(labelText(std::string(kOne) + "Name/Number"), c.number);
        auto* evolution = at(kOne, "Name/Evolution");
        EXPECT_EQ(evolution->activeSelf(), c.evolutionSprites > 0);
        if (c.evolutionSprites > 0) {
            ASSERT_GE(evolution->transform().childCount(), c.evolutionSprites);
            EXPECT_EQ(evolution->transform().child(0)->gameObject()->getComponent<gui::UISprite>()->spriteName(), "txt_+");
        }
    }
}

TEST_F(DrawResultPanels, CardOpensDetailsAnyTimeAreaReturnsOnlyAfterTheSequenceAndSkipsOnDoubleTap) {
    start();
    costs();
    stubScreen("panels/HeroDetailInfoPopup");
    std::vector<int> triggers;
    m_subs += core::MsgManager::Instance().subscribe(core::MsgID::GUIDE_TRIGGER, [&](int32_t, const core::BundlePtr& b) {
        if (b && b->contains("trigger")) triggers.push_back(b->getValue<int>("trigger"));
    });
    ui::PanelManager::Instance().ChangePanel(features::shop::DrawCardOnePanel::kPath,
                                             drawReply(ms::SHOP_CARD_SILVER_ONE, {{4, 1003, 1}}));
    ASSERT_TRUE(playingSoon<features::shop::DrawCardOnePanel>(kOne));
    auto* one = panel<features::shop::DrawCardOnePanel>(kOne);
    ASSERT_NE(one, nullptr);
    ASSERT_TRUE(one->playing());
    const int goods = requestsOf(ms::ID_SHOP_GOODS_REQ);

    // The card's details open while the sequence plays.
    ASSERT_TRUE(runScript("tap " + std::string(kOne) + "Card\nwaitfor UIRoot/PopupCanvas/HeroDetailInfoPopup(Clone) 5\n"));
    ui::PanelManager::Instance().ClosePopup(find("UIRoot/PopupCanvas/HeroDetailInfoPopup(Clone)"));
    frames(2);
    // A tap on the area does nothing yet; a double tap skips to the controls.
    // (The area's point below the card.)
    ASSERT_TRUE(runScript("tapat 80 80\ntapat 80 80\nwaitidle UIRoot\n"));
    EXPECT_FALSE(one->playing());
    EXPECT_NE(find(std::string(kOne) + "Return"), nullptr);
    EXPECT_EQ(requestsOf(ms::ID_SHOP_GOODS_REQ), goods);
    EXPECT_TRUE(triggers.empty());
    // The skipped sequence stays stopped: no late end arrives in the time the rest of the
    // sequence would have played.
    const int before = requestsOf(ms::ID_SHOP_GOODS_REQ);
    ASSERT_TRUE(runScript("wait 2s\n"));
    EXPECT_FALSE(one->playing());

    // Now the area returns: the guide hears of the new hero, then the shop's draw tab is asked for.
    ASSERT_TRUE(runScript("waitidle UIRoot\ntapat 80 80\nwaitidle UIRoot\n"));
    EXPECT_EQ(triggers, (std::vector<int>{100, 50}));
    EXPECT_EQ(requestsOf(ms::ID_SHOP_GOODS_REQ), before + 1);
    std::shared_ptr<ms::PBMsgShopGoodsReq> req;
    for (const auto& frame : server.frames())
        if (frame.id == ms::ID_SHOP_GOODS_REQ) req = frame.as<ms::PBMsgShopGoodsReq>();
    ASSERT_NE(req, nullptr);
    EXPECT_EQ(req->tags_flag(), 7);
    EXPECT_TRUE(features::shop::DrawCardOnePanel::isDrawcardBack);
}

TEST_F(DrawResultPanels, TenResultMarksOrangeCardsSlidesItsListAndASkipEndsTheAnimation) {
    start();
    ui::PanelManager::Instance().ChangePanel(
        features::shop::DrawCardTenPanel::kPath,
        drawReply(ms::SHOP_CARD_SILVER_TEN, {{4, 1005, 1}, {4, 1001, 1}, {2, 21402, 3}}));
    ASSERT_TRUE(playingSoon<features::shop::DrawCardTenPanel>(kTen));
    auto* ten = panel<features::shop::DrawCardTenPanel>(kTen);
    ASSERT_NE(ten, nullptr);
    ASSERT_EQ(ten->widgets().size(), 3u);
    // Only the orange hero carries a copy of the orange effect.
    auto effectOf = [&](size_t i) { return ui::findChild(ten->widgets()[i].get(), "ChengkaEffect"); };
    ASSERT_NE(effectOf(0), nullptr);
    EXPECT_TRUE(effectOf(0)->activeSelf());
    EXPECT_EQ(effectOf(1), nullptr);
    EXPECT_EQ(effectOf(2), nullptr);
    // While it plays the list stands 220 higher and the bar's controls leave once it has slid.
    EXPECT_FLOAT_EQ(y(kTen, "Items"), 260.0f);
    ASSERT_NE(ten->animInstance(), nullptr);
    // The bar's slide has ended while the draw still plays.
    ASSERT_TRUE(runScript(std::string("waitstill ") + kTen + "Bottom\n"));
    EXPECT_FLOAT_EQ(y(kTen, "Bottom"), -585.0f);  // 300 below its place at rest
    EXPECT_FALSE(at(kTen, "Bottom/BtnDraw")->activeSelf());

    ten->skip();
    EXPECT_FALSE(ten->playing());
    EXPECT_EQ(ten->animInstance(), nullptr);  // the skip destroys the animation
    for (const auto& widget : ten->widgets()) EXPECT_TRUE(widget->activeSelf());
    EXPECT_FALSE(at(kTen, "WndArea")->activeSelf());
    EXPECT_TRUE(at(kTen, "Bottom/BtnDraw")->activeSelf());
    // The list and the bar slide back by tweens begun again on them, which the busy probe takes
    // for finished: the wait is for both at rest.
    ASSERT_TRUE(runScript(std::string("waitstill ") + kTen + "Items\nwaitstill " + kTen + "Bottom\n"));
    EXPECT_FLOAT_EQ(y(kTen, "Items"), 40.0f);
    EXPECT_FLOAT_EQ(y(kTen, "Bottom"), -285.0f);
    // A double tap after the end does nothing.
    ten->skip();
    EXPECT_TRUE(at(kTen, "Bottom/BtnDraw")->activeSelf());
}

// A diamond ten draw plays the crystal movie of its template: its heroes fly one a crystal, the
// list of every result (pets once with their count, item 21402 kept) comes in four to a row from
// the first name on, one widget as each card leaves; at the end the ten result's own row shows
// whole and the list goes. A draw again plays it afresh, and a skip ends it at once.
TEST_F(DrawResultPanels, DiamondTenPlaysTheCrystalMovieWhileItsListComesInThenShowsEveryResult) {
    assets::registerSceneItemComponents();
    start();
    const std::vector<Entry> drops = {{4, 1003, 2}, {17, 1001, 2}, {2, 21402, 3}, {4, 1005, 1}};
    ui::PanelManager::Instance().ChangePanel(features::shop::DrawCardTenPanel::kPath,
                                             drawReply(ms::SHOP_CARD_GOLD_TEN, drops));
    ASSERT_TRUE(playingSoon<features::shop::DrawCardTenPanel>(kTen));
    auto* ten = panel<features::shop::DrawCardTenPanel>(kTen);
    ASSERT_NE(ten, nullptr);
    EXPECT_TRUE(ten->crystalReveal());
    ASSERT_NE(ten->animInstance(), nullptr);
    EXPECT_EQ(ten->animInstance()->name(), "DrawCardDiamondTen(Clone)");
    auto* movie = ten->animInstance()->getComponent<features::shop::DrawDiamondTenAnim>();
    ASSERT_NE(movie, nullptr);
    EXPECT_EQ(ten->animInstance()->getComponent<features::shop::DrawGoldTenAnim>(), nullptr);
    EXPECT_EQ(movie->heroIds(), (std::vector<int>{1003, 1003, 1005}));
    // The ten result: heroes and pets one a unit, 21402 left out of a diamond ten.
    ASSERT_EQ(ten->items().size(), 5u);
    for (const auto& widget : ten->widgets()) EXPECT_FALSE(widget->activeSelf());
    features::shop::DrawCardAnimation* list = ten->cardList();
    ASSERT_NE(list, nullptr);
    struct Want {
        int id, type, num;
        float x, y;
    };
    const Want want[] = {{1003, 4, 1, -20, 0}, {1003, 4, 1, 100, 0}, {1001, 17, 2, 220, 0},
                         {21402, 2, 3, 340, 0}, {1005, 4, 1, -20, -130}};
    ASSERT_EQ(list->items().size(), std::size(want));
    ASSERT_EQ(list->widgets().size(), std::size(want));
    std::vector<engine::Ref<engine::GameObject>> cards = list->widgets();
    for (size_t i = 0; i < std::size(want); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(list->items()[i].itemId, want[i].id);
        EXPECT_EQ(list->items()[i].itemType, want[i].type);
        EXPECT_EQ(list->items()[i].itemNum, want[i].num);
        EXPECT_TRUE(cards[i]->activeSelf());
        EXPECT_FLOAT_EQ(cards[i]->transform().localScale().x, 0.0f);
    }
    EXPECT_EQ(list->findItem(21402), &list->items()[3]);
    EXPECT_EQ(list->findItem(7), nullptr);

    // The journal: each name shown, each list widget's arrival (unit scale) and its place 2 s on.
    const double began = world.time().time();
    std::vector<double> names, arrivals(std::size(want), -1);
    m_subs += core::MsgManager::Instance().subscribe(core::MsgID::DRAW_CARD_SHOW_ONE_CARD, [&](int32_t, const core::BundlePtr& b) {
        if (b->getValue<bool>("show")) names.push_back(world.time().time() - began);
    });
    for (int frame = 0; frame < 1300 && ten->playing(); ++frame) {
        frames(1);
        const double t = world.time().time() - began;
        for (size_t i = 0; i < cards.size(); ++i) {
            if (!cards[i] || arrivals[i] >= 0 || cards[i]->transform().localScale().x < 1) continue;
            arrivals[i] = t;
            EXPECT_TRUE(list->playing()) << "presses wait until the widgets are in";
        }
        // A widget 2 s after its arrival stands at its place.
        for (size_t i = 0; i < cards.size(); ++i) {
            if (!cards[i] || arrivals[i] < 0 || t < arrivals[i] + 2.1) continue;
            EXPECT_NEAR(cards[i]->transform().localPosition().x, want[i].x, 1e-3) << i;
            EXPECT_NEAR(cards[i]->transform().localPosition().y, want[i].y, 1e-3) << i;
        }
    }
    EXPECT_FALSE(ten->playing());
    EXPECT_NEAR(world.time().time() - began, 36, 0.3);
    // Three heroes, three names: 0.5 s after the crystals' landings at 7, 10 and 13 s.
    ASSERT_EQ(names.size(), 3u);
    for (int k = 0; k < 3; ++k) EXPECT_NEAR(names[k], 7.5 + 3 * k, 0.15) << k;
    // Widget i comes in 3 i + 0.5 s after the first name, as card i leaves the stage.
    for (size_t i = 0; i < std::size(want); ++i) EXPECT_NEAR(arrivals[i], names[0] + 3 * i + 0.5, 0.15) << i;
    // The end: the ten result's row whole, the list gone.
    for (const auto& widget : ten->widgets()) EXPECT_TRUE(widget->activeSelf());
    EXPECT_TRUE(list->widgets().empty());
    for (const auto& card : cards) EXPECT_FALSE(card);
    EXPECT_TRUE(at(kTen, "Bottom/BtnDraw")->activeSelf());

    // Drawn again: the movie and the list afresh; a skip ends both at once.
    core::MsgManager::Instance().SendMsg(core::MsgID::DRAW_CARD_RES, drawReply(ms::SHOP_CARD_GOLD_TEN, drops));
    ASSERT_TRUE(ten->playing());
    ASSERT_TRUE(ten->crystalReveal());
    EXPECT_EQ(list->widgets().size(), std::size(want));
    // Part of the way through the movie: the first widget of the list has come in.
    ASSERT_TRUE(frameUntil([&] { return list->arrived() >= 1; }, 400));
    ten->skip();
    EXPECT_FALSE(ten->playing());
    EXPECT_EQ(ten->animInstance(), nullptr);
    EXPECT_TRUE(list->widgets().empty());
    for (const auto& widget : ten->widgets()) EXPECT_TRUE(widget->activeSelf());
    // An ordinary ten draw on the same screen opens the box, without the list.
    core::MsgManager::Instance().SendMsg(core::MsgID::DRAW_CARD_RES, drawReply(ms::SHOP_CARD_SILVER_TEN, drops));
    ASSERT_TRUE(ten->playing());
    EXPECT_FALSE(ten->crystalReveal());
    ASSERT_NE(ten->animInstance(), nullptr);
    EXPECT_NE(ten->animInstance()->getComponent<features::shop::DrawGoldTenAnim>(), nullptr);
    EXPECT_TRUE(list->widgets().empty());
}

TEST_F(DrawResultPanels, AnimationsPlayOnTheStageOfTheMainSceneWhichPutsItsCameraBack) {
    assets::registerSceneItemComponents();
    start();
    ui::PanelManager::Instance().ChangePanel(features::shop::DrawCardOnePanel::kPath,
                                             drawReply(ms::SHOP_CARD_SILVER_ONE, {{4, 1003, 1}}));
    ASSERT_TRUE(playingSoon<features::shop::DrawCardOnePanel>(kOne));
    EXPECT_EQ(assets::SceneManager::currentScene(), "main");
    features::shop::DrawCardScene* stage = features::shop::DrawCardScene::Instance();
    ASSERT_NE(stage, nullptr);
    auto* one = panel<features::shop::DrawCardOnePanel>(kOne);
    ASSERT_NE(one, nullptr);
    ASSERT_NE(one->animInstance(), nullptr);
    EXPECT_EQ(one->animInstance()->transform().parent(), &stage->_cameraParent->transform());
    ASSERT_TRUE(frameUntil([&] { return stage->groundEffect() && stage->groundEffect()->activeSelf(); }));
    // The drawn heroine shows on the animation's scene card; the glow turns behind it.
    auto* anim = one->animInstance()->getComponent<features::shop::DrawOneAnim>();
    ASSERT_NE(anim, nullptr);
    ASSERT_NE(anim->sceneItem(), nullptr);
    EXPECT_EQ(anim->sceneItem()->ItemUtil().id, 1003);
    EXPECT_TRUE(anim->sceneItem()->ItemUtil().isHero());
    EXPECT_EQ(anim->_camera.get(), stage->_sceneCamera.get());
    anim->createGlow();
    ASSERT_NE(anim->glow(), nullptr);
    EXPECT_EQ(anim->glow()->name(), "Glow");
    auto* glowTex = anim->glow()->getComponent<gui::UITexture>();
    ASSERT_NE(glowTex, nullptr);
    EXPECT_EQ(glowTex->width(), 400);
    auto* turn = anim->glow()->getComponent<script::TweenerRotationZ>();
    ASSERT_NE(turn, nullptr);
    EXPECT_EQ(turn->loop, script::TweenerBase::LoopStyle::Loop);
    EXPECT_FLOAT_EQ(turn->duration, 8.0f);

    // A camera moved (and animated) by the draw goes back where the stage found it.
    engine::Transform& camera = stage->_sceneCamera->transform();
    const engine::Vec3 home = camera.localPosition();
    camera.setLocalPosition(home + engine::Vec3{1, 2, 3});
    camera.setLocalEulerAngles({10, 20, 0});
    stage->_sceneCamera->addComponent<engine::Animation>();
    one->skip();
    EXPECT_FALSE(stage->groundEffect()->activeSelf());
    EXPECT_EQ(stage->_sceneCamera->getComponent<engine::Animation>(), nullptr);
    EXPECT_FLOAT_EQ(camera.localPosition().y, home.y);
    EXPECT_FLOAT_EQ(camera.localPosition().z, home.z);
    EXPECT_NEAR(camera.localEulerAngles().x, 0.0f, 1e-3);
    // The skipped single keeps its instance, frozen at its end.
    EXPECT_NE(one->animInstance(), nullptr);
}

// The obtain display of a combined heroine: the diamond single animation of her card, then the
// controls; its return runs the caller's callback.
TEST_F(DrawResultPanels, ObtainDisplayPlaysTheDiamondSingleOfTheHeroineThenItsReturnRunsTheCallback) {
    assets::registerSceneItemComponents();
    start();
    int called = 0;
    features::shop::DrawCardOnePanel::showObtainCardAnim(
        1003, [&called] { ++called; }, 2, false);
    ASSERT_TRUE(playingSoon<features::shop::DrawCardOnePanel>(kOne));
    auto* one = panel<features::shop::DrawCardOnePanel>(kOne);
    ASSERT_NE(one, nullptr);
    EXPECT_EQ(one->panelType(), ms::SHOP_CARD_GOLD_ONE);
    auto* anim = one->animInstance()
                     ? one->animInstance()->getComponent<features::shop::DrawOneAnim>()
                     : nullptr;
    ASSERT_NE(anim, nullptr);
    ASSERT_NE(anim->sceneItem(), nullptr);
    EXPECT_EQ(anim->sceneItem()->ItemUtil().id, 1003);
    const double began = world.time().time();
    ASSERT_TRUE(frameUntil([&] { return !one->playing(); }, 400));
    EXPECT_NEAR(world.time().time() - began, 4.0, 0.2);
    one->onReturnControl();
    EXPECT_EQ(called, 1);
}

}  // namespace
}  // namespace shoptest

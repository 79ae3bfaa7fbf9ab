// The soul box: its rules (the showing order of the offered goods, the highlight's steps, the
// ten results) and its road against the test server's shop world: the draw panel's soul-box
// button opens the box, a single roll runs the highlight to the drawn card and shows its souls,
// a roll of ten reveals ten results without the hidden item, a paid refresh flips every card,
// back returns to the shop's draw tab, and the box timer asks for the box again once.
#include "shop_road_fixture.h"

#include "app/game_status.h"
#include "app/hero_data/soul_config.h"
#include "features/items/item_controls.h"
#include "ui/framework/panel_manager.h"
#include "ui/framework/widget_ops.h"
#include "ui/widgets/ui_effect_config.h"
#include "features/shop/draw/draw_card_scene.h"
#include "features/shop/draw/draw_card_specil_panel.h"
#include "features/shop/draw/soul_box.h"
#include "features/shop/shop_services.h"
#include "core/back_key_manager.h"
#include "features/activities/notice_board_popup.h"
#include "protocol/module_active.pb.h"
#include "protocol/module_drop.pb.h"
#include "protocol/module_props.pb.h"
#include "testing/client/label_layout.h"

namespace shoptest {
namespace {

namespace ma = module_active;
constexpr const char* kBox = "UIRoot/ContentCanvas/DrawCardSpecilPanel(Clone)/";

std::vector<int> heroIds(const std::vector<ma::PBSecretBoxGoodsInfo>& goods) {
    std::vector<int> ids;
    for (const auto& g : goods) ids.push_back(g.goods_id());
    return ids;
}

TEST(SoulBoxRules, GoodsShowMainCardsFirstThenViceThenAptitudeEachByHeroId) {
    struct Case {
        std::vector<std::pair<int, int>> goods;  // type, hero id in the server's order
        std::vector<int> shown;
    };
    const std::vector<Case> cases = {
        {{{1, 900}, {2, 500}, {2, 700}}, {900, 500, 700}},
        {{{2, 700}, {2, 500}, {1, 900}}, {900, 500, 700}},
        {{{3, 10}, {2, 700}, {0, 5}, {1, 900}, {1, 800}, {3, 2}}, {800, 900, 700, 2, 10, 5}},
        {{{2, 7}, {2, 7}, {1, 9}}, {9, 7, 7}},
        {{}, {}},
    };
    for (const Case& c : cases) {
        ma::PBSecretBoxGoodsList list;
        for (auto [type, id] : c.goods) {
            auto* g = list.add_goods_info();
            g->set_goods_type(type);
            g->set_goods_id(id);
        }
        EXPECT_EQ(heroIds(features::shop::sortSoulBoxGoods(list)), c.shown)
            << c.goods.size() << " goods";
    }
}

TEST(SoulBoxRules, HighlightEndsOnTheDrawnCardAfterTwentyStepsPlusItsIndex) {
    for (int drawn = 0; drawn < 4; ++drawn) {
        EXPECT_EQ(features::shop::highlightSteps(drawn), 20 + drawn);
        EXPECT_EQ(features::shop::highlightAfter(features::shop::highlightSteps(drawn), 4), drawn);
    }
    EXPECT_EQ(features::shop::highlightSteps(2), 22);
    EXPECT_EQ(features::shop::highlightAfter(21, 3), 0);  // three cards: seven laps
    EXPECT_EQ(features::shop::highlightAfter(5, 0), 0);   // no card: nowhere to go, no division
}

TEST(SoulBoxRules, TenResultsLeaveOutTheHiddenItemAndCurrenciesAndStopAtTen) {
    module_drop::PBDropList list;
    auto add = [&](int type, int id, int num) {
        auto* p = list.add_props_list();
        p->set_props_type(type);
        p->set_props_id(id);
        p->set_props_info_id(id);
        p->set_props_num(num);
    };
    add(2, 21402, 1);  // never shown
    add(1, 2, 500);    // silver: hidden
    add(1, 12, 30);    // a shown currency
    for (int i = 0; i < 10; ++i) add(5, 3001 + i % 5, i + 1);
    const std::vector<features::shop::CommonItem> items = features::shop::soulBoxTenResults(list);
    ASSERT_EQ(items.size(), 10u);
    EXPECT_EQ(items[0].itemType, 1);
    EXPECT_EQ(items[0].itemId, 12);
    EXPECT_EQ(items[1].itemId, 3001);
    EXPECT_EQ(items[9].itemNum, 9);  // the tenth soul is cut
    for (const auto& item : items) EXPECT_NE(item.itemId, 21402);
}

class SoulBoxRoad : public ShopRoad {
protected:
    void open(bool drivenClock = false) {
        startGold = 20000;
        start(app::programConfig().ShopSoulBoxVipLevel, drivenClock);
        config::ProtoManager::Instance().setProto(std::make_shared<app::hero_data::SoulConfig>(),
                                                  true);
        config::ProtoManager::Instance().setProto(std::make_shared<ui::UIEffectConfig>(), true);
        features::shop::ShopRequests::shopGetInfo(ms::SHOP_TYPE_COMMON, 7);
        const std::string s = kShop;
        ASSERT_TRUE(runScript("waitfor " + s + "DrawCardRoot/BtnSoulBox 5\nwaitidle UIRoot\ntap " + s +
                              "DrawCardRoot/BtnSoulBox\nwaitfor " + std::string(kBox) + "Cards/Card4 5\n"));
        auto* go = find(std::string(kBox).substr(0, std::string(kBox).size() - 1));
        ASSERT_NE(go, nullptr);
        box = go->getComponent<features::shop::DrawCardSpecilPanel>();
        ASSERT_NE(box, nullptr);
    }

    // An object of the screen by its path below the screen, shown or not.
    engine::GameObject* at(const char* path) { return ui::findChild(box->gameObject(), path); }
    int gold() { return static_cast<int>(gameWorld->account("road")->values.at(3)); }
    std::vector<int> cardHeroes() {
        std::vector<int> ids;
        for (auto* card : box->cards()) ids.push_back(card->HeroId());
        return ids;
    }

    features::shop::DrawCardSpecilPanel* box = nullptr;
};

TEST_F(SoulBoxRoad, EveryShownButtonOfTheBoxSaysWhatItDoes) {
    open();
    EXPECT_EQ(testclient::blankButtonLabels(*box->gameObject()), std::vector<std::string>{});
    for (const char* button : {"BtnBack", "BtnIntroduce", "Bottom/BtnOne", "Bottom/BtnTen", "Bottom/BtnRefresh"}) {
        gui::UILabel* caption = at((std::string(button) + "/Label").c_str())->getComponent<gui::UILabel>();
        EXPECT_TRUE(testclient::drawnText(*caption, box->transform())) << button << " shows no caption";
    }
}

TEST_F(SoulBoxRoad, SingleRollRunsTheHighlightToTheDrawnCardAndShowsItsSoulsOnce) {
    open();
    // Five goods, four cards, in showing order; the prices from the box.
    EXPECT_EQ(cardHeroes(), (std::vector<int>{1010, 1006, 1008, 1009}));
    EXPECT_EQ(box->goods().size(), 5u);
    EXPECT_EQ(labelText(std::string(kBox) + "Bottom/BtnOne/Cost"), "300");
    EXPECT_EQ(labelText(std::string(kBox) + "Bottom/BtnTen/Cost"), "2700");
    EXPECT_EQ(labelText(std::string(kBox) + "Bottom/BtnRefresh/Cost"), "50");

    const int goldBefore = gold();
    auto* highlight = at("Cards/EffectSelect");
    ASSERT_NE(highlight, nullptr);
    // The first roll gives souls of hero 1008, the third card: 22 steps of 0.05 s, then 0.5 s.
    // From the tap on, the request and then the roll hold the box.
    ASSERT_TRUE(runScript("tap " + std::string(kBox) + "Bottom/BtnOne\ntap " + std::string(kBox) +
                          "Bottom/BtnOne\n"));
    EXPECT_TRUE(box->locked());
    ASSERT_TRUE(frameUntil([&] { return !box->locked(); }, 200));
    EXPECT_EQ(shopWorld->soulBoxRolls("road"), std::vector<int32_t>{1});  // the second tap sent nothing
    EXPECT_EQ(gold(), goldBefore - 300);
    EXPECT_EQ(box->selectIndex(), 2);
    EXPECT_FALSE(highlight->activeSelf());
    auto* card = at("Cards/Card3");
    EXPECT_FLOAT_EQ(card->transform().localScale().x, 0.0f);
    auto* award = at("Cards/Award");
    ASSERT_TRUE(award->activeSelf());
    auto* item = award->getComponent<features::items::ItemCtrlBase>();
    EXPECT_EQ(item->type(), 5);
    EXPECT_EQ(item->itemId(), 3008);
    EXPECT_EQ(item->itemNum(), 5);
    EXPECT_FLOAT_EQ(award->transform().localPosition().x, 145 * -1.0f);
    // Tapping the award puts the card back.
    ASSERT_TRUE(runScript("tap " + std::string(kBox) + "Cards/Award\n"));
    EXPECT_FLOAT_EQ(card->transform().localScale().x, 1.0f);
    EXPECT_FALSE(award->activeSelf());
}

TEST_F(SoulBoxRoad, RollOfTenRevealsTenResultsWithoutTheHiddenItemThenResetShowsTheCards) {
    open();
    std::vector<int> shown;
    m_subs += core::MsgManager::Instance().subscribe(
        core::MsgID::DRAW_CARD_SHOW_CARD_LIST_ITEM,
        [&](int32_t, const core::BundlePtr& b) { shown.push_back(b->getValue<int>("index")); });
    ASSERT_TRUE(runScript("tap " + std::string(kBox) + "Bottom/BtnTen\n"));
    ASSERT_TRUE(frameUntil([&] { return box->playingTen(); }, 100));
    EXPECT_FALSE(at("Cards")->activeSelf());
    EXPECT_FALSE(at("Bottom")->activeSelf());
    EXPECT_TRUE(box->playingTen());
    // The roll of ten plays the ten draw's animation on the draw stage of the scene "main".
    features::shop::DrawCardScene* stage = features::shop::DrawCardScene::Instance();
    ASSERT_NE(stage, nullptr);
    ASSERT_NE(box->animInstance(), nullptr);
    EXPECT_EQ(box->animInstance()->transform().parent(), &stage->_cameraParent->transform());
    EXPECT_EQ(box->panelType(), ms::SHOP_CARD_GOLD_TEN);
    // The box 0.8 s, a card's wait of 1.0 s, then ten cards of 1.0 s: about 11.8 s.
    const double began = world.time().time();
    ASSERT_TRUE(frameUntil([&] { return !box->playingTen(); }, 500));
    EXPECT_NEAR(world.time().time() - began, 11.8, 0.5);  // a frame a card at most
    EXPECT_EQ(shown, (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9}));
    EXPECT_FALSE(box->locked());
    ASSERT_EQ(box->tenItems().size(), 10u);
    for (const auto& item : box->tenItems()) EXPECT_NE(item.itemId, 21402);
    EXPECT_TRUE(at("ResultBg")->activeSelf());
    auto* sixth = at("Results/Item6");
    EXPECT_FLOAT_EQ(sixth->transform().localPosition().x, -70.0f);
    EXPECT_FLOAT_EQ(sixth->transform().localPosition().y, -130.0f);
    EXPECT_EQ(labelText(std::string(kBox) + "Results/Item1/Name"), "Lady Yun");

    // Again from the result, skipped by a double tap; then back to the cards.
    ASSERT_TRUE(runScript("tap " + std::string(kBox) + "ResultBg/BtnTenAgain\n"));
    ASSERT_TRUE(frameUntil([&] { return box->playingTen(); })) << "the answer starts the ten roll";
    ASSERT_EQ(shopWorld->soulBoxRolls("road"), (std::vector<int32_t>{10, 10}));
    box->onDuoubleWindow();
    EXPECT_FALSE(box->playingTen());
    EXPECT_FALSE(box->locked());
    EXPECT_EQ(box->animInstance(), nullptr);  // the skip takes the animation off the stage
    EXPECT_TRUE(at("Results/Item10")->activeSelf());
    ASSERT_TRUE(runScript("tap " + std::string(kBox) + "ResultBg/BtnReturn\n"));
    EXPECT_TRUE(at("Cards")->activeSelf());
    EXPECT_TRUE(at("Bottom")->activeSelf());
    EXPECT_FALSE(at("Results")->activeSelf());
}

TEST_F(SoulBoxRoad, RefreshFlipsEveryCardAndOnlyTheLastFlipUnlocks) {
    open();
    const int goldBefore = gold();
    ASSERT_TRUE(runScript("tap " + std::string(kBox) + "Bottom/BtnRefresh\n"));
    ASSERT_TRUE(frameUntil([&] { return box->cards()[0]->flipping(); }, 100));
    // While the cards turn, nothing more is sent.
    box->onClickDrawOne();
    EXPECT_TRUE(box->locked());
    ASSERT_TRUE(frameUntil([&] { return !box->locked(); }, 200));
    for (auto* card : box->cards()) EXPECT_FALSE(card->flipping());
    EXPECT_EQ(cardHeroes(), (std::vector<int>{1008, 1006, 1007, 1010}));
    EXPECT_EQ(gold(), goldBefore - 50);
    EXPECT_TRUE(shopWorld->soulBoxRolls("road").empty());
}

TEST_F(SoulBoxRoad, BackReturnsToTheDrawTabThroughANewGoodsRequest) {
    open();
    const int goodsBefore = requestsOf(ms::ID_SHOP_GOODS_REQ);
    ASSERT_TRUE(runScript("tap " + std::string(kBox) + "BtnBack\nwaitfor " + std::string(kShop) +
                          "DrawCardRoot/BtnOne 5\n"));
    EXPECT_EQ(requestsOf(ms::ID_SHOP_GOODS_REQ), goodsBefore + 1);
    const auto sent = server.frames();
    for (auto it = sent.rbegin(); it != sent.rend(); ++it) {
        if (it->id != ms::ID_SHOP_GOODS_REQ) continue;
        ms::PBMsgShopGoodsReq request;
        ASSERT_TRUE(request.ParseFromString(it->body));
        EXPECT_EQ(request.shop_type(), ms::SHOP_TYPE_COMMON);
        EXPECT_EQ(request.tags_flag(), 7);
        EXPECT_EQ(request.refresh_flag(), 1);
        break;
    }
}

TEST_F(SoulBoxRoad, TheBoxIsAskedForAgainFourSecondsAfterItChangesAndOnlyOnce) {
    open(true);
    const int enters = requestsOf(ma::ID_C2S_ENTER_SECRET_SOUL_BOX_REQ);
    clock->advanceMs(603'500);
    frames(5);
    EXPECT_EQ(requestsOf(ma::ID_C2S_ENTER_SECRET_SOUL_BOX_REQ), enters);
    clock->advanceMs(600);
    ASSERT_TRUE(frameUntil([&] { return requestsOf(ma::ID_C2S_ENTER_SECRET_SOUL_BOX_REQ) == enters + 1; }, 100));
    clock->advanceMs(700'000);
    frames(30);
    EXPECT_EQ(requestsOf(ma::ID_C2S_ENTER_SECRET_SOUL_BOX_REQ), enters + 1);
    // The new box only redraws the cards.
    EXPECT_EQ(cardHeroes(), (std::vector<int>{1010, 1006, 1008, 1009}));
}

TEST_F(SoulBoxRoad, ARollThatMatchesNoCardOrHoldsNothingUnlocksAndABoxWithoutGoodsChangesNothing) {
    open();
    auto post = [](int32_t id, const char* key, auto value) {
        auto bundle = core::Bundle::create();
        if (value) bundle->setValue(key, value);
        core::MsgManager::Instance().SendMsg(id, bundle);
    };
    auto one = std::make_shared<ma::PBMsgRollSoulBoxOneTimeRes>();
    auto* p = one->mutable_drop_list()->add_props_list();
    p->set_props_type(5);
    p->set_props_info_id(3999);
    p->set_props_num(1);
    ASSERT_TRUE(box->cards().size() == 4u);
    post(core::MsgID::DRAW_CARD_SPECIAL_ONE, "res", std::shared_ptr<const ma::PBMsgRollSoulBoxOneTimeRes>(one));
    EXPECT_FALSE(box->locked());
    EXPECT_NE(log.text().find("matches no card on show"), std::string::npos);
    post(core::MsgID::DRAW_CARD_SPECIAL_TEN, "res",
         std::shared_ptr<const ma::PBMsgRollSoulBoxTenTimesRes>(std::make_shared<ma::PBMsgRollSoulBoxTenTimesRes>()));
    EXPECT_FALSE(box->locked());
    EXPECT_TRUE(at("Cards")->activeSelf());  // nothing shown, cards stay

    // A box reply without goods logs and leaves the cards as they are.
    core::MsgManager::Instance().SendMsg(core::MsgID::DRAW_CARD_SPECIAL_ENTER, core::Bundle::create());
    EXPECT_NE(log.text().find(" get res is null !!! "), std::string::npos);
    EXPECT_EQ(cardHeroes(), (std::vector<int>{1010, 1006, 1008, 1009}));
}

}  // namespace
}  // namespace shoptest

namespace shoptest {
namespace {

TEST_F(SoulBoxRoad, TheScreenCarriesEnergySilverAndGoldRedrawnOnRoleChangesAndFramesByQuality) {
    engine::Transform* barParent = nullptr;
    std::array<int, 3> barCells{};
    int redraws = 0;
    features::shop::shopServices().makeMoneyBar = [&](engine::Transform* parent,
                                                      std::array<int, 3> cells) {
        barParent = parent;
        barCells = cells;
        return features::shop::ShopServices::MoneyBarRedraw([&redraws] { ++redraws; });
    };
    open();
    ASSERT_NE(barParent, nullptr);
    EXPECT_EQ(barParent, &at("BarTrans")->transform());
    EXPECT_EQ(barCells, (std::array<int, 3>{3, 1, 2}));
    core::MsgManager::Instance().SendMsg(core::MsgID::UPDATE_ROLE_BASE_INFO);
    EXPECT_EQ(redraws, 1);
    // Each card's frame by its heroine's quality (red 1010 and 1009, orange 1006 and 1008), and
    // its orientation.
    const char* wanted[] = {"card_frame_red", "card_frame_orange", "card_frame_orange", "card_frame_red"};
    for (int i = 0; i < 4; ++i) {
        const std::string card = "Cards/Card" + std::to_string(i + 1);
        EXPECT_EQ(at((card + "/Frame").c_str())->getComponent<gui::UISprite>()->spriteName(), wanted[i]) << card;
        EXPECT_TRUE(at((card + "/Duty").c_str())->activeSelf()) << card;
    }
    features::shop::resetShopServices();
}

TEST_F(SoulBoxRoad, TheIntroductionOpensTheNoticePopupWithItsTitleAndTextAndTheBackKeyClosesIt) {
    features::activities::registerNoticeBoardPopup();
    open();
    const std::string notice = "UIRoot/PopupCanvas/SevenDayNoticePopup(Clone)/";
    ASSERT_TRUE(runScript("tap " + std::string(kBox) + "BtnIntroduce\nwaitfor " + notice + "Center/NoticeText 5\nwaitidle UIRoot\n"));
    engine::GameObject* popup = find(notice.substr(0, notice.size() - 1));
    ASSERT_NE(popup, nullptr);
    auto* board = popup->getComponent<features::activities::NoticeBoardPopup>();
    ASSERT_NE(board, nullptr);
    EXPECT_EQ(board->title(), "Soul box");
    EXPECT_EQ(labelText(notice + "Center/NoticeText").rfind("The soul box offers", 0), 0u);
    EXPECT_TRUE(core::BackKeyManager::Instance().onBackKey());
    frames(3);
    EXPECT_EQ(find(notice.substr(0, notice.size() - 1)), nullptr);
    EXPECT_NE(find(std::string(kBox).substr(0, std::string(kBox).size() - 1)), nullptr);  // the box stays
}

TEST_F(SoulBoxRoad, TheHomesBarsStayAwayWhileTheBoxShowsAlsoAfterAPopupOverItCloses) {
    // The home's bars, as the panel manager's hook and the bars' messages move them.
    struct Bars {
        bool top = true, bottom = true;
    } bars;
    ui::PanelManager& panels = ui::PanelManager::Instance();
    const ui::PanelManagerHooks saved = panels.hooks();
    ui::PanelManagerHooks hooks = saved;
    hooks.hudSetAllState = [&bars](bool shown) { bars.top = bars.bottom = shown; };
    panels.setHooks(hooks);
    struct Restore {
        ui::PanelManager& panels;
        ui::PanelManagerHooks hooks;
        ~Restore() { panels.setHooks(hooks); }
    } restore{panels, saved};
    auto& bus = core::MsgManager::Instance();
    m_subs += bus.subscribe(core::MsgID::HIDE_BASE_UI_TOP, [&](int32_t, const core::BundlePtr&) { bars.top = false; });
    m_subs += bus.subscribe(core::MsgID::HIDE_BASE_UI_BOTTOM, [&](int32_t, const core::BundlePtr&) { bars.bottom = false; });
    m_subs += bus.subscribe(core::MsgID::SHOW_BASE_UI_TOP, [&](int32_t, const core::BundlePtr&) { bars.top = true; });

    features::activities::registerNoticeBoardPopup();
    open();
    EXPECT_FALSE(bars.top);
    EXPECT_FALSE(bars.bottom);
    const std::string notice = "UIRoot/PopupCanvas/SevenDayNoticePopup(Clone)/";
    ASSERT_TRUE(runScript("tap " + std::string(kBox) + "BtnIntroduce\nwaitfor " + notice + "Center/NoticeText 5\nwaitidle UIRoot\n"));
    EXPECT_TRUE(core::BackKeyManager::Instance().onBackKey());
    frames(3);
    ASSERT_EQ(find(notice.substr(0, notice.size() - 1)), nullptr);
    EXPECT_FALSE(bars.top);
    EXPECT_FALSE(bars.bottom);
    // The box's own back button is reachable: it returns to the draw tab.
    ASSERT_TRUE(runScript("tap " + std::string(kBox) + "BtnBack\nwaitfor " + std::string(kShop) + "DrawCardRoot/BtnSoulBox 5\n"));
}

}  // namespace
}  // namespace shoptest

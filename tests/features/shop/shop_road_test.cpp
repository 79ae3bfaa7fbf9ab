// The card-draw road against the test server's shop world: the goods request opens the shop,
// the draw tab shows the free single draw, a tap draws it, the single result shows the hero,
// its return leads back to the draw tab through a new goods request, and a ten draw reveals
// its results card by card on the scaled clock; a diamond ten draw plays the crystal movie. Also the goods tab's purchase with the tiered
// price and the paid mystical refresh.
#include "shop_road_fixture.h"
#include "config/db_configs.pb.h"
#include "app/hero_data/hero_config.h"
#include "app/hero_data/hero_res_config.h"
#include "features/shop/draw/draw_card_panel.h"
#include "features/shop/draw/draw_card_hero_item.h"
#include "features/shop/draw/draw_card_animation.h"
#include "features/shop/draw/draw_diamond_ten_anim.h"
#include "assets/scenes/scene_item_3d.h"
#include "core/const_define.h"
#include "gui/label.h"
#include "ui/widgets/card_base.h"
#include "ui/widgets/ui_sprites.h"
#include <array>
#include "protocol/module_core.pb.h"
#include "protocol/module_jewel.pb.h"
#include "features/shop/shop_services.h"
#include "features/shop/shops/jewel_shop_popup.h"

#include "gui/event_listener.h"
#include "features/shop/shops/shop_buy_item_popup.h"
#include "config/other_config.h"
#include "features/items/pack_data.h"
#include "features/items/pack_detail_popup.h"
#include "protocol/module_charge.pb.h"
#include "protocol/module_props.pb.h"
#include "testing/client/label_layout.h"

namespace shoptest {
namespace {

// The first currency cell follows the tab: the ticket count of the draw tab's own ticket on the
// two draw tabs, hero soul points on the goods tabs.
TEST_F(ShopRoad, TheFirstCurrencyCellCountsTheDrawTabsTicket) {
    std::vector<std::array<int, 3>> bound;  // index, kind, item
    features::shop::shopServices().makeMoneyBar = [](engine::Transform*, std::array<int, 3>) {
        return features::shop::ShopServices::MoneyBarRedraw([] {});
    };
    features::shop::shopServices().setMoneyBarCell = [&](engine::Transform*, int index, int kind,
                                                         int item) {
        bound.push_back({index, kind, item});
    };
    struct Reset {
        ~Reset() { features::shop::resetShopServices(); }
    } reset;
    start();
    features::shop::ShopRequests::shopGetInfo(ms::SHOP_TYPE_COMMON, 7);
    const std::string s = kShop;
    ASSERT_TRUE(runScript("waitfor " + s + "DrawCardRoot/BtnOne 5\nwaitidle UIRoot\n"));
    const int item = features::shop::ShopServices::kMoneyCellItem;
    ASSERT_FALSE(bound.empty());
    EXPECT_EQ(bound.back(), (std::array<int, 3>{0, item, features::shop::NORMAL_TICKET_ITEM}));
    ASSERT_TRUE(runScript("tap " + s + "Tabs/HardDrawCard\nwaitidle UIRoot\n"));
    EXPECT_EQ(bound.back(), (std::array<int, 3>{0, item, features::shop::DIAMOND_TICKET_ITEM}));
    ASSERT_TRUE(runScript("tap " + s + "Tabs/Normal\nwaitidle UIRoot\n"));
    EXPECT_EQ(bound.back(), (std::array<int, 3>{0, 5, 0})) << "hero soul points again";
    ASSERT_TRUE(runScript("tap " + s + "Tabs/DrawCard\nwaitidle UIRoot\n"));
    EXPECT_EQ(bound.back(), (std::array<int, 3>{0, item, features::shop::NORMAL_TICKET_ITEM}));
}

// The shipped template's tabs and buttons carry their own labels, which nothing else on the
// draw tab covers.
TEST_F(ShopRoad, TheTabsAndTheDrawTabsButtonsShowTheirLabels) {
    start();
    features::shop::ShopRequests::shopGetInfo(ms::SHOP_TYPE_COMMON, 7);
    ASSERT_TRUE(runScript("waitfor " + std::string(kShop) + "DrawCardRoot/BtnOne 5\nwaitidle UIRoot\n"));
    ASSERT_NE(shopPopup(), nullptr);
    engine::GameObject& root = *shopPopup()->gameObject();
    for (const char* button : {"Tabs/Normal", "Tabs/Mystical", "Tabs/DrawCard", "Tabs/HardDrawCard", "BtnClose",
                               "BtnSmithy", "DrawCardRoot/BtnOne", "DrawCardRoot/BtnTen", "DrawCardRoot/BtnCharge",
                               "DrawCardRoot/BtnTeam"}) {
        engine::GameObject* label = root.findPath(std::string(button) + "/Label");
        ASSERT_NE(label, nullptr) << button;
        EXPECT_TRUE(testclient::drawnText(*label->getComponent<gui::UILabel>(), root.transform()))
            << button << " shows no label";
    }
    EXPECT_EQ(testclient::overlappingTexts(root), std::vector<std::string>{});
    // The close and smithy buttons stand clear of the tab row.
    auto rect = [&root](const char* path) {
        const gui::Corners c = root.findPath(path)->getComponent<gui::UIWidget>()->worldCorners();
        const engine::Vec3 low = root.transform().inverseTransformPoint(c[0]);
        const engine::Vec3 high = root.transform().inverseTransformPoint(c[2]);
        return std::array<float, 4>{low.x, low.y, high.x, high.y};
    };
    for (const char* button : {"BtnClose", "BtnSmithy"}) {
        for (const char* tab : {"Tabs/Normal", "Tabs/Mystical", "Tabs/DrawCard", "Tabs/HardDrawCard"}) {
            const auto a = rect(button), b = rect(tab);
            EXPECT_TRUE(a[2] <= b[0] || b[2] <= a[0] || a[3] <= b[1] || b[3] <= a[1]) << button << " covers " << tab;
        }
    }
}

TEST_F(ShopRoad, FreeSingleDrawResultBackToTheDrawTabThenATenDrawRevealedCardByCard) {
    start();
    std::vector<std::string> journal;
    m_subs += core::MsgManager::Instance().subscribe(
        core::MsgID::DRAW_CARD_SHOW_CARD_LIST_ITEM, [&](int32_t, const core::BundlePtr& b) {
            journal.push_back(std::to_string(world.time().time()) + " card " +
                              std::to_string(b->getValue<int>("index")));
        });
    m_subs += core::MsgManager::Instance().subscribe(
        core::MsgID::SHOW_DRAW_CARD_UI, [&](int32_t, const core::BundlePtr&) { journal.push_back("shown"); });

    // The home's shop entry: the goods request on the normal draw tab.
    features::shop::ShopRequests::shopGetInfo(ms::SHOP_TYPE_COMMON, 7);
    const std::string s = kShop;
    ASSERT_TRUE(runScript("waitfor " + s + "DrawCardRoot/BtnOne 5\nwaitidle UIRoot\n"));
    ASSERT_NE(shopPopup(), nullptr);
    EXPECT_EQ(shopPopup()->tabIndex(), features::shop::ShopType::NormalDrawCard);
    EXPECT_EQ(labelText(s + "DrawCardRoot/BtnOne/Free"), "Free");
    EXPECT_TRUE(features::shop::DrawCardInfo::Instance().isHaveFreeDraw);
    // The gold tab: its free draw and the guarantee count as VIP digits; then back.
    ASSERT_TRUE(runScript("tap " + s + "Tabs/HardDrawCard\nwaitidle UIRoot\n"));
    EXPECT_EQ(labelText(s + "DrawCardRoot/BtnOne/Free"), "Free");
    auto* times = find(s + "DrawCardRoot/DrawTimes/Left/Times");
    ASSERT_NE(times, nullptr);
    EXPECT_EQ(times->getComponent<ui::UISprites>()->spriteNames(), std::vector<std::string>{"txt_vip_9"});
    ASSERT_TRUE(runScript("tap " + s + "Tabs/DrawCard\nwaitidle UIRoot\n"));
    EXPECT_FALSE(times->transform().parent()->parent()->gameObject()->activeSelf());

    ASSERT_TRUE(runScript("tap " + s + "DrawCardRoot/BtnOne\nwaitfor " + std::string(kOne) + "Name 5\n"));
    // The ordinary single sequence runs 1.8 s; its controls come at its end.
    auto* one = find(std::string(kOne).substr(0, std::string(kOne).size() - 1))
                    ->getComponent<features::shop::DrawCardOnePanel>();
    ASSERT_NE(one, nullptr);
    ASSERT_TRUE(frameUntil([&] { return one->playing(); }, 30)) << "the sequence starts with the screen";
    EXPECT_EQ(find(std::string(kOne) + "Return"), nullptr);
    const double drawn = world.time().time();
    ASSERT_TRUE(frameUntil([&] { return !one->playing(); }, 120));
    EXPECT_NEAR(world.time().time() - drawn, 1.8, 0.2);  // 1.8 s from the start, on the game's clock
    EXPECT_NE(find(std::string(kOne) + "Return"), nullptr);
    EXPECT_EQ(shopWorld->draws("road"), std::vector<int32_t>{ms::SHOP_CARD_SILVER_ONE});
    EXPECT_EQ(labelText(std::string(kOne) + "Name"), "Consort Lin");
    EXPECT_EQ(find(s.substr(0, s.size() - 1)), nullptr);  // the shop closed with the scene change
    // The free draw is used: the state that follows every draw counts down again.
    EXPECT_EQ(features::shop::DrawCardInfo::Instance()._normalFreeTimes, 4);
    // The diamond draw's free one is still due, so the home keeps its dot.
    EXPECT_TRUE(features::shop::DrawCardInfo::Instance().isHaveFreeDraw);

    // Back to the draw tab: a new goods request with the home as the way out.
    const int goodsBefore = requestsOf(ms::ID_SHOP_GOODS_REQ);
    ASSERT_TRUE(runScript("tap " + std::string(kOne) + "Return\nwaitfor " + s + "DrawCardRoot/BtnTen 5\nwaitidle UIRoot\n"));
    EXPECT_EQ(requestsOf(ms::ID_SHOP_GOODS_REQ), goodsBefore + 1);
    EXPECT_EQ(shopPopup()->tabIndex(), features::shop::ShopType::NormalDrawCard);
    EXPECT_EQ(labelText(s + "DrawCardRoot/BtnOne/Free"), "");
    EXPECT_EQ(labelText(s + "DrawCardRoot/LeftTime/Label"), "00:10:00");
    EXPECT_EQ(labelText(s + "DrawCardRoot/BtnTen/Cost/Amount"), "×90k");

    // The ten draw: the result panel reveals one card every 0.3 s, then the controls.
    ASSERT_TRUE(runScript("tap " + s + "DrawCardRoot/BtnTen\nwaitfor " + std::string(kTen) + "WndArea 5\n"));
    auto* ten = find(std::string(kTen).substr(0, std::string(kTen).size() - 1))
                    ->getComponent<features::shop::DrawCardTenPanel>();
    ASSERT_NE(ten, nullptr);
    EXPECT_EQ(ten->items().size(), 10u);
    EXPECT_TRUE(ten->playing());
    const double began = world.time().time();
    journal.clear();
    ASSERT_TRUE(frameUntil([&] { return !ten->playing(); }, 600));
    ASSERT_EQ(journal.size(), 11u);
    EXPECT_EQ(journal.back(), "shown");
    // The box 0.8 s and a card's wait of 1.0 s; the first result (an item) 0.9 s into its card;
    // three heroes of 1.6 s and seven other cards of 1.0 s in all.
    EXPECT_NEAR(std::stod(journal[0].substr(0, journal[0].find(' '))) - began, 2.7, 0.2);
    EXPECT_NEAR(world.time().time() - began, 0.8 + 1.0 + 3 * 1.6 + 7 * 1.0, 0.5);  // a frame a card at most
    EXPECT_EQ(shopWorld->draws("road"), (std::vector<int32_t>{ms::SHOP_CARD_SILVER_ONE, ms::SHOP_CARD_SILVER_TEN}));
    EXPECT_EQ(gameWorld->account("road")->values.at(2), 200000 - 90000);
}

// A guarantee count of two digits shows one digit sprite each: the atlas has 0 to 9 only.
TEST_F(ShopRoad, AGuaranteeCountOfTwelveShowsTheDigitsOneAndTwo) {
    shopSettings.diamondGuarantee = 12;
    start();
    features::shop::ShopRequests::shopGetInfo(ms::SHOP_TYPE_COMMON, 8);
    const std::string s = kShop;
    ASSERT_TRUE(runScript("waitfor " + s + "DrawCardRoot/BtnOne 5\nwaitidle UIRoot\n"));
    auto* times = find(s + "DrawCardRoot/DrawTimes/Left/Times");
    ASSERT_NE(times, nullptr);
    EXPECT_EQ(times->getComponent<ui::UISprites>()->spriteNames(),
              (std::vector<std::string>{"txt_vip_1", "txt_vip_2"}));
}

// The bag's box without its key: the detail dispatch asks for the key's common offer (2624), the
// world's answer opens the buy popup with the offer, and its OK buys the key into the account's
// bag through the goods shop's purchase.
TEST_F(ShopRoad, ABoxWithoutItsKeyOpensTheKeysOfferWhichBuysTheKey) {
    start();
    config::ProtoManager::Instance().setProto(std::make_shared<config::OtherConfig>(), true);
    module_props::PBPropsGrid2 box;
    box.set_pos(1);
    box.mutable_props()->mutable_props_info()->set_props_type(2);
    box.mutable_props()->mutable_props_info()->set_props_info_id(testserver::kSampleBoxItem);
    box.mutable_props()->mutable_props_info()->set_props_num(1);
    google::protobuf::RepeatedPtrField<module_props::PBPropsGrid2> bag;
    *bag.Add() = box;
    features::items::PackData::Instance().InitPackData(&bag);
    features::items::PackDetailPopup::showDetailPopup(testserver::kSampleBoxItem, 1, 1);
    const std::string buy = "UIRoot/PopupCanvas/ShopBuyItemPopup(Clone)/offset/";
    ASSERT_TRUE(runScript("waitfor " + buy + "BtnOk 5\n"));
    EXPECT_EQ(requestsOf(ms::ID_PROPS_GOODS_INFO_REQ), 1);
    EXPECT_EQ(requestsOf(ms::ID_SHOP_GOODS_REQ), 0);
    ASSERT_TRUE(runScript("tap " + buy + "BtnOk\n"));
    ASSERT_TRUE(frameUntil([&] { return requestsOf(ms::ID_SHOP_BUY_REQ) == 1 &&
                                        gameWorld->account("road")->itemCount(testserver::kSampleBoxKeyItem) == 1; },
                           300));
    EXPECT_EQ(gameWorld->account("road")->values.at(3), startGold - 30);
}

// The diamond tab's ten draw: the ten result plays the crystal movie of its template on the draw
// stage, names the pool's three heroines as their cards stand before the camera, brings the
// list in as the cards leave, and ends about 36 s on with every result shown.
TEST_F(ShopRoad, DiamondTenDrawPlaysTheCrystalMovieThenShowsEveryResult) {
    assets::registerSceneItemComponents();
    start();
    std::vector<std::pair<double, int>> names;
    m_subs += core::MsgManager::Instance().subscribe(
        core::MsgID::DRAW_CARD_SHOW_ONE_CARD, [&](int32_t, const core::BundlePtr& b) {
            if (b->getValue<bool>("show")) names.emplace_back(world.time().time(), b->getValue<int>("item_id"));
        });
    features::shop::ShopRequests::shopGetInfo(ms::SHOP_TYPE_COMMON, 8);
    const std::string s = kShop;
    ASSERT_TRUE(runScript("waitfor " + s + "DrawCardRoot/BtnTen 5\nwaitidle UIRoot\n"));
    EXPECT_EQ(shopPopup()->tabIndex(), features::shop::ShopType::HardDrawCard);
    ASSERT_TRUE(runScript("tap " + s + "DrawCardRoot/BtnTen\nwaitfor " + std::string(kTen) + "WndArea 5\n"));
    auto* ten = find(std::string(kTen).substr(0, std::string(kTen).size() - 1))
                    ->getComponent<features::shop::DrawCardTenPanel>();
    ASSERT_NE(ten, nullptr);
    ASSERT_TRUE(frameUntil([&] { return ten->playing(); }));
    const double began = world.time().time();
    EXPECT_EQ(shopWorld->draws("road"), std::vector<int32_t>{ms::SHOP_CARD_GOLD_TEN});
    EXPECT_EQ(gameWorld->account("road")->values.at(3), 5000 - 2520);
    ASSERT_TRUE(ten->crystalReveal());
    ASSERT_NE(ten->animInstance(), nullptr);
    auto* movie = ten->animInstance()->getComponent<features::shop::DrawDiamondTenAnim>();
    ASSERT_NE(movie, nullptr);
    EXPECT_EQ(movie->heroIds(), (std::vector<int>{1003, 1004, 1005}));
    ASSERT_NE(ten->cardList(), nullptr);
    EXPECT_EQ(ten->cardList()->widgets().size(), ten->items().size());
    ASSERT_TRUE(frameUntil([&] { return !ten->playing(); }, 1200));
    EXPECT_NEAR(world.time().time() - began, 36, 0.5);
    ASSERT_EQ(names.size(), 3u);
    for (int k = 0; k < 3; ++k) {
        EXPECT_EQ(names[k].second, 1003 + k);
        EXPECT_NEAR(names[k].first - began, 7.5 + 3 * k, 0.2) << k;
    }
    EXPECT_EQ(ten->widgets().size(), 10u);
    for (const auto& widget : ten->widgets()) EXPECT_TRUE(widget->activeSelf());
    EXPECT_TRUE(ten->cardList()->widgets().empty());
    EXPECT_NE(find(std::string(kTen) + "Bottom/BtnDraw"), nullptr);
    EXPECT_TRUE(find(std::string(kTen) + "Bottom/BtnDraw")->activeInHierarchy());
}

TEST_F(ShopRoad, GoodsTabSortedPurchaseWithTheTieredPriceAndThePaidRefresh) {
    start();
    features::shop::ShopRequests::shopGetInfo(ms::SHOP_TYPE_COMMON, 1);
    const std::string s = kShop;
    ASSERT_TRUE(runScript("waitfor " + s + "NormalSection/Goods/Item1 5\nwaitidle UIRoot\n"));
    auto* shopScreen = shopPopup();
    ASSERT_NE(shopScreen, nullptr);
    EXPECT_EQ(labelText(s + "NormalSection/Goods/Item1/Count"), "Left: 5");
    ASSERT_TRUE(runScript("tap " + s + "NormalSection/Goods/Item1\n"
                          "waitfor UIRoot/PopupCanvas/ShopBuyItemPopup(Clone)/offset/BtnOk 5\n"
                          "tap UIRoot/PopupCanvas/ShopBuyItemPopup(Clone)/offset/Select/BtnAddTen\n"));
    const std::string buy = "UIRoot/PopupCanvas/ShopBuyItemPopup(Clone)/offset/";
    EXPECT_EQ(labelText(buy + "Select/Num"), "5");
    // A press and hold on the card's place shows the good's tip.
    auto* cardRoot = find(buy + "Card");
    ASSERT_NE(cardRoot, nullptr);
    auto* rootListener = cardRoot->getComponent<gui::UIEventListener>();
    ASSERT_NE(rootListener, nullptr);
    EXPECT_TRUE(rootListener->hasOnPress());
    // Tiers: 50 each for the first three purchases, 60 from the fourth.
    EXPECT_EQ(labelText(buy + "Total"), "270");
    ASSERT_TRUE(runScript("tap " + buy + "BtnOk\nwaitidle UIRoot\n"));
    EXPECT_EQ(labelText(s + "NormalSection/Goods/Item1/Count"), "Left: 0");
    EXPECT_EQ(gameWorld->account("road")->values.at(3), 5000 - 250);

    // The mystical tab: a paid refresh replaces its cells only.
    ASSERT_TRUE(runScript("tap " + s + "Tabs/Mystical\nwaitidle UIRoot\ntap " + s + "RefreshRegion/BtnRefresh\nwaitidle UIRoot\n"));
    EXPECT_EQ(shopScreen->goods(features::shop::ShopType::Mystical).size(), 1u);
    EXPECT_EQ(shopScreen->cells(features::shop::ShopType::Mystical).size(), 1u);
    EXPECT_EQ(shopScreen->cells(features::shop::ShopType::Normal).size(), 4u);
    EXPECT_EQ(labelText(s + "RefreshRegion/Limit"), "Refreshes left today: 2");
}

// The normal tab's jewel sub-tab: an opening tab of 5 shows the jewels sorted by item id; a
// locked jewel asks for the VIP offer, an unlocked one opens the buy popup; a purchase reply
// updates the cell and shows the gains. The banner and the currency cells come with the screen.
TEST_F(ShopRoad, JewelSubTabShowsSortedJewelCellsLockedOnesAskForVipAndAPurchaseUpdatesTheCell) {
    int bars = 0;
    std::array<int, 3> barCells{};
    features::shop::shopServices().makeMoneyBar = [&](engine::Transform*,
                                                      std::array<int, 3> cells) {
        ++bars;
        barCells = cells;
        return features::shop::ShopServices::MoneyBarRedraw([] {});
    };
    struct Reset {
        ~Reset() { features::shop::resetShopServices(); }
    } reset;
    start();
    features::shop::ShopRequests::shopGetInfo(ms::SHOP_TYPE_COMMON, 5);
    const std::string s = kShop;
    ASSERT_TRUE(runScript("waitfor " + s + "NormalSection/Jewels/Jewel2 5\nwaitidle UIRoot\n"));
    auto* shopScreen = shopPopup();
    ASSERT_NE(shopScreen, nullptr);
    EXPECT_EQ(shopScreen->tabIndex(), features::shop::ShopType::Normal);
    EXPECT_TRUE(shopScreen->isJewel());
    ASSERT_EQ(shopScreen->jewelCells().size(), 2u);
    EXPECT_EQ(shopScreen->jewelCells()[0]->JewelInfo()->jewel_props().props_info_id(), 70001);
    EXPECT_EQ(shopScreen->jewelCells()[1]->JewelInfo()->jewel_props().props_info_id(), 70002);
    EXPECT_EQ(find(s + "NormalSection/Jewels")->transform().localScale().x, 1.0f);
    EXPECT_EQ(find(s + "NormalSection/Goods")->transform().localScale().x, 0.0f);
    EXPECT_EQ(bars, 1);
    EXPECT_EQ(barCells, (std::array<int, 3>{5, 1, 2}));

    // Locked: the VIP offer of the diamond purchase privilege, no buy popup.
    const int vipAsks = requestsOf(module_core::ID_VIP_BUY_INFO_REQ);
    shopScreen->jewelCells()[1]->onClick();
    frames(3);
    EXPECT_EQ(requestsOf(module_core::ID_VIP_BUY_INFO_REQ), vipAsks + 1);
    EXPECT_EQ(find("UIRoot/PopupCanvas/ShopBuyItemPopup(Clone)"), nullptr);
    shopScreen->jewelCells()[0]->onClick();
    ASSERT_TRUE(runScript("waitfor UIRoot/PopupCanvas/ShopBuyItemPopup(Clone)/offset/BtnOk 5\n"));

    // A purchase reply for the first jewel updates that cell only and shows the gains.
    auto res = std::make_shared<module_jewel::PBMsgJewelBuyRes>();
    *res->mutable_jewel_info() = *shopScreen->jewelCells()[0]->JewelInfo();
    res->mutable_jewel_info()->set_jewel_buy_num(10);
    auto* gain = res->mutable_drop_list()->add_props_list();
    gain->set_props_type(2);
    gain->set_props_info_id(70001);
    gain->set_props_num(1);
    auto bundle = core::Bundle::create();
    bundle->setValue("res", std::shared_ptr<const module_jewel::PBMsgJewelBuyRes>(res));
    core::MsgManager::Instance().SendMsg(core::MsgID::JEWEL_BUY_REFRESH, bundle);
    frames(3);
    EXPECT_EQ(shopScreen->jewelCells()[0]->JewelInfo()->jewel_buy_num(), 10);
    EXPECT_TRUE(shopScreen->jewelCells()[0]->soldOut());
    EXPECT_EQ(shopScreen->jewelCells()[1]->JewelInfo()->jewel_buy_num(), 0);
    EXPECT_NE(find("UIRoot/PopupCanvas/GainPropPopup(Clone)"), nullptr);
    // A bundle of the other kind this message carries changes nothing.
    core::MsgManager::Instance().SendMsg(core::MsgID::JEWEL_BUY_REFRESH, core::Bundle::create());
    EXPECT_EQ(shopScreen->jewelCells()[0]->JewelInfo()->jewel_buy_num(), 10);
}

// The draw tab's showcase: each of the three cards loads its heroine's picture, one card a
// frame, and the picture follows the card when the carousel wraps it to another heroine.
TEST_F(ShopRoad, ShowcaseCardsLoadTheirHeroinesPicturesOneAFrame) {
    start();
    config::ProtoManager::Instance().setProto(std::make_shared<app::hero_data::HeroResConfig>(),
                                              true);
    features::shop::ShopRequests::shopGetInfo(ms::SHOP_TYPE_COMMON, 1);
    const std::string s = kShop;
    ASSERT_TRUE(runScript("waitfor " + s + "Tabs/DrawCard 5\nwaitidle UIRoot\ntap " + s + "Tabs/DrawCard\nwaitidle UIRoot\n"));
    frames(4);
    auto* panel = find(s + "DrawCardRoot")->getComponent<features::shop::DrawCardPanel>();
    ASSERT_NE(panel, nullptr);
    auto heroes = config::ProtoManager::Instance().getProto<app::hero_data::HeroConfig>();
    auto pictures = config::ProtoManager::Instance().getProto<app::hero_data::HeroResConfig>();
    ASSERT_TRUE(heroes && pictures);
    for (int i = 0; i < 3; ++i) {
        auto* card = find(s + "DrawCardRoot/Heroes/Hero" + std::to_string(i + 1));
        ASSERT_NE(card, nullptr);
        auto* item = card->getComponent<features::shop::DrawCardHeroItem>();
        ASSERT_NE(item, nullptr);
        const int heroId = panel->carousel().heroAt(i);
        EXPECT_EQ(item->heroId(), heroId);
        EXPECT_EQ(item->pendingFrames(), -1);  // loaded
        auto hero = heroes->getHeroConfigData(heroId);
        ASSERT_NE(hero, nullptr) << heroId << " " << item->picture();
        auto res = pictures->getHeroResConfigData(hero->resId);
        ASSERT_NE(res, nullptr);
        EXPECT_EQ(item->picture(), res->imageName) << i;
        // The name in the quality colour and the orientation icon beside it.
        EXPECT_EQ(labelText(s + "DrawCardRoot/Heroes/Hero" + std::to_string(i + 1) + "/Name"), hero->heroName);
        auto* name = find(s + "DrawCardRoot/Heroes/Hero" + std::to_string(i + 1) + "/Name")->getComponent<gui::UILabel>();
        const engine::Color want = ui::GetCardColor::GetCardColorByType(static_cast<ui::GetCardColor::ColorType>(hero->color));
        EXPECT_FLOAT_EQ(name->color().r, want.r) << i;
        EXPECT_FLOAT_EQ(name->color().g, want.g) << i;
        auto* duty = find(s + "DrawCardRoot/Heroes/Hero" + std::to_string(i + 1) + "/Duty");
        ASSERT_NE(duty, nullptr);
        EXPECT_TRUE(duty->activeInHierarchy()) << i;
        EXPECT_EQ(duty->getComponent<gui::UISprite>()->spriteName(),
                  core::ConstDefine::GetOrientationSpriteName(hero->orientationId)) << i;
    }
    // A shop opened straight at the draw tab (back from a result) fills its showcase too.
    ASSERT_TRUE(runScript("tap " + s + "BtnClose\nwaitidle UIRoot\n"));
    features::shop::ShopRequests::shopGetInfo(ms::SHOP_TYPE_COMMON, 7);
    ASSERT_TRUE(runScript("waitfor " + s + "DrawCardRoot/BtnOne 5\nwaitidle UIRoot\n"));
    panel = find(s + "DrawCardRoot")->getComponent<features::shop::DrawCardPanel>();
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(panel->carousel().ready());
    EXPECT_GT(panel->carousel().heroAt(0), 0);
    // The three loads fall on three frames: set afresh, the cards wait 0, 1 and 2 frames.
    auto* first =
        find(s + "DrawCardRoot/Heroes/Hero1")->getComponent<features::shop::DrawCardHeroItem>();
    first->setHero(panel->carousel().heroAt(0), 2);
    frames(1);
    EXPECT_EQ(first->pendingFrames(), 1);
}

TEST_F(ShopRoad, ASingleResultGrantingMoreThanItShowsCarriesTheSoulNotice) {
    start();
    struct Case {
        int realType, realId, realNum;  // 0: no granted entry
        bool notice;
    };
    const Case cases[] = {{5, 3003, 10, true}, {4, 1003, 1, false}, {0, 0, 0, false}};
    for (const Case& c : cases) {
        auto res = std::make_shared<ms::PBMsgShopBuyCardRes>();
        res->set_card_type(ms::SHOP_CARD_GOLD_ONE);
        auto* drop = res->mutable_drop_list()->add_props_list();
        drop->set_props_type(4);
        drop->set_props_info_id(1003);
        drop->set_props_num(1);
        if (c.realType != 0) {
            auto* real = res->mutable_real_drop_list()->add_props_list();
            real->set_props_type(c.realType);
            real->set_props_info_id(c.realId);
            real->set_props_num(c.realNum);
        }
        auto bundle = core::Bundle::create();
        bundle->setValue("Info", std::shared_ptr<const ms::PBMsgShopBuyCardRes>(res));
        // The first opens the result screen; the others reach it as a draw again would.
        if (&c == &cases[0]) {
            ui::PanelManager::Instance().ChangePanel(features::shop::DrawCardOnePanel::kPath,
                                                     bundle);
            ASSERT_TRUE(runScript("waitfor " + std::string(kOne) + "Name 5\nwaitidle UIRoot\n"));
        } else {
            core::MsgManager::Instance().SendMsg(core::MsgID::DRAW_CARD_RES, bundle);
            frames(2);
        }
        auto* notice = find(std::string(kOne) + "SoulNotify");
        EXPECT_EQ(notice != nullptr, c.notice) << c.realType;
        if (notice) {
            EXPECT_EQ(labelText(std::string(kOne) + "SoulNotify"), "Consort Lin was already yours: 10 souls instead");
        }
        EXPECT_EQ(labelText(std::string(kOne) + "Name"), "Consort Lin");
    }
}

TEST_F(ShopRoad, TheExchangePopupHandsThePickToItsCallerWithoutPrices) {
    start();
    std::vector<int> picked;
    module_props::PBPropsInfo props;
    props.set_props_type(2);
    props.set_props_id(40001);
    props.set_props_info_id(40001);
    props.set_props_num(1);
    features::shop::ExchangItemPopup::open(props, 12, [&](int count) { picked.push_back(count); });
    const std::string x = "UIRoot/PopupCanvas/ExchangItemPopup(Clone)/offset/";
    ASSERT_TRUE(runScript("waitfor " + x + "BtnOk 5\ntap " + x + "Select/BtnAddTen\ntap " + x +
                          "Select/BtnAddTen\n"));
    EXPECT_EQ(labelText(x + "Select/Num"), "12");  // the limit of the exchange
    EXPECT_EQ(find(x + "Total"), nullptr);         // no price
    EXPECT_EQ(find(x + "Price"), nullptr);
    EXPECT_NE(find(x + "Select/Max"), nullptr);
    const std::size_t sent = server.frames().size();
    ASSERT_TRUE(runScript("tap " + x + "BtnOk\nwaitidle UIRoot\n"));
    EXPECT_EQ(picked, std::vector<int>{12});
    EXPECT_EQ(find(x + "BtnOk"), nullptr);
    EXPECT_EQ(server.frames().size(), sent);  // the caller sends the exchange, not the popup
}

TEST_F(ShopRoad, TheBuyOrRechargePopupChecksTheGoldAndLeadsToTheChargePage) {
    start();
    app::PlayerData::Instance().gold = 100;
    app::PlayerData::Instance().goldVol = 50;
    auto open = [](bool showBuy, bool showPay, int consume) {
        auto bundle = core::Bundle::create();
        bundle->setValue("showBuy", showBuy);
        bundle->setValue("showPay", showPay);
        bundle->setValue("notify", std::string("Buy the tokens?"));
        bundle->setValue("consume", consume);
        ui::PanelManager::Instance().ShowPopup("panels/BuyAndPayMoneryPopup", bundle);
    };
    const std::string p = "UIRoot/PopupCanvas/BuyAndPayMoneryPopup(Clone)/offset/";
    // Recharge offered: buy beside it; 151 gold is more than the 150 held (bound gold counts).
    open(true, true, 151);
    ASSERT_TRUE(runScript("waitfor " + p + "BtnPay 5\ntap " + p + "BtnBuy\nwaitidle UIRoot\n"));
    EXPECT_EQ(labelText(p + "Notify"), "Buy the tokens?");
    EXPECT_EQ(find(p + "BtnMidBuy"), nullptr);
    EXPECT_NE(find(p + "BtnBuy"), nullptr);  // too little gold: a toast, the popup stays
    const int before = requestsOf(module_charge::ID_CHARGE_ENTER_REQ);
    ASSERT_TRUE(runScript("tap " + p + "BtnPay\nwaitidle UIRoot\n"));
    EXPECT_EQ(find(p + "BtnPay"), nullptr);
    EXPECT_EQ(requestsOf(module_charge::ID_CHARGE_ENTER_REQ), before + 1);
    // No recharge: the buy button in the middle; enough gold closes it.
    open(true, false, 150);
    ASSERT_TRUE(runScript("waitfor " + p + "BtnMidBuy 5\ntap " + p + "BtnMidBuy\nwaitidle UIRoot\n"));
    EXPECT_EQ(find(p + "BtnMidBuy"), nullptr);
}

TEST_F(ShopRoad, AGoodsReplyNobodyAskedForOpensNothing) {
    start();
    ms::PBMsgShopGoodsRes res;
    res.set_tags_flag(1);
    features::shop::ShopReceive::OnShopInfo(ms::ID_SHOP_GOODS_RES,
                                            std::make_shared<ms::PBMsgShopGoodsRes>(res));
    frames(3);
    EXPECT_EQ(shopPopup(), nullptr);
    EXPECT_NE(log.text().find("shop goods reply with no goods request on its way"), std::string::npos);
}

}  // namespace
}  // namespace shoptest

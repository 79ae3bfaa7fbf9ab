// The award hub's exchange shop and rank event pages from their shipped templates: the shop's
// rows matched to goods by id, ordered, counted and routed, and asked again after an exchange;
// the rank page's tabs, time lines, VIP digits, top and band rows, NPC and player rows.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <unistd.h>

#include "app/player_data.h"
#include "config/module_unlock_config.h"
#include "config/proto_manager.h"
#include "core/bundle.h"
#include "core/const_define.h"
#include "core/msg_id.h"
#include "core/msg_manager.h"
#include "engine/component_types.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/services.h"
#include "engine/subscription.h"
#include "engine/templates.h"
#include "engine/transform.h"
#include "engine/world.h"
#include "features/activities/active_data.h"
#include "features/activities/award_config.h"
#include "features/activities/award_popup.h"
#include "features/events/exchange_shop_page.h"
#include "features/events/rank_active_page.h"
#include "features/items/register_items.h"
#include "features/tasks/level_award_page.h"
#include "gui/label.h"
#include "gui/ui_root.h"
#include "gui/widget.h"
#include "net/net_manager.h"
#include "protocol/module_active_yy.pb.h"
#include "protocol/module_core.pb.h"
#include "protocol/module_shop.pb.h"
#include "testing/client/client_fixture.h"
#include "event_test_helpers.h"
#include "ui/framework/panel_base.h"
#include "ui/framework/panel_manager.h"
#include "ui/framework/ui_config.h"
#include "ui/widgets/button_base.h"
#include "ui/widgets/card_base.h"
#include "ui/widgets/card_creater.h"
#include "ui/widgets/register_controls.h"
#include "ui/widgets/register_rich_text_and_geometry.h"
#include "ui/widgets/ui_sprites.h"

namespace {

namespace msh = module_shop;
namespace my = module_active_yy;
using features::events::AwardExchange;
using features::events::AwardExchangeItem;
using features::events::AwardTemplateRankAvtive;
using TabIndex = AwardTemplateRankAvtive::TabIndex;

// Cards that carry a name and a quality: "npc:<id>" of quality 4, "hero:<id>" of quality 3.
class QualityCard : public ui::CardBase {
public:
    std::string name;
    // Stays -1 until one of the maker's setters has run.
    int quality = -1;
    std::string CardName() const override { return name; }
    int CardColor() const override { return quality; }
};
class QualityCards : public ui::ICardMaker {
public:
    // Hero and item cards are the same class here; what a card stands for is only decided by the
    // setter called on it later.
    ui::CardBase* newSmallHeroCard() override { return make(); }
    ui::CardBase* newSmallItemCard() override { return make(); }
    void setHeroId(ui::CardBase& c, int32_t id) override { set(c, "hero:", id, 3); }
    void setNpcId(ui::CardBase& c, int32_t id) override { set(c, "npc:", id, 4); }
    void setItem(ui::CardBase& c, int32_t id, bool) override { set(c, "item:", id, 2); }
    void setHeroCardFace(ui::CardBase& c, const module_define::PBRoleDisplay& r) override { set(c, "face:", r.role_id(), 3); }

private:
    // Each card is a fresh object with a widget next to the card component.
    static ui::CardBase* make() {
        auto* go = engine::GameObject::create("Card");
        go->addComponent<gui::UIWidget>();
        return go->addComponent<QualityCard>();
    }
    static void set(ui::CardBase& c, const char* kind, int32_t id, int q) {
        // The cast holds because make() is the only source of cards while this maker is installed.
        auto& card = static_cast<QualityCard&>(c);
        card.name = kind + std::to_string(id);
        card.quality = q;
    }
};

// The count and notice popups as bare screens that keep their bundle.
using StubPopup = eventtest::BundlePopup;

// Runs the pages without a server: replies are sent by hand on the message bus, and requests are
// read from the client's outgoing queue. The derived hub fixture further down builds on the same
// setup.
class ShopRankPagesTest : public ::testing::Test {
protected:
    ShopRankPagesTest() {
        engine::Log::setConsoleOutput(false);
        engine::resetAllServices();
        gui::registerComponents();
        ui::registerFrameworkComponents();
        ui::registerControlComponents();
        ui::registerRichTextAndGeometryComponents();
        features::items::registerItemsComponents();
        features::tasks::registerLevelAwardComponents();
        features::events::registerExchangeShopPage();
        features::events::registerRankActivePage();
        engine::ComponentTypes::add<StubPopup>("BundlePopup");
        testclient::buildUiRoot(world, subs, "event pages test");
        testclient::loadShippedTexts();
        // With this maker installed, card names and qualities follow directly from the ids, so the
        // tests can predict the texts and colours that rows take from their cards.
        ui::CardCreater::install(std::make_shared<QualityCards>());
        // The queue belongs to a singleton, so it is emptied here and again in the destructor to
        // keep one test's requests out of the next one's counts.
        net::NetManager::Instance().Clear();
        // Both popups use the same stub, so the kept bundle is that of whichever was shown last.
        for (const char* path : {AwardExchange::kCountPopup, AwardExchange::kNoticePopup})
            engine::Templates::registerTemplate(
                path, {{"name", "Popup"}, {"layer", 5}, {"components", {{{"type", "UIPanel"}}, {{"type", "BundlePopup"}}}}});
    }
    ~ShopRankPagesTest() override {
        net::NetManager::Instance().Clear();
        // The kept bundle is static and would outlive the test, so it is let go before the
        // services are reset.
        StubPopup::last() = nullptr;
        subs.reset();
        engine::resetAllServices();
        engine::Log::setConsoleOutput(true);
    }
    // Builds a page straight from its template, without the hub, and runs one frame before handing
    // out the component. The result is null if the template cannot be instantiated or has no such
    // component.
    template <typename T>
    T* page(const char* path) {
        engine::GameObject* go = engine::Templates::instantiate(path);
        if (!go) return nullptr;
        world.runFrames(1, 0.05);
        return go->getComponent<T>();
    }
    // Lists the protocol ids waiting in the outgoing queue, in queue order. Tests clear the queue
    // to start a new count.
    static std::vector<int> sent() {
        std::vector<int> ids;
        for (const auto& f : net::NetManager::Instance().queue()) ids.push_back(static_cast<int>(f->GetProtocolId()));
        return ids;
    }
    static int sentCount(int id) {
        const std::vector<int> ids = sent();
        return static_cast<int>(std::count(ids.begin(), ids.end(), id));
    }
    static core::BundlePtr lastPopupBundle() { return StubPopup::last(); }
    engine::World world;
    engine::Subscriptions subs;
};

// ---- the exchange shop ----

msh::PBShopGoodsInfo goods(int id, int limit, int bought, int prices = 1) {
    msh::PBShopGoodsInfo g;
    g.set_goods_id(id);
    g.set_goods_num_limit(limit);
    g.set_goods_buy_num(bought);
    g.mutable_goods_props()->set_props_id(id * 10);
    g.mutable_goods_props()->set_props_info_id(id * 10);
    g.mutable_goods_props()->set_props_type(1);
    for (int k = 0; k < prices; ++k) {
        auto* p = g.mutable_goods_consume()->add_props_list();
        p->set_props_id(100 + k);
        p->set_props_info_id(100 + k);
        p->set_props_num(k + 1);
    }
    return g;
}

// Packs a shop reply into the bundle the page listens for. Goods count as the VIP kind when their
// id is in vipGoods, not by anything in the goods themselves.
core::BundlePtr shopBundle(const std::vector<msh::PBShopGoodsInfo>& list, const std::vector<int>& vipGoods,
                           int begin = 1700000000, int end = 1700600000) {
    auto res = std::make_shared<msh::PBMsgChangeShopRes>();
    for (const auto& g : list) *res->mutable_goods_list()->add_shop_goods() = g;
    for (int id : vipGoods) {
        auto* v = res->add_shop_vip();
        v->set_goods_id(id);
        v->set_vip(7);
    }
    auto b = core::Bundle::create();
    // The pointer aims at the list inside the reply but shares ownership of the whole reply, so
    // the list stays valid as long as the bundle holds it. The VIP list below is passed the same
    // way.
    b->setValue("goods", std::shared_ptr<const google::protobuf::RepeatedPtrField<msh::PBShopGoodsInfo>>(
                             res, &res->goods_list().shop_goods()));
    b->setValue("begainTime", begin);
    b->setValue("endTime", end);
    b->setValue("vip", std::shared_ptr<const google::protobuf::RepeatedPtrField<msh::PBChangeShopVip>>(res, &res->shop_vip()));
    return b;
}

// Ids in display order, which differs from the order in which the rows were made.
std::vector<int> rowIds(const AwardExchange& shop) {
    std::vector<int> ids;
    for (const auto& r : shop.rows()) ids.push_back(r->exchangeItemId);
    return ids;
}

// Follows one shop page through a series of messages, with each step building on the rows and the
// queue left by the previous one.
TEST_F(ShopRankPagesTest, ExchangeShopOrdersCountsAndMatchesRowsById) {
    // The hub finds its pages by template name, so the page's own path has to agree with the name
    // the award config gives for this type.
    EXPECT_EQ(std::string(AwardExchange::kPath),
              std::string("panels/award/") +
                  features::activities::AwardConfig::getAwardTemplateName(
                      features::activities::AwardConfig::AwardType::LimiteExchange));
    AwardExchange* shop = page<AwardExchange>(AwardExchange::kPath);
    ASSERT_NE(shop, nullptr);
    // Giving the page its data is what makes it ask for the goods; exactly one request must go
    // out.
    shop->setData({});
    EXPECT_EQ(sentCount(msh::ID_C2S_CHANGE_SHOP_GOODS_REQ), 1);

    // 5: VIP kind, 2 left; 7: no limit; 9: none left; 3: VIP kind, none left; 4 price entries on 5.
    core::MsgManager::Instance().SendMsg(core::MsgID::AWARDEXCHANGE_GETSHOPGOODS,
                                         shopBundle({goods(5, 4, 2, 4), goods(7, 0, 0), goods(9, 5, 5), goods(3, 1, 1)}, {5, 3}));
    // The VIP kinds come first, with goods 5 ahead of goods 3 because 5 still has some left. Then
    // follows 7, which is unlimited, and the exhausted 9.
    EXPECT_EQ(rowIds(*shop), (std::vector<int>{5, 3, 7, 9}));
    for (size_t i = 0; i < shop->rows().size(); ++i)
        EXPECT_FLOAT_EQ(shop->rows()[i]->transform().localPosition().y, -156.f * static_cast<float>(i));
    // These pointers are used again after the second message, which also checks that known goods
    // keep their row objects.
    AwardExchangeItem* five = shop->rowOf(5);
    AwardExchangeItem* seven = shop->rowOf(7);
    AwardExchangeItem* nine = shop->rowOf(9);
    EXPECT_EQ(five->_itemRoot2->transform().childCount(), 1u) << "only the first three prices show";
    // The first number is what is left, limit 4 less 2 bought; the second is the limit. At zero
    // left the whole line turns red, as for goods 9.
    EXPECT_EQ(five->_labelChangeTimes->text(), "Exchanges left: 2/4");
    EXPECT_EQ(nine->_labelChangeTimes->text(), "[ff0000]Exchanges left: 0/5[-]");
    EXPECT_EQ(seven->_labelChangeTimes->text(), "");
    EXPECT_TRUE(seven->enoughTime);
    EXPECT_EQ(seven->maxNum(), 99) << "unlimited goods offer up to 99";
    EXPECT_EQ(five->maxNum(), 2);
    EXPECT_NE(shop->_labelOpenTime->text().find("Opens "), std::string::npos);
    // Guide keys follow creation order, whatever the display order, under the shop's own prefix:
    // the level-award page's keys stay its own.
    EXPECT_EQ(ui::ButtonBase::GetBtn("exchange_shop_get_1"), five->_btnOk.get());
    // Goods 9 was third in the message but is shown fourth, so this tells creation order from
    // display order.
    EXPECT_EQ(ui::ButtonBase::GetBtn("exchange_shop_get_3"), nine->_btnOk.get());
    for (int n = 1; n <= 4; ++n)
        EXPECT_EQ(ui::ButtonBase::GetBtn("level_award_get_" + std::to_string(n)), nullptr) << n;

    // A later message: a new goods at an early position gets its own row, the known goods
    // their counters by id, and nobody gets two rows.
    core::MsgManager::Instance().SendMsg(core::MsgID::AWARDEXCHANGE_GETSHOPGOODS,
                                         shopBundle({goods(11, 2, 0), goods(9, 6, 5), goods(5, 4, 4), goods(7, 0, 0), goods(3, 1, 1)}, {5, 3}));
    // Goods 5 and 3 are now both exhausted VIP kinds, so the larger id leads. Of the others, all
    // have something left and go by id: 11, 9, 7. Goods 9 has moved up past 7 because its limit
    // rose to 6 with 5 bought.
    EXPECT_EQ(rowIds(*shop), (std::vector<int>{5, 3, 11, 9, 7}));
    EXPECT_EQ(nine->_labelChangeTimes->text(), "Exchanges left: 1/6");
    // All 4 of 4 are used up, yet the row stays in the list.
    EXPECT_FALSE(five->enoughTime);

    // Bad or foreign messages on the shared ids (a friend message carries "res") change nothing.
    const std::vector<int> before = rowIds(*shop);
    // This bundle has neither the goods list nor the reply code that the two handlers look for.
    auto friendMsg = core::Bundle::create();
    friendMsg->setValue("res", 1);
    // The request from setData is still queued, so it is cleared before checking that the foreign
    // messages send nothing.
    net::NetManager::Instance().Clear();
    core::MsgManager::Instance().SendMsg(core::MsgID::AWARDEXCHANGE_GETSHOPGOODS, friendMsg);
    core::MsgManager::Instance().SendMsg(core::MsgID::AWARDEXCHANGE_EXCHANGEGOOD, friendMsg);
    EXPECT_EQ(rowIds(*shop), before);
    EXPECT_TRUE(sent().empty());
    // A negative time empties the start line only.
    const std::string end = shop->_labelEndTime->text();
    core::MsgManager::Instance().SendMsg(core::MsgID::AWARDEXCHANGE_GETSHOPGOODS, shopBundle({}, {}, -1, 5));
    EXPECT_EQ(shop->_labelOpenTime->text(), "");
    EXPECT_EQ(shop->_labelEndTime->text(), end);

    // An exchange reply: the shop is asked again so the counters follow the server.
    auto reply = core::Bundle::create();
    // A reply with code 0 and an empty drop list is enough to trigger the new request.
    reply->setValue("code", 0);
    reply->setValue("drop", std::make_shared<const module_drop::PBDropList>());
    core::MsgManager::Instance().SendMsg(core::MsgID::AWARDEXCHANGE_EXCHANGEGOOD, reply);
    // The queue was last cleared before the foreign messages, which sent nothing, so this one
    // request comes from the reply alone.
    EXPECT_EQ(sentCount(msh::ID_C2S_CHANGE_SHOP_GOODS_REQ), 1);
}

// Takes one goods of each kind through the exchange: unlimited, some left, exhausted with the VIP
// kind and exhausted without it.
TEST_F(ShopRankPagesTest, ExchangeRoutesByWhatIsLeft) {
    AwardExchange* shop = page<AwardExchange>(AwardExchange::kPath);
    ASSERT_NE(shop, nullptr);
    // Only goods 3 is of the VIP kind here. Goods 5 has 2 left, 7 has no limit, and 9 and 3 are
    // used up.
    core::MsgManager::Instance().SendMsg(core::MsgID::AWARDEXCHANGE_GETSHOPGOODS,
                                         shopBundle({goods(5, 4, 2), goods(7, 0, 0), goods(9, 5, 5), goods(3, 1, 1)}, {3}));
    // The count popup gets the goods and what may be taken.
    engine::LogCapture logs;
    shop->rowOf(7)->getAward();
    // The popup is not built within the call, so frames are run before its bundle is read.
    world.runFrames(2, 0.05);
    core::BundlePtr popup = lastPopupBundle();
    ASSERT_NE(popup, nullptr) << logs.text();
    EXPECT_EQ(popup->getValue<int>("MaxNum"), 99);
    // Goods 7 carries prop 7 * 10 = 70, which shows that the popup got the tapped row's goods.
    EXPECT_EQ(popup->getValue<module_props::PBPropsInfo>("props").props_id(), 70);

    net::NetManager::Instance().Clear();
    // Exchanges left: a confirmation, whose OK sends the exchange.
    shop->rowOf(5)->ExchangeItem(2);
    EXPECT_TRUE(sent().empty()) << "nothing goes out before the confirmation";
    ASSERT_TRUE(ui::PanelManager::Instance().AlertExist());
    std::string error;
    // The alert's path is asked for at run time, and a short wait comes before the tap so that the
    // button is there to be hit.
    ASSERT_TRUE(testclient::runScript(
        world, "wait 6\ntap " + ui::PanelManager::Instance().currentAlert()->path() + "/offset/ButtonOK\nwait 2\n", error))
        << error;
    EXPECT_EQ(sentCount(msh::ID_C2S_CHANGE_SHOP_GOODS_BUY_REQ), 1);
    // Removes the purchase request, so the counts below start from zero.
    net::NetManager::Instance().Clear();
    // Exhausted with a VIP kind: the VIP extra-purchase information.
    shop->rowOf(3)->ExchangeItem(1);
    EXPECT_EQ(sentCount(1075), 1);
    // Exhausted without one: a toast, nothing sent.
    shop->rowOf(9)->ExchangeItem(1);
    // The one entry is the VIP request from goods 3 above; the toast has added nothing to it.
    EXPECT_EQ(sent().size(), 1u);

    // The introduction opens the notice popup with the shop's rules.
    shop->onIntroduce();
    world.runFrames(2, 0.05);
    ASSERT_NE(lastPopupBundle(), nullptr);
    // The title is what proves the notice popup opened, since the count popup's bundle from
    // earlier would also be non-null.
    EXPECT_EQ(lastPopupBundle()->getValue<std::string>("title"), "Exchange shop");
}

// ---- the rank event ----

my::PBYYActiveRankAward band(int from, int to, int items) {
    my::PBYYActiveRankAward b;
    b.set_rank_lvl_from(from);
    b.set_rank_lvl_to(to);
    for (int k = 0; k < items; ++k) b.mutable_award()->add_props_list()->set_props_id(200 + k);
    return b;
}

// Builds one ranking with its bands, its players and the player's own rank. Zero bands or players
// simply leave the lists empty.
my::PBYYActiveRank ranking(int bands, int players, int selfRank, int from = 1700000000, int to = 1700600000) {
    my::PBYYActiveRank r;
    r.set_from_date(from);
    r.set_to_date(to);
    r.set_self_rank(selfRank);
    // The first three bands cover a single rank each and hold two items. Later ones cover seven
    // ranks and hold one: five bands give 1, 2, 3, 4 to 10 and 11 to 17.
    for (int i = 0; i < bands; ++i) *r.add_award_list() = i < 3 ? band(i + 1, i + 1, 2) : band(4 + (i - 3) * 7, 10 + (i - 3) * 7, 1);
    for (int i = 0; i < players; ++i) {
        auto* d = r.mutable_rank_list()->add_rank_role_list()->mutable_role_display();
        d->set_role_id(900 + i);
        // The name starts with a colour tag on purpose, to see whether the page would take it as
        // markup.
        d->set_role_name("[ff0000]Lady " + std::to_string(i));
        d->set_face_id(30010 + i);
        d->set_vip_lvl(12);
        // Only the second player is an NPC and only the first has the monthly flag, so one list of
        // two or more covers both sides of each choice.
        d->set_is_npc(i == 1);
        d->set_is_month_active(i == 0 ? 1 : 0);
        // Larger than 32 bits can hold, so a narrowed power would show in the row's text.
        d->set_power(5000000000LL);
    }
    return r;
}

// Checks the page's static choices without building a page.
TEST_F(ShopRankPagesTest, RankTabsFollowTheBands) {
    my::PBYYActiveRank none = ranking(0, 0, 0);
    my::PBYYActiveRank some = ranking(4, 3, 2);
    // The current tab is kept as long as it has bands. Otherwise the fight tab is tried first,
    // then the arena tab, and None is left when neither has any.
    struct Case {
        const my::PBYYActiveRank* fight;
        const my::PBYYActiveRank* arena;
        TabIndex current;
        bool fightShown, arenaShown;
        TabIndex chosen;
    } cases[] = {
        {&some, &some, TabIndex::None, true, true, TabIndex::FightTab},
        {&some, &some, TabIndex::ArenaTab, true, true, TabIndex::ArenaTab},
        {&none, &some, TabIndex::None, false, true, TabIndex::ArenaTab},
        {nullptr, &some, TabIndex::None, false, true, TabIndex::ArenaTab},  // absent counts as no bands
        {&some, &none, TabIndex::ArenaTab, true, false, TabIndex::FightTab},
        {&none, nullptr, TabIndex::None, false, false, TabIndex::None},
    };
    for (const Case& c : cases) {
        const auto got = AwardTemplateRankAvtive::chooseTabs(c.fight, c.arena, c.current);
        EXPECT_EQ(got.fight, c.fightShown);
        EXPECT_EQ(got.arena, c.arenaShown);
        EXPECT_EQ(got.index, c.chosen);
    }
    using Item = features::events::AwardTemplateRankActiveItem;
    EXPECT_EQ(Item::vipSpriteNames(12), (std::vector<std::string>{"txt_vip_label", "txt_vip_1", "txt_vip_2"}));
    EXPECT_EQ(Item::vipSpriteNames(7), (std::vector<std::string>{"txt_vip_label", "txt_vip_7"}));
    EXPECT_EQ(Item::vipSpriteNames(105), (std::vector<std::string>{"txt_vip_label", "txt_vip_0", "txt_vip_5"}));
    // A negative level keeps the label but has no digits, while level 0 below gives no sprites at
    // all.
    EXPECT_EQ(Item::vipSpriteNames(-3), (std::vector<std::string>{"txt_vip_label"}));
    EXPECT_TRUE(Item::vipSpriteNames(0).empty());
    // Band words are ordinals where there is one for the rank, and plain numbers otherwise.
    EXPECT_EQ(AwardTemplateRankAvtive::bandWord(3), "Three");
    EXPECT_EQ(AwardTemplateRankAvtive::bandWord(0), "0") << "a rank without an ordinal word shows its number";
    EXPECT_EQ(AwardTemplateRankAvtive::bandWord(40), "40");
}

// Runs the page from its request through one reply to its rows, clicks and tab switch. The reply
// is lopsided, with bands on the arena only, so that the choice of tab is visible.
TEST_F(ShopRankPagesTest, RankPageFillsRowsAndAnswersClicks) {
    EXPECT_EQ(std::string(AwardTemplateRankAvtive::kPath),
              std::string("panels/award/") +
                  features::activities::AwardConfig::getAwardTemplateName(
                      features::activities::AwardConfig::AwardType::RankActive));
    AwardTemplateRankAvtive* rank = page<AwardTemplateRankAvtive>(AwardTemplateRankAvtive::kPath);
    ASSERT_NE(rank, nullptr);
    // Set before the page gets its data, because the power line shows the local player's own value
    // and not one from the reply.
    app::PlayerData::Instance().power = 4321;
    rank->setData({});
    EXPECT_EQ(sentCount(my::ID_C2S_YY_ACTIVE_RANK_REQ), 1);
    // Until a reply has come there are no bands to show, so the fight tab is hidden.
    EXPECT_FALSE(rank->_tabFight->activeSelf());

    // No power bands, arena bands: only the arena tab, in the fight tab's place, and chosen.
    auto res = std::make_shared<my::PBMsgYYActiveRankRes>();
    *res->mutable_active_rank_power() = ranking(0, 0, -1);
    *res->mutable_active_rank_arean() = ranking(5, 3, -1, 1700000000, 0);
    auto b = core::Bundle::create();
    b->setValue("ActiveRankRes", std::shared_ptr<const my::PBMsgYYActiveRankRes>(res));
    core::MsgManager::Instance().SendMsg(core::MsgID::NEWSERVER_RANK_ACTIVE_ENTER, b);
    EXPECT_EQ(rank->index(), TabIndex::ArenaTab);
    EXPECT_FALSE(rank->_tabFight->activeSelf());
    EXPECT_TRUE(rank->_tabArena->activeSelf());
    // The arena tab moves into the fight tab's position, so hiding the fight tab leaves no gap.
    EXPECT_EQ(rank->_tabArena->transform().localPosition().x, rank->_tabFight->transform().localPosition().x);
    // With bands present, pages are switched by scale: 1 for the chosen one, 0 for the other.
    EXPECT_EQ(rank->_pageArena->transform().localScale().x, 1.f);
    EXPECT_EQ(rank->_pageFight->transform().localScale().x, 0.f);
    EXPECT_EQ(rank->_rankTex->text(), "My arena rank: Not ranked") << "below 1 is unranked on the arena";
    EXPECT_EQ(rank->_zhanliTex->text(), "My power: 4321");
    // The arena ranking was built with an end date of 0; its start date is valid, so one missing
    // date is enough to hide the frame.
    EXPECT_FALSE(rank->_activeTime->transform().parent()->gameObject()->activeSelf()) << "a date of 0 hides the frame";

    // Three top rows, then the band rows.
    const auto& rows = rank->_pageArena->rows();
    // Rows follow the bands, not the players: five bands give five rows although only three
    // players were sent.
    ASSERT_EQ(rows.size(), 5u);
    // The fifth row at -600 means 150 per row on average.
    EXPECT_FLOAT_EQ(rows[4]->transform().localPosition().y, -600);
    // The rows are shown copies of the page's two row templates, which stay hidden.
    for (const auto& row : rows) EXPECT_TRUE(row->activeSelf()) << row->name();
    EXPECT_FALSE(rank->_pageArena->_item->activeSelf());
    EXPECT_FALSE(rank->_pageArena->_itemOther->activeSelf());
    // Top rows and band rows have different components, so a row built from the wrong template
    // would give null here and stop the test at the next assertion.
    auto* player = rows[0]->getComponent<features::events::AwardTemplateRankActiveItem>();
    auto* npc = rows[1]->getComponent<features::events::AwardTemplateRankActiveItem>();
    auto* lower = rows[3]->getComponent<features::events::AwardTemplateRankActiveOtherItem>();
    ASSERT_TRUE(player && npc && lower);
    // The opening bracket is replaced by the similar character U+2045, so the tag is no longer a
    // tag. The literal is split after the escape because the following "ff0000" would otherwise be
    // read as more hex digits.
    EXPECT_EQ(player->playerName->text(), "\xE2\x81\x85" "ff0000]Lady 0") << "a player's name never reads as markup";
    EXPECT_EQ(player->playerName->color(), core::ConstDefine::GetColor(3));
    EXPECT_TRUE(player->yueKaIcon->activeSelf());
    EXPECT_FALSE(npc->yueKaIcon->activeSelf());
    EXPECT_EQ(player->playerPower->text(), "Power 5000000000");
    EXPECT_EQ(player->vipSpr->spriteNames(), (std::vector<std::string>{"txt_vip_label", "txt_vip_1", "txt_vip_2"}));
    EXPECT_EQ(player->_title1->text(), "Rank One");
    // The bands for ranks 1 to 3 were built with two items each.
    EXPECT_EQ(player->items().mItems.size(), 2u);
    // An NPC is named by its card (the team table's leader), never by the role record.
    EXPECT_EQ(npc->playerName->text().find("Lady"), std::string::npos);
    EXPECT_EQ(lower->_title1->text(), "Ranks 4 to 10");

    // The request sent by setData is still queued and would spoil the check that the NPC click
    // sends nothing.
    net::NetManager::Instance().Clear();
    npc->OnClick();  // a toast only
    EXPECT_TRUE(sent().empty());
    player->OnClick();
    EXPECT_EQ(sentCount(1072), 1);

    // The tab already shown changes nothing; the other tab switches the lines.
    rank->setTab(TabIndex::ArenaTab, false);
    // A tab that is already shown is not built again, so the rows are neither doubled nor lost.
    EXPECT_EQ(rank->_pageArena->rows().size(), 5u);
    // setTab can be called for the fight page although its tab is hidden; the lines then switch to
    // the power ranking, whose own rank is also -1.
    rank->setTab(TabIndex::FightTab, false);
    EXPECT_EQ(rank->_rankTex->text(), "My power rank: -1") << "the power ranking is unranked only at 0";
    EXPECT_EQ(rank->_pageFight->transform().localScale().x, 1.f);
}

// Uses a reply in which both rankings are absent, unlike the test above, where the power ranking
// is present but has no bands.
TEST_F(ShopRankPagesTest, RankPageWithoutBandsShowsNothing) {
    engine::LogCapture logs;
    AwardTemplateRankAvtive* rank = page<AwardTemplateRankAvtive>(AwardTemplateRankAvtive::kPath);
    ASSERT_NE(rank, nullptr) << logs.text();
    rank->setData({});
    auto b = core::Bundle::create();
    b->setValue("ActiveRankRes", std::make_shared<const my::PBMsgYYActiveRankRes>());
    core::MsgManager::Instance().SendMsg(core::MsgID::NEWSERVER_RANK_ACTIVE_ENTER, b);
    EXPECT_EQ(rank->index(), TabIndex::None);
    EXPECT_FALSE(rank->_tabFight->activeSelf());
    EXPECT_FALSE(rank->_tabArena->activeSelf());
    // With no tab chosen the page object itself is inactive, not just scaled to 0.
    EXPECT_FALSE(rank->_pageFight->gameObject()->activeSelf());
    // A bundle without the reply is ignored.
    core::MsgManager::Instance().SendMsg(core::MsgID::NEWSERVER_RANK_ACTIVE_ENTER, core::Bundle::create());
    // Only shows that the ignored message does no harm; the index was already None.
    EXPECT_EQ(rank->index(), TabIndex::None);
}

// ---- reached from the award hub ----

class EventPagesHub : public ShopRankPagesTest {
protected:
    // The base constructor has already reset the services and registered the components, so only
    // what the hub needs is added: its own components, the shipped config, a player level and the
    // two open activities.
    EventPagesHub() {
        features::activities::registerAwardHub();
        EXPECT_TRUE(testclient::loadShippedConfig(world, folder));
        auto& protos = config::ProtoManager::Instance();
        protos.setProto(std::make_shared<features::activities::AwardConfig>(), true);
        protos.setProto(std::make_shared<config::ModuleUnlockConfig>(), true);
        app::PlayerData::Instance().level = 100;
        module_core::PBMsgActiveListNotify notify;
        // Both activities must be listed as open for the hub to offer their pages.
        for (int id : {kRankAward, kExchangeAward}) {
            auto* r = notify.add_active_list();
            r->set_active_id(id);
            r->set_open(1);
        }
        features::activities::ActiveData::Instance().RefreshData(notify);
    }
    ~EventPagesHub() override {
        // This destructor runs before the base one, so the folder is removed while the services
        // are still up. A failed removal is ignored.
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }
    // Activity ids as the hub knows them: the same numbers go into the open list, the "AwardId"
    // bundle value and pageObject().
    static constexpr int kRankAward = 76;
    static constexpr int kExchangeAward = 77;
    // Named after the process and the test, so tests run in parallel do not share or delete each
    // other's config.
    std::filesystem::path folder = std::filesystem::temp_directory_path() /
                                   ("vermilion-event-pages-" + std::to_string(::getpid()) + "-" +
                                    ::testing::UnitTest::GetInstance()->current_test_info()->name());
};

TEST_F(EventPagesHub, TheHubOpensBothPagesAndTheyAskTheServer) {
    for (int id : {kRankAward, kExchangeAward}) {
        // Cleared on each pass, so each page's request is counted on its own and must be exactly
        // one.
        net::NetManager::Instance().Clear();
        auto bundle = core::Bundle::create();
        // Tells the hub which activity to open, so the test needs no tap on an icon.
        bundle->setValue("AwardId", id);
        ui::PanelManager::Instance().ShowPopup(features::activities::AwardPopup::kPath, bundle);
        // The hub is looked up anew each time because it may not exist in the first frames, and
        // its page can follow later than the hub itself. Once this assertion holds, the lookups
        // below need no null checks.
        ASSERT_TRUE(testclient::frameUntil(world, [&] {
            engine::GameObject* hubGo = engine::GameObject::find("UIRoot/PopupCanvas/AwardPopup(Clone)");
            auto* hub = hubGo ? hubGo->getComponent<features::activities::AwardPopup>() : nullptr;
            return hub && hub->pageObject(id);
        }));
        auto* hub = engine::GameObject::find("UIRoot/PopupCanvas/AwardPopup(Clone)")
                        ->getComponent<features::activities::AwardPopup>();
        engine::GameObject* pageGo = hub->pageObject(id);
        if (id == kRankAward) {
            EXPECT_NE(pageGo->getComponent<AwardTemplateRankAvtive>(), nullptr);
            EXPECT_EQ(sentCount(my::ID_C2S_YY_ACTIVE_RANK_REQ), 1);
        } else {
            EXPECT_NE(pageGo->getComponent<AwardExchange>(), nullptr);
            EXPECT_EQ(sentCount(msh::ID_C2S_CHANGE_SHOP_GOODS_REQ), 1);
        }
        // Both passes find the hub by the same object path, so the first hub is closed and given
        // ten frames to go away before the next one is opened. Otherwise the search could return
        // the old one.
        ui::PanelManager::Instance().ClosePopup(hub->gameObject(), 0);
        world.runFrames(10, 0.05);
    }
}

}  // namespace

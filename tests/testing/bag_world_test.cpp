// The world's refusals across its feature worlds, and the bag world through a bare client: the
// use, the sale and the purchase of bag places change the account's state and are followed by
// the notices the client reads; whatever is refused leaves the state as it was. The shipped item
// table gives the equipment world's fragment and refining materials the types the bag acts on.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <ostream>
#include <string>

#include "protocol/err_code.pb.h"
#include "protocol/module_battle.pb.h"
#include "protocol/module_core.pb.h"
#include "protocol/module_define.pb.h"
#include "protocol/module_hero.pb.h"
#include "protocol/module_props.pb.h"
#include "protocol/module_shop.pb.h"
#include "testing/server/test_server.h"
#include "testing/server/world/bag_world.h"
#include "testing/server/world/equipment_world.h"
#include "testing/server/world/game_world.h"
#include "testing/server/world/world_client.h"
#include "testing/server/world/world_modules.h"

namespace {

namespace mb = module_battle;
namespace mc = module_core;
namespace mh = module_hero;
namespace mp = module_props;
namespace ms = module_shop;
using testserver::PlayerState;
using testserver::WorldClient;

// Alice (the demo's sample role: 880 gold, 125000 silver, 12 silk threads 40001 at position 1
// and 3 refining ores 40002 at position 2, a bag of 100 places) logged in on a world with the
// campaign, the bag and the shop.
class BagWorldTest : public ::testing::Test {
protected:
    // The modules are installed before the account is added and before any client connects. Login
    // waits for SetUp, because gtest's ASSERT macros return from the function they are in and
    // cannot be used in a constructor.
    BagWorldTest() {
        world = testserver::GameWorld::create(server);
        EXPECT_TRUE(testserver::installWorlds(*world, "campaign,bag,shop").empty());
        world->addAccount(testserver::sampleAccount("alice", "Su Yun", 20001));
    }
    // Waits for the role's base data after the login, so every test starts with that exchange
    // finished and the frames it awaits come from its own requests.
    void SetUp() override {
        client = std::make_unique<WorldClient>(server.port());
        ASSERT_TRUE(client->login("alice"));
        ASSERT_TRUE(client->waitFor(mc::ID_ROLE_BASE_RES));
    }
    // Returns a copy, so a state taken before a request stays as it was for a later comparison. A
    // pointer from alice().itemAt() is good only within the same statement, since the copy dies at
    // its end.
    PlayerState alice() const { return *world->account("alice"); }

    // Waits for a frame and parses it. A missing or unreadable frame marks the test failed but
    // still returns an empty message, since ASSERT cannot be used in a function that returns a
    // value. The caller then goes on with default fields, so further failures may follow from the
    // first.
    template <typename T>
    T await(protocol::MessageId id) {
        auto frame = client->waitFor(id);
        EXPECT_TRUE(frame) << "no frame " << id;
        if (!frame) return T{};
        auto message = frame->as<T>();
        EXPECT_TRUE(message) << "frame " << id << " does not parse";
        return message ? *message : T{};
    }

    // Declared first so that it is destroyed last, after the client and the fixture's hold on the
    // world.
    testserver::TestServer server;
    std::shared_ptr<testserver::GameWorld> world;
    std::unique_ptr<WorldClient> client;
};

// ---- refusals ----

struct RefusalCase {
    // Becomes part of the gtest test name, so it must be unique in the list and made of letters,
    // digits and underscores only.
    std::string name;
    // Runs on the account after the login and before the state is recorded, so its changes do not
    // count as changes made by the request.
    std::function<void(PlayerState&)> setup;
    // May send more than one request, but exactly one of them must be refused.
    std::function<void(WorldClient&)> send;
    // The message id the world must record with the refusal, which for a case with several sends
    // is that of the refused one.
    protocol::MessageId request;
    std::int32_t code;
    bool held = false;  // the world answers slowly while the case runs
};

// gtest finds this by the argument's type when it prints a parameter. Without it a case would be
// shown as the raw bytes of the struct.
void PrintTo(const RefusalCase& c, std::ostream* os) {
    *os << c.name;
}

mh::PBMsgUsePropsReq use(std::int32_t pos, std::int32_t num) {
    mh::PBMsgUsePropsReq r;
    r.set_pack_pos(pos);
    r.set_num(num);
    return r;
}

// Keeps the positions in the order given and does not drop repeats, which the double-sale case and
// the order of the delete notices both rely on. An empty list gives a request with no positions.
mh::PBMsgBulkSellReq sale(std::initializer_list<std::int32_t> positions) {
    mh::PBMsgBulkSellReq r;
    for (std::int32_t pos : positions) r.add_pack_pos(pos);
    return r;
}

ms::PBMsgBuyPackGoodsReq bagPurchase(std::uint32_t packType = module_define::E_PLAYER_PACK) {
    ms::PBMsgBuyPackGoodsReq r;
    r.set_shop_type(packType);
    return r;
}

mb::PBMsgEnterBattle enter(std::int32_t battle) {
    mb::PBMsgEnterBattle r;
    r.set_battle_id(battle);
    return r;
}

ms::PBMsgShopBuyReq shopPurchase(std::int32_t goodsId, std::int32_t num) {
    ms::PBMsgShopBuyReq r;
    r.set_shop_type(ms::SHOP_TYPE_COMMON);
    r.set_goods_id(goodsId);
    r.set_goods_num(num);
    return r;
}

ms::PBMsgShopBuyCardReq draw(ms::eCardShopType type) {
    ms::PBMsgShopBuyCardReq r;
    r.set_card_shop(type);
    return r;
}

// For cases that need no preparation. It is a real callable because the test passes setup on
// unconditionally, and calling an empty std::function throws.
const auto nothing = [](PlayerState&) {};

// Most cases sit just past a limit of the sample account. 49 gold is one short of the first
// purchase price of 50, using 4 from position 2 is one more than the 3 held there, and a bag one
// place below its largest size has no room for a whole purchase. When the sample account or a
// price changes, these numbers must change with it.
std::vector<RefusalCase> refusalCases() {
    return {
        {"NotEnoughGoldForTheBagPlaces",
         [](PlayerState& p) { p.values[mp::NUMERICAL_GOLD] = 49; },
         [](WorldClient& c) { c.send(ms::ID_PACK_GOODS_BUY_REQ, bagPurchase()); },
         ms::ID_PACK_GOODS_BUY_REQ, err_code::ERR_GOLD_NOT_ENOUGH},
        {"TheBagAtItsLargest",
         [](PlayerState& p) { p.bagLimit = testserver::kBagLimitMax - 1; },
         [](WorldClient& c) { c.send(ms::ID_PACK_GOODS_BUY_REQ, bagPurchase()); },
         ms::ID_PACK_GOODS_BUY_REQ, err_code::ERR_PACK_AMOUNT_MAX_LIMIT},
        {"PlacesOfAPackNotSold", nothing,
         [](WorldClient& c) {
             // The same request with another pack type. The account has gold enough and a bag with
             // room, so the type is the only thing left to refuse.
             c.send(ms::ID_PACK_GOODS_BUY_REQ, bagPurchase(module_define::E_HERO_PACK));
         },
         ms::ID_PACK_GOODS_BUY_REQ, err_code::ERR_INVALID_PARAME},
        {"ALockedBattle", nothing,
         [](WorldClient& c) { c.send(mb::ID_C2S_ENTER_BATTLE, enter(10102)); },
         mb::ID_C2S_ENTER_BATTLE, err_code::ERR_BATTLE_IS_NOT_ACTIVE},
        {"AnUnknownBattle", nothing,
         [](WorldClient& c) { c.send(mb::ID_C2S_ENTER_BATTLE, enter(19999)); },
         mb::ID_C2S_ENTER_BATTLE, err_code::ERR_NO_BATTLE},
        {"ASweepIntoAFullBag",
         [](PlayerState& p) {
             // The battle is put among the passed ones and both places of a two-place bag are
             // filled, so the lack of room is what the sweep meets.
             p.passedBattles[10101] = 3;
             p.bagLimit = 2;
             p.bag = {testserver::BagItem{1, mp::DROP_TYPE_PROPS, 40002, 3},
                      testserver::BagItem{2, mp::DROP_TYPE_PROPS, 40003, 1}};
         },
         [](WorldClient& c) {
             mb::PBMsgBattleSDReq sweep;
             sweep.set_battle_id(10101);
             sweep.set_sd_num(2);
             c.send(mb::ID_C2S_BATTLE_SD_REQ, sweep);
         },
         mb::ID_C2S_BATTLE_SD_REQ, err_code::ERR_PACK_AMOUNT_MAX_LIMIT},
        {"ARequestRepeatedWhileTheFirstIsAnswered", nothing,
         [](WorldClient& c) {
             // The world is held while this case runs, so the first request is still unanswered
             // when its twin arrives. The second gets the busy code, and the first is answered
             // after the release.
             c.send(mh::ID_USE_PROPS_REQ, use(1, 2));
             c.send(mh::ID_USE_PROPS_REQ, use(1, 2));
         },
         mh::ID_USE_PROPS_REQ, err_code::ERR_BUSY, true},
        {"AMalformedBody", nothing,
         [](WorldClient& c) { c.sendBody(ms::ID_PACK_GOODS_BUY_REQ, "\xff\xff\xff"); },
         ms::ID_PACK_GOODS_BUY_REQ, err_code::ERR_INVALID_PARAME},
        {"UsingFromAnEmptyPosition", nothing,
         [](WorldClient& c) { c.send(mh::ID_USE_PROPS_REQ, use(7, 1)); },
         mh::ID_USE_PROPS_REQ, err_code::ERR_PACK_PROPS_NOT_IN_PACK},
        {"UsingNone", nothing,
         [](WorldClient& c) { c.send(mh::ID_USE_PROPS_REQ, use(1, 0)); },
         mh::ID_USE_PROPS_REQ, err_code::ERR_INVALID_PARAME},
        {"UsingMoreThanTheGridHolds", nothing,
         [](WorldClient& c) { c.send(mh::ID_USE_PROPS_REQ, use(2, 4)); },
         mh::ID_USE_PROPS_REQ, err_code::ERR_PROPS_NOT_ENOUGH},
        {"AskingAboutAnEmptyPosition", nothing,
         [](WorldClient& c) {
             // The sample bag holds positions 1 and 2 only, so 9 is empty. Asking about a position
             // is refused with the same code as using it.
             mh::PBMsgUsePropsInfoReq info;
             info.set_pack_pos(9);
             c.send(mh::ID_USE_PROPS_INFO_REQ, info);
         },
         mh::ID_USE_PROPS_INFO_REQ, err_code::ERR_PACK_PROPS_NOT_IN_PACK},
        {"SellingAnEmptyPositionAmongHeldOnes", nothing,
         [](WorldClient& c) { c.send(mh::ID_BULK_SELL_REQ, sale({1, 2, 8})); },
         mh::ID_BULK_SELL_REQ, err_code::ERR_PACK_PROPS_NOT_IN_PACK},
        {"SellingAPositionTwice", nothing,
         [](WorldClient& c) { c.send(mh::ID_BULK_SELL_REQ, sale({1, 2, 1})); },
         mh::ID_BULK_SELL_REQ, err_code::ERR_INVALID_PARAME},
        {"SellingNothing", nothing,
         [](WorldClient& c) { c.send(mh::ID_BULK_SELL_REQ, sale({})); },
         mh::ID_BULK_SELL_REQ, err_code::ERR_INVALID_PARAME},
        // The shop world: purchases past their limit or of unknown goods, and draws that cannot
        // be paid or would overfill the hero package.
        {"AShopPurchasePastItsLimit", nothing,
         [](WorldClient& c) { c.send(ms::ID_SHOP_BUY_REQ, shopPurchase(1, 6)); },
         ms::ID_SHOP_BUY_REQ, err_code::ERR_SHOP_BUY_NUM_FULL},
        {"AnUnknownGood", nothing,
         [](WorldClient& c) { c.send(ms::ID_SHOP_BUY_REQ, shopPurchase(999, 1)); },
         ms::ID_SHOP_BUY_REQ, err_code::ERR_SHOP_CANN_FIND_GOODS},
        {"AGoodPaidWithGoldNotHeld",
         [](PlayerState& p) { p.values[mp::NUMERICAL_GOLD] = 10; },
         [](WorldClient& c) { c.send(ms::ID_SHOP_BUY_REQ, shopPurchase(1, 1)); },
         ms::ID_SHOP_BUY_REQ, err_code::ERR_GOLD_NOT_ENOUGH},
        {"ATenDrawWithTooLittleSilver",
         [](PlayerState& p) { p.values[mp::NUMERICAL_SILVER] = 100; },
         [](WorldClient& c) { c.send(ms::ID_CARD_SHOP_BUY_REQ, draw(ms::SHOP_CARD_SILVER_TEN)); },
         ms::ID_CARD_SHOP_BUY_REQ, err_code::ERR_SILVER_NOT_ENOUGH},
        {"ATenDrawIntoAFullHeroPackage",
         [](PlayerState& p) {
             // Fills the package up to 92 heroes, so that ten more would make 102. An account that
             // already has 92 or more is left alone.
             while (p.heroes.size() < 92) {
                 testserver::OwnedHero hero;
                 // The size is read before the push, so each added hero gets a position one higher
                 // than the last and no two of them share one.
                 hero.packPos = static_cast<std::int32_t>(p.heroes.size()) + 10;
                 hero.heroId = 1001;
                 p.heroes.push_back(hero);
             }
         },
         [](WorldClient& c) { c.send(ms::ID_CARD_SHOP_BUY_REQ, draw(ms::SHOP_CARD_GOLD_TEN)); },
         ms::ID_CARD_SHOP_BUY_REQ, err_code::ERR_HERO_PACK_BEYOND_LIMIT},
        {"ADrawOfNoKind", nothing,
         [](WorldClient& c) { c.send(ms::ID_CARD_SHOP_BUY_REQ, draw(ms::SHOP_CARD_NONE)); },
         ms::ID_CARD_SHOP_BUY_REQ, err_code::ERR_INVALID_PARAME},
    };
}

// Adds the case parameter to the bag fixture, so each case runs on its own server and world with
// alice already logged in.
class WorldRefusalTest : public BagWorldTest,
                         public ::testing::WithParamInterface<RefusalCase> {};

// Runs one case in fixed steps: prepare the account, record its state, send, then check the code
// at the client, the entry in the world's refusal log and the unchanged state.
TEST_P(WorldRefusalTest, IsAnsweredWithItsCodeRecordedAndChangesNothing) {
    const RefusalCase& c = GetParam();
    ASSERT_TRUE(world->editAccount("alice", c.setup));
    // Recorded after setup as JSON, so one comparison covers every field the state file keeps and
    // a failure prints both sides.
    const nlohmann::json before = testserver::toJson(alice());
    const std::size_t refusedBefore = world->refusals().size();
    // Must come before the send, or the first request could be answered before the second arrives
    // and neither would be refused.
    if (c.held) world->hold();

    c.send(*client);
    ASSERT_TRUE(client->waitFor(mc::ID_ERR_CODE_NOTICE));
    // Compares the whole list, so a second error code received by now fails the case just as a
    // wrong one does.
    EXPECT_EQ(client->errorCodes(), std::vector<std::int32_t>{c.code});
    const auto refusals = world->refusals();
    ASSERT_EQ(refusals.size(), refusedBefore + 1);
    EXPECT_EQ(refusals.back().account, "alice");
    EXPECT_EQ(refusals.back().request, c.request);
    EXPECT_EQ(refusals.back().code, c.code);
    EXPECT_FALSE(refusals.back().why.empty());
    // Holds for the busy case too: the first request is still waiting in the held world and has
    // not touched the bag yet.
    EXPECT_EQ(testserver::toJson(alice()), before);

    if (c.held) {
        // The first of the two is answered once the world is released; only it changes the bag.
        world->release();
        ASSERT_TRUE(client->waitFor(mh::ID_USE_PROPS_RES));
        // 12 threads less the 2 of the one request that went through. Had both been applied, 8
        // would be left.
        EXPECT_EQ(alice().itemAt(1)->count, 10);
        client->drain();
        // Counted again after the drain, so an error notice that came along with the late answer
        // would show up here.
        EXPECT_EQ(client->errorCodes().size(), 1u);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, WorldRefusalTest, ::testing::ValuesIn(refusalCases()),
                         [](const ::testing::TestParamInfo<RefusalCase>& info) {
                             // Names each test after its case. By default gtest would number them,
                             // and a failure would have to be looked up by its place in the list.
                             return info.param.name;
                         });

// ---- the bag ----

TEST_F(BagWorldTest, UsingPiecesGivesSilverAndAnEmptiedGridIsRemoved) {
    // Asking is a query only: the use of 5 further down still finds all 12 pieces.
    mh::PBMsgUsePropsInfoReq ask;
    ask.set_pack_pos(1);
    client->send(mh::ID_USE_PROPS_INFO_REQ, ask);
    auto info = await<mh::PBMsgUsePropsInfoRes>(mh::ID_USE_PROPS_INFO_RES);
    EXPECT_EQ(info.pack_pos(), 1);
    EXPECT_EQ(info.real_use_num(), testserver::kBagUseCap) << "twelve held, ten at a time";
    EXPECT_EQ(info.max_use_num(), 12);

    // Each piece gives 100 silver, so 5 pieces give 500 and the silver goes from 125000 to 125500.
    client->send(mh::ID_USE_PROPS_REQ, use(1, 5));
    auto used = await<mh::PBMsgUsePropsRes>(mh::ID_USE_PROPS_RES);
    EXPECT_EQ(used.pack_pos(), 1);
    ASSERT_EQ(used.real_props_list().props_list_size(), 1);
    EXPECT_EQ(used.real_props_list().props_list(0).props_type(), mp::DROP_TYPE_NUMERICAL);
    EXPECT_EQ(used.real_props_list().props_list(0).props_id(), mp::NUMERICAL_SILVER);
    // The gain popup names a numerical by its info id, as every other world fills it.
    EXPECT_EQ(used.real_props_list().props_list(0).props_info_id(), mp::NUMERICAL_SILVER);
    EXPECT_EQ(used.real_props_list().props_list(0).props_num(), 500);
    auto silver = await<mc::PBMsgRoleNumericalValueNotify>(mc::ID_PLAYER_NUMERICAL_NOTIFY);
    EXPECT_EQ(silver.numerical().silver(), 125500);
    auto bag = await<mp::PBMsgPropsNotify>(mp::ID_PROPS_NOTIFY);
    // The notice carries only the changed grid, not the whole bag, with the count that is left: 12
    // - 5 = 7.
    ASSERT_EQ(bag.props_list_size(), 1);
    EXPECT_EQ(bag.props_list(0).type(), module_define::E_NOTIFY_MODIFY);
    EXPECT_EQ(bag.props_list(0).props().pos(), 1);
    EXPECT_EQ(bag.props_list(0).props().props().props_info().props_num(), 7);
    EXPECT_EQ(alice().itemAt(1)->count, 7);

    // Uses up the rest: 7 pieces give 700 silver, which takes 125500 to 126200.
    client->send(mh::ID_USE_PROPS_REQ, use(1, 7));
    ASSERT_TRUE(client->waitFor(mh::ID_USE_PROPS_RES));
    EXPECT_EQ(await<mc::PBMsgRoleNumericalValueNotify>(mc::ID_PLAYER_NUMERICAL_NOTIFY)
                  .numerical()
                  .silver(),
              126200);
    bag = await<mp::PBMsgPropsNotify>(mp::ID_PROPS_NOTIFY);
    ASSERT_EQ(bag.props_list_size(), 1);
    // A grid that reaches zero is announced as deleted, not as modified with a count of 0, and the
    // state holds no empty entry for it either.
    EXPECT_EQ(bag.props_list(0).type(), module_define::E_NOTIFY_DELETE);
    EXPECT_EQ(bag.props_list(0).props().pos(), 1);
    EXPECT_EQ(alice().itemAt(1), nullptr);
    EXPECT_EQ(alice().value(mp::NUMERICAL_SILVER), 126200);
    EXPECT_TRUE(client->errorCodes().empty());
}

TEST_F(BagWorldTest, SellingGridsGivesTheirSilverAndEmptiesThem) {
    // The positions are given out of order on purpose of the check below, which expects the delete
    // notices in the order of the request and not of the bag.
    client->send(mh::ID_BULK_SELL_REQ, sale({2, 1}));
    auto sold = await<mh::PBMsgBulkSellRes>(mh::ID_BULK_SELL_RES);
    // 15 pieces at 10 silver each make 150, which takes the account from 125000 to 125150.
    EXPECT_EQ(sold.get_silver(), (12 + 3) * testserver::kBagSellSilver);
    EXPECT_EQ(await<mc::PBMsgRoleNumericalValueNotify>(mc::ID_PLAYER_NUMERICAL_NOTIFY)
                  .numerical()
                  .silver(),
              125150);
    auto bag = await<mp::PBMsgPropsNotify>(mp::ID_PROPS_NOTIFY);
    ASSERT_EQ(bag.props_list_size(), 2);
    for (const auto& entry : bag.props_list()) {
        EXPECT_EQ(entry.type(), module_define::E_NOTIFY_DELETE);
        EXPECT_EQ(entry.pack_type(), module_define::E_PLAYER_PACK);
    }
    EXPECT_EQ(bag.props_list(0).props().pos(), 2);
    EXPECT_EQ(bag.props_list(1).props().pos(), 1);
    // The two sold grids were all the sample bag held, so nothing may remain, not even a grid with
    // a count of 0.
    EXPECT_TRUE(alice().bag.empty());
    EXPECT_EQ(alice().value(mp::NUMERICAL_SILVER), 125150);
}

// An equipment grid carries its sale price from the login on, and a sale pays that price (a
// level-9 piece 900, a level-1 piece 100) beside the silver of the plain grids.
TEST_F(BagWorldTest, EquipmentCarriesItsSalePriceAndASalePaysIt) {
    PlayerState eve = testserver::sampleAccount("eve", "Eve", 20002);
    testserver::addEquipmentSample(eve);  // level 9 at 40 to 43, level 1 at 44
    // Added while the server is already running and alice is connected. Eve uses a client of her
    // own, so the frames of the two accounts do not mix.
    world->addAccount(eve);
    WorldClient c{server.port()};
    ASSERT_TRUE(c.login("eve"));
    auto base = c.waitFor(mc::ID_ROLE_BASE_RES);
    ASSERT_TRUE(base);
    const mc::PBMsgRoleBaseInfoRes role = *base->as<mc::PBMsgRoleBaseInfoRes>();
    // Gathers the price of every equipment grid by position. Comparing the whole map also catches
    // a missing piece or one too many, which separate lookups would not.
    std::map<std::int32_t, std::int32_t> prices;
    for (const auto& grid : role.props_pack().player_pack_().grid_list())
        if (grid.props().props_info().props_type() == mp::DROP_TYPE_EQUIP)
            prices[grid.pos()] = grid.props().props_extend().equip().melt_info().sell_get_silver();
    EXPECT_EQ(prices, (std::map<std::int32_t, std::int32_t>{{40, 900}, {41, 900}, {42, 900}, {43, 900}, {44, 100}}));

    // Read from the state and not written as a number, so the check holds whatever silver the
    // equipment sample leaves her with.
    const std::int64_t silver = world->account("eve")->value(mp::NUMERICAL_SILVER);
    c.send(mh::ID_BULK_SELL_REQ, sale({40, 44, 1}));
    auto sold = c.waitFor(mh::ID_BULK_SELL_RES);
    ASSERT_TRUE(sold);
    // 900 for position 40, 100 for position 44 and 120 for the 12 threads at position 1, so 1120
    // in all.
    const std::int64_t paid = 900 + 100 + 12 * testserver::kBagSellSilver;
    EXPECT_EQ(sold->as<mh::PBMsgBulkSellRes>()->get_silver(), paid);
    EXPECT_EQ(world->account("eve")->value(mp::NUMERICAL_SILVER), silver + paid);
    EXPECT_EQ(world->account("eve")->itemAt(40), nullptr);
    // An unsold piece with the same level and price as the sold one must stay, so the sale goes by
    // position.
    EXPECT_NE(world->account("eve")->itemAt(41), nullptr);
}

TEST_F(BagWorldTest, BuyingPlacesCostsTheQuotedGoldAndEachPurchaseCostsMore) {
    ms::PBMsgBuyPackGoodsConsumeGetReq ask;
    ask.set_shop_type(module_define::E_PLAYER_PACK);
    // Kept by the test itself and lowered by each price, so a wrong charge shows against an
    // independent figure: 880, then 830, then 730.
    std::int64_t gold = 880;
    for (std::int32_t price : {50, 100}) {
        SCOPED_TRACE("price " + std::to_string(price));
        // The quote is asked anew in each round because the price depends on the purchases already
        // made. It must name the same price that the purchase then takes.
        client->send(ms::ID_GET_PACK_GOODS_CONSUME_REQ, ask);
        auto quote = await<ms::PBMsgBuyPackGoodsConsumeGetRes>(ms::ID_GET_PACK_GOODS_CONSUME_RES);
        ASSERT_EQ(quote.consume().props_list_size(), 1);
        EXPECT_EQ(quote.consume().props_list(0).props_type(), mp::DROP_TYPE_NUMERICAL);
        EXPECT_EQ(quote.consume().props_list(0).props_id(), mp::NUMERICAL_GOLD);
        EXPECT_EQ(quote.consume().props_list(0).props_num(), price);
        ASSERT_EQ(quote.drop_list().props_list_size(), 1);
        // The client tells the item bag from the hero bag by this id.
        EXPECT_EQ(quote.drop_list().props_list(0).props_id(), module_define::E_PLAYER_PACK);
        EXPECT_EQ(quote.drop_list().props_list(0).props_num(), testserver::kBagPlacesPerPurchase);

        // Read before the purchase, so the notice and the state are both compared with the size
        // the bag had then.
        const std::int32_t limit = alice().bagLimit;
        client->send(ms::ID_PACK_GOODS_BUY_REQ, bagPurchase());
        auto bought = await<ms::PBMsgBuyPackGoodsRes>(ms::ID_PACK_GOODS_BUY_RES);
        EXPECT_EQ(bought.props_info().props_num(), testserver::kBagPlacesPerPurchase);
        auto size = await<mh::PBMsgPackSizeNotify>(mh::ID_PACK_SIZE_NOTIFY);
        EXPECT_EQ(size.pack_size(), limit + testserver::kBagPlacesPerPurchase);
        gold -= price;
        EXPECT_EQ(await<mc::PBMsgRoleNumericalValueNotify>(mc::ID_PLAYER_NUMERICAL_NOTIFY)
                      .numerical()
                      .gold(),
                  gold);
        EXPECT_EQ(alice().value(mp::NUMERICAL_GOLD), gold);
        EXPECT_EQ(alice().bagLimit, limit + testserver::kBagPlacesPerPurchase);
    }
    // Two purchases of 5 places on top of the sample's 100. The purchase count below is what
    // raises the next price.
    EXPECT_EQ(alice().bagLimit, 110);
    EXPECT_EQ(alice().bagPurchases, 2);
    EXPECT_TRUE(client->errorCodes().empty());
}

// Works on the state functions alone, with no server or client. A state written to JSON and read
// back must keep the purchase count, since the next price follows from it.
TEST(BagState, TheStateFileKeepsThePurchasesAndOlderFilesHaveNone) {
    PlayerState state = testserver::sampleAccount("alice", "Su Yun", 20001);
    state.bagPurchases = 3;
    nlohmann::json json = testserver::toJson(state);
    EXPECT_EQ(testserver::playerFromJson(json).bagPurchases, 3);
    // The price grows by 50 with each purchase made: 50 after none, 100 after one and 200 after
    // three.
    EXPECT_EQ(testserver::bagPurchasePrice(testserver::playerFromJson(json)), 200);

    // Removing the key gives the shape of a file without the count. Reading it must not fail but
    // fall back to 0, so the price starts again at 50.
    json.erase("bag_purchases");
    const PlayerState older = testserver::playerFromJson(json);
    EXPECT_EQ(older.bagPurchases, 0);
    EXPECT_EQ(testserver::bagPurchasePrice(older), 50);
}

// The bag acts on an item by its type in the shipped item table: the equipment world's fragment
// must be the fragment type (its detail is the compose), its refining materials the materials'
// type (not the equipment's, whose detail offers to wear them).
TEST(ShippedItemTypes, TheFragmentAndTheRefiningMaterialsCarryTheTypesTheBagActsOn) {
    // The ItemType numbers as they stand in the table. They are repeated here, so a renumbering
    // there has to be followed here.
    constexpr int kEquip = 3, kStuff = 102, kEquipFragment = 103;
    std::ifstream file(std::filesystem::path(VERMILION_CONTENT_DIR) / "tables/item_config.json");
    // Fatal, since parsing a file that did not open would throw and hide the real reason, a wrong
    // content path.
    ASSERT_TRUE(file);
    std::map<std::int32_t, int> types;
    // at() throws on a row without either key, so a malformed table fails the test instead of
    // giving a type of 0. If an id came twice, the later row would win.
    for (const auto& row : nlohmann::json::parse(file)) types[row.at("ItemId").get<std::int32_t>()] = row.at("ItemType").get<int>();
    for (const testserver::EquipComposeRule& rule : testserver::equipComposeRules()) {
        // Checked before the lookup because operator[] would insert a missing id with type 0, and
        // the loop over the table below would then see an item that is not in it.
        ASSERT_EQ(types.count(rule.fragmentId), 1u) << rule.fragmentId;
        EXPECT_EQ(types[rule.fragmentId], kEquipFragment) << rule.fragmentId;
        // The composed item is only required to exist in the table. Its type is not checked.
        EXPECT_EQ(types.count(rule.equipId), 1u) << rule.equipId;
    }
    int materials = 0;
    for (const auto& [id, type] : types) {
        // The materials are found by asking the refining rule about every id in the table, so a
        // newly added one is covered without changing this test.
        if (testserver::refineExpOf(id) <= 0) continue;
        ++materials;
        EXPECT_NE(type, kEquip) << id;
        EXPECT_EQ(type, kStuff) << id;
    }
    // Without this the loop would pass with nothing checked if no id in the table gave any
    // refining experience.
    EXPECT_GT(materials, 0);
}

}  // namespace

// The event exchange shop's exchange through a bare client: it takes the goods' price from the
// bag and puts the goods' item there with the bag notice; too little of the price, a used-up
// limit or an unknown goods is refused with the schema's code, the bag and the count unchanged.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <optional>
#include <vector>

#include <nlohmann/json.hpp>

#include "protocol/err_code.pb.h"
#include "protocol/module_active_yy.pb.h"
#include "protocol/module_define.pb.h"
#include "protocol/module_props.pb.h"
#include "protocol/module_shop.pb.h"
#include "testing/server/test_server.h"
#include "testing/server/world/event_shop_world.h"
#include "testing/server/world/game_world.h"
#include "testing/server/world/world_client.h"
#include "testing/server/world/world_modules.h"
#include "world_test_kit.h"

namespace {

namespace mp = module_props;
namespace msh = module_shop;
using testserver::EventShopWorld;

constexpr std::int32_t kPrice = EventShopWorld::kPriceItem;

struct ExchangeCase {
    const char* what;
    std::int32_t goods;
    std::int32_t num;
    std::int32_t held;   // price items in the bag before the exchange
    std::int32_t code;   // 0: exchanged
    std::int32_t left;   // price items in the bag after it
    std::int32_t item;   // the goods' item
    std::int32_t gained; // of that item
};

const ExchangeCase kCases[] = {
    {"one exchange pays the goods' id in price items", 5, 1, 12, 0, 7, 20002, 1},
    {"the whole price held is paid, its grid emptied", 5, 2, 10, 0, 0, 20002, 2},
    {"a goods without a limit", 7, 3, 30, 0, 9, 21401, 3},
    {"one price item short", 7, 1, 6, err_code::ERR_PROPS_NOT_ENOUGH, 6, 21401, 0},
    {"short for the second of two", 5, 2, 9, err_code::ERR_PROPS_NOT_ENOUGH, 9, 20002, 0},
    {"no price item at all", 9, 1, 0, err_code::ERR_PROPS_NOT_ENOUGH, 0, 20802, 0},
    {"beyond the limit, the price held", 9, 2, 50, err_code::ERR_SHOP_BUY_NUM_FULL, 50, 20802, 0},
    {"an unknown goods", 99, 1, 50, err_code::ERR_SHOP_CANN_FIND_GOODS, 50, 20802, 0},
};

TEST(EventShopWorldTest, AnExchangePaysItsPriceFromTheBagOrIsRefusedChangingNothing) {
    for (const ExchangeCase& c : kCases) {
        SCOPED_TRACE(c.what);
        testserver::TestServer server;
        auto world = testserver::GameWorld::create(server);
        ASSERT_EQ(testserver::installWorlds(*world, "eventshop"), "");
        testserver::PlayerState me = testserver::sampleAccount("me", "Lan Xi", 7001);
        std::vector<testserver::BagItem> changed;
        std::vector<std::int32_t> removed;
        me.takeItems(kPrice, me.itemCount(kPrice), changed, removed);
        if (c.held > 0) {
            ASSERT_TRUE(me.addItem(kPrice, c.held));
        }
        const std::int32_t itemBefore = me.itemCount(c.item);
        world->addAccount(me);
        auto client = worldtest::loggedIn(server.port(), "me");
        auto* shop = dynamic_cast<EventShopWorld*>(world->module("eventshop"));
        ASSERT_NE(shop, nullptr);

        msh::PBMsgChangeShopBuyReq req;
        req.set_goods_id(c.goods);
        req.set_buy_num(c.num);
        if (c.code != 0) {
            EXPECT_EQ(worldtest::refusedCode(*world, *client,
                                             [&] { client->send(msh::ID_C2S_CHANGE_SHOP_GOODS_BUY_REQ, req); }),
                      c.code);
        } else {
            client->send(msh::ID_C2S_CHANGE_SHOP_GOODS_BUY_REQ, req);
            auto bag = worldtest::await<mp::PBMsgPropsNotify>(*client, mp::ID_PROPS_NOTIFY);
            auto res = worldtest::await<msh::PBMsgChangeShopBuyRes>(*client, msh::ID_S2C_CHANGE_SHOP_GOODS_BUY_RES);
            ASSERT_TRUE(bag && res);
            ASSERT_EQ(res->drop_list().props_list_size(), 1);
            EXPECT_EQ(res->drop_list().props_list(0).props_info_id(), c.item);
            EXPECT_EQ(res->drop_list().props_list(0).props_num(), c.num);
            // The notice carries the grids as they now stand: the goods' item and the price's.
            std::map<std::int32_t, std::int32_t> modified;
            int deleted = 0;
            for (const auto& e : bag->props_list()) {
                const auto& info = e.props().props().props_info();
                if (e.type() == module_define::E_NOTIFY_MODIFY) modified[info.props_info_id()] = info.props_num();
                if (e.type() == module_define::E_NOTIFY_DELETE) ++deleted;
            }
            EXPECT_EQ(modified[c.item], itemBefore + c.gained);
            // An emptied price grid is removed, or given to the goods' item when that takes the
            // lowest free place.
            ASSERT_EQ(modified.count(kPrice), c.left > 0 ? 1u : 0u);
            if (c.left > 0) {
                EXPECT_EQ(modified[kPrice], c.left);
                EXPECT_EQ(deleted, 0);
            }
        }
        const std::optional<testserver::PlayerState> after = world->account("me");
        ASSERT_TRUE(after);
        EXPECT_EQ(after->itemCount(kPrice), c.left);
        EXPECT_EQ(after->itemCount(c.item), itemBefore + c.gained);
        EXPECT_EQ(shop->bought("me", c.goods), c.code == 0 ? c.num : 0);
    }
}

// The ranking's rows name faces the client's tables hold: a player's a heroine of the hero
// table, a non-player's a team of the npc table.
TEST(EventShopWorldTest, TheRankingsFacesAreInTheClientsTables) {
    auto ids = [](const char* table, const char* key) {
        std::ifstream file(std::filesystem::path(VERMILION_CONTENT_DIR) / "tables" / table);
        std::set<std::int32_t> out;
        for (const auto& row : nlohmann::json::parse(file)) out.insert(row.at(key).get<std::int32_t>());
        return out;
    };
    const std::set<std::int32_t> heroes = ids("hero_config.json", "HeroId");
    const std::set<std::int32_t> teams = ids("npc_config.json", "NPCId");
    testserver::TestServer server;
    auto world = testserver::GameWorld::create(server);
    ASSERT_EQ(testserver::installWorlds(*world, "eventshop"), "");
    world->addAccount(testserver::sampleAccount("me", "Lan Xi", 7001));
    auto client = worldtest::loggedIn(server.port(), "me");
    client->send(module_active_yy::ID_C2S_YY_ACTIVE_RANK_REQ, module_active_yy::PBMsgYYActiveRankReq());
    auto res = worldtest::await<module_active_yy::PBMsgYYActiveRankRes>(*client, module_active_yy::ID_S2C_YY_ACTIVE_RANK_RES);
    ASSERT_TRUE(res);
    int npcs = 0;
    for (const auto& row : res->active_rank_arean().rank_list().rank_role_list()) {
        const module_define::PBRoleDisplay& d = row.role_display();
        SCOPED_TRACE(d.role_name());
        npcs += d.is_npc();
        EXPECT_EQ((d.is_npc() ? teams : heroes).count(d.face_id()), 1u) << d.face_id();
    }
    EXPECT_EQ(npcs, 1);
}

}  // namespace

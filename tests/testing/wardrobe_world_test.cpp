// The wardrobe world through a bare client: an evolution's spent souls leave the soul package
// (the package the client counts them in), never the bag, and the renewal offers name the
// currency of their price.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "protocol/module_core.pb.h"
#include "protocol/module_define.pb.h"
#include "protocol/module_fashion.pb.h"
#include "protocol/module_pet.pb.h"
#include "protocol/module_props.pb.h"
#include "testing/server/test_server.h"
#include "testing/server/world/game_world.h"
#include "testing/server/world/wardrobe_world.h"
#include "testing/server/world/world_client.h"
#include "testing/server/world/world_modules.h"
#include "world_test_kit.h"

namespace {

namespace wpet = module_pet;
namespace wfashion = module_fashion;
namespace wprops = module_props;
namespace wdefine = module_define;
using worldtest::await;

constexpr std::int64_t kWardrobeNow = 1'700'000'000;  // the world's default server time, in seconds

class WardrobeWorldFrames : public ::testing::Test {
protected:
    WardrobeWorldFrames() {
        world = testserver::GameWorld::create(server);
        EXPECT_EQ(testserver::installWorlds(*world, "wardrobe"), "");
    }
    // An account whose first pet may evolve, holding `souls` of its souls.
    void addAccount(const std::string& name, std::int32_t roleId, std::int32_t souls) {
        testserver::PlayerState state = testserver::sampleAccount(name, name, roleId);
        testserver::addWardrobeSample(state, kWardrobeNow);
        for (wpet::PBPet& pet : state.pets)
            pet.mutable_hero()->mutable_base_info()->set_hero_level(testserver::kPetEvoLevel);
        state.values[wprops::NUMERICAL_SILVER] = testserver::kPetEvoSilver;
        const std::int32_t held = state.itemCount(testserver::kPetEvoItem);
        if (souls > held) state.addItem(testserver::kPetEvoItem, souls - held, wprops::DROP_TYPE_HERO_SOUL);
        world->addAccount(state);
    }
    static std::int32_t soulGridOf(const testserver::PlayerState& state) {
        for (const testserver::BagItem& item : state.bag)
            if (item.itemId == testserver::kPetEvoItem) return item.pos;
        return -1;
    }

    testserver::TestServer server;
    std::shared_ptr<testserver::GameWorld> world;
};

// The souls an evolution spends are taken from the soul package: an emptied grid is deleted
// there and a grid with souls left is changed there; the bag's notice entries name no bag grid.
TEST_F(WardrobeWorldFrames, AnEvolutionsSpentSoulsLeaveTheSoulPackage) {
    const struct {
        const char* account;
        std::int32_t souls;
        int type;          // the notice entry of the soul grid
        std::int32_t left;  // souls in the grid after the evolution
    } cases[] = {
        {"exact", testserver::kPetEvoItemCount, wdefine::E_NOTIFY_DELETE, 0},
        {"more", testserver::kPetEvoItemCount + 3, wdefine::E_NOTIFY_MODIFY, 3},
    };
    std::int32_t roleId = 8100;
    for (const auto& c : cases) addAccount(c.account, ++roleId, c.souls);
    for (const auto& c : cases) {
        const std::int32_t grid = soulGridOf(*world->account(c.account));
        ASSERT_GE(grid, 0) << c.account;
        auto client = worldtest::loggedIn(server.port(), c.account);
        wpet::PBMsgPetEvoReq evolve;
        evolve.set_pet_pos(101);
        client->send(wpet::ID_C2S_PET_EVO_REQ, evolve);
        auto notice = await<wprops::PBMsgPropsNotify>(*client, wprops::ID_PROPS_NOTIFY);
        ASSERT_TRUE(notice) << c.account;
        ASSERT_TRUE(client->waitFor(wpet::ID_S2C_PET_EVO_RES)) << c.account;
        ASSERT_EQ(notice->props_list_size(), 1) << c.account;
        const wprops::PBMsgPropsNotifyInfo& entry = notice->props_list(0);
        EXPECT_EQ(entry.pack_type(), wdefine::E_HERO_SOUL_PACK) << c.account;
        EXPECT_EQ(entry.type(), c.type) << c.account;
        EXPECT_EQ(entry.props().pos(), grid) << c.account;
        EXPECT_EQ(world->account(c.account)->itemCount(testserver::kPetEvoItem), c.left) << c.account;
    }
}

// Every renewal offer prices itself in gold and says so by the item id the price shows.
TEST_F(WardrobeWorldFrames, RenewalOffersNameTheCurrencyOfTheirPrice) {
    addAccount("ann", 8201, 0);
    auto client = worldtest::loggedIn(server.port(), "ann");
    wfashion::PBMsgRenewFashionInfoReq ask;
    ask.set_fashion_id(testserver::kSampleSpringGown);
    client->send(wfashion::ID_C2S_RENEW_FASHION_INFO_REQ, ask);
    auto offers = await<wfashion::PBMsgRenewFashionInfoRes>(*client, wfashion::ID_S2C_RENEW_FASHION_INFO_RES);
    ASSERT_TRUE(offers);
    ASSERT_GT(offers->renew_info_size(), 0);
    for (const wfashion::PBFashionRenewInfo& offer : offers->renew_info()) {
        ASSERT_EQ(offer.consume().props_list_size(), 1) << offer.index();
        const wprops::PBPropsInfo& price = offer.consume().props_list(0);
        EXPECT_EQ(price.props_type(), wprops::DROP_TYPE_NUMERICAL) << offer.index();
        EXPECT_EQ(price.props_info_id(), wprops::NUMERICAL_GOLD) << offer.index();
        EXPECT_GT(price.props_num(), 0) << offer.index();
    }
}

}  // namespace

// The item screens' ways into the campaign against the test server: the where-to-get guide of
// an item dropped by campaign battles asks which battles are open (request 5151), unlocks the
// battles the cache or the answer opens, and a battle source leads to that battle's information
// popup (request 5135 asked as a popup).
#include <gtest/gtest.h>

#include "assets/atlas/icon_atlas.h"
#include "assets/textures/texture_loader.h"
#include "campaign_fixture.h"
#include "config/drop_info_config.h"
#include "config/npc_hero_config.h"
#include "engine/services.h"
#include "features/campaign/campaign_item_entries.h"
#include "features/campaign/campaign_net.h"
#include "features/challenges/where_go_handlers.h"
#include "features/items/item_card_maker.h"
#include "features/items/item_collect_popup.h"
#include "features/items/item_config.h"
#include "features/items/item_drop_config.h"
#include "features/items/item_navigation.h"
#include "features/items/items_services.h"
#include "features/items/pack_data.h"
#include "features/items/register_items.h"
#include "net/net_game_receive.h"
#include "net/wire_frame.h"
#include "protocol/module_battle.pb.h"
#include "testing/server/test_server.h"
#include "ui/widgets/card_creater.h"

namespace campaigntest {
namespace {

namespace mb = module_battle;

class CampaignItemEntriesTest : public CampaignTest {
protected:
    CampaignItemEntriesTest() {
        config::ProtoManager& registry = config::ProtoManager::Instance();
        registry.setProto(std::make_shared<features::items::ItemConfig>(), true);
        registry.setProto(std::make_shared<features::items::ItemDropConfig>(), true);
        registry.setProto(std::make_shared<config::DropInfoConfig>(), true);
        registry.setProto(std::make_shared<config::NPCHeroConfig>(), true);
    }
    ~CampaignItemEntriesTest() override {
        engine::resetAllServices();
    }

    // The server answers the status question with `open` and the battle information request
    // with the asked battles, echoing the popup flag.
    void start(std::vector<int32_t> open) {
        buildUi();
        features::items::registerItemsComponents();
        ui::CardCreater::install(std::make_shared<features::items::ItemCardMaker>());
        server.answer(mb::ID_C2S_BATTLE_STATUS_REQ, [open](const testserver::ClientFrame&) {
            mb::PBMsgBattleStatusRes res;
            for (int32_t id : open) res.add_battle_id(id);
            return std::vector<std::string>{
                testserver::TestServer::frame(mb::ID_S2C_BATTLE_STATUS_RES, res)};
        });
        server.answer(mb::ID_C2S_BATTLE_INFO_REQ, [](const testserver::ClientFrame& frame) {
            auto request = frame.as<mb::PBMsgBattleInfoReq>();
            mb::PBMsgBattleInfoRes res;
            res.set_client_param(request ? request->client_param() : 0);
            for (int32_t id : request ? request->battle_id() : decltype(request->battle_id()){}) {
                mb::PBBattleInfo* info = res.add_battle_list();
                info->set_id(id);
                info->set_status(1);
            }
            return std::vector<std::string>{
                testserver::TestServer::frame(mb::ID_S2C_BATTLE_INFO_RES, res)};
        });
        features::campaign::installCampaignHandlers();
        features::campaign::installCampaignItemEntries();
        // The status answer's handler is the challenge modes'.
        net::NetGameReceive::installHandlers(net::ReplyOwner::Challenges,
                                             &features::challenges::registerWhereGoHandlers);
        server.awaitConnection();
        connect(server.port());
    }

    features::items::ItemCollectPopup* openGuide(int itemId) {
        core::BundlePtr bundle = core::Bundle::create();
        bundle->setValue("item_id", itemId);
        bundle->setValue("max", 5);
        engine::GameObject* go = ui::PanelManager::Instance().ShowPopup(
            features::items::ItemCollectPopup::kPath, bundle);
        EXPECT_NE(go, nullptr) << log.text();
        frames(3);
        return go ? go->getComponent<features::items::ItemCollectPopup>() : nullptr;
    }
    static features::items::ItemCollectItem* battleEntry(features::items::ItemCollectPopup& popup,
                                                         int id) {
        for (const auto& entry : popup.entries())
            if (entry && entry->DropType() == features::items::DropItemType::CommonFB &&
                entry->battleId() == id)
                return entry.get();
        return nullptr;
    }
    std::vector<testserver::ClientFrame> framesOf(protocol::MessageId id) const {
        std::vector<testserver::ClientFrame> found;
        for (const auto& f : server.frames())
            if (f.id == id) found.push_back(f);
        return found;
    }

    testserver::TestServer server;
};

// Silk thread drops in battles 10101 and 10102. The cache knows 10102 as open; the server
// answers 10101 open: both unlock, and a battle the server leaves out would stay locked.
TEST_F(CampaignItemEntriesTest, TheGuideAsksWhichBattlesAreOpenAndLeadsToTheBattleInformation) {
    start({10101});
    auto cached = std::make_shared<mb::PBBattleInfo>();
    cached->set_id(10102);
    cached->set_status(1);
    features::campaign::playerFbData().setBattles({cached}, 1);

    features::items::ItemCollectPopup* guide = openGuide(40001);
    ASSERT_NE(guide, nullptr);
    features::items::ItemCollectItem* first = battleEntry(*guide, 10101);
    features::items::ItemCollectItem* second = battleEntry(*guide, 10102);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_FALSE(second->locked());  // from the campaign cache
    ASSERT_TRUE(server.waitUntil([&] { return !framesOf(mb::ID_C2S_BATTLE_STATUS_REQ).empty(); }));
    auto asked = framesOf(mb::ID_C2S_BATTLE_STATUS_REQ).front().as<mb::PBMsgBattleStatusReq>();
    ASSERT_NE(asked, nullptr);
    EXPECT_EQ(std::vector<int32_t>(asked->battle_id().begin(), asked->battle_id().end()),
              (std::vector<int32_t>{10101, 10102}));
    EXPECT_TRUE(frameUntil([&] { return !first->locked(); })) << log.text();

    // The battle source asks for the battle's information as a popup; the answer opens it.
    first->onClick();
    ASSERT_TRUE(server.waitUntil([&] { return !framesOf(mb::ID_C2S_BATTLE_INFO_REQ).empty(); }));
    auto request = framesOf(mb::ID_C2S_BATTLE_INFO_REQ).front().as<mb::PBMsgBattleInfoReq>();
    ASSERT_NE(request, nullptr);
    EXPECT_EQ(request->client_param(), 1);
    ASSERT_EQ(request->battle_id_size(), 1);
    EXPECT_EQ(request->battle_id(0), 10101);
    ASSERT_TRUE(frameUntil([] {
        return ui::PanelManager::Instance().mCurPopupPath() == "panels/GateInfoPopup";
    })) << log.text();
    frames(2);
    auto* info = engine::GameObject::find("UIRoot/PopupCanvas/GateInfoPopup(Clone)");
    ASSERT_NE(info, nullptr);
    auto* popup = info->getComponent<features::campaign::GateInfoPopup>();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->battleId(), 10101);
}

// A status answer that is empty, or names a battle the guide does not list, unlocks nothing; a
// malformed answer is refused with a diagnostic and leaves the guide as it was.
TEST_F(CampaignItemEntriesTest, AStatusAnswerOnlyUnlocksTheBattlesItNames) {
    start({10201});
    features::items::ItemCollectPopup* guide = openGuide(40001);
    ASSERT_NE(guide, nullptr);
    ASSERT_TRUE(server.waitUntil([&] { return !framesOf(mb::ID_C2S_BATTLE_STATUS_REQ).empty(); }));
    frames(10);
    for (int id : {10101, 10102}) {
        features::items::ItemCollectItem* entry = battleEntry(*guide, id);
        ASSERT_NE(entry, nullptr);
        EXPECT_TRUE(entry->locked()) << id;
    }
    log.clear();
    server.sendRaw(*net::buildServerFrame(mb::ID_S2C_BATTLE_STATUS_RES, std::string("\xff\xff\xff", 3)));
    frames(10);
    EXPECT_TRUE(battleEntry(*guide, 10101)->locked());
    EXPECT_FALSE(log.text().empty());
    EXPECT_NE(engine::GameObject::find("UIRoot/PopupCanvas/ItemCollectPopup(Clone)"), nullptr);
}

// Without a battle id the entry asks nothing; names other features own stay unregistered.
TEST_F(CampaignItemEntriesTest, TheEntryNeedsABattleIdAndOtherEntriesStayUnavailable) {
    start({});
    EXPECT_TRUE(
        features::items::ItemEntries::run(features::items::entry::CampaignBattleInfo, nullptr));
    EXPECT_TRUE(features::items::ItemEntries::run(features::items::entry::CampaignBattleInfo,
                                                  core::Bundle::create()));
    EXPECT_FALSE(features::items::ItemEntries::run(features::items::entry::Palace, nullptr));
    EXPECT_TRUE(log.contains("palace: the module is not available"));
    frames(5);
    EXPECT_TRUE(framesOf(mb::ID_C2S_BATTLE_INFO_REQ).empty());
    // The cache's status bits, none for a battle it does not know.
    EXPECT_EQ(features::items::itemsServices().battleStatus(10101), std::nullopt);
    auto known = std::make_shared<mb::PBBattleInfo>();
    known->set_id(10101);
    known->set_status(3);
    features::campaign::playerFbData().setBattles({known}, 1);
    EXPECT_EQ(features::items::itemsServices().battleStatus(10101), std::optional<int>(3));
}

}  // namespace
}  // namespace campaigntest

// The hero requests as the test server reads them, and the pending-request guard that keeps a
// second team change or soul combine from going out before the first one's reply.
#include "engine/services.h"
#include "features/heroes/hero_requests.h"

#include <gtest/gtest.h>

#include "app/player_data.h"
#include "core/language_util.h"
#include "core/msg_id.h"
#include "core/msg_manager.h"
#include "engine/log.h"
#include "engine/resources.h"
#include "engine/templates.h"
#include "engine/world.h"
#include "features/heroes/hero_card.h"
#include "features/heroes/hero_info_cards.h"
#include "features/heroes/hero_photo.h"
#include "features/heroes/hero_widgets_install.h"
#include "gui/event_listener.h"
#include "gui/label.h"
#include "gui/markup_escape.h"
#include "gui/ui_root.h"
#include "net/net_game_receive.h"
#include "net/net_manager.h"
#include "net/net_services.h"
#include "net/pending_request.h"
#include "protocol/module_chat.pb.h"
#include "protocol/module_core.pb.h"
#include "protocol/module_define.pb.h"
#include "protocol/module_hero.pb.h"
#include "testing/server/net_connect.h"
#include "testing/server/test_server.h"

namespace {

using features::heroes::HeroRequests;

// Runs the requests over a real connection to a test server, so the checks are made on messages
// the server has decoded and not on what the client meant to send.
class HeroRequestsTest : public ::testing::Test {
protected:
    HeroRequestsTest() {
        engine::Log::setConsoleOutput(false);
        engine::resetAllServices();
        // Both readiness checks answer yes without loading anything. They are set after the reset,
        // which would otherwise clear them, and before the connection is made.
        net::netServices().isProtoInited = [] { return true; };
        net::netServices().isIconInited = [] { return true; };
        // GoogleTest's ASSERT macros cannot be used in a constructor, so a failed connection is
        // recorded here and the test body still runs.
        EXPECT_TRUE(testserver::connectNetManager(server));
        net().Update(0.25);
    }
    // The body of the destructor runs before the members are destroyed, so the services are reset
    // while the server, the world and the log capture still exist.
    ~HeroRequestsTest() override { engine::resetAllServices(); }
    net::NetManager& net() { return net::NetManager::Instance(); }
    // The frames the server has read, after waiting (bounded) for `count` of them.
    std::vector<testserver::ClientFrame> received(size_t count) {
        // Too few frames fail the test without stopping it, which is why callers assert the size
        // before they index. The list holds all frames since the connection, so the second request
        // is found at index 1.
        EXPECT_TRUE(server.waitForFrames(count)) << "the server read " << server.frameCount();
        return server.frames();
    }

    engine::LogCapture log;
    engine::World world;
    testserver::TestServer server;
};

TEST_F(HeroRequestsTest, ATeamChangeGoesOutOnceUntilItsReplyOrARefusal) {
    // The guard is given the local messages that mean a reply has arrived. One guard covers both
    // team requests, so a pending main team change also holds back a support change.
    net::PendingRequest guard({core::MsgID::UPDATE_HERO_TEAM, core::MsgID::UPDATE_HERO_SUPPORTTEAM});
    EXPECT_TRUE(HeroRequests::HeroSetTeam(7, 2, guard));
    EXPECT_TRUE(guard.pending());
    EXPECT_FALSE(HeroRequests::HeroSetTeam(8, 3, guard));  // a second tap
    auto frames = received(1);
    ASSERT_EQ(frames.size(), 1u);
    ASSERT_EQ(frames[0].id, module_hero::ID_SET_HERO_TEAM_REQ);
    auto team = frames[0].as<module_hero::PBMsgSetHeroTeamReq>();
    ASSERT_NE(team, nullptr);
    // The two positions have different values, 7 and 2, so swapped arguments would be noticed.
    EXPECT_EQ(team->pack_pos(), 7);
    EXPECT_EQ(team->team_pos(), 2);

    // The team reply's local message opens the guard; the support change goes out.
    core::MsgManager::Instance().SendMsg(core::MsgID::UPDATE_HERO_TEAM);
    EXPECT_FALSE(guard.pending());
    EXPECT_TRUE(HeroRequests::HeroSetSupportTeam(9, 5, guard));
    // A refusal opens it as well.
    core::MsgManager::Instance().SendMsg(core::MsgID::ON_SERVER_ERROR);
    // The error message is not in the list the guard was built with, yet it opens the guard;
    // otherwise a refused change would block later ones for good.
    EXPECT_FALSE(guard.pending());
    frames = received(2);
    // Two frames in total also show that the second tap, with 8 and 3, never went out, even late.
    ASSERT_EQ(frames.size(), 2u);
    auto support = frames[1].as<module_hero::PBMsgSetSupportTeamReq>();
    ASSERT_NE(support, nullptr);
    EXPECT_EQ(support->hero_pack_pos(), 9);
    EXPECT_EQ(support->support_pos(), 5);
}

TEST_F(HeroRequestsTest, ASlotOutsideTheTeamIsRefusedWithoutSending) {
    net::PendingRequest guard({core::MsgID::UPDATE_HERO_TEAM});
    // Slots run from 0 to 5, so -1 and 6 are the nearest values outside. The guard must stay open
    // after a refusal, because no reply would ever come to open it.
    for (int slot : {-1, 6}) {
        EXPECT_FALSE(HeroRequests::HeroSetTeam(7, slot, guard)) << slot;
        EXPECT_FALSE(HeroRequests::HeroSetSupportTeam(7, slot, guard)) << slot;
        EXPECT_FALSE(guard.pending());
    }
    EXPECT_TRUE(log.contains("HeroSetTeam: slot -1 is outside the team, nothing sent"));
    // The next request is the first frame the server sees.
    EXPECT_TRUE(HeroRequests::RoleInfo(4321));
    auto frames = received(1);
    // Four calls were refused above. If one of them had been sent, its frame would come before the
    // role request.
    ASSERT_EQ(frames.size(), 1u);
    ASSERT_EQ(frames[0].id, module_chat::ID_CHAT_ROLE_INFO_REQ);
    EXPECT_EQ(frames[0].as<module_chat::PBMsgChatRoleInfoReq>()->role_id(), 4321);
}

TEST_F(HeroRequestsTest, TheSoulCombineAndTheFaceVersionCarryTheirFields) {
    net::PendingRequest guard({core::MsgID::SOUL_COMBINE_FINISHED});
    EXPECT_TRUE(HeroRequests::SoulCombine(14, 2, guard));
    EXPECT_FALSE(HeroRequests::SoulCombine(14, 2, guard));
    core::MsgManager::Instance().SendMsg(core::MsgID::SOUL_COMBINE_FINISHED);
    EXPECT_FALSE(guard.pending());

    app::PlayerData::Instance().Face_Version = 5;
    // With version 5 stored, the request carries 7. The stored value is left alone.
    EXPECT_TRUE(features::heroes::HeroPhotoLoad::onChangeVersion(true));
    auto frames = received(2);
    ASSERT_EQ(frames.size(), 2u);
    auto combine = frames[0].as<module_hero::PBMsgHeroComposeReq>();
    ASSERT_NE(combine, nullptr);
    EXPECT_EQ(combine->soul_pos(), 14);
    EXPECT_EQ(combine->compose_type(), 2);
    auto face = frames[1].as<module_core::PBMsgChangeCustomFaceVersionReq>();
    ASSERT_NE(face, nullptr);
    EXPECT_EQ(face->version(), 7);
    // The player state waits for the server's answer.
    EXPECT_EQ(app::PlayerData::Instance().Face_Version, 5);
}

}  // namespace

namespace {

// The entry is filled twice, as when a list reuses its rows: the second role must replace the
// first without building a second avatar.
TEST_F(HeroRequestsTest, APlayerEntryKeepsOneAvatarAndItsTouchAsksForTheLatestRole) {
    gui::registerComponents();
    features::heroes::registerHeroesComponents();
    engine::Resources::setRoot(std::filesystem::path(VERMILION_CONTENT_DIR) / "resources");
    core::LanguageUtil::Init("Server_Name = S{0}\n");
    engine::GameObject* go = engine::GameObject::create("Entry");
    auto* entry = go->addComponent<features::heroes::HeroItembase>();
    engine::GameObject* icon = engine::GameObject::create("Icon", go);
    entry->_iconRoot = &icon->transform();
    entry->_playerNameLb = engine::GameObject::create("Name", go)->addComponent<gui::UILabel>();
    module_define::PBRoleDisplay role;
    role.set_role_id(11);
    // The server id 2005 is shown as server 5, which gives "S5" in the name label.
    role.set_erating_id(2005);
    // The name begins with a colour tag. It must be escaped, or the label would read a player's
    // name as markup.
    role.set_role_name("[ff0000]Mei");
    entry->setCard(role, " - ");
    features::heroes::HeroCard* avatar = entry->card();
    role.set_role_id(22);
    entry->setCard(role, " - ");
    EXPECT_EQ(entry->card(), avatar);
    EXPECT_EQ(icon->getComponentsInChildren<features::heroes::HeroCard>(true).size(), 1u);
    EXPECT_EQ(entry->_playerNameLb->text(), "S5 - " + gui::escapeMarkup("[ff0000]Mei"));

    gui::UIEventListener::Get(*icon)->onClick();
    auto frames = received(1);
    ASSERT_EQ(frames.size(), 1u);
    // The touch must send 22, the role set last, and not the 11 that was current when the avatar
    // was made.
    EXPECT_EQ(frames[0].as<module_chat::PBMsgChatRoleInfoReq>()->role_id(), 22);
    // The texts live in a shared instance, so they are cleared to keep them from reaching the next
    // test.
    core::LanguageUtil::clearInstance();
}

}  // namespace

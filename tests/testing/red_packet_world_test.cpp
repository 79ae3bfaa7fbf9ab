// The chat world's red packets sent by players, through bare clients: a VIP level's packets to
// send until sent, the send with the sender's share and the grab list for the others (the guild
// only for a guild packet), one share per grabber until the packet is gone, and every refusal
// with its code.
#include <gtest/gtest.h>

#include <algorithm>

#include "protocol/err_code.pb.h"
#include "protocol/module_core.pb.h"
#include "protocol/module_props.pb.h"
#include "protocol/module_red_packet.pb.h"
#include "testing/server/test_server.h"
#include "testing/server/world/chat_world.h"
#include "testing/server/world/game_world.h"
#include "testing/server/world/world_client.h"
#include "tests/testing/world_test_kit.h"

namespace {

namespace mrp = module_red_packet;
using testserver::WorldClient;
using worldtest::await;

constexpr std::int32_t kTea = 20001;
constexpr std::int32_t kTicket = 20002;

mrp::PBRedPacketRemainReq askLeft(std::int32_t vip, std::int32_t from = 0) {
    mrp::PBRedPacketRemainReq req;
    req.set_from(from);
    req.set_vip_lvl(vip);
    req.set_props_info_id(0);
    return req;
}

mrp::PBRedPacketSendReq sendOf(std::int32_t vip, std::int32_t position, std::int32_t from = 0) {
    mrp::PBRedPacketSendReq req;
    req.set_from(from);
    req.set_position(position);
    req.set_vip_lvl(vip);
    req.set_props_info_id(0);
    req.set_role_id(0);
    return req;
}

mrp::PBRedPacketGrabReq grabOf(std::int64_t id) {
    mrp::PBRedPacketGrabReq req;
    req.set_red_packet_id(id);
    return req;
}

std::vector<std::int64_t> ids(const mrp::PBRedPacketToGrabNotify& notice) {
    std::vector<std::int64_t> out;
    for (const auto& p : notice.red_packet_list()) out.push_back(p.red_packet_id());
    return out;
}

int countOf(const WorldClient& client, protocol::MessageId id) {
    return static_cast<int>(std::count_if(client.received().begin(), client.received().end(),
                                          [id](const auto& f) { return f.id == id; }));
}

// Alice (VIP 3, no guild), Bob (VIP 3) and Carol (VIP 1) of guild 77, all online; Dan online
// too. VIP 3 gives a public packet of three teas and a guild packet of two sweep tickets.
class RedPacketWorldTest : public ::testing::Test {
protected:
    RedPacketWorldTest() {
        world = testserver::GameWorld::create(server);
        testserver::ChatWorldSettings settings;
        settings.vipRedPackets = {{3, 0, kTea, 3}, {3, 1, kTicket, 2}, {1, 0, kTea, 4}};
        world->addModule(std::make_unique<testserver::ChatWorld>(*world, settings));
        auto add = [&](const std::string& account, const std::string& name, std::int32_t role,
                       std::int32_t vip, std::int32_t guild) {
            testserver::PlayerState s = testserver::sampleAccount(account, name, role);
            s.vipLevel = vip;
            s.guildId = guild;
            world->addAccount(s);
        };
        add("alice", "Su Yun", 20001, 3, 0);
        add("bob", "Lan Xi", 20002, 3, 77);
        add("carol", "Mu Qin", 20003, 1, 77);
        add("dan", "Bai Dan", 20004, 0, 0);
        alice = worldtest::loggedIn(server.port(), "alice");
        bob = worldtest::loggedIn(server.port(), "bob");
        carol = worldtest::loggedIn(server.port(), "carol");
        dan = worldtest::loggedIn(server.port(), "dan");
    }
    std::int32_t itemsOf(const std::string& account, std::int32_t item) const {
        return world->account(account)->itemCount(item);
    }
    // Sends and returns the send reply.
    mrp::PBRedPacketSendRes sent(WorldClient& client, const mrp::PBRedPacketSendReq& req) {
        client.send(mrp::ID_RED_PACKET_SEND_REQ, req);
        return await<mrp::PBRedPacketSendRes>(client, mrp::ID_RED_PACKET_SEND_RES)
            .value_or(mrp::PBRedPacketSendRes{});
    }
    mrp::PBRedPacketGrabRes grabbed(WorldClient& client, std::int64_t id) {
        client.send(mrp::ID_RED_PACKET_GRAB_REQ, grabOf(id));
        return await<mrp::PBRedPacketGrabRes>(client, mrp::ID_RED_PACKET_GRAB_RES)
            .value_or(mrp::PBRedPacketGrabRes{});
    }
    mrp::PBRedPacketRemainRes left(WorldClient& client, std::int32_t vip) {
        client.send(mrp::ID_RED_PACKET_REMAIN_TO_SEND_REQ, askLeft(vip));
        return await<mrp::PBRedPacketRemainRes>(client, mrp::ID_RED_PACKET_REMAIN_TO_SEND_RES)
            .value_or(mrp::PBRedPacketRemainRes{});
    }

    testserver::TestServer server;
    std::shared_ptr<testserver::GameWorld> world;
    std::unique_ptr<WorldClient> alice, bob, carol, dan;
};

TEST_F(RedPacketWorldTest, ALevelsPacketsAreOfferedUntilSentAndTheSenderKeepsAShare) {
    const mrp::PBRedPacketRemainRes offered = left(*alice, 3);
    ASSERT_EQ(offered.red_packet_list_size(), 2);
    const mrp::PBRedPacket& open = offered.red_packet_list(0);
    EXPECT_EQ(open.from(), 0);
    EXPECT_EQ(open.vip_lvl(), 3);
    EXPECT_EQ(open.position(), 0);
    ASSERT_EQ(open.drop_list().props_list_size(), 1);
    EXPECT_EQ(open.drop_list().props_list(0).props_info_id(), kTea);
    EXPECT_EQ(open.drop_list().props_list(0).props_num(), 3) << "the shares";
    EXPECT_EQ(open.drop_list().props_list(0).props_type(), module_props::DROP_TYPE_PROPS);
    EXPECT_EQ(offered.red_packet_list(1).position(), 1);
    // A lower level has its own packets; a level without any, none; another source, none.
    EXPECT_EQ(left(*alice, 1).red_packet_list_size(), 1);
    EXPECT_EQ(left(*alice, 2).red_packet_list_size(), 0);
    alice->send(mrp::ID_RED_PACKET_REMAIN_TO_SEND_REQ, askLeft(3, 2));
    EXPECT_EQ(await<mrp::PBRedPacketRemainRes>(*alice, mrp::ID_RED_PACKET_REMAIN_TO_SEND_RES)
                  ->red_packet_list_size(),
              0);

    const std::int32_t teaBefore = itemsOf("alice", kTea);
    const mrp::PBRedPacketSendRes res = sent(*alice, sendOf(3, 0));
    EXPECT_EQ(res.result_code(), 0);
    EXPECT_NE(res.red_packet_id(), 0);
    ASSERT_EQ(res.drop_list().props_list_size(), 1);
    EXPECT_EQ(res.drop_list().props_list(0).props_info_id(), kTea);
    EXPECT_EQ(res.drop_list().props_list(0).props_num(), 1);
    EXPECT_EQ(itemsOf("alice", kTea), teaBefore + 1);
    EXPECT_TRUE(await<module_props::PBMsgPropsNotify>(*alice, module_props::ID_PROPS_NOTIFY))
        << "the bag notice";

    // Everyone else online may grab it; the sender holds her share already.
    for (WorldClient* other : {bob.get(), carol.get(), dan.get()}) {
        auto notice =
            await<mrp::PBRedPacketToGrabNotify>(*other, mrp::ID_RED_PACKET_REMAIN_TO_GRAB_NOTIFY);
        ASSERT_TRUE(notice);
        EXPECT_EQ(ids(*notice), std::vector<std::int64_t>{res.red_packet_id()});
    }
    EXPECT_EQ(countOf(*alice, mrp::ID_RED_PACKET_REMAIN_TO_GRAB_NOTIFY), 0);

    // Sent once: the level offers only the guild packet now, and a second send is refused.
    const mrp::PBRedPacketRemainRes after = left(*alice, 3);
    ASSERT_EQ(after.red_packet_list_size(), 1);
    EXPECT_EQ(after.red_packet_list(0).position(), 1);
    EXPECT_EQ(sent(*alice, sendOf(3, 0)).result_code(), err_code::ERR_RED_PACKET_HAVE_SENT);
    EXPECT_EQ(itemsOf("alice", kTea), teaBefore + 1);
    // Each account sends its own: Bob's level-3 packet is still his to send.
    EXPECT_EQ(left(*bob, 3).red_packet_list_size(), 2);
    EXPECT_TRUE(world->refusals().empty());
}

TEST_F(RedPacketWorldTest, EachGrabberTakesOneShareUntilThePacketIsGone) {
    const std::int64_t id = sent(*alice, sendOf(3, 0)).red_packet_id();
    for (WorldClient* other : {bob.get(), carol.get(), dan.get()})
        ASSERT_TRUE(other->waitFor(mrp::ID_RED_PACKET_REMAIN_TO_GRAB_NOTIFY));

    const mrp::PBRedPacketGrabRes first = grabbed(*bob, id);
    EXPECT_EQ(first.return_code(), 0);
    EXPECT_EQ(first.red_packet_id(), id);
    EXPECT_EQ(first.role_name(), "Su Yun") << "the sender";
    ASSERT_EQ(first.drop_list().props_list_size(), 1);
    EXPECT_EQ(first.drop_list().props_list(0).props_info_id(), kTea);
    EXPECT_EQ(first.drop_list().props_list(0).props_num(), 1);
    EXPECT_EQ(itemsOf("bob", kTea), 1);
    // One share a grabber, the sender's included.
    EXPECT_EQ(grabbed(*bob, id).return_code(), 1);
    EXPECT_EQ(grabbed(*alice, id).return_code(), 1);
    EXPECT_EQ(itemsOf("bob", kTea), 1);

    // Carol takes the last share; Dan, still offered it, is told the list without it.
    EXPECT_EQ(grabbed(*carol, id).return_code(), 0);
    auto gone = await<mrp::PBRedPacketToGrabNotify>(*dan, mrp::ID_RED_PACKET_REMAIN_TO_GRAB_NOTIFY);
    ASSERT_TRUE(gone);
    EXPECT_TRUE(ids(*gone).empty());
    EXPECT_EQ(grabbed(*dan, id).return_code(), 1);
    EXPECT_EQ(itemsOf("dan", kTea), 0);
    // An id nobody sent is as good as gone.
    EXPECT_EQ(grabbed(*dan, 12345).return_code(), 1);
    EXPECT_TRUE(world->refusals().empty());
}

TEST_F(RedPacketWorldTest, AGuildPacketGoesToTheSendersGuildOnly) {
    const mrp::PBRedPacketSendRes res = sent(*bob, sendOf(3, 1));
    ASSERT_EQ(res.result_code(), 0);
    EXPECT_EQ(res.drop_list().props_list(0).props_info_id(), kTicket);
    auto notice =
        await<mrp::PBRedPacketToGrabNotify>(*carol, mrp::ID_RED_PACKET_REMAIN_TO_GRAB_NOTIFY);
    ASSERT_TRUE(notice);
    EXPECT_EQ(ids(*notice), std::vector<std::int64_t>{res.red_packet_id()});
    // Alice and Dan, outside the guild, were told nothing (their next answer comes after any
    // notice sent before it) and cannot grab it.
    EXPECT_EQ(grabbed(*alice, res.red_packet_id()).return_code(), 1);
    EXPECT_EQ(grabbed(*dan, res.red_packet_id()).return_code(), 1);
    EXPECT_EQ(countOf(*alice, mrp::ID_RED_PACKET_REMAIN_TO_GRAB_NOTIFY), 0);
    EXPECT_EQ(countOf(*dan, mrp::ID_RED_PACKET_REMAIN_TO_GRAB_NOTIFY), 0);
    EXPECT_EQ(grabbed(*carol, res.red_packet_id()).return_code(), 0);
    EXPECT_EQ(itemsOf("carol", kTicket), 1);
}

TEST_F(RedPacketWorldTest, RefusedSendsAndListsChangeNothing) {
    // The send reply carries its refusal as its result code.
    struct SendCase {
        const char* what;
        WorldClient* client;
        mrp::PBRedPacketSendReq request;
        std::int32_t code;
    };
    const SendCase sends[] = {
        {"above the account's VIP level", carol.get(), sendOf(3, 0),
         err_code::ERR_VIP_LVL_NOT_ENOUGH},
        {"a level without packets", alice.get(), sendOf(2, 0), err_code::ERR_RED_PACKET_NONE},
        {"a position the level has no packet for", carol.get(), sendOf(1, 1),
         err_code::ERR_RED_PACKET_NONE},
        {"another source", alice.get(), sendOf(3, 0, 2), err_code::ERR_RED_PACKET_NONE},
        {"a guild packet from outside any guild", alice.get(), sendOf(3, 1),
         err_code::ERR_RED_PACKET_POSITION_LIMITED},
    };
    for (const SendCase& c : sends) {
        const std::int32_t before =
            itemsOf("alice", kTea) + itemsOf("carol", kTea) + itemsOf("alice", kTicket);
        EXPECT_EQ(sent(*c.client, c.request).result_code(), c.code) << c.what;
        EXPECT_EQ(itemsOf("alice", kTea) + itemsOf("carol", kTea) + itemsOf("alice", kTicket),
                  before)
            << c.what;
    }
    // Nothing was sent: the packets are still there to send, and nobody was offered any.
    EXPECT_EQ(left(*alice, 3).red_packet_list_size(), 2);
    EXPECT_EQ(left(*carol, 1).red_packet_list_size(), 1);
    EXPECT_EQ(countOf(*bob, mrp::ID_RED_PACKET_REMAIN_TO_GRAB_NOTIFY), 0);

    // The list refuses through the error notice.
    EXPECT_EQ(worldtest::refusedCode(
                  *world, *carol,
                  [&] { carol->send(mrp::ID_RED_PACKET_REMAIN_TO_SEND_REQ, askLeft(3)); }),
              err_code::ERR_VIP_LVL_NOT_ENOUGH);
    EXPECT_EQ(worldtest::refusedCode(
                  *world, *alice,
                  [&] { alice->send(mrp::ID_RED_PACKET_REMAIN_TO_SEND_REQ, askLeft(-1)); }),
              err_code::ERR_INVALID_PARAME);
    EXPECT_EQ(
        worldtest::refusedCode(
            *world, *alice,
            [&] { alice->sendBody(mrp::ID_RED_PACKET_SEND_REQ, std::string("\xff\xff\xff", 3)); }),
        err_code::ERR_INVALID_PARAME);

    // A full bag takes no share: the send is refused and stays to be sent.
    world->editAccount("alice", [](testserver::PlayerState& p) {
        p.bagLimit = static_cast<std::int32_t>(p.bag.size());
    });
    EXPECT_EQ(worldtest::refusedCode(
                  *world, *alice, [&] { alice->send(mrp::ID_RED_PACKET_SEND_REQ, sendOf(3, 0)); }),
              err_code::ERR_PROPS_PUSH_INTO_PACK);
    EXPECT_EQ(left(*alice, 3).red_packet_list_size(), 2);
}

}  // namespace

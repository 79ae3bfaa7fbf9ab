// The friend, mail and title worlds through bare clients: a gift of stamina changes the friend's
// status, counts the gifts left and tells the friend; an application reaches the other player and
// takes them off the suggestions; a claimed mail puts its item in the bag and leaves the box; a
// title worn goes out in the role's values before the answer and again at the next login. Each
// refusal carries the module's code of the error schema and changes nothing. Last the sandbox's
// social sample, which gives an account something of each.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "protocol/err_code.pb.h"
#include "protocol/module_core.pb.h"
#include "protocol/module_friend.pb.h"
#include "protocol/module_mail.pb.h"
#include "protocol/module_props.pb.h"
#include "protocol/module_title.pb.h"
#include "testing/server/test_server.h"
#include "testing/server/world/friend_world.h"
#include "testing/server/world/game_world.h"
#include "testing/server/world/social_sample.h"
#include "testing/server/world/title_world.h"
#include "testing/server/world/world_client.h"
#include "testing/server/world/world_modules.h"
#include "world_test_kit.h"

namespace {

namespace mf = module_friend;
namespace mm = module_mail;
namespace mt = module_title;
namespace mp = module_props;
using testserver::PlayerState;

// Starts a test server with three modules installed, logs accounts in through its port and
// compares the frames the clients receive with the state the world keeps. The fixture prepares
// three accounts, two of them friends and the third outside that friendship; a test edits accounts
// before they log in, sends requests and awaits typed answers. Refusals take a shared path, from a
// closure that sends the request to the error code it brings back. The mail fixture derived from
// this one shares its server and world.
class SocialWorldTest : public ::testing::Test {
protected:
    // Failures are recorded with EXPECT, because the ASSERT macros of GoogleTest cannot be used in
    // a constructor. A module of another type leaves its pointer null, which a test can check
    // before it uses the pointer.
    SocialWorldTest() {
        world = testserver::GameWorld::create(server);
        EXPECT_TRUE(testserver::installWorlds(*world, "friends,mail,titles").empty());
        friends = dynamic_cast<testserver::FriendWorld*>(world->module("friends"));
        titles = dynamic_cast<testserver::TitleWorld*>(world->module("titles"));
        PlayerState me = testserver::sampleAccount("me", "Lan Xi", 7001);
        // A friendship is written on both accounts, since each keeps its own list. The third
        // account gets no friend here, so role 7003 can serve as stranger and as suggestion.
        me.friends = {"pal"};
        PlayerState pal = testserver::sampleAccount("pal", "Su Yun", 7002);
        pal.friends = {"me"};
        world->addAccount(me);
        world->addAccount(pal);
        world->addAccount(testserver::sampleAccount("other", "Mu Qin", 7003));
    }
    // A test that expects a notice on a second account logs that account in before the first one
    // sends its request. If the wait fails, the failure is recorded and the client is still
    // returned.
    std::unique_ptr<testserver::WorldClient> login(const std::string& account) {
        auto client = worldtest::loggedIn(server.port(), account);
        // Notices reach an account only once the server has bound its connection.
        EXPECT_TRUE(server.waitUntil([&] {
            const auto online = world->onlineAccounts();
            return std::find(online.begin(), online.end(), account) != online.end();
        }));
        return client;
    }
    // Req can be any message with a role_id field. The type and the id are given separately, so
    // each call has to pair them itself.
    template <typename Req>
    void sendRole(testserver::WorldClient& client, protocol::MessageId id, std::int32_t roleId) {
        Req req;
        req.set_role_id(roleId);
        client.send(id, req);
    }
    std::int32_t refusedFor(testserver::WorldClient& client, const std::function<void()>& send) {
        return worldtest::refusedCode(*world, client, send);
    }
    // One friend request about a role: the body of its id, with the role id.
    void sendFriendRequest(testserver::WorldClient& client, protocol::MessageId id, std::int32_t roleId) {
        switch (id) {
            case mf::ID_C2S_FRIENDS_SEND_PROPS_REQ: sendRole<mf::PBMsgC2SSendPropsReq>(client, id, roleId); break;
            case mf::ID_C2S_FRIENDS_ACCEPT_PROPS_REQ: sendRole<mf::PBMsgC2SAcceptPropsReq>(client, id, roleId); break;
            case mf::ID_C2S_FRIENDS_ADD_REQ: sendRole<mf::PBMsgC2SAddPeopleReq>(client, id, roleId); break;
            case mf::ID_C2S_FRIENDS_AGREE_ADD_REQ: sendRole<mf::PBMsgC2SAgreeFriendReq>(client, id, roleId); break;
            case mf::ID_C2S_FRIENDS_REFUSE_ADD_REQ: sendRole<mf::PBMsgC2SRefuseFriendReq>(client, id, roleId); break;
            // Deletion is the default, so an id added to a table needs a case of its own above, or
            // it would travel with the body of a deletion.
            default: sendRole<mf::PBMsgC2SDelPeopleReq>(client, id, roleId); break;
        }
    }
    // A request the world refuses, and the code it must refuse it with.
    struct Refused {
        // Rows are written as brace lists, so the order of these fields is the order of the
        // columns. This one labels a failing row.
        const char* what;
        protocol::MessageId id;
        std::int32_t roleId;
        std::int32_t code;
    };
    // EXPECT lets the later rows run after a mismatch. Since a refusal is to leave the state
    // alone, a row relies on what the test set up before the table, not on the rows above it.
    void expectRefused(testserver::WorldClient& client, const std::vector<Refused>& cases) {
        for (const Refused& c : cases) {
            SCOPED_TRACE(c.what);
            EXPECT_EQ(refusedFor(client, [&] { sendFriendRequest(client, c.id, c.roleId); }), c.code);
        }
    }

    // The world is created from the server, so the server is declared first: members are destroyed
    // in reverse order, and the fixture lets go of the world while the server still exists.
    testserver::TestServer server;
    std::shared_ptr<testserver::GameWorld> world;
    testserver::FriendWorld* friends = nullptr;
    testserver::TitleWorld* titles = nullptr;
};

TEST_F(SocialWorldTest, AGiftChangesTheFriendsStatusCountsTheGiftsLeftAndTellsTheFriend) {
    ASSERT_NE(friends, nullptr);
    auto me = login("me");
    auto pal = login("pal");
    me->send(mf::ID_C2S_FRIENDS_QUERY_LIST_REQ, mf::PBMsgC2SQueryListReq{});
    auto list = worldtest::await<mf::PBMsgS2CQueryListRes>(*me, mf::ID_S2C_FRIENDS_QUERY_LIST_RES);
    ASSERT_TRUE(list);
    ASSERT_EQ(list->friend_list_size(), 1);
    EXPECT_EQ(list->friend_list(0).role_display().role_id(), 7002);
    EXPECT_EQ(list->friend_list(0).status(), mf::E_GIVE_ENERGY_STATUS);
    EXPECT_EQ(list->friend_list(0).online_flag(), 1);

    sendRole<mf::PBMsgC2SSendPropsReq>(*me, mf::ID_C2S_FRIENDS_SEND_PROPS_REQ, 7002);
    auto given = worldtest::await<mf::PBMsgS2CSendPropsRes>(*me, mf::ID_S2C_FRIENDS_SEND_PROPS_RES);
    ASSERT_TRUE(given);
    EXPECT_EQ(given->role_id(), 7002);
    EXPECT_EQ(given->status(), mf::E_GO_QINGAN_STATUS) << "given, the palace waits for a visit";
    EXPECT_EQ(given->remain_times(), testserver::kFriendGiftsPerDay - 1);
    auto heard = worldtest::await<mf::PBMsgS2CRecvPropsNotify>(*pal, mf::ID_S2C_FRIENDS_RECV_PROPS_NOTIFY);
    ASSERT_TRUE(heard);
    // The role id names the other side in each message: the giver's answer carried 7002, the
    // receiver's notice carries 7001.
    EXPECT_EQ(heard->role_id(), 7001);
    ASSERT_EQ(heard->recv_props().props_list_size(), 1);
    EXPECT_EQ(heard->recv_props().props_list(0).props_num(), testserver::kFriendEnergyGift);

    // The friend's list now offers the gift to collect; the giver's shows the palace.
    pal->send(mf::ID_C2S_FRIENDS_QUERY_LIST_REQ, mf::PBMsgC2SQueryListReq{});
    auto theirs = worldtest::await<mf::PBMsgS2CQueryListRes>(*pal, mf::ID_S2C_FRIENDS_QUERY_LIST_RES);
    ASSERT_TRUE(theirs);
    ASSERT_EQ(theirs->friend_list_size(), 1);
    EXPECT_EQ(theirs->friend_list(0).status(), mf::E_CAN_OBTAIN_ENERGY_STATUS);
    me->send(mf::ID_C2S_FRIENDS_QUERY_LIST_REQ, mf::PBMsgC2SQueryListReq{});
    list = worldtest::await<mf::PBMsgS2CQueryListRes>(*me, mf::ID_S2C_FRIENDS_QUERY_LIST_RES);
    ASSERT_TRUE(list);
    EXPECT_EQ(list->friend_list(0).status(), mf::E_GO_QINGAN_STATUS);
    EXPECT_TRUE(world->refusals().empty());
}

TEST_F(SocialWorldTest, GiftsAndCollectionsTheStateDoesNotAllowAreRefusedWithTheFriendCodes) {
    auto me = login("me");
    // Read before the first request and compared at the end. An accepted gift lies between the two
    // readings, so their equality also shows that giving takes no stamina from the giver.
    const std::int64_t stamina = world->account("me")->value(mp::NUMERICAL_ENERGY);
    // The table runs before the accepted gift. Role 7002 is a friend who has given nothing, so its
    // collection fails on the state, while 7003 and 9999 fail on the friend list; an unknown role
    // gets the same code as a stranger.
    expectRefused(*me, {
        {"a gift to oneself", mf::ID_C2S_FRIENDS_SEND_PROPS_REQ, 7001, err_code::ERR_FRIENDS_NOT_SEND_ENERGY_TO_SELF},
        {"a gift to a stranger", mf::ID_C2S_FRIENDS_SEND_PROPS_REQ, 7003, err_code::ERR_FRIENDS_NOT_EXIST_FRIENDS_LIST},
        {"a gift to nobody", mf::ID_C2S_FRIENDS_SEND_PROPS_REQ, 9999, err_code::ERR_FRIENDS_NOT_EXIST_FRIENDS_LIST},
        {"a collection the friend never gave", mf::ID_C2S_FRIENDS_ACCEPT_PROPS_REQ, 7002, err_code::ERR_FRIENDS_RECV_MORE_ENERGY},
        {"a collection from a stranger", mf::ID_C2S_FRIENDS_ACCEPT_PROPS_REQ, 7003, err_code::ERR_FRIENDS_NOT_EXIST_FRIENDS_LIST},
    });
    // The one gift of the day to this friend, then a second.
    sendRole<mf::PBMsgC2SSendPropsReq>(*me, mf::ID_C2S_FRIENDS_SEND_PROPS_REQ, 7002);
    ASSERT_TRUE(me->waitFor(mf::ID_S2C_FRIENDS_SEND_PROPS_RES));
    EXPECT_EQ(refusedFor(*me, [&] { sendRole<mf::PBMsgC2SSendPropsReq>(*me, mf::ID_C2S_FRIENDS_SEND_PROPS_REQ, 7002); }),
              err_code::ERR_FRIENDS_MORE_ENERGY_TO_FRIEND);
    EXPECT_EQ(world->account("me")->value(mp::NUMERICAL_ENERGY), stamina) << "nothing collected";
}

TEST_F(SocialWorldTest, TheGiftsOfADayRunOut) {
    // As many friends as gifts a day, and one more.
    std::vector<std::string> names;
    // With N gifts a day the loop runs from 0 to N inclusive and makes N + 1 friends, with roles
    // 7100 to 7100 + N. A separate friend is needed for each gift, because a second gift to the
    // same one is refused with a different code.
    for (int i = 0; i <= testserver::kFriendGiftsPerDay; ++i) {
        PlayerState f = testserver::sampleAccount("f" + std::to_string(i), "Friend", 7100 + i);
        f.friends = {"me"};
        world->addAccount(f);
        names.push_back(f.account);
    }
    // Replaces the whole list, so pal is no longer in it on this side.
    world->editAccount("me", [&](PlayerState& p) { p.friends = names; });
    auto me = login("me");
    for (int i = 0; i < testserver::kFriendGiftsPerDay; ++i) {
        sendRole<mf::PBMsgC2SSendPropsReq>(*me, mf::ID_C2S_FRIENDS_SEND_PROPS_REQ, 7100 + i);
        auto given = worldtest::await<mf::PBMsgS2CSendPropsRes>(*me, mf::ID_S2C_FRIENDS_SEND_PROPS_RES);
        ASSERT_TRUE(given);
        // The count falls by one with each gift: N - 1 is left after the first, where i is 0, and
        // 0 after the last, where i is N - 1.
        EXPECT_EQ(given->remain_times(), testserver::kFriendGiftsPerDay - 1 - i);
    }
    // The last friend has had no gift today, so the refusal comes from the daily count and not
    // from the rule of one gift per friend.
    EXPECT_EQ(refusedFor(*me, [&] {
                  sendRole<mf::PBMsgC2SSendPropsReq>(*me, mf::ID_C2S_FRIENDS_SEND_PROPS_REQ,
                                                     7100 + testserver::kFriendGiftsPerDay);
              }),
              err_code::ERR_FRIENDS_SEND_ENERGY_MAX_TIMES);
}

TEST_F(SocialWorldTest, AnApplicationReachesTheOtherPlayerAndLeavesTheSuggestions) {
    auto me = login("me");
    auto other = login("other");
    me->send(mf::ID_C2S_FRIENDS_REFRESH_LIST_REQ, mf::PBMsgC2SRefreshListReq{});
    auto suggested = worldtest::await<mf::PBMsgS2CRefreshListRes>(*me, mf::ID_S2C_FRIENDS_REFRESH_LIST_RES);
    ASSERT_TRUE(suggested);
    ASSERT_EQ(suggested->friend_info_size(), 1) << "neither oneself nor a friend";
    EXPECT_EQ(suggested->friend_info(0).role_display().role_id(), 7003);

    sendRole<mf::PBMsgC2SAddPeopleReq>(*me, mf::ID_C2S_FRIENDS_ADD_REQ, 7003);
    auto added = worldtest::await<mf::PBMsgS2CAddPeopleRes>(*me, mf::ID_S2C_FRIENDS_ADD_RES);
    ASSERT_TRUE(added);
    EXPECT_EQ(added->role_id(), 7003);
    auto asked = worldtest::await<mf::PBMsgS2CAddPeopleNotify>(*other, mf::ID_S2C_FRIENDS_ADD_PEOPLE_NOTIFY);
    ASSERT_TRUE(asked);
    EXPECT_EQ(asked->friend_info().role_display().role_id(), 7001);
    // Applications are kept under the account that receives them and hold the account names of the
    // applicants, while the messages carry role ids.
    EXPECT_EQ(friends->applications("other"), std::vector<std::string>{"me"});

    me->send(mf::ID_C2S_FRIENDS_REFRESH_LIST_REQ, mf::PBMsgC2SRefreshListReq{});
    suggested = worldtest::await<mf::PBMsgS2CRefreshListRes>(*me, mf::ID_S2C_FRIENDS_REFRESH_LIST_RES);
    ASSERT_TRUE(suggested);
    EXPECT_EQ(suggested->friend_info_size(), 0) << "the application waits";

    // Refused: the applicant hears it, and the application is gone.
    sendRole<mf::PBMsgC2SRefuseFriendReq>(*other, mf::ID_C2S_FRIENDS_REFUSE_ADD_REQ, 7001);
    ASSERT_TRUE(other->waitFor(mf::ID_S2C_FRIENDS_REFUSE_ADD_RES));
    auto no = worldtest::await<mf::PBMsgS2CRefuseFriendNotify>(*me, mf::ID_S2C_FRIENDS_REFUSE_ADD_NOTIFY);
    ASSERT_TRUE(no);
    EXPECT_EQ(no->role_id(), 7003);
    EXPECT_EQ(no->role_name(), "Mu Qin");
    EXPECT_TRUE(friends->applications("other").empty());
    EXPECT_TRUE(world->refusals().empty());
}

TEST_F(SocialWorldTest, ApplicationsTheStateDoesNotAllowAreRefusedWithTheFriendCodes) {
    auto me = login("me");
    auto other = login("other");
    // Sets up the waiting application that the fourth row repeats. It runs from me to other, so me
    // still has no application to agree to or to refuse.
    sendRole<mf::PBMsgC2SAddPeopleReq>(*me, mf::ID_C2S_FRIENDS_ADD_REQ, 7003);
    ASSERT_TRUE(me->waitFor(mf::ID_S2C_FRIENDS_ADD_RES));
    // An unknown role and a missing application share one code. Refusing 7003 fails although an
    // application between the two exists, because it is kept for other and me is its sender.
    expectRefused(*me, {
        {"oneself", mf::ID_C2S_FRIENDS_ADD_REQ, 7001, err_code::ERR_FRIENDS_NOT_ADD_SELF},
        {"an unknown role", mf::ID_C2S_FRIENDS_ADD_REQ, 9999, err_code::ERR_FRIENDS_FRIEND_NOT_EXIST},
        {"a friend", mf::ID_C2S_FRIENDS_ADD_REQ, 7002, err_code::ERR_FRIENDS_EXIST_FRIENDS_LIST},
        {"an application already waiting", mf::ID_C2S_FRIENDS_ADD_REQ, 7003, err_code::ERR_FRIENDS_IN_TO_ADD_LIST},
        {"agreeing without an application", mf::ID_C2S_FRIENDS_AGREE_ADD_REQ, 7002, err_code::ERR_FRIENDS_FRIEND_NOT_EXIST},
        {"refusing without an application", mf::ID_C2S_FRIENDS_REFUSE_ADD_REQ, 7003, err_code::ERR_FRIENDS_FRIEND_NOT_EXIST},
        {"deleting oneself", mf::ID_C2S_FRIENDS_DEL_REQ, 7001, err_code::ERR_FRIENDS_NOT_DEL_SELF},
        {"deleting a stranger", mf::ID_C2S_FRIENDS_DEL_REQ, 7003, err_code::ERR_FRIENDS_NOT_EXIST_FRIENDS_LIST},
    });
    EXPECT_EQ(world->account("me")->friends, std::vector<std::string>{"pal"});
    EXPECT_EQ(friends->applications("other"), std::vector<std::string>{"me"}) << "one application, kept";
}

TEST_F(SocialWorldTest, AFullFriendListKeepsTheApplicationWaiting) {
    std::vector<std::string> many;
    // The names belong to no account in the world; what matters is that the list is as long as the
    // limit.
    for (int i = 0; i < testserver::kMaxFriends; ++i) many.push_back("x" + std::to_string(i));
    world->editAccount("other", [&](PlayerState& p) { p.friends = many; });
    auto other = login("other");
    // Files the application directly in the module, so the applicant needs no connection.
    friends->apply("me", "other");
    // The list of other, who agrees, is full, while me has a single friend; the code therefore
    // speaks of the player's own limit and not of the applicant's.
    EXPECT_EQ(refusedFor(*other, [&] {
                  sendRole<mf::PBMsgC2SAgreeFriendReq>(*other, mf::ID_C2S_FRIENDS_AGREE_ADD_REQ, 7001);
              }),
              err_code::ERR_FRIENDS_SELF_MAX_NUM);
    EXPECT_EQ(friends->applications("other"), std::vector<std::string>{"me"});
    EXPECT_EQ(world->account("me")->friends, std::vector<std::string>{"pal"});
}

// Gives me a mailbox with two cases: mail 4 carries three pieces of item 20001, mail 5 carries
// nothing. The base constructor runs first, so the account exists and can be edited.
class MailWorldTest : public SocialWorldTest {
protected:
    MailWorldTest() {
        world->editAccount("me", [](PlayerState& p) {
            testserver::Mail gift;
            gift.id = 4;
            gift.title = "Tea";
            gift.attachments = {{0, mp::DROP_TYPE_PROPS, 20001, 3}};
            testserver::Mail note;
            note.id = 5;
            note.title = "A note";
            p.mail = {gift, note};
        });
    }
    template <typename Req>
    void sendMail(testserver::WorldClient& client, protocol::MessageId id, std::uint32_t mailId) {
        Req req;
        req.set_mailid(mailId);
        req.set_mailtype(1);
        client.send(id, req);
    }
};

TEST_F(MailWorldTest, AClaimedMailPutsItsItemInTheBagAndLeavesTheBox) {
    auto me = login("me");
    sendMail<mm::PBMsgC2SQueryMailContentReq>(*me, mm::ID_C2S_MAIL_QUERY_CONTENT_REQ, 4);
    auto content = worldtest::await<mm::PBMsgS2CQueryMailContentRes>(*me, mm::ID_S2C_MAIL_QUERY_CONTENT_RES);
    ASSERT_TRUE(content);
    ASSERT_EQ(content->maildetail().props_list().props_list_size(), 1);
    EXPECT_EQ(content->maildetail().props_list().props_list(0).props_info_id(), 20001);
    auto unread = worldtest::await<mm::PBMsgS2CUnreadMailNotify>(*me, mm::ID_S2C_MAIL_UNREAD_MAIL_NOTIFY);
    ASSERT_TRUE(unread);
    EXPECT_EQ(unread->unreadcount(), 1u) << "the note is still unread";

    sendMail<mm::PBMsgC2SMailGetAwardReq>(*me, mm::ID_C2S_MAIL_GET_AWARD_REQ, 4);
    auto bag = worldtest::await<mp::PBMsgPropsNotify>(*me, mp::ID_PROPS_NOTIFY);
    ASSERT_TRUE(bag);
    ASSERT_EQ(bag->props_list_size(), 1);
    EXPECT_EQ(bag->props_list(0).props().props().props_info().props_id(), 20001);
    auto claimed = worldtest::await<mm::PBMsgS2CMailGetAwardRes>(*me, mm::ID_S2C_MAIL_GET_AWARD_RES);
    ASSERT_TRUE(claimed);
    EXPECT_EQ(claimed->mailid(), 4u);
    ASSERT_EQ(claimed->drop_list().props_list_size(), 1);
    EXPECT_EQ(claimed->drop_list().props_list(0).props_num(), 3);
    auto deleted = worldtest::await<mm::PBMsgS2CDeleteMailRes>(*me, mm::ID_S2C_MAIL_DELETE_MAIL_RES);
    ASSERT_TRUE(deleted);
    EXPECT_EQ(deleted->mailid(), 4u);
    const auto state = world->account("me");
    EXPECT_EQ(state->itemCount(20001), 3);
    ASSERT_EQ(state->mail.size(), 1u);
    EXPECT_EQ(state->mail[0].id, 5);
    EXPECT_TRUE(world->refusals().empty());
}

TEST_F(MailWorldTest, WhatTheBoxDoesNotAllowIsRefusedWithTheMailCodes) {
    // A full bag: as many grids as the limit, none of them tea.
    world->editAccount("other", [](PlayerState& p) {
        p.mail = {testserver::Mail{1, "", "Tea", "", false, 1, 0, 0, {{0, mp::DROP_TYPE_PROPS, 20001, 1}}}};
        // The limit is set to what the bag holds already, so a bag of 5 entries, for example, gets
        // a limit of 5 and has no room for a new one. The item must not be in the bag beforehand,
        // as the last check expects a count of 0.
        p.bagLimit = static_cast<std::int32_t>(p.bag.size());
    });
    auto me = login("me");
    auto other = login("other");
    // The missing mail 77 is asked for in two ways, and each request has its own code for it: one
    // for reading, another for claiming.
    EXPECT_EQ(refusedFor(*me, [&] { sendMail<mm::PBMsgC2SQueryMailContentReq>(*me, mm::ID_C2S_MAIL_QUERY_CONTENT_REQ, 77); }),
              err_code::ERR_MAIL_QUERY_CONTENT_NO_EXIST);
    EXPECT_EQ(refusedFor(*me, [&] { sendMail<mm::PBMsgC2SMailGetAwardReq>(*me, mm::ID_C2S_MAIL_GET_AWARD_REQ, 77); }),
              err_code::ERR_MAIL_MAIL_NO_EXIST);
    // Mail 5 never had an attachment, and the answer is the code for an award already taken.
    EXPECT_EQ(refusedFor(*me, [&] { sendMail<mm::PBMsgC2SMailGetAwardReq>(*me, mm::ID_C2S_MAIL_GET_AWARD_REQ, 5); }),
              err_code::ERR_MAIL_AWARD_HAD_GOT);
    EXPECT_EQ(refusedFor(*other, [&] { sendMail<mm::PBMsgC2SMailGetAwardReq>(*other, mm::ID_C2S_MAIL_GET_AWARD_REQ, 1); }),
              err_code::ERR_MAIL_PACK_FULL);
    // No refusal may leave half a claim behind: both boxes keep their mails, and the bag of other
    // has no tea.
    EXPECT_EQ(world->account("me")->mail.size(), 2u);
    EXPECT_EQ(world->account("other")->mail.size(), 1u);
    EXPECT_EQ(world->account("other")->itemCount(20001), 0);
}

TEST_F(SocialWorldTest, ATitleWornGoesOutInTheValuesBeforeTheAnswerAndAtTheNextLogin) {
    ASSERT_NE(titles, nullptr);
    // The third argument makes me the owner of title 1. Title 22 is added without an owner, so it
    // is listed with is_get 0 and cannot be worn.
    titles->addTitle(1, 1, "me");
    titles->addTitle(22, 1);
    auto me = login("me");
    me->send(mt::ID_GET_TITLE_LIST_REQ, mt::PBMsgTitleListReq{});
    auto list = worldtest::await<mt::PBMsgTitleListRes>(*me, mt::ID_GET_TITLE_LIST_RES);
    ASSERT_TRUE(list);
    ASSERT_EQ(list->title_list().title_list_size(), 2);
    EXPECT_EQ(list->title_list().title_list(0).is_get(), 1);
    EXPECT_EQ(list->title_list().title_list(1).is_get(), 0);
    EXPECT_EQ(list->title_list().choose_title_id(), 0);

    mt::PBMsgChooseTitleReq choose;
    choose.set_choose_title_id(1);
    me->send(mt::ID_CHOOSE_TITLE_REQ, choose);
    auto chosen = worldtest::await<mt::PBMsgChooseTitleRes>(*me, mt::ID_CHOOSE_TITLE_RES);
    ASSERT_TRUE(chosen);
    EXPECT_EQ(chosen->choose_title_id(), 1);
    // The values came first, so a screen the answer refreshes already has the title.
    std::optional<size_t> valuesAt, answerAt;
    // Awaiting the answer does not tell what came before it, so the positions are looked up in the
    // client's record of frames. The first answer and the first values with a title count; values
    // without a title are skipped.
    const auto& frames = me->received();
    for (size_t i = 0; i < frames.size(); ++i) {
        if (frames[i].id == mt::ID_CHOOSE_TITLE_RES && !answerAt) answerAt = i;
        if (frames[i].id != module_core::ID_PLAYER_NUMERICAL_NOTIFY || valuesAt) continue;
        auto values = frames[i].as<module_core::PBMsgRoleNumericalValueNotify>();
        if (values && values->numerical().has_title()) {
            valuesAt = i;
            EXPECT_EQ(values->numerical().title().title_id(), 1);
            EXPECT_EQ(values->numerical().level(), -1) << "nothing else changes";
        }
    }
    ASSERT_TRUE(valuesAt && answerAt);
    EXPECT_LT(*valuesAt, *answerAt);

    EXPECT_EQ(refusedFor(*me, [&] {
                  mt::PBMsgChooseTitleReq locked;
                  locked.set_choose_title_id(22);
                  me->send(mt::ID_CHOOSE_TITLE_REQ, locked);
              }),
              err_code::ERR_TITLE_NO_COMPLATE);
    EXPECT_EQ(titles->worn("me"), 1) << "the refusal keeps the title worn";

    // A second connection of the same account, opened while the first client still exists; what it
    // receives can therefore not be left over from the frames above.
    auto again = worldtest::loggedIn(server.port(), "me");
    std::optional<module_core::PBMsgRoleNumericalValueNotify> atLogin;
    // A login can bring several value notices, so the loop reads on until one has a title. It also
    // ends when no further notice comes; atLogin then holds the last one, perhaps without a title,
    // which is why the check below asks again.
    while (auto frame = again->waitFor(module_core::ID_PLAYER_NUMERICAL_NOTIFY)) {
        atLogin = frame->as<module_core::PBMsgRoleNumericalValueNotify>();
        if (atLogin && atLogin->numerical().has_title()) break;
    }
    ASSERT_TRUE(atLogin && atLogin->numerical().has_title()) << "the worn title at the login";
    EXPECT_EQ(atLogin->numerical().title().title_id(), 1);
}

// Works on its own server with a single account, so that the friends, mails and titles found later
// come from the sample.
TEST(SocialSample, GivesTheAccountAFriendASuggestionAMailWithAnItemAndTitlesOnce) {
    testserver::TestServer server;
    auto world = testserver::GameWorld::create(server);
    ASSERT_TRUE(testserver::installWorlds(*world, "friends,mail,titles").empty());
    world->addAccount(testserver::sampleAccount("ann", "ann", 10002));
    testserver::addSocialSample(*world, "ann");
    // The second call must add nothing, which the sizes of 1 below show, and the call for an
    // unknown account must not create it.
    testserver::addSocialSample(*world, "ann");
    testserver::addSocialSample(*world, "nobody");
    const auto ann = world->account("ann");
    ASSERT_TRUE(ann);
    EXPECT_EQ(ann->friends, std::vector<std::string>{testserver::kSocialFriendAccount});
    const auto shu = world->account(testserver::kSocialFriendAccount);
    ASSERT_TRUE(shu);
    EXPECT_EQ(shu->friends, std::vector<std::string>{"ann"});
    const auto yan = world->account(testserver::kSocialSuggestionAccount);
    ASSERT_TRUE(yan);
    EXPECT_TRUE(yan->friends.empty());
    ASSERT_EQ(ann->mail.size(), 1u);
    ASSERT_EQ(ann->mail[0].attachments.size(), 1u);
    EXPECT_EQ(ann->mail[0].attachments[0].itemId, testserver::kSocialMailItem);
    EXPECT_EQ(ann->itemCount(testserver::kSocialMailItem), 0) << "not in the bag before the claim";
    EXPECT_FALSE(world->account("nobody"));

    auto client = worldtest::loggedIn(server.port(), "ann");
    client->send(mt::ID_GET_TITLE_LIST_REQ, mt::PBMsgTitleListReq{});
    auto list = worldtest::await<mt::PBMsgTitleListRes>(*client, mt::ID_GET_TITLE_LIST_RES);
    ASSERT_TRUE(list);
    std::vector<std::int32_t> owned;
    for (const auto& t : list->title_list().title_list())
        if (t.is_get() != 0) owned.push_back(t.title().title_id());
    // The extra parentheses keep the comma in the braces from splitting the macro's argument.
    EXPECT_EQ(owned, (std::vector<std::int32_t>{1, 21}));
    EXPECT_EQ(list->title_list().title_list_size(), 4);
}

}  // namespace

// The face world through a bare client connection: the module switches at login, the face list
// by kind, face changes and their refusals, the portrait version under the cooldown, the
// cooldown ended for gold, the notices that keep the lists in step with the account, and the
// empty-message form of the two bodiless requests decoded as empty messages.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>

#include "net/wire_frame.h"
#include "protocol/err_code.pb.h"
#include "protocol/module_change_info.pb.h"
#include "protocol/module_core.pb.h"
#include "testing/server/test_server.h"
#include "testing/server/world/face_world.h"
#include "testing/server/world/game_world.h"
#include "testing/server/world/world_client.h"
#include "testing/server/world/world_modules.h"
#include "world_test_kit.h"

namespace {

namespace mci = module_change_info;
namespace mc = module_core;
using worldtest::await;
using worldtest::refusalCodes;

constexpr std::int64_t kNow = 1'700'000'000;  // the world's default server time, in seconds

class FaceWorldTest : public ::testing::Test {
protected:
    FaceWorldTest() {
        world = testserver::GameWorld::create(server);
        testserver::PlayerState ann = testserver::sampleAccount("ann", "Su Yun", 20001);
        ann.vipLevel = 8;
        ann.values[module_props::NUMERICAL_GOLD] = 120;
        testserver::addFaceSample(ann, kNow);
        world->addAccount(ann);
        EXPECT_EQ(testserver::installWorlds(*world, "faces"), "");
        EXPECT_NE(dynamic_cast<testserver::FaceWorld*>(world->module("faces")), nullptr);
    }
    void login() {
        ASSERT_TRUE(client.login("ann"));
        ASSERT_TRUE(client.waitFor(mc::ID_ROLE_BASE_RES));
    }
    std::optional<mci::PBMsgFaceReplaceRes> change(std::uint32_t id, std::uint32_t type) {
        mci::PBMsgFaceReplaceReq req;
        req.mutable_face()->set_face_id(id);
        req.mutable_face()->set_face_type(type);
        client.send(mci::ID_C2S_FACE_REPLACE_REQ, req);
        return await<mci::PBMsgFaceReplaceRes>(client, mci::ID_S2C_FACE_REPLACE_RES);
    }
    void version(std::int32_t v) {
        mc::PBMsgChangeCustomFaceVersionReq req;
        req.set_version(v);
        client.send(mc::ID_CHANGE_CUSTOM_FACE_VERSION_REQ, req);
    }
    std::int32_t lastError() {
        if (!client.waitFor(mc::ID_ERR_CODE_NOTICE)) return 0;
        return client.errorCodes().back();
    }
    testserver::PlayerState ann() { return *world->account("ann"); }

    testserver::TestServer server;
    std::shared_ptr<testserver::GameWorld> world;
    testserver::WorldClient client{server.port()};
};

TEST_F(FaceWorldTest, LoginSwitchesThePortraitAndVipModulesOnAndTheListGivesEveryKind) {
    login();
    // The faces world's switch, then the login's own (with the VIP module).
    std::set<std::pair<int, int>> statuses;
    for (int notice = 0; notice < 2; ++notice) {
        auto modules = await<mc::PBMsgModuleStatusNotify>(client, mc::ID_S2C_MODULE_STATUS_NOTIFY);
        ASSERT_TRUE(modules);
        for (const auto& s : modules->module_status()) statuses.insert({s.module_type(), s.status()});
    }
    EXPECT_TRUE(statuses.count({testserver::kModuleCustomFace, 1}));
    EXPECT_TRUE(statuses.count({testserver::kModuleVip, 1}));

    client.send(mci::ID_C2S_FACE_INFO_REQ, mci::PBMsgFaceInfoReq{});
    auto list = await<mci::PBMsgFaceInfoRes>(client, mci::ID_S2C_FACE_INFO_RES);
    ASSERT_TRUE(list);
    std::map<std::uint32_t, int> byKind;
    std::map<std::uint32_t, bool> vipLocked;
    for (const mci::PBFace& f : list->faces()) {
        ++byKind[f.face_type()];
        if (f.face_type() == 3) vipLocked[f.unlock_vip_lvl()] = f.is_lock();
    }
    EXPECT_EQ(byKind[1], 2) << "the two sample heroines";
    EXPECT_EQ(byKind[2], 1);
    EXPECT_EQ(byKind[3], 5);
    EXPECT_EQ(byKind[4], 1);
    EXPECT_EQ(vipLocked, (std::map<std::uint32_t, bool>{{6, false}, {8, false}, {9, true}, {12, true}, {13, true}}));
}

// An owned face, the lead's own face as common, and what is refused: a face not held, a face of
// another kind (a preset face asked as an unlock face too), a VIP face above the account's level.
// A refusal changes nothing.
TEST_F(FaceWorldTest, FaceChangesAndTheirRefusals) {
    login();
    auto own = change(1001, 1);
    ASSERT_TRUE(own);
    EXPECT_EQ(own->face().face_id(), 1001u);
    EXPECT_EQ(ann().curFaceId, 1001);
    ASSERT_TRUE(change(1005, 3)) << "a VIP face of level 8 at VIP 8";
    EXPECT_EQ(ann().curFaceId, 1005);

    struct Refused {
        std::uint32_t id, type;
        std::int32_t code;
    };
    for (const Refused& r : {Refused{1006, 3, err_code::ERR_FACE_VIP_LEVEL_NOT_ENOUGH},
                             Refused{4242, 1, err_code::ERR_FACE_NOT_EXISTS},
                             Refused{testserver::kSampleUnlockFace, 1, err_code::ERR_FACE_NOT_EXISTS},
                             Refused{1003, 2, err_code::ERR_FACE_NOT_EXISTS}}) {
        mci::PBMsgFaceReplaceReq req;
        req.mutable_face()->set_face_id(r.id);
        req.mutable_face()->set_face_type(r.type);
        client.send(mci::ID_C2S_FACE_REPLACE_REQ, req);
        EXPECT_EQ(lastError(), r.code) << r.id;
        EXPECT_EQ(ann().curFaceId, 1005) << r.id;
    }
}

// Every preset face of the portrait screen (the hero face table) is worn as a common face, owned
// or not and whatever the VIP level, and stays worn when the lists are brought in step.
TEST_F(FaceWorldTest, EveryPresetFaceOfTheFaceTableIsWornAsACommonFace) {
    ASSERT_EQ(testserver::presetFaces(), (std::vector<std::int32_t>{1002, 1003, 1004, 1005, 1006}));
    world->editAccount("ann", [](testserver::PlayerState& p) { p.vipLevel = 0; });
    login();
    for (std::int32_t id : testserver::presetFaces()) {
        auto worn = change(static_cast<std::uint32_t>(id), 1);
        ASSERT_TRUE(worn) << id;
        EXPECT_EQ(worn->face().face_id(), static_cast<std::uint32_t>(id));
        EXPECT_EQ(worn->face().face_type(), 1u);
        EXPECT_EQ(ann().curFaceId, id);
    }
    client.send(mci::ID_C2S_FACE_INFO_REQ, mci::PBMsgFaceInfoReq{});
    ASSERT_TRUE(client.waitFor(mci::ID_S2C_FACE_INFO_RES));
    client.drain();
    for (const auto& f : client.received()) EXPECT_NE(f.id, mci::ID_S2C_CUR_FACE_UPDATE_NOTIFY);
    EXPECT_EQ(ann().curFaceId, 1006);
    EXPECT_TRUE(world->refusals().empty());
}

// The list follows the account: a heroine gained adds her face (13317), a lower VIP level sends
// the VIP list again (13318) and takes off the VIP face it no longer allows (13319).
TEST_F(FaceWorldTest, NoticesKeepTheClientsListsInStepWithTheAccount) {
    // At VIP 12, to wear the VIP face of level 12, which is no preset face.
    world->editAccount("ann", [](testserver::PlayerState& p) { p.vipLevel = 12; });
    login();
    client.send(mci::ID_C2S_FACE_INFO_REQ, mci::PBMsgFaceInfoReq{});
    ASSERT_TRUE(client.waitFor(mci::ID_S2C_FACE_INFO_RES));
    ASSERT_TRUE(change(1008, 3));
    world->editAccount("ann", [](testserver::PlayerState& p) {
        p.heroes.push_back(testserver::OwnedHero{9, 1009, 10});
        p.vipLevel = 6;
    });

    client.send(mci::ID_C2S_FACE_INFO_REQ, mci::PBMsgFaceInfoReq{});
    auto gained = await<mci::PBMsgFaceNotify>(client, mci::ID_S2C_FACE_NOTIFY);
    ASSERT_TRUE(gained);
    ASSERT_EQ(gained->face_size(), 1);
    EXPECT_EQ(gained->face(0).face_id(), 1009u);
    EXPECT_EQ(gained->face(0).face_type(), 1u);
    auto vip = await<mci::PBMsgVipFaceUpdateNotify>(client, mci::ID_S2C_VIP_FACE_UPDATE_NOTIFY);
    ASSERT_TRUE(vip);
    EXPECT_EQ(std::count_if(vip->faces().begin(), vip->faces().end(), [](const auto& f) { return f.is_lock(); }), 4);
    auto current = await<mci::PBMsgCurFaceUpdateNotify>(client, mci::ID_S2C_CUR_FACE_UPDATE_NOTIFY);
    ASSERT_TRUE(current);
    EXPECT_EQ(current->face().face_id(), 1001u) << "back to the lead's own face";
    EXPECT_EQ(ann().curFaceId, 1001);

    client.send(mci::ID_C2S_FACE_INFO_REQ, mci::PBMsgFaceInfoReq{});
    ASSERT_TRUE(client.waitFor(mci::ID_S2C_FACE_INFO_RES));
    client.drain();
    int notices = 0;
    for (const auto& f : client.received())
        notices += f.id == mci::ID_S2C_FACE_NOTIFY || f.id == mci::ID_S2C_VIP_FACE_UPDATE_NOTIFY;
    EXPECT_EQ(notices, 2) << "nothing new: no notice again";
}

// 1086 and 1089 arrive in the empty-message form and are answered; a new portrait waits for the
// cooldown, which gold ends; an accepted portrait starts the next wait. Stale versions and too
// little gold are refused and change nothing.
TEST_F(FaceWorldTest, PortraitVersionUnderTheCooldownAndTheCooldownEndedForGold) {
    login();
    client.sendBody(mc::ID_C2S_ENTER_CUSTOM_FACE_REQ, std::string(net::kEmptyMessageBody));
    auto enter = await<mc::PBMsgEnterCustomFaceRes>(client, mc::ID_S2C_ENTER_CUSTOM_FACE_RES);
    ASSERT_TRUE(enter);
    EXPECT_EQ(enter->clear_face_cd_gold(), testserver::kFaceClearGold);
    EXPECT_EQ(enter->can_commit_time(), kNow + testserver::kFaceSampleWaitSeconds);
    for (const testserver::ClientFrame& f : server.frames()) {
        if (f.id != mc::ID_C2S_ENTER_CUSTOM_FACE_REQ) continue;
        EXPECT_EQ(f.body, std::string("\x01\x03\x05", 3));
        EXPECT_FALSE(f.decodeFailed);
        ASSERT_TRUE(f.message);
        EXPECT_EQ(f.message->ByteSizeLong(), 0u);
    }

    client.sendBody(mc::ID_C2S_CLEAR_CUSTOM_FACE_CD_REQ, std::string(net::kEmptyMessageBody));
    auto cleared = await<mc::PBMsgChangeCustomFaceInfoNotify>(client, mc::ID_S2C_CHANGE_CUSTOM_FACE_INFO_NOTIFY);
    ASSERT_TRUE(cleared) << "the empty-message form is an empty request, not a malformed one";
    EXPECT_EQ(cleared->can_commit_time(), kNow);
    EXPECT_EQ(ann().value(module_props::NUMERICAL_GOLD), 120 - testserver::kFaceClearGold);
    EXPECT_TRUE(world->refusals().empty());
}

TEST_F(FaceWorldTest, APortraitWaitsForTheCooldownAndStaleVersionsAreRefused) {
    login();
    version(5);  // the change count must be the next one, 1
    EXPECT_EQ(lastError(), err_code::ERR_INVALID_PARAME);
    version(3);  // on, before the wait is over
    EXPECT_EQ(lastError(), err_code::ERR_CUSTOM_FACE_CD_LIMIT);
    EXPECT_EQ(ann().faceVersion, 0);

    version(2);  // off is never held back
    auto off = await<mc::PBMsgChangeCustomFaceVersionRes>(client, mc::ID_CHANGE_CUSTOM_FACE_VERSION_RES);
    ASSERT_TRUE(off);
    EXPECT_EQ(off->version(), 2);

    world->editAccount("ann", [](testserver::PlayerState& p) { p.faceCommitTime = kNow; });  // the wait is over
    version(5);
    auto on = await<mc::PBMsgChangeCustomFaceVersionRes>(client, mc::ID_CHANGE_CUSTOM_FACE_VERSION_RES);
    ASSERT_TRUE(on);
    EXPECT_EQ(on->version(), 5);
    auto wait = await<mc::PBMsgChangeCustomFaceInfoNotify>(client, mc::ID_S2C_CHANGE_CUSTOM_FACE_INFO_NOTIFY);
    ASSERT_TRUE(wait);
    const std::int64_t next = kNow + testserver::kFaceCooldownSeconds;
    EXPECT_EQ(wait->can_commit_time(), next);
    EXPECT_EQ(ann().faceVersion, 5);
    EXPECT_EQ(refusalCodes(*world), (std::vector<std::int32_t>{err_code::ERR_INVALID_PARAME,
                                                               err_code::ERR_CUSTOM_FACE_CD_LIMIT}));

    world->editAccount("ann", [](testserver::PlayerState& p) { p.values[module_props::NUMERICAL_GOLD] = 10; });
    client.sendBody(mc::ID_C2S_CLEAR_CUSTOM_FACE_CD_REQ, std::string(net::kEmptyMessageBody));
    EXPECT_EQ(lastError(), err_code::ERR_GOLD_NOT_ENOUGH);
    EXPECT_EQ(ann().faceCommitTime, next);
    EXPECT_EQ(ann().value(module_props::NUMERICAL_GOLD), 10);
}

}  // namespace

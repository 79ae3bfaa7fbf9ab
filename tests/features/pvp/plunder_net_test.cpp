// Plunder's replies pushed by a bare test server and the main screen's rules: which reply
// opens and which posts, the token purchase that is used up, the challenge's fight bundle, the
// compound lock that every reply lifts, and the strip, clock and percentage rules.
#include <gtest/gtest.h>

#include "features/items/pack_data.h"
#include "features/pvp/plunder/plunder_net.h"
#include "features/pvp/plunder/plunder_screens.h"
#include "net_fixture.h"
#include "protocol/module_core.pb.h"
#include "protocol/module_plunder.pb.h"
#include "protocol/module_props.pb.h"
#include "protocol/module_shop.pb.h"
#include "testing/server/world/player_state.h"

namespace pvptest {
namespace {

namespace mp = module_plunder;
using features::pvp::PlunderRules;

// Runs the plunder code against a server that answers nothing by itself: a test calls a request or
// presses the screen, pushes the reply with push(), then checks the popups, the posted messages
// and the server's record. targets() and entry() build the replies that several tests share.
class PlunderNetTest : public NetPvpTest {
protected:
    // start() comes first because it builds the UI and connects. The screens are stubbed before a
    // test can open them, and watch() is called before the first push because posted counts only
    // from the moment of subscribing.
    void SetUp() override {
        start();
        stubScreen(features::pvp::kPlunderFragmentDetailPopup);
        stubScreen(features::pvp::kPlunderBuyTokenPopup);
        stubScreen("panels/GainPropPopup");
        watch({core::MsgID::PLUNDER_TARGET_REFRESH, core::MsgID::PLUNDER_COMPOUND, core::MsgID::FIGHT_START});
        // A bag with the first fragment of the sample treasure.
        testserver::PlayerState account = testserver::sampleAccount("net", "Net", kRoleId);
        // entry() lists the treasure's fragments as 50101 and 50102, so the bag holds one of the
        // two, and 50102 is the one the tests go plundering for.
        account.addItem(50101, 1);
        const auto base = account.roleBase(0);
        // The pointer leads into base, which is why base is a named local: the list has to live
        // through this call.
        features::items::PackData::Instance().InitPackData(
            &base.props_pack().player_pack_().grid_list());
    }

    // The first list and the refresh share this message type, so a test chooses between them by
    // the id it pushes under. Role 4242 is the one the challenge test attacks.
    static mp::PBPlunderGetChallengeListRes targets() {
        mp::PBPlunderGetChallengeListRes res;
        res.set_plunder_frag_id(50102);
        mp::PBPlunderRoleInfo* role = res.add_roles_info();
        role->set_target_type(mp::EM_ROLE);
        role->mutable_role_display()->set_role_id(4242);
        // The name carries a colour tag so that a label passing it through unchanged can be told
        // from one that neutralises it.
        role->mutable_role_display()->set_role_name("[ff0000]Admin[-]");
        return res;
    }
    static mp::PBPlunderEnterRes entry() {
        mp::PBPlunderEnterRes res;
        res.set_props_id(60101);
        // 3725 seconds are 1 hour, 2 minutes and 5 seconds, which the screen test expects to read
        // as 01:02:05.
        res.set_avoid_war_remain_time(3725);
        mp::PBPlunderFragListInfo* t = res.mutable_props_list()->add_props_list();
        t->set_props_id(60101);
        t->set_compound_props_id(60101);
        for (int id : {50101, 50102}) t->add_frag_list()->set_plunder_frag_id(id);
        return res;
    }
};

// Both halves push the same payload, so the message id alone decides between opening the target
// popup in place of the detail popup and posting a refresh.
TEST_F(PlunderNetTest, TheFirstListOpensAndARefreshOnlyPosts) {
    ui::PanelManager::Instance().ShowPopup(features::pvp::kPlunderFragmentDetailPopup);
    frames(2);
    features::pvp::PlunderRequest::PlunderGetTarget(50102, mp::ID_PLUNDER_GET_CHALLENGE_LIST_REQ);
    push(mp::ID_PLUNDER_GET_CHALLENGE_LIST_RES, targets());
    EXPECT_TRUE(popupOpen(features::pvp::kPlunderTargetSelectPopup));
    EXPECT_FALSE(popupOpen(features::pvp::kPlunderFragmentDetailPopup));
    // Another player's name is drawn as text, not as markup.
    EXPECT_EQ(labelText("UIRoot/PopupCanvas/PlunderTargetSelectPopup(Clone)/Offset/List/Row0/TargetName").find("[ff0000]Admin"),
              std::string::npos);

    features::pvp::PlunderRequest::PlunderGetTarget(50102,
                                                    mp::ID_PLUNDER_REFRESH_CHALLENGE_LIST_REQ);
    push(mp::ID_PLUNDER_REFRESH_CHALLENGE_LIST_RES, targets());
    // The count runs from SetUp, so 1 also shows that the first list posted no refresh.
    EXPECT_EQ(posted[core::MsgID::PLUNDER_TARGET_REFRESH], 1);
    auto list = lastRequest<mp::PBPlunderGetChallengeListReq>(mp::ID_PLUNDER_REFRESH_CHALLENGE_LIST_REQ);
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->plunder_frag_id(), 50102);
}

// With 5 bought of a limit of 5 nothing is left to buy, so the purchase popup stays shut and
// request 1075 goes out instead. With 4 of 5 one is left and the popup opens.
TEST_F(PlunderNetTest, AUsedUpTokenPurchaseAsksForTheVipInformation) {
    mp::PBMsgPlunderTokenGoodsInfoRes res;
    res.mutable_shop_goods()->set_goods_id(7001);
    res.mutable_shop_goods()->set_goods_num_limit(5);
    res.mutable_shop_goods()->set_goods_buy_num(5);
    features::pvp::PlunderRequest::PlunderTokenGetGoodsInfo();
    push(mp::ID_PLUNDER_TOKEN_GOODS_INFO_RES, res);
    EXPECT_FALSE(popupOpen(features::pvp::kPlunderBuyTokenPopup));
    EXPECT_EQ(requestsOf(1075), 1);

    res.mutable_shop_goods()->set_goods_buy_num(4);
    features::pvp::PlunderRequest::PlunderTokenGetGoodsInfo();
    push(mp::ID_PLUNDER_TOKEN_GOODS_INFO_RES, res);
    EXPECT_TRUE(popupOpen(features::pvp::kPlunderBuyTokenPopup));
    // requestsOf() counts over the whole connection, so an unchanged 1 means that the second reply
    // sent no further request.
    EXPECT_EQ(requestsOf(1075), 1);
}

TEST_F(PlunderNetTest, AChallengeResultClosesTheListAndStartsTheReplay) {
    features::pvp::PlunderRequest::PlunderGetTarget(50102, mp::ID_PLUNDER_GET_CHALLENGE_LIST_REQ);
    push(mp::ID_PLUNDER_GET_CHALLENGE_LIST_RES, targets());
    ASSERT_TRUE(popupOpen(features::pvp::kPlunderTargetSelectPopup));
    features::pvp::PlunderRequest::PlunderChallenge(4242, features::pvp::kPlunderTargetRole, 50102,
                                                    true);
    auto sent = lastRequest<mp::PBPlunderChallengeResultReq>(mp::ID_PLUNDER_CHALLENG_INFO_REQ);
    ASSERT_NE(sent, nullptr);
    EXPECT_EQ(sent->role_id(), 4242);
    EXPECT_FALSE(sent->has_fight_verify());
    mp::PBPlunderChallengeResultRes res;
    res.set_plunder_frag_id(50102);
    res.mutable_end_report()->set_fight_result(1);
    push(mp::ID_PLUNDER_CHALLENG_RESULT_RES, res);
    frames(10);
    EXPECT_FALSE(popupOpen(features::pvp::kPlunderTargetSelectPopup));
    // This has to be an ASSERT: without a posted message, the lookup in lastBundle below would
    // insert a null bundle and the loop would dereference it.
    ASSERT_EQ(posted[core::MsgID::FIGHT_START], 1);
    const core::BundlePtr& bundle = lastBundle[core::MsgID::FIGHT_START];
    for (const char* key : {"FightData", "isReplay", "report", "fightType"}) EXPECT_TRUE(bundle->contains(key)) << key;
    EXPECT_EQ(bundle->getValue<int>("fightType"), 2);
}

// Follows one screen through entry, countdown, a locked press, a failed reply and a second press.
// The mask is the lock: while it is shown, a further press sends nothing.
TEST_F(PlunderNetTest, EveryCompoundReplyLiftsTheMaskAndOnePressSendsOnce) {
    features::pvp::PlunderRequest::PlunderEnter(0);
    push(mp::ID_PLUNDER_ENTER_RES, entry());
    auto* screen = dynamic_cast<features::pvp::PlunderPopup*>(
        ui::PanelManager::Instance().CheckPanelBase(features::pvp::kPlunderPopup));
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->selectedId(), 60101);
    EXPECT_EQ(labelText("UIRoot/PopupCanvas/PlunderPopup(Clone)/Offset/TimeParent/AvoidTime"), "01:02:05");
    // Five seconds off 3725 leave 3720, exactly 62 minutes, hence 01:02:00 after the next frames.
    clock.advanceMs(5'000);
    frames(2);
    EXPECT_EQ(labelText("UIRoot/PopupCanvas/PlunderPopup(Clone)/Offset/TimeParent/AvoidTime"), "01:02:00");

    screen->OnClickCompound();
    screen->OnClickCompound();
    EXPECT_TRUE(screen->maskShown());
    EXPECT_EQ(requestsOf(mp::ID_PLUNDER_COMPOUND_REQ), 1);
    mp::PBPlunderCompoundRes failed;
    // A failure is the telling case, since a lock lifted only on success would leave the button
    // dead here.
    failed.set_result(mp::EM_FAILED);
    *failed.mutable_props_list() = entry().props_list();
    push(mp::ID_PLUNDER_COMPOUND_RES, failed);
    EXPECT_FALSE(screen->maskShown());
    // The same treasure stays selected after the re-sort, and the next press goes out.
    EXPECT_EQ(screen->selectedId(), 60101);
    screen->OnClickCompound();
    // The total includes the first press, so 2 means exactly one new request.
    EXPECT_EQ(requestsOf(mp::ID_PLUNDER_COMPOUND_REQ), 2);
}

TEST(PlunderRules, StripClockAndPercent) {
    // Eight entries 90 wide: three steps left, never beyond.
    float x = 0;
    std::vector<float> seen;
    // The loop is capped at five rounds, so a strip that never stops fails the comparison below
    // instead of hanging the test.
    for (int i = 0; i < 5; ++i) {
        auto next = PlunderRules::stripTarget(x, 90, 8, true);
        if (!next) break;
        x = *next;
        seen.push_back(x);
    }
    EXPECT_EQ(seen, (std::vector<float>{-90, -180, -270}));
    EXPECT_FALSE(PlunderRules::stripTarget(0, 90, 8, false));
    // Five entries already fit, so there is no step to take; with eight, 8 - 5 = 3 steps end at
    // -270.
    EXPECT_FALSE(PlunderRules::stripTarget(0, 90, 5, true));
    EXPECT_EQ(PlunderRules::stripTarget(-270, 90, 8, false), -180.0f);

    EXPECT_EQ(PlunderRules::clock(3725), "01:02:05");
    // A time already past is shown as zero, not as a negative clock.
    EXPECT_EQ(PlunderRules::clock(-4), "00:00:00");
    // The input is in hundredths of a percent: 1550 / 100 = 15.5. Trailing zeros are dropped, but
    // the inner zero of 1505 must survive, or 15.05 would read as 15.5.
    EXPECT_EQ(PlunderRules::percent(1550), "15.5%");
    EXPECT_EQ(PlunderRules::percent(1500), "15%");
    EXPECT_EQ(PlunderRules::percent(1555), "15.55%");
    EXPECT_EQ(PlunderRules::percent(1505), "15.05%");
}

}  // namespace
}  // namespace pvptest

#include "engine/render/material.h"
#include "engine/render/texture.h"
#include "features/pvp/plunder/fragment_texture_loader.h"

namespace pvptest {
namespace {

// The picture cache with a reader the test answers by hand.
class FragmentPictures : public PvpTest {
protected:
    // The loader is a single shared instance and the reader captures this fixture, so every test
    // installs its own. The reader only records the call; a load stays pending until the test
    // invokes the stored answer.
    FragmentPictures() {
        loader().setSource([this](const std::string& path, std::function<void(std::shared_ptr<engine::Texture2D>)> done) {
            reads.push_back(path);
            answers.push_back(std::move(done));
        });
    }
    static features::pvp::PlunderFragmentTextureLoader& loader() {
        return features::pvp::PlunderFragmentTextureLoader::Instance();
    }
    // Both vectors grow together, so answers[i] completes the read of reads[i].
    std::vector<std::string> reads;
    std::vector<std::function<void(std::shared_ptr<engine::Texture2D>)>> answers;
};

TEST_F(FragmentPictures, ConcurrentLoadsShareOneCountedMaterial) {
    auto* a = engine::GameObject::create("A");
    auto* b = engine::GameObject::create("B");
    std::vector<std::shared_ptr<engine::Material>> got;
    auto keep = [&](std::shared_ptr<engine::Material> m) { got.push_back(std::move(m)); };
    loader().Load("textures/pendant.png", a, keep);
    loader().Load("textures/pendant.png", b, keep);
    // The second load joined the pending read instead of starting another.
    ASSERT_EQ(reads.size(), 1u);
    // Both callbacks run inside this call, so the results are checked without running a frame.
    answers[0](std::make_shared<engine::Texture2D>(64, 64));
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[0], got[1]);
    EXPECT_EQ(loader().refCount("textures/pendant.png"), 2);
    // A later request shares it at once.
    loader().Load("textures/pendant.png", a, keep);
    EXPECT_EQ(reads.size(), 1u);
    // Shares are counted per load, not per object: a has loaded twice and b once, which makes 3
    // and calls for three unloads.
    EXPECT_EQ(loader().refCount("textures/pendant.png"), 3);
    for (int i = 0; i < 3; ++i) loader().Unload("textures/pendant.png");
    EXPECT_EQ(loader().refCount("textures/pendant.png"), 0);
    loader().Load("textures/pendant.png", a, keep);
    EXPECT_EQ(reads.size(), 2u);  // freed at zero: read again
}

TEST_F(FragmentPictures, AFailedLoadAnswersEveryoneAndIsTriedAgain) {
    auto* a = engine::GameObject::create("A");
    auto* gone = engine::GameObject::create("Gone");
    int nulls = 0, goneCalls = 0;
    // Adds 1 only when the callback receives a null material, so nulls counts failures that were
    // reported.
    loader().Load("textures/missing.png", a, [&](std::shared_ptr<engine::Material> m) { nulls += m == nullptr; });
    loader().Load("textures/missing.png", gone, [&](std::shared_ptr<engine::Material>) { ++goneCalls; });
    // The object must go before the answer arrives, as the test is about a waiter that vanishes
    // while the read is pending.
    engine::destroyNow(gone);
    answers[0](nullptr);
    EXPECT_EQ(nulls, 1);
    EXPECT_EQ(goneCalls, 0);  // a waiter gone before the answer hears nothing
    // A failure must clear the pending mark, or the next load would wait on a read that has
    // already ended.
    EXPECT_FALSE(loader().isPending("textures/missing.png"));
    EXPECT_EQ(loader().refCount("textures/missing.png"), 0);
    loader().Load("textures/missing.png", a, {});
    EXPECT_EQ(reads.size(), 2u);
    // A waiter gone before a good answer takes no share.
    auto* late = engine::GameObject::create("Late");
    loader().Load("textures/other.png", late, {});
    engine::destroyNow(late);
    // back() is needed because answers[1] belongs to the repeated read of the missing picture,
    // which is left unanswered.
    answers.back()(std::make_shared<engine::Texture2D>(8, 8));
    EXPECT_EQ(loader().refCount("textures/other.png"), 0);
}

}  // namespace
}  // namespace pvptest

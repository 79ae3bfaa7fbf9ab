// Attending the emperor: the replies and what they post, the picture definitions from XML, the
// popup's pages through real taps on the shipped template, the plate flip, the draw lock, the
// guarded start and claim, and the countdown on the driven server clock.
#include <gtest/gtest.h>

#include "app/hero_data/hero_series_config.h"
#include "config/error_config.h"
#include "core/msg_id.h"
#include "core/time_util.h"
#include "features/items/item_config.h"
#include "features/items/pack_data.h"
#include "features/palace/palace_services.h"
#include "features/palace/palace_shiqin_popup.h"
#include "features/palace/shiqin_image_data.h"
#include "gui/button.h"
#include "gui/label.h"
#include "palace_server_fixture.h"
#include "protocol/module_shiqin.pb.h"
#include "ui/framework/dialogs/toast.h"
#include "ui/widgets/register_controls.h"

namespace palacetest {
namespace {

namespace ms = module_shiqin;
using core::MsgID;
using features::palace::shiqin::Image::ShiQinImageData;

// ---------------------------------------------------------------- picture definitions

struct XmlCase {
    // Also the suffix of the generated test name, so it may hold only letters, digits and
    // underscores and must be unique in the list.
    const char* name;
    std::optional<std::string> text;  // none: the resource is missing
    size_t entries;
    // An empty text skips the log check; it does not demand a silent load.
    const char* logged;       // a line the load writes, or ""
    const char* firstBImage;  // BImage of id "1_2", or "" when none
};

// Resets the engine services before and after each case, so a text registered for one case cannot
// supply the next, above all the case that needs the resource to be missing.
class ShiQinXml : public ::testing::TestWithParam<XmlCase> {
protected:
    ShiQinXml() { engine::resetAllServices(); }
    ~ShiQinXml() override { engine::resetAllServices(); }
    engine::LogCapture log;
};

TEST_P(ShiQinXml, LoadsOnceAndKeepsTheFirstOfAnId) {
    const XmlCase& c = GetParam();
    // Points the resources at a folder that does not exist, so the shipped definitions cannot
    // stand in for a text that was not registered.
    engine::Resources::setRoot("/nonexistent");
    if (c.text) engine::Resources::registerText(ShiQinImageData::kResource, *c.text);
    // Created only after the text is registered, because its contents are checked straight away.
    const ShiQinImageData images;
    EXPECT_EQ(images.size(), c.entries);
    if (*c.logged) {
        EXPECT_TRUE(log.contains(c.logged)) << log.text();
    }
    // The lookup may find nothing; the comparison below turns that into an empty string, which is
    // what the cases without the id expect. The second argument, the fallback key, stays empty so
    // only "1_2" can match.
    auto pair = images.GetImgaePath("1_2", "");
    EXPECT_EQ(pair ? pair->BImage : std::string(), c.firstBImage);
}

// The three failing loads each leave zero entries but log a different line: no resource, text cut
// off inside an element, and valid XML without items. With the repeated id one entry remains and
// keeps "a", so the later "b" does not overwrite it.
INSTANTIATE_TEST_SUITE_P(
    Cases, ShiQinXml,
    ::testing::Values(
        XmlCase{"missing", std::nullopt, 0, "Load xmldefines/shiqin_config error.", ""},
        XmlCase{"malformed", std::string("<ShiQinImages><imageItem Id=\"1_2\""), 0,
                "config has some error!", ""},
        XmlCase{"empty_root", std::string("<ShiQinImages/>"), 0,
                "the config shiqin_config.xml has some erro or has no data!", ""},
        XmlCase{"repeated_id",
                std::string("<ShiQinImages><imageItem Id=\"1_2\" BImage=\"a\"/><imageItem "
                            "Id=\"1_2\" BImage=\"b\"/>"
                            "</ShiQinImages>"),
                1, "the key is repeated which id is:1_2", "a"},
        XmlCase{
            "normal",
            std::string(
                "<ShiQinImages><imageItem Id=\"1_2\" SImage=\"s\" BImage=\"big\" content=\"c\"/>"
                "<imageItem Id=\"nvnv\" content=\"two ladies\"/></ShiQinImages>"),
            2, "", "big"}),
    [](const auto& info) { return std::string(info.param.name); });

// The gender key ignores the order of the two people: (2, 1) and (1, 2) both give "nannv". A
// gender of 0 gives an empty key. The pair key joins the two numbers in the order passed, so 3 and
// 14 give "3_14".
TEST(ShiQinKeys, GenderPairsAndThePairKeyFallBack) {
    using features::palace::shiqin::Image::genderKey;
    EXPECT_EQ(genderKey(1, 1), "nannan");
    EXPECT_EQ(genderKey(2, 1), "nannv");
    EXPECT_EQ(genderKey(1, 2), "nannv");
    EXPECT_EQ(genderKey(2, 2), "nvnv");
    EXPECT_EQ(genderKey(0, 2), "");
    EXPECT_EQ(features::palace::shiqin::Image::pairKey(3, 14), "3_14");
}

// ---------------------------------------------------------------- the popup and the replies

constexpr const char* kPopup = "UIRoot/PopupCanvas/PalaceShiQinPopup(Clone)/";

class PalaceShiQin : public PalaceServerTest {
protected:
    // The stubs stand in for screens the popup can lead to; the tests ask only whether such a
    // screen opened. The clock and the texts are set here so that the countdown and captions have
    // known values.
    PalaceShiQin() {
        ui::registerControlComponents();
        for (const char* stub : {"panels/ItemCollectPopup", "panels/palace/ShiqinPartnerPopup"})
            stubScreen(stub);
        config::ProtoManager& registry = config::ProtoManager::Instance();
        registry.setProto(std::make_shared<features::items::ItemConfig>(), true);
        registry.setProto(std::make_shared<config::ErrorConfig>(), true);
        registry.setProto(std::make_shared<app::hero_data::HeroSeriesConfig>(), true);
        core::TimeUtil::init(kNow * 1000);
        // Tag1 takes two names and is the caption while the service runs; Tag2 adds a third part,
        // the description shown once it has finished.
        core::LanguageUtil::Init(
            "Common_Time_HMS = {hh}:{mm}:{ss}\nPalace_ShiQin_No_Servant = no servant\n"
            "Palace_ShiQin_Time2 = two hours\nPalace_ShiQin_Top_Tag1 = {0} with {1}\n"
            "Palace_ShiQin_Top_Tag2 = {0} with {1}: {2}\n");
        // Records the dot update as -1 in the same list as the posted messages, so one comparison
        // checks that both happened and in which order.
        palaceServices().calcPalaceShiqinDotStatus = [this] { posted.push_back(-1); };
    }

    // A record of a service not yet started: it sets neither the service time nor the time left,
    // which keeps the popup on its first page. By default the start costs one of item 40002.
    static ms::PBShiqinInfo preStart(std::vector<int> servants, int startItem = 40002,
                                     int need = 1) {
        ms::PBShiqinInfo info;
        info.set_customer_id(1);
        info.set_default_customer_id(1);
        for (int id : servants) {
            auto* s = info.add_servants();
            s->set_servant_id(id);
            s->set_service_type(2);
        }
        // The costs of choosing a customer and of drawing servants get a count but no item id;
        // only the cost of starting is set by the arguments.
        for (auto* c :
             {info.mutable_consume_select_customer(), info.mutable_consume_rand_servant()})
            c->add_props_list()->set_props_num(10);
        auto* start = info.mutable_consume_shiqin()->add_props_list();
        start->set_props_info_id(startItem);
        start->set_props_num(need);
        return info;
    }
    // The same record with a service time, which marks it as started. The time left may be 0:
    // started(0) still has a total of 3600 and so means finished, not unstarted.
    static ms::PBShiqinInfo started(int left, int total = 3600) {
        ms::PBShiqinInfo info = preStart({2});
        info.set_service_time(total);
        info.set_left_time(left);
        auto* award = info.mutable_award()->add_props_list();
        award->set_props_info_id(40002);
        award->set_props_num(3);
        return info;
    }
    // Sends the info reply without a request before it. The reply itself opens the popup, so tests
    // need no tap to get there.
    void open(const ms::PBShiqinInfo& info) {
        ms::PBMsgShiqinInfoRes res;
        *res.mutable_shiqin_info() = info;
        deliver(ms::ID_MODULE_SHIQIN_INFO_RES, res);
    }
    // For the other replies that carry the record. The message type and the id are given
    // separately, and the caller has to make them match.
    template <typename Res>
    void update(protocol::MessageId id, const ms::PBShiqinInfo& info) {
        Res res;
        *res.mutable_shiqin_info() = info;
        deliver(id, res);
    }
    // Null while the popup is not in the scene. The page accessors below dereference it directly,
    // so they may be used only after open.
    static PalaceShiQinPopup* popup() {
        auto* go = engine::GameObject::find("UIRoot/PopupCanvas/PalaceShiQinPopup(Clone)");
        return go ? go->getComponent<PalaceShiQinPopup>() : nullptr;
    }
    static PreStartPage& pre() { return *popup()->mprePage; }
    static StartedPage& page() { return *popup()->mstartedPage; }
    // Puts a single stack of one item into the player's pack, the stock against which the start
    // cost is checked.
    void giveItems(int id, int num) {
        google::protobuf::RepeatedPtrField<module_props::PBPropsGrid2> grids;
        auto* grid = grids.Add();
        grid->set_pos(1);
        grid->mutable_props()->mutable_props_info()->set_props_info_id(id);
        grid->mutable_props()->mutable_props_info()->set_props_num(num);
        grid->mutable_props()->mutable_props_info()->set_props_type(module_props::DROP_TYPE_PROPS);
        features::items::PackData::Instance().InitPackData(&grids);
    }
    // The index is the plate's place on the page, not its servant: with servants 2 and 3, Plate1
    // holds servant 3.
    std::string plate(int index) const {
        return std::string(kPopup) + "PreStart/Plates/Plate" + std::to_string(index);
    }
};

TEST_F(PalaceShiQin, ThePageFollowsTheServiceTimeAndABadServantListKeepsThePlates) {
    open(preStart({2, 3}));
    ASSERT_TRUE(popup());
    EXPECT_EQ(popup()->state(), PalaceShiQinPopup::ShiQinState::PreStart);
    EXPECT_EQ(pre().plates().size(), 2u);
    // Five servants are refused; the two plates stay.
    update<ms::PBMsgShiqinRandomServantRes>(ms::ID_MODULE_SHIQIN_RANDOM_SERVANT_RES,
                                            preStart({1, 2, 3, 4, 5}));
    EXPECT_TRUE(log.contains("the serverlist is not illegal!"));
    // The refused list changes nothing, not even partly. Plates are keyed by servant id, so
    // finding 3 shows that the earlier ones are still there.
    EXPECT_EQ(pre().plates().size(), 2u);
    EXPECT_TRUE(pre().plates().count(3));
    update<ms::PBMsgShiqinRes>(ms::ID_MODULE_SHIQIN_RES, started(100));
    EXPECT_EQ(popup()->state(), PalaceShiQinPopup::ShiQinState::Started);
    EXPECT_FALSE(pre().gameObject()->activeSelf());
    EXPECT_TRUE(page().gameObject()->activeSelf());
    // An update without its record posts nothing.
    recordPosts({MsgID::SHIQIN_DATA_REFRESH});
    // The reply is sent with its record unset. The empty list afterwards covers both the refresh
    // message and the -1 of the dot update.
    deliver(ms::ID_MODULE_SHIQIN_SELECT_CUSTOMER_RES, ms::PBMsgShiqinSelectCustomerRes());
    EXPECT_TRUE(log.contains("the res is null!"));
    EXPECT_TRUE(posted.empty());
}

TEST_F(PalaceShiQin, APlateIsChosenOnlyAfterItsFlipAndTheStartIsSentOnce) {
    // Five items against a cost of one, so the refused start below can only come from the missing
    // servant.
    giveItems(40002, 5);
    open(preStart({2, 3}));
    // Still flipping: the plate reports no servant, so the start refuses.
    ASSERT_TRUE(run("tap " + plate(0) + "\nwait 2\ntap " + std::string(kPopup) +
                    "PreStart/BtnStart\nwait 2\n"));
    // The tap on the flipping plate is dropped, not kept for later: the choice is still empty when
    // the start is tapped.
    EXPECT_EQ(pre().SelectedItem, -1);
    EXPECT_EQ(toasts(), (std::vector<std::string>{"no servant"}));
    EXPECT_TRUE(sent(ms::ID_MODULE_SHIQIN_REQ).empty());
    // After the flip the tap chooses; two start taps send one request.
    ASSERT_TRUE(run("waitidle UIRoot\ntap " + plate(1) + "\nwait 2\ntap " + std::string(kPopup) +
                    "PreStart/BtnStart\nwait 2\ntap " + std::string(kPopup) +
                    "PreStart/BtnStart\nwait 2\n"));
    EXPECT_EQ(pre().SelectedItem, 3);
    // The text belongs to the chosen servant's service type, which preStart sets to 2.
    EXPECT_EQ(pre().mTimeType->text(), "two hours");
    auto starts = sent(ms::ID_MODULE_SHIQIN_REQ);
    // The second start tap finds the first still pending, because no reply has been sent yet, and
    // therefore adds no request.
    ASSERT_EQ(starts.size(), 1u);
    EXPECT_EQ(dynamic_cast<ms::PBMsgShiqinReq*>(starts[0].message.get())->servant_id(), 3);
    EXPECT_TRUE(pre().startPending());
    update<ms::PBMsgShiqinRes>(ms::ID_MODULE_SHIQIN_RES, started(100));
    EXPECT_FALSE(pre().startPending()) << "the record releases the guard";
}

TEST_F(PalaceShiQin, TooFewStartItemsLeadToTheirSourceAndSendNothing) {
    giveItems(40002, 1);
    // The start needs three items and the pack holds one.
    open(preStart({2}, 40002, 3));
    ASSERT_TRUE(run("waitidle UIRoot\ntap " + plate(0) + "\nwait 2\ntap " + std::string(kPopup) +
                    "PreStart/BtnStart\nwait 3\n"));
    // The servant stays chosen when the items run short, so the refusal concerns the cost alone.
    EXPECT_EQ(pre().SelectedItem, 2);
    EXPECT_TRUE(isOpen("ItemCollectPopup"));
    EXPECT_TRUE(sent(ms::ID_MODULE_SHIQIN_REQ).empty());
}

TEST_F(PalaceShiQin, TwoDrawsWithinTheLockSendOneAndToastTheSecond) {
    open(preStart({2}));
    const std::string draw = std::string(kPopup) + "PreStart/BtnChangeFei";
    // The second tap comes inside the lock of 0.8 s the page times.
    ASSERT_TRUE(run("waitidle UIRoot\ntap " + draw + "\nwait 0.3s\ntap " + draw + "\nwait 2\n"));
    EXPECT_EQ(sent(ms::ID_MODULE_SHIQIN_RANDOM_SERVANT_REQ).size(), 1u);
    EXPECT_EQ(toasts(), (std::vector<std::string>{"You are going too fast; wait a moment."}));
    // Past the lock the page times.
    ASSERT_TRUE(run("wait 1s\ntap " + draw + "\nwait 2\n"));
    // The count includes the first draw, so two means exactly one more was sent after the lock ran
    // out.
    EXPECT_EQ(sent(ms::ID_MODULE_SHIQIN_RANDOM_SERVANT_REQ).size(), 2u) << "the lock lasts 0.8 s";
}

TEST_F(PalaceShiQin, AFinishedServiceShowsZeroAFullBarAndTheClaim) {
    // Nothing is left of the 3600 in total, so the page opens already finished, without the clock
    // being moved.
    open(started(0));
    EXPECT_EQ(page().mCountDown->text(), "00:00:00");
    EXPECT_TRUE(page().finished());
    EXPECT_TRUE(page().mBtnLingqu->isEnabled());
    // The caption's text always comes from the gender pair.
    EXPECT_EQ(page().mtag->text(),
              "Shen Wanyi with Lady Hua: The two ladies attend the emperor together.");
    ASSERT_TRUE(page().ImageData);
    // Picture and description come from different entries: the picture from the pair's own one,
    // the description in the caption from the one for the two genders.
    EXPECT_EQ(page().ImageData->BImage, "textures/shiqin/pair_big")
        << "the pair's own entry comes first";
}

TEST_F(PalaceShiQin, TheCountdownRunsOnTheServerClockAndTheClaimIsSentOnce) {
    // Five of ten seconds are left, so the page starts in the middle of the service with the claim
    // still disabled.
    open(started(5, 10));
    EXPECT_FALSE(page().finished());
    EXPECT_FALSE(page().mBtnLingqu->isEnabled());
    EXPECT_EQ(page().mtag->text(), "Shen Wanyi with Lady Hua");
    // Moving the clock alone changes nothing on the page; the frames after it let the page work
    // out the time left again: 5 - 3 = 2, then 2 - 2 = 0 after the next step.
    clock.advanceMs(3000);
    frames(2);
    EXPECT_EQ(page().mCountDown->text(), "00:00:02");
    EXPECT_EQ(page().left_time, 2);
    clock.advanceMs(2000);
    frames(2);
    EXPECT_TRUE(page().finished());
    EXPECT_TRUE(page().mBtnLingqu->isEnabled());
    const std::string claim = std::string(kPopup) + "Started/BtnLingqu";
    // No reply arrives between the two taps, so the first claim is still pending and holds back
    // the second.
    ASSERT_TRUE(run("tap " + claim + "\nwait 2\ntap " + claim + "\nwait 2\n"));
    EXPECT_EQ(sent(ms::ID_MODULE_SHIQIN_OBTAIN_AWARD_REQ).size(), 1u);

    // The claim reply: the gained items, then the record, then the dot.
    recordPosts({MsgID::SHIQIN_DATA_REFRESH});
    ms::PBMsgShiqinObtainAwardRes res;
    res.mutable_award()->add_props_list()->set_props_info_id(40002);
    *res.mutable_shiqin_info() = preStart({2, 3});
    deliver(ms::ID_MODULE_SHIQIN_OBTAIN_AWARD_RES, res);
    EXPECT_EQ(posted, (std::vector<int32_t>{MsgID::SHIQIN_DATA_REFRESH, -1}));
    EXPECT_TRUE(isOpen("GainPropPopup"));
    // The record in the reply has no service time, so the popup returns to its first page and the
    // pending claim is released.
    EXPECT_EQ(popup()->state(), PalaceShiQinPopup::ShiQinState::PreStart);
    EXPECT_FALSE(page().claimPending());
}

TEST_F(PalaceShiQin, AClaimWithoutAwardsOpensNoGainedItems) {
    recordPosts({MsgID::SHIQIN_DATA_REFRESH});
    ms::PBMsgShiqinObtainAwardRes res;
    *res.mutable_shiqin_info() = preStart({2});
    // Delivered without opening the popup first: the refresh and the dot update do not depend on
    // it. With no award in the reply, only the gained items screen is left out.
    deliver(ms::ID_MODULE_SHIQIN_OBTAIN_AWARD_RES, res);
    EXPECT_EQ(posted, (std::vector<int32_t>{MsgID::SHIQIN_DATA_REFRESH, -1}));
    EXPECT_FALSE(isOpen("GainPropPopup"));
}

}  // namespace
}  // namespace palacetest

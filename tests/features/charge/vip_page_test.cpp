// The VIP page against the charge world: opened through the item screens' entry on the first
// claimable level, browsed within its limits, its privilege list from the table and the texts,
// a claim sent once however often it is tapped, and the flag the server answered kept.
#include "charge_fixture.h"

#include "features/charge/charge_net.h"
#include "features/activities/award_gain_popups.h"
#include "features/charge/vip_popup.h"
#include "features/items/item_navigation.h"
#include "testing/server/test_server.h"
#include "protocol/module_red_packet.pb.h"

namespace chargetest {
namespace {

constexpr const char* kVip = "UIRoot/PopupCanvas/VipPopup(Clone)/";

class VipPage : public ChargeTest {
protected:
    features::charge::VipPopup* page() {
        return dynamic_cast<features::charge::VipPopup*>(
            ui::PanelManager::Instance().CheckPanelBase(features::charge::kVipPopup));
    }
    void open() {
        features::items::ItemEntries::run(features::items::entry::Vip, nullptr);
        ASSERT_TRUE(frameUntil([&] { return page() != nullptr; })) << log.text();
        frames(3);
    }
    // Found only while it is active.
    static bool shown(const std::string& path) { return find(path) != nullptr; }
};

TEST_F(VipPage, OpensOnTheFirstClaimableLevelAndListsItsPrivileges) {
    start();
    open();
    EXPECT_EQ(page()->shownLevel(), 0) << "level 0's award waits";
    EXPECT_FALSE(shown(std::string(kVip) + "Offset/ButtonPrev"));
    EXPECT_TRUE(page()->lines().empty()) << "nothing opens at level 0, the diamond line needs 1";
    page()->showNext();
    std::vector<std::string> lines;
    for (const auto& line : page()->lines()) lines.push_back(line.text);
    EXPECT_EQ(lines, (std::vector<std::string>{"[2e932e] 1.Sweep campaign battles[-]",
                                               "[2e932e] 2.Buy stamina more times a day[-]",
                                               "[000000] 3.Diamonds back on every charge[-]"}));
    EXPECT_EQ(labelText(std::string(kVip) + "Offset/VipPowerDes/Line2"),
              "[000000] 3.Diamonds back on every charge[-]");
    EXPECT_EQ(find(std::string(kVip) + "Offset/VipPowerDes/Line3"), nullptr);
    auto* digit = find(std::string(kVip) + "Offset/Digits/Digit1");
    ASSERT_NE(digit, nullptr);
    EXPECT_EQ(digit->getComponent<gui::UISprite>()->spriteName(), "txt_vip_1");
    // Next stops 12 levels above the player's own.
    for (int i = 0; i < 30; ++i) page()->showNext();
    EXPECT_EQ(page()->shownLevel(), std::max(1, gameWorld->account(kAccount)->vipLevel + 12));
}

TEST_F(VipPage, AClaimGoesOnceAndTheLevelKeepsTheServersFlag) {
    start();
    open();
    const std::string claim = std::string(kVip) + "Offset/VipAwardPart/ButtonClaim";
    // Two taps while the server has not answered yet: one claim.
    gameWorld->hold();
    ASSERT_TRUE(runScript("tap " + claim + "\ntap " + claim + "\nwaitidle UIRoot\n"));
    EXPECT_EQ(requestsOf(module_core::ID_C2S_ROLE_VIP_GET_AWARD_REQ), 1);
    EXPECT_FALSE(find(claim)->getComponent<gui::UIButton>()->isEnabled());
    gameWorld->release();
    frames(10);
    EXPECT_TRUE(shown(std::string(kVip) + "Offset/VipAwardPart/Claimed"));
    EXPECT_FALSE(shown(claim));
    EXPECT_EQ(app::PlayerData::Instance().VipAwardNum, gameWorld->account(kAccount)->vipLevel)
        << "the award count notice follows the claim";
    EXPECT_NE(ui::PanelManager::Instance().CheckPanelBase("panels/GainPropPopup"), nullptr);

    // A reply that does not mark the level claimed leaves it claimable.
    page()->showNext();
    module_core::PBMsgVipGetAwardRes refused;
    refused.set_vip_lvl(1);
    refused.set_award_flag(1);
    gameWorld->notify(kAccount, testserver::TestServer::frame(module_core::ID_S2C_ROLE_VIP_GET_AWARD_RES, refused));
    frames(10);
    ASSERT_TRUE(shown(claim));
    EXPECT_TRUE(find(claim)->getComponent<gui::UIButton>()->isEnabled());
    const auto& cached = features::charge::ChargeData::Instance().vip;
    ASSERT_TRUE(cached);
    for (const auto& info : cached->vips_info()) {
        if (info.vip_lvl() == 1) {
            EXPECT_EQ(info.award_flag(), 1);
        }
    }
}

TEST_F(VipPage, AwardCellTipsFollowThePressAndTheRedPacketButtonAsksTheLevelsPackets) {
    start();
    open();
    page()->showNext();
    frames(2);
    const std::string part = std::string(kVip) + "Offset/VipAwardPart/";
    ASSERT_NE(find(part + "Cells/Cell0"), nullptr) << "level 1 has an award";
    engine::GameObject* tip = find(part + "Tip");
    EXPECT_EQ(tip, nullptr) << "hidden until a cell is pressed";
    // Held down: the tip shows at once above the cell; let go: it fades out and hides.
    std::string error;
    auto script = engine::InputScript::parse("press " + part + "Cells/Cell0 1\nwaitidle UIRoot\n", error);
    ASSERT_TRUE(script) << error;
    engine::InputScriptRunner runner(world, *script);
    for (int i = 0; i < 10; ++i) world.step(1.0 / 30);
    tip = find(part + "Tip");
    ASSERT_NE(tip, nullptr) << "shown while held";
    EXPECT_EQ(labelText(part + "Tip/Name"), "Silk thread");
    const engine::Vec3 cell = find(part + "Cells/Cell0")->transform().localPosition();
    EXPECT_FLOAT_EQ(tip->transform().localPosition().y, -20 + cell.y + 60);
    for (int i = 0; i < 300 && !runner.finished(); ++i) world.step(1.0 / 30);
    EXPECT_FALSE(runner.failed()) << runner.error();
    EXPECT_EQ(find(part + "Tip"), nullptr) << "faded out after the release";
    // The tip's place: pulled toward the centre and kept within the margins.
    struct Case {
        float cellX, tipX;
    } const cases[] = {{320, 320}, {640, 580}, {0, 60}, {480, 450}};
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(features::charge::VipPopup::tipX(c.cellX), c.tipX) << c.cellX;

    ASSERT_TRUE(runScript("tap " + part + "ButtonRedPacket\nwaitidle UIRoot\n"));
    ASSERT_EQ(requestsOf(module_red_packet::ID_RED_PACKET_REMAIN_TO_SEND_REQ), 1);
    const auto sent = lastRequest<module_red_packet::PBRedPacketRemainReq>(module_red_packet::ID_RED_PACKET_REMAIN_TO_SEND_REQ);
    EXPECT_EQ(sent.from(), 0);
    EXPECT_EQ(sent.props_info_id(), 0);
    EXPECT_EQ(sent.vip_lvl(), 1) << "the browsed level";
}

TEST_F(VipPage, AChoiceAwardIsClaimedWithTheChosenIndexOnlyAfterTheChoice) {
    start();
    features::activities::registerAwardGainPopups();
    open();
    page()->showNext();
    page()->showNext();
    frames(2);
    ASSERT_EQ(page()->shownLevel(), 2) << "the world's level whose award is a choice";
    const std::string claim = std::string(kVip) + "Offset/VipAwardPart/ButtonClaim";
    const std::string select = "UIRoot/PopupCanvas/AwardSelectPopup(Clone)";
    ASSERT_TRUE(runScript("tap " + claim + "\nwaitidle UIRoot\n"));
    ASSERT_NE(find(select), nullptr) << "the choice is offered first";
    EXPECT_EQ(requestsOf(module_core::ID_C2S_ROLE_VIP_GET_AWARD_REQ), 0);
    // Closed without a choice: nothing is claimed and the level stays claimable.
    find(select)->getComponent<features::activities::AwardSelectPopup>()->close();
    frames(5);
    EXPECT_EQ(find(select), nullptr);
    EXPECT_EQ(requestsOf(module_core::ID_C2S_ROLE_VIP_GET_AWARD_REQ), 0);
    ASSERT_TRUE(shown(claim));

    ASSERT_TRUE(runScript("tap " + claim + "\nwaitidle UIRoot\ntap " + select + "/Center/Cards/Card1\ntap " + select +
                          "/Center/BtnOK\nwaitidle UIRoot\n"));
    ASSERT_EQ(requestsOf(module_core::ID_C2S_ROLE_VIP_GET_AWARD_REQ), 1);
    const auto sent = lastRequest<module_core::PBMsgVipGetAwardReq>(module_core::ID_C2S_ROLE_VIP_GET_AWARD_REQ);
    EXPECT_EQ(sent.vip_lvl(), 2);
    EXPECT_EQ(sent.drop_index(), 2) << "the second card's index, not the first choice's";
    frames(10);
    EXPECT_EQ(charge->chosenVipAward(kAccount, 2), 2);
    EXPECT_TRUE(shown(std::string(kVip) + "Offset/VipAwardPart/Claimed"));
}

}  // namespace
}  // namespace chargetest

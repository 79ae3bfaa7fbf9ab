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
    // The page opened by an account of that VIP level and experience.
    void openAs(int vipLevel, std::int64_t vipExp) {
        accountVipLevel = vipLevel;
        accountVipExp = vipExp;
        start();
        open();
    }
    static constexpr const char* kHeader = "UIRoot/PopupCanvas/VipPopup(Clone)/Offset/VipHeader/";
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

// The header shows the player's own level and the world's figures toward the next one while the
// page's digits follow the browsed level; at the top of the world's ladder the bar is full and
// the hint hidden.
TEST_F(VipPage, TheHeaderShowsThePlayersOwnLevelAndProgressWhateverLevelIsBrowsed) {
    openAs(8, 5000);
    const std::string header = kHeader;
    auto sprites = [](const std::string& digits) {
        std::vector<std::string> names;
        for (int i = 0; auto* go = find(digits + "/Digit" + std::to_string(i)); ++i)
            names.push_back(go->getComponent<gui::UISprite>()->spriteName());
        return names;
    };
    const std::vector<std::string> own{"txt_vip_label", "txt_vip_8"};
    ASSERT_EQ(page()->shownLevel(), 0) << "level 0's award waits";
    EXPECT_EQ(sprites(std::string(kVip) + "Offset/Digits"), (std::vector<std::string>{"txt_vip_label", "txt_vip_0"}));
    EXPECT_EQ(sprites(header + "Digits"), own);
    EXPECT_EQ(labelText(header + "Exp"), "5000/7000");
    EXPECT_EQ(labelText(header + "Hint"), "2000 more to the next VIP level");
    EXPECT_FLOAT_EQ(find(header + "Bar")->getComponent<gui::UISprite>()->fillAmount(), 5000.0f / 7000);
    for (int i = 0; i < 12; ++i) page()->showNext();
    EXPECT_EQ(page()->shownLevel(), 12);
    EXPECT_EQ(sprites(std::string(kVip) + "Offset/Digits"),
              (std::vector<std::string>{"txt_vip_label", "txt_vip_1", "txt_vip_2"}));
    EXPECT_EQ(sprites(header + "Digits"), own) << "browsing leaves the header on the player's level";
    EXPECT_EQ(labelText(header + "Exp"), "5000/7000");
}

TEST_F(VipPage, AtTheTopOfTheLadderTheBarIsFullAndTheHintHidden) {
    openAs(15, 123456);
    const std::string header = kHeader;
    const std::string held = core::LanguageUtil::CompressNumber(123456);
    EXPECT_EQ(labelText(header + "Exp"), held + "/" + held) << "the experience held, shortened, twice";
    EXPECT_EQ(find(header + "Hint"), nullptr);
    EXPECT_FLOAT_EQ(find(header + "Bar")->getComponent<gui::UISprite>()->fillAmount(), 1);
    ASSERT_NE(find(header + "Digits/Digit2"), nullptr);
    EXPECT_EQ(find(header + "Digits/Digit2")->getComponent<gui::UISprite>()->spriteName(), "txt_vip_5");
}

// Browsing ends at the top of the server's ladder, also where the player's own level and the
// page's top level would allow more; a level the reply does not hold shows no award block.
TEST_F(VipPage, BrowsingStaysOnTheLaddersLevelsAndALevelOutsideTheReplyHasNoAwardBlock) {
    openAs(8, 5000);
    int ladderTop = 0;
    for (const auto& info : features::charge::ChargeData::Instance().vip->vips_info())
        ladderTop = std::max(ladderTop, info.vip_lvl());
    ASSERT_LT(ladderTop, 8 + 12);
    ASSERT_LT(ladderTop, features::charge::VipPopup::maxLevel());
    for (int i = 0; i < 30; ++i) page()->showNext();
    EXPECT_EQ(page()->shownLevel(), ladderTop);
    EXPECT_FALSE(shown(std::string(kVip) + "Offset/ButtonNext"));
    EXPECT_TRUE(shown(std::string(kVip) + "Offset/VipAwardPart"));

    // A reply with levels 0 and 2 only, opened at level 1.
    auto partial = std::make_shared<module_core::PBMsgRoleVipRes>();
    partial->set_vip_lvl(2);
    for (int level : {0, 2}) {
        module_core::PBMsgVipInfo* info = partial->add_vips_info();
        info->set_vip_lvl(level);
        info->set_award_flag(1);
        info->mutable_award_list()->add_props_list()->set_props_info_id(1);
    }
    core::BundlePtr reopened = core::Bundle::create();
    reopened->setValue("vip", std::shared_ptr<const module_core::PBMsgRoleVipRes>(partial));
    reopened->setValue("selectVip", 1);
    core::MsgManager::Instance().SendMsg(core::MsgID::VIP_VAWARD, reopened);
    frames(2);
    ASSERT_EQ(page()->shownLevel(), 1);
    EXPECT_FALSE(shown(std::string(kVip) + "Offset/VipAwardPart"));
    page()->showNext();
    frames(1);
    EXPECT_TRUE(shown(std::string(kVip) + "Offset/VipAwardPart"));
    EXPECT_FALSE(shown(std::string(kVip) + "Offset/ButtonNext")) << "level 2 tops this ladder";
}

TEST_F(VipPage, AClaimGoesOnceAndTheLevelKeepsTheServersFlag) {
    start();
    open();
    const std::string claim = std::string(kVip) + "Offset/VipAwardPart/ButtonClaim";
    // Two taps while the server has not answered yet: one claim.
    gameWorld->hold();
    ASSERT_TRUE(runScript("tap " + claim + "\ntap " + claim + "\n"));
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

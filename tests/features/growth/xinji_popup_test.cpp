// The scheme popup on its shipped template: the Change tab refused while slot 4 is closed, the
// arrows within the open slots, the upgrade's three outcomes with one request in flight, the
// effect once per level rise, the last level, and the Change tab's candidate, reroll and
// replace of slot 3 opened from slot 1.
#include <gtest/gtest.h>

#include "core/msg_id.h"
#include "core/msg_manager.h"
#include "features/growth/growth_net.h"
#include "features/growth/growth_screens.h"
#include "features/growth/xinji_data.h"
#include "features/growth/xinji_popup.h"
#include "net/pending_request.h"

#include "scheme_fixture.h"

namespace {

using namespace features::growth;

class XinjiPopupTest : public schemetest::SchemeTest {
protected:
    // The screens have to be registered before the popup can be shown by its path, and the
    // handlers installed before the server's replies can reach it.
    XinjiPopupTest() {
        registerGrowthScreens();
        installGrowthHandlers();
    }
    // Opens the popup for the hero at position 2, which is why the requests below name hero 2. Tab
    // 1 is Upgrade and tab 2 is Change. The result is null when the popup could not be shown, so
    // each test checks it first.
    XinjiPopup* open(int slot, int tab = 1) {
        core::BundlePtr b = core::Bundle::create();
        b->setValue("HeroPos", 2);
        b->setValue("XinjiIndex", slot);
        b->setValue("TabIndex", tab);
        engine::GameObject* go = manager().ShowPopup(XinjiPopup::kPath, b);
        // The popup gets two frames to set itself up before its labels and state are read.
        frames(2);
        return go ? go->getComponent<XinjiPopup>() : nullptr;
    }
    // The hero notice as the hero cache applies it: the record replaced, then 30.
    void heroChanged(const std::function<void(module_hero::PBHero&)>& change) {
        // The change comes before the message because the message carries no data: whoever
        // receives it reads the hero record, and in the other order would still find the old one.
        change(hero());
        core::MsgManager::Instance().SendMsg(core::MsgID::UPDATE_ROLE_BASE_INFO);
        frames(1);
    }
    // The panel is looked up from the popup at each call and the path is not checked, so it has to
    // exist in the template.
    static XinjiUpgradePanel* upgradePanel(XinjiPopup& p) {
        return p.gameObject()->findPath("Center/UpgradePanel")->getComponent<XinjiUpgradePanel>();
    }
};

TEST_F(XinjiPopupTest, ChangeTabNeedsSlotFourAndArrowsStayWithinTheOpenSlots) {
    XinjiPopup* popup = open(1, 2);
    ASSERT_NE(popup, nullptr);
    // An empty list means that each path the popup binds was found in the template, so a renamed
    // node shows up here first.
    EXPECT_TRUE(popup->bindMisses().empty());
    engine::GameObject& root = *popup->gameObject();
    EXPECT_EQ(popup->tab(), XinjiTab::Upgrade) << "level 35, slot 4 opens at 40";
    EXPECT_EQ(toasts(), std::vector<std::string>{"Slot 4 first"});
    // At level 35 the first three slots are open and the fourth is not. This count is the upper
    // limit for the arrows.
    EXPECT_EQ(popup->unlockNum(), 3);
    // Slot 1 has nothing to its left and two open slots to its right.
    EXPECT_TRUE(shown(root, "Center/RightArrow"));
    EXPECT_FALSE(shown(root, "Center/LeftArrow"));
    frames(12);  // the toast goes
    EXPECT_TRUE(shown(root, "Center/Items/Item4/Lock"));
    EXPECT_FALSE(shown(root, "Center/Items/Item3/Lock"));
    // The two taps go from slot 1 to 2 and then to 3. At the third, the last open slot, the right
    // arrow goes and the left one is shown.
    ASSERT_TRUE(tapAt(root, "Center/RightArrow"));
    ASSERT_TRUE(tapAt(root, "Center/RightArrow"));
    EXPECT_EQ(popup->xinjiIndex(), 3);
    EXPECT_FALSE(shown(root, "Center/RightArrow"));
    EXPECT_TRUE(shown(root, "Center/LeftArrow"));
    // The hidden arrow can't be tapped, so the step is called directly. The limit has to hold in
    // the method itself and not only through the arrow's visibility.
    popup->step(1);
    EXPECT_EQ(popup->xinjiIndex(), 3) << "no step past the open slots";
    ASSERT_TRUE(tapAt(root, "Center/Items/Item4"));
    EXPECT_EQ(popup->xinjiIndex(), 3) << "a closed slot only toasts";
    ASSERT_TRUE(tapAt(root, "Center/Items/Item1"));
    EXPECT_EQ(popup->xinjiIndex(), 1);
    // The selection mark follows the slot, and the slot that was left loses its own.
    EXPECT_TRUE(shown(root, "Center/Items/Item1/Select"));
    EXPECT_FALSE(shown(root, "Center/Items/Item3/Select"));
}

TEST_F(XinjiPopupTest, UpgradeBelowTheCostGoesToTheItemSourceAndAtTheCostSendsOnce) {
    // One short of the cost of 100. It is set before opening, as the label and the tap below
    // depend on it.
    app::PlayerData::Instance().xinjiExp = 99;
    XinjiPopup* popup = open(1);
    ASSERT_NE(popup, nullptr);
    engine::GameObject& root = *popup->gameObject();
    // The label reads owned and then cost. The owned amount is red while it is too small; the
    // last-level test shows the green used when it is enough.
    EXPECT_EQ(text(root, "Center/UpgradePanel/Consume"), "[ff0000]99[-]/100");
    EXPECT_EQ(text(root, "Center/UpgradePanel/DescCurrent"), "Attack +100");
    EXPECT_EQ(text(root, "Center/UpgradePanel/DescNext"), "Attack +200");
    ASSERT_TRUE(tapAt(root, "Center/UpgradePanel/BtnUpgrade"));
    frames(2);
    // The tap opened the item source as the new top popup, and nothing was sent.
    EXPECT_EQ(manager().mCurPopupPath(), "panels/ItemCollectPopup");
    EXPECT_EQ(sent(module_xinji::ID_C2S_XINJI_UPGRADE_REQ), 0);

    app::PlayerData::Instance().xinjiExp = 100;
    // This closes the first popup together with the item source, so the popup and its root are
    // fetched anew and the old references are not used again.
    manager().HideAllPopups();
    frames(2);
    popup = open(1);
    ASSERT_NE(popup, nullptr);
    engine::GameObject& again = *popup->gameObject();
    // No reply comes between the two taps. The first takes the guard and the second finds it
    // taken.
    ASSERT_TRUE(tapAt(again, "Center/UpgradePanel/BtnUpgrade"));
    ASSERT_TRUE(tapAt(again, "Center/UpgradePanel/BtnUpgrade"));
    ASSERT_TRUE(server.waitUntil([&] { return sent(module_xinji::ID_C2S_XINJI_UPGRADE_REQ) >= 1; }));
    // The wait ends with the first request, when a second could still be queued. This update gives
    // the queue a chance to go out, so the count of one means something.
    net::NetManager::Instance().Update(0.05);
    EXPECT_EQ(sent(module_xinji::ID_C2S_XINJI_UPGRADE_REQ), 1) << "one request in flight";
    EXPECT_FALSE(popup->btnStatus());
    auto req = last<module_xinji::PBMsgXinjiUpgradeReq>(module_xinji::ID_C2S_XINJI_UPGRADE_REQ);
    ASSERT_NE(req, nullptr);
    EXPECT_EQ(std::tuple(req->hero_pos(), req->xinji_pos()), std::tuple(2, 1));

    // The result: the hero notice raises slot 1 to level 2; the effect plays once.
    heroChanged([](module_hero::PBHero& h) { h.mutable_xinji()->mutable_xinji(0)->set_xinji_lvl(2); });
    // The hero notice alone ends the request: no upgrade reply was sent by the test.
    EXPECT_TRUE(popup->btnStatus());
    EXPECT_EQ(upgradePanel(*popup)->effectsPlayed(), 1);
    // The notice is posted again with an unchanged hero. The effect must depend on the level
    // compared with the one shown before, not on the message, which can come for other reasons.
    heroChanged([](module_hero::PBHero&) {});
    EXPECT_EQ(upgradePanel(*popup)->effectsPlayed(), 1) << "the same level again plays nothing";
    EXPECT_EQ(text(again, "Center/UpgradePanel/Current/Level"), "Lv.2");
}

TEST_F(XinjiPopupTest, TheLastLevelHidesTheNextGroupAndRefusesWithAToast) {
    // The list index counts from 0 and the slots from 1, so entry 0 is slot 1.
    hero().mutable_xinji()->mutable_xinji(0)->set_xinji_lvl(3);
    // Far more than a step costs, so only the missing next level can be the reason for the
    // refusal.
    app::PlayerData::Instance().xinjiExp = 1000;
    XinjiPopup* popup = open(1);
    ASSERT_NE(popup, nullptr);
    engine::GameObject& root = *popup->gameObject();
    EXPECT_FALSE(shown(root, "Center/UpgradePanel/Next"));
    // With the next group hidden, the current one moves to the middle, x 0.
    EXPECT_EQ(root.findPath("Center/UpgradePanel/Current")->transform().localPosition().x, 0);
    // A dash takes the place of the cost, since the zero that the cost lookup gives at the last
    // level would read as a free upgrade.
    EXPECT_EQ(text(root, "Center/UpgradePanel/Consume"), "[00980b]1000[-]/-");
    ASSERT_TRUE(tapAt(root, "Center/UpgradePanel/BtnUpgrade"));
    // Anything queued would go out here, so the count of zero is not just a request that has yet
    // to leave.
    net::NetManager::Instance().Update(0.05);
    EXPECT_EQ(sent(module_xinji::ID_C2S_XINJI_UPGRADE_REQ), 0);
    // The refusal comes without taking the guard, so the button stays usable.
    EXPECT_TRUE(popup->btnStatus());
    EXPECT_EQ(toasts().size(), 1u);
}

TEST_F(XinjiPopupTest, SkillLevelsShowTheNextValuesInTheCurrentRow) {
    XinjiPopup* popup = open(2);
    ASSERT_NE(popup, nullptr);
    engine::GameObject& root = *popup->gameObject();
    // A skill row carries the whole text with its values filled in, and each row has its own
    // colour. Both values rise with the level: 5% to 7.5% and 3 times to 4.
    EXPECT_EQ(text(root, "Center/UpgradePanel/DescCurrent"), "[fbf7d0]Crit +5%, 3 times[-]");
    EXPECT_EQ(text(root, "Center/UpgradePanel/DescNext"), "[42df28]Crit +7.5%, 4 times[-]");
    EXPECT_EQ(root.findPath("Center/UpgradePanel/DescCurrent")->transform().localPosition().x, -100);
}

class XinjiChangeTest : public XinjiPopupTest {
protected:
    // The base set-up runs first, then the hero is changed. Level 45 is past the 40 that slot 4
    // needs, so the Change tab opens here instead of falling back to Upgrade. The bag holds two of
    // the item that the ordinary reroll uses.
    void SetUp() override {
        XinjiPopupTest::SetUp();
        hero().mutable_base_info()->set_hero_level(45);
        bag({{21707, 2}});
    }
};

TEST_F(XinjiChangeTest, EnteringWithACandidateForSlotThreeShowsSlotThree) {
    // Slot 3 holds scheme 7 at level 2 (40 experience); the candidate is scheme 8 (red).
    hero().mutable_xinji()->set_xilian_xinji_pos(3);
    // Position and scheme together make the candidate, and both are set before the popup opens,
    // since it picks the slot to show from them.
    hero().mutable_xinji()->set_xilian_xinji_id(8);
    XinjiPopup* popup = open(1, 2);
    ASSERT_NE(popup, nullptr);
    engine::GameObject& root = *popup->gameObject();
    ASSERT_EQ(popup->tab(), XinjiTab::Change);
    auto* panel = root.findPath("Center/ChangePanel")->getComponent<XinjiChangePanel>();
    // The popup was opened for slot 1, but the panel shows scheme 7, which is the one in slot 3:
    // while a candidate waits, its slot decides.
    EXPECT_EQ(panel->XinJiId(), 7);
    EXPECT_EQ(panel->TargetXinjiId(), 8);
    EXPECT_EQ(text(root, "Center/ChangePanel/HasTarget/TargetDesc"), "Crit +0.6%")
        << "the candidate's level 2 holds 30 < 40: up to level 3, the first at or past 40";
    EXPECT_TRUE(shown(root, "Center/SelectIcon"));
    EXPECT_EQ(root.findPath("Center/SelectIcon")->transform().localPosition(),
              root.findPath("Center/Items/Item3")->transform().localPosition());
    // The counts read owned and needed: two of the ordinary stone and none of the other, with one
    // needed for each.
    EXPECT_EQ(text(root, "Center/ChangePanel/StoneCount"), "2/1");
    EXPECT_EQ(text(root, "Center/ChangePanel/SStoneCount"), "0/1");

    // A red candidate would be discarded: the reroll asks first.
    ASSERT_TRUE(tapAt(root, "Center/ChangePanel/BtnChange"));
    ASSERT_TRUE(manager().AlertExist());
    // The OK button can sit at either of two paths. The second is tried only if the first tap hits
    // nothing.
    ASSERT_TRUE(tapAt(*manager().currentAlert(), "offset/ButtonOK") || tapAt(*manager().currentAlert(), "ButtonOK"));
    ASSERT_TRUE(server.waitUntil([&] { return sent(module_xinji::ID_C2S_XINJI_XILIAN_REQ) == 1; }));
    auto roll = last<module_xinji::PBMsgXinjiXilianReq>(module_xinji::ID_C2S_XINJI_XILIAN_REQ);
    // The reroll names slot 1, for which the popup was opened, and type 1 for the ordinary kind.
    // The replace request further down names the candidate's slot instead.
    EXPECT_EQ(std::tuple(roll->hero_pos(), roll->xinji_pos(), roll->xilian_type()), std::tuple(2, 1, 1));

    // The result names slot 3 and scheme 12 (blue): written into the hero record.
    module_xinji::PBMsgXinjiXilianRes res;
    res.set_xilian_xinji_pos(3);
    res.set_xilian_xinji_id(12);
    server.send(module_xinji::ID_S2C_XINJI_XILIAN_RES, res);
    // The reroll reply by itself makes the button usable again; no hero notice has been sent at
    // this point.
    ASSERT_TRUE(pumpUntil([&] { return popup->btnStatus(); }));
    // The open popup writes the new candidate into the hero record, while the reply handler by
    // itself leaves that record alone.
    EXPECT_EQ(hero().xinji().xilian_xinji_id(), 12);
    EXPECT_EQ(panel->TargetXinjiId(), 12);

    // Replace from slot 1: the request names the candidate's slot 3.
    ASSERT_TRUE(tapAt(root, "Center/ChangePanel/BtnReplace"));
    // Replacing asks for confirmation as well, so no request goes out before the OK tap.
    ASSERT_TRUE(manager().AlertExist());
    ASSERT_TRUE(tapAt(*manager().currentAlert(), "offset/ButtonOK") || tapAt(*manager().currentAlert(), "ButtonOK"));
    ASSERT_TRUE(server.waitUntil([&] { return sent(module_xinji::ID_C2S_XINJI_XILIAN_REPLACE_REQ) == 1; }));
    auto rep = last<module_xinji::PBMsgXinjiXilianReplaceReq>(module_xinji::ID_C2S_XINJI_XILIAN_REPLACE_REQ);
    EXPECT_EQ(std::tuple(rep->hero_pos(), rep->xinji_pos()), std::tuple(2, 3));
    // The server's hero notice: slot 3 now holds scheme 12, no candidate; then the replace reply.
    heroChanged([](module_hero::PBHero& h) {
        // Entry 2 is slot 3. Setting the candidate's position and scheme to 0 is what clears it.
        h.mutable_xinji()->mutable_xinji(2)->set_xinji_id(12);
        h.mutable_xinji()->mutable_xinji(2)->set_xinji_lvl(1);
        h.mutable_xinji()->set_xilian_xinji_pos(0);
        h.mutable_xinji()->set_xilian_xinji_id(0);
    });
    // This reply holds neither slot nor scheme, so what the panel shows next has to come from the
    // hero record changed just before. That is why the notice goes first.
    server.send(module_xinji::ID_S2C_XINJI_XILIAN_REPLACE_RES, module_xinji::PBMsgXinjiXilianReplaceRes());
    ASSERT_TRUE(pumpUntil([&] { return panel->TargetXinjiId() == 0; }));
    EXPECT_EQ(panel->XinJiId(), 12) << "the replaced slot 3 is shown";
    EXPECT_FALSE(shown(root, "Center/SelectIcon"));
    EXPECT_TRUE(shown(root, "Center/ChangePanel/NoTarget"));
    // No candidate: the next reroll goes at once.
    ASSERT_TRUE(tapAt(root, "Center/ChangePanel/BtnHardChange"));
    EXPECT_FALSE(manager().AlertExist());
    // The count includes the confirmed reroll from above, so the second one is this tap's.
    ASSERT_TRUE(server.waitUntil([&] { return sent(module_xinji::ID_C2S_XINJI_XILIAN_REQ) == 2; }));
}

TEST_F(XinjiChangeTest, ABlueOrNoCandidateRerollsAtOnce) {
    // The hero has no candidate here, so nothing moves the popup away from slot 2.
    XinjiPopup* popup = open(2, 2);
    ASSERT_NE(popup, nullptr);
    engine::GameObject& root = *popup->gameObject();
    EXPECT_TRUE(shown(root, "Center/ChangePanel/NoTarget"));
    EXPECT_FALSE(shown(root, "Center/SelectIcon"));
    ASSERT_TRUE(tapAt(root, "Center/Items/Item3"));
    // A tap on the open slot 3 would move the index in the Upgrade tab; here it must stay at 2.
    EXPECT_EQ(popup->xinjiIndex(), 2) << "slot clicks are ignored in the Change tab";
    ASSERT_TRUE(tapAt(root, "Center/ChangePanel/BtnChange"));
    // With no candidate to lose, the tap sends the request without asking.
    EXPECT_FALSE(manager().AlertExist());
    ASSERT_TRUE(server.waitUntil([&] { return sent(module_xinji::ID_C2S_XINJI_XILIAN_REQ) == 1; }));
}

}  // namespace

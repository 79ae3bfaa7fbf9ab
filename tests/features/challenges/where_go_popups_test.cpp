// The hunt's award popups on their shipped templates: the jigsaw popup shows the pieces it was
// opened with, the boss fights left and the fight that goes out as a boss fight, and follows a
// reset; the finished popup offers the boss fight and its back key closes it.
#include <gtest/gtest.h>

#include "challenge_fixture.h"
#include "features/challenges/where_go_info.h"
#include "features/challenges/where_go_popups.h"
#include "gui/button.h"
#include "gui/label.h"
#include "protocol/module_drop.pb.h"
#include "protocol/module_find_emperor.pb.h"

namespace challengetest {
namespace {

namespace fe = module_find_emperor;
using core::MsgID;
using features::challenges::WhereGoInfo;

constexpr const char* kPinTu = "UIRoot/PopupCanvas/PinTuPopup(Clone)";
constexpr const char* kFinished = "UIRoot/PopupCanvas/WheroGoFinishedPopup(Clone)";

class WhereGoPopups : public ChallengeServerTest {
protected:
    WhereGoPopups() {
        useShippedScreens({});
        connect();
        recordPosts({MsgID::WHEREGO_PINTU_RESET});
    }
    ~WhereGoPopups() override { WhereGoInfo::clearInstance(); }
    // The held pieces: slots 1 to n, each with the count.
    static void hold(int n, int count) {
        WhereGoInfo& info = WhereGoInfo::Instance();
        info.FragList.clear();
        for (int i = 1; i <= n; ++i) {
            module_props::PBPropsInfo piece;
            piece.set_props_info_id(50000 + i);
            piece.set_props_num(count);
            info.FragList.push_back(piece);
        }
    }
    static std::string text(const char* root, const char* path) {
        auto* go = engine::GameObject::find(std::string(root) + "/" + path);
        auto* label = go ? go->getComponent<gui::UILabel>() : nullptr;
        return label ? label->text() : "<none>";
    }
};

TEST_F(WhereGoPopups, TheJigsawPopupShowsItsPiecesAndFightsTheBoss) {
    hold(9, 2);
    WhereGoInfo::Instance().Difficulty = 3;
    WhereGoInfo::Instance().NewFragList.push_back({50001, true});
    auto frag = std::make_shared<module_drop::PBDropList>();
    for (const auto& piece : WhereGoInfo::Instance().FragList) *frag->add_props_list() = piece;
    auto bundle = core::Bundle::create();
    bundle->setValue("frag", std::shared_ptr<const module_drop::PBDropList>(frag));
    ui::PanelManager::Instance().ShowPopup(features::challenges::PinTuPopup::kPath, bundle);
    settle();
    ASSERT_NE(engine::GameObject::find(kPinTu), nullptr);
    EXPECT_EQ(text(kPinTu, "LeftTimes"), "Boss fights left: 2");
    EXPECT_EQ(text(kPinTu, "Notice"), "Pieces found: 9");
    EXPECT_TRUE(WhereGoInfo::Instance().NewFragList.empty()) << "the new marks are shown, then gone";
    EXPECT_EQ(std::count(posted.begin(), posted.end(), MsgID::WHEREGO_PINTU_RESET), 1);

    // A reset with no boss fights left disables the fight.
    hold(9, 0);
    core::MsgManager::Instance().SendMsg(MsgID::WHEREGO_RESETTIMES_REFRESH);
    frames(2);
    EXPECT_EQ(text(kPinTu, "LeftTimes"), "Boss fights left: 0");
    auto* fight = engine::GameObject::find(std::string(kPinTu) + "/BtnFight")->getComponent<gui::UIButton>();
    EXPECT_FALSE(fight->isEnabled());

    hold(9, 1);
    core::MsgManager::Instance().SendMsg(MsgID::WHEREGO_RESETTIMES_REFRESH);
    frames(2);
    tap(std::string(kPinTu) + "/BtnFight");
    EXPECT_EQ(sent(fe::ID_EMPEROR_FIGHT_BOSS_REQ).size(), 1u);
    EXPECT_TRUE(sent(fe::ID_EMPEROR_FIGHT_BATTLE_REQ).empty());
    EXPECT_TRUE(WhereGoInfo::Instance().IsBoss);
    EXPECT_EQ(engine::GameObject::find(kPinTu), nullptr) << "closed by its fight";
}

TEST_F(WhereGoPopups, TheFinishedPopupOffersTheBossAndClosesOnBack) {
    ui::PanelManager::Instance().ShowPopup(features::challenges::WheroGoFinishedPopup::kPath);
    settle();
    ASSERT_NE(engine::GameObject::find(kFinished), nullptr);
    EXPECT_EQ(text(kFinished, "Notice"), "The picture is whole: the hunt's quarry awaits.");
    // The back key as the panel manager hands it to the top popup: consumed, and the popup goes.
    ui::PanelBase* popup = ui::PanelManager::Instance().CheckPanelBase(
        features::challenges::WheroGoFinishedPopup::kPath);
    ASSERT_NE(popup, nullptr);
    EXPECT_TRUE(popup->onBackKey());
    settle();
    EXPECT_EQ(engine::GameObject::find(kFinished), nullptr);
    EXPECT_TRUE(sent(fe::ID_EMPEROR_FIGHT_BOSS_REQ).empty());

    ui::PanelManager::Instance().ShowPopup(features::challenges::WheroGoFinishedPopup::kPath);
    settle();
    tap(std::string(kFinished) + "/BtnFight");
    EXPECT_EQ(sent(fe::ID_EMPEROR_FIGHT_BOSS_REQ).size(), 1u);
    EXPECT_FALSE(isOpen(features::challenges::WheroGoFinishedPopup::kPath));
    settle();
    EXPECT_EQ(engine::GameObject::find(kFinished), nullptr);
}

}  // namespace
}  // namespace challengetest

// Choosing and ordering the fielded members from the shipped templates: ticking up to the
// fielding limit, the members sent in row order, a limit that is not a number, the drag
// candidate rule on the swap board, and the order sent only when it differs from the opening
// one and the cost is held, in slot order.
#include "features/guildmatch/match_members.h"

#include <gtest/gtest.h>

#include "../guild/guild_popup_fixture.h"
#include "core/language_util.h"
#include "engine/log.h"
#include "features/campaign/buzhen_swap_board.h"
#include "features/guildmatch/match_handlers.h"
#include "features/guildmatch/match_paths.h"
#include "gui/label.h"
#include "protocol/module_drop.pb.h"
#include "protocol/module_guild_match.pb.h"
#include "protocol/pb_ggm.pb.h"

namespace {

namespace gm = module_guild_match;
using features::guildmatch::GuildMemberRules;

constexpr int kSubmitMembersReq = 16401;
constexpr int kGlobalSubmitMembersReq = 18437;
constexpr int kSubmitOrderReq = 16405;

using RoleList = google::protobuf::RepeatedPtrField<module_define::PBRoleDisplay>;

class MatchMembersTest : public guildtest::GuildPopupTest {
protected:
    MatchMembersTest() { features::guildmatch::registerGuildMatchComponents(); }
    void SetUp() override {
        GuildPopupTest::SetUp();
        core::LanguageUtil::Init("Guild_Battle_MenberNum_Max = " + limitText() + "\nGuild_Battle_Order_Cost_Less = less {0}\n");
    }
    virtual std::string limitText() const { return "3"; }
    void TearDown() override {
        manager().CloseAllPopups();
        frames(2);
    }
    // Roles 1..n with powers as given.
    static std::shared_ptr<const RoleList> roles(const std::vector<int64_t>& powers) {
        auto list = std::make_shared<RoleList>();
        int id = 1;
        for (int64_t p : powers) {
            module_define::PBRoleDisplay* r = list->Add();
            r->set_role_id(id);
            r->set_role_name("R" + std::to_string(id++));
            r->set_power(p);
            r->set_main_hero_id(1001);
        }
        return list;
    }
    static core::BundlePtr bundleOf(std::shared_ptr<const RoleList> list,
                                    int type = features::guildmatch::Normal, int need = 0) {
        core::BundlePtr b = core::Bundle::create();
        b->setValue("RoleList", list);
        b->setValue(features::guildmatch::kGuildMatchTypeKey, type);
        auto consume = std::make_shared<module_drop::PBConsume>();
        consume->add_props_list()->set_props_num(need);
        b->setValue("Consume", std::shared_ptr<const module_drop::PBConsume>(consume));
        return b;
    }
};

TEST_F(MatchMembersTest, TickingStopsAtTheLimitAndTheChoiceGoesInRowOrder) {
    auto* popup = open<features::guildmatch::GuildBattleArrayChangePopup>(
        features::guildmatch::match_paths::kArrayChangePopup.c_str(),
        bundleOf(roles({10, 50, 30, 40, 20})));
    ASSERT_NE(popup, nullptr);
    frames(3);
    ASSERT_EQ(popup->mMemberList.size(), 5u);
    EXPECT_EQ(popup->MaxNum, 3);
    // Strongest first: roles 2, 4, 3, 5, 1.
    std::vector<int32_t> shown;
    for (const auto& row : popup->mMemberList) shown.push_back(row->Role().role_id());
    EXPECT_EQ(shown, (std::vector<int32_t>{2, 4, 3, 5, 1}));
    auto& rows = popup->mMemberList;
    for (int i : {4, 0, 2, 1}) popup->SelectCallback(*rows[i]);
    EXPECT_EQ(popup->mSelectedNum, 3);
    EXPECT_FALSE(rows[1]->IsSelected());  // the fourth tick is refused
    popup->SelectCallback(*rows[0]);       // untick
    EXPECT_EQ(popup->mSelectedNum, 2);
    popup->SelectCallback(*rows[1]);
    EXPECT_EQ(popup->mSelectedNum, 3);
    popup->HandelSubmit();
    auto sent = sentOf<gm::PBMsgSelectGuildMemberReq>(kSubmitMembersReq);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(std::vector<int32_t>(sent[0]->role_id().begin(), sent[0]->role_id().end()),
              (std::vector<int32_t>{4, 3, 1}));
}

TEST_F(MatchMembersTest, ConfirmationTextsAndTheLimitOfTheSlots) {
    EXPECT_EQ(GuildMemberRules::submitKey(2, 5, 3), "Guild_Battle_Array_NotFull");
    EXPECT_EQ(GuildMemberRules::submitKey(3, 5, 3), "Guild_Battle_Array_Submit");
    EXPECT_EQ(GuildMemberRules::submitKey(2, 2, 3), "Guild_Battle_Array_Submit");
    EXPECT_EQ(GuildMemberRules::orderLimit(12, 8), 8);
    EXPECT_EQ(GuildMemberRules::orderLimit(3, 8), 3);
}

class MatchMembersBadLimitTest : public MatchMembersTest {
protected:
    std::string limitText() const override { return "twelve"; }
};

TEST_F(MatchMembersBadLimitTest, AnUnreadableLimitLeavesThePopupEmpty) {
    EXPECT_FALSE(GuildMemberRules::fieldingLimit());
    auto* popup = open<features::guildmatch::GuildBattleArrayChangePopup>(
        features::guildmatch::match_paths::kArrayChangePopup.c_str(),
        bundleOf(roles({10, 20}), features::guildmatch::Global));
    ASSERT_NE(popup, nullptr);
    frames(2);
    EXPECT_TRUE(popup->mMemberList.empty());
    popup->HandelSubmit();
    EXPECT_EQ(sent(kGlobalSubmitMembersReq), 1);  // the cross-server request, with nothing chosen
}

TEST_F(MatchMembersTest, TheOrderIsSentOnlyWhenItChangedAndTheCostIsHeld) {
    engine::LogCapture log;
    auto* popup = open<features::guildmatch::GuildBattleOrderChangePopup>(
        features::guildmatch::match_paths::kOrderChangePopup.c_str(),
        bundleOf(roles({1, 2, 3}), features::guildmatch::Normal, 2));
    ASSERT_NE(popup, nullptr);
    ASSERT_EQ(popup->mItemList.size(), 3u);
    // Each row cloned from the template keeps one handle, and the clone loses nothing.
    EXPECT_FALSE(log.contains("is not copied")) << log.text();
    for (const auto& item : popup->mItemList) {
        int handles = 0;
        for (engine::Component* c : item->gameObject()->components())
            if (dynamic_cast<features::campaign::SwapCardHandle*>(c)) ++handles;
        EXPECT_EQ(handles, 1);
    }
    EXPECT_EQ(popup->mItemList[2]->_order->text(), "3");
    features::campaign::SwapBoard& board = popup->board();

    // Dragging row 0 near slots 1 and 2 (both within reach): the later slot is the candidate.
    features::guildmatch::GuildMemberOrderItem& first = *popup->mItemList[0];
    ASSERT_TRUE(popup->onHeroPress(first, true));
    EXPECT_FALSE(popup->onHeroPress(*popup->mItemList[1], true));  // one row at a time
    // Positions in the popup's own frame, where the reach is measured.
    auto at = [&](engine::Transform& t, engine::Vec3 local) { t.setPosition(popup->transform().transformPoint(local)); };
    at(*popup->points[1], {0, 0, 0});
    at(*popup->points[2], {60, 0, 0});
    at(first.transform(), {30, 0, 0});
    popup->onHeroDrag(first);
    EXPECT_EQ(board.targetIndex(), 2);
    popup->onHeroPress(first, false);
    EXPECT_EQ(popup->order(), (std::vector<int32_t>{3, 2, 1}));
    EXPECT_TRUE(first.IsChanged());
    EXPECT_EQ(first.ID(), 3);

    // Swapping back restores the opening order: nothing is charged or sent.
    features::guildmatch::GuildMemberOrderItem& back = *popup->mItemList[2];
    ASSERT_TRUE(popup->onHeroPress(back, true));
    back.transform().setPosition(popup->points[0]->position());  // onto slot 0, in reach
    popup->onHeroDrag(back);
    popup->onHeroPress(back, false);
    EXPECT_EQ(popup->order(), (std::vector<int32_t>{1, 2, 3}));
    popup->HandelSubmit();
    EXPECT_EQ(sent(kSubmitOrderReq), 0);

    // A drop out of reach slides back and changes nothing.
    features::guildmatch::GuildMemberOrderItem& far = *popup->mItemList[1];
    ASSERT_TRUE(popup->onHeroPress(far, true));
    at(far.transform(), {30, 500, 0});
    popup->onHeroDrag(far);
    EXPECT_EQ(board.targetIndex(), -1);
    popup->onHeroPress(far, false);
    EXPECT_EQ(popup->order(), (std::vector<int32_t>{1, 2, 3}));

    // A real change with one item too few is refused; with the cost held it goes in slot order.
    at(*popup->points[2], {200, 0, 0});
    ASSERT_TRUE(popup->onHeroPress(*popup->mItemList[0], true));
    popup->mItemList[0]->transform().setPosition(popup->points[1]->position());
    popup->onHeroDrag(*popup->mItemList[0]);
    popup->onHeroPress(*popup->mItemList[0], false);
    popup->currentNum = 1;
    popup->HandelSubmit();
    EXPECT_EQ(sent(kSubmitOrderReq), 0);
    popup->currentNum = 2;
    popup->HandelSubmit();
    auto orders = sentOf<gm::PBMsgGuildMatchSetSquareReq>(kSubmitOrderReq);
    ASSERT_EQ(orders.size(), 1u);
    EXPECT_EQ(std::vector<int32_t>(orders[0]->role_id().begin(), orders[0]->role_id().end()),
              (std::vector<int32_t>{2, 1, 3}));
}

TEST_F(MatchMembersTest, MoreFightersThanTheLimitShowNoRows) {
    auto* popup = open<features::guildmatch::GuildBattleOrderChangePopup>(
        features::guildmatch::match_paths::kOrderChangePopup.c_str(),
        bundleOf(roles({1, 2, 3, 4})));
    ASSERT_NE(popup, nullptr);
    EXPECT_TRUE(popup->mItemList.empty());
}

}  // namespace

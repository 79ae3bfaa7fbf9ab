// The training and awakening view in the shipped team popup: the star fill clamp, the slots as
// the awakening record and the server's positions give them (stopping at an index outside the
// slots), the hero that cannot awaken or has no awakening record, the level checks (the shop by the player's level, the
// other buttons by the hero's) and the wear-all outcomes, one request per double tap.
#include <string>
#include <vector>

#include "core/msg_id.h"
#include "core/msg_manager.h"
#include "features/items/pack_data.h"
#include "features/team/team_tab_views.h"
#include "gui/widget.h"
#include "protocol/module_hero.pb.h"
#include "protocol/module_props.pb.h"
#include "protocol/module_shop.pb.h"

#include "team_popup_fixture.h"

namespace {

using features::team::TpTrain;

// The tests set the awakening record of the hero at pack position 2, open the popup through
// train() and call the view's own handlers. A record changed while the view is open needs
// InitInfos() after it, since the slots are filled from the record at that call.
class TpTrainTest : public teamtest::TeamPopupTest {
protected:
    TpTrainTest() {
        core::LanguageUtil::clearInstance();
        // Short texts, so a toast can be compared whole: an open level of 40 gives "hero level 40"
        // from one text and "player level 40" from the other, which tells the two level checks
        // apart.
        core::LanguageUtil::Init(
            "HeroTeamPopup_RoleLevel = (Lv.{0})\nHeroTeamPopup_HeroLevel = (Lv.{0}/{1})\n"
            "HeroAwakePopup_notAwakeTip = cannot awaken\n"
            "HeroTeamPopup_Advance_UnlockLevel = hero level {0}\n"
            "HeroTeamPopup_Advance_UnlockShop = player level {0}\n"
            "HeroTeamPopup_Advance_Equipfull = all worn\nHeroTeamPopup_Advance_EquipEmpty = none to wear\n");
        features::team::teamServices().showToast = [this](const std::string& text, double) {
            toasts.push_back(text);
        };
        // The team comes first, because the lines after it change the entry at pack position 2
        // rather than build a hero.
        makeFullTeam();
        // Li at pack position 2, team position 1, hero level 45 (awakening opens at 40).
        waken(2, true, 7, 1, {{1, 1}, {2, 0}, {3, 1}, {4, 1}});
        player().heroPackage[2].mutable_base_info()->set_hero_level(45);
    }
    // Each pair is the server's slot index, counted from 1, and the worn flag. The pairs are added
    // in the order given and unchecked, so a test can pass an index of 0.
    void waken(int pos, bool can, int star, int level,
               std::vector<std::pair<int, int>> positions) {
        auto* w = player().heroPackage[pos].mutable_hero_waken();
        // Without the clear, a second call would append its positions to those of the first, as
        // add_waken_pos() does not replace.
        w->Clear();
        w->set_is_can_waken(can);
        w->set_waken_star(star);
        w->set_waken_level(level);
        auto* list = w->mutable_waken_pos_list();
        for (auto [index, worn] : positions) {
            auto* p = list->add_waken_pos();
            p->set_index(index);
            p->set_is_wear(worn);
        }
    }
    // Bag grids holding the item ids given.
    void bag(const std::vector<int>& items) {
        google::protobuf::RepeatedPtrField<module_props::PBPropsGrid2> grids;
        for (size_t i = 0; i < items.size(); ++i) {
            auto* g = grids.Add();
            // Grid positions count from 1, so the first item lies at position 1.
            g->set_pos(static_cast<int>(i) + 1);
            g->mutable_props()->mutable_props_info()->set_props_info_id(items[i]);
            g->mutable_props()->mutable_props_info()->set_props_num(1);
        }
        features::items::PackData::Instance().InitPackData(&grids);
    }
    // Takes the team position, which is not the pack position: 1 opens Li, who lies at pack
    // position 2. The result is null when the popup does not open, the tab has no view or the view
    // is of another type, so callers assert on it first.
    TpTrain* train(int teamPos) {
        if (open(teamPos, 5) == nullptr) return nullptr;  // the Advance tab
        auto& views = popup()->mTpmanager->views();
        auto it = views.find(features::team::HeroTeamBase::tpType::tPadvance);
        return it == views.end() ? nullptr : dynamic_cast<TpTrain*>(it->second.get());
    }
    std::vector<std::string> toasts;
};

TEST_F(TpTrainTest, StarsClampAndSlotsFollowTheServersPositions) {
    TpTrain* v = train(1);
    ASSERT_NE(v, nullptr);
    // Star 7 is cut to five, at 39 a star: both sprites are 195 wide, and the root moves left by
    // 97.5, half of that, to keep the row centred.
    EXPECT_EQ(v->_spriteFill->width(), 5 * 39) << "seven stars of five";
    EXPECT_EQ(v->_spriteFrame->width(), 5 * 39);
    EXPECT_EQ(v->_transStarRoot->localPosition().x, 5 * -19.5f);
    ASSERT_EQ(v->mDragItems.size(), 4u);
    EXPECT_EQ(v->mDragItems[3]->transform().localPosition().y, -315);
    // Star 7 has no record: nothing filled. At star 2 the record gives the pieces.
    EXPECT_EQ(v->_trainEquips[1]->itemId(), -1);
    // Slot n of the view holds the server's index n + 1. The third entry has index 0, so the
    // fourth entry is not reached and its slot stays at -1, though star 2 has a piece for it.
    waken(2, true, 2, 1, {{1, 1}, {2, 0}, {0, 0}, {4, 0}});
    v->InitInfos(1);
    EXPECT_EQ(v->_trainEquips[0]->itemId(), 7001);
    EXPECT_EQ(v->_trainEquips[1]->Equiped(), 0);
    EXPECT_EQ(v->mDragItems[1]->itemId(), 7002);
    EXPECT_EQ(v->_trainEquips[3]->itemId(), -1) << "the index 0 entry stopped the filling";
    EXPECT_EQ(v->_trainEquips[0]->lockLevel(), -1) << "the hero is above the open level";
}

TEST_F(TpTrainTest, WearAllSendsWhatTheBagHoldsForTheEmptySlots) {
    testserver::TestServer server;
    connectTo(server);
    waken(2, true, 2, 1, {{1, 1}, {2, 0}, {3, 1}, {4, 1}});
    TpTrain* v = train(1);
    ASSERT_NE(v, nullptr);
    // Index 2 is unworn and the bag is empty, so there is something to fill but nothing to fill it
    // with. The single frame counted further down shows that this click sent no request.
    bag({});
    v->onClickEquips();
    EXPECT_EQ(toasts, std::vector<std::string>{"none to wear"});
    // Piece 7003 belongs to index 3, which is already worn, so the request may name 7002 alone.
    bag({7002, 7003});
    ASSERT_TRUE(tapAt(*v->gameObject(), "Buttons/Equips"));
    ASSERT_TRUE(tapAt(*v->gameObject(), "Buttons/Equips"));
    ASSERT_TRUE(server.waitForFrames(1));
    // The extra updates let a request from the second tap go out as well; without them a count of
    // one could just mean that it was still queued.
    for (int i = 0; i < 5; ++i) net::NetManager::Instance().Update(0.05);
    auto frames = server.frames();
    ASSERT_EQ(frames.size(), 1u) << "the second tap waits for the awakening notice";
    auto req = frames[0].as<module_hero::PBMsgHeroWakenAllWearEquipReq>();
    ASSERT_NE(req, nullptr);
    // The request carries the pack position, 2, and not the team position, 1, that the view was
    // opened with.
    EXPECT_EQ(req->hero_pos(), 2);
    ASSERT_EQ(req->equip_list_size(), 1);
    EXPECT_EQ(req->equip_list(0).index(), 2);
    EXPECT_EQ(req->equip_list(0).equip_info_id(), 7002);
    core::MsgManager::Instance().SendMsg(core::MsgID::HEROAWAKEN_NOTIFY);
    EXPECT_FALSE(v->wearGuard().pending());

    // The bag still holds both pieces here, so the toast must come from the worn flags and not
    // from an empty bag.
    waken(2, true, 2, 1, {{1, 1}, {2, 1}, {3, 1}, {4, 1}});
    v->InitInfos(1);
    toasts.clear();
    v->onClickEquips();
    EXPECT_EQ(toasts, std::vector<std::string>{"all worn"});
}

TEST_F(TpTrainTest, BelowTheOpenLevelTheHeroButtonsToastWhileTheShopFollowsThePlayer) {
    testserver::TestServer server;
    connectTo(server);
    waken(2, true, 2, 1, {{1, 0}, {2, 0}, {3, 0}, {4, 0}});
    // The hero is one level short of 40 and the player well above it, so a button that checked the
    // wrong level would act instead of showing its toast.
    player().heroPackage[2].mutable_base_info()->set_hero_level(39);
    player().level = 50;
    TpTrain* v = train(1);
    ASSERT_NE(v, nullptr);
    for (const auto& slot : v->_trainEquips) EXPECT_EQ(slot->lockLevel(), 40);
    v->onClickAwake();
    v->onClickEquips();
    v->onClickCheck();
    EXPECT_EQ(toasts, std::vector<std::string>(3, "hero level 40"));
    EXPECT_TRUE(opened.empty());
    v->onClickShop();
    // The shop request being the first frame also shows that the three clicks before it sent
    // nothing.
    ASSERT_TRUE(server.waitForFrames(1));
    auto shop = server.frames()[0].as<module_shop::PBMsgArenaShopGoodsReq>();
    ASSERT_NE(shop, nullptr);
    EXPECT_EQ(shop->shop_type(), module_shop::SHOP_TYPE_GEM);
    // Now the player is the one at 39, and the same button answers with the player's text.
    player().level = 39;
    toasts.clear();
    v->onClickShop();
    EXPECT_EQ(toasts, std::vector<std::string>{"player level 40"});
}

TEST_F(TpTrainTest, AHeroThatCannotAwakenHidesTheStarsAndLocksEverySlot) {
    waken(2, false, 0, 0, {});
    TpTrain* v = train(1);
    ASSERT_NE(v, nullptr);
    EXPECT_FALSE(v->_transStarRoot->gameObject()->activeSelf());
    for (const auto& slot : v->_trainEquips) EXPECT_TRUE(slot->locked());
    for (const auto& item : v->mDragItems) EXPECT_EQ(item->itemId(), -1);
    v->onClickAwake();
    EXPECT_EQ(toasts, std::vector<std::string>{"cannot awaken"});
}

TEST_F(TpTrainTest, AHeroWithoutAnAwakeningRecordShowsLockedSlotsNotTheLastHerosPieces) {
    TpTrain* v = train(1);
    ASSERT_NE(v, nullptr);
    // The slots must start unlocked, or the locks expected below would hold without InitInfos(2)
    // doing anything.
    ASSERT_FALSE(v->_trainEquips[0]->locked()) << "Li's own pieces first";
    // Clearing removes the whole field, unlike the test above, where a record is present and says
    // no. The view stays open, so whatever InitInfos(2) failed to reset would still show Li's
    // state.
    player().heroPackage[3].clear_hero_waken();  // the hero at team position 2
    v->InitInfos(2);
    EXPECT_FALSE(v->_transStarRoot->gameObject()->activeSelf());
    for (const auto& slot : v->_trainEquips) EXPECT_TRUE(slot->locked());
    for (const auto& item : v->mDragItems) EXPECT_EQ(item->itemId(), -1);
    v->onClickAwake();
    EXPECT_EQ(toasts, std::vector<std::string>{"cannot awaken"});
}

TEST_F(TpTrainTest, TheDetailsOpenWithTheAwakeningState) {
    // Star 2 and level 1 come back in the bundle, next to 11, the series of Li.
    waken(2, true, 2, 1, {{1, 0}});
    TpTrain* v = train(1);
    ASSERT_NE(v, nullptr);
    v->onClickCheck();
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0].path, "panels/AwakeInfosPopup");
    EXPECT_EQ(opened[0].bundle->getValue<int>("seriesId"), 11);
    EXPECT_EQ(opened[0].bundle->getValue<int>("star"), 2);
    EXPECT_EQ(opened[0].bundle->getValue<int>("level"), 1);
}

}  // namespace

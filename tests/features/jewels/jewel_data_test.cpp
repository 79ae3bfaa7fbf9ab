// The jewel data: the jewel package notice applied to the package and the team's slots, the
// resonance level of a lowest jewel level, the compose selection kept after a compose, and the
// convert reply's message.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/player_data.h"
#include "config/db_configs.pb.h"
#include "config/proto_manager.h"
#include "core/msg_id.h"
#include "core/msg_manager.h"
#include "features/base/layer_services.h"
#include "features/items/items_services.h"
#include "features/jewels/jewel_compose_popup.h"
#include "features/jewels/jewel_net.h"
#include "features/jewels/jewel_resonate_config.h"
#include "protocol/module_define.pb.h"
#include "protocol/module_hero.pb.h"
#include "protocol/module_jewel.pb.h"
#include "../../config/config_fixture.h"

namespace {

using features::JewelReceive;

module_props::PBPropsGrid2 jewelGrid(int pos, int id, int level) {
    module_props::PBPropsGrid2 grid;
    grid.set_pos(pos);
    grid.mutable_props()->mutable_props_info()->set_props_info_id(id);
    grid.mutable_props()->mutable_props_info()->set_props_param1(level);
    grid.mutable_props()->mutable_props_info()->set_props_num(1);
    return grid;
}

void addEntry(module_jewel::PBJewelPackNotify& notice, module_define::E_NOTIFY_TYPE type,
              const module_props::PBPropsGrid2& grid) {
    module_props::PBMsgPropsNotifyInfo* entry = notice.add_pack_props();
    entry->set_type(type);
    *entry->mutable_props() = grid;
}

void addSlot(module_jewel::PBJewelPackNotify& notice, int slot, int pos) {
    module_jewel::PBTeamPropsIndex* index = notice.add_props_index()->mutable_props_index();
    index->set_props_index(slot);
    index->set_props_pos(pos);
}

class JewelPackageNotice : public ::testing::Test {
protected:
    JewelPackageNotice() {
        features::services().reset();
        app::PlayerData::Instance().jewelPackage.clear();
        features::jewelTeamHooks().onSetJewel = [this](int teamPos, const module_hero::PBHeroPropsPos& e) {
            slots.push_back({teamPos, e.props_index(), e.props_pos()});
        };
        features::itemsServices().dots.onBagChangeRefreshJewel = [this] { ++bagDots; };
        sub = core::MsgManager::Instance().subscribe(core::MsgID::JEWEL_CHANGE_REFRESH,
                                                     [this](int32_t, const core::BundlePtr&) { ++changes; });
    }
    ~JewelPackageNotice() override {
        features::services().reset();
        features::resetItemsServices();
        app::PlayerData::Instance().jewelPackage.clear();
    }
    std::vector<std::vector<int>> slots;  // team position, slot, package position
    int changes = 0;
    int bagDots = 0;
    engine::Subscription sub;
};

TEST_F(JewelPackageNotice, AppliesEntriesInPlaceThenSlotsThenOneMessage) {
    auto& package = app::PlayerData::Instance().jewelPackage;
    package.emplace(1, jewelGrid(1, 70001, 1));
    package.emplace(2, jewelGrid(2, 70001, 1));
    const module_props::PBPropsGrid2* held = &package.at(1);

    module_jewel::PBJewelPackNotify notice;
    notice.set_team_pos(3);
    addEntry(notice, module_define::E_NOTIFY_ADD, jewelGrid(1, 70002, 2));     // held: in place
    addEntry(notice, module_define::E_NOTIFY_ADD, jewelGrid(5, 70001, 1));     // new
    addEntry(notice, module_define::E_NOTIFY_MODIFY, jewelGrid(9, 70002, 2));  // unknown: ignored
    addEntry(notice, module_define::E_NOTIFY_DELETE, jewelGrid(2, 0, 0));
    addSlot(notice, 1, 1);
    addSlot(notice, 4, 0);  // emptied slot
    JewelReceive::ResolveJewelData(&notice);

    ASSERT_EQ(package.count(1), 1u);
    EXPECT_EQ(&package.at(1), held) << "the held record stays the same object";
    EXPECT_EQ(held->props().props_info().props_info_id(), 70002);
    EXPECT_EQ(held->props().props_info().props_param1(), 2);
    EXPECT_EQ(package.count(5), 1u);
    EXPECT_EQ(package.count(9), 0u) << "modify of an unknown position adds nothing";
    EXPECT_EQ(package.count(2), 0u);
    EXPECT_EQ(slots, (std::vector<std::vector<int>>{{3, 1, 1}, {3, 4, 0}}));
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(bagDots, 1);
}

TEST_F(JewelPackageNotice, AMissingNoticeChangesNothing) {
    app::PlayerData::Instance().jewelPackage.emplace(1, jewelGrid(1, 70001, 1));
    JewelReceive::ResolveJewelData(nullptr);
    auto res = std::make_shared<module_jewel::PBMsgDemountJewelRes>();  // no notice inside
    JewelReceive::onRemoveJewel(module_jewel::ID_DEMOUNT_JEWEL_RES, res);
    EXPECT_EQ(app::PlayerData::Instance().jewelPackage.size(), 1u);
    EXPECT_TRUE(slots.empty());
    EXPECT_EQ(changes, 0);
}

TEST_F(JewelPackageNotice, InlayReplyRefreshesDotsAndResonanceRemovalOnlyDots) {
    int dots = 0, resonance = 0;
    features::jewelTeamHooks().onRefreshJewel = [&] { ++dots; };
    features::jewelTeamHooks().onUpdateJewelResonate = [&] { ++resonance; };
    auto inlay = std::make_shared<module_jewel::PBMsgInlayJewelRes>();
    addEntry(*inlay->mutable_jewel_notify(), module_define::E_NOTIFY_ADD, jewelGrid(4, 70001, 1));
    JewelReceive::onInlayJewel(module_jewel::ID_INLAY_JEWEL_RES, inlay);
    EXPECT_EQ(std::pair(dots, resonance), std::pair(1, 1));
    JewelReceive::onRemoveJewel(module_jewel::ID_DEMOUNT_JEWEL_RES,
                                std::make_shared<module_jewel::PBMsgDemountJewelRes>());
    EXPECT_EQ(std::pair(dots, resonance), std::pair(2, 1));
}

TEST_F(JewelPackageNotice, ConvertReplyPostsItsCodeWhateverItHolds) {
    std::vector<int> codes;
    engine::Subscription s = core::MsgManager::Instance().subscribe(
        core::MsgID::JEWEL_TRANSFORM_SUCCESS,
        [&](int32_t, const core::BundlePtr& b) { codes.push_back(b ? b->getValue<int>("code") : -99); });
    auto refused = std::make_shared<module_jewel::PBMsgJewelConvertRes>();
    refused->set_code(7);
    JewelReceive::JewelTransformRes(module_jewel::ID_JEWEL_CONVERT_RES, refused);
    auto empty = std::make_shared<module_jewel::PBMsgJewelConvertRes>();
    empty->mutable_drop_list();  // a drop list without entries opens nothing
    JewelReceive::JewelTransformRes(module_jewel::ID_JEWEL_CONVERT_RES, empty);
    EXPECT_EQ(codes, (std::vector<int>{7, 0}));
}

class JewelResonance : public configtest::ConfigTest {
protected:
    void load(std::vector<std::pair<int, int>> rows) {
        config::ConfigPackageBuilder builder;
        for (auto [level, jewelLevel] : rows) {
            db_configs::jewel_resonate_config row;
            row.set_resonatelevel(level);
            row.set_jewellevel(jewelLevel);
            row.set_property1(2);
            row.set_value1(20 * level);
            builder.add(config::ConfigFile::jewel_resonate_config, row);
        }
        ASSERT_NO_FATAL_FAILURE(writePackage(builder.build()));
        ConfigTest::load();
        ASSERT_TRUE(store().isLoaded()) << store().failureReason();
        table = std::make_shared<features::JewelResonateConfig>();
    }
    std::shared_ptr<features::JewelResonateConfig> table;
};

TEST_F(JewelResonance, LevelOfTheLowestJewelLevel) {
    ASSERT_NO_FATAL_FAILURE(load({{1, 3}, {2, 5}, {3, 8}}));
    EXPECT_EQ(table->getMinResonateLevel(), 1) << "as the first look-up";
    for (auto [lowest, level] : {std::pair{2, 0}, {3, 1}, {4, 1}, {5, 2}, {8, 3}, {12, 3}})
        EXPECT_EQ(table->getResonateLevel(lowest), level) << "lowest level " << lowest;
    auto two = table->GetJewelResonateData(2);
    ASSERT_NE(two, nullptr);
    EXPECT_EQ(std::pair(two->equipLevel, two->value1), std::pair(5, 40));
    EXPECT_EQ(table->GetJewelResonateData(4), nullptr);
}

TEST_F(JewelResonance, AnEmptyTableGivesZero) {
    ASSERT_NO_FATAL_FAILURE(load({}));
    EXPECT_EQ(table->getResonateLevel(5), 0);
    EXPECT_EQ(table->getMinResonateLevel(), 0);
}

features::GridPtr stack(int pos, int id, int count) {
    auto grid = std::make_shared<module_props::PBPropsGrid2>(jewelGrid(pos, id, 1));
    grid->mutable_props()->mutable_props_info()->set_props_num(count);
    return grid;
}

TEST(JewelComposeSelection, KeptByJewelIdElseTheLastReadyElseNone) {
    using features::composeSelectionAfter;
    // The selected jewel moved to another list position: it stays selected.
    EXPECT_EQ(composeSelectionAfter({stack(1, 70002, 3), stack(2, 70001, 4), stack(3, 70003, 5)}, 70001), 1);
    // The selected stack fell to 2: the last stack holding 3 or more, searched from the end.
    EXPECT_EQ(composeSelectionAfter({stack(1, 70003, 3), stack(2, 70001, 2), stack(3, 70004, 6), stack(4, 70005, 1)},
                                    70001),
              2);
    // A refilled list whose cell at the old position shows another jewel does not keep it.
    EXPECT_EQ(composeSelectionAfter({stack(1, 70002, 1), stack(2, 70009, 3)}, 70001), 1);
    EXPECT_EQ(composeSelectionAfter({stack(1, 70001, 2), stack(2, 70002, 1)}, 70001), -1);
    EXPECT_EQ(composeSelectionAfter({}, 70001), -1);
}

}  // namespace
